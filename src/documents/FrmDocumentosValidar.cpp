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
    m_documento.DocumentoValido = false;
    // A new document made from a source takes over what the source's lines applied, before
    // the stock checks count it.
    if (!TomarAplicadosOrigen()) {
        ValidadorDocumento::NoSePudo();
        return;
    }
    // The totals the save stores, read from the lines rather than from the boxes' texts.
    const std::optional<TotalesDocumento> totales =
        LeerTotalesDocumento(m_conexion, m_documento.FolioTabla);
    if (!totales) {
        ValidadorDocumento::NoSePudo();
        return;
    }
    TomarEncabezado();
    m_documento.totales = *totales;
    OpcionesValidacion opciones;
    opciones.maximoLineas = MaximoLineas;
    opciones.pendiente = CmbPendiente->currentIndex();
    opciones.vencida = CmbVencida->currentIndex();
    opciones.excedente = CmbExcedente->currentIndex();
    opciones.rango = CmbRango->currentIndex();
    opciones.comprobarExistencias = [this] { return ComprobarExistenciasDocumento(); };

    ValidadorDocumento validador(m_conexion, m_documento, opciones);
    const bool valido = validador.Validar();
    if (validador.UnaLinea()) {
        // The grid shows what the save will store, should the save be abandoned.
        m_documento.DocumentoModificado = true;
        ActualizarDataProductos();
    }
    if (!valido) {
        if (validador.FaltaCondicion() && CmbCond)
            CmbCond->setFocus();
        return;
    }
    m_documento.DocumentoValido = true;
}
