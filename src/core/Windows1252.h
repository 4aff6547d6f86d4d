#pragma once

#include <QByteArray>
#include <QString>

/// Windows-1252, the code page of the station files written by Spanish Windows stations.
/// The five codes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
/// control characters of the same number, so every byte survives a round trip.
namespace Windows1252 {

QString Decodificar(const QByteArray& bytes);

/// Characters outside the code page become '?'.
QByteArray Codificar(const QString& texto);

} // namespace Windows1252
