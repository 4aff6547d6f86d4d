#include "printing/clsImprimirDocumento.h"

#include <cmath>
#include <optional>

#include "core/CargarDatos.h"
#include "core/impresion/LectorImpresion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/Twips.h"
#include "platform/LienzoImpresora.h"

using namespace Qt::StringLiterals;

namespace {

/// Centimetres as twips, rounded to a whole number (a half to the even one).
double Twips(double centimetros)
{
    return std::nearbyint(centimetros / 2.54 * TwipsPorPulgada);
}

/// A stored number as a whole number in [minimo, maximo]; nothing when it does not fit.
std::optional<int> Entero(double valor, int minimo, int maximo)
{
    const double redondeado = std::nearbyint(valor);
    if (!std::isfinite(redondeado) || redondeado < minimo || redondeado > maximo)
        return std::nullopt;
    return int(redondeado);
}

} // namespace

clsImprimirDocumento::clsImprimirDocumento(AbridorLienzo abrir)
    : m_abrir(std::move(abrir))
{
    if (!m_abrir)
        m_abrir = [](const QString& impresora) -> std::unique_ptr<LienzoImpresion> {
            return LienzoImpresora::EnCola(impresora);
        };
}

clsImprimirDocumento::~clsImprimirDocumento() = default;

void clsImprimirDocumento::SeleccionarImpresora(const QString& Formulario,
                                                const QString& VentanaActiva)
{
    Q_UNUSED(Formulario);
    BarrasImpresion* barras = nullptr;
    if (VentanaActiva == BarrasImpresion::VentanaPrincipal)
        barras = BarrasImpresion::De(BarrasImpresion::VentanaPrincipal);
    else {
        barras = BarrasImpresion::De(BarrasImpresion::VentanaFinanzas);
        // No finance window open: the toolbars the user sees are the main window's.
        if (!barras)
            barras = BarrasImpresion::De(BarrasImpresion::VentanaPrincipal);
    }
    const int estilo = barras ? barras->Estilo() : 0;
    m_estado.forma = estilo == 1 ? u"1"_s : estilo == 2 ? u"2"_s : u"3"_s;
    if (!barras)
        return;
    if (const std::optional<quint8> copias = NumeroDeDato(barras->Copias()))
        m_estado.copias = *copias;
    m_estado.impresora = barras->Impresora();
    Impresoras::HacerActual(m_estado.impresora);
}

clsImprimirDocumento::Preparacion clsImprimirDocumento::PrepararImpresora(const QString& Formulario)
{
    m_ajustes = AjustesFormato();
    m_lienzo = m_abrir(Impresoras::Actual());
    LienzoImpresion& lienzo = *m_lienzo;

    if (const std::optional<QString> fuente = BuscarDato(u"Fuente"_s))
        lienzo.PonerFuente(*fuente);
    if (const std::optional<QString> tamano = BuscarDato(u"Tamaño"_s))
        if (const std::optional<quint8> puntos = NumeroDeDato(*tamano))
            m_ajustes.tamanoPredeterminado = *puntos;
    // Boxes unfilled, centimetres from the printable page's top left and text over what is
    // under it are the canvas's own ways.

    if (!modModulo::Conexion)
        return Preparacion::Grafica;
    const int forma = m_estado.forma.toInt();
    const auto filas = LectorImpresion(*modModulo::Conexion).Configuracion(Formulario, forma);
    for (const FilaImpresion& fila : filas.value_or(QList<FilaImpresion>{})) {
        const QString& campo = fila.Campo;
        if (campo == u"ModoTexto"_s) {
            if (fila.Columna == 1)
                return Preparacion::Texto;
        } else if (campo == u"TamañoHoja"_s) {
            if (fila.Ancho != 0) {
                lienzo.PonerAnchoPapel(int(Twips(fila.Ancho)));
                // A ticket keeps the printer's paper length.
                if (forma == 2 || forma == 3)
                    lienzo.PonerAltoPapel(int(Twips(fila.Alto)));
            }
        } else if (campo == u"Copias"_s) {
            lienzo.PonerCopias(m_estado.copias);
        } else if (campo == u"Orientacion"_s) {
            if (const std::optional<int> orientacion = Entero(fila.Columna, -32768, 32767))
                lienzo.PonerOrientacion(*orientacion);
        } else if (campo == u"AjustarDescripcion"_s) {
            if (const std::optional<int> ancho = Entero(fila.Columna, 0, 255))
                m_ajustes.anchoDescripcion = quint8(*ancho);
        } else if (campo == u"EspacioProductos"_s) {
            m_ajustes.espacioProductos = float(fila.Columna);
        } else if (campo == u"PosicionEncabezado"_s) {
            m_ajustes.encabezado = {float(fila.Columna), float(fila.Fila)};
        } else if (campo == u"PosicionCuerpo"_s) {
            m_ajustes.cuerpo = {float(fila.Columna), float(fila.Fila)};
        } else if (campo == u"PosicionPie"_s) {
            m_ajustes.pie = {float(fila.Columna), float(fila.Fila)};
        }
    }
    return Preparacion::Grafica;
}
