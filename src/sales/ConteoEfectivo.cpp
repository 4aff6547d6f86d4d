/*
 * Builds the boxes where the till is counted and keeps their totals up to date while the user
 * types. A change in a denomination recomputes the cash box, whose own change signal recomputes
 * the grand total, so the handlers are chained through the text boxes themselves. Leaving a box
 * normalises its text through the event filter, and `Leer` turns the boxes into numbers for the
 * closing calculation.
 */
#include "sales/ConteoEfectivo.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/Dialogos.h"
#include "core/numeros/FormatoNumero.h"
#include "sales/ReglasConteo.h"

using namespace Qt::StringLiterals;

namespace {

// A negative `indice` gives the plain name; otherwise the index is added, as in "TxtEnCaja(2)".
// The starting "0" is set before any signal is connected, so building the boxes triggers no
// calculation.
QLineEdit* Caja(QWidget* padre, const QString& nombre, int indice)
{
    auto* caja = new QLineEdit(u"0"_s, padre);
    caja->setObjectName(indice < 0 ? nombre : u"%1(%2)"_s.arg(nombre).arg(indice));
    caja->setAlignment(Qt::AlignRight);
    return caja;
}

} // namespace

void ConteoEfectivo::Colocar(int fila, QWidget* etiqueta, QWidget* caja)
{
    const int y = PrimeraFila + fila * AltoFila;
    etiqueta->setGeometry(8, y + 2, 80, AltoFila - 4);
    caja->setGeometry(90, y, AnchoMarco - 98, AltoFila - 2);
}

ConteoEfectivo::ConteoEfectivo(QWidget* paginaConteo, QWidget* ventana)
    : QObject(ventana)
{
    m_marcoEfectivo = new QGroupBox(u"Dinero en Efectivo"_s, paginaConteo);
    m_marcoEfectivo->resize(AnchoMarco, PrimeraFila + int(TxtDenominacion.size()) * AltoFila + 8);
    for (int i = 0; i < int(TxtDenominacion.size()); ++i) {
        TxtDenominacion[i] = Caja(m_marcoEfectivo, u"TxtDenominacion"_s, i);
        Colocar(i, new QLabel(ReglasConteo::Etiquetas[i], m_marcoEfectivo), TxtDenominacion[i]);
        TxtDenominacion[i]->installEventFilter(this);
        connect(TxtDenominacion[i], &QLineEdit::textChanged, this,
                [this, i] { CambioDenominacion(i); });
    }

    m_dineroEnCaja = new QGroupBox(u"Dinero en Caja"_s, ventana);
    m_dineroEnCaja->setObjectName(u"DineroEnCaja"_s);
    // Eight rows: the boxes of `TxtEnCaja` plus the exchange rate.
    m_dineroEnCaja->resize(AnchoMarco, PrimeraFila + 8 * AltoFila + 8);
    int fila = 0;
    for (int i = 0; i < int(TxtEnCaja.size()); ++i) {
        // The rate goes in just before box 6, the grand total, so `fila` runs one ahead of `i`
        // from there on.
        if (i == 6) {
            TxtTipoCambio = Caja(m_dineroEnCaja, u"TxtTipoCambio"_s, -1);
            TxtTipoCambio->setReadOnly(true);
            Colocar(fila++, new QLabel(ReglasConteo::EtiquetaTipoCambio, m_dineroEnCaja),
                    TxtTipoCambio);
        }
        TxtEnCaja[i] = Caja(m_dineroEnCaja, u"TxtEnCaja"_s, i);
        Colocar(fila++, new QLabel(ReglasConteo::EtiquetasCaja[i], m_dineroEnCaja), TxtEnCaja[i]);
        TxtEnCaja[i]->installEventFilter(this);
        connect(TxtEnCaja[i], &QLineEdit::textChanged, this, [this, i] { CambioEnCaja(i); });
    }
    // Box 0 is filled from the denominations; read-only stops typing but not `setText`, which
    // still emits the change signal.
    TxtEnCaja[0]->setReadOnly(true);
}

// The rate box has no change handler, so the grand total takes up a new rate at the next change of
// a money box.
void ConteoEfectivo::PonerTipoCambio(double tipoCambio)
{
    TxtTipoCambio->setText(FormatoMoneda(tipoCambio));
}

