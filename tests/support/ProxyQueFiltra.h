#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <QString>

#include "support/BaseDePrueba.h"
#include "support/EscuchaLocal.h"
#include "support/ProxyQueCorta.h" // CadenaHacia

// Forwards each connection to the test server, reading the client's side packet by packet.
// A command that holds a character of four UTF-8 bytes (emoji) or an encoded surrogate never
// reaches the server: the connection is dropped instead and counted. Such a value bound to a
// kept statement has brought MariaDB down, and the test server is shared by every test: code
// under test that fails to refuse one must fail its own test only.
class ProxyQueFiltra
{
public:
    ProxyQueFiltra() = default;

    ProxyQueFiltra(const ProxyQueFiltra&) = delete;
    ProxyQueFiltra& operator=(const ProxyQueFiltra&) = delete;

    QString Puerto() const { return m_escucha.Puerto(); }

    /// Commands held back (and their connections dropped) for such a character.
    int Detenidos() const { return m_detenidos; }

private:
    using Bytes = std::vector<unsigned char>;

    static bool Continuacion(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

    static bool TieneAnchos(const unsigned char* p, std::size_t n)
    {
        for (std::size_t i = 0; i + 2 < n; ++i) {
            if (p[i] >= 0xF0 && p[i] <= 0xF4 && i + 3 < n && Continuacion(p[i + 1])
                && Continuacion(p[i + 2]) && Continuacion(p[i + 3]))
                return true;
            if (p[i] == 0xED && p[i + 1] >= 0xA0 && Continuacion(p[i + 1])
                && Continuacion(p[i + 2]))
                return true;
        }
        return false;
    }

    static bool EscribirTodo(int hacia, const unsigned char* datos, std::size_t largo)
    {
        while (largo > 0) {
            const ssize_t escritos = write(hacia, datos, largo);
            if (escritos <= 0)
                return false;
            datos += escritos;
            largo -= std::size_t(escritos);
        }
        return true;
    }

    // Sends on every whole packet of `pendiente`; false when one is held back or the
    // server cannot be written.
    bool Paquetes(Bytes& pendiente, int servidor, bool& enOrden)
    {
        std::size_t inicio = 0;
        while (pendiente.size() - inicio >= 4) {
            const unsigned char* p = pendiente.data() + inicio;
            const std::size_t largo = p[0] | (p[1] << 8) | (std::size_t(p[2]) << 16);
            if (pendiente.size() - inicio < 4 + largo)
                break;
            // The handshake (its scramble is random bytes) comes before the first command,
            // which always has sequence 0; from there on every packet is a command's.
            if (p[3] == 0)
                enOrden = true;
            if (enOrden && TieneAnchos(p + 4, largo)) {
                ++m_detenidos;
                return false;
            }
            if (!EscribirTodo(servidor, p, 4 + largo))
                return false;
            inicio += 4 + largo;
        }
        pendiente.erase(pendiente.begin(), pendiente.begin() + std::ptrdiff_t(inicio));
        return true;
    }

    void Reenviar(int cliente)
    {
        const int servidor = ConectarSinDemora(cliente, BaseDePrueba::Servidor().puerto.toUShort());
        if (servidor >= 0) {
            Bytes pendiente;
            bool enOrden = false;
            unsigned char buffer[65536];
            while (!m_escucha.Terminando()) {
                pollfd espera[2] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}};
                if (poll(espera, 2, 100) <= 0)
                    continue;
                const bool delCliente = espera[0].revents != 0;
                const ssize_t leidos = read(delCliente ? cliente : servidor, buffer, sizeof buffer);
                if (leidos <= 0)
                    break;
                if (!delCliente) {
                    if (!EscribirTodo(cliente, buffer, std::size_t(leidos)))
                        break;
                    continue;
                }
                pendiente.insert(pendiente.end(), buffer, buffer + leidos);
                if (!Paquetes(pendiente, servidor, enOrden))
                    break;
            }
        }
        close(servidor);
        close(cliente);
    }

    std::atomic<int> m_detenidos = 0;
    EscuchaLocal m_escucha{[this](int cliente) { Reenviar(cliente); }};
};
