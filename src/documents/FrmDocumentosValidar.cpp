// The document window's checks before saving: it collects its state for the checker.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "documents/FrmDocumentos.h"
#include "documents/TotalesDocumento.h"
#include "documents/ValidarDocumento.h"

void FrmDocumentos::ValidarDocumento()
{
    DocumentoValido = 0;
    // A new document made from a source takes over what the source's lines applied, before
    // the stock checks count it.
    if (!TomarAplicadosOrigen()) {
        ValidadorDocumento::NoSePudo();
        return;
    }
    // The totals the save stores, read from the lines rather than from the boxes' texts.
    const std::optional<TotalesDocumento> totales = LeerTotalesDocumento(m_conexion, FolioTabla);
    if (!totales) {
        ValidadorDocumento::NoSePudo();
        return;
    }
    DatosValidacion datos;
    datos.tipo = TipoDocumento;
    datos.noDocumento = NoDocumento;
    datos.modificado = DocumentoModificado == 1;
    datos.folioTabla = FolioTabla;
    datos.tablaDocumento = TablaDocumento;
    datos.folioManual = FoliosDocumento().Manual;
    datos.maximoLineas = MaximoLineas;
    datos.condicion = CmbCond ? CmbCond->currentText() : QString();
    datos.estado = LblEstadoDocumento ? LblEstadoDocumento->text() : QString();
    datos.totales = *totales;
    datos.desglosar = !(OptDesglose[0] && OptDesglose[0]->isChecked());
    datos.codigoEmpresa = CodigoEmpresa;
    datos.regIeps = RegIepsEmpresa;
    datos.pagoInmediato = ChkPago && ChkPago->isChecked();
    datos.actualizarInventario = ChkActualizarInventario && ChkActualizarInventario->isChecked();
    datos.pendiente = CmbPendiente ? CmbPendiente->currentIndex() : 0;
    datos.vencida = CmbVencida ? CmbVencida->currentIndex() : 0;
    datos.excedente = CmbExcedente ? CmbExcedente->currentIndex() : 0;
    datos.rango = CmbRango ? CmbRango->currentIndex() : 0;
    datos.numeroControl = NumeroControl;
    datos.documentoOrigen = DocumentoOrigen;
    datos.tablaFoliosFactura = TablaFoliosFactura;
    datos.comprobarExistencias = [this] { return ComprobarExistenciasDocumento(); };

    ValidadorDocumento validador(m_conexion, datos);
    const bool valido = validador.Validar();
    if (validador.UnaLinea()) {
        // The grid shows what the save will store, should the save be abandoned.
        DocumentoModificado = 1;
        ActualizarDataProductos();
    }
    if (!valido) {
        if (validador.FaltaCondicion() && CmbCond)
            CmbCond->setFocus();
        return;
    }
    DocumentoValido = 1;
}
