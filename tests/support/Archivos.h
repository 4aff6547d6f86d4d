#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

/// The bytes of the file at `ruta`, or a marker no test writes when there is none, so a
/// missing file never passes for an empty one.
inline QByteArray LeerArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(missing)");
}

/// Replaces the file at `ruta` with `bytes`.
inline void EscribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    archivo.write(bytes);
}
