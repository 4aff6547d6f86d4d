#include <QApplication>

#include "app/VentanaConexion.h"
#include "core/CargarDatos.h"
#include "core/CarpetaEjecucion.h"
#include "core/CarpetaPrograma.h"
#include "core/DialogosQt.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/estacion/InicioEstacion.h"
#include "core/folios/TablaNumeracion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "login/Autenticacion.h"
#include "login/FrmInicio.h"
#include "login/RegistroLogin.h"
#include "options/RegistroOpciones.h"
#include "platform/CopiasPrograma.h"
#include "platform/LectorHuellasArchivos.h"

using namespace Qt::StringLiterals;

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
    RegistrarVentanasOpciones();
    RegistrarVentanasDocumentos();

    if (!AbrirEstacion())
        return 1;
    CargarDatos();
    // Numbering locks rows of this table; it cannot be made inside a save.
    CrearTablaNumeracion(*modModulo::Conexion);

    // One upgrade step per start; after a step the program starts again by itself.
    clsActualizarVersionBD actualizador;
    const auto version = qint16(BuscarDato(u"Actualizacion"_s).value_or(QString()).toInt());
    if (actualizador.Actualizar(version) == clsActualizarVersionBD::Resultado::Error) {
        const clsEjecutarSQL* ejecutor = actualizador.Ejecutor();
        MsgBox(u"No se pudo actualizar la base de datos de la empresa:\r\n\r\n"_s
                   + (ejecutor ? ejecutor->UltimoError().Mensaje : QString()),
               Botones::Aceptar, Icono::Advertencia, u"Aviso Korvatel"_s);
    }

    FrmInicio inicio;
    inicio.LlenarUsuarios(UsuariosRegistrados());
    inicio.exec();
    if (!inicio.OK)
        return 0;

    const RegistroConexion& registro = modModulo::Conexiones[modModulo::ConexionActual];
    QString empresa = BuscarDato(u"Empresa"_s).value_or(QString()).trimmed();
    if (empresa.isEmpty())
        empresa = registro.Descripcion;
    VentanaConexion ventana(registro, empresa);
    ventana.show();
    return aplicacion.exec();
}
