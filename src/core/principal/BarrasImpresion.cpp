/*
 * Routes toolbar registrations by window word: the main window's word goes to the service slot,
 * any other to a static hash, and lookup takes the same fork.
 */
#include "core/principal/BarrasImpresion.h"

#include <QHash>

#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

QHash<QString, BarrasImpresion*>& Otras()
{
    static QHash<QString, BarrasImpresion*> barras;
    return barras;
}

} // namespace

void BarrasImpresion::Instalar(const QString& ventana, BarrasImpresion* barras)
{
    // The main window's are the installed service, which the document windows read.
    if (ventana == VentanaPrincipal)
        Servicio<BarrasImpresion>::Instalar(barras);
    else if (barras)
        Otras().insert(ventana, barras);
    else
        Otras().remove(ventana);
}

BarrasImpresion* BarrasImpresion::De(const QString& ventana)
{
    if (ventana == VentanaPrincipal)
        return Servicio<BarrasImpresion>::Actual();
    // QHash::value yields nullptr for a word nobody installed, and adds no entry.
    return Otras().value(ventana);
}
