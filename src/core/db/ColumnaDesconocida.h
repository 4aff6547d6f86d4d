#pragma once

#include <QString>

/// A result was asked for a column it does not have: a typo in a caller, which must not read
/// as NULL. The program logs it; the test support installs a handler that fails the test.
void ColumnaDesconocida(const QString& nombre);

using AvisoColumnaDesconocida = void (*)(const QString& nombre);

/// Replaces the handler (nullptr: back to logging).
void InstalarAvisoColumnaDesconocida(AvisoColumnaDesconocida aviso);
