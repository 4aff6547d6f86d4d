/*
 * Tests the station-to-station chat over real loopback TCP connections, plus the signal that
 * flashes and beeps when a message arrives unseen. The fixture puts two stations and a free port
 * into the shared program data, then each chat test plays the other station with a socat process
 * or a QTcpSocket and compares exact bytes, transcripts, window titles and scripted dialogs.
 * Sockets, windows and test share one thread, so progress depends on waits that run the event
 * loop, and on flushing deferred deletes before checking that a window is gone. The signal's own
 * tests use no sockets or timers: they replace its callbacks with counters and call Tick()
 * directly.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/Winsock.h"
#include "shell/FrmConversar.h"
#include "shell/FrmPrincipal.h"
#include "shell/Mensajeria.h"
#include "shell/RegistroPrincipal.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The title is written without an accent and the message with one. Tests match the title whole and
// the message as a prefix, so both spellings must agree with the program's to the letter.
const QString tituloErrorEnvio = u"Error de Conexion"_s;
const QString textoErrorEnvio = u"Error de Conexión al otro PC, elige otro.\r\n"_s;

// Binding to port 0 makes the system pick an unused port. The probing server closes on return, so
// nothing reserves the number; it is merely free at that moment, ready for either the program or
// socat to listen on.
quint16 PuertoLibre()
{
    QTcpServer prueba;
    prueba.listen(QHostAddress::LocalHost, 0);
    return prueba.serverPort();
}

// The other station: socat between the socket and its standard input and output.
class Socat
{
public:
    explicit Socat(const QStringList& argumentos)
    {
        m_proceso.setProgram(u"socat"_s);
        m_proceso.setArguments(argumentos);
        m_proceso.start();
        // This proves only that the process was launched, not that it is already listening or
        // connected. Callers still have to wait or retry. EXPECT is used because ASSERT macros
        // cannot return from a constructor.
        EXPECT_TRUE(m_proceso.waitForStarted());
    }

    ~Socat()
    {
        // A QProcess should not be destroyed while its program runs, so the process is killed and
        // then reaped here. This also covers tests that leave early through a failed ASSERT.
        m_proceso.kill();
        m_proceso.waitForFinished();
    }

    // Calls the listener on `puerto`.
    static std::unique_ptr<Socat> Llamar(quint16 puerto)
    {
        return std::make_unique<Socat>(QStringList{u"-"_s, u"TCP:127.0.0.1:%1"_s.arg(puerto)});
    }

    // Waits for a call on `puerto`.
    static std::unique_ptr<Socat> Esperar(quint16 puerto)
    {
        // `reuseaddr` lets socat bind a port that still has recently closed connections lingering
        // on it. With TCP-LISTEN it takes one call and exits when that connection ends, which
        // Termina() relies on.
        return std::make_unique<Socat>(
            QStringList{u"-"_s, u"TCP-LISTEN:%1,reuseaddr,bind=127.0.0.1"_s.arg(puerto)});
    }

    void Escribir(const QByteArray& bytes)
    {
        m_proceso.write(bytes);
        // Waits for the bytes to reach socat's input pipe, not the chat window. The caller must
        // still run the event loop, as the fixture's Recibido() does, before looking at the
        // transcript.
        m_proceso.waitForBytesWritten();
    }

    // What arrived from the program, once at least `cuantos` bytes have.
    QByteArray Recibido(qsizetype cuantos)
    {
        (void)QTest::qWaitFor(
            [&] {
                // The buffer is kept between calls, so `cuantos` counts from the start of the
                // connection and not from the last call. Three sends of 6, 2 and 3 bytes are
                // awaited as 6, 8 and 11. On timeout the partial data is returned, so the caller's
                // comparison shows what is missing.
                m_recibido += m_proceso.readAllStandardOutput();
                return m_recibido.size() >= cuantos;
            },
            5000);
        return m_recibido;
    }

    // Waits for socat to exit by itself, without running the program's event loop, so the program
    // must already have closed its socket. QProcess also returns false when it has already noted
    // the exit, so call this once.
    bool Termina() { return m_proceso.waitForFinished(5000); }

    // Hangs up: the program sees the other side close.
    void Colgar()
    {
        // Ending the process makes the system close its socket, which is how the program learns of
        // the hang-up.
        m_proceso.terminate();
        m_proceso.waitForFinished();
    }

private:
    QProcess m_proceso;
    QByteArray m_recibido;
};

// Shared setup for the window and messaging tests. Stations and port live in global program data,
// so SetUp() has to finish before a test creates a window or a Mensajeria.
class ConversarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistroConexion local;
        local.Codigo = u"002"_s;
        local.Servidor = u"127.0.0.1"_s;
        RegistroConexion otra;
        otra.Codigo = u"007"_s;
        otra.Servidor = u"192.0.2.7"_s;
        modModulo::Conexiones.append(local);
        modModulo::Conexiones.append(otra);
        modModulo::NumeroConexiones = 2;
        // Selects the station with code 002, the label the tests expect before each line sent. The
        // second station only fills the address list; no test calls it.
        modModulo::ConexionActual = 1;
        puerto = PuertoLibre();
        PonerPuerto(QString::number(puerto));
    }

    void TearDown() override
    {
        // Catches heap windows that a test left open. Closing only queues their deletion, so the
        // pointers in this list stay usable during the loop, and the flush below then destroys
        // them before the fixture's members go.
        for (QWidget* ventana : QApplication::topLevelWidgets())
            if (qobject_cast<FrmConversar*>(ventana))
                ventana->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void PonerPuerto(const QString& valor)
    {
        // A failed ASSERT leaves only this helper: the calling test carries on with the old port.
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
            u"UPDATE dato SET Valor=? WHERE Dato='PuertoMensajeria'"_s, {valor}));
        // The program works from loaded values, so changing the row has no effect until the data
        // is read again.
        CargarDatos();
    }

    // Waits until the chat has `cuantas` windows open.
    bool Abiertas(Mensajeria& chat, int cuantas)
    {
        // The count must match exactly, not just be reached. Waiting runs the event loop, which is
        // what lets the listener accept the call and open its window.
        return QTest::qWaitFor([&] { return chat.Ventanas().size() == cuantas; }, 5000);
    }

    // A window that called the station waiting on the chat port and got through.
    FrmConversar* Llamar(FrmConversar* ventana)
    {
        ventana->IpRemota->setEditText(u"127.0.0.1"_s);
        // Socat may not be listening yet when its process has started, and a refused call is not
        // repeated by itself. Twenty tries of up to 250 ms give it about five seconds. The window
        // is returned even if all fail, so callers assert the socket state first.
        for (int intento = 0; intento < 20; ++intento) {
            ventana->Conectar();
            if (QTest::qWaitFor([&] { return ventana->Sock1->State() == Winsock::sckConnected; },
                                250))
                break;
        }
        return ventana;
    }

    // Compares the whole transcript, so a test with several messages must pass everything shown so
    // far, not just the latest line.
    static bool Recibido(FrmConversar* ventana, const QString& transcripcion)
    {
        return QTest::qWaitFor([&] { return ventana->Transcripcion() == transcripcion; }, 5000);
    }

    // Order matters: the session is built from the database, so `bd` must come first and is
    // destroyed after it. `principal` is a member so that it outlives the local Mensajeria objects
    // given its address.
    BaseDePrueba bd{44};
    SesionDePrueba sesion{bd};
    DialogosGuionados guion;
    quint16 puerto = 0;
    QWidget principal;
};

TEST_F(ConversarTest, LaVentanaAbreDesconectadaConLasDireccionesDeLasConexiones)
{
    FrmConversar ventana;
    EXPECT_EQ(ventana.windowTitle(), u"Desconectado"_s);
    ASSERT_EQ(ventana.IpRemota->count(), 2);
    EXPECT_EQ(ventana.IpRemota->itemText(0), u"127.0.0.1"_s);
    EXPECT_EQ(ventana.IpRemota->itemText(1), u"192.0.2.7"_s);
    EXPECT_FALSE(ventana.ChkSonido->isChecked());
    EXPECT_FALSE(ventana.Timer->isActive());
    // The window lives on the stack, so closing it must not queue a delete for it. Other tests
    // with local windows switch the attribute off for the same reason.
    ventana.setAttribute(Qt::WA_DeleteOnClose, false);
}

TEST_F(ConversarTest, EnviarPoneElTextoYCrLfEnElCableEnWindows1252)
{
    const auto otra = Socat::Esperar(puerto);
    FrmConversar* ventana = Llamar(new FrmConversar);
    ASSERT_EQ(ventana->Sock1->State(), Winsock::sckConnected);
    EXPECT_EQ(ventana->windowTitle(), u"(127.0.0.1)"_s);

    struct Caso
    {
        QString texto;
        QByteArray cable;
        QString linea;
    };
    // The bytes on the wire are Windows-1252: ñ is the single byte f1, where UTF-8 would give two.
    // An empty text still sends the line ending and still adds a labelled line.
    const Caso casos[] = {
        {u"hola"_s, QByteArray::fromHex("686f6c610d0a"), u"002->hola\r\n"_s},
        {QString(), QByteArray::fromHex("0d0a"), u"002->\r\n"_s},
        {u"ñ"_s, QByteArray::fromHex("f10d0a"), u"002->ñ\r\n"_s},
    };
    QByteArray cable;
    QString transcripcion;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        ventana->Texto->setText(caso.texto);
        QTest::keyClick(ventana->Texto, Qt::Key_Return);
        // Both expectations accumulate, because the received buffer and the transcript keep
        // everything since the connection opened.
        cable += caso.cable;
        transcripcion += caso.linea;
        EXPECT_EQ(otra->Recibido(cable.size()), cable);
        EXPECT_EQ(ventana->Transcripcion(), transcripcion);
        EXPECT_TRUE(ventana->Texto->text().isEmpty());
    }
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ConversarTest, UnaLlamadaEntranteAbreUnaVentanaQueLaAceptaYMuestraLoRecibido)
{
    Mensajeria chat(&principal);
    ASSERT_TRUE(chat.Escuchar());
    const auto otra = Socat::Llamar(puerto);
    ASSERT_TRUE(Abiertas(chat, 1));
    FrmConversar* ventana = chat.Primera();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), u"(127.0.0.1)"_s);
    EXPECT_EQ(ventana->IpRemota->currentText(), u"127.0.0.1"_s);

    struct Caso
    {
        QByteArray cable;
        QString mostrado;
    };
    // The label marks each read from the socket, not each line, so two lines arriving together
    // share one.
    const Caso casos[] = {
        {QByteArray::fromHex("f10d0a"), u"127.0.0.1->ñ\r\n"_s},
        // two messages in one piece: one label
        {"uno\r\ndos\r\n", u"127.0.0.1->uno\r\ndos\r\n"_s},
        // never taken for markup
        {"<b>x</b>&amp;\r\n", u"127.0.0.1-><b>x</b>&amp;\r\n"_s},
    };
    QString transcripcion;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cable.toStdString());
        otra->Escribir(caso.cable);
        transcripcion += caso.mostrado;
        // Waiting here also keeps the cases apart. If the next write went out before this one was
        // read, both could arrive in a single read and show one label instead of two.
        EXPECT_TRUE(Recibido(ventana, transcripcion)) << ventana->Transcripcion();
    }
    // The transcript keeps CR LF, while QPlainTextEdit gives back its line breaks as a bare LF.
    // This checks that the tags are displayed as literal text in the widget too.
    EXPECT_TRUE(ventana->Mensajes->toPlainText().endsWith(u"127.0.0.1-><b>x</b>&amp;\n"_s));

    // And the answer goes back the same way.
    ventana->Texto->setText(u"sí"_s);
    ventana->EnviarTexto();
    // Four bytes: s, í as the single byte ed, CR and LF.
    EXPECT_EQ(otra->Recibido(4), QByteArray("s\xed\r\n"));
}

TEST_F(ConversarTest, UnaLlamadaMientrasLaPrimeraHablaAbreOtraVentanaYLasSiguientesTambien)
{
    Mensajeria chat(&principal);
    ASSERT_TRUE(chat.Escuchar());
    const auto primera = Socat::Llamar(puerto);
    ASSERT_TRUE(Abiertas(chat, 1));
    FrmConversar* uno = chat.Primera();
    primera->Escribir("de la primera\r\n");
    ASSERT_TRUE(Recibido(uno, u"127.0.0.1->de la primera\r\n"_s));

    auto segunda = Socat::Llamar(puerto);
    ASSERT_TRUE(Abiertas(chat, 2));
    // New windows go at the end of the list, so index 1 is the second caller's and index 0 remains
    // the first's.
    FrmConversar* dos = chat.Ventanas()[1];
    EXPECT_NE(dos, uno);
    segunda->Escribir("de la segunda\r\n");
    ASSERT_TRUE(Recibido(dos, u"127.0.0.1->de la segunda\r\n"_s));
    EXPECT_EQ(uno->Transcripcion(), u"127.0.0.1->de la primera\r\n"_s);

    dos->close();
    // Runs the queued delete now, so that the count is checked with the window really gone. The
    // third call then takes index 1 again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Abiertas(chat, 1));
    EXPECT_EQ(chat.Primera(), uno);

    const auto tercera = Socat::Llamar(puerto);
    ASSERT_TRUE(Abiertas(chat, 2));
    FrmConversar* tres = chat.Ventanas()[1];
    tercera->Escribir("de la tercera\r\n");
    EXPECT_TRUE(Recibido(tres, u"127.0.0.1->de la tercera\r\n"_s));
    EXPECT_EQ(uno->Transcripcion(), u"127.0.0.1->de la primera\r\n"_s);

    // The first one still talks to its own caller.
    uno->Texto->setText(u"sigo aquí"_s);
    uno->EnviarTexto();
    EXPECT_EQ(primera->Recibido(11), QByteArray("sigo aqu\xed\r\n"));
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ConversarTest, LaUndecimaLlamadaSimultaneaSeCuelgaSinVentana)
{
    Mensajeria chat(&principal);
    ASSERT_TRUE(chat.Escuchar());
    std::vector<std::unique_ptr<QTcpSocket>> llamadas;
    for (int i = 0; i < Mensajeria::EntrantesMaximas; ++i) {
        llamadas.push_back(std::make_unique<QTcpSocket>());
        llamadas.back()->connectToHost(u"127.0.0.1"_s, puerto);
        // Waiting for each window before the next call ensures that the limit is filled exactly
        // when the extra call is made.
        ASSERT_TRUE(Abiertas(chat, i + 1));
    }
    QTcpSocket undecima;
    undecima.connectToHost(u"127.0.0.1"_s, puerto);
    // The system completes the connection before the program can turn it down, so a refusal
    // appears as a disconnect. The wait cannot succeed too early, since connectToHost() has
    // already taken the socket out of the unconnected state.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return undecima.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(chat.Ventanas().size(), Mensajeria::EntrantesMaximas);
    for (const auto& llamada : llamadas)
        EXPECT_EQ(llamada->state(), QAbstractSocket::ConnectedState);

    // A window closed makes room for the next call.
    chat.Ventanas()[3]->close();
    QTcpSocket otra;
    otra.connectToHost(u"127.0.0.1"_s, puerto);
    EXPECT_TRUE(Abiertas(chat, Mensajeria::EntrantesMaximas));
    // A refused call also looks connected for a moment. The pause leaves time for a hang-up to
    // arrive before the state is checked.
    QTest::qWait(100);
    EXPECT_EQ(otra.state(), QAbstractSocket::ConnectedState);
}

TEST_F(ConversarTest, UnEventoDeRecepcionLeeComoMucho64KiB)
{
    Mensajeria chat(&principal);
    ASSERT_TRUE(chat.Escuchar());
    QTcpSocket otra;
    otra.connectToHost(u"127.0.0.1"_s, puerto);
    ASSERT_TRUE(Abiertas(chat, 1));
    FrmConversar* ventana = chat.Primera();
    // 2600 lines of 80 bytes make 208000 bytes. At 65536 per read that takes at least four reads,
    // hence the minimum of four pieces below.
    const QByteArray mucho = (QByteArray(78, 'x') + "\r\n").repeated(2600); // ~200 KiB
    otra.write(mucho);
    // Counts the letter x instead of comparing text, because the labels fall wherever the reads
    // happened to split the data. The label itself has no x, so the total is reached only when
    // everything has arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ventana->Transcripcion().count(u'x') == mucho.count('x'); }, 10000));
    const QStringList piezas = ventana->Transcripcion().split(u"127.0.0.1->"_s, Qt::SkipEmptyParts);
    EXPECT_GE(piezas.size(), 4);
    // Splitting at the label leaves one piece per read. The data is ASCII, so characters and bytes
    // count the same.
    for (const QString& pieza : piezas)
        EXPECT_LE(pieza.size(), FrmConversar::LecturaMaxima);
}

TEST_F(ConversarTest, ElOtroCuelgaYLaVentanaLoDiceYSeDescarga)
{
    Mensajeria chat(&principal);
    ASSERT_TRUE(chat.Escuchar());
    const auto otra = Socat::Llamar(puerto);
    ASSERT_TRUE(Abiertas(chat, 1));
    QPointer<FrmConversar> ventana = chat.Primera();
    // The answer must be queued before the hang-up, because the dialog opens from inside the wait
    // below, where the test cannot step in.
    guion.Responder(Respuesta::Aceptar);
    otra->Colgar();
    // The QPointer turns null when the window is destroyed. qWaitFor() also delivers deferred
    // deletes, so no separate flush is needed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ventana.isNull(); }, 5000));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"El otro PC cerro la conexion"_s);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Cierre de Conexion"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
}

TEST_F(ConversarTest, CerrarCuelgaAlOtroSinAvisoPropio)
{
    const auto otra = Socat::Esperar(puerto);
    QPointer<FrmConversar> ventana = Llamar(new FrmConversar);
    ASSERT_EQ(ventana->Sock1->State(), Winsock::sckConnected);
    ventana->show();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    QTest::keyClick(ventana->Texto, Qt::Key_Escape);
    // The Escape key closes the window but only queues its deletion; this carries it out before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull());
    EXPECT_TRUE(otra->Termina()); // socat ends when the connection closes
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ConversarTest, EnviarSinConexionAvisaYConservaLaLineaYElTexto)
{
    FrmConversar ventana;
    ventana.setAttribute(Qt::WA_DeleteOnClose, false);
    guion.Responder(Respuesta::Aceptar);
    ventana.Texto->setText(u"¿hay alguien?"_s);
    ventana.Enviar->click();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].titulo, tituloErrorEnvio);
    // The socket's description follows the fixed text and its wording is not pinned, so only the
    // prefix and the extra length are checked.
    EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(textoErrorEnvio));
    EXPECT_GT(guion.Vistos()[0].texto.size(), textoErrorEnvio.size()); // with the description
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
    EXPECT_EQ(ventana.Transcripcion(), u"002->¿hay alguien?\r\n"_s);
    // After a failed send the text stays in the box for another try, although the line is already
    // in the transcript. A successful send empties the box.
    EXPECT_EQ(ventana.Texto->text(), u"¿hay alguien?"_s);
}

TEST_F(ConversarTest, SinPuertoValidoNoSeEscuchaNiSeLlamaYNadaSeDice)
{
    // Covers text, a missing value and numbers outside 1 to 65535. 70000 matters because cutting
    // it to 16 bits would give 4464, a usable port, so the range has to be checked before
    // narrowing.
    const QString valores[] = {u"abc"_s, QString(), u"70000"_s, u"0"_s, u"-5"_s};
    for (const QString& valor : valores) {
        SCOPED_TRACE(valor);
        PonerPuerto(valor);
        Mensajeria chat(&principal);
        EXPECT_FALSE(chat.Escuchar());
        EXPECT_FALSE(chat.Escucha->isListening());
        FrmConversar ventana;
        ventana.setAttribute(Qt::WA_DeleteOnClose, false);
        ventana.IpRemota->setEditText(u"127.0.0.1"_s);
        QTest::keyClick(ventana.IpRemota->lineEdit(), Qt::Key_Return);
        // Gives a call that was wrongly started time to change the title.
        QTest::qWait(50);
        EXPECT_EQ(ventana.windowTitle(), u"Desconectado"_s);
    }
    // The loop covered bad values in the row; this covers the row not existing at all.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM dato WHERE Dato='PuertoMensajeria'"_s));
    CargarDatos();
    Mensajeria chat(&principal);
    EXPECT_FALSE(chat.Escuchar());
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ConversarTest, UnMensajeEnLaVentanaInactivaLlamaLaAtencionYEnLaActivaNo)
{
    Mensajeria chat(&principal);
    ASSERT_TRUE(chat.Escuchar());
    // The main window is shown and made active first, so that the chat window opened by the call
    // is inactive and the message has to raise the signal.
    principal.show();
    const auto otra = Socat::Llamar(puerto);
    ASSERT_TRUE(Abiertas(chat, 1));
    FrmConversar* ventana = chat.Primera();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    EXPECT_FALSE(ventana->VentanaActiva());
    EXPECT_FALSE(ventana->Timer->isActive());

    otra->Escribir("hola\r\n");
    ASSERT_TRUE(Recibido(ventana, u"127.0.0.1->hola\r\n"_s));
    EXPECT_TRUE(ventana->Timer->isActive());
    EXPECT_EQ(ventana->Timer->interval(), SenalAtencion::IntervaloRapido);

    // A tick flashes; the activated window stops at its next tick, caption normal.
    ventana->Atencion().Tick();
    EXPECT_NE(ventana->windowTitle(), ventana->Caption());
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    EXPECT_TRUE(ventana->VentanaActiva());
    ventana->Atencion().Tick();
    EXPECT_FALSE(ventana->Timer->isActive());
    EXPECT_EQ(ventana->windowTitle(), u"(127.0.0.1)"_s);

    otra->Escribir("otra vez\r\n");
    ASSERT_TRUE(Recibido(ventana, u"127.0.0.1->hola\r\n127.0.0.1->otra vez\r\n"_s));
    EXPECT_FALSE(ventana->Timer->isActive());
}

TEST_F(ConversarTest, ElEstadoDeSonidoSeGuardaAlCerrarYLoTomaLaSiguienteVentana)
{
    Registro registro;
    // With true first, the second pass has a stored 1 to overwrite, so saving only the checked
    // state would fail the test.
    for (const bool sonido : {true, false}) {
        SCOPED_TRACE(sonido);
        auto* ventana = new FrmConversar;
        ventana->ChkSonido->setChecked(sonido);
        ventana->CmdCerrar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(registro.GetSetting(u"Mensajes"_s, u"ActivarSonido"_s), sonido ? u"1"_s : u"0"_s);
        FrmConversar siguiente;
        siguiente.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(siguiente.ChkSonido->isChecked(), sonido);
    }
}

TEST_F(ConversarTest, ElMenuAbreLaPrimeraYLuegoNuevasYLaPrincipalSoloDescargaLaPrimera)
{
    RegistrarVentanasPrincipal();
    auto* marco = new FrmPrincipal(ImpresorasSistema{});
    marco->setAttribute(Qt::WA_DeleteOnClose);
    // The main window brings its own Mensajeria, already listening on the configured port; the
    // test only looks it up.
    auto* chat = Servicio<Mensajeria>::Actual();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->Escucha->isListening());
    EXPECT_EQ(chat->Escucha->serverPort(), puerto);

    ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmConversar"_s));
    QPointer<FrmConversar> primera = chat->Primera();
    ASSERT_FALSE(primera.isNull());
    ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmConversar"_s));
    ASSERT_EQ(chat->Ventanas().size(), 2);
    QPointer<FrmConversar> segunda = chat->Ventanas()[1];
    EXPECT_NE(segunda, primera);

    ASSERT_TRUE(marco->close());
    // Destroys the main window, and its messaging service goes with it, so `chat` must not be used
    // from here on. The second window outlives both and has to keep working without them until
    // TearDown() closes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primera.isNull());
    ASSERT_FALSE(segunda.isNull());
    EXPECT_TRUE(segunda->isVisible());
    EXPECT_EQ(Servicio<Mensajeria>::Actual(), nullptr);
}

// The attention signal, on a clock the test drives.
class SenalAtencionTest : public ::testing::Test
{
protected:
    // The callbacks refer to members declared further down, which are not yet initialized while
    // `senal` is being built. This works as long as construction only stores them and calls none.
    SenalAtencion senal{{
        .Programar = [this](int ms) { intervalos.push_back(ms); },
        .Invertir =
            [this] {
                invertido = !invertido;
                ++inversiones;
            },
        .Pitar = [this] { ++pitidos; },
        .Activa = [this] { return activa; },
        .Sonido = [this] { return sonido; },
    }};
    std::vector<int> intervalos;
    bool invertido = false;
    int inversiones = 0;
    int pitidos = 0;
    bool activa = false;
    bool sonido = false;
};

// A burst is 16 ticks: the first 15 ask for another 20 ms and the 16th for a 10000 ms pause,
// setting the count back to 0. Each tick inverts the caption, so it is inverted on odd ticks and
// normal again on the 16th, before the pause. Two bursts give 32 inversions.
TEST_F(SenalAtencionTest, DieciseisTicksA20MsLuegoDiezSegundosYElCaptionNormal)
{
    senal.Iniciar();
    ASSERT_EQ(intervalos, std::vector<int>{20});
    for (int rafaga = 0; rafaga < 2; ++rafaga) {
        SCOPED_TRACE(rafaga);
        for (int tick = 1; tick <= 16; ++tick) {
            senal.Tick();
            EXPECT_EQ(intervalos.back(), tick < 16 ? 20 : 10000) << tick;
            EXPECT_EQ(invertido, tick % 2 == 1) << tick;
        }
        EXPECT_EQ(senal.Parpadeos(), 0);
    }
    EXPECT_EQ(inversiones, 32);
    EXPECT_EQ(pitidos, 0);
}

TEST_F(SenalAtencionTest, LaActivacionLaDetieneEnElSiguienteTickSinReiniciarLaCuenta)
{
    senal.Iniciar();
    for (int i = 0; i < 5; ++i)
        senal.Tick();
    activa = true;
    senal.Tick();
    // An interval of 0 is how the signal asks for the timer to stop. Activation is noticed only
    // when a tick asks for it, and that tick neither inverts the caption nor adds to the count.
    EXPECT_EQ(intervalos.back(), 0);
    EXPECT_EQ(inversiones, 5);
    EXPECT_EQ(senal.Parpadeos(), 5);
    // A new message in an inactive window: the burst goes on from where it was.
    activa = false;
    senal.Iniciar();
    // The count was left at 5, so 11 more ticks complete the 16 and bring the long pause. Had it
    // restarted, the last interval would still be 20.
    for (int i = 0; i < 11; ++i)
        senal.Tick();
    EXPECT_EQ(intervalos.back(), 10000);
}

TEST_F(SenalAtencionTest, ConSonidoCadaTickPita)
{
    sonido = true;
    senal.Iniciar();
    // Twenty ticks run past the end of the first burst, so the tick that starts the pause is shown
    // to beep as well. The tick in an active window stays silent.
    for (int i = 0; i < 20; ++i)
        senal.Tick();
    EXPECT_EQ(pitidos, 20);
    activa = true;
    senal.Tick();
    EXPECT_EQ(pitidos, 20);
}

} // namespace
