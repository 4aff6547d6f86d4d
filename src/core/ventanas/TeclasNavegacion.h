#pragma once

#include <functional>

#include <QList>
#include <QObject>

class QKeyEvent;
class QWidget;

/// The controls of one window that keep some keys instead of moving the focus.
struct ExcepcionesTeclas
{
    /// The arrows and Enter are dropped here (a search box first in the tab order).
    QList<const QWidget*> descartar;
    /// The arrows reach the control; with Shift alone they move the focus.
    QList<const QWidget*> flechasPropias;
    /// Enter reaches the control; with Shift it moves the focus back.
    QList<const QWidget*> enterPropio;
    /// Escape in one of these controls is dropped and `alEscape` runs with the control.
    QList<const QWidget*> escape;
    std::function<void(QWidget*)> alEscape;
};

/// The key preview that data-entry windows share: Down arrow and Enter move the focus to the
/// next control as Tab does, Up arrow and Shift+Enter to the previous one, except in the
/// window's listed controls. Sees every key pressed in `ventana` or its children before the
/// control with the focus does. Lives as long as `ventana` (its parent).
class TeclasNavegacion : public QObject
{
    Q_OBJECT

public:
    TeclasNavegacion(QWidget* ventana, ExcepcionesTeclas excepciones);

    /// The same handling for a key the caller received itself (a control that passes its own
    /// key-downs on). True when the key was taken.
    bool Procesar(QWidget* destino, QKeyEvent* tecla);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    /// True when `control` is `lista`'s member or inside one (the line edit of a combo box).
    static bool Contiene(const QList<const QWidget*>& lista, const QWidget* control);
    void EnviarTab(QWidget* destino, bool atras);

    QWidget* m_ventana;
    ExcepcionesTeclas m_excepciones;
    bool m_enviando = false;
};
