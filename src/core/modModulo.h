#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "core/RegistroConexion.h"
#include "core/ValoresEstacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/formapago/DatosCheque.h"
#include "core/principal/EstadoPrincipal.h"

/// The program's shared state, in one place. Only what the program shares between windows
/// lives here; everything else is passed to the classes that need it.
namespace modModulo {

// Station file and connection list, loaded at start-up and held for the whole run.
inline QString RutaArchivoEstacion;
inline QString RutaArchivoConexiones;
inline ValoresEstacion Estacion;
/// Records 1..NumeroConexiones; index 0 is unused so indexes read as in the station's list.
inline QList<RegistroConexion> Conexiones{RegistroConexion()};
inline quint8 NumeroConexiones = 0;
inline quint8 ConexionActual = 0;

// The one connection to the company database, the string it is opened again with after the
// server dropped it, the shared work set of `EjecutarConsulta` and the `dato` snapshot.
inline std::unique_ptr<::Conexion> Conexion;
inline QString CadenaConexion;
inline ConjuntoDatos RsConsulta;
inline ConjuntoDatos RsDato;

/// The user logged in; empty until the first login.
inline std::unique_ptr<clsPermisosUsuario> UsuarioActual;

// The dialog protocol between windows.
inline int EstadoDialogo = 0;
inline QString ParametroDialogo1;
inline QString ParametroDialogo2;
inline QString ParametroDialogo3;
inline QString ParametroDialogo4;
inline QString ParametroDialogo5;
inline double ValorDialogo = 0;
inline double ValorDialogo2 = 0;
inline double ValorDialogo3 = 0;
inline std::array<double, 10> ImportesPago{};
inline bool OmitirComando = false;
/// The cheque window's answers, left for the tender dialog (empty: none given).
inline std::optional<DatosCheque> ChequeCapturado;

// Settings copied from `dato` by `CargarDatos`.
inline QString LogoImpresiones;
inline QString Iva;
inline QString Ieps;
inline quint8 DecMoneda = 0;
inline quint8 DecCant = 0;
inline quint8 DecPorc = 0;
inline quint8 PreciosSinImpuestos = 0;
inline quint8 DescuentoConIva = 0;
inline QString P1;
inline QString P2;
inline QString P3;
inline QString P4;
inline QString P5;
inline quint8 MostrarSolo1Precio = 0;

// Station services.
/// Running copies of the program on this computer, as `ContarVentanas` last counted them.
inline quint8 VentanasPrograma = 0;
/// Document and counter-sale windows opened and not yet closed.
inline quint16 DocumentosAbiertos = 0;
/// The main window's caption and status-bar panels.
inline EstadoPrincipal Principal;

/// The station name that keys the station's work rows and temporary tables: the computer
/// name without hyphens, in lower case ("CAJA-01" gives "caja01").
QString NombreEquipo();
QString NombreEquipo(const QString& nombreComputadora);

/// Counts the running copies of the program on this computer, this one included, into
/// `VentanasPrograma`: 1 means this copy runs alone.
void ContarVentanas();

/// Status bar back to rest: "Listo.", no folio, no articles, the logged-in user and the code
/// of the connection in use.
void RestablecerBarraEstado();

/// Every value above back to its start-up value, the connection closed. Tests call it
/// before each test; new shared state must be reset here too.
void Reiniciar();

} // namespace modModulo
