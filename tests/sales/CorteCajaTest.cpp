// The periods of a till as a closing takes, sums and closes them, without a window.
#include "sales/CorteCajaPrueba.h"

#include <atomic>
#include <thread>

#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/numeros/FormatoNumero.h"
#include "sales/CorteCaja.h"

namespace {

// What stays in the till, in the form the tender dialog returns it: cash in 0, vouchers in 1 and
// their sum in 6.
DatosFormaPago Queda(double efectivo, double vale = 0)
{
    DatosFormaPago pago;
    pago.modo = 35;
    pago.cajaEstacion = u"1"_s;
    pago.importes[0] = efectivo;
    pago.importes[1] = vale;
    pago.importes[6] = efectivo + vale;
    pago.tipoCambio = 17.5;
    return pago;
}

// Joins the review and the count into the data that Cerrar writes. IdCorte is 5, the row that
// Periodo inserts, and IdCobroFinal comes from the review, so it also decides where the next
// period starts.
DatosCierre Cierre(const RevisionCorte& revision, const ConteoCorte& conteo, double queda)
{
    DatosCierre d;
    d.IdCorte = 5;
    d.NumeroCaja = u"1"_s;
    d.FechaCorte = u"2026-12-17 21:00:00"_s;
    d.UsuarioCorte = u"PRUEBA"_s;
    d.IdCobroFinal = revision.IdCobroFinal;
    d.Observaciones = u"sin diferencias"_s;
    d.columnas = CalcularCierre(revision, conteo, queda, 2);
    d.tipoCambio = conteo.TipoCambio;
    return d;
}

// One 200 and one 20 counted, 200 in card vouchers and 10 dollars.
ConteoCorte Contado(double tipoCambio = 17.5, double gastos = 100)
{
    // The counts and the amounts must agree: index 2 is the 200 note and index 5 the 20 note,
    // together the 220 of cash. The last amount is in dollars, not yet converted.
    ConteoCorte conteo;
    conteo.TipoCambio = tipoCambio;
    conteo.GastosEnCaja = gastos;
    conteo.EnCaja = {220, 0, 200, 0, 0, 10};
    conteo.Conteos[2] = 1;
    conteo.Conteos[5] = 1;
    return conteo;
}

} // namespace

TEST_F(CorteCajaTest, LasVentasSonLasDeLaCajaDesdeSuPrimerCobro)
{
    Periodo();
    Cobros();
    CorteCaja corte(*modModulo::Conexion);
    std::optional<VentasPeriodo> ventas;
    // The sums for collections 10 to 12: 500 in cash as handed over, 200 by card and 10 dollars.
    // Cantidad is what was sold, 320 + 200 + 175 = 695; Total is what was received, 500 + 200 + 10
    // x 17.5 = 875.
    ASSERT_TRUE(corte.Ventas(u"1"_s, 10, 17.5, ventas));
    ASSERT_TRUE(ventas);
    EXPECT_EQ(ventas->IdCobroFinal, 12);
    EXPECT_EQ(ventas->VentaEfectivo, 500);
    EXPECT_EQ(ventas->VentaTarjeta, 200);
    EXPECT_EQ(ventas->VentaDolar, 10);
    EXPECT_EQ(ventas->Cantidad, 695);
    EXPECT_EQ(ventas->Total, 875);

    const RevisionCorte r = CalcularRevision(ventas, Contado(), {}, 10, 2);
    // Change is received less sold, 875 - 695 = 180, and comes off the cash: 500 - 180 = 320. The
    // 100 of expenses leaves 220 expected in the till, and with 200 by card and 175 in dollars
    // that makes 595. The count matches, so the differences are zero.
    EXPECT_EQ(r.VentaEfectivo, 320); // 180 of change went back
    EXPECT_EQ(r.Efectivo, 220);
    EXPECT_EQ(r.DineroTotal, 595);
    EXPECT_EQ(r.Diferencias, (std::array<double, 6>{}));
    EXPECT_EQ(r.DiferenciaTotal, 0);

    // A range on the till's collections from the first one on, not a scan of the table.
    const std::vector<std::string> plan =
        Filas(c, u"EXPLAIN "_s + QString(CorteCaja::SentenciaVentas()).replace(u"?"_s, u"'1'"_s));
    // The placeholders were replaced by a literal so that EXPLAIN runs without bound values. One
    // row in the plan means one table access, and it has to be by range.
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_NE(plan[0].find("range"), std::string::npos) << plan[0];
}

