#pragma once

#include <functional>

#include <QtGlobal>

/// The attention signal of a chat window that received a message while inactive: bursts of
/// 16 ticks 20 ms apart, 10 s apart, each tick inverting the caption flash and beeping when
/// the sound is on, until a tick finds the window active. The clock is whatever `Programar`
/// drives (0 stops it), so the sequence runs without waiting in a test.
class SenalAtencion
{
public:
    static constexpr int IntervaloRapido = 20;
    static constexpr int IntervaloPausa = 10000;
    static constexpr quint8 TicksPorRafaga = 16;

    struct Acciones
    {
        std::function<void(int milisegundos)> Programar;
        std::function<void()> Invertir;
        std::function<void()> Pitar;
        std::function<bool()> Activa;
        std::function<bool()> Sonido;
    };

    explicit SenalAtencion(Acciones acciones);

    /// A message arrived while inactive: the fast phase starts, or starts again.
    void Iniciar();
    /// One tick of the clock.
    void Tick();

    quint8 Parpadeos() const { return m_parpadeos; }
    /// The interval last given to the clock; 0 while stopped.
    int Intervalo() const { return m_intervalo; }

private:
    void Programar(int milisegundos);

    Acciones m_acciones;
    quint8 m_parpadeos = 0; // not reset by activation
    int m_intervalo = 0;
};
