#pragma once

#include <QString>
#include <QVariantList>

#include "core/db/ConjuntoDatos.h"

/// Runs `sql` with `valores` bound in order on `modModulo::Conexion`, into the shared work
/// set `modModulo::RsConsulta`: open on the first row after a statement that gives rows,
/// closed otherwise. Failed attempts are retried (closing a set left open, reconnecting
/// from `CadenaConexion` when the server has gone); a duplicate key ends the call silently
/// unless `EstadoDialogo` is 41; the fourth failure in a row asks the user. Successful
/// UPDATE and DELETE statements leave an audit row. True when the statement finally ran;
/// false when it was given up, with `RsConsulta` closed.
bool EjecutarConsulta(const QString& sql, const QVariantList& valores = {});

/// Runs `sql` through `EjecutarConsulta` and hands over its rows, leaving `RsConsulta`
/// closed. A closed set when the statement did not run.
ConjuntoDatos ConsultarDatos(const QString& sql, const QVariantList& valores = {});
