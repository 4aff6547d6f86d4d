/*
 * Runs socat as a child process that joins two pseudo-terminals, and plays the far side of the
 * line through one file descriptor. Iniciar has to succeed first, as it sets the path and
 * descriptor the other methods use. Leer and Escribir work on the caller's thread, while Responder
 * reads and writes the same descriptor from a thread of its own. A byte read by one is gone for
 * the other, so call Leer before Responder or after Recibido.
 */
#include "support/PuertoDePrueba.h"

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "core/Registro.h"

using namespace Qt::StringLiterals;

PuertoDePrueba::~PuertoDePrueba()
{
    // The thread still uses m_lejano, so it ends before the descriptor is closed; destroying a
    // joinable std::thread would also terminate the program.
    if (m_respuesta.joinable())
        m_respuesta.join();
    if (m_lejano >= 0)
        ::close(m_lejano);
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        m_socat.waitForFinished(3000);
    }
}

void PuertoDePrueba::Iniciar(int numero)
{
    ASSERT_TRUE(m_carpeta.isValid());
    m_programa = m_carpeta.filePath(u"com"_s);
    const QString lejano = m_carpeta.filePath(u"lejano"_s);
    m_socat.start(
        u"socat"_s,
        {u"pty,raw,echo=0,link=%1"_s.arg(m_programa), u"pty,raw,echo=0,link=%1"_s.arg(lejano)});
    ASSERT_TRUE(m_socat.waitForStarted(5000)) << "socat did not start";
    // A started socat may not have made its links yet: look for both up to 100 times, 50 ms apart,
    // about 5 s.
    for (int i = 0; i < 100 && !(QFileInfo::exists(m_programa) && QFileInfo::exists(lejano)); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(m_programa) && QFileInfo::exists(lejano));
    Registro().SaveSetting(u"Puertos"_s, u"COM%1"_s.arg(numero), m_programa);
    m_lejano = ::open(lejano.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(m_lejano, 0);
}

QByteArray PuertoDePrueba::Leer(qsizetype esperados)
{
    QByteArray leido;
    while (true) {
        pollfd espera{m_lejano, POLLIN, 0};
        // The limit is on silence, not on the whole read: with 10 expected, 4 bytes restart the 3
        // s wait, and from the tenth on 200 ms of quiet ends it.
        if (poll(&espera, 1, leido.size() >= esperados ? 200 : 3000) <= 0)
            break;
        char bloque[64];
        const ssize_t n = ::read(m_lejano, bloque, sizeof bloque);
        if (n <= 0)
            break;
        leido.append(bloque, n);
    }
    return leido;
}

bool PuertoDePrueba::Escribir(const QByteArray& datos)
{
    return ::write(m_lejano, datos.constData(), static_cast<size_t>(datos.size())) == datos.size();
}

void PuertoDePrueba::Responder(int solicitudes, std::vector<QByteArray> piezas, int pausa)
{
    // Assigning over a joinable std::thread terminates the program, so an earlier answer runs to
    // its end first.
    if (m_respuesta.joinable())
        m_respuesta.join();
    m_recibido.clear();
    m_respuesta = std::thread([this, solicitudes, piezas = std::move(piezas), pausa] {
        QElapsedTimer reloj;
        reloj.start();
        qsizetype recibidos = 0;
        while (recibidos < solicitudes && reloj.elapsed() < 8000) {
            pollfd espera{m_lejano, POLLIN, 0};
            if (poll(&espera, 1, 100) <= 0)
                continue;
            char bloque[64];
            const ssize_t n = ::read(m_lejano, bloque, sizeof bloque);
            if (n <= 0)
                return;
            recibidos += n;
            std::lock_guard<std::mutex> guarda(m_candado);
            m_recibido.append(bloque, n);
        }
        // Out of time: nothing is answered, but Recibido still returns the bytes that came.
        if (recibidos < solicitudes)
            return;
        // The pause also precedes the first piece: at 150 ms, three pieces leave at about 150, 300
        // and 450 ms.
        for (const QByteArray& pieza : piezas) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pausa));
            if (::write(m_lejano, pieza.constData(), static_cast<size_t>(pieza.size()))
                != pieza.size())
                return;
        }
    });
}

QByteArray PuertoDePrueba::Recibido()
{
    if (m_respuesta.joinable())
        m_respuesta.join();
    std::lock_guard<std::mutex> guarda(m_candado);
    return m_recibido;
}

QString PuertoDePrueba::Stty() const
{
    QProcess stty;
    stty.start(u"stty"_s, {u"-F"_s, m_programa, u"-a"_s});
    if (!stty.waitForFinished(5000))
        return QString();
    return QString::fromLocal8Bit(stty.readAllStandardOutput());
}