TEST_F(CorteCajaTest, LaRevisionSobreLosValoresMostrados)
{
    // Expected results for periods without collections. A difference is counted less expected:
    // with 100 of expenses and nothing sold, the till should hold -100, so an empty till is 100
    // over.
    struct Caso
    {
        const char* nombre;
        std::optional<VentasPeriodo> ventas;
        ConteoCorte conteo;
        double efectivo, diferenciaEfectivo, diferenciaTotal, dineroDeVenta;
        qint64 idCobroFinal;
    };
    // Nothing is counted here, which leaves the expenses as the one amount in play.
    ConteoCorte sinNada;
    sinNada.GastosEnCaja = 100;
    ConteoCorte dolares;
    // Four decimals, to tell a rate rounded before the conversion from a result rounded after it:
    // 10 x 17.46 is 174.60, while 10 x 17.4567 would round to 174.57.
    dolares.TipoCambio = 17.4567;
    dolares.EnCaja[5] = 10;
    const Caso casos[] = {
        {"sin cobros, pagos de 100", std::nullopt, sinNada, -100, 100, 100, -100, 9},
        {"paridad con cuatro decimales", std::nullopt, dolares, 0, 0, 174.60, 0, 9},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const RevisionCorte r = CalcularRevision(caso.ventas, caso.conteo, {}, 10, 2);
        EXPECT_EQ(r.VentaEfectivo, 0);
        EXPECT_EQ(r.Efectivo, caso.efectivo);
        EXPECT_EQ(r.Diferencias[0], caso.diferenciaEfectivo);
        EXPECT_DOUBLE_EQ(r.DiferenciaTotal, caso.diferenciaTotal);
        // With no collections the last one is taken as the first less one, 10 - 1 = 9. The next
        // period then starts at 9 + 1 = 10 again and skips nothing.
        EXPECT_EQ(r.IdCobroFinal, caso.idCobroFinal);
        const ColumnasCierre cierre = CalcularCierre(r, caso.conteo, 0, 2);
        EXPECT_EQ(cierre.DineroDeVenta, caso.dineroDeVenta);
    }
    // The rate converts as shown: 17.46.
    const ColumnasCierre cierre =
        CalcularCierre(CalcularRevision({}, dolares, {}, 10, 2), dolares, 0, 2);
    EXPECT_DOUBLE_EQ(cierre.DolarEnCaja, 174.6);
    EXPECT_EQ(Redondear(17.4567, 2), 17.46);

    // Without collections the sale boxes keep what they showed.
    RevisionCorte antes;
    // The third argument is the review shown before. Its card sale of 40 survives because there
    // are no new sales to replace it.
    antes.VentaTarjeta = 40;
    EXPECT_EQ(CalcularRevision({}, sinNada, antes, 10, 2).VentaTarjeta, 40);
}

