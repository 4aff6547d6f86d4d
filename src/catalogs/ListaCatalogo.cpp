/*
 * Builds the SELECT for the product list from a stock choice, the configured extra columns and an
 * optional category. Column names cannot be bound as values, so the extras are checked and
 * stripped of costs before they join the SQL text, while the stock choice and the category travel
 * as bound values. A setting that fails the check costs only the extras and sets the error; the
 * statement is still complete.
 */
#include "catalogs/ListaCatalogo.h"

#include <optional>

#include "core/db/ListaColumnas.h"
#include "documents/EntradaProductos.h"

using namespace Qt::StringLiterals;

const QString TextoCamposProductosInvalido = TextoAjusteSinListaColumnas(
    u"CamposProductos"_s, u"productos"_s,
    u"la lista del catálogo muestra sólo el código, el nombre y las existencias"_s);

std::optional<QStringList> CamposCatalogo(const QString& campos, bool costos)
{
    std::optional<QStringList> columnas = ColumnasFiltro(campos);
    if (!columnas || costos)
        return columnas;
    // A user who may not see costs sees none of them through the setting either.
    static const QStringList deCosto{u"P1_producto"_s, u"Ultimo_costo_producto"_s,
                                     u"Costo_promedio_producto"_s};
    QStringList visibles;
    for (const QString& item : *columnas) {
        // An item may carry an alias, so only the part before the first space is compared:
        // "P1_producto AS Precio" yields "P1_producto" and is dropped.
        const QString columna = item.section(u' ', 0, 0);
        if (!deCosto.contains(columna, Qt::CaseInsensitive))
            visibles.append(item);
    }
    return visibles;
}

ConsultaCatalogo ConsultaListaCatalogo(int existencias, const QString& campos, bool costos,
                                       const std::optional<QString>& categoria)
{
    ConsultaCatalogo consulta;
    QStringList columnas{u"Codigo_producto AS Codigo"_s, u"Nombre_producto AS Nombre"_s,
                         u"IF(? = 0, Existencias_producto, IF(? = 1, Verificador_producto, "
                         "Existencias_producto + Verificador_producto)) AS Exist"_s};
    // The IF has two marks, so the stock choice goes in twice, ahead of the category: 1 with
    // "Servicio" binds 1, 1, "Servicio".
    consulta.valores << existencias << existencias;
    if (const std::optional<QStringList> extra = CamposCatalogo(campos, costos))
        columnas += *extra;
    else
        consulta.error = TextoCamposProductosInvalido;
    consulta.sql = u"SELECT "_s + columnas.join(u", "_s) + u" FROM producto WHERE "_s;
    if (!categoria) {
        consulta.sql += u"Categoria_producto IN ('Producto', 'Servicio')"_s;
    } else {
        consulta.sql += u"Categoria_producto = ?"_s;
        consulta.valores << *categoria;
    }
    consulta.sql += u" ORDER BY Codigo DESC"_s;
    return consulta;
}
