#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

/// A FIFO at `ruta` with a watchdog: after `espera` it opens the FIFO to write, again and
/// again, so whatever is stuck waiting on it goes on. A fault that blocks on the FIFO then
/// makes its test slow, never hung for ever.
class FifoConVigia
{
public:
    explicit FifoConVigia(const QString& ruta,
                          std::chrono::milliseconds espera = std::chrono::seconds(3))
        : m_ruta(QFile::encodeName(ruta))
        , m_creada(::mkfifo(m_ruta.constData(), 0600) == 0)
    {
        if (m_creada)
            m_vigia = std::thread([this, espera] { Vigilar(espera); });
    }
    ~FifoConVigia()
    {
        m_fin = true;
        if (m_vigia.joinable())
            m_vigia.join();
        ::unlink(m_ruta.constData());
    }
    FifoConVigia(const FifoConVigia&) = delete;
    FifoConVigia& operator=(const FifoConVigia&) = delete;

    bool Creada() const { return m_creada; }

private:
    void Vigilar(std::chrono::milliseconds espera)
    {
        const auto hasta = std::chrono::steady_clock::now() + espera;
        while (!m_fin && std::chrono::steady_clock::now() < hasta)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Without blocking: with no reader there is nobody to let go.
        while (!m_fin) {
            const int fd = ::open(m_ruta.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t escritos = ::write(fd, "x", 1);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    const QByteArray m_ruta;
    const bool m_creada;
    std::atomic<bool> m_fin{false};
    std::thread m_vigia;
};