ConteoCorte ConteoEfectivo::Leer() const
{
    ConteoCorte conteo;
    conteo.TipoCambio = LeerNumero(TxtTipoCambio->text()).value_or(0);
    // Covers the six kinds of money only; box 6, the total, is not read. Text that does not parse
    // as a number counts as 0.
    for (size_t i = 0; i < conteo.EnCaja.size(); ++i)
        conteo.EnCaja[i] = LeerNumero(TxtEnCaja[i]->text()).value_or(0);
    for (size_t i = 0; i < conteo.Conteos.size(); ++i)
        conteo.Conteos[i] = LeerNumero(TxtDenominacion[i]->text()).value_or(0);
    return conteo;
}

void ConteoEfectivo::CambioDenominacion(int indice)
{
    QLineEdit* caja = TxtDenominacion[indice];
    switch (ReglasConteo::Revisar(caja->text())) {
    case ReglasConteo::Cambio::Nada: return;
    case ReglasConteo::Cambio::NoNumero: Rechazar(caja); return;
    case ReglasConteo::Cambio::Numero: break;
    }
    std::array<QString, 11> textos;
    for (size_t i = 0; i < textos.size(); ++i)
        textos[i] = TxtDenominacion[i]->text();
    const QString efectivo = FormatoMoneda(ReglasConteo::Efectivo(textos));
    // Writing box 0 runs `CambioEnCaja(0)` at once, which carries the new cash into the grand
    // total.
    if (TxtEnCaja[0]->text() != efectivo)
        TxtEnCaja[0]->setText(efectivo);
}

void ConteoEfectivo::CambioEnCaja(int indice)
{
    QLineEdit* caja = TxtEnCaja[indice];
    switch (ReglasConteo::Revisar(caja->text())) {
    case ReglasConteo::Cambio::Nada: return;
    case ReglasConteo::Cambio::NoNumero: Rechazar(caja); return;
    case ReglasConteo::Cambio::Numero: break;
    }
    std::array<QString, 7> textos;
    // The texts include box 6 itself, because `ReglasConteo::Total` takes the whole row of boxes.
    for (size_t i = 0; i < textos.size(); ++i)
        textos[i] = TxtEnCaja[i]->text();
    const QString total = FormatoMoneda(ReglasConteo::Total(textos, TxtTipoCambio->text()));
    // Writing the same text again is no change: the recomputation ends here.
    if (TxtEnCaja[6]->text() != total)
        TxtEnCaja[6]->setText(total);
}

void ConteoEfectivo::Rechazar(QLineEdit* caja)
{
    MsgBox(ReglasConteo::NoNumerico, Botones::Aceptar, Icono::Advertencia, u"Aviso"_s);
    // Clearing emits the change signal, so the calling handler is entered again with an empty text
    // before the focus returns to the box.
    caja->clear();
    caja->setFocus(Qt::OtherFocusReason);
}

void ConteoEfectivo::SalirDenominacion(int indice)
{
    QLineEdit* caja = TxtDenominacion[indice];
    const QString texto = ReglasConteo::AlSalirConteo(caja->text());
    if (caja->text() != texto)
        caja->setText(texto);
}

void ConteoEfectivo::SalirEnCaja(int indice)
{
    QLineEdit* caja = TxtEnCaja[indice];
    // An emptied box becomes "0" first, which recomputes the total through the change handler and
    // gives the rule below a text that is not empty.
    if (caja->text().isEmpty())
        caja->setText(u"0"_s);
    const QString texto = ReglasConteo::AlSalirCaja(caja->text());
    if (caja->text() != texto)
        caja->setText(texto);
}

bool ConteoEfectivo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus is not leaving the box.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // The filter is shared by both groups, so the box is found by comparing pointers; an
            // object in neither array matches nothing.
            for (int i = 0; i < int(TxtDenominacion.size()); ++i)
                if (objeto == TxtDenominacion[i])
                    SalirDenominacion(i);
            for (int i = 0; i < int(TxtEnCaja.size()); ++i)
                if (objeto == TxtEnCaja[i])
                    SalirEnCaja(i);
        }
    }
    // The event is passed on, so the line edit still does its own handling of the lost focus.
    return QObject::eventFilter(objeto, evento);
}
