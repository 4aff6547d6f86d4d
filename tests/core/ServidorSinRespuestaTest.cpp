/*
 * Checks how the database layer behaves when a server goes silent or its answer is lost on the
 * way. One group pauses a server process of its own, or listens on a socket that never speaks, and
 * measures how long the failure takes to arrive. The other places a proxy between the connection
 * and the test server, cuts it at a chosen statement, and reads the table over a direct connection
 * to learn what was really stored. Between them they separate a lost server, where work can be run
 * again, from an unknown result, where it must not be.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ProxyQueCorta.h"

using namespace Qt::StringLiterals;

namespace {

// Uses the steady clock, so a change to the system time during a long wait cannot distort the
// limits.
double SegundosDesde(std::chrono::steady_clock::time_point inicio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// A second MariaDB server of this test's own, so it can be paused without touching others.
class ServidorPropio
{
public:
    ServidorPropio()
    {
        // The tool is waited for, since the two files read below come from the folder it was
        // given. If either is absent, the port stays empty or the pid stays 0, and Listo tells the
        // test.
        Herramienta(u"start"_s);
        QFile archivo(m_carpeta.filePath(u"conexion.txt"_s));
        if (archivo.open(QIODevice::ReadOnly))
            for (const QByteArray& linea : archivo.readAll().split('\n')) {
                // Lines have the form key=value, and the number given to mid is the length of the
                // key with its equals sign: 7 for "puerto=".
                const QString texto = QString::fromUtf8(linea).trimmed();
                if (texto.startsWith(u"puerto="_s))
                    m_datos.puerto = texto.mid(7);
                else if (texto.startsWith(u"usuario="_s))
                    m_datos.usuario = texto.mid(8);
                else if (texto.startsWith(u"contrasena="_s))
                    m_datos.contrasena = texto.mid(11);
            }
        QFile pid(m_carpeta.filePath(u"mariadbd.pid"_s));
        if (pid.open(QIODevice::ReadOnly))
            m_pid = pid.readAll().trimmed().toInt();
    }

    ~ServidorPropio()
    {
        // A stopped process does not act on an ordinary termination signal until it is continued,
        // so a test that ends while the server is paused must wake it before the stop. For a
        // running server this changes nothing.
        Reanudar();
        Herramienta(u"stop"_s);
    }

    // Assert this before pausing: kill with pid 0 addresses the caller's whole process group,
    // which would stop the test itself.
    bool Listo() const { return m_pid > 0 && !m_datos.puerto.isEmpty(); }
    // No database name is given, so statements on this connection must qualify their tables, as in
    // pausa.t.
    QString Cadena() const { return CadenaHacia(m_datos.puerto, m_datos, QString()); }
    /// Returns once every thread of the server has stopped: the signal only asks them to.
    void Pausar()
    {
        kill(m_pid, SIGSTOP);
        // At most 200 polls of 10 ms, about two seconds, after which the loop gives up waiting.
        for (int i = 0; i < 200 && !Detenido(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void Reanudar() { kill(m_pid, SIGCONT); }

private:
    bool Detenido() const
    {
        const QDir tareas(u"/proc/%1/task"_s.arg(m_pid));
        for (const QString& tarea : tareas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile estado(tareas.filePath(tarea + u"/stat"_s));
            // A thread may end between the listing and the open; it is skipped, not taken for a
            // running one.
            if (!estado.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) S ...": the state follows the name's closing parenthesis.
            const QByteArray linea = estado.readAll();
            // The name may itself contain parentheses, so the last one is searched for. The state
            // letter sits two characters further, after the space, and T means stopped.
            const qsizetype cierre = linea.lastIndexOf(')');
            if (cierre < 0 || linea.mid(cierre + 2, 1) != "T")
                return false;
        }
        return true;
    }

    void Herramienta(const QString& accion)
    {
        QProcess proceso;
        proceso.start(QString::fromUtf8(KORVATEL_FUENTE) + u"/tools/db-server"_s,
                      {accion, m_carpeta.path()});
        proceso.waitForFinished(120000);
    }

    QTemporaryDir m_carpeta;
    DatosServidor m_datos;
    pid_t m_pid = 0;
};

TEST(ServidorSinRespuestaTest, UnServidorPausadoFallaDentroDelPlazoYLuegoVuelve)
{
    ServidorPropio servidor;
    ASSERT_TRUE(servidor.Listo());
    Conexion conexion;
    ASSERT_TRUE(conexion.Abrir(servidor.Cadena())) << conexion.UltimoError().Mensaje;
    // A completed round trip first, so the failure below can be put down to the pause.
    ASSERT_EQ(conexion.ValorEscalar(u"SELECT 1"_s).toInt(), 1);

    servidor.Pausar();
    // Started once Pausar has returned, so its polling is not charged to the time limit.
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(conexion.Ejecutar(u"SELECT 2"_s));
    const double segundos = SegundosDesde(inicio);
    EXPECT_TRUE(conexion.UltimoError().EsServidorPerdido()) << conexion.UltimoError().Mensaje;
    EXPECT_LT(segundos, 36.0);
    servidor.Reanudar();

    // The executor opens the same object again and the statement runs.
    DialogosGuionados guion;
    ConjuntoDatos datos;
    ASSERT_TRUE(EjecutarConsulta(conexion, datos, u"SELECT 3"_s)) << datos.UltimoError().Mensaje;
    EXPECT_EQ(datos.Campo(0).toInt(), 3);
    // No dialog was shown: the reconnection happened without asking the user.
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST(ServidorSinRespuestaTest, UnaUnidadDeTrabajoConUnServidorPausadoTerminaEnUnosTreintaSegundos)
{
    ServidorPropio servidor;
    ASSERT_TRUE(servidor.Listo());
    Conexion conexion;
    ASSERT_TRUE(conexion.Abrir(servidor.Cadena())) << conexion.UltimoError().Mensaje;
    ASSERT_TRUE(conexion.Ejecutar(u"CREATE DATABASE IF NOT EXISTS pausa"_s));
    ASSERT_TRUE(conexion.Ejecutar(u"CREATE TABLE pausa.t (id INT PRIMARY KEY, n INT)"_s));
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO pausa.t VALUES (1, 0)"_s));

    // Silent mid-unit: the read waits out its timeout, and the reconnections that follow fit
    // in what is left of the unit's time rather than add their own.
    int corridas = 0;
    const auto inicio = std::chrono::steady_clock::now();
    const ResultadoTransaccion r = EjecutarEnTransaccion(conexion, [&] {
        // Only the first run pauses the server; the counter keeps a repeated run from doing it
        // again.
        if (++corridas == 1)
            servidor.Pausar();
        return conexion.Ejecutar(u"UPDATE pausa.t SET n=n+1 WHERE id=?"_s, {1});
    });
    const double segundos = SegundosDesde(inicio);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.EsServidorPerdido()) << r.error.Mensaje;
    EXPECT_LT(segundos, 36.0);
    servidor.Reanudar();

    // The next unit opens the same object again and goes through once.
    const ResultadoTransaccion otra = EjecutarEnTransaccion(
        conexion, [&] { return conexion.Ejecutar(u"UPDATE pausa.t SET n=n+1 WHERE id=?"_s, {1}); });
    EXPECT_TRUE(otra) << otra.error.Mensaje;
    // The resumed server may still read the first UPDATE from its socket, but no COMMIT follows
    // it, so it is rolled back and n is 1, not 2.
    EXPECT_EQ(conexion.ValorEscalar(u"SELECT n FROM pausa.t WHERE id=1"_s).toInt(), 1);
}

TEST(ServidorSinRespuestaTest, UnOyenteQueNuncaRespondeFallaAlAbrirDentroDelPlazo)
{
    // The kernel accepts the connection; nobody ever says a word on it.
    const int oyente = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(oyente, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion), 0);
    ASSERT_EQ(listen(oyente, 4), 0);
    socklen_t largo = sizeof direccion;
    // The port was left at zero in bind, so the kernel chose a free one, and it has to be read
    // back before anyone can connect to it.
    getsockname(oyente, reinterpret_cast<sockaddr*>(&direccion), &largo);

    Conexion conexion;
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(conexion.Abrir(CadenaHacia(QString::number(ntohs(direccion.sin_port)),
                                            BaseDePrueba::Servidor(), QString())));
    // Opening has a tighter limit than a statement on an open connection, which is allowed up to
    // 36 seconds in the tests above.
    EXPECT_LT(SegundosDesde(inicio), 16.0);
    EXPECT_FALSE(conexion.Abierta());
    close(oyente);
}

// Two routes lead to the same database: conexion goes through the proxy and can be cut, while bd's
// connection goes direct and still works afterwards. Members are destroyed in reverse order, so
// conexion closes before the proxy and the database go.
class RespuestaPerdidaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"CREATE TABLE marca (id INT PRIMARY KEY)"_s));
        ASSERT_TRUE(
            conexion.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())))
            << conexion.UltimoError().Mensaje;
    }

    int Filas(int id)
    {
        return bd.ConexionPrueba()
            .ValorEscalar(u"SELECT COUNT(*) FROM marca WHERE id=?"_s, {id})
            .toInt();
    }

    BaseDePrueba bd;
    ProxyQueCorta proxy;
    Conexion conexion;
    DialogosGuionados guion;
};

TEST_F(RespuestaPerdidaTest, UnaInsercionCuyaRespuestaSePierdeNoSeRepite)
{
    // The server receives and runs the statement; only its reply is lost. That is why Filas finds
    // the row although the call fails.
    proxy.Cortar("INSERT INTO marca VALUES (1)");
    ConjuntoDatos datos;
    EXPECT_FALSE(EjecutarConsulta(conexion, datos, u"INSERT INTO marca VALUES (1)"_s));
    // From the client's side the row may or may not exist. Sending the INSERT again could store it
    // twice in a table without a key, so the doubt is reported instead.
    EXPECT_TRUE(datos.UltimoError().EsResultadoDesconocido()) << datos.UltimoError().Mensaje;
    EXPECT_EQ(Filas(1), 1);
    // Open again for what comes next.
    EXPECT_TRUE(EjecutarConsulta(conexion, datos, u"INSERT INTO marca VALUES (2)"_s));
    EXPECT_EQ(Filas(2), 1);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(RespuestaPerdidaTest, UnaConfirmacionCuyaRespuestaSePierdeEsDesconocida)
{
    proxy.Cortar("COMMIT");
    int corridas = 0;
    const ResultadoTransaccion r = EjecutarEnTransaccion(conexion, [&] {
        ++corridas;
        return conexion.Ejecutar(u"INSERT INTO marca VALUES (?)"_s, {5});
    });
    EXPECT_FALSE(r);
    // The row is there, yet the unit cannot claim success: with the reply to COMMIT lost, both
    // outcomes look the same from here. Running the work again could apply it twice, hence a
    // single run.
    EXPECT_TRUE(r.Desconocida()) << r.error.Mensaje;
    EXPECT_TRUE(r.error.EsResultadoDesconocido());
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(Filas(5), 1);
}

TEST_F(RespuestaPerdidaTest, UnaConexionPerdidaAntesDeConfirmarRepiteLaUnidadEntera)
{
    // Losing the connection before COMMIT makes the server discard row 6 as well, so the second
    // run can insert 6 again without a duplicate key. The cut applies once, and the repeated
    // INSERT of 7 gets through.
    proxy.Cortar("INSERT INTO marca VALUES (7)");
    int corridas = 0;
    const ResultadoTransaccion r = EjecutarEnTransaccion(conexion, [&] {
        ++corridas;
        return conexion.Ejecutar(u"INSERT INTO marca VALUES (6)"_s)
            && conexion.Ejecutar(u"INSERT INTO marca VALUES (7)"_s);
    });
    EXPECT_TRUE(r) << r.error.Mensaje;
    EXPECT_EQ(r.intentos, 2);
    EXPECT_EQ(corridas, 2);
    EXPECT_EQ(Filas(6), 1);
    EXPECT_EQ(Filas(7), 1);
}

} // namespace
