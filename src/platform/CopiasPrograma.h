#pragma once

#include <QString>

// Running copies of the program on this computer, for the user running it. Each copy holds a
// locked file of its own in the user's runtime folder for as long as its process lives; the
// lock goes with the process, so the file of a copy that died is seen as stale.

/// Marks this process as a running copy. Calling it again changes nothing. False when the
/// folder or the file could not be made.
bool RegistrarCopiaPrograma();

/// Removes this process's mark, as its end would.
void RetirarCopiaPrograma();

/// The running copies, this one included when it is marked. Stale files are removed.
int ContarCopiasPrograma();

/// The folder of the marks: by default "Korvatel" in the user's runtime folder. Tests and
/// helper processes point it elsewhere; the mark of this process is retired first.
void UsarCarpetaCopias(const QString& carpeta);
QString CarpetaCopias();
