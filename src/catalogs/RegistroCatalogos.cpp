#include "catalogs/RegistroCatalogos.h"

#include "catalogs/FrmBuscaProducto.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasCatalogos()
{
    RegistroVentanas::Registrar(u"FrmBuscaProducto"_s, [] { FrmBuscaProducto::Mostrar(); });
}
