#include "options/RegistroOpciones.h"

#include "core/ventanas/RegistroVentanas.h"
#include "options/FrmEliminar.h"
#include "options/FrmOpciones.h"
#include "options/FrmPermisosUsuario.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasOpciones()
{
    RegistroVentanas::Registrar(u"FrmOpciones"_s, &MostrarModal<FrmOpciones>);
    RegistroVentanas::Registrar(u"FrmEliminar"_s, &MostrarModal<FrmEliminar>);
    RegistroVentanas::Registrar(u"FrmPermisosUsuario"_s, &MostrarModal<FrmPermisosUsuario>);
}
