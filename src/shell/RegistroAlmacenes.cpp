/*
 * Ties the warehouse, backup and sales-sending commands to the names the window registry opens
 * them by, and puts a permission check in front of the backup.
 */
#include "shell/RegistroAlmacenes.h"

#include "core/herramientas/HerramientasBd.h"
#include "core/herramientas/RespaldoBd.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/Almacenes.h"
#include "shell/EnviarVentas.h"

using namespace Qt::StringLiterals;

namespace {

void MnuRespaldarDatos()
{
    // With no current user the level is 0; that value still goes through `VerificarPermiso`, and
    // only a nonzero answer starts the backup.
    const quint8 permiso =
        modModulo::UsuarioActual ? modModulo::UsuarioActual->Configuraciones : quint8(0);
    if (VerificarPermiso(permiso, u"Configuraciones"_s) != 0)
        RespaldarDatos();
}

} // namespace

void RegistrarVentanasAlmacenes()
{
    RegistroVentanas::Registrar(u"AgregarAlmacen"_s, &MnuAgregarAlmacen);
    RegistroVentanas::Registrar(u"EliminarAlmacen"_s, &MnuEliminarAlmacen);
    RegistroVentanas::Registrar(u"RespaldarDatos"_s, &MnuRespaldarDatos);
    RegistroVentanas::Registrar(u"EnviarVentas"_s, &MnuEnviarVentas);
    QuitarOpcionesHerramientasViejas();
}
