/*
 * Serves the result of one query to a table view. `Consultar` replaces the whole result inside a
 * model reset, and the other methods read from it without going back to the server.
 * `AnchosListaProductos` takes its column count from the view's model, so it has to run after a
 * reading has given the model its columns.
 */
#include "documents/ListaProductos.h"

#include <QHeaderView>
#include <QTableView>

#include "core/Registro.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/ventanas/Twips.h"
#include "documents/EntradaProductos.h"

using namespace Qt::StringLiterals;

ListaProductos::ListaProductos(Conexion& conexion, QObject* padre)
    : QAbstractTableModel(padre)
    , m_conexion(conexion)
{ }

bool ListaProductos::Consultar(const QString& sql, const QVariantList& valores)
{
    beginResetModel();
    m_rs = ConjuntoDatos();
    // An empty `sql` counts as success: the result was already cleared above and no query runs.
    const bool ok = sql.isEmpty() || EjecutarConsulta(m_conexion, m_rs, sql, valores);
    endResetModel();
    return ok;
}

// Looks the column up by name, so callers do not depend on its position in the query.
QVariant ListaProductos::Valor(int fila, const QString& columna) const
{
    const int indice = m_rs.IndiceColumna(columna);
    if (fila < 0 || fila >= m_rs.Filas().size() || indice < 0)
        return {};
    return m_rs.Filas().at(fila).value(indice);
}

int ListaProductos::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_rs.Filas().size());
}

int ListaProductos::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_rs.Columnas().size());
}

QVariant ListaProductos::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)
        || indice.row() >= m_rs.Filas().size())
        return {};
    return m_rs.Filas().at(indice.row()).value(indice.column());
}

QVariant ListaProductos::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0
        && seccion < m_rs.Columnas().size())
        return m_rs.Columnas().at(seccion).nombre;
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

void AnchosListaProductos(QTableView& grilla)
{
    const Registro registro;
    const int fijas = int(ColumnasFijasLista().size());
    const int columnas = grilla.model() ? grilla.model()->columnCount() : 0;
    for (int i = 0; i < columnas; ++i) {
        // The registry keeps twips and the view works in pixels, so the fallback is converted
        // first and both then take the same path.
        const QString actual = QString::number(PixelesATwipsX(grilla, grilla.columnWidth(i)));
        const double ancho =
            registro.GetSetting(u"AnchoCol_FIL"_s, u"Col"_s + QString::number(i), actual)
                .toDouble();
        // The header's size hint is the lower limit: a setting that comes to 40 pixels under a
        // hint of 55 gives 55.
        grilla.setColumnWidth(i,
                              qMax(TwipsAPixelesX(grilla, int(ancho)),
                                   grilla.horizontalHeader()->sectionSizeHint(i)));
        // The test uses the stored width, not the widened one: 99 hides a column even if its
        // header needs more. Text that is no number reads as 0 and hides it too.
        grilla.setColumnHidden(i, i < fijas || ancho < 100);
    }
}
