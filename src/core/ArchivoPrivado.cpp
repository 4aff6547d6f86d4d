/*
 * Creates the file exclusively with owner-only access, and narrows the permissions only when the
 * name was already taken; any other error from the open call counts as failure.
 */
#include "core/ArchivoPrivado.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

bool PrepararArchivoPrivado(const QString& ruta, bool* creado)
{
    if (creado)
        *creado = false;
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        if (creado)
            *creado = true;
        return true;
    }
    if (errno != EEXIST)
        return false;
    return QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
