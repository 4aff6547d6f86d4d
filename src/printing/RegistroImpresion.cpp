#include "printing/RegistroImpresion.h"

#include "core/principal/Impresoras.h"

void RegistrarImpresion()
{
    // The printers the program starts with, before any window lists them.
    Impresoras::Poner(ImpresorasSistema::Leer());
}
