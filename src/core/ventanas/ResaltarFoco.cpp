/*
 * Attaches an event filter to an entry box that recolours it on focus changes and selects its
 * content on entry. The colour changes at once, while the selection waits for the event loop.
 */
#include "core/ventanas/ResaltarFoco.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace {

// A combo box without a line edit, like a widget of another kind, is left as it is.
void SeleccionarTodo(QWidget* campo)
{
    if (auto* linea = qobject_cast<QLineEdit*>(campo))
        linea->selectAll();
    else if (auto* numero = qobject_cast<QAbstractSpinBox*>(campo))
        numero->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(campo); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(campo))
        texto->selectAll();
    else if (auto* rico = qobject_cast<QTextEdit*>(campo))
        rico->selectAll();
}

void PonerFondo(QWidget* campo, const QColor& color)
{
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, color);
    campo->setPalette(paleta);
}

class FiltroFoco : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // The cast holds because ResaltarAlEnfocar installs the filter on widgets only.
        auto* campo = static_cast<QWidget*>(objeto);
        if (evento->type() == QEvent::FocusIn) {
            PonerFondo(campo, QColor::fromRgb(ColorFoco));
            // After the event: a mouse press that gave the focus would place the cursor and
            // drop a selection made now.
            QTimer::singleShot(0, campo, [guardado = QPointer<QWidget>(campo)] {
                // The focus may have moved on, or the field been destroyed, before the timer
                // fires.
                if (guardado && guardado->hasFocus())
                    SeleccionarTodo(guardado);
            });
        } else if (evento->type() == QEvent::FocusOut) {
            // Taken from the application's palette, so a background the field had of its own is
            // not restored.
            PonerFondo(campo, QGuiApplication::palette().color(QPalette::Base));
        }
        return false;
    }
};

} // namespace

void ResaltarAlEnfocar(QWidget* campo)
{
    if (!campo)
        return;
    // The field owns its filter, which is destroyed with it.
    campo->installEventFilter(new FiltroFoco(campo));
}
