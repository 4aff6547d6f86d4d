#include "core/db/Transaccion.h"

#include "core/db/Conexion.h"

Transaccion::Transaccion(Conexion& conexion)
    : m_conexion(conexion)
    , m_iniciada(conexion.IniciarTransaccion())
{
}

Transaccion::~Transaccion()
{
    if (m_iniciada && !m_terminada)
        m_conexion.Deshacer();
}

bool Transaccion::Confirmar()
{
    if (!m_iniciada || m_terminada)
        return false;
    m_terminada = true;
    return m_conexion.Confirmar();
}
