#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <QString>

// A connection to `puerto` on loopback for the accepted socket `cliente`, both without Nagle's
// delay, so packets are passed on whole, each in one write. -1 when it cannot connect.
inline int ConectarSinDemora(int cliente, quint16 puerto)
{
    const int servidor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    direccion.sin_port = htons(puerto);
    const int sinDemora = 1;
    setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &sinDemora, sizeof sinDemora);
    setsockopt(servidor, IPPROTO_TCP, TCP_NODELAY, &sinDemora, sizeof sinDemora);
    if (connect(servidor, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0) {
        close(servidor);
        return -1;
    }
    return servidor;
}

// Listens on a free loopback port and hands each connection to `atender` on a thread of its
// own, which owns the socket. Declared last in its owner, so it stops, and waits for every
// connection's thread, before the owner's other members go.
class EscuchaLocal
{
public:
    explicit EscuchaLocal(std::function<void(int cliente)> atender)
        : m_atender(std::move(atender))
    {
        m_escucha = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in direccion{};
        direccion.sin_family = AF_INET;
        direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_escucha, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion);
        listen(m_escucha, 8);
        socklen_t largo = sizeof direccion;
        getsockname(m_escucha, reinterpret_cast<sockaddr*>(&direccion), &largo);
        m_puerto = ntohs(direccion.sin_port);
        m_aceptar = std::thread([this] { Aceptar(); });
    }

    ~EscuchaLocal()
    {
        m_fin = true;
        m_aceptar.join();
        for (std::thread& hilo : m_hilos)
            hilo.join();
        close(m_escucha);
    }

    EscuchaLocal(const EscuchaLocal&) = delete;
    EscuchaLocal& operator=(const EscuchaLocal&) = delete;

    QString Puerto() const { return QString::number(m_puerto); }
    /// The owner is going: connection threads end their loops.
    bool Terminando() const { return m_fin; }

private:
    void Aceptar()
    {
        while (!m_fin) {
            pollfd espera{m_escucha, POLLIN, 0};
            if (poll(&espera, 1, 100) <= 0)
                continue;
            const int cliente = accept(m_escucha, nullptr, nullptr);
            if (cliente < 0)
                continue;
            m_hilos.emplace_back([this, cliente] { m_atender(cliente); });
        }
    }

    std::function<void(int)> m_atender;
    int m_escucha = -1;
    quint16 m_puerto = 0;
    std::atomic<bool> m_fin = false;
    std::thread m_aceptar;
    std::vector<std::thread> m_hilos;
};
