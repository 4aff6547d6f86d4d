/*
 * Links window names to functions that show them, so that other code opens these dialogs by name
 * without including their headers.
 */
#include "login/RegistroLogin.h"

#include "core/ventanas/RegistroVentanas.h"
#include "login/FrmCapturaHuella.h"
#include "login/FrmLeeHuella.h"
#include "login/FrmUsuario.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasLogin()
{
    // The names are lookup keys: changing one breaks the callers that open the window by that
    // text.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, &MostrarModal<FrmUsuario>);
    RegistroVentanas::Registrar(u"FrmLeeHuella"_s, &MostrarModal<FrmLeeHuella>);
    RegistroVentanas::Registrar(u"FrmCapturaHuella"_s, &MostrarModal<FrmCapturaHuella>);
}
