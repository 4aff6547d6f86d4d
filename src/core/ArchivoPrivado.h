#pragma once

#include <QString>

/// Makes sure the file at `ruta` exists with mode 0600 before anything secret goes into it:
/// created empty with that mode when missing (never wider for a moment), narrowed when it
/// exists. Writers that replace the file (QSaveFile, QSettings) keep an existing file's
/// mode. `creado` tells whether it was created here. False when it cannot.
bool PrepararArchivoPrivado(const QString& ruta, bool* creado = nullptr);
