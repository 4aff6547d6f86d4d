#pragma once

#include <QString>

/// True when `nombre` may be spliced into a statement as a table or column name: 1 to 64
/// ASCII letters, digits or underscores, nothing else. Anything else must be refused before
/// a statement is built, since it cannot be bound as a parameter.
bool IdentificadorValido(const QString& nombre);
