#include "printing/RegistroImpresion.h"

#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "printing/FrmFormatoImpresion.h"
#include "printing/ImpresionGrafica.h"

using namespace Qt::StringLiterals;

void RegistrarImpresion()
{
    // The printers the program starts with, before any window lists them.
    Impresoras::Poner(ImpresorasSistema::Leer());
    static ImpresionGrafica impresion;
    Servicio<ImpresionDocumento>::Instalar(&impresion);
    RegistroVentanas::Registrar(u"FrmFormatoImpresion"_s, &MostrarModal<FrmFormatoImpresion>);
}
