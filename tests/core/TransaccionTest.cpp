/*
 * Exercises transactions at two levels: a scope guard, and a function that runs a callable as one
 * unit of work and repeats it after certain conflicts. Work goes through one connection while the
 * checks read through a second, which sees only what was committed. Guards nest on a connection:
 * the outermost commits, and an inner guard left unconfirmed or a lost connection condemns
 * everything up to its end. The tests provoke kills, deadlocks, lock waits and silent rollbacks,
 * then compare runs, attempts and stored values.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "core/Dialogos.h"
#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Sentencia.h"
#include "core/db/Transaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class TransaccionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine is named because rollback and row locks, on which these tests rest, need a
        // transactional one.
        ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE t (id INT PRIMARY KEY, n INT) ENGINE=InnoDB"_s));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO t VALUES (1, 0), (2, 0)"_s));
    }

    int Filas() { return otra->ValorEscalar(u"SELECT COUNT(*) FROM t"_s).toInt(); }
    int N(int id) { return otra->ValorEscalar(u"SELECT n FROM t WHERE id=?"_s, {id}).toInt(); }

    // Kills the session from the other connection, so the victim learns of it only when it next
    // talks to the server. The old id is returned so that a caller can tell a reopened session
    // from the dead one.
    qlonglong Matar(Conexion& conexion)
    {
        const qlonglong id = conexion.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
        EXPECT_TRUE(MatarConexion(*otra, id));
        return id;
    }

    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<Conexion> otra = bd.NuevaConexion();
};

TEST_F(TransaccionTest, LaConexionMatadaDentroDeUnaGuardiaNoConfirmaNada)
{
    // This statement and the open result below are taken before the kill and kept across the
    // reopening, to check later that neither works on the new session.
    auto preparada = c.Preparar(u"SELECT n FROM t WHERE id=?"_s);
    ASSERT_TRUE(preparada && preparada->Ejecutar({1}));
    auto abierta = c.Consultar(u"SELECT id FROM t ORDER BY id"_s);
    ASSERT_TRUE(abierta && abierta->Siguiente());
    {
        Transaccion guardia(c);
        ASSERT_TRUE(guardia.Iniciada());
        // Three rows are tried in this guard and none survives: 3 is rolled back with the killed
        // session, 4 meets the dead connection, and 5 is refused on the live one.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO t VALUES (3, 0)"_s));
        const qlonglong id = Matar(c);
        EXPECT_FALSE(c.Ejecutar(u"INSERT INTO t VALUES (4, 0)"_s));
        EXPECT_TRUE(c.Perdida());
        EXPECT_TRUE(c.Condenada());
        // Opening again inside the guard brings nothing back: the rest of it is refused.
        ASSERT_TRUE(c.Reabrir());
        EXPECT_NE(c.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong(), id);
        // If this were let through, the new session would commit row 5 by itself, without row 3
        // that belonged with it.
        EXPECT_FALSE(c.Ejecutar(u"INSERT INTO t VALUES (5, 0)"_s));
        EXPECT_FALSE(guardia.Confirmar());
    }
    EXPECT_EQ(Filas(), 2);

    // What was handed out before fails safely; the next guard on the same object works.
    EXPECT_FALSE(preparada->Ejecutar({1}));
    EXPECT_TRUE(preparada->UltimoError().Mensaje.contains(u"ya no sirve"_s));
    EXPECT_FALSE(abierta->Siguiente());
    // Even preparing a new text on the old object fails; a fresh statement has to come from the
    // connection.
    EXPECT_FALSE(preparada->Preparar(u"SELECT 1"_s));
    {
        // The condemnation ended with the previous outermost guard, so this one starts normally on
        // the reopened session.
        Transaccion guardia(c);
        ASSERT_TRUE(guardia.Iniciada());
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO t VALUES (6, 0)"_s));
        EXPECT_TRUE(guardia.Confirmar()) << c.UltimoError().Mensaje;
    }
    EXPECT_EQ(Filas(), 3);

    // Dropped between guards: the next outermost guard opens it again by itself.
    Matar(c);
    // This failure is how c finds out about the kill, and only then does the next guard know to
    // reopen. Compare UnaGuardiaQueNoPudoEmpezarNoDejaPasarNada, where nothing runs in between and
    // the guard does not start.
    EXPECT_FALSE(c.Ejecutar(u"SELECT 1"_s));
    {
        Transaccion guardia(c);
        ASSERT_TRUE(guardia.Iniciada()) << c.UltimoError().Mensaje;
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO t VALUES (7, 0)"_s));
        EXPECT_TRUE(guardia.Confirmar());
    }
    EXPECT_EQ(Filas(), 4);

    // Statements that outlive their connection object fail on their own.
    auto huerfana = std::make_unique<Conexion>();
    ASSERT_TRUE(huerfana->Abrir(bd.Cadena()));
    auto sentencia = huerfana->Consultar(u"SELECT 1"_s);
    ASSERT_TRUE(sentencia);
    // Destroys the connection while a statement from it is still held; the statement must notice
    // that and not reach for the destroyed object.
    huerfana.reset();
    EXPECT_FALSE(sentencia->Siguiente());
    EXPECT_FALSE(sentencia->EjecutarDirecto(u"SELECT 1"_s));
}

TEST_F(TransaccionTest, LasGuardiasSeAnidanYLaInternaQueFallaDeshaceTodo)
{
    {
        Transaccion exterior(c);
        ASSERT_TRUE(c.Ejecutar(u"UPDATE t SET n=1 WHERE id=1"_s));
        {
            Transaccion interior(c);
            EXPECT_TRUE(interior.Iniciada());
            EXPECT_FALSE(interior.Exterior());
            ASSERT_TRUE(c.Ejecutar(u"UPDATE t SET n=1 WHERE id=2"_s));
            // An inner confirmation returns true without committing: the other connection still
            // reads 0 for row 2 until the outer guard confirms.
            EXPECT_TRUE(interior.Confirmar());
        }
        // Only the outermost commits.
        EXPECT_EQ(N(2), 0);
        EXPECT_TRUE(exterior.Confirmar());
    }
    EXPECT_EQ(N(1), 1);
    EXPECT_EQ(N(2), 1);

    {
        Transaccion exterior(c);
        ASSERT_TRUE(c.Ejecutar(u"UPDATE t SET n=2 WHERE id=1"_s));
        {
            Transaccion interior(c);
            ASSERT_TRUE(c.Ejecutar(u"UPDATE t SET n=2 WHERE id=2"_s));
            // Ends unconfirmed.
        }
        // Leaving the inner scope without confirming is enough to condemn the transaction. From
        // here statements are refused, a new inner guard does not start, and the outer
        // confirmation fails.
        EXPECT_TRUE(c.Condenada());
        EXPECT_FALSE(c.Ejecutar(u"UPDATE t SET n=3 WHERE id=1"_s));
        {
            Transaccion otraInterior(c);
            EXPECT_FALSE(otraInterior.Iniciada());
            EXPECT_FALSE(otraInterior.Confirmar());
        }
        EXPECT_FALSE(exterior.Confirmar());
    }
    // Both rows keep the 1 from the first block; the 2s were rolled back and the 3 never ran.
    EXPECT_EQ(N(1), 1);
    EXPECT_EQ(N(2), 1);
    // With the outermost guard gone the connection is usable again, and the next statement commits
    // on its own, so 4 is visible at once.
    EXPECT_FALSE(c.EnTransaccion());
    EXPECT_TRUE(c.Ejecutar(u"UPDATE t SET n=4 WHERE id=1"_s));
    EXPECT_EQ(N(1), 4);
}

TEST_F(TransaccionTest, UnaGuardiaQueNoPudoEmpezarNoDejaPasarNada)
{
    // No statement follows the kill, so the guard itself is the first to meet the dead session,
    // and its start fails.
    Matar(c);
    {
        Transaccion guardia(c);
        EXPECT_FALSE(guardia.Iniciada());
        // Even once the connection works again, nothing runs in autocommit inside it.
        ASSERT_TRUE(c.Reabrir());
        EXPECT_FALSE(c.Ejecutar(u"UPDATE t SET n=9 WHERE id=1"_s));
        // 25000 is the standard SQLSTATE for an invalid transaction state, so a caller can tell
        // this refusal from a server fault.
        EXPECT_EQ(c.UltimoError().EstadoSql, u"25000"_s);
        EXPECT_FALSE(guardia.Confirmar());
    }
    EXPECT_EQ(N(1), 0);
    EXPECT_TRUE(c.Ejecutar(u"UPDATE t SET n=9 WHERE id=1"_s));
    EXPECT_EQ(N(1), 9);

    // On a connection that was never opened the guard reports that it did not start, and
    // confirming it returns false.
    Conexion cerrada;
    Transaccion guardia(cerrada);
    EXPECT_FALSE(guardia.Iniciada());
    EXPECT_FALSE(guardia.Confirmar());
}

TEST_F(TransaccionTest, LoQueConfirmaPorSiSoloSeRechazaDentroDeUnaGuardia)
{
    // The server ends the open transaction on statements like these, so letting one run would
    // commit the earlier UPDATE halfway through the guard. The entry with blanks, a comment and
    // lower case checks that none of these hide the keyword.
    const QString rechazadas[] = {
        u"ALTER TABLE t ADD x INT"_s,
        u"CREATE TABLE u (a INT)"_s,
        u"DROP TABLE t"_s,
        u"RENAME TABLE t TO u"_s,
        u"TRUNCATE t"_s,
        u"LOCK TABLES t WRITE"_s,
        u"  /* comment */ alter table t add y int"_s,
        u"COMMIT"_s,
        u"START TRANSACTION"_s,
    };
    {
        Transaccion guardia(c);
        ASSERT_TRUE(c.Ejecutar(u"UPDATE t SET n=5 WHERE id=1"_s));
        for (const QString& sql : rechazadas) {
            SCOPED_TRACE(sql);
            EXPECT_FALSE(c.Ejecutar(sql));
            EXPECT_TRUE(c.UltimoError().Mensaje.contains(u"dentro de una transacción"_s))
                << c.UltimoError().Mensaje;
        }
        // A temporary table commits nothing.
        EXPECT_TRUE(c.Ejecutar(u"CREATE TEMPORARY TABLE tmp (a INT)"_s));
        EXPECT_TRUE(c.Ejecutar(u"DROP TEMPORARY TABLE tmp"_s));
        // Not confirmed: the update goes.
    }
    EXPECT_EQ(N(1), 0);
    EXPECT_EQ(Filas(), 2);
    // The same ALTER that was refused inside the guard is accepted outside it.
    EXPECT_TRUE(c.Ejecutar(u"ALTER TABLE t ADD x INT"_s));
}

