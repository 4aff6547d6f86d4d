// The document window's printing: the print toolbars into its settings, the saved document it
// shows through its print format (laid out or as text), and the label command.

#include <optional>

#include <QLineEdit>

#include "core/CargarDatos.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

const QString ventanaEtiquetas = u"FrmCodBarra"_s;

} // namespace

void FrmDocumentos::PropiedadesImpresion()
{
    if (BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual()) {
        const int estilo = barras->Estilo();
        FormaDocumento = estilo == 1 ? 1 : estilo == 2 ? 2 : 3;
        if (const std::optional<quint8> copias = NumeroDeDato(barras->Copias()))
            CopiasDocumento = *copias;
        ImpresoraDocumento = barras->Impresora();
    }
    // A name no installed printer has exactly leaves the current one.
    Impresoras::HacerActual(ImpresoraDocumento);
    Maximoproductos();
}

std::optional<TrabajoDocumentoVentana> FrmDocumentos::TrabajoImpresion(const QString& tipo)
{
    // The tables come from the type's fixed set, never from a box.
    const TipoDocumento* definicion = BuscarTipoDocumento(tipo);
    if (!definicion)
        return std::nullopt;
    const GrupoPartes& partes = Grupo(definicion->grupo);
    TomarEncabezado();
    TrabajoDocumentoVentana trabajo;
    trabajo.formulario = tipo;
    trabajo.forma = FormaDocumento;
    trabajo.copias = CopiasDocumento;
    trabajo.impresora = ImpresoraDocumento;
    trabajo.folio = m_documento.encabezado.folio;
    trabajo.articulos = TxtTotales[5]->text();
    trabajo.tablaDocumento = definicion->tablaDocumento;
    trabajo.tablaEmpresa = partes.tablaEmpresa;
    trabajo.condicionEmpresa = partes.campoCondicion;
    return trabajo;
}

void FrmDocumentos::ImprimirConFormato(const QString& tipo)
{
    PropiedadesImpresion();
    ImpresionDocumento* impresion = Servicio<ImpresionDocumento>::Actual();
    const std::optional<TrabajoDocumentoVentana> trabajo = TrabajoImpresion(tipo);
    if (!impresion || !trabajo)
        return;
    if (impresion->ImprimirVentana(*trabajo) == ImpresionDocumento::Ventana::Texto)
        ImprimirTexto(tipo);
}

void FrmDocumentos::ImprimirTexto(const QString& tipo)
{
    // The printer the text goes to is the toolbar's caption at this moment.
    PropiedadesImpresion();
    ImpresionDocumento* impresion = Servicio<ImpresionDocumento>::Actual();
    const std::optional<TrabajoDocumentoVentana> trabajo = TrabajoImpresion(tipo);
    if (impresion && trabajo)
        impresion->ImprimirTextoVentana(*trabajo);
}

void FrmDocumentos::ImprimirEtiquetas()
{
    // The same one label window the menu opens with any other child active.
    if (MarcoPrincipal* marco = Servicio<MarcoPrincipal>::Actual())
        marco->AbrirCompartida(ventanaEtiquetas);
}
