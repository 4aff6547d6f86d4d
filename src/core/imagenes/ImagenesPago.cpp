/*
 * Paints the payment windows' background and draws their button icons in code. Each icon is a path
 * on a 32-pixel grid that `Trazo` strokes with a round pen.
 */
#include "core/imagenes/ImagenesPago.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace {

// A stroke on a 32-pixel square, in the colour given.
QIcon Trazo(const QPainterPath& trazo, const QColor& color)
{
    QPixmap imagen(32, 32);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.drawPath(trazo);
    return QIcon(imagen);
}

} // namespace

void PintarFondoPago(QWidget& ventana)
{
    QPainter pintor(&ventana);
    // Built from the current height, so the last colour always falls on the bottom edge.
    QLinearGradient degradado(0, 0, 0, ventana.height());
    degradado.setColorAt(0, QColor(255, 255, 255));
    degradado.setColorAt(1, QColor(205, 222, 240));
    pintor.fillRect(ventana.rect(), degradado);
}

QIcon IconoAceptar()
{
    QPainterPath palomita;
    palomita.moveTo(6, 17);
    palomita.lineTo(13, 24);
    palomita.lineTo(26, 8);
    return Trazo(palomita, QColor(30, 140, 50));
}

QIcon IconoCancelar()
{
    QPainterPath cruz;
    cruz.moveTo(8, 8);
    cruz.lineTo(24, 24);
    // The second moveTo lifts the pen; without it the two bars would be joined.
    cruz.moveTo(24, 8);
    cruz.lineTo(8, 24);
    return Trazo(cruz, QColor(200, 40, 40));
}
