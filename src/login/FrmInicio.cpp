/*
 * Completes the shared login window for program start: success installs the user's permissions
 * globally before the dialog closes, and any rejection leaves `OK` false.
 */
#include "login/FrmInicio.h"

#include "core/modModulo.h"

using namespace Qt::StringLiterals;

FrmInicio::FrmInicio(QWidget* parent)
    : VentanaAcceso(u"Inicio de sesión"_s, u" Contraseña  Inválida "_s, parent)
{ }

void FrmInicio::Exito(const QString&, const clsPermisosUsuario& registro, bool)
{
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>(registro);
    modModulo::RestablecerBarraEstado();
    OK = true;
    accept();
}

std::optional<PlantillaHuella>& FrmInicio::Plantilla()
{
    // Static, so the value outlives the window and later instances share it.
    static std::optional<PlantillaHuella> plantilla;
    return plantilla;
}

void FrmInicio::reject()
{
    OK = false;
    VentanaAcceso::reject();
}
