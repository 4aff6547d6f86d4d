/*
 * Tests the numbering of documents, collections and payments by running clsObtenerFolios against a
 * real database. Control numbers advance a counter stored in dato, while folios are worked out
 * from the rows already saved, so most tests seed rows in a chosen order, ask for a number and
 * compare. Numbers taken inside a unit of work share its fate, which the tests on failure,
 * rollback and deadlock check through EjecutarEnTransaccion. The concurrent tests give each thread
 * a connection of its own, since the waiting between stations happens in the server.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSet>

#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Sentencia.h"
#include "core/db/Transaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/clsObtenerFolios.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Gives each test a fresh database, a connection to it, a session and the numbering object under
// test. The seeding, the numbering and the checks share connection c unless a test opens another.
class ObtenerFoliosTest : public ::testing::Test
{
protected:
    // Clears the counter and the tables the numbering reads, so a test that seeds nothing starts
    // from 1.
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato='ControlDocumento'"_s, u"DELETE FROM documento"_s,
                 u"DELETE FROM documentoventa"_s, u"DELETE FROM cobro"_s, u"DELETE FROM pago"_s});
    }

    // Inserts one row per folio in list order, so the last item is the last saved. The table name
    // is put into the text because a placeholder can stand for a value but not for an identifier.
    // A failed ASSERT_TRUE here leaves this helper, not the calling test.
    void Documentos(const QString& tabla, const QString& tipo, const QStringList& folios)
    {
        for (const QString& folio : folios)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO %1 (Nombre_Documento, Folio_Documento) "
                                   "VALUES (?, ?)"_s.arg(tabla),
                                   {tipo, folio}))
                << c.UltimoError().Mensaje;
    }

    // A save's own statement, through the executor on the station's connection, as a unit of
    // work runs it.
    static bool Correr(Conexion& conexion, const QString& sql, const QVariantList& valores = {})
    {
        ConjuntoDatos rs;
        return EjecutarConsulta(conexion, rs, sql, valores);
    }

    // Returns false when the statement fails, so a unit of work can chain it with && and end as
    // failed.
    static bool GuardarDocumento(Conexion& conexion, const QString& tabla, const QString& tipo,
                                 const QString& folio, const QString& control)
    {
        return Correr(conexion,
                      u"INSERT INTO %1 (Nombre_Documento, Folio_Documento, Control_Documento) "
                      "VALUES (?, ?, ?)"_s.arg(tabla),
                      {tipo, folio, control});
    }

    // Statements run on the station's connection so far, this question included.
    qlonglong Preguntas()
    {
        return c
            .ValorEscalar(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE "
                          "VARIABLE_NAME='QUESTIONS'"_s)
            .toLongLong();
    }

    // Reads the stored counter without advancing it, unlike ControlDelDocumento.
    QString Control()
    {
        return c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
    }

    // The order of these members matters: c refers into bd, and sesion and folios are built from
    // them. Destruction runs the other way, so the database outlives its users.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    clsObtenerFolios folios{c};
};

TEST_F(ObtenerFoliosTest, LosPrimerosNumeros)
{
    DialogosGuionados guion;
    // With nothing saved, each type and each table begins at 1 on its own.
    EXPECT_EQ(folios.FolioDelDocumento(u"factura"_s, u"documento"_s), u"1"_s);
    EXPECT_EQ(folios.FolioDelDocumento(u"venta"_s, u"documentoventa"_s), u"1"_s);
    EXPECT_EQ(folios.FolioDelCobro(), u"1"_s);
    EXPECT_EQ(folios.FolioDelPago(), u"1"_s);

    EXPECT_EQ(folios.ControlDelDocumento(), u"1"_s);
    // The first control number also creates the row in dato, with its description, since SetUp had
    // deleted it.
    auto rs = c.Consultar(u"SELECT Valor, Descripcion FROM dato WHERE Dato='ControlDocumento'"_s);
    ASSERT_TRUE(rs && rs->Siguiente());
    EXPECT_EQ(rs->Valor(0).toString(), u"1"_s);
    EXPECT_EQ(rs->Valor(1).toString(),
              u"Numero - No de control que se usará para el registro de cada documento."_s);
    // Lets go of the result before the same connection runs the numbering again.
    rs.reset();
    EXPECT_EQ(folios.ControlDelDocumento(), u"2"_s);
    EXPECT_EQ(folios.ControlDelDocumento(), u"3"_s);
    EXPECT_EQ(Control(), u"3"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

// The next control number comes from the stored counter alone: 41 gives 42 although no document
// carries 41.
TEST_F(ObtenerFoliosTest, ElControlSigueAlGuardado)
{
    Sembrar(c, {u"INSERT INTO dato VALUES ('ControlDocumento', '41', 'x')"_s});
    EXPECT_EQ(folios.ControlDelDocumento(), u"42"_s);
    EXPECT_EQ(Control(), u"42"_s);
}

// `Control_Documento` is a MEDIUMINT: a larger number would be stored as 8388607.
TEST_F(ObtenerFoliosTest, UnControlQueNoCabeEnLosDocumentosNoSeDa)
{
    // The limit applies to the number about to be given, not to the stored one: 8388606 + 1 =
    // 8388607 still fits, while 8388607 + 1 = 8388608 is refused. The third case starts from a
    // counter already past the limit.
    const struct
    {
        const char* guardado;
        const char* siguiente; // empty: refused
        QString motivo;
    } casos[] = {
        {"8388606", "8388607", QString()},
        {"8388607", "",
         u"El número de control 8388608 ya no cabe en los documentos (el máximo es 8388607); no "
         "se guardó nada."_s},
        {"9999999", "",
         u"El número de control 10000000 ya no cabe en los documentos (el máximo es 8388607); "
         "no se guardó nada."_s},
    };
    DialogosGuionados guion;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.guardado);
        Sembrar(c,
                {u"DELETE FROM dato WHERE Dato='ControlDocumento'"_s,
                 u"INSERT INTO dato VALUES ('ControlDocumento', '%1', 'x')"_s.arg(
                     QString::fromUtf8(caso.guardado))});
        EXPECT_EQ(folios.ControlDelDocumento().toStdString(), caso.siguiente);
        EXPECT_EQ(folios.Motivo(), caso.motivo);
        // A refusal must leave the counter where it was. An empty siguiente has the null character
        // first, so the expression then picks guardado.
        EXPECT_EQ(Control().toStdString(), *caso.siguiente ? caso.siguiente : caso.guardado);
        if (caso.motivo.isEmpty())
            continue;
        // Inside a save it dooms the save, and says why.
        const bool guardado = bool(EjecutarEnTransaccion(c, [&] {
            const QString control = folios.ControlDelDocumento();
            return !control.isEmpty()
                && GuardarDocumento(c, u"documento"_s, u"factura"_s, u"F1"_s, control);
        }));
        EXPECT_FALSE(guardado);
        EXPECT_EQ(folios.Motivo(), caso.motivo);
        EXPECT_EQ(Control().toStdString(), caso.guardado);
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documento"_s).toInt(), 0);
        // The next number that is given leaves no reason behind.
        EXPECT_EQ(folios.FolioDelCobro(), u"1"_s);
        EXPECT_TRUE(folios.Motivo().isEmpty());
    }
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ObtenerFoliosTest, FolioDeDocumentoDespuesDelUltimo)
{
    // The candidate is the last saved folio plus one, with its letters and width kept: F0099 gives
    // F0100, even when F0150 exists. If the candidate is taken, the search goes on from the
    // highest folio with those letters, so F0100 taken and F0120 highest give F0121. Highest goes
    // by number, not by text: after A9, with A10 to A12 taken, the answer is A13. In the last case
    // F% is plain text, so FZ9 does not belong to it and F%3 follows F%2.
    const struct
    {
        const char* caso;
        QStringList facturas; // in the order saved
        QStringList pedidos;
        const char* siguiente;
    } casos[] = {
        {"after the last saved", {u"F0097"_s, u"F0099"_s}, {}, "F0100"},
        {"the last saved, not the highest", {u"F0150"_s, u"F0099"_s}, {}, "F0100"},
        {"a taken candidate: on from the highest with its letters",
         {u"F0100"_s, u"F0120"_s, u"F0099"_s},
         {},
         "F0121"},
        {"other types do not count", {u"7"_s}, {u"8"_s, u"9"_s}, "8"},
        {"without letters, one after the taken one", {u"58"_s, u"59"_s, u"57"_s}, {}, "60"},
        {"A9 sorts after A10 and does not send it round", {u"A10"_s, u"A9"_s}, {}, "A11"},
        {"nor with more taken", {u"A10"_s, u"A11"_s, u"A12"_s, u"A9"_s}, {}, "A13"},
        {"letters that LIKE would read as a pattern", {u"F%2"_s, u"FZ9"_s, u"F%1"_s}, {}, "F%3"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Sembrar(c, {u"DELETE FROM documento"_s});
        Documentos(u"documento"_s, u"factura"_s, caso.facturas);
        // The pedidos are saved after the facturas, so in the case that has them the newest row of
        // the table is of the other type and must be passed over.
        Documentos(u"documento"_s, u"pedido"_s, caso.pedidos);
        EXPECT_EQ(folios.FolioDelDocumento(u"factura"_s, u"documento"_s).toStdString(),
                  caso.siguiente);
    }
}

// Many folios taken after the starting one: the search takes a few statements however many.
TEST_F(ObtenerFoliosTest, MuchosFoliosTomadosNoDetienenLaNumeracion)
{
    // The start is the folio saved last. In the first case 100 leads to 101, which is taken, as is
    // the rest up to 1300; 1301 is free because just a pedido holds it. With leading zeros the run
    // is 0099, 0100, ... 0999, 01000: the prefix is 00 before two digits and 0 before three, and
    // that last zero stays before four digits, so 01101 comes after 01100.
    const struct
    {
        // In the cases with letters, AB8 leads to AB9, then to A10, where one letter makes room
        // for the second digit; A10 and A11 are taken, so A12 is given. For the start 4 the run is
        // 5, 6, 7, and neither 07 nor 7-B counts as 7. From F9, the rows f10 and f12 block F10 and
        // F12 because the server compares without regard to case, and '101 ' blocks 101 in the
        // same way.
        const char* caso;
        QStringList sembrar; // in the order saved: the last one is where the search starts
        const char* siguiente;
    } casos[] = {
        {"1200 notes, then 100 typed below them",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) SELECT 'venta', seq "
          "FROM seq_101_to_1300"_s,
          u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) SELECT 'pedido', seq "
          "FROM seq_1301_to_1310"_s,
          u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'100')"_s},
         "1301"},
        {"leading zeros: the prefix gives up a zero as the number grows",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) SELECT 'venta', "
          "LPAD(seq, 4, '0') FROM seq_99_to_999"_s,
          u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) SELECT 'venta', "
          "CONCAT('0', seq) FROM seq_1000_to_1100"_s,
          u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'0098')"_s},
         "01101"},
        {"letters: on from their highest, then one after the other",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) SELECT 'venta', "
          "CONCAT('A', seq) FROM seq_10_to_2000"_s,
          u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'A9')"_s},
         "A2001"},
        {"two letters give up one as the number grows",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'AB9'), ('venta', 'A10'), ('venta', 'A11'), ('venta', 'AB8')"_s},
         "A12"},
        {"folios of another shape are not of the run",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'5'), ('venta', '6'), ('venta', '07'), ('venta', '7-B'), ('venta', '4')"_s},
         "7"},
        {"taken as the server compares, in the letters of the search",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'f10'), ('venta', 'F11'), ('venta', 'f12'), ('venta', 'F9')"_s},
         "F13"},
        {"taken as the server compares: trailing spaces do not count",
         {u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) VALUES ('venta', "
          "'100'), ('venta', '101 '), ('venta', '99')"_s},
         "102"},
    };
    DialogosGuionados guion;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Sembrar(c, QStringList{u"DELETE FROM documentoventa"_s} + caso.sembrar);
        // The difference of two readings also counts the second reading, so the limit of 20 covers
        // it together with the search. Trying one folio after another from 100 to 1301 would need
        // over a thousand statements.
        const qlonglong antes = Preguntas();
        EXPECT_EQ(folios.FolioDelDocumento(u"venta"_s, u"documentoventa"_s).toStdString(),
                  caso.siguiente);
        EXPECT_LT(Preguntas() - antes, 20) << "statements to find one folio";
    }
    EXPECT_TRUE(guion.Vistos().empty());
}

// Collections and payments choose their starting folio in different ways, but both must get past a
// long run of taken ones.
TEST_F(ObtenerFoliosTest, CobrosYPagosTrasMuchosTomados)
{
    // The last collection is 1 (highest No), below 1499 saved before it.
    Sembrar(c,
            {u"INSERT INTO cobro (Folio_cobro) SELECT seq FROM seq_2_to_1500"_s,
             u"INSERT INTO cobro (Folio_cobro) VALUES ('1')"_s});
    EXPECT_EQ(folios.FolioDelCobro(), u"1501"_s);
    // Payments start from the highest in text order, 999: 1000 to 2500 are taken.
    Sembrar(c, {u"INSERT INTO pago (Folio_pago) SELECT seq FROM seq_9_to_2500"_s});
    EXPECT_EQ(folios.FolioDelPago(), u"2501"_s);
}

// The table name becomes part of the statement, so it is checked against the header tables before
// use. A name outside them yields an empty folio.
TEST_F(ObtenerFoliosTest, SoloLasTablasDeEncabezados)
{
    Documentos(u"documentoventa"_s, u"venta"_s, {u"V0009"_s});
    // The name is matched without regard to case, and V0009 becomes V0010 with its width kept.
    EXPECT_EQ(folios.FolioDelDocumento(u"venta"_s, u"DocumentoVenta"_s), u"V0010"_s);
    DialogosGuionados guion;
    // A name has to match as a whole: two of these begin with documento and are refused all the
    // same.
    for (const QString& tabla :
         {u"usuario"_s, u"documento WHERE 1=1 OR Folio_Documento"_s, u"documento`"_s, QString()}) {
        SCOPED_TRACE(tabla);
        EXPECT_TRUE(folios.FolioDelDocumento(u"venta"_s, tabla).isEmpty());
    }
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ObtenerFoliosTest, CobrosYPagos)
{
    // The last collection is 57 (highest No) while 58 was saved by hand.
    Sembrar(c, {u"INSERT INTO cobro (Folio_cobro) VALUES ('58'), ('57')"_s});
    // 57 leads to 58, which is taken, so 59 is given.
    EXPECT_EQ(folios.FolioDelCobro(), u"59"_s);
    // Payments go from the highest in text order: 9, not 10.
    Sembrar(c, {u"INSERT INTO pago (Folio_pago) VALUES ('10'), ('9')"_s});
    // 9 leads to 10, which is taken, so 11 is given.
    EXPECT_EQ(folios.FolioDelPago(), u"11"_s);
    Sembrar(c,
            {u"DELETE FROM pago"_s,
             u"INSERT INTO pago (Folio_pago) VALUES ('P0005'), "
             "('P0003')"_s});
    // P0003 was saved later, but payments go by the highest folio and not by the last row, so
    // P0005 leads to P0006.
    EXPECT_EQ(folios.FolioDelPago(), u"P0006"_s);
}

// A folio of 1 means that nothing has been saved yet. A failed statement must therefore give an
// empty string, or a broken database would look like an empty one.
TEST_F(ObtenerFoliosTest, UnaSentenciaQueFallaNoDaElFolioUno)
{
    DialogosGuionados guion;
    Sembrar(c, {u"DROP TABLE pago"_s, u"DROP TABLE numeracion"_s});
    EXPECT_TRUE(folios.FolioDelPago().isEmpty());
    // The table cobro still exists here; the missing numeracion is enough to make its folio fail.
    EXPECT_TRUE(folios.FolioDelCobro().isEmpty());
    // Inside a unit of work the failure dooms it: nothing of it is kept.
    Sembrar(c, {u"INSERT INTO dato VALUES ('ControlDocumento', '7', 'x')"_s});
    // The lambda returns true on purpose, so the failed statement inside it is what makes the unit
    // of work end as failed. The counter still reads 7 afterwards.
    const bool guardado = bool(EjecutarEnTransaccion(c, [&] {
        folios.ControlDelDocumento();
        folios.FolioDelDocumento(u"factura"_s, u"documento"_s);
        return true; // a caller that forgot to check
    }));
    EXPECT_FALSE(guardado);
    EXPECT_EQ(Control(), u"7"_s);
    EXPECT_TRUE(folios.Motivo().isEmpty()) << "a database failure has no reason of its own";
    EXPECT_TRUE(guion.Vistos().empty());
}

// Numbers drawn in a unit of work that fails are given out again, so a failed save leaves no gap
// in either series.
TEST_F(ObtenerFoliosTest, UnaUnidadQueFallaDevuelveSusNumeros)
{
    Documentos(u"documento"_s, u"factura"_s, {u"F0001"_s});
    // Declared outside the lambda so that the numbers drawn can still be compared after the
    // rollback.
    QString control;
    QString folio;
    EXPECT_FALSE(bool(EjecutarEnTransaccion(c, [&] {
        control = folios.ControlDelDocumento();
        folio = folios.FolioDelDocumento(u"factura"_s, u"documento"_s);
        return !control.isEmpty() && !folio.isEmpty()
            && GuardarDocumento(c, u"documento"_s, u"factura"_s, folio, control)
            && false; // the save fails after the numbers were taken
    })));
    EXPECT_EQ(control, u"1"_s);
    EXPECT_EQ(folio, u"F0002"_s);
    // The counter and the inserted document were both rolled back, so the same pair, 1 and F0002,
    // comes out a second time.
    EXPECT_EQ(folios.ControlDelDocumento(), u"1"_s);
    EXPECT_EQ(folios.FolioDelDocumento(u"factura"_s, u"documento"_s), u"F0002"_s);
}

// Builds a deadlock on purpose. The station locks the control row and then wants bloqueo; the
// other connection holds bloqueo and then wants the control row. The station's unit is rolled back
// and run again, and must end with the numbers it would have got without the clash.
TEST_F(ObtenerFoliosTest, UnaUnidadReintentadaTrasUnInterbloqueoGastaUnNumeroDeCadaClase)
{
    Sembrar(c,
            {u"INSERT INTO dato VALUES ('ControlDocumento', '100', 'x')"_s,
             u"CREATE TABLE bloqueo (id int PRIMARY KEY, v int) ENGINE=InnoDB"_s,
             u"INSERT INTO bloqueo VALUES (1, 0)"_s,
             u"CREATE TABLE peso (id int PRIMARY KEY, v int) ENGINE=InnoDB"_s,
             u"INSERT INTO peso SELECT seq, 0 FROM seq_1_to_200"_s});
    Documentos(u"documento"_s, u"factura"_s, {u"F0007"_s});
    // Asked now because the station's thread has connection c to itself once it starts. The wait
    // loop below uses it to find that connection in the process list.
    const int hiloEstacion = c.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toInt();

    // Another station holds `bloqueo` and has written much, so the server rolls back the
    // lighter unit of work of the two when they deadlock.
    auto otra = bd.NuevaConexion();
    auto guardia = std::make_unique<Transaccion>(*otra);
    // Changes 200 rows, which makes this transaction the heavier one. The station has written just
    // a few rows when the deadlock arises.
    ASSERT_TRUE(otra->Ejecutar(u"UPDATE peso SET v=v+1"_s));
    ASSERT_TRUE(otra->Ejecutar(u"UPDATE bloqueo SET v=v+1 WHERE id=1"_s));

    // These are atomic because two threads share them; control and folio are plain strings and are
    // read after join.
    std::atomic<int> intentos{0};
    std::atomic<bool> guardado{false};
    std::atomic<int> veces{0};
    QString control;
    QString folio;
    std::thread estacion([&] {
        const ResultadoTransaccion resultado = EjecutarEnTransaccion(c, [&] {
            // Counted inside the unit, so a second run shows here as well as in
            // resultado.intentos.
            ++intentos;
            control = folios.ControlDelDocumento();
            folio = folios.FolioDelDocumento(u"factura"_s, u"documento"_s);
            return !control.isEmpty() && !folio.isEmpty()
                && GuardarDocumento(c, u"documento"_s, u"factura"_s, folio, control)
                && Correr(c, u"UPDATE bloqueo SET v=v+1 WHERE id=1"_s);
        });
        guardado = bool(resultado);
        veces = resultado.intentos;
    });
    // Once the station waits on `bloqueo`, the other one reaches for the control row.
    QElapsedTimer espera;
    espera.start();
    // The station must already hold the control row when the other connection asks for it. Asking
    // earlier would merely make the station wait its turn, with no deadlock and a single attempt.
    while (otra->ValorEscalar(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE "
                              "ID=? AND INFO LIKE 'UPDATE bloqueo%'"_s,
                              {hiloEstacion})
               .toInt()
           == 0) {
        ASSERT_LT(espera.elapsed(), 20000);
        std::this_thread::sleep_for(20ms);
    }
    // This closes the circle. The server ends the station's transaction, which frees the control
    // row, and this UPDATE goes through.
    EXPECT_TRUE(otra->Ejecutar(u"UPDATE dato SET Descripcion='y' WHERE Dato='ControlDocumento'"_s))
        << otra->UltimoError().Mensaje;
    // Committing releases bloqueo and the control row, which the station's second attempt needs.
    EXPECT_TRUE(guardia->Confirmar());
    guardia.reset();
    estacion.join();

    EXPECT_TRUE(guardado);
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(veces, 2);
    // The first attempt's increase was undone, so the counter went from 100 to 101 and not to 102.
    EXPECT_EQ(control, u"101"_s);
    EXPECT_EQ(folio, u"F0008"_s);
    EXPECT_EQ(Control(), u"101"_s);
    // The seeded F0007 and the one F0008 that the second attempt kept.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documento"_s).toInt(), 2);
    EXPECT_EQ(folios.ControlDelDocumento(), u"102"_s);
    EXPECT_EQ(folios.FolioDelDocumento(u"factura"_s, u"documento"_s), u"F0009"_s);
}

// Two stations wait for each other just when they number the same type: an open unit of work that
// took a factura folio holds back another factura, but not a pedido or a collection.
TEST_F(ObtenerFoliosTest, SoloLosFoliosDeUnMismoTipoSeEsperan)
{
    auto otra = bd.NuevaConexion();
    clsObtenerFolios foliosOtra(*otra);
    // Kept open on purpose: the hold on the factura series lasts until this transaction ends.
    auto guardia = std::make_unique<Transaccion>(c);
    // The folio 1 is given but not yet saved, so without waiting the other station would also work
    // out 1.
    ASSERT_EQ(folios.FolioDelDocumento(u"factura"_s, u"documento"_s), u"1"_s);

    std::atomic<bool> pedidoListo{false};
    std::atomic<bool> facturaLista{false};
    QString pedido;
    QString factura;
    QString cobro;
    std::thread estacion([&] {
        Transaccion suya(*otra);
        pedido = foliosOtra.FolioDelDocumento(u"pedido"_s, u"documento"_s);
        cobro = foliosOtra.FolioDelCobro();
        pedidoListo = true;
        // Blocks here until the first station commits; pedidoListo was set before it so that the
        // test can tell the two stages apart.
        factura = foliosOtra.FolioDelDocumento(u"factura"_s, u"documento"_s);
        facturaLista = true;
        suya.Confirmar();
    });
    QElapsedTimer espera;
    espera.start();
    // The wait has a limit, so numbering that blocks across types shows as a failed expectation
    // below.
    while (!pedidoListo && espera.elapsed() < 5000)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(pedidoListo) << "a folio of another type waited";
    // Gives the other station time to go on if nothing held it back; checking at once could pass
    // before it had even asked.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(facturaLista) << "a folio of the same type did not wait";

    // This station saves its invoice; the other one then finds it and goes on after it.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documento (Nombre_Documento, Folio_Documento) VALUES "
                           "('factura', '1')"_s));
    // Saving before the commit matters: the other station is let through at the commit and then
    // finds folio 1 taken, which gives it 2.
    EXPECT_TRUE(guardia->Confirmar());
    guardia.reset();
    estacion.join();
    EXPECT_EQ(pedido, u"1"_s);
    EXPECT_EQ(cobro, u"1"_s);
    EXPECT_EQ(factura, u"2"_s);
}

// Records the statements that one connection sends while it draws numbers, and checks that none
// takes a named lock or locks tables.
TEST_F(ObtenerFoliosTest, NingunaSentenciaUsaGetLock)
{
    auto estacion = bd.NuevaConexion();
    clsObtenerFolios suyos(*estacion);
    // The log is filtered by this id, so statements of c and administracion do not count.
    const int hilo = estacion->ValorEscalar(u"SELECT CONNECTION_ID()"_s).toInt();
    Conexion administracion;
    ASSERT_TRUE(administracion.Abrir(BaseDePrueba::CadenaPara(QString())));
    // The log goes to a table so that it can be read with a SELECT. Both settings are global to
    // the server, and they are changed again as soon as the numbers are drawn, before the
    // expectations.
    ASSERT_TRUE(administracion.Ejecutar(u"SET GLOBAL log_output='TABLE'"_s));
    ASSERT_TRUE(administracion.Ejecutar(u"SET GLOBAL general_log=1"_s));
    Documentos(u"documento"_s, u"factura"_s, {u"F0001"_s, u"F0002"_s});
    // A braced list is evaluated from left to right, so the two control numbers come out as 1 and
    // 2 in that order.
    const QStringList numeros{suyos.ControlDelDocumento(), suyos.ControlDelDocumento(),
                              suyos.FolioDelDocumento(u"factura"_s, u"documento"_s),
                              suyos.FolioDelCobro(), suyos.FolioDelPago()};
    administracion.Ejecutar(u"SET GLOBAL general_log=0"_s);
    administracion.Ejecutar(u"SET GLOBAL log_output='FILE'"_s);
    EXPECT_EQ(numeros, (QStringList{u"1"_s, u"2"_s, u"F0003"_s, u"1"_s, u"1"_s}));

    auto rs = administracion.Consultar(
        u"SELECT argument FROM mysql.general_log WHERE thread_id=? AND command_type IN "
        "('Query', 'Execute', 'Prepare')"_s,
        {hilo});
    ASSERT_TRUE(rs);
    int sentencias = 0;
    while (rs->Siguiente()) {
        const QString sql = rs->Valor(0).toString();
        ++sentencias;
        EXPECT_FALSE(sql.contains(u"GET_LOCK"_s, Qt::CaseInsensitive)) << sql;
        EXPECT_FALSE(sql.contains(u"LOCK TABLES"_s, Qt::CaseInsensitive)) << sql;
    }
    EXPECT_GE(sentencias, 10); // the numbering's statements were seen at all
    administracion.Ejecutar(u"DELETE FROM mysql.general_log WHERE thread_id=?"_s, {hilo});
}

// 16 stations, each on its own connection, take 200 control numbers and 200 folios at once.
TEST_F(ObtenerFoliosTest, DieciseisEstacionesALaVez)
{
    constexpr int estaciones = 16;
    constexpr int vueltas = 200;
    // The connections are opened before the first thread starts, so the threads just look them up.
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int i = 0; i < estaciones; ++i)
        conexiones.push_back(bd.NuevaConexion());
    // Sized beforehand, with one list per station. A thread appends to its own list and the lists
    // are read after join, so no mutex is needed.
    std::vector<QStringList> controles(estaciones);
    std::vector<QStringList> tomados(estaciones);
    std::atomic<int> fallas{0};
    std::vector<std::thread> hilos;
    // The index is captured by value because the loop goes on changing e while the threads run.
    for (int e = 0; e < estaciones; ++e)
        hilos.emplace_back([&, e] {
            Conexion& suya = *conexiones[e];
            clsObtenerFolios numeracion(suya);
            for (int i = 0; i < vueltas; ++i) {
                // Drawn outside the unit of work and passed into it: if the save is retried after
                // a deadlock, it keeps this control number, while its folio is worked out again.
                const QString control = numeracion.ControlDelDocumento();
                if (control.isEmpty())
                    ++fallas;
                controles[e].append(control);
                QString folio;
                // The folio is taken and saved in the same unit, so other stations asking for a
                // 'venta' folio wait until the row is committed. With two separate units, two
                // stations could work out the same folio.
                const bool bien = bool(EjecutarEnTransaccion(suya, [&] {
                    folio = numeracion.FolioDelDocumento(u"venta"_s, u"documentoventa"_s);
                    return !folio.isEmpty()
                        && GuardarDocumento(suya, u"documentoventa"_s, u"venta"_s, folio, control);
                }));
                if (!bien)
                    ++fallas;
                tomados[e].append(folio);
            }
        });
    for (std::thread& hilo : hilos)
        hilo.join();

    EXPECT_EQ(fallas, 0);
    // A set drops repeated values, so one duplicate would leave it with fewer than 3 200 entries.
    // That size together with a lowest of 1 and a highest of 3 200 leaves no room for a gap. An
    // empty number would convert to 0 and show as the lowest.
    std::set<int> todosControles;
    std::set<int> todosFolios;
    for (int e = 0; e < estaciones; ++e) {
        for (const QString& control : controles[e])
            todosControles.insert(control.toInt());
        for (const QString& folio : tomados[e])
            todosFolios.insert(folio.toInt());
    }
    // Distinct and without gaps: 1 to 3 200 each.
    const int total = estaciones * vueltas;
    EXPECT_EQ(todosControles.size(), size_t(total));
    EXPECT_EQ(todosFolios.size(), size_t(total));
    EXPECT_EQ(*todosControles.begin(), 1);
    EXPECT_EQ(*todosControles.rbegin(), total);
    EXPECT_EQ(*todosFolios.begin(), 1);
    EXPECT_EQ(*todosFolios.rbegin(), total);
    EXPECT_EQ(Control(), QString::number(total));
    // Checks the saved rows too, since the lists above hold what was given out and not what was
    // stored.
    EXPECT_EQ(
        c.ValorEscalar(u"SELECT COUNT(DISTINCT Folio_Documento) FROM documentoventa"_s).toInt(),
        total);
}

} // namespace
