/*
 * Runs the database layer against a live server: values bound and read back, error codes,
 * transactions, kept statements, session settings and connection strings. Most tests share a
 * fixture that creates a table in the test's database and works on that database's own connection.
 * Statements go through Conexion, which keeps prepared ones for reuse, or through the executor and
 * the unit of work built on it. Where a test needs an outside view, such as what was committed or
 * a change made elsewhere, it uses a second connection.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include "core/Windows1252.h"
#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/Decimal.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Sentencia.h"
#include "core/db/Transaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ProxyQueFiltra.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The unique key on texto matters to many tests: it provokes the duplicate errors, while several
// NULLs are still allowed. A failed assertion in SetUp keeps the test body from running.
class ConexionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bd.ConexionPrueba().Abierta());
        ASSERT_TRUE(conexion.Ejecutar(
            u"CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, texto VARCHAR(100), "
            "importe DECIMAL(18,6), real_ DOUBLE, fecha DATE, momento DATETIME, "
            "hora TIME, datos LONGBLOB, nota TEXT, UNIQUE KEY (texto)) "
            "ENGINE=InnoDB DEFAULT CHARSET=utf8"_s))
            << conexion.UltimoError().Mensaje;
    }

    // The column is pasted into the statement as SQL, so expressions such as CHAR_LENGTH(texto)
    // work too; just the id is bound.
    QVariant Leer(const QString& columna, int id)
    {
        return conexion.ValorEscalar(u"SELECT %1 FROM t WHERE id=?"_s.arg(columna), {id});
    }

    BaseDePrueba bd;
    // Refers to the connection owned by bd, so it has to be declared after it.
    Conexion& conexion = bd.ConexionPrueba();
};

TEST_F(ConexionTest, LosValoresVuelvenIgualesDeLaBase)
{
    // Random bytes include zeros and sequences that are not valid text, so a cut at a zero or a
    // character conversion on the way would show.
    const QByteArray mega = [] {
        QByteArray datos(1024 * 1024, Qt::Uninitialized);
        for (char& c : datos)
            c = char(QRandomGenerator::global()->bounded(256));
        return datos;
    }();
    const QString texto = u"Ferretería Núñez, ¿sí? ¡Año! O'Brien \"El Güero\" €"_s;
    const QDateTime momento(QDate(2026, 12, 15), QTime(23, 59, 58));

    // The decimal fills all 18 digits of its column, more than a double can hold, so it must
    // travel as text. 0.1 + 0.2 is not exactly 0.3 and shows whether a double loses its last
    // digits.
    ASSERT_TRUE(conexion.Ejecutar(
        u"INSERT INTO t (texto, importe, real_, fecha, momento, hora, datos, nota) "
        "VALUES (?,?,?,?,?,?,?,?)"_s,
        {texto, QVariant::fromValue(Decimal{u"-123456789012.123456"_s}), 0.1 + 0.2,
         QDate(2024, 2, 29), momento, QTime(7, 8, 9), mega, QString(4000, u'ñ')}))
        << conexion.UltimoError().Mensaje;
    const int id = int(conexion.UltimoId());
    ASSERT_GT(id, 0);

    EXPECT_EQ(Leer(u"texto"_s, id).toString(), texto);
    EXPECT_EQ(Leer(u"importe"_s, id).toString(), u"-123456789012.123456"_s);
    EXPECT_DOUBLE_EQ(Leer(u"real_"_s, id).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(Leer(u"fecha"_s, id).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(Leer(u"momento"_s, id).toDateTime(), momento);
    EXPECT_EQ(Leer(u"hora"_s, id).toTime(), QTime(7, 8, 9));
    const QByteArray leido = Leer(u"datos"_s, id).toByteArray();
    EXPECT_EQ(leido.size(), mega.size());
    // Compared as a plain condition so that a failure does not print a megabyte.
    EXPECT_TRUE(leido == mega);
    EXPECT_EQ(Leer(u"nota"_s, id).toString(), QString(4000, u'ñ'));
    // The server counts characters and Qt counts UTF-16 units; they agree because none of these
    // characters needs two units.
    EXPECT_EQ(Leer(u"CHAR_LENGTH(texto)"_s, id).toLongLong(), texto.size());
}

TEST_F(ConexionTest, NuloYTextoVacioSonDistintos)
{
    // An empty QVariant becomes NULL, while both kinds of empty QString become an empty text.
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, nota) VALUES (1, ?), (2, ?), (3, ?)"_s,
                                  {QVariant(), u""_s, QString()}))
        << conexion.UltimoError().Mensaje;
    EXPECT_TRUE(Leer(u"nota"_s, 1).isNull());
    EXPECT_FALSE(Leer(u"nota"_s, 2).isNull());
    EXPECT_EQ(Leer(u"nota"_s, 2).toString(), QString());
    // A null QString is still a text: callers pass field contents as they are.
    EXPECT_FALSE(Leer(u"nota"_s, 3).isNull());
    EXPECT_EQ(Leer(u"nota IS NULL"_s, 1).toInt(), 1);
    EXPECT_TRUE(Leer(u"importe"_s, 1).isNull());
    EXPECT_TRUE(Leer(u"datos"_s, 1).isNull());
}

TEST_F(ConexionTest, LosDecimalesConservanSusDigitos)
{
    const QString valores[] = {u"0.000001"_s, u"999999999999.999999"_s, u"-0.500000"_s,
                               u"12.340000"_s};
    for (const QString& v : valores) {
        SCOPED_TRACE(v);
        // Each value uses id 1, so the row of the round before has to go first.
        ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t"_s));
        ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, importe) VALUES (1, ?)"_s,
                                      {QVariant::fromValue(Decimal{v})}));
        EXPECT_EQ(Leer(u"importe"_s, 1).toString(), v);
        // The stored value must behave as a number too: 12.340000 times 3 is 37.020000, and its
        // first six characters, "37.020", must match the same product made from a bound value.
        EXPECT_EQ(Leer(u"importe * 3"_s, 1).toString().left(v.size() - 3),
                  conexion
                      .ValorEscalar(u"SELECT CAST(? AS DECIMAL(30,6)) * 3"_s,
                                    {QVariant::fromValue(Decimal{v})})
                      .toString()
                      .left(v.size() - 3));
    }
}

TEST_F(ConexionTest, ColumnasConNombreTipoYTamano)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, texto, importe) VALUES (7, 'a', 1.5)"_s));
    auto rs = conexion.Consultar(u"SELECT id, texto AS Nombre_cliente, importe FROM t"_s);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->NumeroColumnas(), 3);
    EXPECT_EQ(rs->Columnas()[1].nombre, u"Nombre_cliente"_s);
    // The declared length in characters, not bytes, which utf8 would make larger.
    EXPECT_EQ(rs->Columnas()[1].tamano, 100u);
    EXPECT_EQ(rs->Columnas()[2].decimales, 6);
    EXPECT_EQ(rs->IndiceColumna(u"NOMBRE_CLIENTE"_s), 1);
    EXPECT_EQ(rs->IndiceColumna(u"no_existe"_s), -1);
    ASSERT_TRUE(rs->Siguiente());
    EXPECT_EQ(rs->Valor(u"nombre_CLIENTE"_s).toString(), u"a"_s);
    EXPECT_EQ(rs->Valor(0).toInt(), 7);
    // Running out of rows and failing both return false; the error tells them apart.
    EXPECT_FALSE(rs->Siguiente());
    EXPECT_FALSE(rs->UltimoError().Hay());
}

TEST_F(ConexionTest, CuentaFilasAfectadasYTransacciones)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES ('a'), ('b'), ('c')"_s));
    EXPECT_EQ(conexion.FilasAfectadas(), 3);
    ASSERT_TRUE(
        conexion.Ejecutar(u"UPDATE t SET nota='x' WHERE texto IN (?, ?)"_s, {u"a"_s, u"b"_s}));
    EXPECT_EQ(conexion.FilasAfectadas(), 2);
    // Matching no row is a success with a count of 0, not a failure.
    ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t WHERE texto='nadie'"_s));
    EXPECT_EQ(conexion.FilasAfectadas(), 0);

    {
        // The braces matter: the transaction rolls back in its destructor, so the count after them
        // must again be 3.
        Transaccion transaccion(conexion);
        ASSERT_TRUE(transaccion.Iniciada());
        ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t"_s));
        // Not confirmed: rolled back here.
    }
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(), 3);
    {
        Transaccion transaccion(conexion);
        ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t WHERE texto='a'"_s));
        // Once confirmed, the destructor has nothing left to undo, and the count stays at 2.
        ASSERT_TRUE(transaccion.Confirmar());
    }
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(), 2);
    EXPECT_FALSE(conexion.EnTransaccion());
}

TEST_F(ConexionTest, LaLlaveDuplicadaSeReconocePorSuCodigo)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES ('uno')"_s));
    EXPECT_FALSE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES (?)"_s, {u"uno"_s}));
    // A reference to the connection's own last error, so it is examined before anything else runs
    // on it.
    const ErrorBd& error = conexion.UltimoError();
    EXPECT_EQ(error.CodigoNativo, 1062);
    EXPECT_EQ(error.EstadoSql, u"23000"_s);
    EXPECT_TRUE(error.EsLlaveDuplicada());
    EXPECT_FALSE(error.EsServidorPerdido());
    // The server's text alone, without the driver's and the server's tags.
    EXPECT_TRUE(error.Mensaje.startsWith(u"Duplicate entry 'uno' for key"_s)) << error.Mensaje;
    EXPECT_FALSE(error.Mensaje.contains(u'[')) << error.Mensaje;
}

TEST_F(ConexionTest, UnaSentenciaMalaDaElMensajeDelServidor)
{
    EXPECT_FALSE(conexion.Ejecutar(u"SELEC * FROM t"_s));
    EXPECT_EQ(conexion.UltimoError().CodigoNativo, 1064);
    EXPECT_TRUE(
        conexion.UltimoError().Mensaje.startsWith(u"You have an error in your SQL syntax"_s))
        << conexion.UltimoError().Mensaje;
    EXPECT_FALSE(conexion.UltimoError().EsLlaveDuplicada());

    // A query that fails gives a null pointer instead of an empty set, so callers must check it
    // before reading.
    EXPECT_EQ(conexion.Consultar(u"SELECT * FROM no_existe"_s), nullptr);
    EXPECT_EQ(conexion.UltimoError().CodigoNativo, 1146);
    EXPECT_TRUE(conexion.UltimoError().Mensaje.contains(u"doesn't exist"_s));

    // The connection stays usable after a failure.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT 1+1"_s).toInt(), 2);
}

TEST_F(ConexionTest, UnaConexionMatadaSeReconoceYOtraFunciona)
{
    // The server's id for this connection has to be asked on the connection itself, before it is
    // killed from the other one.
    const qlonglong id = conexion.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    auto otra = bd.NuevaConexion();
    ASSERT_TRUE(MatarConexion(*otra, id));

    // The loss is noticed at the next statement, which fails; the count of 1 at the end shows that
    // its row was not inserted.
    EXPECT_FALSE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES ('x')"_s));
    EXPECT_TRUE(conexion.UltimoError().EsServidorPerdido())
        << conexion.UltimoError().CodigoNativo << " " << conexion.UltimoError().Mensaje;

    Conexion nueva;
    ASSERT_TRUE(nueva.Abrir(bd.Cadena()));
    EXPECT_TRUE(nueva.Ejecutar(u"INSERT INTO t (texto) VALUES ('x')"_s));
    EXPECT_EQ(nueva.ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(), 1);
}

TEST_F(ConexionTest, UnaSentenciaPreparadaSeRepite)
{
    auto insertar = conexion.Preparar(u"INSERT INTO t (texto, importe) VALUES (?, ?)"_s);
    ASSERT_TRUE(insertar);
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(insertar->Ejecutar({u"fila %1"_s.arg(i), i * 1.5}));
    // 1.5 times the sum of 0 to 49, which is 1225, gives 1837.5, so each of the fifty runs used
    // its own values.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT SUM(importe) FROM t"_s).toDouble(), 1837.5);
    // The text "fila 3" is already there. The error belongs to the statement object, which is
    // where it is read.
    EXPECT_FALSE(insertar->Ejecutar({u"fila 3"_s, 0}));
    EXPECT_TRUE(insertar->UltimoError().EsLlaveDuplicada());
}

TEST_F(ConexionTest, UnaConsultaSinValoresDeUnaUnidadSePreparaUnaVez)
{
    // Units of work repeat their queries with every save: one without values is prepared
    // once too, and still reads what the unit itself wrote.
    Conexion otra;
    ASSERT_TRUE(otra.Abrir(bd.Cadena()));
    // The counter belongs to the session, so it has to be read on the connection being measured,
    // and reading it adds to it.
    const auto preparadas = [&] {
        return otra
            .ValorEscalar(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                          "WHERE VARIABLE_NAME='COM_STMT_PREPARE'"_s)
            .toLongLong();
    };
    const qlonglong antes = preparadas();
    for (int i = 1; i <= 5; ++i) {
        qlonglong cuantas = 0;
        // Returning false from the work makes the unit fail; cuantas is filled inside and checked
        // after the commit.
        ASSERT_TRUE(EjecutarEnTransaccion(otra, [&] {
            if (!otra.Ejecutar(u"INSERT INTO t (texto) VALUES (?)"_s, {u"fila %1"_s.arg(i)}))
                return false;
            ConjuntoDatos rs;
            if (!rs.Abrir(otra, u"SELECT COUNT(*) FROM t"_s) || rs.Filas().isEmpty())
                return false;
            cuantas = rs.Filas().first().value(0).toLongLong();
            return true;
        }));
        // Each unit inserts one row before counting, so round 3 must read 3: the reused statement
        // may not return an old result.
        EXPECT_EQ(cuantas, i);
    }
    // The INSERT and the COUNT once each, and the status query asked a second time.
    EXPECT_EQ(preparadas() - antes, 3);
}

TEST_F(ConexionTest, LaMismaSentenciaAceptaValoresDeOtroLargoTipoONulo)
{
    // The same text runs from the connection's kept statement each time.
    const QString sql = u"INSERT INTO t (id, texto, nota, importe) VALUES (?, ?, ?, ?)"_s;
    const QString largo = QString(3000, u'é');
    const struct
    {
        int id;
        QVariant texto;
        QVariant nota;
        QVariant importe;
    } filas[] = {
        {1, u"a"_s, QVariant(), 1},
        {2, QVariant(), largo, u"2.5"_s},
        {3, u"Ñandú con un texto más largo que el primero"_s, u""_s, QVariant()},
        {4, u""_s, u"b"_s, 7.25},
        {5, 42, QByteArray("bytes"), QVariant::fromValue(Decimal{u"-3.125"_s})},
    };
    for (const auto& f : filas)
        ASSERT_TRUE(conexion.Ejecutar(sql, {f.id, f.texto, f.nota, f.importe}))
            << f.id << " " << conexion.UltimoError().Mensaje;
    for (const auto& f : filas) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(Leer(u"texto"_s, f.id).isNull(), f.texto.isNull());
        EXPECT_EQ(Leer(u"texto"_s, f.id).toString(), f.texto.toString());
        EXPECT_EQ(Leer(u"nota"_s, f.id).isNull(), f.nota.isNull());
        EXPECT_EQ(Leer(u"nota"_s, f.id).toString(), f.nota.toString());
        EXPECT_EQ(Leer(u"importe"_s, f.id).isNull(), f.importe.isNull());
    }
    // The column has six decimals, so -3.125 comes back padded to -3.125000.
    EXPECT_EQ(Leer(u"importe"_s, 5).toString(), u"-3.125000"_s);
    EXPECT_EQ(Leer(u"importe"_s, 4).toString(), u"7.250000"_s);
}

TEST_F(ConexionTest, LaSesionUsaElModoNoEstricto)
{
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@SESSION.sql_mode"_s).toString(),
              u"NO_ENGINE_SUBSTITUTION"_s);
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@character_set_client"_s).toString(), u"utf8mb4"_s);
    // Texts cut to their column, and a zero date kept: the stored statements rely on both.
    EXPECT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, texto, fecha) VALUES (1, ?, '0000-00-00')"_s,
                                  {QString(150, u'a')}));
    EXPECT_EQ(Leer(u"CHAR_LENGTH(texto)"_s, 1).toInt(), 100);
    EXPECT_EQ(Leer(u"CAST(fecha AS CHAR)"_s, 1).toString(), u"0000-00-00"_s);
}

TEST(DecimalTest, SoloUnNumeroDecimalSimpleEsValido)
{
    const struct
    {
        const char16_t* texto;
        bool valido;
    } casos[] = {
        {u"12.50", true}, {u"-0.5", true}, {u"7", true},    {u"+3.25", true},  {u"12,50", false},
        {u"abc", false},  {u"", false},    {u"1e3", false}, {u" 1", false},    {u"1 ", false},
        {u"-", false},    {u".5", false},  {u"5.", false},  {u"1.2.3", false}, {u"0x10", false},
    };
    for (const auto& caso : casos) {
        const QString texto = QString::fromUtf16(caso.texto);
        SCOPED_TRACE(texto);
        const std::optional<Decimal> decimal = Decimal::DeTexto(texto);
        EXPECT_EQ(decimal.has_value(), caso.valido);
        // A Decimal can also be built directly from any text, without a check; Valido then has to
        // give the same answer as DeTexto.
        EXPECT_EQ(Decimal{texto}.Valido(), caso.valido);
        if (decimal)
            EXPECT_EQ(decimal->digitos, texto);
    }
}

TEST_F(ConexionTest, UnDecimalInvalidoNoLlegaAlServidor)
{
    // In the session's non-strict mode the server would turn a text such as 12,50 into 12 with a
    // mere warning, so the value is refused beforehand and no row appears.
    for (const QString& texto : {u"12,50"_s, u"abc"_s, u""_s}) {
        SCOPED_TRACE(texto);
        EXPECT_FALSE(conexion.Ejecutar(u"INSERT INTO t (texto, importe) VALUES (?, ?)"_s,
                                       {texto, QVariant::fromValue(Decimal{texto})}));
        EXPECT_EQ(conexion.UltimoError().EstadoSql, u"22018"_s);
    }
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(), 0);
    // A DECIMAL comes back as a Decimal, and goes in again as one.
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, importe) VALUES (1, ?)"_s,
                                  {QVariant::fromValue(*Decimal::DeTexto(u"-12.5"))}));
    const QVariant leido = Leer(u"importe"_s, 1);
    // The type is checked as well as the digits: a value read as a plain text or a double would
    // lose its meaning or its precision when bound again.
    ASSERT_EQ(leido.typeId(), qMetaTypeId<Decimal>());
    EXPECT_EQ(leido.value<Decimal>().digitos, u"-12.500000"_s);
    EXPECT_EQ(leido.toString(), u"-12.500000"_s);
    EXPECT_DOUBLE_EQ(leido.toDouble(), -12.5);
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, importe) VALUES (2, ?)"_s, {leido}));
    EXPECT_EQ(Leer(u"importe"_s, 2).value<Decimal>(), leido.value<Decimal>());
}

TEST_F(ConexionTest, LosValoresDificilesSeLeenBien)
{
    ASSERT_TRUE(conexion.Ejecutar(u"CREATE TABLE v (id INT PRIMARY KEY, h TIME, "
                                  "g BIGINT UNSIGNED, m DATETIME(3), f DATE)"_s));
    const struct
    {
        const char* caso;
        QString sql; // the value as SQL
        QString columna;
        QVariant esperado;
    } casos[] = {
        {"TIME beyond a day", u"'838:59:59'"_s, u"h"_s, u"838:59:59"_s},
        {"negative TIME", u"'-01:30:00'"_s, u"h"_s, u"-01:30:00"_s},
        {"plain TIME", u"'07:08:09'"_s, u"h"_s, u"07:08:09"_s},
        {"BIGINT UNSIGNED maximum", u"18446744073709551615"_s, u"g"_s,
         QVariant(qulonglong(18446744073709551615ULL))},
        {"DATETIME(3)", u"'2026-12-15 10:11:12.345'"_s, u"m"_s,
         QDateTime(QDate(2026, 12, 15), QTime(10, 11, 12, 345))},
    };
    int id = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ++id;
        // The value goes in as a literal, so these rows exercise reading alone and no binding.
        ASSERT_TRUE(conexion.Ejecutar(
            u"INSERT INTO v (id, %1) VALUES (%2, %3)"_s.arg(caso.columna).arg(id).arg(caso.sql)));
        const QVariant leido =
            conexion.ValorEscalar(u"SELECT %1 FROM v WHERE id=?"_s.arg(caso.columna), {id});
        // The types are compared separately, because two variants holding numbers of different
        // types can compare equal.
        EXPECT_EQ(leido.typeId(), caso.esperado.typeId());
        EXPECT_EQ(leido, caso.esperado) << Texto(leido);
    }
    // The text form of an ordinary time still converts to a QTime, so callers may keep using
    // toTime.
    EXPECT_EQ(QVariant(u"07:08:09"_s).toTime(), QTime(7, 8, 9));

    // Bound the other way: an invalid date, time or moment is NULL; milliseconds stay.
    const QDateTime momento(QDate(2026, 1, 2), QTime(3, 4, 5, 678));
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO v (id, f, h, m) VALUES (10, ?, ?, ?)"_s,
                                  {QDate(), QTime(), QDateTime()}));
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO v (id, m) VALUES (11, ?)"_s, {momento}));
    EXPECT_EQ(conexion
                  .ValorEscalar(u"SELECT COUNT(*) FROM v WHERE id=10 AND f IS NULL AND "
                                "h IS NULL AND m IS NULL"_s)
                  .toInt(),
              1);
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT m FROM v WHERE id=11"_s).toDateTime(), momento);
}

TEST_F(ConexionTest, UnEscalarDistingueValorNuloSinFilaYFallo)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, texto, nota) VALUES (1, 'a', NULL)"_s));
    const struct
    {
        const char* caso;
        QString sql;
        Escalar::Estado estado;
        bool nulo;
    } casos[] = {
        {"value", u"SELECT texto FROM t WHERE id=1"_s, Escalar::Estado::Leido, false},
        {"SQL NULL", u"SELECT nota FROM t WHERE id=1"_s, Escalar::Estado::Leido, true},
        {"no row", u"SELECT texto FROM t WHERE id=2"_s, Escalar::Estado::SinFila, true},
        {"failure", u"SELECT texto FROM no_existe"_s, Escalar::Estado::Fallo, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const Escalar escalar = conexion.ConsultarEscalar(caso.sql);
        EXPECT_EQ(escalar.estado, caso.estado);
        EXPECT_EQ(escalar.valor.isNull(), caso.nulo);
        EXPECT_EQ(conexion.UltimoError().Hay(), caso.estado == Escalar::Estado::Fallo);
    }
}

TEST_F(ConexionTest, UnaColumnaDesconocidaFallaEnLasPruebas)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, texto) VALUES (1, 'a')"_s));
    auto rs = conexion.Consultar(u"SELECT id, texto FROM t"_s);
    ASSERT_TRUE(rs && rs->Siguiente());
    // A misspelled column reports a test failure by itself; the macro catches that failure, checks
    // its text and lets this test pass. Upper and lower case make no difference, as TEXTO shows
    // below.
    EXPECT_NONFATAL_FAILURE(rs->Valor(u"txto"_s), "unknown column \"txto\"");
    ConjuntoDatos datos;
    ASSERT_TRUE(datos.Abrir(conexion, u"SELECT id, texto FROM t"_s));
    EXPECT_NONFATAL_FAILURE(datos.Campo(u"Texto_"_s), "unknown column \"Texto_\"");
    EXPECT_EQ(datos.Campo(u"TEXTO"_s).toString(), u"a"_s);
    // A closed set (the executor gave up) reads as empty without complaint.
    datos.Cerrar();
    EXPECT_TRUE(datos.Campo(u"texto"_s).isNull());
}

TEST_F(ConexionTest, LosCaracteresQueLaTablaNoGuardaSeAvisan)
{
    // A column of another character set: a save keeps what it holds and says what was lost.
    ASSERT_TRUE(conexion.Ejecutar(u"ALTER TABLE t ADD COLUMN latino VARCHAR(20) CHARACTER SET "
                                  "latin1"_s));
    ASSERT_TRUE(
        conexion.Ejecutar(u"INSERT INTO t (id, latino) VALUES (1, ?)"_s, {u"Caf\u00e9 \u03a9"_s}));
    // The warnings are those of the statement just run, so they are fetched before the next read.
    QList<ErrorBd> avisos = conexion.Avisos();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].CodigoNativo, 1366);
    // latin1 has the accented letter but not the Greek one, which became a question mark although
    // the statement succeeded.
    EXPECT_EQ(Leer(u"latino"_s, 1).toString(), u"Caf\u00e9 ?"_s);
    // Cut texts too; a statement with nothing to say leaves no warnings.
    ASSERT_TRUE(conexion.Ejecutar(u"UPDATE t SET texto=? WHERE id=1"_s, {QString(150, u'x')}));
    avisos = conexion.Avisos();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].CodigoNativo, 1265);
    ASSERT_TRUE(conexion.Ejecutar(u"UPDATE t SET texto='y' WHERE id=1"_s));
    EXPECT_TRUE(conexion.Avisos().isEmpty());
}

// Values above U+FFFF never reach the server: such a value is stored as "?" as if saved, and
// bound to a kept statement it has brought MariaDB down. Everything here goes through a proxy
// that drops a connection rather than pass one on, so a failure stays in this test.
TEST_F(ConexionTest, UnTextoQueLasTablasNoGuardanNoSeEnvia)
{
    ProxyQueFiltra proxy;
    // Goes through the proxy, while the fixture's connection goes straight to the server and
    // checks what was really stored.
    Conexion via;
    ASSERT_TRUE(via.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())))
        << via.UltimoError().Mensaje;
    ASSERT_TRUE(conexion.Ejecutar(u"CREATE TABLE largos (id INT PRIMARY KEY, texto LONGTEXT) "
                                  "ENGINE=InnoDB DEFAULT CHARSET=utf8"_s));
    DialogosGuionados guion; // the executor asks nothing: any question fails the test

    // What the server has received on `via`: statements run and statements prepared,
    // asking included.
    const auto enviados = [&via] {
        auto rs = via.Consultar(
            u"SELECT SUM(VARIABLE_VALUE) FROM information_schema.SESSION_STATUS WHERE "
            "VARIABLE_NAME IN ('QUESTIONS', 'COM_STMT_PREPARE')"_s);
        return rs && rs->Siguiente() ? rs->Valor(0).toLongLong() : -1;
    };
    // Asking is itself counted, so two questions in a row give the cost of one. Later, a
    // difference equal to that cost means that nothing else reached the server.
    const qlonglong primera = enviados();
    const qlonglong alPreguntar = enviados() - primera;

    const QString insertar = u"INSERT INTO largos (id, texto) VALUES (?, ?)"_s;
    const QString buscar = u"SELECT id FROM largos WHERE texto=?"_s;
    // One way of running a statement, reduced to a common shape so that each text can be tried
    // through every path with the same checks.
    struct Camino
    {
        const char* nombre;
        std::function<bool(const QString& sql, const QVariantList& valores, ErrorBd& error)> correr;
        bool cuentaEnvios; // a unit of work sends its own BEGIN and ROLLBACK
    };
    std::vector<Camino> caminos = {
        {"direct",
         [&](const QString& sql, const QVariantList& valores, ErrorBd& error) {
             Sentencia sentencia(via);
             const bool bien = sentencia.EjecutarDirecto(sql, valores);
             error = sentencia.UltimoError();
             return bien;
         },
         true},
        {"kept by the connection",
         [&](const QString& sql, const QVariantList& valores, ErrorBd& error) {
             const bool bien = via.Ejecutar(sql, valores);
             error = via.UltimoError();
             return bien;
         },
         true},
        {"prepared by the caller",
         [&](const QString& sql, const QVariantList& valores, ErrorBd& error) {
             // Preparing already sends the statement's text to the server, before any value is
             // known, so sends are not compared for this path either.
             const std::unique_ptr<Sentencia> preparada = via.Preparar(sql);
             if (!preparada) {
                 error = via.UltimoError();
                 return false;
             }
             const bool bien = preparada->Ejecutar(valores);
             error = preparada->UltimoError();
             return bien;
         },
         false},
        {"executor",
         [&](const QString& sql, const QVariantList& valores, ErrorBd& error) {
             ConjuntoDatos rs;
             const bool bien = EjecutarConsulta(via, rs, sql, valores);
             error = rs.UltimoError();
             return bien;
         },
         true},
        {"unit of work",
         [&](const QString& sql, const QVariantList& valores, ErrorBd& error) {
             const ResultadoTransaccion resultado = EjecutarEnTransaccion(via, [&] {
                 ConjuntoDatos rs;
                 return EjecutarConsulta(via, rs, sql, valores);
             });
             // A refused text is not worth a second attempt: the work must have run once.
             EXPECT_EQ(resultado.intentos, 1);
             error = resultado.error;
             return bool(resultado);
         },
         false},
    };

    // The number is the position among the bound values, counted from 1: the id is the first and
    // the text the second. In the search below the text is the first.
    const QString rechazo = u"El campo número 2 tiene caracteres que no se pueden guardar "
                            "(emojis u otros símbolos especiales). Quítalos e inténtalo de "
                            "nuevo; no se guardó nada."_s;
    const struct
    {
        const char* caso;
        QString valor;
        bool cabe;
    } casos[] = {
        {"emoji", u"Hola \U0001F642"_s, false},
        {"flag", u"\U0001F1F2\U0001F1FD"_s, false},
        {"lone surrogate", u"a"_s + QChar(0xD83D) + u"b"_s, false},
        {"Spanish signs and quotes", u"Ñandú ¿sí? ¡no! 'O''Brien' \"x\""_s, true},
        {"euro", u"€"_s, true},
        {"ten megabytes", QString(5 * 1024 * 1024, u'ñ'), true},
    };
    int id = 0;
    for (const auto& caso : casos) {
        for (const Camino& camino : caminos) {
            SCOPED_TRACE(std::string(caso.caso) + ", " + camino.nombre);
            // A new id for each pair of text and path, so that no insert collides with an earlier
            // one.
            ++id;
            const qlonglong antes = enviados();
            ErrorBd error;
            const bool bien = camino.correr(insertar, {id, caso.valor}, error);
            const qlonglong despues = enviados();
            if (caso.cabe) {
                ASSERT_TRUE(bien) << error.Mensaje;
                // Read through the direct connection, which also shows that the unit of work was
                // committed.
                const QString leido =
                    conexion.ValorEscalar(u"SELECT texto FROM largos WHERE id=?"_s, {id})
                        .toString();
                EXPECT_EQ(leido.size(), caso.valor.size());
                EXPECT_TRUE(leido == caso.valor);
                continue;
            }
            EXPECT_FALSE(bien);
            EXPECT_TRUE(error.EsTextoNoAlmacenable()) << error.Mensaje;
            EXPECT_EQ(error.Mensaje, rechazo);
            // It must not pass for a lock or a lost server, which are conditions of the server and
            // not of the value.
            EXPECT_FALSE(error.EsBloqueo() || error.EsServidorPerdido());
            if (camino.cuentaEnvios) {
                EXPECT_EQ(despues - antes, alPreguntar) << "the statement reached the server";
            }
            EXPECT_EQ(
                conexion.ValorEscalar(u"SELECT COUNT(*) FROM largos WHERE id=?"_s, {id}).toInt(),
                0);

            // A search with it is refused the same way: it finds nothing, asks nothing.
            ErrorBd errorBusqueda;
            EXPECT_FALSE(camino.correr(buscar, {caso.valor}, errorBusqueda));
            EXPECT_TRUE(errorBusqueda.EsTextoNoAlmacenable()) << errorBusqueda.Mensaje;
            EXPECT_TRUE(errorBusqueda.Mensaje.startsWith(u"El campo número 1 "_s))
                << errorBusqueda.Mensaje;

            // The connection goes on working.
            EXPECT_FALSE(via.Perdida());
            // 41 + 1 with a bound value shows that preparing, binding and reading still work after
            // the refusal.
            EXPECT_EQ(via.ValorEscalar(u"SELECT ?+1"_s, {41}).toInt(), 42);
        }
    }
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(proxy.Detenidos(), 0) << "a character the tables cannot store was sent";
}

TEST_F(ConexionTest, UnaSentenciaGuardadaSigueAlCambiarLaTabla)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, texto) VALUES (1, 'a')"_s));
    // The table is altered from this connection, so the one holding the kept statements gets no
    // sign of it.
    auto otra = bd.NuevaConexion();
    SesionDePrueba sesion(bd);
    DialogosGuionados guion;
    // One statement whose columns follow the table and one whose columns are fixed; both stay kept
    // across the changes.
    const QString todas = u"SELECT * FROM t WHERE id=?"_s;
    const QString nombradas = u"SELECT id, texto FROM t WHERE id=?"_s;
    const QString cambios[] = {
        u"ALTER TABLE t ADD COLUMN extra INT DEFAULT 7"_s,
        u"ALTER TABLE t DROP COLUMN nota"_s,
        u"ALTER TABLE t MODIFY texto VARCHAR(120)"_s,
        u"ALTER TABLE t DROP COLUMN extra, ADD COLUMN otra VARCHAR(5) DEFAULT 'z'"_s,
    };
    const auto columnas = [&] {
        return otra
            ->ValorEscalar(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                           "TABLE_SCHEMA=DATABASE() AND TABLE_NAME='t'"_s)
            .toInt();
    };
    // The round numbered -1 changes nothing: it gets both statements prepared against the original
    // table. The column count then goes from 9 to 10, back to 9 without nota, and stays at 9 for
    // the last two changes.
    for (int vuelta = -1; vuelta < int(std::size(cambios)); ++vuelta) {
        if (vuelta >= 0) {
            SCOPED_TRACE(cambios[vuelta]);
            ASSERT_TRUE(otra->Ejecutar(cambios[vuelta]));
        }
        SCOPED_TRACE(vuelta);
        ConjuntoDatos datos;
        ASSERT_TRUE(datos.Abrir(conexion, todas, {1})) << datos.UltimoError().Mensaje;
        EXPECT_EQ(datos.Columnas().size(), columnas());
        EXPECT_EQ(datos.Campo(u"texto"_s).toString(), u"a"_s);
        ASSERT_TRUE(datos.Abrir(conexion, nombradas, {1})) << datos.UltimoError().Mensaje;
        EXPECT_EQ(datos.Campo(1).toString(), u"a"_s);

        // Without a connection argument the result lands in the global RsConsulta.
        ASSERT_TRUE(EjecutarConsulta(todas, {1}));
        EXPECT_EQ(modModulo::RsConsulta.Columnas().size(), columnas());
        EXPECT_EQ(modModulo::RsConsulta.Campo(u"id"_s).toInt(), 1);
        ASSERT_TRUE(EjecutarConsulta(nombradas, {1}));
        EXPECT_EQ(modModulo::RsConsulta.Campo(u"texto"_s).toString(), u"a"_s);
        // Closed before the next round alters the table.
        modModulo::RsConsulta.Cerrar();
        EXPECT_EQ(conexion.ValorEscalar(u"SELECT 1+1"_s).toInt(), 2);
    }
    EXPECT_TRUE(guion.Vistos().empty());

    // DDL on the connection itself empties its cache: the kept text sees the new shape.
    ASSERT_TRUE(conexion.Ejecutar(u"ALTER TABLE t ADD COLUMN ultima INT DEFAULT 3"_s));
    ConjuntoDatos datos;
    ASSERT_TRUE(datos.Abrir(conexion, todas, {1}));
    EXPECT_EQ(datos.Campo(u"ultima"_s).toInt(), 3);
}

TEST_F(ConexionTest, LaSesionEsperaPocoYLeeLoConfirmado)
{
    // Seconds a statement waits for a row locked by another session before it fails.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@SESSION.innodb_lock_wait_timeout"_s).toInt(), 10);
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@SESSION.tx_isolation"_s).toString(),
              u"READ-COMMITTED"_s);
    // A station gone silent in a transaction lets its rows go within half a minute.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@SESSION.idle_transaction_timeout"_s).toInt(), 30);
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@SESSION.idle_write_transaction_timeout"_s).toInt(),
              30);
    EXPECT_EQ(
        conexion.ValorEscalar(u"SELECT SUM(id) FROM (SELECT 1 AS id UNION SELECT 2) x"_s).toInt(),
        3);
}

TEST_F(ConexionTest, LasOpcionesDeLaCadenaDejanLasUnidadesDeTrabajoEnUnViaje)
{
    // The edges of a unit of work go as batches: a string that brings its own connector flags
    // keeps them and still gets the one for batches.
    for (const QString& opciones : {QString(), u";OPTION=3"_s, u";option = 0"_s}) {
        SCOPED_TRACE(opciones);
        Conexion propia;
        ASSERT_TRUE(propia.Abrir(bd.Cadena() + opciones)) << propia.UltimoError().Mensaje;
        const ResultadoTransaccion r = EjecutarEnTransaccion(propia, [&] {
            return propia.Ejecutar(u"INSERT INTO t (texto) VALUES (?)"_s, {opciones});
        });
        EXPECT_TRUE(r) << r.error.Mensaje;
        // The unit turns autocommit off for its duration; it has to be on again, or later single
        // statements would stay unconfirmed.
        EXPECT_EQ(propia.ValorEscalar(u"SELECT @@autocommit"_s).toInt(), 1);
        // Counted from another connection, which sees the row once it is committed.
        EXPECT_EQ(
            conexion.ValorEscalar(u"SELECT COUNT(*) FROM t WHERE texto=?"_s, {opciones}).toInt(),
            1);
    }
}

TEST(ConexionSinServidor, UnaCadenaMalaFallaConSuMensaje)
{
    Conexion conexion;
    EXPECT_FALSE(conexion.Abrir(u"driver={MySQL ODBC 5.1 Driver};server=127.0.0.1;uid=nadie;"
                                "pwd=x;database=d;connection=c;port=1"_s));
    EXPECT_FALSE(conexion.Abierta());
    EXPECT_TRUE(conexion.UltimoError().Hay());
    // After a failed Abrir the object can still be called: the statement returns false.
    EXPECT_FALSE(conexion.Ejecutar(u"SELECT 1"_s));
}

} // namespace

namespace {

TEST(CadenaConexionTest, UnaContrasenaConPuntoYComaYLlavesConecta)
{
    BaseDePrueba bd;
    // The end of the database name ties the account to this test's database.
    const QString usuario = u"p_"_s + bd.Nombre().right(10);
    // Edge spaces are brace-quoted as well, but this connector trims them inside braces too.
    const QString contrasena = u"a;b{c}}d"_s;
    // Account statements take no parameters; both values are fixed here.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
        u"CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'"_s.arg(usuario, contrasena)))
        << bd.ConexionPrueba().UltimoError().Mensaje;

    const QByteArray clave = "ClaveDe10!";
    RegistroConexion registro;
    registro.Servidor = BaseDePrueba::Servidor().servidor;
    registro.Puerto = BaseDePrueba::Servidor().puerto;
    registro.Usuario = usuario;
    // The record holds the password encrypted from its Windows-1252 bytes, and CadenaConexion gets
    // the same key to recover it.
    registro.Contrasena = Encriptar(Windows1252::Codificar(contrasena), 1, clave);
    registro.NombreConexion = u"prueba"_s;
    const QString cadena = CadenaConexion(registro, u"5.1"_s, clave);
    // Braces keep the semicolon from ending the value, and each closing brace inside is doubled:
    // the two in the password become four, and a single one closes the value.
    EXPECT_TRUE(cadena.contains(u";pwd={a;b{c}}}}d};"_s)) << cadena;

    Conexion conexion;
    EXPECT_TRUE(conexion.Abrir(cadena)) << conexion.UltimoError().Mensaje;
    // The account the server matched, which proves that the password arrived whole.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT CURRENT_USER()"_s).toString(),
              usuario + u"@127.0.0.1"_s);
    conexion.Cerrar();
    // Accounts belong to the server and not to a database, so this one would remain after the
    // test's database is gone.
    bd.ConexionPrueba().Ejecutar(u"DROP USER '%1'@'127.0.0.1'"_s.arg(usuario));
}

} // namespace
