/*
 * Steps an attention signal through its bursts by answering each tick with the next interval
 * through the supplied callbacks, keeping no clock of its own.
 */
#include "shell/SenalAtencion.h"

SenalAtencion::SenalAtencion(Acciones acciones)
    : m_acciones(std::move(acciones))
{ }

void SenalAtencion::Programar(int milisegundos)
{
    m_intervalo = milisegundos;
    if (m_acciones.Programar)
        m_acciones.Programar(milisegundos);
}

void SenalAtencion::Iniciar()
{
    Programar(IntervaloRapido);
}

void SenalAtencion::Tick()
{
    if (m_acciones.Activa && m_acciones.Activa()) {
        Programar(0);
        return;
    }
    // Counting from 0, fifteen ticks ask for 20 ms; the sixteenth resets the count and asks for
    // 10000.
    if (++m_parpadeos >= TicksPorRafaga) {
        m_parpadeos = 0;
        Programar(IntervaloPausa);
    } else {
        Programar(IntervaloRapido);
    }
    if (m_acciones.Invertir)
        m_acciones.Invertir();
    if (m_acciones.Sonido && m_acciones.Sonido() && m_acciones.Pitar)
        m_acciones.Pitar();
}
