/*
 * Draws a progress box from a stored description, measured in twips so that callers need not know
 * the screen's resolution. `Dibujar` stores the description and paints at once, and later paint
 * events repeat the same picture. Hiding the window is what announces its end.
 */
#include "core/progreso/FrmProgreso.h"

#include <QPainter>
#include <QPointer>

#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double twipsPorPulgada = 1440.0;

} // namespace

FrmProgreso::FrmProgreso(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ComoDialogo(this, parent, Qt::Tool);
    setWindowTitle(u"  > Progreso"_s);
    // At 96 dots per inch, 6075 x 495 twips become 405 x 33 pixels.
    setFixedSize(qRound(AnchoTwips * logicalDpiX() / twipsPorPulgada),
                 qRound(AltoTwips * logicalDpiY() / twipsPorPulgada));
}

FrmProgreso* FrmProgreso::Compartida()
{
    // QPointer turns null if the window is destroyed, so the next call makes a new one instead of
    // returning a dangling pointer.
    static QPointer<FrmProgreso> ventana;
    if (!ventana)
        ventana = new FrmProgreso;
    else if (!ventana->parentWidget() && !ventana->isVisible())
        ComoDialogo(ventana, nullptr, Qt::Tool); // made before the main window was shown
    return ventana;
}

int FrmProgreso::AnchoInterior() const
{
    return qRound(width() * twipsPorPulgada / logicalDpiX());
}

int FrmProgreso::AltoInterior() const
{
    return qRound(height() * twipsPorPulgada / logicalDpiY());
}

void FrmProgreso::PonerFondo(const QColor& color)
{
    m_fondo = color;
}

void FrmProgreso::Dibujar(const DibujoProgreso& dibujo)
{
    m_dibujo = dibujo;
    repaint();
}

void FrmProgreso::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), m_fondo);
    // Set after the background fill, whose rectangle is in pixels; the box corners that follow are
    // in twips.
    pintor.scale(logicalDpiX() / twipsPorPulgada, logicalDpiY() / twipsPorPulgada);
    if (m_dibujo.hayCaja)
        pintor.fillRect(QRect(m_dibujo.esquina1, m_dibujo.esquina2).normalized(),
                        m_dibujo.colorCaja);
    if (!m_dibujo.texto.isEmpty()) {
        // Text in the window's own units, or the scale would shrink the font with it.
        pintor.resetTransform();
        pintor.setPen(m_dibujo.colorTexto);
        pintor.drawText(rect(), Qt::AlignCenter, m_dibujo.texto);
    }
}

// Both close() and hide() on the visible window arrive here, so listeners need one signal only.
void FrmProgreso::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    emit Cerrada();
}
