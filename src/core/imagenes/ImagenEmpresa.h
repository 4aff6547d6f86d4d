#pragma once

#include <QImage>
#include <QString>

/// The most a picture file named by company data may hold: far beyond any banner or logo.
inline constexpr qint64 LimiteImagenEmpresa = 16 * 1024 * 1024;

/// The picture in the file named by company data (a banner, the logo, a format's picture row).
/// Those paths are shared by every station, so the file is read only when it is a regular
/// file of at most `LimiteImagenEmpresa` bytes, and never waited on: a FIFO, a device, a
/// folder, a missing, larger or unreadable file gives a null picture at once.
QImage LeerImagenEmpresa(const QString& ruta);
