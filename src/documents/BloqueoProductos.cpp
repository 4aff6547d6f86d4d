/*
 * Gathers the product codes a query selects and the elements they group, then locks their rows in
 * `producto` with one FOR UPDATE. Row locks last until the transaction ends, so the caller needs
 * one open on `conexion`.
 */
#include "documents/BloqueoProductos.h"

#include <QSet>
#include <QStringList>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

QString ProductosBloqueados::Entre(const QString& columna) const
{
    // SQL takes no empty `IN ()`, so with no codes the condition is one that matches no row.
    if (codigos.isEmpty())
        return u"FALSE"_s;
    QStringList marcas(codigos.size(), u"?"_s);
    return columna + u" IN ("_s + marcas.join(u',') + u")"_s;
}

std::optional<ProductosBloqueados> BloquearProductos(Conexion& conexion, const QString& lineas,
                                                     const QVariantList& valores)
{
    // Read without locking, then locked by key: a list of keys is locked in key order, which
    // the plan of a join or a subquery does not promise.
    ConjuntoDatos rs;
    // `lineas` stands twice in the text, so its values are bound twice.
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT l.Codigo, 0 FROM ("_s + lineas
                              + u") l UNION ALL SELECT a.Elemento_agrupacion, 1 FROM agrupacion a "
                                "WHERE a.Codigo_agrupacion IN ("_s
                              + lineas + u")"_s,
                          valores + valores))
        return std::nullopt;
    ProductosBloqueados bloqueados;
    // UNION ALL keeps repeats; each code is kept once, at its first place.
    QSet<QString> vistos;
    for (const QVariantList& fila : rs.Filas()) {
        // Read before the null check, so a grouping row counts even when its element is null.
        bloqueados.agrupan = bloqueados.agrupan || fila.value(1).toInt() != 0;
        if (fila.value(0).isNull())
            continue;
        const QString codigo = fila.value(0).toString();
        if (vistos.contains(codigo))
            continue;
        vistos.insert(codigo);
        bloqueados.codigos << codigo;
    }
    if (bloqueados.codigos.isEmpty())
        return bloqueados;
    // The rows are fetched only to lock them; `codigos` stays as gathered above.
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT Codigo_producto FROM producto WHERE "_s
                              + bloqueados.Entre(u"Codigo_producto"_s)
                              + u" ORDER BY Codigo_producto FOR UPDATE"_s,
                          bloqueados.codigos))
        return std::nullopt;
    return bloqueados;
}
