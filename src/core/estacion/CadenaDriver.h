#pragma once

#include <QString>

/// The string handed to the ODBC driver for the program's connection string `cadena` (the
/// form `CadenaConexion` builds, braces included). It is rebuilt from the keys the driver is
/// meant to get, each value checked: the driver (one of the two the program names), server
/// (a host name or address), uid and pwd (no control characters, no edge spaces; in braces
/// when they hold ';', '{' or '}'), database (letters, digits, '_' and '$'; may be empty),
/// port (1 to 65535; empty leaves the driver's default) and the session's character set,
/// always utf8mb4. The connection name, which the driver does not know, stays out. A value
/// refused, a key repeated or unknown, or a string that does not parse gives an empty text
/// and, in `error`, the cause in Spanish naming the field.
QString CadenaDriver(const QString& cadena, QString* error = nullptr);

/// The string for the driver for record `indice` of `modModulo::Conexiones`; empty when it
/// cannot be built, after `clsConexion`'s own message when the record cannot be read, else
/// with the cause in `error`.
QString CadenaDriverDeConexion(qint16 indice, QString* error = nullptr);
