/*
 * Ties a window's numbered boxes to its departure rule, change callback and Enter chain. Key
 * presses and focus losses arrive through one event filter, text changes through signals. Leaving
 * a box leads to `Salir`, which asks the rule and, on a refusal, empties a box and raises the skip
 * flag before the message is shown and the focus returned.
 */
#include "core/ventanas/EnlaceCampos.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/ventanas/ResaltarFoco.h"

using namespace Qt::StringLiterals;

// `m_omitir` points at a flag owned elsewhere, the global one until `PonerOmision` replaces it;
// that flag must outlive this object.
EnlaceCampos::EnlaceCampos(QWidget* ventana)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_omitir(&modModulo::OmitirComando)
{ }

void EnlaceCampos::Registrar(int indice, QWidget* control)
{
    // The two tables serve opposite lookups: index to control for the text methods, object to
    // index for the event filter. The first holds guarded pointers, so `Campo` gives null once a
    // control is destroyed.
    m_campos.insert(indice, control);
    m_indices.insert(control, indice);
    control->installEventFilter(this);
    // `m_cambio` is read when the signal fires, so the callback may be set after the boxes are
    // registered.
    const auto cambio = [this, indice] {
        if (m_cambio)
            m_cambio(indice);
    };
    if (auto* linea = qobject_cast<QLineEdit*>(control))
        connect(linea, &QLineEdit::textChanged, this, cambio);
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(control))
        connect(texto, &QPlainTextEdit::textChanged, this, cambio);
    else if (auto* rico = qobject_cast<QTextEdit*>(control))
        connect(rico, &QTextEdit::textChanged, this, cambio);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::currentTextChanged, this, cambio);
}

void EnlaceCampos::AgregarDato(int indice, QWidget* campo)
{
    ResaltarAlEnfocar(campo);
    Registrar(indice, campo);
    // Membership here is what makes the event filter mark typing and drop apostrophes; controls
    // added by `AgregarControl` skip both.
    m_datos.insert(campo);
}

void EnlaceCampos::AgregarControl(int indice, QWidget* control)
{
    Registrar(indice, control);
}

void EnlaceCampos::Enter(QWidget* desde, QWidget* hacia)
{
    m_cadena.insert(desde, hacia);
    // A control known only to the chain has no filter yet, and without one its Enter key would
    // never be seen here.
    if (!m_indices.contains(desde))
        desde->installEventFilter(this);
}

void EnlaceCampos::SeguirOrdenTab(ExcepcionesTeclas excepciones)
{
    // The chain is copied as it stands now; a link added later would not be among the exceptions.
    // The cast is valid because `Enter` inserts only widgets as keys.
    for (auto it = m_cadena.cbegin(); it != m_cadena.cend(); ++it)
        excepciones.enterPropio.append(static_cast<const QWidget*>(it.key()));
    new TeclasNavegacion(m_ventana, std::move(excepciones));
}

bool EnlaceCampos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (m_datos.contains(objeto)) {
            // Any key counts, even an arrow or the apostrophe dropped just below.
            m_escribiendo = true;
            if (tecla->text() == u"'"_s)
                return true;
        }
        if (enter && !tecla->modifiers().testFlag(Qt::ShiftModifier)) {
            // An object outside the chain gives null, and its Enter goes on to normal handling.
            if (QWidget* hacia = m_cadena.value(objeto)) {
                // Moving the focus sends the box left a focus-out event, so its departure rule
                // runs through this same filter. Returning true then keeps Enter from also adding
                // a line or pressing a default button.
                hacia->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // The reason separates real departures from interruptions. A control known only through
        // the chain has no index, so no rule runs for it.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        // Another window took the focus for a while: the box was not left.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason
            && m_indices.contains(objeto))
            Salir(m_indices.value(objeto), false);
    }
    return false;
}

bool EnlaceCampos::SalirDe(int indice)
{
    return Salir(indice, true);
}

bool EnlaceCampos::Salir(int indice, bool ahora)
{
    if (!m_regla)
        return true;
    const std::optional<Rechazo> rechazo = m_regla(indice);
    if (!rechazo)
        return true;
    // The refusal names the box to empty, which may differ from `indice`. Emptying it can fire the
    // change callback, and that happens before the skip flag is raised.
    PonerTexto(rechazo->indice, QString());
    *m_omitir = true;
    // `SalirDe` needs the message finished before it returns. Otherwise the refusal is copied into
    // a deferred call, since the local one ends here; with this object as its context, the call is
    // dropped if the binder is destroyed first.
    if (ahora) {
        MostrarRechazo(*rechazo);
        return false;
    }
    // After the focus has settled where the user sent it, so its return is a departure the
    // skip flag absorbs, and no message box opens in the middle of a focus change.
    QTimer::singleShot(0, this, [this, mostrado = *rechazo] { MostrarRechazo(mostrado); });
    return false;
}

void EnlaceCampos::MostrarRechazo(const Rechazo& rechazo)
{
    MsgBox(rechazo.mensaje, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    // Looked up only after the message closes, because the control may have been destroyed while
    // it was open.
    if (QWidget* campo = Campo(rechazo.indice))
        campo->setFocus(Qt::OtherFocusReason);
}

QString EnlaceCampos::Texto(int indice) const
{
    const QWidget* campo = Campo(indice);
    if (auto* linea = qobject_cast<const QLineEdit*>(campo))
        return linea->text();
    if (auto* texto = qobject_cast<const QPlainTextEdit*>(campo))
        return texto->toPlainText();
    if (auto* rico = qobject_cast<const QTextEdit*>(campo))
        return rico->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(campo))
        return combo->currentText();
    // An unknown index, a destroyed control and an unsupported kind of control all read as empty
    // text.
    return QString();
}

// Does nothing for an unknown index. A combo box that is not editable only selects a matching
// entry, so a text outside its list leaves it unchanged.
void EnlaceCampos::PonerTexto(int indice, const QString& texto)
{
    QWidget* campo = Campo(indice);
    if (auto* linea = qobject_cast<QLineEdit*>(campo))
        linea->setText(texto);
    else if (auto* plano = qobject_cast<QPlainTextEdit*>(campo))
        plano->setPlainText(texto);
    else if (auto* rico = qobject_cast<QTextEdit*>(campo))
        rico->setPlainText(texto);
    else if (auto* combo = qobject_cast<QComboBox*>(campo))
        combo->setCurrentText(texto);
}

bool EnlaceCampos::EnLista(int indice, const QString& texto) const
{
    const auto* combo = qobject_cast<const QComboBox*>(Campo(indice));
    // The match is on the whole text and case-sensitive: "Caja" does not find "caja". A control
    // that is no combo box has no list, so the answer is false.
    return combo && combo->findText(texto, Qt::MatchExactly) >= 0;
}

void EnlaceCampos::AgregarALista(int indice, const QString& texto)
{
    if (auto* combo = qobject_cast<QComboBox*>(Campo(indice))) {
        // Saved before the insertion, which can change the current text. `addItem` does not look
        // for duplicates; `EnLista` can be asked first.
        const QString escrito = combo->currentText();
        combo->addItem(texto);
        // The first entry of an empty list would replace what was typed.
        combo->setCurrentText(escrito);
    }
}