TEST_F(CorteCajaTest, AlTomarElPeriodoSoloQuedaElPrimeroAbierto)
{
    Periodo();
    // Row 6 is a second open period of till 1 and has to go. Row 4 is already closed and row 7
    // belongs to till 2, so both must stay as they are.
    Sembrar(c,
            {u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (6, 1, 0), "
             "(4, 1, 1), (7, 2, 0)"_s});
    CorteCaja corte(*modModulo::Conexion);
    PeriodoCaja periodo;
    // Taking a period moves CorteRealizado from 0 to 2, which marks a closing under way; 1 means
    // closed. Of the open rows 5 and 6 the lower Id is taken.
    ASSERT_EQ(corte.TomarAbierto(u"1"_s, periodo), CorteCaja::Toma::Tomada);
    EXPECT_EQ(periodo.Id, 5);
    EXPECT_EQ(periodo.IdCobroInicial, 10);
    EXPECT_EQ(periodo.TipoCambio, 17.5);
    EXPECT_EQ(periodo.GastosEnCaja, 100);
    EXPECT_EQ(periodo.AnteriorEnCaja, 500);
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"4 | 1", "5 | 2", "7 | 0"}));
    // The delete is audited, the change of state is not.
    EXPECT_EQ(Filas(c, u"SELECT Actividad, Documento FROM registroactividad"_s),
              (std::vector<std::string>{"Eliminar | cortecaja"}));

    // Taken: a second wizard finds the closing under way.
    ASSERT_EQ(corte.TomarAbierto(u"1"_s, periodo), CorteCaja::Toma::EnCurso);
    // The period under way is looked up by till, so till 2, whose row 7 is still open, has none.
    ASSERT_TRUE(corte.EnCurso(u"1"_s));
    EXPECT_EQ(corte.EnCurso(u"1"_s)->Id, 5);
    EXPECT_FALSE(corte.EnCurso(u"2"_s));
    // Given back only from state 2.
    EXPECT_TRUE(corte.Reabrir(5));
    // Row 5 is back in state 0 after the first call and row 4 is closed, so neither is in state 2
    // and both calls answer false.
    EXPECT_FALSE(corte.Reabrir(5));
    EXPECT_FALSE(corte.Reabrir(4));
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"4 | 1", "5 | 0", "7 | 0"}));
}

TEST_F(CorteCajaTest, OchoEstacionesAbrenLaCajaYSoloUnaLaToma)
{
    Periodo();
    Sembrar(c,
            {u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (6, 1, 0), "
             "(8, 1, 0)"_s});
    constexpr int estaciones = 8;
    // One connection per thread, as separate stations would have. Sharing one would put the calls
    // in the same session, and they would not compete for the rows.
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int i = 0; i < estaciones; ++i)
        conexiones.push_back(bd.NuevaConexion());
    std::atomic<int> listas{0};
    std::atomic<int> tomadas{0};
    std::atomic<int> enCurso{0};
    std::vector<std::thread> hilos;
    for (int e = 0; e < estaciones; ++e)
        hilos.emplace_back([&, e] {
            CorteCaja corte(*conexiones[e]);
            ++listas;
            // Holds each thread until the eight are ready, so that they reach TomarAbierto at
            // nearly the same moment.
            while (listas < estaciones)
                std::this_thread::yield();
            PeriodoCaja periodo;
            const CorteCaja::Toma toma = corte.TomarAbierto(u"1"_s, periodo);
            // The winner must also hold period 5, the lowest. Another outcome, such as taking row
            // 6 or an error, adds to neither counter and makes the sums below fail.
            if (toma == CorteCaja::Toma::Tomada && periodo.Id == 5)
                ++tomadas;
            else if (toma == CorteCaja::Toma::EnCurso)
                ++enCurso;
        });
    for (std::thread& hilo : hilos)
        hilo.join();
    EXPECT_EQ(tomadas, 1);
    EXPECT_EQ(enCurso, estaciones - 1);
    // Rows 6 and 8 are gone: the extra open periods were removed once, by the one that took the
    // till.
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"5 | 2"}));
}

