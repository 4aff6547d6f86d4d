#include "sales/RegistroVentas.h"

#include "core/modModulo.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"
#include "sales/FrmBuscaCorteCaja.h"
#include "sales/FrmCorteCaja.h"
#include "sales/FrmTeclado.h"
#include "sales/FrmVentasMostrador.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasVentas()
{
    RegistroVentanas::Registrar(u"FrmTeclado"_s, [] { FrmTeclado::Mostrar(); });
    RegistroVentanas::Registrar(u"FrmCorteCaja"_s, &MostrarModal<FrmCorteCaja>);
    RegistroVentanas::Registrar(u"FrmBuscaCorteCaja"_s, &MostrarModal<FrmBuscaCorteCaja>);
    RegistroVentanas::Registrar(u"FrmVentasMostrador"_s, [] {
        if (!modModulo::Conexion)
            return;
        auto* ventana = new FrmVentasMostrador(*modModulo::Conexion);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        // The opener counted the window; it stops counting when the window goes.
        QObject::connect(ventana, &QObject::destroyed, [] {
            if (modModulo::DocumentosAbiertos > 0)
                --modModulo::DocumentosAbiertos;
        });
        if (MarcoPrincipal* marco = Servicio<MarcoPrincipal>::Actual()) {
            marco->AgregarHija(ventana);
            if (QWidget* hija = ventana->parentWidget())
                hija->showMaximized();
        } else {
            ventana->showMaximized();
        }
    });
}
