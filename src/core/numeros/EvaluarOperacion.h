#pragma once

#include <QString>

/// The value of a calculation typed into a numeric field, such as "100*1.16", written as a
/// number in the default locale's general format (up to 15 significant digits, no grouping).
/// Operands read as numbers in the default locale; "+", "-", "*" and "/" apply in the order
/// typed, without precedence, and a zero operand sets the running value to 0. The entry comes
/// back unchanged when it cannot be evaluated, when its value is zero or not finite, and when
/// it is longer than 254 characters.
QString EvaluarOperacion(const QString& entrada);
