/*
 * Opens, sets and moves bytes over one serial descriptor, where -1 means closed. Abrir checks the
 * settings against the rate table, opens the device, has ModoDeLinea derive the raw mode and keeps
 * the descriptor only once that mode is set. Escribir, Leer and Esperar then work on that
 * descriptor without blocking in read or write; the waits are in poll. Failures pass through
 * Fallo, which records errno's number and text for Error().
 */
#include "platform/LineaSerie.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Pairs a plain rate with its termios constant, since the constant need not equal the number: on
// Linux B9600 is not 9600.
struct Velocidad
{
    int baudios;
    speed_t constante;
};

// Only the rates termios names; any other is refused rather than rounded.
constexpr Velocidad velocidades[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// Serves both AjustesValidos and ModoDeLinea, so what is accepted and what can be set stay the
// same. The match is exact: 9600 gives B9600, 14400 gives nullopt.
std::optional<speed_t> ConstanteVelocidad(int baudios)
{
    for (const Velocidad& velocidad : velocidades)
        if (velocidad.baudios == baudios)
            return velocidad.constante;
    return std::nullopt;
}

tcflag_t Tamano(int bitsDatos)
{
    switch (bitsDatos) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// With CMSPAR the parity bit is fixed instead of computed: PARODD then makes it 1 (mark), its
// absence 0 (space).
tcflag_t BanderasParidad(Paridad paridad)
{
    switch (paridad) {
    case Paridad::Ninguna: break;
    case Paridad::Par: return PARENB;
    case Paridad::Impar: return PARENB | PARODD;
    case Paridad::Marca: return PARENB | CMSPAR | PARODD;
    case Paridad::Espacio: return PARENB | CMSPAR;
    }
    return 0;
}

} // namespace

termios ModoDeLinea(const termios& actual, const AjustesLinea& ajustes)
{
    termios modo = actual;
    cfmakeraw(&modo);
    // Clear before setting: the size is a field of several bits, so CS7 ORed over the CS8 that
    // cfmakeraw leaves would still read as CS8.
    modo.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    modo.c_cflag |= Tamano(ajustes.bitsDatos) | BanderasParidad(ajustes.paridad) | CLOCAL | CREAD;
    if (ajustes.bitsParada == 2)
        modo.c_cflag |= CSTOPB;
    // cfmakeraw drops IXON but leaves IXOFF and IXANY as the device had them.
    modo.c_iflag &= ~(IXON | IXOFF | IXANY);
    // A rate outside the table leaves the speed of `actual` in place.
    if (const std::optional<speed_t> velocidad = ConstanteVelocidad(ajustes.baudios)) {
        cfsetispeed(&modo, *velocidad);
        cfsetospeed(&modo, *velocidad);
    }
    return modo;
}

ErrorSistema ErrorDeSistema(int numero)
{
    return {numero, QString::fromLocal8Bit(std::strerror(numero))};
}

LineaSerie::~LineaSerie()
{
    Cerrar();
}

bool LineaSerie::AjustesValidos(const AjustesLinea& ajustes)
{
    return ConstanteVelocidad(ajustes.baudios).has_value() && ajustes.bitsDatos >= 5
        && ajustes.bitsDatos <= 8 && (ajustes.bitsParada == 1 || ajustes.bitsParada == 2);
}

AperturaLinea LineaSerie::Abrir(const QString& dispositivo, const AjustesLinea& ajustes)
{
    Cerrar();
    // Settings refused by the check below therefore leave Error() at number 0; a refusal by
    // tcsetattr carries errno.
    m_error = {};
    if (!AjustesValidos(ajustes))
        return AperturaLinea::AjustesRechazados;
    const QByteArray ruta = dispositivo.toLocal8Bit();
    // No O_CREAT: a missing device is never made. Non-blocking, so neither a line without
    // carrier nor an empty input buffer can hold the program.
    const int descriptor = ::open(ruta.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // Copied first, because building the text in Fallo may change errno.
        const int numero = errno;
        Fallo(numero);
        if (numero == ENOENT || numero == ENXIO || numero == ENODEV)
            return AperturaLinea::NoExiste;
        return AperturaLinea::Fallida;
    }
    termios modo{};
    if (tcgetattr(descriptor, &modo) != 0) {
        // Fallo goes before close, which could overwrite errno.
        Fallo(errno);
        ::close(descriptor);
        return AperturaLinea::Fallida;
    }
    modo = ModoDeLinea(modo, ajustes);
    if (tcsetattr(descriptor, TCSANOW, &modo) != 0) {
        Fallo(errno);
        ::close(descriptor);
        return AperturaLinea::AjustesRechazados;
    }
    // What came before the request (an old weight) is not its answer.
    tcflush(descriptor, TCIFLUSH);
    // Stored only after every step succeeded, so a failed opening leaves the line closed and the
    // count unchanged.
    m_descriptor = descriptor;
    ++m_aperturas;
    return AperturaLinea::Abierta;
}

// Repeats write until all is taken: if 300 bytes go in as 256, the next call starts at offset 256
// with 44. On a closed line write fails with EBADF. False may come after part of `datos` has left.
bool LineaSerie::Escribir(const QByteArray& datos)
{
    qsizetype escritos = 0;
    while (escritos < datos.size()) {
        const ssize_t n = ::write(m_descriptor, datos.constData() + escritos,
                                  static_cast<size_t>(datos.size() - escritos));
        if (n > 0) {
            escritos += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // The output buffer is full: give the line a second to drain it.
            pollfd espera{m_descriptor, POLLOUT, 0};
            // The second is granted anew at each stall, not once for the whole of `datos`.
            if (poll(&espera, 1, 1000) > 0)
                continue;
            errno = EAGAIN;
        }
        // A write of 0 bytes sets no errno, so EIO stands in for it.
        Fallo(n < 0 ? errno : EIO);
        return false;
    }
    return true;
}

// Drains the input in blocks: 600 waiting bytes arrive as 256, 256 and 88, and the next read's
// EAGAIN ends the loop.
std::optional<QByteArray> LineaSerie::Leer()
{
    QByteArray llegado;
    while (true) {
        char bloque[256];
        const ssize_t n = ::read(m_descriptor, bloque, sizeof bloque);
        if (n > 0) {
            llegado.append(bloque, n);
            continue;
        }
        if (n == 0 || errno == EAGAIN)
            return llegado;
        if (errno == EINTR)
            continue;
        Fallo(errno);
        return std::nullopt;
    }
}

bool LineaSerie::Esperar(int milisegundos)
{
    // poll ignores a negative descriptor and would sleep the whole time.
    if (m_descriptor < 0)
        return false;
    pollfd espera{m_descriptor, POLLIN, 0};
    // Hang-up and errors also count as ready, so a Leer after true can still come back empty or
    // fail.
    return poll(&espera, 1, milisegundos) > 0;
}

void LineaSerie::Cerrar()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
}

void LineaSerie::Fallo(int numero)
{
    m_error = ErrorDeSistema(numero);
}
