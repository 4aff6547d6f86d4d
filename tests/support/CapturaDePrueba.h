#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

/// A picture of `ventana` as painted, for a look at it: saved as `nombre` in the folder
/// KORVATEL_CAPTURAS names, nothing without it. False when it could not be saved.
inline bool GuardarCaptura(QWidget& ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (carpeta.isEmpty())
        return true;
    const QImage imagen = ventana.grab().toImage();
    return !imagen.isNull() && QDir().mkpath(carpeta)
        && imagen.save(QDir(carpeta).filePath(nombre));
}
