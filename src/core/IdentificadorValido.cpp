/*
 * Checks the length first, then each UTF-16 unit against ASCII ranges, so an accented letter is
 * refused like a quote.
 */
#include "core/IdentificadorValido.h"

bool IdentificadorValido(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.size() > 64)
        return false;
    for (const QChar c : nombre) {
        const char16_t u = c.unicode();
        const bool valido = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
            || (u >= u'0' && u <= u'9') || u == u'_';
        if (!valido)
            return false;
    }
    return true;
}
