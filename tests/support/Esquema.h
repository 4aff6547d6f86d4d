#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

class Conexion;

// What information_schema says of the tables of the connection's database.

/// The column names of `tabla`, in table order.
QStringList NombresColumnas(Conexion& conexion, const QString& tabla);

/// One line per column of `tabla`, in table order: "name | type | null | default | key |
/// extra", the default written "-" when there is none.
std::vector<std::string> DescripcionColumnas(Conexion& conexion, const QString& tabla);

bool ExisteTabla(Conexion& conexion, const QString& tabla);