TEST_F(TransaccionTest, ElEjecutorDentroDeUnaTransaccionIntentaUnaVezYLaCondena)
{
    // The executor records each successful change here over the same connection, so the record
    // shares the fate of the change: no row after the rollback, one after the later success.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE registroactividad (Documento varchar(10), "
                           "Actividad varchar(10), Fecha datetime, Usuario varchar(15), "
                           "Observaciones text, Relacion_documento varchar(100))"_s));
    SesionDePrueba sesion(bd);
    DialogosGuionados guion;
    ConjuntoDatos datos;
    {
        Transaccion guardia(c);
        EXPECT_TRUE(EjecutarConsulta(c, datos, u"UPDATE t SET n=? WHERE id=1"_s, {7}));
        // Misspelt on purpose. Inside a guard the executor neither asks the user nor tries again;
        // it condemns the transaction, and the good update before it is lost too.
        EXPECT_FALSE(EjecutarConsulta(c, datos, u"UPDAT t SET n=8"_s));
        EXPECT_TRUE(c.Condenada());
        EXPECT_FALSE(guardia.Confirmar());
    }
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(N(1), 0);
    // The audit row went with it.
    EXPECT_EQ(otra->ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s).toInt(), 0);

    EXPECT_TRUE(EjecutarConsulta(c, datos, u"UPDATE t SET n=? WHERE id=1"_s, {7}));
    EXPECT_EQ(N(1), 7);
    EXPECT_EQ(otra->ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s).toInt(), 1);
}

