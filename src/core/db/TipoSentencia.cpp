#include "core/db/TipoSentencia.h"

using namespace Qt::StringLiterals;

QString PalabraInicial(const QString& sql, qsizetype* desde)
{
    qsizetype i = desde ? *desde : 0;
    for (;;) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        if (sql.mid(i, 2) == u"/*"_s) {
            const qsizetype cierre = sql.indexOf(u"*/"_s, i + 2);
            i = cierre < 0 ? sql.size() : cierre + 2;
        } else if (sql.mid(i, 2) == u"--"_s || (i < sql.size() && sql[i] == u'#')) {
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
    return sql.mid(inicio, i - inicio).toUpper();
}

bool EsLectura(const QString& sql)
{
    const QString palabra = PalabraInicial(sql);
    return palabra == u"SELECT"_s || palabra == u"SHOW"_s || palabra == u"DESCRIBE"_s
        || palabra == u"DESC"_s || palabra == u"EXPLAIN"_s;
}
