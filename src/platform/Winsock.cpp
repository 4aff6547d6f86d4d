/*
 * Wraps one QTcpSocket at a time in a state number and a small set of events. Connect creates the
 * socket and Accept takes one from WinsockEscucha; both pass it to Usar, which wires its signals,
 * and Soltar is where it is let go. Incoming bytes stay in the socket until GetData takes them,
 * and DataArrival is repeated through the event loop while some remain. The listener offers each
 * connection synchronously, so Accept has to be called inside the ConnectionRequest handler.
 */
#include "platform/Winsock.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The socket control's own error for a call in the wrong state.
constexpr int errorEstado = 40006;
const QString descripcionEstado =
    u"Protocolo o estado de conexión incorrecto para la transacción o solicitud solicitada"_s;

// An IPv4 peer seen through an IPv6 socket comes as a mapped address; this gives its plain dotted
// form.
QString DireccionLegible(const QHostAddress& direccion)
{
    bool esIPv4 = false;
    const quint32 ipv4 = direccion.toIPv4Address(&esIPv4);
    return esIPv4 ? QHostAddress(ipv4).toString() : direccion.toString();
}

} // namespace

Winsock::Winsock(QObject* parent)
    : QObject(parent)
    , m_codificar([](const QString& texto) { return texto.toLatin1(); })
    , m_decodificar([](const QByteArray& bytes) { return QString::fromLatin1(bytes); })
{ }

Winsock::~Winsock()
{
    Soltar();
}

QString Winsock::RemoteHostIP() const
{
    return m_socket ? DireccionLegible(m_socket->peerAddress()) : QString();
}

// Both functions must be callable: SendData and GetDataText call them without testing.
void Winsock::Codec(Codificador codificar, Decodificador decodificar)
{
    m_codificar = std::move(codificar);
    m_decodificar = std::move(decodificar);
}

void Winsock::Connect(const QString& host, quint16 port)
{
    RemoteHost = host;
    RemotePort = port;
    Connect();
}

void Winsock::Connect()
{
    Soltar();
    auto* socket = new QTcpSocket(this);
    // Wired before connecting starts, so no signal of the attempt is missed.
    Usar(socket);
    m_estado = sckConnecting;
    socket->connectToHost(RemoteHost, RemotePort);
}

bool Winsock::Accept(WinsockEscucha& escucha, quint32 requestID)
{
    // Taken before Soltar, so an identifier that is gone leaves the present connection untouched.
    QTcpSocket* socket = escucha.Tomar(requestID);
    if (!socket)
        return false;
    Soltar();
    // The socket was a child of the listener and would be destroyed with it.
    socket->setParent(this);
    Usar(socket);
    m_estado = sckConnected;
    RemoteHost = RemoteHostIP();
    RemotePort = socket->peerPort();
    // Bytes the peer sent before the hand-over raised no event of ours yet.
    if (socket->bytesAvailable() > 0)
        AvisarDatos();
    return true;
}

void Winsock::Usar(QTcpSocket* socket)
{
    m_socket = socket;
    // Read here only: a later LimiteLectura takes effect with the next socket.
    socket->setReadBufferSize(m_limiteLectura);
    connect(socket, &QTcpSocket::connected, this, [this] {
        m_estado = sckConnected;
        emit ConnectEvent();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        emit DataArrival(BytesReceived());
        AvisarDatos();
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64 enviados) {
        emit SendProgress(enviados, m_socket ? m_socket->bytesToWrite() : 0);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // Only an established connection raises the close event. After an error the state is
        // already sckError, so the disconnection that follows stays silent. The socket is kept,
        // and what it had received can still be read.
        if (m_estado != sckConnected)
            return;
        m_estado = sckClosing;
        emit CloseEvent();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The peer closing is the close event, not an error.
        if (error == QAbstractSocket::RemoteHostClosedError || !m_socket)
            return;
        m_estado = sckError;
        m_descripcion = m_socket->errorString();
        emit Error(int(error), m_descripcion);
    });
}

// If 100 bytes arrive and the handler reads 40, the timer raises DataArrival(60), and so on until
// none are left. The flag keeps a single timer pending, and going through the event loop avoids
// recursion.
void Winsock::AvisarDatos()
{
    // Bytes a handler left unread raise another event, as new data would.
    if (m_avisoPendiente)
        return;
    m_avisoPendiente = true;
    QTimer::singleShot(0, this, [this] {
        m_avisoPendiente = false;
        if (m_socket && m_socket->bytesAvailable() > 0)
            emit DataArrival(BytesReceived());
        // Tested again because the handler may have read everything or called Close.
        if (m_socket && m_socket->bytesAvailable() > 0)
            AvisarDatos();
    });
}

void Winsock::Soltar()
{
    m_estado = sckClosed;
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    // Forgotten and disconnected before abort, whose own signals would otherwise raise events
    // here. deleteLater is needed because this may run inside a handler of that same socket.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void Winsock::Close()
{
    Soltar();
}

// True means queued in the socket, not delivered; SendProgress reports what leaves.
bool Winsock::SendData(const QByteArray& datos)
{
    if (!m_socket || m_estado != sckConnected) {
        m_descripcion = descripcionEstado;
        return false;
    }
    if (m_socket->write(datos) != datos.size()) {
        m_descripcion = m_socket->errorString();
        return false;
    }
    return true;
}

bool Winsock::SendData(const QString& texto)
{
    return SendData(m_codificar(texto));
}

QByteArray Winsock::GetData(qint64 maximo)
{
    if (!m_socket)
        return {};
    return maximo < 0 ? m_socket->readAll() : m_socket->read(maximo);
}

QString Winsock::GetDataText(qint64 maximo)
{
    return m_decodificar(GetData(maximo));
}

qint64 Winsock::BytesReceived() const
{
    return m_socket ? m_socket->bytesAvailable() : 0;
}

WinsockEscucha::WinsockEscucha(QObject* parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &WinsockEscucha::Atender);
}

bool WinsockEscucha::Listen()
{
    if (isListening())
        close();
    // Port 0 is refused, since QTcpServer would take it as a request for any free port.
    return LocalPort != 0 && listen(QHostAddress::Any, LocalPort);
}

void WinsockEscucha::Atender()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        const quint32 id = ++m_ultima;
        m_pendientes.insert(id, socket);
        // Handlers must be connected directly: a queued one would run after the connection is
        // dropped below.
        emit ConnectionRequest(id);
        // Nobody took it within the event: the caller is hung up on.
        if (QTcpSocket* restante = m_pendientes.take(id)) {
            restante->abort();
            restante->deleteLater();
        }
    }
}

// Removes the entry, so a second call with the same identifier gives nullptr; the caller takes
// charge of the socket.
QTcpSocket* WinsockEscucha::Tomar(quint32 requestID)
{
    return m_pendientes.take(requestID);
}
