/*
 * Registers how the main window is opened, keeping one instance between openings, and then
 * registers the messaging windows.
 */
#include "shell/RegistroPrincipal.h"

#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "core/ventanas/RegistroVentanas.h"
#include "shell/FrmPrincipal.h"
#include "shell/Mensajeria.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasPrincipal()
{
    RegistroVentanas::Registrar(u"FrmPrincipal"_s, [] {
        // The pointer turns null by itself when closing deletes the window, so the next opening
        // builds a new one instead of using a dead address.
        static QPointer<FrmPrincipal> ventana;
        if (!ventana) {
            ventana = new FrmPrincipal;
            ventana->setAttribute(Qt::WA_DeleteOnClose);
        }
        ventana->showMaximized();
        // With no window manager nothing maximises it: it takes the screen's free area itself.
        QTimer::singleShot(500, ventana, [] {
            if (ventana->isMaximized() && ventana->geometry() == ventana->normalGeometry())
                ventana->setGeometry(ventana->screen()->availableGeometry());
        });
    });
    RegistrarVentanasMensajeria();
}
