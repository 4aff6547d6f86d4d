#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include "support/BaseDePrueba.h"
#include "core/db/Conexion.h"
#include "core/db/Decimal.h"
#include "core/db/Sentencia.h"
#include "core/db/Transaccion.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/Encriptar.h"
#include "core/Windows1252.h"

using namespace Qt::StringLiterals;

namespace {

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
            << conexion.UltimoError().Mensaje.toStdString();
    }

    QVariant Leer(const QString& columna, int id)
    {
        return conexion.ValorEscalar(u"SELECT %1 FROM t WHERE id=?"_s.arg(columna), {id});
    }

    BaseDePrueba bd;
    Conexion& conexion = bd.ConexionPrueba();
};

TEST_F(ConexionTest, LosValoresVuelvenIgualesDeLaBase)
{
    const QByteArray mega = [] {
        QByteArray datos(1024 * 1024, Qt::Uninitialized);
        for (char& c : datos)
            c = char(QRandomGenerator::global()->bounded(256));
        return datos;
    }();
    const QString texto = u"Ferretería Núñez, ¿sí? ¡Año! O'Brien \"El Güero\" €"_s;
    const QDateTime momento(QDate(2026, 12, 15), QTime(23, 59, 58));

    ASSERT_TRUE(conexion.Ejecutar(
        u"INSERT INTO t (texto, importe, real_, fecha, momento, hora, datos, nota) "
        "VALUES (?,?,?,?,?,?,?,?)"_s,
        {texto, QVariant::fromValue(Decimal{u"-123456789012.123456"_s}), 0.1 + 0.2,
         QDate(2024, 2, 29), momento, QTime(7, 8, 9), mega, QString(4000, u'ñ')}))
        << conexion.UltimoError().Mensaje.toStdString();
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
    EXPECT_TRUE(leido == mega);
    EXPECT_EQ(Leer(u"nota"_s, id).toString(), QString(4000, u'ñ'));
    EXPECT_EQ(Leer(u"CHAR_LENGTH(texto)"_s, id).toLongLong(), texto.size());
}

TEST_F(ConexionTest, NuloYTextoVacioSonDistintos)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, nota) VALUES (1, ?), (2, ?), (3, ?)"_s,
                                  {QVariant(), u""_s, QString()}))
        << conexion.UltimoError().Mensaje.toStdString();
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
        SCOPED_TRACE(v.toStdString());
        ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t"_s));
        ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, importe) VALUES (1, ?)"_s,
                                      {QVariant::fromValue(Decimal{v})}));
        EXPECT_EQ(Leer(u"importe"_s, 1).toString(), v);
        EXPECT_EQ(Leer(u"importe * 3"_s, 1).toString().left(v.size() - 3),
                  conexion.ValorEscalar(u"SELECT CAST(? AS DECIMAL(30,6)) * 3"_s,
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
    EXPECT_EQ(rs->Columnas()[1].tamano, 100u);
    EXPECT_EQ(rs->Columnas()[2].decimales, 6);
    EXPECT_EQ(rs->IndiceColumna(u"NOMBRE_CLIENTE"_s), 1);
    EXPECT_EQ(rs->IndiceColumna(u"no_existe"_s), -1);
    ASSERT_TRUE(rs->Siguiente());
    EXPECT_EQ(rs->Valor(u"nombre_CLIENTE"_s).toString(), u"a"_s);
    EXPECT_EQ(rs->Valor(0).toInt(), 7);
    EXPECT_FALSE(rs->Siguiente());
    EXPECT_FALSE(rs->UltimoError().Hay());
}

TEST_F(ConexionTest, CuentaFilasAfectadasYTransacciones)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES ('a'), ('b'), ('c')"_s));
    EXPECT_EQ(conexion.FilasAfectadas(), 3);
    ASSERT_TRUE(conexion.Ejecutar(u"UPDATE t SET nota='x' WHERE texto IN (?, ?)"_s,
                                  {u"a"_s, u"b"_s}));
    EXPECT_EQ(conexion.FilasAfectadas(), 2);
    ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t WHERE texto='nadie'"_s));
    EXPECT_EQ(conexion.FilasAfectadas(), 0);

    {
        Transaccion transaccion(conexion);
        ASSERT_TRUE(transaccion.Iniciada());
        ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t"_s));
        // Not confirmed: rolled back here.
    }
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(), 3);
    {
        Transaccion transaccion(conexion);
        ASSERT_TRUE(conexion.Ejecutar(u"DELETE FROM t WHERE texto='a'"_s));
        ASSERT_TRUE(transaccion.Confirmar());
    }
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(), 2);
    EXPECT_FALSE(conexion.EnTransaccion());
}

TEST_F(ConexionTest, LaLlaveDuplicadaSeReconocePorSuCodigo)
{
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES ('uno')"_s));
    EXPECT_FALSE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES (?)"_s, {u"uno"_s}));
    const ErrorBd& error = conexion.UltimoError();
    EXPECT_EQ(error.CodigoNativo, 1062);
    EXPECT_EQ(error.EstadoSql, u"23000"_s);
    EXPECT_TRUE(error.EsLlaveDuplicada());
    EXPECT_FALSE(error.EsServidorPerdido());
    EXPECT_TRUE(error.Mensaje.contains(u"Duplicate entry 'uno' for key"_s))
        << error.Mensaje.toStdString();
}

