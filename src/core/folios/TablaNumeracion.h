#pragma once

#include <QString>

class Conexion;

/// Creates the program's numbering table when it is missing: one row per kind of number,
/// which numbering updates first so that two stations taking the same kind of number wait for
/// each other and no others do. A statement that commits by itself, so it runs at start-up
/// and never inside a unit of work. False when the table could not be created.
bool CrearTablaNumeracion(Conexion& conexion);

/// The statement `CrearTablaNumeracion` runs.
QString SentenciaTablaNumeracion();

/// Holds the numbering table's row of `clase` until the caller's unit of work ends, adding
/// the row at its first use: a second station taking the same kind waits here. A row, not
/// GET_LOCK, so it holds across the nodes of a cluster. False when it could not be locked.
bool BloquearNumeracion(Conexion& conexion, const QString& clase);
