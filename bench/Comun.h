#pragma once

#include <map>
#include <string>

#include <QString>

class Conexion;

// What every benchmark of the run shares: the server started by tools/db-server.
namespace bench {

void Iniciar(const QString& carpetaServidor);
/// A connection string in the program's form for `base` on the server.
QString Cadena(const QString& base);
/// A new, empty database `base` (dropped first when it exists), made current on `conexion`.
bool CrearBase(Conexion& conexion, const QString& base);
/// Runs `sql` through the mariadb client on `base`, discarding its output.
bool Cliente(const QString& sql, const QString& base);

/// Median real time, in ms, of each benchmark function run so far.
std::map<std::string, double>& Tiempos();

} // namespace bench
