/*
 * Registers how the document windows are opened and keeps the count of open ones in step when they
 * close. The count must be raised by the opener, since here it is only lowered.
 */
#include "documents/RegistroDocumentos.h"

#include "core/modModulo.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmBuscaDocumento.h"
#include "documents/FrmDocumentos.h"

using namespace Qt::StringLiterals;

void MostrarDocumentoContado(QWidget* ventana)
{
    // Without this a closed window would only be hidden, `destroyed` would not fire and the count
    // would stay up.
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    // The opener counted the window; it stops counting when the window goes.
    QObject::connect(ventana, &QObject::destroyed, [] {
        if (modModulo::DocumentosAbiertos > 0)
            --modModulo::DocumentosAbiertos;
    });
    MostrarHijaMaximizada(ventana);
}

void RegistrarVentanasDocumentos()
{
    RegistroVentanas::Registrar(u"FrmDocumentos"_s, [] {
        // Tested at each opening, not at registration, so registering needs no connection.
        if (modModulo::Conexion)
            MostrarDocumentoContado(new FrmDocumentos(*modModulo::Conexion));
    });
    RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [] { MostrarModal<FrmBuscaDocumento>(); });
}
