#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "core/ValoresEstacion.h"

// The station file `beep.dat`: one line of the fifteen station values.

/// The file's line for `valores`, CR LF included.
QByteArray LineaEstacion(const ValoresEstacion& valores);

/// The values of the first line of the file at `ruta`; empty when the file is missing or
/// cannot be read. Items the line lacks read as empty texts and zero numbers.
std::optional<ValoresEstacion> LeerArchivoEstacion(const QString& ruta);

/// Replaces the file at `ruta` by the line of `valores`; false when it cannot be written.
bool EscribirArchivoEstacion(const QString& ruta, const ValoresEstacion& valores);

/// `modModulo::Estacion` from `modModulo::RutaArchivoEstacion`; false (and the values left
/// as they were) when the file is missing or cannot be read.
bool LeerEstacion();

/// `modModulo::Estacion` into `modModulo::RutaArchivoEstacion`.
bool GuardarEstacion();
