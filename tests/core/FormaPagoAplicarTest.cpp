// What an accepted tender does once applied: credit notes and vouchers, the cash period it
// opens or joins, and a caller's unit of work that fails.
#include "core/FormaPagoPrueba.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QLabel>
#include <QTimer>

#include "support/DialogosGuionados.h"

namespace {

// Mode 35 as a station of box 1 collects it, for `enCaja` in the box.
DatosFormaPago AbrirCaja1(double enCaja)
{
    DatosFormaPago datos;
    datos.modo = 35;
    datos.cajaEstacion = u"1"_s;
    // In mode 35 the tender's total, index 6, is the amount the box opens with: the 500 passed
    // further down is what ActualEnCaja reads once the period is written.
    datos.importes[6] = enCaja;
    datos.tipoCambio = 17.5;
    return datos;
}

} // namespace

// The note holds 80 and only 50 is due. The box shows the whole balance after the search,
// accepting trims the voucher to 50, and the note's row stays as it was until Aplicar commits:
// then 80 - 50 = 30 is left, 50 is paid and the folio V-7 is noted on it.
TEST_F(FormaPagoTest, NotaDeCreditoSeCargaSoloTrasElCommit)
{
    DialogosGuionados guion;
    NotaCredito(80);
    auto f = Abrir(33, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    EXPECT_EQ(f->Campo(1)->text(), u"80.00"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
    // The search window was called with a state and parameters of its own, so the dialog must have
    // put its mode and folio back; V-7 is what the note gets marked with later.
    EXPECT_EQ(modModulo::EstadoDialogo, 33);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"V-7"_s);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ImportesPago[1], 50);
    // The change is 0 and not 80 - 50 = 30: the surplus stays on the note instead of being handed
    // back.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 50);
    EXPECT_EQ(Nota(), (std::vector<std::string>{"80 | 0 | "}));

    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"30 | 50 | V-7, "}));
    // The box was left at the note's full 80 and no reprint is expected; the next test types a
    // smaller amount and does expect one.
    EXPECT_TRUE(impresion.impresiones.isEmpty());
    EXPECT_EQ(Cajon(), patada);
}

// Typing 30 over the loaded 80 charges what was written: 30 from the note and 20 in cash cover the
// 50, and 80 - 30 = 50 stays on the note. The reprint belongs to ConcluirFormaPago, so it is
// absent after accepting and present once Aplicar has returned.
TEST_F(FormaPagoTest, ValeMenorCargaLoEscritoYReimprimeTrasElCommit)
{
    DialogosGuionados guion;
    NotaCredito(80);
    auto f = Abrir(33, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    Teclear(*f, 1, u"30"_s);
    Teclear(*f, 0, u"20"_s);
    Salir(*f);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 50);
    EXPECT_TRUE(impresion.impresiones.isEmpty());

    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"50 | 30 | V-7, "}));
    EXPECT_EQ(impresion.impresiones, QStringList{u"credito|NC1|cliente|documento|0|Finanzas"_s});
}

// A note with no balance is turned down as soon as it is picked, before accepting. The message
// quotes the row's observations as stored, trailing comma and space included, and the voucher box
// stays at zero.
TEST_F(FormaPagoTest, NotaYaAplicadaLoDice)
{
    DialogosGuionados guion{Respuesta::Aceptar};
    NotaCredito(0, u"V-1, V-2, "_s);
    auto f = Abrir(42, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"Esta nota de crédito ya fue aplicada en los Folios: V-1, V-2, "_s);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
    EXPECT_EQ(f->Campo(1)->text(), u"0.00"_s);
}

// The balance seen when the note was loaded can be stale when the tender is applied. Here 10 of
// the 80 are left and the tender still wants 50, so the whole unit has to fail: no charge on the
// note, no new rate in the period, no drawer.
TEST_F(FormaPagoTest, NotaUsadaEntretantoPorOtraCajaHaceFallarLaUnidad)
{
    DialogosGuionados guion;
    const QString numero = NotaCredito(80);
    auto f = Abrir(33, 50);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    const auto cortes = Cortes();

    // A second connection plays the other till, so the change comes from outside the station's own
    // session.
    auto otra = bd.NuevaConexion();
    ASSERT_TRUE(otra->Ejecutar(u"UPDATE documento SET Saldo_Documento=10, "
                               "Abonado_Documento=70 WHERE No_Documento=?"_s,
                               {numero}));
    ResultadoFormaPago resultado;
    EXPECT_FALSE(Aplicar(f->Datos(), QString(), &resultado));
    EXPECT_FALSE(resultado.error.isEmpty());
    EXPECT_EQ(Nota(), (std::vector<std::string>{"10 | 70 | "}));
    EXPECT_EQ(Cortes(), cortes);
    EXPECT_EQ(Cajon(), "");
}

