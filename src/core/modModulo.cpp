/*
 * Resets the program's shared state and derives a few values from it. `Reiniciar` puts the globals
 * it lists back to their starting values, while the other functions normalise the computer name,
 * count running copies and refill the status bar from the current user and connection.
 */
#include "core/modModulo.h"

#include "platform/CopiasPrograma.h"
#include "platform/NombreComputadora.h"

using namespace Qt::StringLiterals;

namespace modModulo {

void Reiniciar()
{
    RutaArchivoEstacion.clear();
    RutaArchivoConexiones.clear();
    Estacion = ValoresEstacion();
    // One blank record keeps index 0 valid while no connection is chosen.
    Conexiones = {RegistroConexion()};
    NumeroConexiones = 0;
    ConexionActual = 0;

    // The sets go before the connection they were read from.
    RsConsulta.Cerrar();
    RsDato.Cerrar();
    Conexion.reset();
    CadenaConexion.clear();
    UsuarioActual.reset();

    EstadoDialogo = 0;
    ParametroDialogo1.clear();
    ParametroDialogo2.clear();
    ParametroDialogo3.clear();
    ParametroDialogo4.clear();
    ParametroDialogo5.clear();
    ValorDialogo = 0;
    ValorDialogo2 = 0;
    ValorDialogo3 = 0;
    ImportesPago.fill(0);
    OmitirComando = false;
    ChequeCapturado.reset();

    LogoImpresiones.clear();
    Iva.clear();
    Ieps.clear();
    DecMoneda = 0;
    DecCant = 0;
    DecPorc = 0;
    PreciosSinImpuestos = 0;
    DescuentoConIva = 0;
    P1.clear();
    P2.clear();
    P3.clear();
    P4.clear();
    P5.clear();
    MostrarSolo1Precio = 0;

    VentanasPrograma = 0;
    DocumentosAbiertos = 0;
    Principal = EstadoPrincipal();
}

QString NombreEquipo(const QString& nombreComputadora)
{
    constexpr qsizetype largoNombre = 255;
    // Cut to 255 characters before the hyphens go, so the result may be shorter; "PC-Caja-01"
    // becomes "pccaja01".
    return nombreComputadora.left(largoNombre).remove(u'-').toLower();
}

QString NombreEquipo()
{
    return NombreEquipo(NombreComputadora());
}

void ContarVentanas()
{
    // Capped because a quint8 would wrap 256 round to 0.
    VentanasPrograma = quint8(qMin(ContarCopiasPrograma(), 255));
}

void RestablecerBarraEstado()
{
    Principal.PonerPanel(1, u"Listo."_s);
    Principal.PonerPanel(2, QString());
    Principal.PonerPanel(3, QString());
    // Without a user the panel is emptied, so no earlier name stays on show.
    Principal.PonerPanel(4, UsuarioActual ? UsuarioActual->Usuario : QString());
    Principal.PonerPanel(
        5, ConexionActual < Conexiones.size() ? Conexiones[ConexionActual].Codigo : QString());
}

} // namespace modModulo
