/*
 * Turns key and focus events of four boxes into calls to the owner's `filtrar`. The owner passes
 * its events to `Evento`, which also reads two flags, set by the Enter branch and by
 * `VolverANombre`, to ignore focus losses the class causes itself.
 */
#include "catalogs/CajasBusqueda.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

CajasBusqueda::CajasBusqueda(std::array<QLineEdit*, 4> cajas, QTableView* tabla,
                             std::function<bool(int)> filtrar)
    : m_cajas(cajas)
    , m_tabla(tabla)
    , m_filtrar(std::move(filtrar))
{ }

bool CajasBusqueda::EsEnter(const QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent*>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

std::optional<bool> CajasBusqueda::Evento(QObject* objeto, QEvent* evento, bool cerrando)
{
    for (int i = 0; i < int(m_cajas.size()); ++i) {
        if (objeto != m_cajas[i])
            continue;
        if (EsEnter(evento)) {
            // Moving the focus to the list sends this box a FocusOut before `setFocus` returns.
            // The flag keeps that event from listing a second time.
            m_enEnter = true;
            if (m_filtrar(i))
                m_tabla->setFocus(Qt::TabFocusReason);
            m_enEnter = false;
            return true;
        }
        if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
            // Another window took the focus for a while: the box was not left.
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && !m_enEnter
                && !m_volviendo && !cerrando)
                m_filtrar(i);
        }
        // A focus change is never consumed: the box still needs it for its own handling.
        return false;
    }
    return std::nullopt;
}

void CajasBusqueda::VolverANombre()
{
    // Deferred: the focus may be on its way elsewhere right now.
    m_volviendo = true;
    // The flag drops only after the focus has arrived, so boxes left on the way list nothing.
    QTimer::singleShot(0, m_cajas[0], [this] {
        m_cajas[0]->setFocus(Qt::OtherFocusReason);
        m_volviendo = false;
    });
}
