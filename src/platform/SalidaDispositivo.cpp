/*
 * Sends raw bytes out by two routes: straight to a device node, or as a job through the `lp`
 * command. EscribirDispositivo opens, prepares, writes, drains and closes within one call, so no
 * descriptor outlives it. EnviarACola feeds a child process and judges the job by its exit, while
 * ColaCruda tells from the queue's model name whether jobs pass unaltered.
 */
#include "platform/SalidaDispositivo.h"

#include <cerrno>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QPrinterInfo>
#include <QProcess>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Best effort: a terminal whose mode cannot be read or set is still written to, with the mode it
// has.
void PonerCrudo(int descriptor)
{
    termios modo{};
    if (tcgetattr(descriptor, &modo) != 0)
        return;
    cfmakeraw(&modo);
    // Write without waiting for a modem line the drawer never raises.
    modo.c_cflag |= CLOCAL | CREAD;
    tcsetattr(descriptor, TCSANOW, &modo);
}

} // namespace

EscrituraDispositivo EscribirDispositivo(const QString& ruta, const QByteArray& datos)
{
    const QByteArray nombre = ruta.toLocal8Bit();
    // Non-blocking only for the open, so a serial line without carrier cannot hang it.
    const int descriptor = ::open(nombre.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return EscrituraDispositivo::NoAbierto;
    if (isatty(descriptor))
        PonerCrudo(descriptor);
    // Back to blocking, so a full output buffer makes write wait instead of failing with EAGAIN.
    // It follows PonerCrudo, whose CLOCAL keeps a missing carrier from holding those writes.
    const int banderas = fcntl(descriptor, F_GETFL);
    if (banderas >= 0)
        fcntl(descriptor, F_SETFL, banderas & ~O_NONBLOCK);
    qsizetype escritos = 0;
    while (escritos < datos.size()) {
        const ssize_t n = ::write(descriptor, datos.constData() + escritos,
                                  static_cast<size_t>(datos.size() - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        // An error or a write of nothing ends the loop; the count compared at the end turns it
        // into Incompleta.
        if (n <= 0)
            break;
        escritos += n;
    }
    // Waits until the terminal has transmitted what write only queued.
    if (isatty(descriptor))
        tcdrain(descriptor);
    ::close(descriptor);
    return escritos == datos.size() ? EscrituraDispositivo::Escrita
                                    : EscrituraDispositivo::Incompleta;
}

bool EnviarACola(const QString& cola, const QByteArray& datos, TrabajoCola forma, int milisegundos)
{
    QProcess lp;
    // No shell is involved: `cola` travels as one argument, spaces included.
    lp.start(u"lp"_s,
             {u"-d"_s, cola, u"-o"_s,
              forma == TrabajoCola::Crudo ? u"raw"_s : u"document-format=text/plain"_s});
    if (!lp.waitForStarted(milisegundos)) {
        lp.kill();
        return false;
    }
    lp.write(datos);
    // `lp` reads its input to the end, so without this it would wait for more until the time ran
    // out.
    lp.closeWriteChannel();
    // The limit applies to starting and to finishing separately, each with the full
    // `milisegundos`.
    if (!lp.waitForFinished(milisegundos)) {
        lp.kill();
        lp.waitForFinished(1000);
        return false;
    }
    // The exit code means something only after a normal exit, hence both tests.
    return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

bool ColaCruda(const QString& cola)
{
    // The scheduler's own answer ("printer-make-and-model"), not a reading of lpstat's text.
    const QString modelo = QPrinterInfo::printerInfo(cola).makeAndModel();
    return modelo.isEmpty() || modelo == u"Local Raw Printer"_s;
}
