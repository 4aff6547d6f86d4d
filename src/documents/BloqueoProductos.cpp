#include "documents/BloqueoProductos.h"

#include <QSet>
#include <QStringList>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

std::optional<bool> BloquearProductos(Conexion& conexion, const QString& lineas,
                                      const QVariantList& valores)
{
    // Read without locking, then locked by key: a list of keys is locked in key order, which
    // the plan of a join or a subquery does not promise.
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT l.Codigo, 0 FROM ("_s + lineas
                              + u") l UNION ALL SELECT a.Elemento_agrupacion, 1 FROM agrupacion a "
                                "WHERE a.Codigo_agrupacion IN ("_s
                              + lineas + u")"_s,
                          valores + valores))
        return std::nullopt;
    bool agrupa = false;
    QSet<QString> vistos;
    QStringList marcas;
    QVariantList codigos;
    for (const QVariantList& fila : rs.Filas()) {
        agrupa = agrupa || fila.value(1).toInt() != 0;
        if (fila.value(0).isNull())
            continue;
        const QString codigo = fila.value(0).toString();
        if (vistos.contains(codigo))
            continue;
        vistos.insert(codigo);
        marcas << u"?"_s;
        codigos << codigo;
    }
    if (codigos.isEmpty())
        return agrupa;
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT Codigo_producto FROM producto WHERE Codigo_producto IN ("_s
                              + marcas.join(u',') + u") ORDER BY Codigo_producto FOR UPDATE"_s,
                          codigos))
        return std::nullopt;
    return agrupa;
}
