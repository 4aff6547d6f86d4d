#pragma once

#include <QString>

/// The start's reading of the station: `beep.dat` and `beep2.dat` from the program folder
/// into `modModulo`, then the shared connection opened on the current record, with
/// `modModulo::CadenaConexion` holding the program's string for it. A station file that is
/// missing or no readable regular file, or a list without a record to use, whose current
/// record lies past the 255 read or is incomplete, is asked about under the configuration-
/// file failure handling (the cause naming the file, then "¿Volver a intentar?"): Yes reads
/// again, No gives false. A value the driver must not get, or a connection refused, is
/// shown in a message naming the file and the cause; then false.
bool AbrirEstacion();

/// The string for the driver for record `indice` of `modModulo::Conexiones` (see
/// `CadenaDriver`); empty when it cannot be built, after `clsConexion`'s own message when
/// the record cannot be read, else with the cause in `error`.
QString CadenaDriverDeConexion(qint16 indice, QString* error = nullptr);
