#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/actualizacion/Pasos45a74.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/db/Sentencia.h"
#include "core/estacion/CadenaDriver.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/Esquema.h"

using namespace Qt::StringLiterals;

namespace {

bool ExisteCaja(Conexion& conexion)
{
    return ExisteTabla(conexion, u"caja"_s);
}

int Contar(Conexion& conexion, const QString& tabla)
{
    return conexion.ValorEscalar(u"SELECT COUNT(*) FROM %1"_s.arg(tabla)).toInt();
}

// A closed period sold 100 in cash and 10 dollars at 20, spent 30, and counted 90 in cash,
// 7 in cards and 5 dollars; it began with 50 in the box.
const QString periodoCerrado =
    u"INSERT INTO caja (Fecha_caja, Usuario_Caja, Numero_caja, Efectivo_Caja, Dolar_Caja, "
    "Cambio_Dolar_Caja, Saldo_Caja, Gastos_Caja, Efectivo_Real_Caja, Tarjeta_Real_Caja, "
    "Dolar_Real_Caja, Corte_Realizado_Caja) "
    "VALUES ('2011-03-04 18:30:00', 'cajero1', 2, 100, 10, 20, 50, 30, 90, 7, 5, 1)"_s;
const QString periodoAbierto =
    u"INSERT INTO caja (Fecha_caja, Usuario_Caja, Numero_caja, Efectivo_Caja, "
    "Corte_Realizado_Caja) VALUES ('2011-03-05 09:00:00', 'cajero2', 1, 40, 0)"_s;

TEST(Paso56Test, LosPeriodosPasanACortecajaConSusImportes)
{
    BaseDePrueba bd(56);
    Conexion& conexion = bd.ConexionPrueba();
    Sembrar(conexion,
            {periodoCerrado, periodoAbierto,
             u"INSERT INTO cobro (No, Folio_cobro) VALUES (1, 'C1'), (2, 'C2'), "
             "(7, 'C7')"_s});
    ASSERT_TRUE(bd.ActualizarHasta(57));

    const QString columnas[] = {
        u"FechaCorte"_s,       u"UsuarioCorte"_s,   u"NumeroCaja"_s,     u"CorteRealizado"_s,
        u"IdCobroInicial"_s,   u"IdCobroFinal"_s,   u"AnteriorEnCaja"_s, u"VentaEfectivo"_s,
        u"VentaDineroDolar"_s, u"VentaDolar"_s,     u"VentaTotal"_s,     u"GastosEnCaja"_s,
        u"DineroDeVenta"_s,    u"EfectivoEnCaja"_s, u"TarjetaEnCaja"_s,  u"DineroDolarEnCaja"_s,
        u"DolarEnCaja"_s,      u"TotalEnCaja"_s,    u"TipoCambio"_s,
    };
    struct Caso
    {
        QString usuario;
        std::string esperado[19];
    };
    const Caso casos[] = {
        // Closed: ends at the last collection; dollars enter the totals at their peso value.
        {u"cajero1"_s,
         {"2011-03-04T18:30:00.000", "cajero1", "2", "1", "0", "7", "50", "100", "10", "200", "300",
          "30", "270", "90", "7", "5", "100", "197", "20"}},
        // Open: starts after the last collection.
        {u"cajero2"_s,
         {"2011-03-05T09:00:00.000", "cajero2", "1", "0", "8", "0", "0", "40", "0", "0", "40", "0",
          "40", "0", "0", "0", "0", "0", "0"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.usuario);
        auto fila = conexion.Consultar(
            u"SELECT %1 FROM cortecaja WHERE UsuarioCorte = ?"_s.arg(
                QStringList(std::begin(columnas), std::end(columnas)).join(u", "_s)),
            {caso.usuario});
        ASSERT_TRUE(fila && fila->Siguiente());
        for (int i = 0; i < 19; ++i) {
            SCOPED_TRACE(columnas[i]);
            const QVariant valor = fila->Valor(i);
            EXPECT_EQ(valor.typeId() == QMetaType::QDateTime
                          ? valor.toDateTime().toString(Qt::ISODateWithMs).toStdString()
                          : Texto(valor),
                      caso.esperado[i]);
        }
        EXPECT_FALSE(fila->Siguiente());
    }
    EXPECT_EQ(Contar(conexion, u"cortecaja"_s), 2);
    EXPECT_FALSE(ExisteCaja(conexion));
    EXPECT_EQ(
        Texto(conexion.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato = 'FilasCorteCaja'"_s)),
        "100");
}

TEST(Paso56Test, SinCobrosLosPeriodosQuedanSinLimites)
{
    BaseDePrueba bd(56);
    Conexion& conexion = bd.ConexionPrueba();
    Sembrar(conexion, {periodoCerrado, periodoAbierto});
    ASSERT_TRUE(bd.ActualizarHasta(57));

    auto filas =
        conexion.Consultar(u"SELECT CorteRealizado, IdCobroInicial, IdCobroFinal FROM cortecaja "
                           "ORDER BY CorteRealizado"_s);
    ASSERT_TRUE(filas && filas->Siguiente());
    EXPECT_EQ(Texto(filas->Valor(1)), "0"); // open
    EXPECT_EQ(Texto(filas->Valor(2)), "0");
    ASSERT_TRUE(filas->Siguiente());
    EXPECT_EQ(Texto(filas->Valor(1)), "0"); // closed
    EXPECT_EQ(Texto(filas->Valor(2)), "(null)");
}

// The step's removal of `caja`, asked on the database as the step leaves it each time.
TEST(Paso56Test, LaCajaSoloSeQuitaCuandoCadaPeriodoEstaCopiado)
{
    BaseDePrueba bd(56);
    Conexion& conexion = bd.ConexionPrueba();
    const SentenciasPaso paso = SentenciasPasos45a74(56, BaseDePrueba::AjustesDePrueba());
    const auto borrado = std::find_if(paso.begin(), paso.end(), [](const SentenciaPaso& s) {
        return s.sql.startsWith(u"DROP TABLE"_s);
    });
    ASSERT_NE(borrado, paso.end());
    ASSERT_EQ(borrado->sql, u"DROP TABLE IF EXISTS caja"_s);
    const QString crear = paso[1].sql;
    const QString copiar = paso[2].sql;
    ASSERT_TRUE(crear.startsWith(u"CREATE TABLE `cortecaja`"_s));
    ASSERT_TRUE(copiar.startsWith(u"INSERT INTO cortecaja"_s));
    Sembrar(conexion, {u"CREATE TABLE caja_modelo LIKE caja"_s, u"DROP TABLE caja"_s});

    const QString otroPeriodo = u"INSERT INTO cortecaja (FechaCorte, UsuarioCorte, VentaEfectivo) "
                                "VALUES ('2011-03-04 18:30:00', 'cajero1', 1)"_s;
    struct Caso
    {
        const char* nombre;
        bool conCaja;
        QStringList preparar;
        bool seQuita;
    };
    const Caso casos[] = {
        {"no caja left", false, {crear}, false},
        {"no cortecaja", true, {periodoCerrado}, false},
        {"empty caja", true, {crear}, true},
        {"copy not run", true, {crear, periodoCerrado}, false},
        {"copied", true, {crear, periodoCerrado, periodoAbierto, copiar}, true},
        // Another period in cortecaja does not stand in for the one missing.
        {"other period only", true, {crear, periodoCerrado, otroPeriodo}, false},
        // The copy runs once; copies made twice keep caja, which tells the periods apart.
        {"copied twice", true, {crear, periodoCerrado, copiar, copiar}, false},
        {"identical periods, one copy",
         true,
         {crear, periodoCerrado, copiar, periodoCerrado},
         false},
        {"identical periods copied", true, {crear, periodoCerrado, periodoCerrado, copiar}, true},
        {"period without a date copied",
         true,
         {crear, u"INSERT INTO caja (Usuario_Caja) VALUES ('cajero3')"_s, copiar},
         true},
        {"copy changed since",
         true,
         {crear, periodoCerrado, copiar, u"UPDATE cortecaja SET VentaEfectivo = 99"_s},
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Sembrar(conexion, {u"DROP TABLE IF EXISTS caja"_s, u"DROP TABLE IF EXISTS cortecaja"_s});
        if (caso.conCaja)
            Sembrar(conexion, {u"CREATE TABLE caja LIKE caja_modelo"_s});
        Sembrar(conexion, caso.preparar);
        EXPECT_EQ(borrado->condicion(conexion), caso.seQuita);
    }
}

// A period already in cortecaja under a unique date makes the copy fail on a duplicate key,
// which the upgrade gives up silently; `caja` must then stay with its rows.
TEST(Paso56Test, SiLaCopiaNoSeHizoLaCajaSeQueda)
{
    BaseDePrueba bd(56);
    Conexion& conexion = bd.ConexionPrueba();
    const SentenciasPaso paso = SentenciasPasos45a74(56, BaseDePrueba::AjustesDePrueba());
    Sembrar(conexion,
            {paso[1].sql, u"ALTER TABLE cortecaja ADD UNIQUE KEY (FechaCorte)"_s,
             u"INSERT INTO cortecaja (FechaCorte, UsuarioCorte, VentaEfectivo) "
             "VALUES ('2011-03-04 18:30:00', 'otro', 5)"_s,
             periodoCerrado});

    DialogosGuionados dialogos{Respuesta::No}; // the table exists: give its creation up
    ASSERT_TRUE(bd.ActualizarHasta(57));
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_TRUE(dialogos.Vistos()[0].texto.contains(u"CREATE TABLE `cortecaja`"_s));

    ASSERT_TRUE(ExisteCaja(conexion));
    EXPECT_EQ(Contar(conexion, u"caja"_s), 1);
    EXPECT_EQ(Texto(conexion.ValorEscalar(u"SELECT GROUP_CONCAT(UsuarioCorte) FROM cortecaja"_s)),
              "otro");
}

// Stopped after the copy, the step runs again from its first statement: the table
// creation is given up, and `caja` goes since its periods are in cortecaja.
TEST(Paso56Test, UnaSegundaVueltaQuitaLaCajaYaCopiada)
{
    BaseDePrueba bd(56);
    Conexion& conexion = bd.ConexionPrueba();
    const SentenciasPaso paso = SentenciasPasos45a74(56, BaseDePrueba::AjustesDePrueba());
    Sembrar(conexion, {periodoCerrado, paso[0].sql, paso[1].sql, paso[2].sql});

    DialogosGuionados dialogos{Respuesta::No};
    ASSERT_TRUE(bd.ActualizarHasta(57));
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_FALSE(ExisteCaja(conexion));
    EXPECT_EQ(Filas(conexion,
                    u"SELECT Id, UsuarioCorte, VentaTotal, TotalEnCaja, CorteRealizado, "
                    "IdCobroInicial, IdCobroFinal FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"1 | cajero1 | 300 | 197 | 1 | 0 | (null)"}));
}

// The copy that a first run made is not made again by the second one.
TEST(Paso56Test, LaCopiaNoSeRepite)
{
    BaseDePrueba bd(56);
    Conexion& conexion = bd.ConexionPrueba();
    const SentenciasPaso paso = SentenciasPasos45a74(56, BaseDePrueba::AjustesDePrueba());
    ASSERT_TRUE(paso[2].condicion);
    Sembrar(conexion, {periodoCerrado, periodoAbierto, paso[1].sql});
    EXPECT_TRUE(paso[2].condicion(conexion));
    Sembrar(conexion, {paso[2].sql});
    EXPECT_FALSE(paso[2].condicion(conexion));
    Sembrar(conexion, {u"DELETE FROM cortecaja WHERE UsuarioCorte = 'cajero2'"_s});
    EXPECT_FALSE(paso[2].condicion(conexion)); // half copied: neither copy nor removal
    EXPECT_FALSE(paso[6].condicion(conexion));
}

// Stopped after the limits were set (and after `caja` went), the step runs again from its
// first statement while other stations kept collecting: the limits stay as the first run
// set them.
TEST(Paso56Test, OtraVueltaConservaLosLimitesYaPuestos)
{
    const int sentencias = int(SentenciasPasos45a74(56, BaseDePrueba::AjustesDePrueba()).size());
    struct Caso
    {
        const char* nombre;
        int tras;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {"stopped before caja went", sentencias - 2, {"0 | 8 | 0", "1 | 0 | 7"}},
        {"stopped before the version", sentencias - 1, {"0 | 8 | 0", "1 | 0 | 7"}},
        // The first run had not set the closed period's end yet.
        {"stopped after the start", 4, {"0 | 8 | 0", "1 | 0 | 9"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        BaseDePrueba bd(56);
        Conexion& conexion = bd.ConexionPrueba();
        Sembrar(conexion,
                {periodoCerrado, periodoAbierto,
                 u"INSERT INTO cobro (No, Folio_cobro) VALUES (1, 'C1'), (7, 'C7')"_s});
        const QString cadena = CadenaDriver(bd.Cadena());
        auto correr = [&](int tras) {
            clsActualizarVersionBD actualizador(
                [] { return true; },
                [cadena] { return std::make_unique<clsEjecutarSQL>([cadena] { return cadena; }); },
                BaseDePrueba::AjustesDePrueba());
            if (tras > 0)
                actualizador.DetenerTras([tras](int corridas) { return corridas < tras; });
            return actualizador.Actualizar(56);
        };
        {
            DialogosGuionados sinPreguntas;
            ASSERT_EQ(correr(caso.tras), clsActualizarVersionBD::Resultado::Error);
        }
        Sembrar(conexion, {u"INSERT INTO cobro (No, Folio_cobro) VALUES (8, 'C8'), (9, 'C9')"_s});
        {
            DialogosGuionados preguntas; // the table exists: give its creation up
            preguntas.Responder(Respuesta::No);
            preguntas.PermitirMas();
            ASSERT_EQ(correr(0), clsActualizarVersionBD::Resultado::Reinicio);
        }
        EXPECT_EQ(bd.Version(), 57);
        EXPECT_FALSE(ExisteCaja(conexion));
        EXPECT_EQ(Filas(conexion,
                        u"SELECT CorteRealizado, IdCobroInicial, IdCobroFinal "
                        "FROM cortecaja ORDER BY CorteRealizado"_s),
                  caso.esperado);
    }
}

} // namespace
