#pragma once

#include <QString>
#include <QStringView>

/// The first word of a statement, past blanks and comments, as it is written. With `desde`,
/// the word that begins there, and `desde` moves past it. Runs for every statement: copies
/// nothing.
QStringView PalabraInicial(QStringView sql, qsizetype* desde = nullptr);

/// Whether `palabra` is `clave`, in any case.
inline bool EsPalabra(QStringView palabra, QStringView clave)
{
    return palabra.compare(clave, Qt::CaseInsensitive) == 0;
}

/// A statement that only reads (SELECT, SHOW, DESCRIBE, EXPLAIN): running it twice changes
/// nothing, so it may be repeated when its answer was lost.
bool EsLectura(QStringView sql);
