/*
 * Splits a folio into prefix and number, adds one to the number as text and joins them again.
 */
#include "core/folios/IncrementarFolio.h"

using namespace Qt::StringLiterals;

namespace {

bool EsDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Decimal addition on the text itself, so a number of any length grows without overflow.
QString MasUno(QString numero)
{
    // Carries from the right: 199 becomes 190, then 100, then 200 and returns. Only an all-nines
    // number leaves the loop, as zeros that need a leading 1.
    for (qsizetype i = numero.size() - 1; i >= 0; --i) {
        if (numero[i] != u'9') {
            numero[i] = QChar(numero[i].unicode() + 1);
            return numero;
        }
        numero[i] = u'0';
    }
    return u'1' + numero;
}

} // namespace

QString IncrementarFolio(const QString& folio)
{
    qsizetype inicio = 0;
    while (inicio < folio.size() && !(EsDigito(folio[inicio]) && folio[inicio] != u'0'))
        ++inicio;
    QString prefijo = folio.left(inicio);
    if (inicio == folio.size())
        return prefijo + u'1';

    qsizetype fin = inicio;
    while (fin < folio.size() && EsDigito(folio[fin]))
        ++fin;
    const QString numero = folio.mid(inicio, fin - inicio);
    const QString siguiente = MasUno(numero);
    // Keeps the folio's length: B0099 splits into B00 and 99, and gives B0100. The character
    // dropped need not be a zero: AB99 gives A100.
    if (siguiente.size() > numero.size() && prefijo.size() >= 2)
        prefijo.chop(1);
    return prefijo + siguiente;
}
