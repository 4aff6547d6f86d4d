#include "core/ventanas/ComandosVentana.h"

#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"

void ComandosVentana::AvisarCambio()
{
    // The frame looks at its active child itself: a window not shown yet changes nothing.
    if (MarcoPrincipal* marco = Servicio<MarcoPrincipal>::Actual())
        marco->ActualizarComandos();
}

bool ComandosVentana::EjecutarComando(Comando comando)
{
    if (!Define(comando))
        return false;
    // A copy: the handler may replace or drop its own definition.
    const std::function<void()> ejecutar = m_manejadores.at(comando).ejecutar;
    ejecutar();
    return true;
}

bool ComandosVentana::Define(Comando comando) const
{
    const auto manejador = m_manejadores.find(comando);
    return manejador != m_manejadores.end()
        && (manejador->second.ventana.isEmpty()
            || RegistroVentanas::Registrada(manejador->second.ventana));
}

void ComandosVentana::DefinirComando(Comando comando, std::function<void()> manejador)
{
    DefinirComando(comando, QString(), std::move(manejador));
}

void ComandosVentana::DefinirComando(Comando comando, const QString& ventana,
                                     std::function<void()> manejador)
{
    m_manejadores[comando] = {std::move(manejador), ventana};
    AvisarCambio();
}

void ComandosVentana::QuitarComando(Comando comando)
{
    if (m_manejadores.erase(comando) > 0)
        AvisarCambio();
}
