/*
 * Lets the window registry open the cash closing by its name, "FrmCorteCaja".
 */
#include "sales/RegistroCorteCaja.h"

#include "core/ventanas/RegistroVentanas.h"
#include "sales/FrmCorteCaja.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasCorteCaja()
{
    RegistroVentanas::Registrar(u"FrmCorteCaja"_s, &MostrarModal<FrmCorteCaja>);
}
