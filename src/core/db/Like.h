#pragma once

#include <QString>

/// The one LIKE form of the program: the pattern travels as a bound value and `!` escapes
/// the wildcards, so a typed "%" or "_" matches itself.
inline const QString FormaLike = QStringLiteral(" LIKE ? ESCAPE '!'");

/// `texto` with the LIKE wildcards and the escape character `!` escaped.
QString EscaparLike(const QString& texto);

/// A pattern that matches `texto` anywhere: its wildcards taken literally, or keeping their
/// LIKE meaning when `comodines` is set (only `!` is escaped then).
QString PatronContiene(const QString& texto, bool comodines = false);
