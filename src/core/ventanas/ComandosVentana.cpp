#include "core/ventanas/ComandosVentana.h"

#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"

void ComandosVentana::AvisarCambio()
{
    // The frame looks at its active child itself: a window not shown yet changes nothing.
    if (MarcoPrincipal* marco = Servicio<MarcoPrincipal>::Actual())
        marco->ActualizarComandos();
}
