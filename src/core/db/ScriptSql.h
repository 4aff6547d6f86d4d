#pragma once

#include <QString>
#include <QStringList>

#include "core/db/ErrorBd.h"

class Conexion;

/// The statements of an SQL script such as a dump: split at each ";" outside quotes and
/// comments, comments dropped, blank statements left out.
QStringList DividirScript(const QString& texto);

/// Runs every statement of the UTF-8 script file `archivo` on `conexion`, in order,
/// stopping at the first failure (false; `error` says which statement and why).
bool EjecutarScript(Conexion& conexion, const QString& archivo, ErrorBd* error = nullptr);
