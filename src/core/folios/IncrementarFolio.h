#pragma once

#include <QString>

/// The folio after `folio`, in its shape: the characters before its first digit 1 to 9 stay
/// (zeros met before it included), the first run of digits from there grows by one, and
/// whatever follows that run is dropped. When the number gains a digit, a prefix of two or
/// more characters gives up its last one (A0999 -> A1000). No number: the prefix and "1".
QString IncrementarFolio(const QString& folio);
