#include <cstdio>

#include <QApplication>

#include "app/VentanaConexion.h"
#include "core/CargarDatos.h"
#include "core/CarpetaEjecucion.h"
#include "core/CarpetaPrograma.h"
#include "core/DialogosQt.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/AccesoAutomatico.h"
#include "login/RegistroLogin.h"
#include "login/SecuenciaInicio.h"
#include "platform/CopiasPrograma.h"
#include "platform/LectorHuellasArchivos.h"

using namespace Qt::StringLiterals;

namespace {

// Until a library registers the main window, the connection in use is shown in its place.
void RegistrarVentanaProvisional()
{
    if (RegistroVentanas::Registrada(u"FrmPrincipal"_s))
        return;
    RegistroVentanas::Registrar(u"FrmPrincipal"_s, [] {
        const RegistroConexion& registro = modModulo::Conexiones[modModulo::ConexionActual];
        QString empresa = BuscarDato(u"Empresa"_s).value_or(QString()).trimmed();
        if (empresa.isEmpty())
            empresa = registro.Descripcion;
        auto* ventana = new VentanaConexion(registro, empresa);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->show();
    });
}

} // namespace

int main(int argc, char** argv)
{
    CarpetaEjecucionPrivada();
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(TituloAplicacion);
    DialogosQt dialogos;
    Dialogos::Instalar(&dialogos);
    // Counted by `ContarVentanas` in every copy for as long as this one runs.
    RegistrarCopiaPrograma();
    // Without a reader library, fingers read arrive as sample files in this folder.
    LectorHuellasArchivos lector(RutaPrograma(u"huellas"_s));
    Servicio<LectorHuellas>::Instalar(&lector);
    RegistrarVentanasLogin();
    RegistrarVentanaProvisional();

    OpcionesInicio opciones;
    // tools/run logs the demo user in with the password it keeps.
    if (const QString acceso = qEnvironmentVariable("KORVATEL_ACCESO"); !acceso.isEmpty()) {
        QString error;
        opciones.alMostrarLogin = AccesoDesdeArchivo(acceso, &error);
        if (!opciones.alMostrarLogin)
            std::fprintf(stderr, "KORVATEL_ACCESO: %s\n", qPrintable(error));
    }
    if (!Main(std::move(opciones)))
        return 0;
    return aplicacion.exec();
}
