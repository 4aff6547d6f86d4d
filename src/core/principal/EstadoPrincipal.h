#pragma once

#include <array>
#include <functional>

#include <QString>

/// What the main window shows of the program's state: its caption and the texts of the seven
/// panels of its status bar, addressed from 1 (1 activity, 2 folio of the current document,
/// 3 number of articles, 4 current user, 5 current company, 6 date, 7 time). Any window sets
/// them here; the main window shows them and hears of every change through `AlCambiar`.
class EstadoPrincipal
{
public:
    static constexpr int NumeroPaneles = 7;

    EstadoPrincipal();

    QString Titulo() const { return m_titulo; }
    void PonerTitulo(const QString& titulo);

    /// The text of panel `panel` (1 to 7); empty for any other index.
    QString Panel(int panel) const;
    /// Sets panel `panel` (1 to 7); any other index is ignored.
    void PonerPanel(int panel, const QString& texto);
    /// The panel's tool tip; empty for any other index.
    static QString TipPanel(int panel);

    /// Called after each change with the panel changed, or 0 for the caption.
    std::function<void(int panel)> AlCambiar;

private:
    void Avisar(int panel) const;

    QString m_titulo;
    std::array<QString, NumeroPaneles> m_paneles;
};
