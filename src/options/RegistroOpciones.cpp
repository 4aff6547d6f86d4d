#include "options/RegistroOpciones.h"

#include <QApplication>

#include "core/ventanas/RegistroVentanas.h"
#include "options/FrmEliminar.h"
#include "options/FrmOpciones.h"
#include "options/FrmPermisosUsuario.h"

using namespace Qt::StringLiterals;

namespace {

template <typename Ventana> void Mostrar()
{
    Ventana ventana(QApplication::activeWindow());
    ventana.exec();
}

} // namespace

void RegistrarVentanasOpciones()
{
    RegistroVentanas::Registrar(u"FrmOpciones"_s, &Mostrar<FrmOpciones>);
    RegistroVentanas::Registrar(u"FrmEliminar"_s, &Mostrar<FrmEliminar>);
    RegistroVentanas::Registrar(u"FrmPermisosUsuario"_s, &Mostrar<FrmPermisosUsuario>);
}
