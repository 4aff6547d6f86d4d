#pragma once

#include <QString>

/// JPEG quality of every stored picture.
inline constexpr int calidadJpg = 70;

/// Writes the Windows bitmap file `bmp` as the JPEG file `jpg` at quality 70: 16 bits per
/// pixel or more are read as 24, 1 bit is widened to 8, 4 and 8 bits keep their depth.
/// Problems are shown ("Cannot find file", which also makes the folder imagenes of the
/// program folder, "Not enough memory", "Cannot load file"), and then no `jpg` is left, not
/// even an older one. True when `jpg` was written.
bool ConvertirBmpAJpg(const QString& bmp, const QString& jpg);

/// Creates the folder `ruta` when it does not exist; errors are ignored.
void AsegurarCarpeta(const QString& ruta);

/// The picture work file imagen<numero> with `extension` ("bmp", "jpg") in the folder
/// imagenes of the program folder.
QString ArchivoImagen(int numero, const QString& extension);

/// The folder imagenes of the program folder.
QString CarpetaImagenes();
