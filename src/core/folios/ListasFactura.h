#pragma once

#include <QString>
#include <QStringList>

class Conexion;

/// The prefix of the station's lists of sale notes picked for one invoice:
/// "foliosfactura_" + `equipo` + "_".
QString PrefijoListasFactura(const QString& equipo);

/// True when `tabla` is one of station `equipo`'s own lists of picked sale notes:
/// "foliosfactura_" + `equipo` + "_" + three digits, and a name that may go into a statement.
bool EsListaFacturaDeEstacion(const QString& tabla, const QString& equipo);

/// The tables of the connection's database whose name begins with the station's prefix,
/// compared character for character (an underscore is no wildcard, so "caja1" never finds
/// "caja10"'s lists), sorted by name. Only names that `IdentificadorValido` accepts are
/// given, so each may go into a statement. Empty when the question failed (`error` says why).
QStringList ListasFacturaDeEstacion(Conexion& conexion, const QString& equipo,
                                    QString* error = nullptr);
