#include "printing/RegistroImpresion.h"

#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "printing/FrmFormatoImpresion.h"

using namespace Qt::StringLiterals;

void RegistrarImpresion()
{
    // The printers the program starts with, before any window lists them.
    Impresoras::Poner(ImpresorasSistema::Leer());
    RegistroVentanas::Registrar(u"FrmFormatoImpresion"_s, &MostrarModal<FrmFormatoImpresion>);
}
