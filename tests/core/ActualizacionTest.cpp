/*
 * Tests the schema upgrade and the test databases the other tests rely on. The first part loads
 * the scripts of db/ and walks a version 44 database up to VersionActual, one step per start, with
 * a counter in place of the restart. It then follows clsEjecutarSQL through repeated failures and
 * a lost connection, with scripted answers to its dialogs. The last part checks that a database
 * copied from the template matches it in definitions, rows, counters and keys, and that a view
 * makes the copy script fail aloud.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/db/ScriptSql.h"
#include "core/db/Sentencia.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"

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
        ASSERT_TRUE(c.Ejecutar(sql)) << c.UltimoError().Mensaje;
        // The server keeps the warnings of the last statement only, so they are read after each
        // one and not at the end of the script.
        auto avisos = c.Consultar(u"SHOW WARNINGS"_s);
        ASSERT_TRUE(avisos);
        // Column 2 of SHOW WARNINGS is the message, after the level and the code.
        EXPECT_FALSE(avisos->Siguiente()) << avisos->Valor(2).toString() << "\n" << sql.left(120);
    }
}

TEST(BaseSqlTest, CargaSinAvisos)
{
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    CargarSinAvisos(c, u"base.sql"_s);
    EXPECT_EQ(bd.Version(), 44);
    // Counts the tables that break the rule, so 0 means that all of them are InnoDB with the
    // expected collation.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA=DATABASE() AND (ENGINE<>'InnoDB' OR "
                             "TABLE_COLLATION<>'utf8mb3_general_ci')"_s)
                  .toInt(),
              0);
}

TEST(BaseSqlTest, LaEmpresaDemoEntraEnLaBaseActual)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    CargarSinAvisos(c, u"demo.sql"_s);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='Empresa'"_s).toString(),
              u"Abarrotes y Ferretería La Esperanza"_s);
    for (const char* tabla : {"producto", "cliente", "proveedor", "condpago", "vendedor"}) {
        SCOPED_TRACE(tabla);
        EXPECT_GT(c.ValorEscalar(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)).toInt(),
                  0);
    }
    // The demo data brings no users along.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM usuario"_s).toInt(), 0);
}

class ActualizacionTest : public ::testing::Test
{
protected:
    clsActualizarVersionBD Actualizador(BaseDePrueba& bd)
    {
        // The text is copied into the lambdas, so the updater keeps no reference to bd. It does
        // hold the fixture through this, and must not outlive it.
        const QString cadena = bd.Cadena();
        return clsActualizarVersionBD(
            [this] {
                // Counts the restart and reports it as done, so the test process goes on and can
                // call Actualizar again as the next start.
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
    // One version below the first step, the current one, and one beyond it.
    for (int version : {43, VersionActual, 80}) {
        SCOPED_TRACE(version);
        bd.ConexionPrueba().Ejecutar(u"UPDATE dato SET Valor=? WHERE Dato='Actualizacion'"_s,
                                     {QString::number(version)});
        auto actualizador = Actualizador(bd);
        EXPECT_EQ(actualizador.Actualizar(qint16(version)),
                  clsActualizarVersionBD::Resultado::SinPaso);
        // Even without a step the updater has opened its executor, and it stays connected for the
        // caller.
        ASSERT_NE(actualizador.Ejecutor(), nullptr);
        EXPECT_TRUE(actualizador.Ejecutor()->Conectado());
        EXPECT_EQ(bd.Version(), version);
    }
    // Checked after the loop, so it covers the three versions together.
    EXPECT_EQ(reinicios, 0);
}

TEST_F(ActualizacionTest, DeLa44ALa75ConTreintaYUnReinicios)
{
    BaseDePrueba bd(44);
    DialogosGuionados guion;
    auto actualizador = Actualizador(bd);
    // Each round plays one start of the program: it reads the version and runs the step for it.
    // From 44 to 75 takes 31 steps, and start 32 finds nothing left to do.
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
    EXPECT_EQ(bd.Version(), VersionActual);
    // An error in a step would have brought up a dialog, so an empty list shows that the
    // statements ran without asking.
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ActualizacionTest, SiLaVersionNoSeGuardaNoReiniciaEnElMismoPaso)
{
    BaseDePrueba bd(74);
    // Without `dato` the version statement of step 74 cannot run.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"RENAME TABLE dato TO dato_aparte"_s));
    // The No gives the failing statement up instead of trying it again.
    DialogosGuionados guion{Respuesta::No};
    auto actualizador = Actualizador(bd);
    // The version is still 74, so a restart would run the same step again, and so on without end.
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
    // The audit table has to exist, or the count of 0 at the end would say nothing about whether
    // rows were written.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE registroactividad (Documento varchar(10), "
                           "Actividad varchar(10), Fecha datetime, Usuario varchar(15), "
                           "Observaciones text, Relacion_documento varchar(100))"_s));
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();

    const QString cadena = bd.Cadena();
    clsEjecutarSQL ejecutor([cadena] { return cadena; });
    ASSERT_TRUE(ejecutor.Conectado());
    DialogosGuionados guion{Respuesta::No};
    // The row with key 1 is already there, so each call fails as a duplicate and is given up with
    // no dialog, adding one to the count.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ejecutor.ComandoSQL(u"INSERT INTO t VALUES (1)"_s),
                  clsEjecutarSQL::Resultado::Abandonado);
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(ejecutor.Fallas(), 3);

    // The next statement's first failure is the fourth in a row.
    EXPECT_EQ(ejecutor.ComandoSQL(u"ALTER TABLE t ADD no_existe_antes INT AFTER nada"_s),
              clsEjecutarSQL::Resultado::Abandonado);
    // The fourth failure asks the user; the scripted No abandons the statement and sets the count
    // back to 0.
    EXPECT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(ejecutor.Fallas(), 0);

    // It writes no audit rows, and comes back after the server dropped it. The statement
    // that met the loss may have run: it is not repeated, and the error says so.
    const qlonglong id =
        ejecutor.ConexionPropia().ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    // The kill goes through the other connection, with the id read beforehand from the executor's
    // own.
    ASSERT_TRUE(MatarConexion(c, id));
    EXPECT_EQ(ejecutor.ComandoSQL(u"UPDATE t SET id=2 WHERE id=1"_s),
              clsEjecutarSQL::Resultado::Desconocido);
    EXPECT_TRUE(ejecutor.UltimoError().EsResultadoDesconocido()) << ejecutor.UltimoError().Mensaje;
    EXPECT_TRUE(ejecutor.Conectado());
    // The executor has connected again, and the caller's second attempt runs. The row still had id
    // 1, so the update finds it and leaves 2.
    EXPECT_EQ(ejecutor.ComandoSQL(u"UPDATE t SET id=2 WHERE id=1"_s),
              clsEjecutarSQL::Resultado::Ejecutado);
    EXPECT_EQ(c.ValorEscalar(u"SELECT id FROM t"_s).toInt(), 2);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s).toInt(), 0);
    EXPECT_EQ(guion.Vistos().size(), 1u);
    // The user is a global and would otherwise stay set for the tests that follow in this process.
    modModulo::UsuarioActual.reset();
}

TEST(PlantillaTest, UnaBaseActualSeEntregaCopiada)
{
    BaseDePrueba primera(VersionActual); // builds the template when this server has none yet
    QElapsedTimer reloj;
    reloj.start();
    BaseDePrueba bd(VersionActual);
    const qint64 ms = reloj.elapsed();
    EXPECT_EQ(bd.Version(), VersionActual);
    EXPECT_NE(bd.Nombre(), primera.Nombre());
    // Each test has its own copy: a change here is not seen in the other.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM dato"_s));
    // The version is a row of dato, so it could not be read if the delete had reached the first
    // database.
    EXPECT_EQ(primera.Version(), VersionActual);
    // The time is a figure to watch, not a condition: parallel tests share the machine.
    std::printf("[          ] fresh current-schema database in %lld ms\n",
                static_cast<long long>(ms));
}

// The tables of `base` with what a copy must keep of each: definition and row checksum.
QStringList TablasConContenido(Conexion& c, const QString& base)
{
    QStringList tablas;
    // Sorting by name lets the caller compare the lists of two databases position by position.
    auto filas = c.Consultar(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA=? ORDER BY TABLE_NAME"_s,
                             {base});
    while (filas && filas->Siguiente())
        tablas.append(filas->Valor(0).toString());
    // Released before the same connection is queried again below, as creacion is before the
    // checksum.
    filas.reset();
    QStringList resultado;
    for (const QString& tabla : tablas) {
        auto creacion = c.Consultar(u"SHOW CREATE TABLE `%1`.`%2`"_s.arg(base, tabla));
        const QString definicion =
            creacion && creacion->Siguiente() ? creacion->Valor(1).toString() : QString();
        creacion.reset();
        auto suma = c.Consultar(u"CHECKSUM TABLE `%1`.`%2`"_s.arg(base, tabla));
        const QString fila = suma && suma->Siguiente() ? suma->Valor(1).toString() : QString();
        resultado.append(definicion + u"\nchecksum "_s + fila);
    }
    return resultado;
}

TEST(PlantillaTest, LaCopiaEsIgualALaPlantilla)
{
    BaseDePrueba bd(VersionActual);
    const QStringList copia = TablasConContenido(bd.ConexionPrueba(), bd.Nombre());
    const QStringList plantilla =
        TablasConContenido(bd.ConexionPrueba(), BaseDePrueba::Plantilla(VersionActual));
    // Keeps the comparison from passing on two lists that are empty or nearly so.
    ASSERT_GT(copia.size(), 30);
    // The template keeps its copy script in one table more.
    ASSERT_EQ(plantilla.size(), copia.size() + 1);
    // Comparing by position works as long as the template's additional table sorts after the
    // tables of the copy.
    for (qsizetype i = 0; i < copia.size(); ++i)
        EXPECT_EQ(copia[i], plantilla[i]);
}

// What a copy made with CREATE TABLE ... LIKE and INSERT ... SELECT gets wrong: foreign keys,
// a counter above the highest row, a row numbered 0, generated columns.
TEST(PlantillaTest, LaCopiaConservaClavesContadoresYFilas)
{
    BaseDePrueba origen;
    Conexion& o = origen.ConexionPrueba();
    // Without this mode an inserted id of 0 asks for the next number, and the row numbered 0 that
    // the test needs would not exist.
    ASSERT_TRUE(o.Ejecutar(u"SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'"_s));
    for (const QString& sql :
         {u"CREATE TABLE b_padre (id INT AUTO_INCREMENT PRIMARY KEY, nombre VARCHAR(20), "
          "doble INT AS (id * 2) VIRTUAL, UNIQUE KEY (nombre))"_s,
          // Refers to a table that comes after it by name.
          u"CREATE TABLE a_hijo (id INT PRIMARY KEY, padre INT, CONSTRAINT fk_padre "
          "FOREIGN KEY (padre) REFERENCES b_padre (id))"_s,
          u"INSERT INTO b_padre (id, nombre) VALUES (0, 'cero'), (1, 'uno'), (7, 'siete')"_s,
          u"DELETE FROM b_padre WHERE id=7"_s, u"INSERT INTO a_hijo VALUES (1, 0), (2, 1)"_s}) {
        ASSERT_TRUE(o.Ejecutar(sql)) << sql << ": " << o.UltimoError().Mensaje;
    }
    const QStringList guion = GuionDeCopia(o, origen.Nombre());
    ASSERT_FALSE(guion.isEmpty());

    BaseDePrueba copia;
    auto conexion = copia.NuevaConexion();
    ASSERT_TRUE(CopiarGuion(*conexion, guion)) << conexion->UltimoError().Mensaje;
    Conexion& c = copia.ConexionPrueba();
    // Joined into one text, so a failure shows the differing definitions and a missing table
    // counts as a difference too.
    EXPECT_EQ(TablasConContenido(c, copia.Nombre()).join(u"\n\n"_s),
              TablasConContenido(o, origen.Nombre()).join(u"\n\n"_s));
    // Each row is id, nombre and doble run together: 0, cero, 0 and then 1, uno, 2. The generated
    // column is therefore computed in the copy as well.
    EXPECT_EQ(c.ValorEscalar(u"SELECT GROUP_CONCAT(id, nombre, doble ORDER BY id) FROM b_padre"_s)
                  .toString(),
              u"0cero0,1uno2"_s);
    // The next row is numbered as in the original, after the deleted 7.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO b_padre (nombre) VALUES ('nuevo')"_s));
    // The highest row left is 1, so a counter rebuilt from the rows would give 2; the 7 inserted
    // and deleted in the original had moved it to 8.
    EXPECT_EQ(c.UltimoId(), 8);
    EXPECT_FALSE(c.Ejecutar(u"INSERT INTO a_hijo VALUES (3, 99)"_s));
    // 1452 is the server's foreign key error: no parent has id 99, so the constraint came along
    // with the copy.
    EXPECT_EQ(c.UltimoError().CodigoNativo, 1452);
    EXPECT_FALSE(c.Ejecutar(u"INSERT INTO b_padre (nombre) VALUES ('uno')"_s));
    // 1062 is the duplicate key error, which shows that the unique key on nombre was copied.
    EXPECT_EQ(c.UltimoError().CodigoNativo, 1062);
}

TEST(PlantillaTest, UnaVistaNoSeCopiaEnSilencio)
{
    BaseDePrueba origen;
    Conexion& o = origen.ConexionPrueba();
    ASSERT_TRUE(o.Ejecutar(u"CREATE TABLE t (id INT)"_s));
    ASSERT_TRUE(o.Ejecutar(u"CREATE VIEW v AS SELECT id FROM t"_s));
    // Filled beforehand, so the empty list at the end can only come from GuionDeCopia.
    QStringList guion{u"sin llenar"_s};
    // GuionDeCopia reports the view as a test failure. The macro catches it and passes only if
    // there is exactly one, non-fatal, with this text in it.
    EXPECT_NONFATAL_FAILURE(guion = GuionDeCopia(o, origen.Nombre()), "which a copy would lack");
    EXPECT_TRUE(guion.isEmpty());
}

} // namespace
