#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/RegistroConexion.h"

// The connection list `beep2.dat`: one line of twelve items per connection record.

/// Records as loaded from a connection list, in the shape of `modModulo`'s.
struct ListaConexiones
{
    /// Records 1..NumeroConexiones; index 0 is unused.
    QList<RegistroConexion> Conexiones{RegistroConexion()};
    quint8 NumeroConexiones = 0;
    quint8 ConexionActual = 0;
    /// Carriage returns counted in the file. Above 255 only the first 255 records were
    /// loaded, so a caller can tell a list that does not fit.
    qsizetype LineasArchivo = 0;
};

/// The file's line for `registro`, CR LF included. The password goes out as its raw bytes.
QByteArray LineaConexion(const RegistroConexion& registro);

/// The record held by one line (missing items read as empty texts and zero numbers).
RegistroConexion RegistroDeLinea(const QByteArray& linea);

/// Loads the file at `ruta`: one record per carriage return, so a last line without its
/// line end is not read; none gives one empty record. The current record is the last whose
/// `Posicion` is 1, else record 1. Empty when the file is missing or cannot be read.
std::optional<ListaConexiones> LeerArchivoConexiones(const QString& ruta);

/// Replaces the file at `ruta` by one line per element of `registros`, in order.
bool EscribirArchivoConexiones(const QString& ruta, const QList<RegistroConexion>& registros);

/// Adds the line of `registro` at the end of the file at `ruta`.
bool AgregarArchivoConexiones(const QString& ruta, const RegistroConexion& registro);

/// Loads `modModulo::RutaArchivoConexiones` into `modModulo::Conexiones`,
/// `NumeroConexiones` and `ConexionActual`; false (and nothing changed) when it cannot.
bool CargarConexiones();

/// Rewrites `modModulo::RutaArchivoConexiones` with records 1..NumeroConexiones.
bool GuardarConexiones();

/// Appends `registro`'s line to `modModulo::RutaArchivoConexiones`.
bool AgregarConexion(const RegistroConexion& registro);
