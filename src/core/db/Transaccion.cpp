/*
 * Ties a transaction to a scope: the constructor begins or joins it, Confirmar settles it, and the
 * destructor rolls back or dooms what was left unconfirmed.
 */
#include "core/db/Transaccion.h"

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

// m_exterior must be read before Iniciar runs: afterwards the outermost guard would look like a
// joining one.
Transaccion::Transaccion(Conexion& conexion)
    : m_conexion(conexion)
    , m_exterior(!conexion.EnTransaccion())
    , m_iniciada(conexion.Iniciar())
{ }

Transaccion::~Transaccion()
{
    if (m_exterior) {
        if (!m_terminada)
            m_conexion.Terminar(false);
        return;
    }
    if (!m_confirmada)
        m_conexion.Condenar(
            {u"25000"_s, 0, u"Una parte de la transacción terminó sin confirmarse."_s});
    --m_conexion.m_niveles;
}

bool Transaccion::Confirmar()
{
    if (m_terminada)
        return false;
    m_terminada = true;
    if (m_exterior)
        return m_conexion.Terminar(true);
    m_confirmada = !m_conexion.Condenada();
    return m_confirmada;
}
