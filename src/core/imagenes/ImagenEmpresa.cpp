#include "core/imagenes/ImagenEmpresa.h"

#include <optional>

#include "core/ArchivoCompleto.h"

QImage LeerImagenEmpresa(const QString& ruta)
{
    if (ruta.isEmpty())
        return {};
    // Decoded from memory: the image readers never touch the file themselves.
    const std::optional<QByteArray> bytes = LeerArchivoCompleto(ruta, nullptr, LimiteImagenEmpresa);
    if (!bytes)
        return {};
    return QImage::fromData(*bytes);
}