TEST_F(TransaccionTest, UnaUnidadDeTrabajoConfirmaODeshaceEntera)
{
    // The callable's return value decides: true commits and false rolls back. Chaining with &&
    // stops at the first statement that fails.
    ResultadoTransaccion r = EjecutarEnTransaccion(c, [&] {
        return c.Ejecutar(u"UPDATE t SET n=1 WHERE id=1"_s)
            && c.Ejecutar(u"UPDATE t SET n=1 WHERE id=2"_s);
    });
    EXPECT_TRUE(r);
    EXPECT_EQ(r.intentos, 1);
    EXPECT_EQ(N(1) + N(2), 2);

    // Row 1 already exists, so the INSERT fails and takes the update to 2 with it. A duplicate key
    // would fail again on every run, so the unit is not repeated.
    r = EjecutarEnTransaccion(c, [&] {
        return c.Ejecutar(u"UPDATE t SET n=2 WHERE id=1"_s)
            && c.Ejecutar(u"INSERT INTO t VALUES (1, 0)"_s);
    });
    EXPECT_FALSE(r);
    EXPECT_EQ(r.estado, ResultadoTransaccion::Estado::Fallida);
    EXPECT_TRUE(r.error.EsLlaveDuplicada());
    EXPECT_EQ(r.intentos, 1);
    EXPECT_EQ(N(1), 1);

    // A unit inside another joins it; the outer one decides.
    r = EjecutarEnTransaccion(c, [&] {
        // The inner unit reports success although nothing is committed yet. Updating id 9 matches
        // no row but still succeeds as a statement, so it is the final false that makes the outer
        // unit undo the 3.
        const bool interior = bool(
            EjecutarEnTransaccion(c, [&] { return c.Ejecutar(u"UPDATE t SET n=3 WHERE id=1"_s); }));
        return interior && c.Ejecutar(u"UPDATE t SET n=3 WHERE id=9"_s) && false;
    });
    EXPECT_FALSE(r);
    EXPECT_EQ(N(1), 1);
}