// Answering yes books the whole 120 as an expense of the open period, 100 + 120 = 220, and leaves
// no change. Answering no keeps the expense at 100 and gives 120 - 100 = 20 back.
TEST_F(FormaPagoTest, PagoDeCajaEnModos34Y423)
{
    struct Caso
    {
        int modo;
        Respuesta respuesta;
        QString idCorte;
        const char* gastos;
        QString cambio;
    };
    const Caso casos[] = {
        {34, Respuesta::Si, u"7"_s, "220", u"0"_s},
        {34, Respuesta::No, u"0"_s, "100", u"20"_s},
        {423, Respuesta::Si, u"7"_s, "220", u"0"_s},
        {423, Respuesta::No, u"0"_s, "100", u"20"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.modo);
        SCOPED_TRACE(caso.respuesta == Respuesta::Si ? "Si" : "No");
        // The four cases share one database. Without this reset the 220 left by a yes would carry
        // over into the next case.
        Sembrar(c, {u"UPDATE cortecaja SET GastosEnCaja=100 WHERE Id=7"_s});
        DialogosGuionados guion{caso.respuesta};
        auto f = Abrir(caso.modo, 100);
        EXPECT_FALSE(f->Credito()->isEnabled());
        Teclear(*f, 0, u"120"_s);
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"¿Realizarás el pago de la Caja?"_s);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(modModulo::ValorDialogo, 120);
        EXPECT_EQ(modModulo::ParametroDialogo1, caso.cambio);
        // Still 0 at this point: the id of the charged period, 7, is filled in when the tender is
        // applied, and stays 0 if the answer was no.
        EXPECT_EQ(modModulo::ParametroDialogo2, u"0"_s);
        // Nothing is charged before the caller's unit of work.
        EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id=7"_s),
                  (std::vector<std::string>{"100"}));

        ASSERT_TRUE(Aplicar(f->Datos()));
        EXPECT_EQ(modModulo::ParametroDialogo2, caso.idCorte);
        EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id=7"_s),
                  (std::vector<std::string>{caso.gastos}));
        // Period 6 is box 1's closed one and 8 belongs to box 2, so neither may take the expense.
        EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id IN (6, 8)"_s),
                  (std::vector<std::string>{"0", "0"}));
    }
}

// The user agreed to charge period 7, but it is closed between accepting and applying. The unit
// still succeeds; the id comes back as 0 and the expense stays at 100, so the caller can tell that
// nothing was charged.
TEST_F(FormaPagoTest, UnPeriodoCerradoEntretantoNoSeCarga)
{
    DialogosGuionados guion{Respuesta::Si};
    auto f = Abrir(34, 100);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=2 WHERE Id=7"_s});
    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(modModulo::ParametroDialogo2, u"0"_s);
    EXPECT_EQ(Filas(c, u"SELECT GastosEnCaja FROM cortecaja WHERE Id=7"_s),
              (std::vector<std::string>{"100"}));
}

// PedirYAplicar shows the dialog and runs the unit of work in one call, so the test sets the
// inputs itself instead of using Abrir. With period 7 deleted, box 1 has nothing open and a new
// row must appear.
TEST_F(FormaPagoTest, Modo35SoloAbreElPeriodoEnSuPropiaUnidad)
{
    DialogosGuionados guion;
    Sembrar(c, {u"DELETE FROM cortecaja WHERE Id=7"_s});
    modModulo::EstadoDialogo = 35;
    modModulo::ValorDialogo = 0;
    modModulo::ParametroDialogo1 = u"¿Con cuánto inicia la Caja?"_s;
    bool visto = false;
    // PedirYAplicar does not return while its modal dialog is open. The zero timer is queued
    // beforehand, fires inside the dialog's event loop and plays the user; queued after the call
    // it would come too late.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<FrmFormaPago*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves just this lambda, not the test, which is why visto is checked
        // after the call.
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        visto = true;
        EXPECT_EQ(f->windowTitle(), u"En Caja:"_s);
        EXPECT_EQ(f->Mensaje()->text(), u"¿Con cuánto inicia la Caja?"_s);
        EXPECT_FALSE(f->Credito()->isEnabled());
        Teclear(*f, 0, u"500"_s);
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    });
    EXPECT_TRUE(FrmFormaPago::PedirYAplicar());
    EXPECT_TRUE(visto);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // In this mode the parameter still holds the question after accepting, not an amount of
    // change.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"¿Con cuánto inicia la Caja?"_s);
    EXPECT_EQ(modModulo::ImportesPago[0], 500);
    // Copied from the first open period of any box (8, box 2); the opening amount is also
    // the float its closing sets aside.
    EXPECT_EQ(Filas(c,
                    u"SELECT NumeroCaja, CorteRealizado, IdCobroInicial, TipoCambio, "
                    "AnteriorEnCaja, ActualEnCaja FROM cortecaja WHERE Id NOT IN (6, 8)"_s),
              (std::vector<std::string>{"1 | 0 | 41 | 16 | 500 | 500"}));
    EXPECT_EQ(Cajon(), patada);
}

