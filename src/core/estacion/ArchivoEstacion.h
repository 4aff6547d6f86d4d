#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "core/ValoresEstacion.h"

// The station file `beep.dat`: one line of the fifteen station values.

/// The file's line for `valores`, CR LF included.
QByteArray LineaEstacion(const ValoresEstacion& valores);

/// The values of the first line of the file at `ruta`; empty when the file is missing or
/// cannot be read (`LeerArchivoCompleto`; `causa` says why). Items the line lacks read as
/// empty texts and zero numbers.
std::optional<ValoresEstacion> LeerArchivoEstacion(const QString& ruta, QString* causa = nullptr);

/// Replaces the file at `ruta` by the line of `valores`; false when it cannot be written,
/// or when a value would not read back as written (the file is then left as it was).
/// `error` gets a message naming the file and the field.
bool EscribirArchivoEstacion(const QString& ruta, const ValoresEstacion& valores,
                             QString* error = nullptr);

/// `modModulo::Estacion` from `modModulo::RutaArchivoEstacion`; false (and the values left
/// as they were) when the file is missing or cannot be read.
bool LeerEstacion(QString* causa = nullptr);

/// `modModulo::Estacion` into `modModulo::RutaArchivoEstacion`.
bool GuardarEstacion(QString* error = nullptr);
