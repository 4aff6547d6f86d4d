// The counter sale's printing: the print toolbars into the window's settings, and the sale
// just saved through its print format, drawn or as a text ticket.

#include <QLabel>

#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/LienzoImpresion.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/ImpresionVenta.h"

namespace {

/// The window's own print settings as the print job reads toolbars: the job takes exactly
/// what `PropiedadesImpresion` took, not what the toolbars show later.
class BarrasDeVenta : public BarrasImpresion
{
public:
    explicit BarrasDeVenta(const EstadoMostrador& estado)
        : m_estado(estado)
    { }

    int Estilo() const override { return m_estado.Impresion; }
    void PonerEstilo(int) override { }
    QString Copias() const override { return m_estado.Copias; }
    void PonerCopias(const QString&) override { }
    QString Impresora() const override { return m_estado.Impresora; }
    void PonerImpresora(const QString&) override { }

private:
    const EstadoMostrador& m_estado;
};

} // namespace

void FrmVentasMostrador::PropiedadesImpresion()
{
    if (BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual()) {
        const int estilo = barras->Estilo();
        m_estado.Impresion = estilo == 1 ? 1 : estilo == 2 ? 2 : 3;
        // As shown: "Cop." stays no number, so the printer keeps its own count.
        m_estado.Copias = barras->Copias();
        m_estado.Impresora = barras->Impresora();
    }
    // A name no installed printer has exactly leaves the current one.
    Impresoras::HacerActual(m_estado.Impresora);
    Maximoproductos();
}

namespace {

VentaImpresa DatosDeVenta(const EstadoMostrador& estado, const QString& noDocumento,
                          const QLabel* articulos)
{
    VentaImpresa venta;
    venta.formulario = estado.NombreDocumento();
    venta.noDocumento = noDocumento;
    venta.folio = estado.Folios ? estado.Folios->Asignado : QString();
    venta.domicilio = estado.venta.encabezado.domicilio;
    venta.telefono = estado.venta.encabezado.telefono;
    venta.articulos = articulos ? articulos->text() : QString();
    // Only a cash sale went through the tender dialog.
    venta.pagada = estado.FormaDeVenta != 0;
    return venta;
}

} // namespace

void FrmVentasMostrador::ImprimirVenta(const QString& noDocumento)
{
    PropiedadesImpresion();
    BarrasDeVenta barras(m_estado);
    const auto preparacion =
        ImpresionVenta(AbridorLienzo)
            .ImprimirVenta(DatosDeVenta(m_estado, noDocumento, LblArticulos), &barras);
    if (preparacion == clsImprimirDocumento::Preparacion::Texto)
        ImprimirVentaTexto(m_estado.NombreDocumento(), noDocumento);
}

void FrmVentasMostrador::ImprimirVentaTexto(const QString& Formulario, const QString& noDocumento)
{
    PropiedadesImpresion();
    BarrasDeVenta barras(m_estado);
    VentaImpresa venta = DatosDeVenta(m_estado, noDocumento, LblArticulos);
    venta.formulario = Formulario;
    ImpresionVenta(AbridorLienzo).ImprimirVentaTexto(venta, &barras);
}
