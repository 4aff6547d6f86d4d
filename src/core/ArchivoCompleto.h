#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

/// The whole content of the file at `ruta`; nothing when it is missing or unreadable.
std::optional<QByteArray> LeerArchivoCompleto(const QString& ruta);
