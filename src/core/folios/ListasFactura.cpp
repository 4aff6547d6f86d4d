#include "core/folios/ListasFactura.h"

#include <memory>

#include <QRegularExpression>

#include "core/IdentificadorValido.h"
#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"

using namespace Qt::StringLiterals;

QString PrefijoListasFactura(const QString& equipo)
{
    return u"foliosfactura_"_s + equipo + u'_';
}

bool EsListaFacturaDeEstacion(const QString& tabla, const QString& equipo)
{
    const QString prefijo = PrefijoListasFactura(equipo);
    if (!tabla.startsWith(prefijo) || !IdentificadorValido(tabla))
        return false;
    static const QRegularExpression tresCifras(u"^[0-9]{3}$"_s);
    return tresCifras.match(tabla.mid(prefijo.size())).hasMatch();
}

QStringList ListasFacturaDeEstacion(Conexion& conexion, const QString& equipo, QString* error)
{
    if (error)
        error->clear();
    const QString prefijo = PrefijoListasFactura(equipo);
    // LEFT() against a bound value instead of LIKE: no character of the station name is a
    // pattern. Table names are stored in lower case, as is the station name.
    const std::unique_ptr<Sentencia> consulta = conexion.Consultar(
        u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
        "AND CHAR_LENGTH(TABLE_NAME) > ? AND LEFT(TABLE_NAME, ?) = ? ORDER BY TABLE_NAME"_s,
        {int(prefijo.size()), int(prefijo.size()), prefijo});
    if (!consulta) {
        if (error)
            *error = conexion.UltimoError().Mensaje;
        return {};
    }
    QStringList nombres;
    while (consulta->Siguiente()) {
        const QString nombre = consulta->Valor(0).toString();
        // The collation folds case; the prefix must match exactly as written.
        if (nombre.startsWith(prefijo) && IdentificadorValido(nombre))
            nombres.append(nombre);
    }
    return nombres;
}
