#pragma once

#include <QByteArray>
#include <QString>

// The system ODBC data sources that reports open, named after a connection's code, through
// unixODBC's installer functions. A data source never holds the database password (its
// file is world-readable): the password is given when connecting.

/// "MySQL ODBC 3.51 Driver" when `versionConector` is exactly "3.51", else
/// "MySQL ODBC 5.1 Driver".
QString ControladorDSN(const QString& versionConector);

/// The creation attributes: "DSN=", "SERVER=", "PORT=", "DATABASE=", "USER=" and "OPTION=3",
/// each ended by a NUL, the list by one more. Empty when a value cannot go into the
/// installer's file (`error` says which): a name that ODBC refuses (empty, above 32
/// characters, or with one of []{}(),;?*=!@\), a port of 0, or a value with control
/// characters. The port is unsigned: a signed 16-bit one would turn 32768..65535 negative.
QByteArray AtributosCrearDSN(const QString& nombre, const QString& servidor,
                             const QString& baseDatos, const QString& usuario, quint16 puerto,
                             QString* error = nullptr);

/// (Re)creates the system data source `nombre` for the driver the registry's
/// `VersionConector` names: an existing one of that name, in any letter case, is removed
/// first. True when the installer accepted the new one.
bool CrearDSN(const QString& nombre, const QString& servidor, const QString& baseDatos,
              const QString& usuario, quint16 puerto, QString* error = nullptr);

/// Adds a system data source with `SQLConfigDataSource`. A driver installed without a
/// setup routine (the MariaDB connector on Linux has none) gets the data source written
/// with the installer's own profile functions, as such a routine would.
bool AgregarDSN(const QString& nombre, const QString& controlador, const QByteArray& atributos);

/// Removes the system data source `nombre`; false at once when `ExisteDSN` does not find it.
bool EliminarDSN(const QString& nombre, const QString& controlador);

/// Whether the driver manager lists a data source (user or system) named `nombre` in any
/// letter case.
bool ExisteDSN(const QString& nombre);
