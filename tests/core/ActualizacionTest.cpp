#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/db/ScriptSql.h"
#include "core/db/Sentencia.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// Runs a script of db/ statement by statement; any warning fails the test.
void CargarSinAvisos(Conexion& c, const QString& nombre)
{
    QFile archivo(QString::fromUtf8(KORVATEL_FUENTE) + u"/db/"_s + nombre);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    for (const QString& sql : DividirScript(QString::fromUtf8(archivo.readAll()))) {
        if (sql.startsWith(u"SET NAMES"_s))
            continue;
        ASSERT_TRUE(c.Ejecutar(sql)) << c.UltimoError().Mensaje.toStdString();
        auto avisos = c.Consultar(u"SHOW WARNINGS"_s);
        ASSERT_TRUE(avisos);
        EXPECT_FALSE(avisos->Siguiente())
            << avisos->Valor(2).toString().toStdString() << "\n" << sql.left(120).toStdString();
    }
}

TEST(BaseSqlTest, CargaSinAvisos)
{
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    CargarSinAvisos(c, u"base.sql"_s);
    EXPECT_EQ(bd.Version(), 44);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA=DATABASE() AND (ENGINE<>'InnoDB' OR "
                             "TABLE_COLLATION<>'utf8mb3_general_ci')"_s)
                  .toInt(),
              0);
}

TEST(BaseSqlTest, LaEmpresaDemoEntraEnLaBaseActual)
{
    BaseDePrueba bd(75);
    Conexion& c = bd.ConexionPrueba();
    CargarSinAvisos(c, u"demo.sql"_s);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='Empresa'"_s).toString(),
              u"Abarrotes y Ferretería La Esperanza"_s);
    for (const char* tabla : {"producto", "cliente", "proveedor", "condpago", "vendedor"}) {
        SCOPED_TRACE(tabla);
        EXPECT_GT(c.ValorEscalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)).toInt(),
                  0);
    }
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM usuario"_s).toInt(), 0);
}

class ActualizacionTest : public ::testing::Test
{
protected:
    clsActualizarVersionBD Actualizador(BaseDePrueba& bd)
    {
        const QString cadena = bd.Cadena();
        return clsActualizarVersionBD(
            [this] {
                ++reinicios;
                return true;
            },
            [cadena] { return std::make_unique<clsEjecutarSQL>([cadena] { return cadena; }); },
            BaseDePrueba::AjustesDePrueba());
    }

    int reinicios = 0;
};

TEST_F(ActualizacionTest, FueraDeLosPasosNoCorreNadaNiReinicia)
{
    BaseDePrueba bd(44);
    for (int version : {43, 75, 80}) {
        SCOPED_TRACE(version);
        bd.ConexionPrueba().Ejecutar(u"UPDATE dato SET Valor=? WHERE Dato='Actualizacion'"_s,
                                     {QString::number(version)});
        auto actualizador = Actualizador(bd);
        EXPECT_EQ(actualizador.Actualizar(qint16(version)),
                  clsActualizarVersionBD::Resultado::SinPaso);
        ASSERT_NE(actualizador.Ejecutor(), nullptr);
        EXPECT_TRUE(actualizador.Ejecutor()->Conectado());
        EXPECT_EQ(bd.Version(), version);
    }
    EXPECT_EQ(reinicios, 0);
}

