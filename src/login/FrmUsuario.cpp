/*
 * Authorises a user, or changes the current one, on top of `VentanaAcceso`. `EstadoDialogo`
 * carries the whole exchange: it enters as the mode, `Exito` turns it into 1, and `done` reads
 * what is left there to tell a success from a cancel.
 */
#include "login/FrmUsuario.h"

#include <cstdlib>

#include <QLineEdit>

#include "core/modModulo.h"
#include "login/Autenticacion.h"
#include "login/ControlesHuella.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int modoCambioUsuario = 12;
constexpr int aceptado = 1;
} // namespace

FrmUsuario::FrmUsuario(QWidget* parent)
    : VentanaAcceso(u"Usuario"_s, u" Password  Invalido "_s, parent)
{
    LlenarUsuarios(UsuariosRegistrados());
    // After a finger the dialog closes outside the control's event, when it gets the focus.
    DPFPVerificationControl1->AlRecibirFoco = [this] {
        if (modModulo::EstadoDialogo == aceptado && isVisible())
            accept();
    };
}

std::function<void()>& FrmUsuario::TerminarPrograma()
{
    static std::function<void()> terminar = [] { std::exit(0); };
    return terminar;
}

void FrmUsuario::Exito(const QString& usuario, const clsPermisosUsuario& registro, bool porHuella)
{
    modModulo::ParametroDialogo1 = usuario;
    // The mode is read before `EstadoDialogo` becomes 1 below; in the other order a change of user
    // would never be applied.
    if (modModulo::EstadoDialogo == modoCambioUsuario) {
        modModulo::Principal.PonerPanel(4, usuario);
        modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>(registro);
        if (modModulo::ConexionActual < modModulo::Conexiones.size())
            modModulo::Principal.PonerTitulo(
                modModulo::Conexiones[modModulo::ConexionActual].Descripcion);
    }
    modModulo::EstadoDialogo = aceptado;
    // A finger match arrives inside the control's event, so closing is left to the focus callback;
    // a typed password closes at once.
    if (porHuella)
        DPFPVerificationControl1->TomarFoco();
    else
        accept();
}

std::optional<PlantillaHuella>& FrmUsuario::Plantilla()
{
    static std::optional<PlantillaHuella> plantilla;
    return plantilla;
}

void FrmUsuario::done(int resultado)
{
    // The password is wiped on every way out, success included.
    txtPassword->clear();
    // Still 12 here means `Exito` did not run, so the change was cancelled.
    if (modModulo::EstadoDialogo == modoCambioUsuario)
        TerminarPrograma()();
    else if (modModulo::EstadoDialogo != aceptado)
        modModulo::EstadoDialogo = 0;
    VentanaAcceso::done(resultado);
}
