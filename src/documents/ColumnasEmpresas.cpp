/*
 * Sets the width and visibility of each column in a list from widths in twips kept in the
 * registry, falling back to the current width.
 */
#include "documents/ColumnasEmpresas.h"

#include <QHeaderView>
#include <QTableView>

#include "core/Registro.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

void AjustarColumnasEmpresas(QTableView& grilla, const QString& seccion, int primeraVisible,
                             int anchoMinimo, const QList<int>& ocultas)
{
    if (!grilla.model())
        return;
    const Registro registro;
    QHeaderView* cabecera = grilla.horizontalHeader();
    for (int i = 0; i < grilla.model()->columnCount(); ++i) {
        // Qt reports a width of 0 for a hidden column, which would then fall below the minimum and
        // stay hidden; the default size stands in for it.
        const int pixeles =
            grilla.isColumnHidden(i) ? cabecera->defaultSectionSize() : grilla.columnWidth(i);
        const int actual = PixelesATwipsX(grilla, pixeles);
        bool numero = false;
        int ancho =
            registro.GetSetting(seccion, u"Col"_s + QString::number(i), QString::number(actual))
                .toInt(&numero);
        if (!numero)
            ancho = actual;
        // The minimum is compared in twips, before the conversion to pixels.
        grilla.setColumnHidden(i, i < primeraVisible || ocultas.contains(i) || ancho < anchoMinimo);
        grilla.setColumnWidth(i, TwipsAPixelesX(grilla, ancho));
    }
}
