/*
 * Starts the desktop program: it prepares folder, language and style, installs the services that
 * the rest of the program asks for, registers the windows of each area and hands over to `Main`.
 * The dialogs, the fingerprint reader and the camera are installed by address and live on this
 * function's stack, so they have to last until the event loop returns. Services and windows are in
 * place before `Main` runs, since it may already need them.
 */
#include <cstdio>

#include <QApplication>

#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/CarpetaEjecucion.h"
#include "core/CarpetaPrograma.h"
#include "core/DialogosQt.h"
#include "core/EstiloPrograma.h"
#include "core/Idioma.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "login/AccesoAutomatico.h"
#include "login/RegistroLogin.h"
#include "login/SecuenciaInicio.h"
#include "options/RegistroOpciones.h"
#include "platform/CamaraQt.h"
#include "platform/CopiasPrograma.h"
#include "platform/LectorHuellasArchivos.h"
#include "printing/RegistroImpresion.h"
#include "sales/RegistroVentas.h"
#include "shell/RegistroAlmacenes.h"
#include "shell/RegistroPrincipal.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // These two calls come before the `QApplication` is built, which reads the environment and the
    // locale as it starts.
    CarpetaEjecucionPrivada();
    PrepararIdiomaDelSistema();
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(TituloAplicacion);
    UsarIdiomaDelPrograma();
    UsarEstiloDelPrograma();
    DialogosQt dialogos;
    Dialogos::Instalar(&dialogos);
    // Counted by `ContarVentanas` in every copy for as long as this one runs.
    RegistrarCopiaPrograma();
    // Without a reader library, fingers read arrive as sample files in this folder.
    LectorHuellasArchivos lector(RutaPrograma(u"huellas"_s));
    Servicio<LectorHuellas>::Instalar(&lector);
    CamaraQt camara;
    Servicio<Camara>::Instalar(&camara);
    RegistrarVentanasLogin();
    RegistrarVentanasPrincipal();
    RegistrarVentanasOpciones();
    RegistrarVentanasAlmacenes();
    RegistrarVentanasDocumentos();
    RegistrarVentanasVentas();
    RegistrarVentanasCatalogos();
    RegistrarImpresion();

    // An access file that cannot be used only leaves the callback empty and a line on standard
    // error; the start goes on without it.
    OpcionesInicio opciones;
    // tools/run logs the demo user in with the password it keeps.
    if (const QString acceso = qEnvironmentVariable("KORVATEL_ACCESO"); !acceso.isEmpty()) {
        QString error;
        opciones.alMostrarLogin = AccesoDesdeArchivo(acceso, &error);
        if (!opciones.alMostrarLogin)
            std::fprintf(stderr, "KORVATEL_ACCESO: %s\n", qPrintable(error));
    }
    // False means there is nothing to keep running: the process ends with 0 and never enters the
    // event loop.
    if (!Main(std::move(opciones)))
        return 0;
    return aplicacion.exec();
}
