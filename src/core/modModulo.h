#pragma once

#include <QList>
#include <QString>

#include "estacion/RegistroConexion.h"
#include "estacion/ValoresEstacion.h"

/// The program's shared state, in one place. Only what the specification names as shared
/// lives here; everything else is passed to the classes that need it.
namespace modModulo {

// Station file and connection list, loaded at start-up and held for the whole run.
inline QString RutaArchivoEstacion;
inline QString RutaArchivoConexiones;
inline ValoresEstacion Estacion;
/// Records 1..NumeroConexiones; index 0 is unused so indexes read as in the station's list.
inline QList<RegistroConexion> Conexiones{RegistroConexion()};
inline quint8 NumeroConexiones = 0;
inline quint8 ConexionActual = 0;

} // namespace modModulo
