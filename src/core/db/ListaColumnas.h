#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QStringView>

/// The items of `texto`, a select list taken from a setting and spliced into a statement by
/// design: split at the commas outside parentheses and quotes, each trimmed (an empty one
/// stays empty). Nothing when it could be more than column expressions: a `;` or a `?`
/// anywhere, a comment, a quote or a parenthesis left open, an ODBC escape, a subquery, or a
/// clause of its own (FROM, INTO, UNION ...) outside parentheses. Every connection carries the
/// multi-statement flag, so this is what keeps such a setting to the one statement.
std::optional<QStringList> ElementosListaColumnas(QStringView texto);

/// Whether `texto` is one or more column expressions, none of them empty.
bool EsListaColumnas(QStringView texto);

/// The message of a window whose setting `clave` holds no column list: `deQue` says what the
/// columns are of, `consecuencia` what the window cannot show.
QString TextoAjusteSinListaColumnas(const QString& clave, const QString& deQue,
                                    const QString& consecuencia);
