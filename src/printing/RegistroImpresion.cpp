#include "printing/RegistroImpresion.h"

#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "printing/ImpresionGrafica.h"

void RegistrarImpresion()
{
    // The printers the program starts with, before any window lists them.
    Impresoras::Poner(ImpresorasSistema::Leer());
    static ImpresionGrafica impresion;
    Servicio<ImpresionDocumento>::Instalar(&impresion);
}
