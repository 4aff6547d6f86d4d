#pragma once

#include <QString>

// Qt wants the runtime folder (XDG_RUNTIME_DIR) to be the user's own with mode 0700, and
// warns otherwise. Both functions must run before the QApplication is created.

/// Points XDG_RUNTIME_DIR at `carpeta`, created with mode 0700 when missing and made 0700
/// when not. False, leaving the variable as it was, when it is not a folder of this user's own.
bool UsarCarpetaEjecucion(const QString& carpeta);

/// Keeps XDG_RUNTIME_DIR when Qt accepts it; when it is unset or unusable, uses a folder of
/// this user's own under the temporary folder, one the user's later runs share.
void CarpetaEjecucionPrivada();