TEST_F(CorteCajaTest, ElCierreGuardaElCorteYAbreElSiguiente)
{
    Periodo();
    Cobros();
    CorteCaja corte(*modModulo::Conexion);
    PeriodoCaja periodo;
    ASSERT_EQ(corte.TomarAbierto(u"1"_s, periodo), CorteCaja::Toma::Tomada);
    std::optional<VentasPeriodo> ventas;
    ASSERT_TRUE(corte.Ventas(u"1"_s, 10, 17.5, ventas));
    // The collections are real here, so the review carries 12 as the last one, and 300 is to stay
    // in the till.
    const DatosCierre d = Cierre(CalcularRevision(ventas, Contado(), {}, 10, 2), Contado(), 300);
    ResultadoFormaPago resultado;
    QString aviso;
    Conexion& estacion = *modModulo::Conexion;
    // Cerrar writes inside a transaction that its caller opens. The value returned by the function
    // decides it: true keeps the writes, false undoes them.
    ASSERT_TRUE(EjecutarEnTransaccion(
        estacion, [&] { return corte.Cerrar(d, Queda(300, 50), resultado, aviso); }));
    EXPECT_EQ(aviso, QString());
    // Dollars are stored twice, as 10 and as their 175 in pesos, and the totals use the pesos: 320
    // + 200 + 175 = 695 sold, less 100 of expenses is 595. The last three columns are counts of
    // notes, not amounts.
    EXPECT_EQ(
        Filas(c,
              u"SELECT FechaCorte, UsuarioCorte, CorteRealizado, IdCobroFinal, "
              "Observaciones, VentaEfectivo, VentaTarjeta, VentaDineroDolar, VentaDolar, "
              "VentaTotal, GastosEnCaja, DineroDeVenta, EfectivoEnCaja, TarjetaEnCaja, "
              "DineroDolarEnCaja, DolarEnCaja, TotalEnCaja, ActualEnCaja, "
              "Denominacion200, Denominacion20, Denominacion1000 FROM cortecaja "
              "WHERE Id=5"_s),
        (std::vector<std::string>{"2026-12-17T21:00:00.000 | PRUEBA | 1 | 12 | sin diferencias | "
                                  "320 | 200 | 10 | 175 | 695 | 100 | 595 | 220 | 200 | 10 | "
                                  "175 | 595 | 300 | 1 | 1 | 0"}));
    // The new period starts one after the last collection, 12 + 1 = 13, with the 300 in cash left
    // behind and the same rate. The 50 in vouchers is not carried over.
    EXPECT_EQ(Cortes(),
              (std::vector<std::string>{"5 | 1 | 1 | 10 | 500 | 300 | 17.5",
                                        "6 | 1 | 0 | 13 | 300 | 300 | 17.5"}));
}

TEST_F(CorteCajaTest, DosCierresDelMismoPeriodoSoloUnoCierra)
{
    Periodo();
    Cobros();
    // Cerrar accepts a period in state 2, so the row is put there directly instead of going
    // through TomarAbierto.
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=2 WHERE Id=5"_s});
    const DatosCierre d = Cierre(CalcularRevision({}, Contado(), {}, 10, 2), Contado(), 300);
    constexpr int estaciones = 4;
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int i = 0; i < estaciones; ++i)
        conexiones.push_back(bd.NuevaConexion());
    std::atomic<int> listas{0};
    std::atomic<int> cerradas{0};
    std::atomic<int> avisadas{0};
    std::vector<std::thread> hilos;
    for (int e = 0; e < estaciones; ++e)
        hilos.emplace_back([&, e] {
            Conexion& suya = *conexiones[e];
            CorteCaja corte(suya);
            ++listas;
            while (listas < estaciones)
                std::this_thread::yield();
            ResultadoFormaPago resultado;
            QString aviso;
            // The closing data is shared and just read, while each thread has its own result and
            // notice. A station that comes late gets false from the transaction and learns the
            // reason from aviso.
            if (EjecutarEnTransaccion(
                    suya, [&] { return corte.Cerrar(d, Queda(300 + e), resultado, aviso); }))
                ++cerradas;
            else if (aviso == CorteConcluidoPorOtro)
                ++avisadas;
        });
    for (std::thread& hilo : hilos)
        hilo.join();
    EXPECT_EQ(cerradas, 1);
    EXPECT_EQ(avisadas, estaciones - 1);
    // Closing also opens the next period, so a second closing that got through would leave two
    // open rows for the till.
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(Filas(c, u"SELECT CorteRealizado FROM cortecaja WHERE Id=5"_s),
              (std::vector<std::string>{"1"}));
}

