/*
 * Connects sockets over the loopback address and checks the states, events and bytes seen at both
 * ends. The fixture opens a listener on a free port and, unless a test turns it off, accepts a
 * request from inside the request's own event. A test then connects either the fixture's client or
 * a plain QTcpSocket and watches what reaches the accepting side. Network events come through the
 * Qt event loop, so the checks that depend on them run it with QTest::qWaitFor first.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "platform/Winsock.h"

using namespace Qt::StringLiterals;

namespace {

class WinsockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        escucha.LocalPort = 0;
        ASSERT_TRUE(escucha.listen(QHostAddress::LocalHost, 0));
        // Port 0 lets the system pick a free port, so the real number is known once listen has
        // succeeded; the tests connect to the value kept here.
        escucha.LocalPort = escucha.serverPort();
        QObject::connect(&escucha, &WinsockEscucha::ConnectionRequest, &escucha,
                         [this](quint32 id) {
                             solicitudes.push_back(id);
                             if (aceptar)
                                 servidor.Accept(escucha, id);
                         });
    }

    WinsockEscucha escucha;
    Winsock servidor;
    Winsock cliente;
    std::vector<quint32> solicitudes;
    // Read at each request, so a test can still change it after SetUp has connected the handler.
    bool aceptar = true;
};

TEST_F(WinsockTest, ConectaEnviaRecibeYCierraConSusEventos)
{
    int conectado = 0;
    QObject::connect(&cliente, &Winsock::ConnectEvent, [&] { ++conectado; });
    std::vector<std::pair<qint64, qint64>> progreso;
    QObject::connect(&cliente, &Winsock::SendProgress, [&](qint64 enviados, qint64 pendientes) {
        progreso.emplace_back(enviados, pendientes);
    });
    EXPECT_EQ(cliente.State(), Winsock::sckClosed);
    cliente.Connect(u"127.0.0.1"_s, escucha.LocalPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return conectado == 1; }, 5000));
    EXPECT_EQ(cliente.State(), Winsock::sckConnected);
    ASSERT_EQ(solicitudes.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.State() == Winsock::sckConnected; }));
    EXPECT_EQ(servidor.RemoteHostIP(), u"127.0.0.1"_s);

    QByteArray llegado;
    // TCP may split one send into several arrivals, so the pieces are appended and the test waits
    // for the whole.
    QObject::connect(&servidor, &Winsock::DataArrival,
                     [&](qint64 total) { llegado += servidor.GetData(total); });
    // The length is given because the first byte is 0: read as a C string, this would be empty.
    // The 11 bytes are 3 binary ones, a space, "bytes" and CR LF.
    const QByteArray bytes("\x00\xff\x81 bytes\r\n", 11);
    ASSERT_TRUE(cliente.SendData(bytes));
    ASSERT_TRUE(QTest::qWaitFor([&] { return llegado == bytes; }, 5000));
    ASSERT_FALSE(progreso.empty());
    EXPECT_EQ(progreso.back().second, 0);
    // The first figure of a report counts the bytes since the report before, not a running total:
    // reports of 4 and 7 would add up to 11.
    qint64 enviados = 0;
    for (const auto& [n, pendientes] : progreso)
        enviados += n;
    EXPECT_EQ(enviados, bytes.size());

    // Text goes through the codec given, and no other.
    cliente.Codec([](const QString& t) { return t.toUtf8(); },
                  [](const QByteArray& b) { return QString::fromUtf8(b); });
    llegado.clear();
    ASSERT_TRUE(cliente.SendData(u"ñ"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return llegado == "\xc3\xb1"; }, 5000));

    int cierres = 0;
    QObject::connect(&servidor, &Winsock::CloseEvent, [&] { ++cierres; });
    QObject::connect(&cliente, &Winsock::CloseEvent, [&] { ++cierres; });
    cliente.Close();
    EXPECT_EQ(cliente.State(), Winsock::sckClosed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cierres == 1; }, 5000));
    EXPECT_EQ(servidor.State(), Winsock::sckClosing);
    // Leaves time for a second CloseEvent to show up; the wait above ends at the first one and
    // could not notice it.
    QTest::qWait(50);
    EXPECT_EQ(cierres, 1); // our own Close raises nothing of ours
}

TEST_F(WinsockTest, EnviarSinConexionFallaConDescripcionYUnaLlamadaRechazadaEsUnError)
{
    EXPECT_FALSE(cliente.SendData(QByteArray("x")));
    EXPECT_FALSE(cliente.ErrorDescription().isEmpty());

    // Listening and closing again yields a port number on which nobody answers, so the connection
    // below is refused.
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
    const quint16 puerto = cerrado.serverPort();
    cerrado.close();
    QString descripcion;
    QObject::connect(&cliente, &Winsock::Error,
                     [&](int, const QString& texto) { descripcion = texto; });
    cliente.Connect(u"127.0.0.1"_s, puerto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cliente.State() == Winsock::sckError; }, 5000));
    EXPECT_FALSE(descripcion.isEmpty());
    EXPECT_EQ(descripcion, cliente.ErrorDescription());
}

TEST_F(WinsockTest, UnaLlamadaQueNadieAceptaEnSuEventoSeCuelga)
{
    aceptar = false;
    // A plain Qt socket makes the call, so the hang-up is observed from outside the classes under
    // test.
    QTcpSocket llamada;
    llamada.connectToHost(u"127.0.0.1"_s, escucha.LocalPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return solicitudes.size() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return llamada.state() == QAbstractSocket::UnconnectedState; }, 5000));
    // The request is gone once its event is over.
    EXPECT_FALSE(servidor.Accept(escucha, solicitudes[0]));
    EXPECT_EQ(servidor.State(), Winsock::sckClosed);
}

TEST_F(WinsockTest, LoQueLlegaAntesDeAceptarYLoQueSeDejaSinLeerAvisaOtraVez)
{
    aceptar = false;
    QTcpSocket llamada;
    llamada.connectToHost(u"127.0.0.1"_s, escucha.LocalPort);
    ASSERT_TRUE(llamada.waitForConnected(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return solicitudes.size() == 1; }, 5000));
    // A second call: the handler waits for its bytes before accepting.
    QObject::disconnect(&escucha, &WinsockEscucha::ConnectionRequest, nullptr, nullptr);
    QObject::connect(&escucha, &WinsockEscucha::ConnectionRequest, &escucha, [&](quint32 id) {
        // Runs the event loop inside the request's event, so the caller's bytes can arrive while
        // the call is still waiting to be accepted.
        QTest::qWait(200);
        servidor.Accept(escucha, id);
    });
    QTcpSocket segunda;
    segunda.connectToHost(u"127.0.0.1"_s, escucha.LocalPort);
    ASSERT_TRUE(segunda.waitForConnected(5000));
    segunda.write("abcdef");
    segunda.flush();

    QByteArray llegado;
    int eventos = 0;
    // Taking 2 of the 6 bytes at a time gives "ab", "cd" and "ef". The caller sends nothing more,
    // so the later events have to come from the bytes left unread, and at least three are needed.
    QObject::connect(&servidor, &Winsock::DataArrival, [&](qint64) {
        ++eventos;
        llegado += servidor.GetData(2); // leaves the rest waiting
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return llegado == "abcdef"; }, 5000));
    EXPECT_GE(eventos, 3);
}

} // namespace
