#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

/// The most a station file may hold: far beyond any real list, small enough to read at once.
inline constexpr qint64 LimiteArchivoCompleto = 1024 * 1024;

/// The whole content of the regular file at `ruta` (links followed), at most `limite` bytes.
/// Nothing when it is missing, unreadable, not a regular file (a FIFO, a directory, a device)
/// or larger; `causa` then gets the reason, in Spanish. Never waits on what it opens.
std::optional<QByteArray> LeerArchivoCompleto(const QString& ruta, QString* causa = nullptr,
                                              qint64 limite = LimiteArchivoCompleto);
