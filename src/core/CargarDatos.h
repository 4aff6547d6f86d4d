#pragma once

#include <optional>

#include <QString>

/// Reads every row of `dato` into `modModulo::RsDato` (kept, never requeried) and copies
/// the settings many windows need into their globals. A key missing from the table, or a
/// value that does not convert, leaves its global as it was.
void CargarDatos();

/// The value of `clave` in `RsDato` (exact key); nothing when no row has it.
std::optional<QString> BuscarDato(const QString& clave);

/// A setting as a whole number 0..255: a fraction rounds to the nearest, a half to the even
/// one; nothing when the text is not such a number.
std::optional<quint8> NumeroDeDato(const QVariant& valor);
