#include "core/ArchivoCompleto.h"

#include <QFile>

std::optional<QByteArray> LeerArchivoCompleto(const QString& ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray contenido = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        return std::nullopt;
    return contenido;
}
