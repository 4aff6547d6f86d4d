#include "login/RegistroLogin.h"

#include <QApplication>

#include "core/ventanas/RegistroVentanas.h"
#include "login/FrmCapturaHuella.h"
#include "login/FrmLeeHuella.h"
#include "login/FrmUsuario.h"

using namespace Qt::StringLiterals;

namespace {

template <typename Ventana> void Mostrar()
{
    Ventana ventana(QApplication::activeWindow());
    ventana.exec();
}

} // namespace

void RegistrarVentanasLogin()
{
    RegistroVentanas::Registrar(u"FrmUsuario"_s, &Mostrar<FrmUsuario>);
    RegistroVentanas::Registrar(u"FrmLeeHuella"_s, &Mostrar<FrmLeeHuella>);
    RegistroVentanas::Registrar(u"FrmCapturaHuella"_s, &Mostrar<FrmCapturaHuella>);
}
