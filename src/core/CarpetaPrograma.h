#pragma once

#include <QString>

/// The program folder: KORVATEL_HOME when set, else the executable's folder. Station files,
/// imprime.txt and the invoice files live here.
QString CarpetaPrograma();

/// `nombre` inside the program folder.
QString RutaPrograma(const QString& nombre);