// Two stations find box 1 without an open period at nearly the same time. Both units must succeed,
// yet one row is left: the second station joins the period that opened with 500, and its own 300
// is not written.
TEST_F(FormaPagoTest, Modo35AbiertoEntretantoPorOtraEstacionSeUsa)
{
    Sembrar(c, {u"DELETE FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s});
    // Each station needs its own connection, because a transaction belongs to one connection.
    const std::unique_ptr<Conexion> una = bd.NuevaConexion();
    const std::unique_ptr<Conexion> otra = bd.NuevaConexion();
    std::thread segunda;
    std::atomic<bool> otraBien{false};
    // The first station has written its period and not yet committed when the second one,
    // of the same box, opens its own.
    const ResultadoTransaccion primera = EjecutarEnTransaccion(*una, [&] {
        if (!AplicarFormaPago(*una, AbrirCaja1(500), QString()))
            return false;
        // If the body were run again, assigning to a thread that is still joinable would end the
        // program, so the second station is launched on the first pass only.
        if (!segunda.joinable()) {
            segunda = std::thread([&] {
                otraBien = bool(EjecutarEnTransaccion(
                    *otra, [&] { return AplicarFormaPago(*otra, AbrirCaja1(300), QString()); }));
            });
            // Keeps the first transaction open long enough for the second to reach its own write;
            // returning at once could commit before the two ever overlapped.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return true;
    });
    segunda.join();
    EXPECT_TRUE(primera);
    EXPECT_TRUE(otraBien);
    EXPECT_EQ(Filas(c,
                    u"SELECT ActualEnCaja FROM cortecaja WHERE NumeroCaja=1 "
                    "AND CorteRealizado=0"_s),
              (std::vector<std::string>{"500"}));
}

// All eight units must succeed while a single row is written. The opening amounts run from 100 to
// 107, but which one stays depends on timing, so it is not checked.
TEST_F(FormaPagoTest, Modo35DeOchoEstacionesALaVezAbreUnSoloPeriodo)
{
    Sembrar(c, {u"DELETE FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s});
    constexpr int estaciones = 8;
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int i = 0; i < estaciones; ++i)
        conexiones.push_back(bd.NuevaConexion());
    std::atomic<int> listas{0};
    std::atomic<int> bien{0};
    std::vector<std::thread> hilos;
    // The index is captured by value because the loop changes it while the threads run; what is
    // captured by reference outlives them, thanks to the join below.
    for (int e = 0; e < estaciones; ++e)
        hilos.emplace_back([&, e] {
            Conexion& suya = *conexiones[e];
            // All of them start together.
            ++listas;
            while (listas < estaciones)
                std::this_thread::yield();
            if (EjecutarEnTransaccion(
                    suya, [&] { return AplicarFormaPago(suya, AbrirCaja1(100 + e), QString()); }))
                ++bien;
        });
    for (std::thread& hilo : hilos)
        hilo.join();
    EXPECT_EQ(bien, estaciones);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cortecaja WHERE NumeroCaja=1 AND CorteRealizado=0"_s),
              (std::vector<std::string>{"1"}));
    // Another box's period is no business of theirs.
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja WHERE NumeroCaja=2"_s),
              (std::vector<std::string>{"8 | 0"}));
}

// One captured tender goes through a save that fails and then one that works: 50 from the note
// plus 100 by cheque for the 150 due.
TEST_F(FormaPagoTest, UnaUnidadDelLlamadorQueFallaNoDejaNada)
{
    DialogosGuionados guion;
    Dato(u"DatosCheque"_s, u"1"_s);
    NotaCredito(80);
    int cheques = 0;
    // Stands in for the cheque window, which is called on accepting, with DatosCheque at 1 and an
    // amount in the cheque box. It answers through the globals: ChequeCapturado carries the data
    // and state 1 says it was accepted.
    RegistroVentanas::Registrar(u"FrmAltaCheque"_s, [&] {
        ++cheques;
        EXPECT_EQ(modModulo::ValorDialogo3, 0);
        DatosCheque cheque;
        cheque.tipo = 0;
        cheque.otorgante = modModulo::ParametroDialogo4;
        cheque.banco = u"Banamex"_s;
        cheque.folio = u"000123"_s;
        cheque.usuario = u"PRUEBA"_s;
        // The quotes and the semicolon must come back unchanged from the cheque row read at the
        // end.
        cheque.observaciones = u"Posfechado; 'con' comillas"_s;
        cheque.fecha = QDate(2026, 12, 24);
        modModulo::ChequeCapturado = cheque;
        modModulo::EstadoDialogo = 1;
    });
    auto f = Abrir(42, 150);
    QTest::mouseClick(f->Credito(), Qt::LeftButton);
    Teclear(*f, 1, u"50"_s);
    Teclear(*f, 3, u"100"_s);
    Salir(*f);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(cheques, 1);
    // Taken once and applied twice, so a failed attempt must not use the tender up.
    const DatosFormaPago datos = f->Datos();
    ASSERT_TRUE(datos.cheque.has_value());
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cheque"_s), (std::vector<std::string>{"0"}));

    // The caller's own save fails after the tender's writes: all of it rolls back.
    Conexion& estacion = *modModulo::Conexion;
    const ResultadoTransaccion fallida = EjecutarEnTransaccion(estacion, [&] {
        EXPECT_TRUE(AplicarFormaPago(estacion, datos, u"77"_s));
        return false; // e.g. the document's own lines did not save
    });
    EXPECT_FALSE(fallida);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM cheque"_s), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"80 | 0 | "}));
    // Applying writes the rate on screen, 17.5, into the open period; finding 16 shows that this
    // write was undone too.
    EXPECT_EQ(Filas(c, u"SELECT TipoCambio FROM cortecaja WHERE Id=7"_s),
              (std::vector<std::string>{"16"}));
    EXPECT_TRUE(impresion.impresiones.isEmpty());
    EXPECT_EQ(Cajon(), "");

    ASSERT_TRUE(Aplicar(datos, u"77"_s));
    EXPECT_EQ(Filas(c,
                    u"SELECT Cobro_cheque, Tipo_cheque, Otorgante_cheque, Banco_cheque, "
                    "Folio_cheque, Fecha_cobro_cheque, Usuario_cheque, "
                    "Observaciones_cheque FROM cheque"_s),
              (std::vector<std::string>{"77 | 0 | C01 | Banamex | 000123 | 2026-12-24 | "
                                        "PRUEBA | Posfechado; 'con' comillas"}));
    EXPECT_EQ(Nota(), (std::vector<std::string>{"30 | 50 | V-7, "}));
    EXPECT_EQ(impresion.impresiones, QStringList{u"credito|NC1|cliente|documento|0|Principal"_s});
    EXPECT_EQ(Cajon(), patada);
}

// With no period open in any box there is no row to copy from. The first collection becomes 16,
// one past the highest existing 15, and the rate is 17.5 instead of the 16 an earlier period had.
TEST_F(FormaPagoTest, Modo35SinNingunPeriodoAbierto)
{
    DialogosGuionados guion;
    Sembrar(c,
            {u"DELETE FROM cortecaja WHERE CorteRealizado=0"_s, u"DELETE FROM cobro"_s,
             u"INSERT INTO cobro (No) VALUES (12), (15)"_s});
    auto f = Abrir(35, 250);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_TRUE(Aplicar(f->Datos()));
    // The next collection starts the period; the rate is the one on screen.
    EXPECT_EQ(Filas(c,
                    u"SELECT NumeroCaja, CorteRealizado, IdCobroInicial, TipoCambio, "
                    "AnteriorEnCaja, ActualEnCaja FROM cortecaja WHERE CorteRealizado=0"_s),
              (std::vector<std::string>{"1 | 0 | 16 | 17.5 | 250 | 250"}));
}
