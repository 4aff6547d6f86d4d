/*
 * Ties the names of the catalogue windows to the code that opens them. Search, quick registration
 * and small catalogue windows open through their own `Mostrar`, while the large catalogues are
 * created here as maximised children on the shared connection. `RegistrarVentanasCatalogos` has to
 * run before one of these names is asked for.
 */
#include "catalogs/RegistroCatalogos.h"

#include "catalogs/FrmAltaCliente.h"
#include "catalogs/FrmAltaProducto.h"
#include "catalogs/FrmBuscaParte.h"
#include "catalogs/FrmBuscaProducto.h"
#include "catalogs/FrmCatalogoChico.h"
#include "catalogs/FrmClientes.h"
#include "catalogs/FrmProductos.h"
#include "catalogs/FrmProveedores.h"
#include "core/modModulo.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

// A catalogue window: a child of the main frame, maximised, on the program's connection.
template <typename Ventana> void AbrirHijaMaximizada()
{
    // Without a connection nothing opens, since the window takes it by reference.
    if (!modModulo::Conexion)
        return;
    auto* ventana = new Ventana(*modModulo::Conexion);
    // No pointer to the window is kept here; Qt deletes it when it closes.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    MostrarHijaMaximizada(ventana);
}

} // namespace

void RegistrarVentanasCatalogos()
{
    RegistroVentanas::Registrar(u"FrmBuscaCliente"_s,
                                [] { FrmBuscaParte::Mostrar(DisenoBuscaCliente()); });
    RegistroVentanas::Registrar(u"FrmBuscaProveedor"_s,
                                [] { FrmBuscaParte::Mostrar(DisenoBuscaProveedor()); });
    RegistroVentanas::Registrar(u"FrmAltaCliente"_s, [] { FrmAltaCliente::Mostrar(); });
    RegistroVentanas::Registrar(u"FrmAltaProducto"_s, [] { FrmAltaProducto::Mostrar(); });
    RegistroVentanas::Registrar(u"FrmBuscaProducto"_s, [] { FrmBuscaProducto::Mostrar(); });
    RegistroVentanas::Registrar(u"FrmProductos"_s, [] { AbrirHijaMaximizada<FrmProductos>(); });
    RegistroVentanas::Registrar(u"FrmProveedores"_s, [] { AbrirHijaMaximizada<FrmProveedores>(); });
    RegistroVentanas::Registrar(u"FrmClientes"_s, [] { AbrirHijaMaximizada<FrmClientes>(); });
    // The small catalogues share one window class and differ in their design. The lambda copies
    // `diseno`, because the list it comes from is gone once the loop ends.
    for (const DisenoCatalogoChico& diseno : {DisenoVendedores(), DisenoRutas(), DisenoCondPago()})
        RegistroVentanas::Registrar(diseno.nombre, [diseno] { FrmCatalogoChico::Mostrar(diseno); });
}