TEST_F(TransaccionTest, UnDialogoDentroDeUnaUnidadDeTrabajoFallaLaPrueba)
{
    // Both start with the opposite of what is expected, so the checks at the end prove that the
    // dialog calls really returned a cancelled answer.
    Respuesta respuesta = Respuesta::Si;
    std::optional<QString> entrada = u"x"_s;
    // The dialog raises a test failure, which this macro catches and requires. A real dialog here
    // would keep row locks held until somebody answered.
    EXPECT_NONFATAL_FAILURE(EjecutarEnTransaccion(c,
                                                  [&] {
                                                      respuesta =
                                                          MsgBox(u"¿Seguro?"_s, Botones::SiNo);
                                                      return true;
                                                  }),
                            "inside a unit of work");
    EXPECT_NONFATAL_FAILURE(EjecutarEnTransaccion(c,
                                                  [&] {
                                                      entrada = Dialogos::Actual().Entrada(
                                                          u"Dato"_s, u"T"_s, {});
                                                      return true;
                                                  }),
                            "inside a unit of work");
    // The program shows nothing and takes it as cancelled.
    EXPECT_EQ(respuesta, Respuesta::No);
    EXPECT_FALSE(entrada.has_value());
    // The ban on dialogs lasts only as long as the unit of work.
    EXPECT_FALSE(SinDialogos::Activo());
}

