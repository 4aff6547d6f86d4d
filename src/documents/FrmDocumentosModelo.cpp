// The document window and its model: the header boxes write what they show into it.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/folios/clsObtenerFolios.h"
#include "documents/FrmDocumentos.h"

using namespace Qt::StringLiterals;

namespace {

/// The leading number of a text, 0 when there is none.
double NumeroInicial(const QString& texto)
{
    const QString limpio = texto.trimmed();
    qsizetype fin = 0;
    while (fin < limpio.size()
           && (limpio[fin].isDigit() || limpio[fin] == u'.'
               || (fin == 0 && (limpio[fin] == u'-' || limpio[fin] == u'+'))))
        ++fin;
    return limpio.left(fin).toDouble();
}

} // namespace

// Rereads every followed box at each call rather than only the one that changed, so calling it
// again is harmless and no signal handler needs to know its sender.
void FrmDocumentos::TomarEncabezado()
{
    EncabezadoDocumento& e = m_documento.encabezado;
    // The party's code and IEPS registration, the postponement and the source are the
    // window's own state, kept in the model as they are set.
    e.codigoEscrito = TxtCodigo->text();
    e.nombreEmpresa = Dato[1]->text();
    e.telefono = Dato[3]->text();
    e.condicion = CmbCond->currentText();
    e.nivelPrecio = CmbPrecio->currentIndex();
    // Stays 0 when no option is checked; with the third one checked the loop leaves 2.
    e.desglose = 0;
    for (int i = 0; i < 3; ++i)
        if (OptDesglose[i]->isChecked())
            e.desglose = i;
    e.aplicarDescuento = ChkDescuento->isChecked();
    e.descuentoEnDinero = ChkDescuentoEnDinero->isChecked();
    e.pagoInmediato = ChkPago->isChecked();
    e.actualizarInventario = ChkActualizarInventario->isChecked();
    e.pedidoPendiente = ChkPedido->isChecked();
    e.folio = Folio_Documento->text();
    // The manual folio comes from the folio object, not from a box, and is empty while there is no
    // such object.
    e.folioManual = m_folios ? m_folios->Manual : QString();
    e.fecha = Fecha->date();
    e.almacen = CmbAlmacen->currentData().toString();
    e.almacenNombre = CmbAlmacen->currentText();
    e.vendedor = Dato[13]->text();
    e.ruta = Dato[14]->text();
    e.domicilio = Dato[8]->text();
    e.cp = Dato[9]->text();
    e.ciudad = Dato[10]->text();
    e.estado = Dato[11]->text();
    e.pais = Dato[12]->text();
    e.observaciones = CmbObservaciones->currentText();
    e.formaPago = CmbFormaPago->currentText();
    e.numeroCuenta = TxtNoCuenta->text();
    e.moneda = CmbMoneda->currentText();
    e.tipoCambio = NumeroInicial(Dato[0]->text());
    // No signal is followed for this label, nor for the manual folio above: a change in them
    // reaches the model at the next reading.
    e.estadoDocumento = LblEstadoDocumento->text();
}

// The connections are kept in m_seguimiento, so that they can be undone as a group.
void FrmDocumentos::SeguirEncabezado()
{
    const auto tomar = [this] { TomarEncabezado(); };
    for (QLineEdit* caja : {TxtCodigo, Dato[0], Dato[1], Dato[3], Dato[8], Dato[9], Dato[10],
                            Dato[11], Dato[12], Dato[13], Dato[14], Folio_Documento, TxtNoCuenta})
        m_seguimiento << connect(caja, &QLineEdit::textChanged, this, tomar);
    // This signal covers both an entry chosen and text typed into an editable box.
    for (QComboBox* caja :
         {CmbCond, CmbPrecio, CmbAlmacen, CmbObservaciones, CmbFormaPago, CmbMoneda})
        m_seguimiento << connect(caja, &QComboBox::currentTextChanged, this, tomar);
    // The casts give check boxes and radio buttons one common pointer type, which the braced list
    // needs.
    for (QAbstractButton* caja :
         {static_cast<QAbstractButton*>(ChkDescuento), static_cast<QAbstractButton*>(ChkPago),
          static_cast<QAbstractButton*>(ChkDescuentoEnDinero),
          static_cast<QAbstractButton*>(ChkActualizarInventario),
          static_cast<QAbstractButton*>(ChkPedido), static_cast<QAbstractButton*>(OptDesglose[0]),
          static_cast<QAbstractButton*>(OptDesglose[1]),
          static_cast<QAbstractButton*>(OptDesglose[2])})
        m_seguimiento << connect(caja, &QAbstractButton::toggled, this, tomar);
    m_seguimiento << connect(Fecha, &QDateTimeEdit::dateChanged, this, tomar);
    // What the boxes already hold sends no signal, so it is read once here.
    TomarEncabezado();
}

// The header is read again first, so the tax options also reflect changes made while a box had its
// signals blocked.
OpcionesImpuestos FrmDocumentos::OpcionesTotales()
{
    TomarEncabezado();
    return m_documento.Impuestos();
}
