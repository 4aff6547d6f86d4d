/*
 * Reads a bounded regular file into memory with POSIX calls, turning each failure into an empty
 * optional and a reason in Spanish. The path is opened first, and type and size are then checked
 * on the open descriptor, so what was checked is also what gets read.
 */
#include "core/ArchivoCompleto.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Gives the empty result itself, so a caller reports the reason and leaves in one return.
std::optional<QByteArray> Falla(QString* causa, const QString& texto)
{
    if (causa)
        *causa = texto;
    return std::nullopt;
}

// Closes the descriptor on every way out of the scope; a copy would close the same number twice.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<QByteArray> LeerArchivoCompleto(const QString& ruta, QString* causa, qint64 limite)
{
    const QString grande = u"es demasiado grande (más de %1 MB)"_s.arg(limite / (1024 * 1024));
    // Non-blocking, so a FIFO cannot hold the start; the type is checked on what was opened.
    const QByteArray nombre = QFile::encodeName(ruta);
    const Descriptor archivo{
        ::open(nombre.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (archivo.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Falla(causa, u"no existe"_s);
        if (errno == EACCES)
            return Falla(causa, u"no se tiene permiso para leerlo"_s);
        return Falla(causa,
                     u"no se puede abrir (%1)"_s.arg(QString::fromLocal8Bit(strerror(errno))));
    }
    struct stat datos
    { };
    if (::fstat(archivo.fd, &datos) != 0 || !S_ISREG(datos.st_mode))
        return Falla(causa, u"no es un archivo normal"_s);
    // Refuses early on the reported size; a file of exactly `limite` bytes passes.
    if (datos.st_size > limite)
        return Falla(causa, grande);

    // The size may change while reading: never more than the bound.
    QByteArray contenido;
    char bloque[65536];
    for (;;) {
        const ssize_t leidos = ::read(archivo.fd, bloque, sizeof bloque);
        if (leidos < 0) {
            // A signal arrived before any data did, so nothing was lost and the read is repeated.
            if (errno == EINTR)
                continue;
            return Falla(causa,
                         u"no se puede leer (%1)"_s.arg(QString::fromLocal8Bit(strerror(errno))));
        }
        if (leidos == 0)
            break;
        contenido.append(bloque, leidos);
        if (contenido.size() > limite)
            return Falla(causa, grande);
    }
    return contenido;
}
