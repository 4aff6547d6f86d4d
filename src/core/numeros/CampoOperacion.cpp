/*
 * Turns a calculation typed into a field into its result on focus loss, through a filter object
 * that sees the event before the field does.
 */
#include "core/numeros/CampoOperacion.h"

#include <QEvent>
#include <QLineEdit>

#include "core/numeros/EvaluarOperacion.h"

namespace {

class FiltroOperacion : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusOut) {
            if (auto* campo = qobject_cast<QLineEdit*>(objeto)) {
                const QString resultado = EvaluarOperacion(campo->text());
                // An entry left as it was keeps its undo history and modified flag.
                if (resultado != campo->text())
                    campo->setText(resultado);
            }
        }
        // Returning false lets the focus-out go on to the field, whose own handling then reads the
        // replaced text.
        return false;
    }
};

} // namespace

void ActivarOperaciones(QLineEdit* campo)
{
    campo->installEventFilter(new FiltroOperacion(campo));
}
