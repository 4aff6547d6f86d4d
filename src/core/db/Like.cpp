/*
 * Turns typed text into LIKE patterns by putting `!` before the characters to be taken literally.
 */
#include "core/db/Like.h"

using namespace Qt::StringLiterals;

QString EscaparLike(const QString& texto)
{
    QString escapado;
    escapado.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'!' || c == u'%' || c == u'_')
            escapado.append(u'!');
        escapado.append(c);
    }
    return escapado;
}

QString PatronContiene(const QString& texto, bool comodines)
{
    QString patron = texto;
    // `!` is doubled even here because it still escapes: "a%!" ends up as "%a%!!%".
    if (comodines)
        patron.replace(u"!"_s, u"!!"_s);
    else
        patron = EscaparLike(texto);
    return u"%"_s + patron + u"%"_s;
}
