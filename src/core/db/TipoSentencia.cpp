/*
 * Tells statements that only read from the others by their first word: PalabraInicial finds it
 * past blanks and comments, and EsLectura compares it with a short list.
 */
#include "core/db/TipoSentencia.h"

QStringView PalabraInicial(QStringView sql, qsizetype* desde)
{
    qsizetype i = desde ? *desde : 0;
    for (;;) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        const QStringView resto = sql.mid(i);
        if (resto.startsWith(u"/*")) {
            const qsizetype cierre = sql.indexOf(u"*/", i + 2);
            i = cierre < 0 ? sql.size() : cierre + 2;
        } else if (resto.startsWith(u"--") || resto.startsWith(u'#')) {
            const qsizetype linea = sql.indexOf(u'\n', i);
            i = linea < 0 ? sql.size() : linea + 1;
        } else {
            break;
        }
    }
    const qsizetype inicio = i;
    while (i < sql.size() && sql[i].isLetter())
        ++i;
    if (desde)
        *desde = i;
    return sql.mid(inicio, i - inicio);
}

bool EsLectura(QStringView sql)
{
    const QStringView palabra = PalabraInicial(sql);
    return EsPalabra(palabra, u"SELECT") || EsPalabra(palabra, u"SHOW")
        || EsPalabra(palabra, u"DESCRIBE") || EsPalabra(palabra, u"DESC")
        || EsPalabra(palabra, u"EXPLAIN");
}
