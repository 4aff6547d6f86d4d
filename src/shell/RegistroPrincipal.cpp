#include "shell/RegistroPrincipal.h"

#include <QPointer>

#include "core/ventanas/RegistroVentanas.h"
#include "shell/FrmPrincipal.h"
#include "shell/Mensajeria.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasPrincipal()
{
    RegistroVentanas::Registrar(u"FrmPrincipal"_s, [] {
        static QPointer<FrmPrincipal> ventana;
        if (!ventana) {
            ventana = new FrmPrincipal;
            ventana->setAttribute(Qt::WA_DeleteOnClose);
        }
        ventana->showMaximized();
    });
    RegistrarVentanasMensajeria();
}
