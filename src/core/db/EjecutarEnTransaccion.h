#pragma once

#include <functional>

#include <QtGlobal>

#include "core/db/ErrorBd.h"

class Conexion;

/// How a unit of work ended.
struct ResultadoTransaccion
{
    enum class Estado
    {
        Confirmada,
        Fallida,     // rolled back: nothing of it stayed
        Desconocida, // the connection dropped while the commit travelled: check first
    };

    Estado estado = Estado::Fallida;
    ErrorBd error;    // why it failed or is unknown
    int intentos = 0; // times the work ran

    explicit operator bool() const { return estado == Estado::Confirmada; }
    bool Desconocida() const { return estado == Estado::Desconocida; }
};

/// Runs `trabajo` inside the outermost `Transaccion` on `conexion` and commits it; `trabajo`
/// gives false to roll everything back. When the server reports a deadlock or a cluster's
/// certification conflict (1213) or a lock wait timeout (1205), or the connection was lost
/// before the commit was sent, it rolls back, reopens the same connection if needed and runs
/// `trabajo` again from the start: after conflicts for up to fifteen seconds, after the rest
/// up to five attempts, a short random pause between them; attempts, pauses and reconnections
/// together within about thirty seconds. So `trabajo` asks nothing and shows nothing
/// (no dialog shows while it runs; `Avance` may move): the window collects every answer
/// first. Called inside an open transaction, `trabajo` joins it and the outermost runner
/// retries.
ResultadoTransaccion EjecutarEnTransaccion(Conexion& conexion,
                                           const std::function<bool()>& trabajo);

/// Times, in this process, that a unit of work ran again from the start: after a deadlock,
/// a cluster's certification conflict (also reported as 1213), a lock wait given up or a
/// connection lost before the commit.
qint64 ReintentosDeTransacciones();
