/*
 * Keeps the caption and panel texts and notifies one callback after each write, even when the text
 * did not change. Panels count from 1 for callers and from 0 in the array, so an index is checked
 * before it is shifted.
 */
#include "core/principal/EstadoPrincipal.h"

using namespace Qt::StringLiterals;

namespace {

bool PanelValido(int panel)
{
    return panel >= 1 && panel <= EstadoPrincipal::NumeroPaneles;
}

} // namespace

EstadoPrincipal::EstadoPrincipal()
{
    m_paneles[0] = u"Listo."_s;
}

void EstadoPrincipal::PonerTitulo(const QString& titulo)
{
    m_titulo = titulo;
    Avisar(0);
}

QString EstadoPrincipal::Panel(int panel) const
{
    return PanelValido(panel) ? m_paneles[panel - 1] : QString();
}

void EstadoPrincipal::PonerPanel(int panel, const QString& texto)
{
    if (!PanelValido(panel))
        return;
    m_paneles[panel - 1] = texto;
    Avisar(panel);
}

QString EstadoPrincipal::TipPanel(int panel)
{
    static const std::array<QString, NumeroPaneles> tips{
        u"Estado de la Actividad"_s,
        u"Folio del Documento"_s,
        u"Número de Articulos"_s,
        u"Usuario Actual"_s,
        u"Empresa Actual"_s,
        u"Fecha"_s,
        u"Hora"_s,
    };
    return PanelValido(panel) ? tips[panel - 1] : QString();
}

void EstadoPrincipal::Avisar(int panel) const
{
    // Calling an empty std::function throws, so this test lets texts be set before a listener is
    // attached.
    if (AlCambiar)
        AlCambiar(panel);
}
