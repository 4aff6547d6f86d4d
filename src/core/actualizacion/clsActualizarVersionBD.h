#pragma once

#include <functional>
#include <memory>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/actualizacion/clsEjecutarSQL.h"

/// One upgrade step per program start: the step of the version found, then a restart.
class clsActualizarVersionBD
{
public:
    enum class Resultado
    {
        SinPaso,          // no step for that version: start-up goes on
        Reinicio,         // step run and the program started again
        VersionSinCambio, // the version statement was given up: start-up goes on
        Error,            // no connection, a statement whose outcome is unknown (the step
                          // stops there), or the new copy did not start
    };

    using Reiniciar = std::function<bool()>;
    using CrearEjecutor = std::function<std::unique_ptr<clsEjecutarSQL>()>;

    /// `reiniciar` starts the new copy (and, in the program, ends this one);
    /// `crearEjecutor` makes the executor of each call.
    explicit clsActualizarVersionBD(
        Reiniciar reiniciar = ReiniciarPrograma, CrearEjecutor crearEjecutor = {},
        AjustesActualizacion ajustes = AjustesActualizacion::DeLaInstalacion());

    Resultado Actualizar(qint16 version);

    clsEjecutarSQL* Ejecutor() { return m_ejecutor.get(); }

    /// Called after each statement of a step with how many have run (skipped ones count);
    /// false stops the step there as if the process had ended, and `Actualizar` gives
    /// `Error` with the version unchanged. For tests of interrupted steps.
    using TrasSentencia = std::function<bool(int)>;
    void DetenerTras(TrasSentencia seguir) { m_trasSentencia = std::move(seguir); }

    /// Starts our own executable by its absolute path, without arguments, and ends this
    /// process at once; false when the new copy could not be started.
    static bool ReiniciarPrograma();

private:
    Reiniciar m_reiniciar;
    CrearEjecutor m_crearEjecutor;
    AjustesActualizacion m_ajustes;
    std::unique_ptr<clsEjecutarSQL> m_ejecutor;
    TrasSentencia m_trasSentencia;
};
