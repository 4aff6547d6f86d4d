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
    /// The line (above 255) of the last record whose `Posicion` is 1 when it was not
    /// loaded; 0 when there is none.
    qsizetype LineaActualNoLeida = 0;
    /// Bytes in the file, so a file with content but no CR LF line can be told from an
    /// empty one.
    qsizetype TamanoArchivo = 0;
    /// The records (1..NumeroConexiones) whose line does not hold the twelve items in the
    /// file's form; such a line was cut short or garbled, and reads as a record anyway.
    QList<int> LineasIlegibles;
};

/// The file's line for `registro`, CR LF included. The password goes out as its raw bytes.
QByteArray LineaConexion(const RegistroConexion& registro);

/// Why `registro` cannot go into the connection list `archivo` (a message naming the file
/// and the field): a value that would not read back as written (a double quote, CR or LF,
/// a character Windows-1252 lacks, a password that scrambles to one of those), or a
/// password with leading or trailing spaces, which the connector trims. Empty when it can.
QString MotivoIlegible(const RegistroConexion& registro, const QString& archivo);

/// The record held by one line (missing items read as empty texts and zero numbers).
RegistroConexion RegistroDeLinea(const QByteArray& linea);

/// Loads the file at `ruta`: one record per carriage return, so a last line without its
/// line end is not read; none gives one empty record. The current record is the last whose
/// `Posicion` is 1, else record 1. Empty when the file is missing or cannot be read
/// (`LeerArchivoCompleto`; `causa` says why).
std::optional<ListaConexiones> LeerArchivoConexiones(const QString& ruta, QString* causa = nullptr);

/// Replaces the file at `ruta` by one line per element of `registros`, in order. The file
/// has mode 0600 from its creation. A record refused by `MotivoIlegible` leaves the file
/// as it was; `error` gets the message.
bool EscribirArchivoConexiones(const QString& ruta, const QList<RegistroConexion>& registros,
                               QString* error = nullptr);

/// Adds the line of `registro` at the end of the file at `ruta`, as above.
bool AgregarArchivoConexiones(const QString& ruta, const RegistroConexion& registro,
                              QString* error = nullptr);

/// Loads `modModulo::RutaArchivoConexiones` into `modModulo::Conexiones`,
/// `NumeroConexiones` and `ConexionActual`; false (and nothing changed) when it cannot.
bool CargarConexiones(QString* causa = nullptr);

/// Rewrites `modModulo::RutaArchivoConexiones` with records 1..NumeroConexiones.
bool GuardarConexiones(QString* error = nullptr);

/// Appends `registro`'s line to `modModulo::RutaArchivoConexiones`.
bool AgregarConexion(const RegistroConexion& registro, QString* error = nullptr);
