#include "catalogs/RegistroCatalogos.h"

#include "catalogs/FrmBuscaParte.h"
#include "catalogs/FrmBuscaProducto.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasCatalogos()
{
    RegistroVentanas::Registrar(u"FrmBuscaCliente"_s,
                                [] { FrmBuscaParte::Mostrar(DisenoBuscaCliente()); });
    RegistroVentanas::Registrar(u"FrmBuscaProveedor"_s,
                                [] { FrmBuscaParte::Mostrar(DisenoBuscaProveedor()); });
    RegistroVentanas::Registrar(u"FrmBuscaProducto"_s, [] { FrmBuscaProducto::Mostrar(); });
}
