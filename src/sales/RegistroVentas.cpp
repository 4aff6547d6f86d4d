/*
 * Ties four window names to the functions that open them; no window is built until its name is
 * opened.
 */
#include "sales/RegistroVentas.h"

#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "sales/FrmBuscaCorteCaja.h"
#include "sales/FrmCorteCaja.h"
#include "sales/FrmTeclado.h"
#include "sales/FrmVentasMostrador.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasVentas()
{
    RegistroVentanas::Registrar(u"FrmTeclado"_s, [] { FrmTeclado::Mostrar(); });
    RegistroVentanas::Registrar(u"FrmCorteCaja"_s, &MostrarModal<FrmCorteCaja>);
    RegistroVentanas::Registrar(u"FrmBuscaCorteCaja"_s, &MostrarModal<FrmBuscaCorteCaja>);
    RegistroVentanas::Registrar(u"FrmVentasMostrador"_s, [] {
        // The connection is tested at each opening, not at registration; without one, opening the
        // counter sale does nothing.
        if (modModulo::Conexion)
            MostrarDocumentoContado(new FrmVentasMostrador(*modModulo::Conexion));
    });
}
