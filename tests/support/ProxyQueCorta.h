#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QString>

#include "support/BaseDePrueba.h"
#include "support/EscuchaLocal.h"

/// A connection string to the test server's `base` through `puerto`.
inline QString CadenaHacia(const QString& puerto, const DatosServidor& datos, const QString& base)
{
    using namespace Qt::StringLiterals;
    return u"driver={MySQL ODBC 5.1 Driver};server=127.0.0.1;uid="_s + datos.usuario + u";pwd="_s
        + datos.contrasena + u";database="_s + base + u";port="_s + puerto;
}

// Forwards each connection to the test server; once armed, lets the client's packet that
// holds `marca` reach the server and then drops the connection before the answer.
class ProxyQueCorta
{
public:
    ProxyQueCorta() = default;

    QString Puerto() const { return m_escucha.Puerto(); }

    /// `saltar`: how many packets holding `marca` pass first.
    void Cortar(const QByteArray& marca, int saltar = 0)
    {
        std::lock_guard bloqueo(m_mutex);
        m_marca = marca;
        m_saltar = saltar;
        m_tragar = false;
    }

    /// Like `Cortar`, but the packet never reaches the server: it hears the connection close.
    void Tragar(const QByteArray& marca, int saltar = 0)
    {
        std::lock_guard bloqueo(m_mutex);
        m_marca = marca;
        m_saltar = saltar;
        m_tragar = true;
    }

    /// While on, new connections are closed at once, as by a server that cannot be reached.
    void Rechazar(bool rechazar) { m_rechazar = rechazar; }

private:
    void Reenviar(int cliente)
    {
        if (m_rechazar) {
            close(cliente);
            return;
        }
        const int servidor = ConectarSinDemora(cliente, BaseDePrueba::Servidor().puerto.toUShort());
        if (servidor >= 0) {
            char buffer[65536];
            while (!m_escucha.Terminando()) {
                pollfd espera[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
                if (poll(espera, 2, 100) <= 0)
                    continue;
                const int desde = (espera[0].revents != 0) ? cliente : servidor;
                const int hacia = desde == cliente ? servidor : cliente;
                const ssize_t leidos = read(desde, buffer, sizeof buffer);
                if (leidos <= 0)
                    break;
                const bool cortar =
                    desde == cliente && Corta(QByteArray::fromRawData(buffer, int(leidos)));
                if (cortar && m_tragado)
                    break;
                if (write(hacia, buffer, size_t(leidos)) != leidos)
                    break;
                if (cortar) {
                    // The server gets the statement; the client never hears back.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    break;
                }
            }
        }
        close(servidor);
        close(cliente);
    }

    bool Corta(const QByteArray& paquete)
    {
        std::lock_guard bloqueo(m_mutex);
        if (m_marca.isEmpty() || !paquete.contains(m_marca))
            return false;
        if (m_saltar > 0) {
            --m_saltar;
            return false;
        }
        m_marca.clear();
        m_tragado = m_tragar;
        return true;
    }

    std::atomic<bool> m_rechazar = false;
    bool m_tragar = false;
    int m_saltar = 0;
    bool m_tragado = false; // the packet just marked is dropped, not forwarded
    std::mutex m_mutex;
    QByteArray m_marca;
    EscuchaLocal m_escucha{[this](int cliente) { Reenviar(cliente); }};
};
