#include "documents/RegistroDocumentos.h"

#include "core/modModulo.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmBuscaDocumento.h"
#include "documents/FrmDocumentos.h"

using namespace Qt::StringLiterals;

void RegistrarVentanasDocumentos()
{
    RegistroVentanas::Registrar(u"FrmDocumentos"_s, [] {
        if (!modModulo::Conexion)
            return;
        auto* ventana = new FrmDocumentos(*modModulo::Conexion);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        // `AbrirDocumento` counted the window; it stops counting when the window goes.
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
    RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [] { MostrarModal<FrmBuscaDocumento>(); });
}
