// The counter-sale window's side of the sale options dialog.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "documents/BusquedaEmpresas.h"
#include "sales/FrmOpcionesVentasMostrador.h"
#include "sales/FrmVentasMostrador.h"

using namespace Qt::StringLiterals;

// Fills the options dialog from the sale, shows it modally and copies the answers back only when
// it was accepted. Otherwise just the changes made before it opens remain.
void FrmVentasMostrador::OpcionesVenta()
{
    // The same rule as in `GuardarVenta`, applied before the form of sale is loaded into the
    // dialog.
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    if (!usuario || usuario->Cobro.Crear == 0)
        m_estado.FormaDeVenta = 0;
    // Created on first use; the folio fields below need it.
    if (!m_estado.Folios)
        m_estado.Folios = std::make_unique<clsObtenerFolios>(m_conexion);
    clsObtenerFolios& folios = *m_estado.Folios;
    EncabezadoDocumento& cliente = m_estado.venta.encabezado;

    // The dialog may unload itself while shown (its title-bar close once `Cerrar` is 1).
    QPointer<FrmOpcionesVentasMostrador> dialogo =
        &FrmOpcionesVentasMostrador::Instancia(m_conexion);
    dialogo->TxtCodigo->setText(cliente.CodigoEmpresa);
    dialogo->TxtNombre->setText(cliente.nombreEmpresa);
    dialogo->TxtDomicilio->setText(cliente.domicilio);
    dialogo->TxtTelefono->setText(cliente.telefono);
    dialogo->CmbCond->setEditText(cliente.condicion);
    dialogo->CmbPrecio->setCurrentIndex(cliente.nivelPrecio);
    dialogo->CmbFormaPago->setCurrentIndex(m_estado.FormaDeVenta);
    // A typed folio takes precedence over the assigned one.
    dialogo->TxtFolio->setText(!folios.Manual.isEmpty() ? folios.Manual : folios.Asignado);
    // Any text other than "Porcentaje" selects the second option, the discount in money.
    dialogo->OptFormaDescuento[m_estado.TipoDeDescuento == u"Porcentaje"_s ? 0 : 1]->setChecked(
        true);
    dialogo->TxtCodigoMostrador->setText(m_estado.ClientePredeterminado);

    dialogo->exec();
    // The pointer is tested first, because it becomes null if the dialog was destroyed while
    // shown.
    if (!dialogo || modModulo::EstadoDialogo != 1)
        return;

    cliente.CodigoEmpresa = dialogo->TxtCodigo->text();
    cliente.nombreEmpresa = dialogo->TxtNombre->text();
    cliente.domicilio = dialogo->TxtDomicilio->text();
    cliente.telefono = dialogo->TxtTelefono->text();
    cliente.condicion = dialogo->CmbCond->currentText();
    // A box that shows no entry leaves the level and the form as they were.
    if (const int nivel = dialogo->CmbPrecio->currentIndex(); nivel >= 0)
        cliente.nivelPrecio = nivel;
    if (const int forma = dialogo->CmbFormaPago->currentIndex(); forma >= 0)
        m_estado.FormaDeVenta = static_cast<quint8>(forma);
    // A condition that cannot be read gives no discount, so the previous condition's percentage
    // does not linger.
    const std::optional<CondicionPago> condicion = LeerCondicionPago(m_conexion, cliente.condicion);
    m_estado.PorcentajeDescuento = condicion ? condicion->descuento : 0;
    // Only a folio other than the assigned one is the cashier's own.
    if (dialogo->TxtFolio->text() != folios.Asignado) {
        // `ValidarVenta` and `GuardarVenta` take the typed folio from `folios.Manual`; the header
        // gets the same value.
        folios.Manual = dialogo->TxtFolio->text();
        cliente.folioManual = folios.Manual;
    }
    m_estado.TipoDeDescuento =
        dialogo->OptFormaDescuento[0]->isChecked() ? u"Porcentaje"_s : u"Dinero"_s;
    m_estado.ClientePredeterminado = dialogo->TxtCodigoMostrador->text();
    // Comes last, once the new price level and discount are in place.
    ActualizarDataArticulos();
}
