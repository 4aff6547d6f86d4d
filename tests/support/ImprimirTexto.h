#pragma once

#include <iosfwd>

class QString;
class QVariant;

// Force-included into every source of every test program (tests/support/CMakeLists.txt): a
// source that instantiated googletest's printer for QString without these would print bytes,
// and the linker would keep one of the two printers for the whole program.

/// Prints `texto` as googletest prints a std::string, between quotes with quotes, backslashes
/// and control characters escaped (so a failure on several lines still shows a diff), but
/// accented letters as they are, in UTF-8.
void PrintTo(const QString& texto, std::ostream* salida);

/// Prints the type of `valor` and its text, or that it is null.
void PrintTo(const QVariant& valor, std::ostream* salida);

/// Writes `texto` in UTF-8 as it is, for failure messages (`<< texto`) and SCOPED_TRACE.
std::ostream& operator<<(std::ostream& salida, const QString& texto);
