/*
 * Tells whether a text can be stored and words the messages shown when a value of a field cannot
 * be saved. The message functions only build text: the caller has already measured the value and
 * found it unfit, and passes in the limits.
 */
#include "core/db/TextoAlmacenable.h"

using namespace Qt::StringLiterals;

// One surrogate is enough to refuse the whole text; an empty text passes.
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

QString TextoMuyLargo(const QString& campo, int maximo, int largo)
{
    return u"El campo %1 admite a lo más %2 caracteres y tiene %3. Acórtalo e inténtalo de "
           "nuevo; no se guardó nada."_s.arg(campo)
               .arg(maximo)
               .arg(largo);
}

// `maximo` and `largo` are UTF-8 bytes: "año" has 3 characters but takes 4.
QString TextoMuyLargoEnBytes(const QString& campo, qint64 maximo, qint64 largo)
{
    return u"El campo %1 admite a lo más %2 bytes y tiene %3 (las letras con acento o ñ ocupan "
           "dos y otros símbolos hasta tres). Acórtalo e inténtalo de nuevo; no se guardó nada."_s
               .arg(campo)
               .arg(maximo)
               .arg(largo);
}

QString NumeroFueraDeRango(const QString& campo, const QString& maximo)
{
    return u"El valor de %1 es demasiado grande: el máximo es %2. Corrígelo e inténtalo de "
           "nuevo; no se guardó nada."_s.arg(campo, maximo);
}
