#pragma once

#include <QString>

/// The first word of a statement, past blanks and comments, in upper case. With `desde`,
/// the word that begins there, and `desde` moves past it.
QString PalabraInicial(const QString& sql, qsizetype* desde = nullptr);

/// A statement that only reads (SELECT, SHOW, DESCRIBE, EXPLAIN): running it twice changes
/// nothing, so it may be repeated when its answer was lost.
bool EsLectura(const QString& sql);