TEST_F(TransaccionTest, DosEstacionesQueSeInterbloqueanTerminanAmbasUnaVezCadaUna)
{
    auto a = bd.NuevaConexion();
    auto b = bd.NuevaConexion();
    // Makes the deadlock certain: A holds row 1 and B holds row 2 before either asks for the
    // other's row.
    std::latch ambasConSuPrimeraFila(2);
    std::atomic<int> corridasA = 0;
    std::atomic<int> corridasB = 0;
    const auto estacion = [&](Conexion& conexion, int primera, int segunda,
                              std::atomic<int>& corridas) {
        return EjecutarEnTransaccion(conexion, [&] {
            // A latch serves only once, and its count of two is used up by the first runs. The
            // repeated run of the losing station must therefore pass it by.
            const bool primeraVez = corridas++ == 0;
            if (!conexion.Ejecutar(u"UPDATE t SET n=n+1 WHERE id=?"_s, {primera}))
                return false;
            if (primeraVez)
                ambasConSuPrimeraFila.arrive_and_wait();
            return conexion.Ejecutar(u"UPDATE t SET n=n+1 WHERE id=?"_s, {segunda});
        });
    };
    ResultadoTransaccion ra;
    ResultadoTransaccion rb;
    // Each thread has its own connection and takes the rows in opposite order. The results are
    // plain objects, so they are read only after both joins.
    std::thread hiloA([&] { ra = estacion(*a, 1, 2, corridasA); });
    std::thread hiloB([&] { rb = estacion(*b, 2, 1, corridasB); });
    hiloA.join();
    hiloB.join();

    EXPECT_TRUE(ra) << ra.error.Mensaje;
    EXPECT_TRUE(rb) << rb.error.Mensaje;
    // Each committed exactly once; the loser ran twice.
    EXPECT_EQ(N(1), 2);
    EXPECT_EQ(N(2), 2);
    EXPECT_EQ(corridasA + corridasB, 3);
    EXPECT_EQ(ra.intentos + rb.intentos, 3);
    // The winner runs once and the loser twice, 3 in total. Which one loses is up to the server,
    // so the check follows whichever reports two attempts.
    EXPECT_EQ(ra.intentos == 2 ? corridasA.load() : corridasB.load(), 2);
}

TEST_F(TransaccionTest, UnaTransaccionDeshechaSinAvisoSeRepiteYNadaSeConfirmaSuelto)
{
    // As a cluster node does for another node's write: the server rolls the transaction back
    // and the session hears nothing.
    ASSERT_TRUE(c.Ejecutar(u"CREATE PROCEDURE deshacer() ROLLBACK"_s));
    int corridas = 0;
    // This counter is not tied to one unit, so the test compares it before and after.
    const qint64 antes = ReintentosDeTransacciones();
    const ResultadoTransaccion r = EjecutarEnTransaccion(c, [&] {
        ++corridas;
        if (!c.Ejecutar(u"UPDATE t SET n=n+1 WHERE id=1"_s))
            return false;
        if (corridas == 1 && !c.Ejecutar(u"CALL deshacer()"_s))
            return false;
        // In the first run this executes after the transaction has vanished. Had it committed
        // alone, row 2 would end at 20 once the second run added its 10; it ends at 10, and row 1
        // at 1.
        return c.Ejecutar(u"UPDATE t SET n=n+10 WHERE id=2"_s);
    });
    ASSERT_TRUE(r) << r.error.Mensaje;
    EXPECT_EQ(corridas, 2);
    EXPECT_EQ(ReintentosDeTransacciones() - antes, 1);
    // The first run's last statement did not commit by itself.
    EXPECT_EQ(N(1), 1);
    EXPECT_EQ(N(2), 10);
    // Outside units of work the session commits each statement again.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE t SET n=0 WHERE id=1"_s));
    EXPECT_EQ(N(1), 0);
}

