#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class WinsockEscucha;

/// A TCP client with the Windows socket control's shape: `State`, `RemoteHost`, `RemotePort`,
/// `Connect`, `Close`, `SendData`, `GetData` and its events, all on the thread it lives on.
/// It moves bytes only: text goes through the codec the caller gives (Latin-1, byte for
/// character, until one is given).
class Winsock : public QObject
{
    Q_OBJECT

public:
    enum Estado
    {
        sckClosed = 0,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    using Codificador = std::function<QByteArray(const QString&)>;
    using Decodificador = std::function<QString(const QByteArray&)>;

    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    int State() const { return m_estado; }

    QString RemoteHost;
    quint16 RemotePort = 0;
    /// The address of the peer while connected (IPv4 in dotted form).
    QString RemoteHostIP() const;

    void Codec(Codificador codificar, Decodificador decodificar);
    /// Bytes held unread before the peer is made to wait (0: no limit).
    void LimiteLectura(qint64 bytes) { m_limiteLectura = bytes; }

    /// Starts connecting to `RemoteHost`:`RemotePort`; `Connect` or `Error` follows.
    void Connect();
    void Connect(const QString& host, quint16 port);
    /// Takes over the pending connection `requestID` of `escucha`; false when it is gone.
    bool Accept(WinsockEscucha& escucha, quint32 requestID);
    /// Drops the connection at once; raises no event.
    void Close();

    /// Queues bytes for sending. False, with `ErrorDescription`, when not connected.
    bool SendData(const QByteArray& datos);
    bool SendData(const QString& texto);
    /// The waiting bytes, at most `maximo` of them (every one when negative).
    QByteArray GetData(qint64 maximo = -1);
    QString GetDataText(qint64 maximo = -1);
    qint64 BytesReceived() const;

    /// The description of the last failed call or error event.
    QString ErrorDescription() const { return m_descripcion; }

signals:
    void ConnectEvent();
    void CloseEvent();
    void DataArrival(qint64 bytesTotal);
    void Error(int numero, const QString& descripcion);
    void SendProgress(qint64 bytesSent, qint64 bytesRemaining);

private:
    void Usar(QTcpSocket* socket);
    void Soltar();
    void AvisarDatos();

    QTcpSocket* m_socket = nullptr;
    Estado m_estado = sckClosed;
    QString m_descripcion;
    bool m_avisoPendiente = false;
    qint64 m_limiteLectura = 0;
    Codificador m_codificar;
    Decodificador m_decodificar;
};

/// The listening side: each connection it accepts is announced with a request identifier
/// and waits, for that one event only, for a `Winsock` to `Accept` it; one left unaccepted
/// is closed at once.
class WinsockEscucha : public QTcpServer
{
    Q_OBJECT

public:
    explicit WinsockEscucha(QObject* parent = nullptr);

    quint16 LocalPort = 0;
    /// Listens on every address at `LocalPort`. False when the port cannot be taken.
    bool Listen();

    /// Hands over the pending connection `requestID` (nullptr when there is none).
    QTcpSocket* Tomar(quint32 requestID);

signals:
    void ConnectionRequest(quint32 requestID);

private:
    void Atender();

    quint32 m_ultima = 0;
    QHash<quint32, QTcpSocket*> m_pendientes;
};
