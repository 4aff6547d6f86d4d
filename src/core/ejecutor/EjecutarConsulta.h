#pragma once

#include <QString>
#include <QVariantList>

#include "core/db/ConjuntoDatos.h"

class Conexion;

/// Runs `sql` with `valores` bound in order on `conexion`, into `destino`, a set the caller
/// owns: open on the first row after a statement that gives rows, closed otherwise.
/// Outside a transaction, failed attempts are retried (closing a set left open, reopening
/// the same connection when the server has gone); a duplicate key ends the call silently
/// unless `EstadoDialogo` is 41; a text the tables cannot store
/// (`UltimoError().EsTextoNoAlmacenable()`) ends it at once, silently, with nothing sent; the
/// fourth failure in a row asks the user. A statement that
/// reached the server before the connection dropped is not repeated: its outcome is unknown
/// (`destino.UltimoError().EsResultadoDesconocido()`), and the connection is reopened for
/// later work. Inside a transaction there is one attempt: a failure dooms the transaction,
/// asks nothing and reconnects nothing. Successful UPDATE and DELETE statements leave an
/// audit row on the same connection. True when the statement finally ran; false when it was
/// given up, with `destino` closed and its `UltimoError` saying why.
bool EjecutarConsulta(Conexion& conexion, ConjuntoDatos& destino, const QString& sql,
                      const QVariantList& valores = {});

/// The same on `modModulo::Conexion`, into the shared work set `modModulo::RsConsulta`.
bool EjecutarConsulta(const QString& sql, const QVariantList& valores = {});

/// Runs `sql` through `EjecutarConsulta` and hands over its rows, leaving `RsConsulta`
/// closed. A closed set when the statement did not run.
ConjuntoDatos ConsultarDatos(const QString& sql, const QVariantList& valores = {});
