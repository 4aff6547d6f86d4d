#include "core/principal/MarcoPrincipal.h"

#include <QWidget>

#include "core/ventanas/RegistroVentanas.h"

void MarcoPrincipal::AbrirCompartida(const QString& nombre)
{
    RegistroVentanas::Abrir(nombre);
}

void MarcoPrincipal::HabilitarComando(Comando, bool)
{ }

void MostrarHijaMaximizada(QWidget* ventana)
{
    if (MarcoPrincipal* marco = Servicio<MarcoPrincipal>::Actual()) {
        marco->AgregarHija(ventana);
        // The frame wraps the child in a window of its own: that one is maximised.
        if (QWidget* hija = ventana->parentWidget())
            hija->showMaximized();
    } else {
        ventana->showMaximized();
    }
}
