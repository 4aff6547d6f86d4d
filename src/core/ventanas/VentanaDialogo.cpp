#include "core/ventanas/VentanaDialogo.h"

#include <QApplication>
#include <QWidget>

#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"

QWidget* DuenoDeDialogos()
{
    // The frame is also a QWidget; a hidden one (still being set up) owns nothing yet.
    auto* principal = dynamic_cast<QWidget*>(Servicio<MarcoPrincipal>::Actual());
    if (principal && principal->isVisible())
        return principal;
    // A splash or tool window closes on its own, and would take the dialog with it.
    QWidget* activa = QApplication::activeWindow();
    if (activa && (activa->windowType() == Qt::Window || activa->windowType() == Qt::Dialog))
        return activa;
    return nullptr;
}

void ComoDialogo(QWidget* ventana, QWidget* dueno, Qt::WindowType tipo)
{
    if (!ventana)
        return;
    if (!dueno)
        dueno = DuenoDeDialogos();
    // Never under itself or one of its own windows: that would make a loop of owners.
    for (const QWidget* w = dueno; w; w = w->parentWidget())
        if (w == ventana) {
            dueno = nullptr;
            break;
        }
    // Qt offers no portable skip-taskbar hint. An owned window is transient for its owner;
    // under X11 Qt makes an ownerless dialog transient for the program's group leader, which
    // task bars skip as well.
    const Qt::WindowFlags marcas = (ventana->windowFlags() & ~Qt::WindowType_Mask) | tipo;
    if (ventana->parentWidget() != dueno || ventana->windowFlags() != marcas)
        ventana->setParent(dueno, marcas);
}
