/*
 * Cycles a field through ascending, descending and absent as its column is clicked, and renders
 * the resulting keys as header markers and sort text.
 */
#include "core/ventanas/OrdenGrilla.h"

using namespace Qt::StringLiterals;

void OrdenGrilla::Clic(const QString& campo)
{
    // Exact, case-sensitive matches, as the sort text's own searches are.
    for (qsizetype i = 0; i < m_llaves.size(); ++i) {
        if (m_llaves[i].campo != campo)
            continue;
        // Clicks on A, B, A give "[A] DESC,[B]": the turned key keeps its rank. One more on A
        // removes it, and the next appends it after B.
        if (m_llaves[i].descendente)
            m_llaves.removeAt(i);
        else
            m_llaves[i].descendente = true;
        return;
    }
    m_llaves.append({campo, false});
}

QString OrdenGrilla::Marca(const QString& campo) const
{
    for (const Llave& llave : m_llaves)
        if (llave.campo == campo)
            return llave.descendente ? EstiloDescendente : EstiloAscendente;
    return QString();
}

QString OrdenGrilla::Texto() const
{
    QStringList partes;
    for (const Llave& llave : m_llaves)
        partes.append(u"["_s + llave.campo + (llave.descendente ? u"] DESC"_s : u"]"_s));
    return partes.join(u',');
}