TEST_F(CorteCajaTest, UnCierreQueFallaNoDejaNada)
{
    Periodo();
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=2 WHERE Id=5"_s});
    CorteCaja corte(*modModulo::Conexion);
    Conexion& estacion = *modModulo::Conexion;
    const DatosCierre d = Cierre(CalcularRevision({}, Contado(), {}, 10, 2), Contado(), 300);
    ResultadoFormaPago resultado;
    QString aviso;
    // The next period's update fails after the closing and the new row were written.
    Sembrar(c, {u"ALTER TABLE cortecaja CHANGE AnteriorEnCaja AnteriorEnCajaFuera double"_s});
    // The column the next period needs has been renamed, so a late statement fails and takes the
    // earlier writes with it.
    EXPECT_FALSE(EjecutarEnTransaccion(
        estacion, [&] { return corte.Cerrar(d, Queda(300), resultado, aviso); }));
    // The column has to be back before the rows are read, since Cortes selects it by name.
    Sembrar(c,
            {u"ALTER TABLE cortecaja CHANGE AnteriorEnCajaFuera AnteriorEnCaja double "
             "DEFAULT 0 AFTER Observaciones"_s});
    // Row 5 is still under way with its 500, and there is no row 6, so the closing can be tried
    // again.
    EXPECT_EQ(Cortes(), (std::vector<std::string>{"5 | 1 | 2 | 10 | 500 | 500 | 17.5"}));

    // A row given back meanwhile is not closed either.
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=0 WHERE Id=5"_s});
    EXPECT_FALSE(EjecutarEnTransaccion(
        estacion, [&] { return corte.Cerrar(d, Queda(300), resultado, aviso); }));
    EXPECT_EQ(aviso, CorteReabiertoPorOtro);
    EXPECT_EQ(Cortes(), (std::vector<std::string>{"5 | 1 | 0 | 10 | 500 | 500 | 17.5"}));
}

TEST_F(CorteCajaTest, ConLaConexionCortadaAMitadSeCierraUnaSolaVez)
{
    Periodo();
    Cobros();
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=2 WHERE Id=5"_s});
    Conexion& estacion = *modModulo::Conexion;
    CorteCaja corte(estacion);
    const DatosCierre d = Cierre(CalcularRevision({}, Contado(), {}, 10, 2), Contado(), 300);
    // The server's number for the station's connection, asked for before the transaction so that
    // the fixture's other connection can end it from outside.
    const qlonglong id = estacion.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    ResultadoFormaPago resultado;
    QString aviso;
    int intentos = 0;
    // When the connection is lost the whole function runs again from its start, so whatever it
    // does must bear repeating. The counter lives outside to tell the attempts apart.
    const ResultadoTransaccion hecho = EjecutarEnTransaccion(estacion, [&] {
        ++intentos;
        ConjuntoDatos rs;
        // The first attempt loses the server between the closing's writes.
        if (intentos == 1) {
            // Locking the row makes sure that a transaction is really in progress when the
            // connection is ended. Cerrar then runs on a dead connection, and the server drops
            // what was pending.
            if (!EjecutarConsulta(estacion, rs,
                                  u"SELECT Id FROM cortecaja WHERE Id=5 FOR UPDATE"_s))
                return false;
            MatarConexion(c, id);
        }
        return corte.Cerrar(d, Queda(300), resultado, aviso);
    });
    ASSERT_TRUE(hecho) << hecho.error.Mensaje.toStdString();
    EXPECT_EQ(intentos, 2);
    // One closed row and one new one, in spite of two attempts. The next period starts at 10, not
    // 13, because this review was made without the sales and its last collection is 9.
    EXPECT_EQ(Cortes(),
              (std::vector<std::string>{"5 | 1 | 1 | 10 | 500 | 300 | 17.5",
                                        "6 | 1 | 0 | 10 | 300 | 300 | 17.5"}));
}