TEST_F(ActualizacionTest, DeLa44ALa75ConTreintaYUnReinicios)
{
    BaseDePrueba bd(44);
    DialogosGuionados guion;
    auto actualizador = Actualizador(bd);
    for (int arranque = 1; arranque <= 32; ++arranque) {
        const int version = bd.Version();
        const auto resultado = actualizador.Actualizar(qint16(version));
        if (arranque <= 31) {
            ASSERT_EQ(resultado, clsActualizarVersionBD::Resultado::Reinicio) << version;
            ASSERT_EQ(bd.Version(), version + 1);
        } else {
            EXPECT_EQ(resultado, clsActualizarVersionBD::Resultado::SinPaso);
        }
    }
    EXPECT_EQ(reinicios, 31);
    EXPECT_EQ(bd.Version(), 75);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ActualizacionTest, SiLaVersionNoSeGuardaNoReiniciaEnElMismoPaso)
{
    BaseDePrueba bd(74);
    // Without `dato` the version statement of step 74 cannot run.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"RENAME TABLE dato TO dato_aparte"_s));
    DialogosGuionados guion{Respuesta::No};
    auto actualizador = Actualizador(bd);
    EXPECT_EQ(actualizador.Actualizar(74), clsActualizarVersionBD::Resultado::VersionSinCambio);
    EXPECT_EQ(reinicios, 0);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(
        u"UPDATE dato SET valor = '75' WHERE dato='Actualizacion'"_s));
}

TEST_F(ActualizacionTest, ElContadorDeFallasSigueEntreSentencias)
{
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE t (id INT PRIMARY KEY)"_s));
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO t VALUES (1)"_s));
    ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE registroactividad (Documento varchar(10), "
                           "Actividad varchar(10), Fecha datetime, Usuario varchar(15), "
                           "Observaciones text, Relacion_documento varchar(100))"_s));
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();

    const QString cadena = bd.Cadena();
    clsEjecutarSQL ejecutor([cadena] { return cadena; });
    ASSERT_TRUE(ejecutor.Conectado());
    DialogosGuionados guion{Respuesta::No};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ejecutor.ComandoSQL(u"INSERT INTO t VALUES (1)"_s),
                  clsEjecutarSQL::Resultado::Abandonado);
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(ejecutor.Fallas(), 3);

    // The next statement's first failure is the fourth in a row.
    EXPECT_EQ(ejecutor.ComandoSQL(u"ALTER TABLE t ADD no_existe_antes INT AFTER nada"_s),
              clsEjecutarSQL::Resultado::Abandonado);
    EXPECT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(ejecutor.Fallas(), 0);

    // It writes no audit rows, and comes back after the server dropped it. The statement
    // that met the loss may have run: it is not repeated, and the error says so.
    const qlonglong id =
        ejecutor.ConexionPropia().ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    ASSERT_TRUE(c.Ejecutar(u"KILL ?"_s, {id}));
    EXPECT_EQ(ejecutor.ComandoSQL(u"UPDATE t SET id=2 WHERE id=1"_s),
              clsEjecutarSQL::Resultado::Abandonado);
    EXPECT_TRUE(ejecutor.UltimoError().EsResultadoDesconocido())
        << ejecutor.UltimoError().Mensaje.toStdString();
    EXPECT_TRUE(ejecutor.Conectado());
    EXPECT_EQ(ejecutor.ComandoSQL(u"UPDATE t SET id=2 WHERE id=1"_s),
              clsEjecutarSQL::Resultado::Ejecutado);
    EXPECT_EQ(c.ValorEscalar(u"SELECT id FROM t"_s).toInt(), 2);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s).toInt(), 0);
    EXPECT_EQ(guion.Vistos().size(), 1u);
    modModulo::UsuarioActual.reset();
}

TEST(PlantillaTest, UnaBaseActualSeEntregaCopiada)
{
    BaseDePrueba primera(75);   // builds the template when this server has none yet
    QElapsedTimer reloj;
    reloj.start();
    BaseDePrueba bd(75);
    const qint64 ms = reloj.elapsed();
    EXPECT_EQ(bd.Version(), 75);
    EXPECT_NE(bd.Nombre(), primera.Nombre());
    // Each test has its own copy: a change here is not seen in the other.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM dato"_s));
    EXPECT_EQ(primera.Version(), 75);
    // The time is a figure to watch, not a condition: parallel tests share the machine.
    std::printf("[          ] fresh version-75 database in %lld ms\n",
                static_cast<long long>(ms));
}

} // namespace
