#include "core/actualizacion/clsActualizarVersionBD.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QProcess>

clsActualizarVersionBD::clsActualizarVersionBD(Reiniciar reiniciar, CrearEjecutor crearEjecutor,
                                               AjustesActualizacion ajustes)
    : m_reiniciar(std::move(reiniciar))
    , m_crearEjecutor(std::move(crearEjecutor))
    , m_ajustes(std::move(ajustes))
{
    if (!m_crearEjecutor)
        m_crearEjecutor = [] { return std::make_unique<clsEjecutarSQL>(); };
}

clsActualizarVersionBD::Resultado clsActualizarVersionBD::Actualizar(qint16 version)
{
    // The executor's connection opens whether or not a step follows.
    m_ejecutor = m_crearEjecutor();
    if (!m_ejecutor || !m_ejecutor->Conectado())
        return Resultado::Error;

    const SentenciasPaso sentencias = SentenciasDelPaso(version, m_ajustes);
    if (sentencias.isEmpty())
        return Resultado::SinPaso;

    clsEjecutarSQL::Resultado ultimo = clsEjecutarSQL::Resultado::Ejecutado;
    int corridas = 0;
    for (const SentenciaPaso& sentencia : sentencias) {
        // A guarded statement whose work is done already, or a removal whose copy did not
        // carry everything over, is skipped: nothing doubled, no row lost.
        if (sentencia.condicion && !sentencia.condicion(m_ejecutor->ConexionPropia())) {
            // A guard that lost the connection decided nothing: skipping could lose rows.
            const Conexion& propia = m_ejecutor->ConexionPropia();
            if (propia.Perdida() || propia.UltimoError().EsServidorPerdido())
                return Resultado::Error;
            ultimo = clsEjecutarSQL::Resultado::Abandonado;
        } else {
            ultimo = m_ejecutor->ComandoSQL(sentencia.sql, sentencia.valores);
            // After a lost answer the later statements would meet a half-done state and fail
            // again and again; the step stops, and the next start runs it from its first one.
            if (ultimo == clsEjecutarSQL::Resultado::SinConexion
                || ultimo == clsEjecutarSQL::Resultado::Desconocido)
                return Resultado::Error;
        }
        if (m_trasSentencia && !m_trasSentencia(++corridas))
            return Resultado::Error;
    }

    // Restarting after a version statement that was given up would run this step forever.
    if (ultimo != clsEjecutarSQL::Resultado::Ejecutado)
        return Resultado::VersionSinCambio;
    return m_reiniciar() ? Resultado::Reinicio : Resultado::Error;
}

bool clsActualizarVersionBD::ReiniciarPrograma()
{
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {}))
        return false;
    // At once: no window closes in the ordinary way and no later start-up stage runs.
    std::_Exit(0);
}
