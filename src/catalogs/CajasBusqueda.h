#pragma once

#include <array>
#include <functional>
#include <optional>

class QEvent;
class QLineEdit;
class QObject;
class QTableView;

/// The four narrowing boxes of a search dialog over its list. Enter in a box lists by it and
/// moves to the list when rows came; leaving a box lists by it, unless the focus only went to
/// another window for a while, the Enter itself moved it, or it is on its way back to the first
/// box.
class CajasBusqueda
{
public:
    /// `filtrar(i)` lists by box `i` and says whether any row came.
    CajasBusqueda(std::array<QLineEdit*, 4> cajas, QTableView* tabla,
                  std::function<bool(int)> filtrar);

    /// Whether `evento` is the Return or Enter key.
    static bool EsEnter(const QEvent* evento);

    /// An event on one of the boxes: whether it was consumed. Nothing for any other object.
    /// `cerrando`: the dialog is closing, so leaving a box lists nothing (a listing then would
    /// undo the choice).
    std::optional<bool> Evento(QObject* objeto, QEvent* evento, bool cerrando = false);

    /// Sends the focus back to the first box once the focus change under way is over.
    void VolverANombre();

private:
    std::array<QLineEdit*, 4> m_cajas;
    QTableView* m_tabla;
    std::function<bool(int)> m_filtrar;
    bool m_volviendo = false;
    bool m_enEnter = false;
};