TEST_F(TransaccionTest, UnConflictoQueNoCesaSeInformaEnEspanol)
{
    // Rolled back behind the session's back on every attempt, as by a busy cluster.
    ASSERT_TRUE(c.Ejecutar(u"CREATE PROCEDURE deshacer() ROLLBACK"_s));
    // The rollback is not limited to the first run, so every attempt loses its transaction until
    // the unit gives up.
    const ResultadoTransaccion r = EjecutarEnTransaccion(c, [&] {
        return c.Ejecutar(u"UPDATE t SET n=n+1 WHERE id=1"_s) && c.Ejecutar(u"CALL deshacer()"_s);
    });
    EXPECT_FALSE(r);
    // 1213 is the server's deadlock code; a transaction that vanished is reported under it, with a
    // message meant for the user.
    EXPECT_EQ(r.error.CodigoNativo, 1213);
    EXPECT_EQ(r.error.Mensaje,
              u"Otra estación estaba cambiando los mismos datos al mismo tiempo y la operación no "
              "pudo completarse después de varios intentos. No se guardó nada; inténtelo de "
              "nuevo."_s);
    // Conflicts get more attempts than lock waits, which stop at exactly 5 in the next test.
    EXPECT_GT(r.intentos, 5);
    EXPECT_EQ(N(1), 0);
}

TEST_F(TransaccionTest, UnaEsperaDeBloqueoSeReintentaYLuegoSeInforma)
{
    // A third connection holds the row; a short lock wait keeps the test quick.
    ASSERT_TRUE(c.Ejecutar(u"SET SESSION innodb_lock_wait_timeout=1"_s));
    auto tenedor = bd.NuevaConexion();
    // The row lock lasts until this connection ends its transaction, so it outlives the first
    // unit.
    const auto tomar = [&] {
        return tenedor->Ejecutar(u"START TRANSACTION"_s)
            && tenedor->Ejecutar(u"SELECT * FROM t WHERE id=1 FOR UPDATE"_s);
    };
    int corridas = 0;
    const auto trabajo = [&] {
        ++corridas;
        return c.Ejecutar(u"UPDATE t SET n=n+1 WHERE id=1"_s);
    };

    ASSERT_TRUE(tomar());
    ResultadoTransaccion r = EjecutarEnTransaccion(c, trabajo);
    EXPECT_FALSE(r);
    // 1205 is the lock wait timeout. That error leaves the choice of repeating to the caller, and
    // here the whole callable is run again, as corridas confirms.
    EXPECT_EQ(r.error.CodigoNativo, 1205) << r.error.Mensaje;
    EXPECT_EQ(r.error.Mensaje,
              u"Otra estación tiene ocupados los datos que necesita esta operación y no los "
              "soltó a tiempo. No se guardó nada; inténtelo de nuevo en unos momentos."_s);
    EXPECT_EQ(r.intentos, 5);
    EXPECT_EQ(corridas, 5);
    EXPECT_EQ(N(1), 0);

    // Released while the unit waits: a later attempt goes through, once.
    corridas = 0;
    std::thread soltar([&] {
        // Longer than one lock wait and shorter than the five together: the first attempt times
        // out after 1 second, and the row is freed at 1.5 seconds, in time for a later one.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        tenedor->Ejecutar(u"ROLLBACK"_s);
    });
    r = EjecutarEnTransaccion(c, trabajo);
    // Joined before anything is checked, so the thread is finished with the connection it
    // borrowed.
    soltar.join();
    EXPECT_TRUE(r) << r.error.Mensaje;
    EXPECT_GT(r.intentos, 1);
    EXPECT_EQ(N(1), 1);
}

TEST_F(TransaccionTest, UnaFilaTomadaSeSabeEnUnosDiezSegundos)
{
    // Here c keeps the lock timeout it was opened with, and the plain statement runs outside a
    // unit, so it is tried once.
    auto tenedor = bd.NuevaConexion();
    ASSERT_TRUE(tenedor->Ejecutar(u"START TRANSACTION"_s));
    ASSERT_TRUE(tenedor->Ejecutar(u"SELECT * FROM t WHERE id=2 FOR UPDATE"_s));
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.Ejecutar(u"UPDATE t SET n=1 WHERE id=2"_s));
    const auto segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio);
    EXPECT_EQ(c.UltimoError().CodigoNativo, 1205);
    EXPECT_LT(segundos.count(), 13.0);
    // The lower limit shows that the statement did wait for the row instead of failing at once;
    // the upper one keeps the wait far below InnoDB's usual 50 seconds.
    EXPECT_GT(segundos.count(), 8.0);
}

} // namespace
