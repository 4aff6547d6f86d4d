/*
 * Switches the program to another company's database by reopening the shared connection in place.
 * The list window changes `ConexionActual` itself, so the index in use is remembered first and put
 * back on a refusal or a cancel. After a good opening the settings are reloaded, and a login
 * follows only if the record really changed.
 */
#include "login/ElegirEmpresa.h"

#include <memory>

#include <QApplication>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"
#include "login/FrmUsuario.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoLista = 38;
constexpr int modoCambioUsuario = 12;

// Opens the shared connection on the record at `ConexionActual`; false with the cause (empty
// when the record could not be read, which `LeerConexion` has already said).
bool AbrirConexionActual(QString& causa)
{
    causa.clear();
    const QString cadena = clsConexion().LeerConexion(modModulo::ConexionActual);
    if (cadena.isEmpty())
        return false;
    // The string the rest of the program reconnects with follows the chosen record.
    modModulo::CadenaConexion = cadena;
    const QString driver = CadenaDriver(cadena, &causa);
    if (driver.isEmpty())
        return false;
    // The shared sets are closed before the connection they read from is opened on another
    // database.
    modModulo::RsConsulta.Cerrar();
    modModulo::RsDato.Cerrar();
    // Never a new object: windows hold references to this one.
    if (!modModulo::Conexion)
        modModulo::Conexion = std::make_unique<Conexion>();
    if (!modModulo::Conexion->Abrir(driver)) {
        causa = modModulo::Conexion->UltimoError().Mensaje;
        return false;
    }
    return true;
}

} // namespace

void MnuElegirEmpresa_Click()
{
    const quint8 recordada = modModulo::ConexionActual;
    const bool aceptada = FrmListadeConexiones::Mostrar(modoLista) == 1;
    // Accepting the record already in use changes nothing and asks nothing.
    if (aceptada && modModulo::ConexionActual != recordada) {
        const Respuesta respuesta =
            MsgBox(u"¿Deseas elegir otra de las Empresas Disponibles?, las actividades no "
                   "guardadas se perderan."_s,
                   Botones::SiNo, Icono::Informacion, u"Aviso"_s);
        if (respuesta != Respuesta::Si) {
            modModulo::ConexionActual = recordada;
        } else {
            QString causa;
            // Each pass tries the record now in `ConexionActual`. A cancelled list restores the
            // remembered record and the loop then reopens that one; if it fails too, the list
            // appears again, so the loop ends only with an open connection.
            while (!AbrirConexionActual(causa)) {
                MsgBox(causa + u"\r\nError de Conexión a esta Base de Datos, elige otra."_s,
                       Botones::Aceptar, Icono::Informacion, u"Error de Conexion"_s);
                if (FrmListadeConexiones::Mostrar(modoLista) != 1)
                    modModulo::ConexionActual = recordada;
            }
            CargarDatos();
            // Starting on record 2, choosing 4, failing and cancelling ends on 2 again: the data
            // is reloaded but no login is asked.
            if (modModulo::EstadoDialogo == 1 && modModulo::ConexionActual != recordada) {
                modModulo::EstadoDialogo = modoCambioUsuario;
                FrmUsuario ventana(QApplication::activeWindow());
                ventana.exec();
            }
        }
    }
    const quint8 actual = modModulo::ConexionActual;
    // Runs on every path, cancelled ones included; an index beyond the list shows an empty code.
    modModulo::Principal.PonerPanel(
        5,
        actual < modModulo::Conexiones.size() ? modModulo::Conexiones[actual].Codigo : QString());
}
