#include "core/db/TextoAlmacenable.h"

using namespace Qt::StringLiterals;

bool TextoAlmacenable(QStringView texto)
{
    // Characters above U+FFFF are the ones written as surrogate pairs; a lone surrogate is
    // no character at all.
    for (const QChar caracter : texto)
        if (caracter.isSurrogate())
            return false;
    return true;
}

QString TextoNoAlmacenable(const QString& campo)
{
    return u"El campo "_s + campo
        + u" tiene caracteres que no se pueden guardar (emojis u otros símbolos especiales). "
          "Quítalos e inténtalo de nuevo; no se guardó nada."_s;
}