TEST_F(ConexionTest, UnaSentenciaMalaDaElMensajeDelServidor)
{
    EXPECT_FALSE(conexion.Ejecutar(u"SELEC * FROM t"_s));
    EXPECT_EQ(conexion.UltimoError().CodigoNativo, 1064);
    EXPECT_TRUE(conexion.UltimoError().Mensaje.contains(
        u"You have an error in your SQL syntax"_s))
        << conexion.UltimoError().Mensaje.toStdString();
    EXPECT_FALSE(conexion.UltimoError().EsLlaveDuplicada());

    EXPECT_EQ(conexion.Consultar(u"SELECT * FROM no_existe"_s), nullptr);
    EXPECT_EQ(conexion.UltimoError().CodigoNativo, 1146);
    EXPECT_TRUE(conexion.UltimoError().Mensaje.contains(u"doesn't exist"_s));

    // The connection stays usable after a failure.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT 1+1"_s).toInt(), 2);
}

TEST_F(ConexionTest, UnaConexionMatadaSeReconoceYOtraFunciona)
{
    const qlonglong id = conexion.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    auto otra = bd.NuevaConexion();
    ASSERT_TRUE(otra->Ejecutar(u"KILL ?"_s, {id})) << otra->UltimoError().Mensaje.toStdString();

    EXPECT_FALSE(conexion.Ejecutar(u"INSERT INTO t (texto) VALUES ('x')"_s));
    EXPECT_TRUE(conexion.UltimoError().EsServidorPerdido())
        << conexion.UltimoError().CodigoNativo << " "
        << conexion.UltimoError().Mensaje.toStdString();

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
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT SUM(importe) FROM t"_s).toDouble(), 1837.5);
    EXPECT_FALSE(insertar->Ejecutar({u"fila 3"_s, 0}));
    EXPECT_TRUE(insertar->UltimoError().EsLlaveDuplicada());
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
            << f.id << " " << conexion.UltimoError().Mensaje.toStdString();
    for (const auto& f : filas) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(Leer(u"texto"_s, f.id).isNull(), f.texto.isNull());
        EXPECT_EQ(Leer(u"texto"_s, f.id).toString(), f.texto.toString());
        EXPECT_EQ(Leer(u"nota"_s, f.id).isNull(), f.nota.isNull());
        EXPECT_EQ(Leer(u"nota"_s, f.id).toString(), f.nota.toString());
        EXPECT_EQ(Leer(u"importe"_s, f.id).isNull(), f.importe.isNull());
    }
    EXPECT_EQ(Leer(u"importe"_s, 5).toString(), u"-3.125000"_s);
    EXPECT_EQ(Leer(u"importe"_s, 4).toString(), u"7.250000"_s);
}

TEST_F(ConexionTest, LaSesionUsaElModoNoEstricto)
{
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@SESSION.sql_mode"_s).toString(),
              u"NO_ENGINE_SUBSTITUTION"_s);
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT @@character_set_client"_s).toString(),
              u"utf8mb4"_s);
    // Texts cut to their column, and a zero date kept: the stored statements rely on both.
    EXPECT_TRUE(conexion.Ejecutar(u"INSERT INTO t (id, texto, fecha) VALUES (1, ?, '0000-00-00')"_s,
                                  {QString(150, u'a')}));
    EXPECT_EQ(Leer(u"CHAR_LENGTH(texto)"_s, 1).toInt(), 100);
    EXPECT_EQ(Leer(u"CAST(fecha AS CHAR)"_s, 1).toString(), u"0000-00-00"_s);
}

TEST(ConexionSinServidor, UnaCadenaMalaFallaConSuMensaje)
{
    Conexion conexion;
    EXPECT_FALSE(conexion.Abrir(u"driver={MySQL ODBC 5.1 Driver};server=127.0.0.1;uid=nadie;"
                                "pwd=x;database=d;connection=c;port=1"_s));
    EXPECT_FALSE(conexion.Abierta());
    EXPECT_TRUE(conexion.UltimoError().Hay());
    EXPECT_FALSE(conexion.Ejecutar(u"SELECT 1"_s));
}

} // namespace

namespace {

TEST(CadenaConexionTest, UnaContrasenaConPuntoYComaYLlavesConecta)
{
    BaseDePrueba bd;
    const QString usuario = u"p_"_s + bd.Nombre().right(10);
    // Edge spaces are brace-quoted as well, but this connector trims them inside braces too.
    const QString contrasena = u"a;b{c}}d"_s;
    // Account statements take no parameters; both values are fixed here.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
        u"CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'"_s.arg(usuario, contrasena)))
        << bd.ConexionPrueba().UltimoError().Mensaje.toStdString();

    const QByteArray clave = "ClaveDe10!";
    RegistroConexion registro;
    registro.Servidor = BaseDePrueba::Servidor().servidor;
    registro.Puerto = BaseDePrueba::Servidor().puerto;
    registro.Usuario = usuario;
    registro.Contrasena = Encriptar(Windows1252::Codificar(contrasena), 1, clave);
    registro.NombreConexion = u"prueba"_s;
    const QString cadena = CadenaConexion(registro, u"5.1"_s, clave);
    EXPECT_TRUE(cadena.contains(u";pwd={a;b{c}}}}d};"_s)) << cadena.toStdString();

    Conexion conexion;
    EXPECT_TRUE(conexion.Abrir(cadena)) << conexion.UltimoError().Mensaje.toStdString();
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT CURRENT_USER()"_s).toString(),
              usuario + u"@127.0.0.1"_s);
    conexion.Cerrar();
    bd.ConexionPrueba().Ejecutar(u"DROP USER '%1'@'127.0.0.1'"_s.arg(usuario));
}

} // namespace
