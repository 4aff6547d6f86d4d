#include <QApplication>

#include "core/CargarDatos.h"
#include "core/CarpetaEjecucion.h"
#include "core/CarpetaPrograma.h"
#include "core/DialogosQt.h"
#include "app/VentanaConexion.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    CarpetaEjecucionPrivada();
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(TituloAplicacion);
    DialogosQt dialogos;
    Dialogos::Instalar(&dialogos);

    modModulo::RutaArchivoEstacion = RutaPrograma(u"beep.dat"_s);
    modModulo::RutaArchivoConexiones = RutaPrograma(u"beep2.dat"_s);
    if (!LeerEstacion() || !CargarConexiones()) {
        MsgBox(u"No se pueden leer los archivos beep.dat y beep2.dat de la carpeta del programa "_s
                   + CarpetaPrograma() + u"."_s,
               Botones::Aceptar, Icono::Critico, TituloAplicacion);
        return 1;
    }

    const QString cadena = clsConexion().LeerConexion(modModulo::ConexionActual);
    if (cadena.isEmpty())
        return 1;
    modModulo::CadenaConexion = cadena;
    modModulo::Conexion = std::make_unique<Conexion>();
    if (!modModulo::Conexion->Abrir(cadena)) {
        MsgBox(u"No se pudo abrir la base de datos de la empresa:\r\n\r\n"_s
                   + modModulo::Conexion->UltimoError().Mensaje,
               Botones::Aceptar, Icono::Critico, u"Error de Conexion"_s);
        return 1;
    }
    CargarDatos();

    // One upgrade step per start; after a step the program starts again by itself.
    clsActualizarVersionBD actualizador;
    const auto version = qint16(BuscarDato(u"Actualizacion"_s).value_or(QString()).toInt());
    if (actualizador.Actualizar(version) == clsActualizarVersionBD::Resultado::Error) {
        const clsEjecutarSQL* ejecutor = actualizador.Ejecutor();
        MsgBox(u"No se pudo actualizar la base de datos de la empresa:\r\n\r\n"_s
                   + (ejecutor ? ejecutor->UltimoError().Mensaje : QString()),
               Botones::Aceptar, Icono::Advertencia, u"Aviso Korvatel"_s);
    }

    const RegistroConexion& registro = modModulo::Conexiones[modModulo::ConexionActual];
    QString empresa = BuscarDato(u"Empresa"_s).value_or(QString()).trimmed();
    if (empresa.isEmpty())
        empresa = registro.Descripcion;
    VentanaConexion ventana(registro, empresa);
    ventana.show();
    return aplicacion.exec();
}
