/*
 * Turns arrows and Enter into Tab or Backtab presses, so that they move between the controls of a
 * window. An application-wide filter picks out the key presses meant for the focused control of
 * that window, then the exception lists decide whether a key is swallowed, left to the control or
 * translated. The translated key is sent back through the application, with a flag that keeps this
 * filter out of its way.
 */
#include "core/ventanas/TeclasNavegacion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TeclasNavegacion::TeclasNavegacion(QWidget* ventana, ExcepcionesTeclas excepciones)
    : QObject(ventana)
    , m_ventana(ventana)
    , m_excepciones(std::move(excepciones))
{
    // The application sees a key before the focused control and its own filters do.
    qApp->installEventFilter(this);
}

bool TeclasNavegacion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress || m_enviando)
        return false;
    auto* destino = qobject_cast<QWidget*>(objeto);
    if (!destino || (destino != m_ventana && !m_ventana->isAncestorOf(destino)))
        return false;
    // A key reaches the focused widget and then, when ignored, its parents: take it once.
    if (destino != QApplication::focusWidget())
        return false;
    // The open list of a combo box is a window of its own, whose arrows are its own.
    if (destino->window() != m_ventana->window())
        return false;
    return Procesar(destino, static_cast<QKeyEvent*>(evento));
}

// Climbs the parents, so listing a container also covers the controls inside it.
bool TeclasNavegacion::Contiene(const QList<const QWidget*>& lista, const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (lista.contains(w))
            return true;
    return false;
}

bool TeclasNavegacion::Procesar(QWidget* destino, QKeyEvent* tecla)
{
    // Other modifiers, such as the keypad one, are masked out so that they cannot upset the exact
    // comparison with Shift below.
    const Qt::KeyboardModifiers mods =
        tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    switch (tecla->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (Contiene(m_excepciones.descartar, destino))
            return true;
        // With arrows of its own, a control gives them up only for Shift alone: Shift+Down moves
        // forward and Shift+Up back, while Ctrl+Shift+Down stays with it.
        if (Contiene(m_excepciones.flechasPropias, destino) && mods != Qt::ShiftModifier)
            return false;
        EnviarTab(destino, tecla->key() == Qt::Key_Up);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (Contiene(m_excepciones.descartar, destino))
            return true;
        // Here plain Enter belongs to the control, and Shift+Enter still moves back.
        if (Contiene(m_excepciones.enterPropio, destino)) {
            if (!shift)
                return false;
            EnviarTab(destino, true);
            return true;
        }
        EnviarTab(destino, shift);
        return true;
    case Qt::Key_Escape:
        // A listed control's Escape is consumed even when no handler is set.
        if (!Contiene(m_excepciones.escape, destino))
            return false;
        if (m_excepciones.alEscape)
            m_excepciones.alEscape(destino);
        return true;
    default: return false;
    }
}

void TeclasNavegacion::EnviarTab(QWidget* destino, bool atras)
{
    QKeyEvent tab(QEvent::KeyPress, atras ? Qt::Key_Backtab : Qt::Key_Tab,
                  atras ? Qt::ShiftModifier : Qt::NoModifier);
    // sendEvent runs the application's filters again, this one included, and returns once the key
    // is handled, so the flag spans exactly that delivery.
    m_enviando = true;
    QApplication::sendEvent(destino, &tab);
    m_enviando = false;
}
