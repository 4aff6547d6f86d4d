#pragma once

#include <QByteArray>
#include <QString>

#include "core/RegistroConexion.h"

/// The MySQL ODBC connection string for `registro`: the 3.51 driver when `versionConector`
/// is exactly "3.51", else the 5.1 driver, then server, uid, pwd (the password unscrambled
/// under `clave`), database, connection and port. A value holding ';', '{', '}' or a
/// leading or trailing space is written in braces with '}' doubled; others as they are.
QString CadenaConexion(const RegistroConexion& registro, const QString& versionConector,
                       const QByteArray& clave);

/// The same under the installation's password key.
QString CadenaConexion(const RegistroConexion& registro, const QString& versionConector);
