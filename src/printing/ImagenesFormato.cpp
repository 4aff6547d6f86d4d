/*
 * Draws the button icons at run time on transparent 32 by 32 pixmaps, so no image files are
 * needed. The line icons describe their shape as a `QPainterPath` and leave the stroking to
 * `Trazo`, while the picture and letter icons paint on a pixmap of their own. Pixmaps need a
 * running GUI application, so none of these may be called before it exists.
 */
#include "printing/ImagenesFormato.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// A stroke on a 32-pixel square, in the colour given.
QIcon Trazo(const QPainterPath& trazo, const QColor& color, qreal grueso = 4)
{
    QPixmap imagen(32, 32);
    // A new pixmap has undefined content; without this the background would show rubbish.
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    // Round caps reach half the pen width past each end: a line from 6 to 26 at width 5 covers 3.5
    // to 28.5, still inside the square.
    pintor.setPen(QPen(color, grueso, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.drawPath(trazo);
    return QIcon(imagen);
}

// A tray with an arrow going into it (down) or out of it (up).
QPainterPath Bandeja(bool entra)
{
    QPainterPath trazo;
    trazo.moveTo(5, 20);
    trazo.lineTo(5, 27);
    trazo.lineTo(27, 27);
    trazo.lineTo(27, 20);
    trazo.moveTo(16, 4);
    trazo.lineTo(16, 20);
    // The y axis points down, so the head at (16, 20) points into the tray and the one at (16, 4)
    // away from it.
    if (entra) {
        trazo.moveTo(10, 14);
        trazo.lineTo(16, 20);
        trazo.lineTo(22, 14);
    } else {
        trazo.moveTo(10, 10);
        trazo.lineTo(16, 4);
        trazo.lineTo(22, 10);
    }
    return trazo;
}

} // namespace

QIcon IconoAgregar()
{
    QPainterPath mas;
    mas.moveTo(16, 6);
    mas.lineTo(16, 26);
    mas.moveTo(6, 16);
    mas.lineTo(26, 16);
    return Trazo(mas, QColor(30, 140, 50), 5);
}

QIcon IconoModificar()
{
    QPainterPath lapiz;
    lapiz.moveTo(7, 25);
    lapiz.lineTo(9, 19);
    lapiz.lineTo(21, 7);
    lapiz.lineTo(25, 11);
    lapiz.lineTo(13, 23);
    lapiz.closeSubpath();
    // A second stroke across the body sets the tip apart from the shaft.
    lapiz.moveTo(9, 19);
    lapiz.lineTo(13, 23);
    return Trazo(lapiz, QColor(40, 80, 170), 2.5);
}

QIcon IconoEliminar()
{
    QPainterPath cruz;
    cruz.moveTo(8, 8);
    cruz.lineTo(24, 24);
    cruz.moveTo(24, 8);
    cruz.lineTo(8, 24);
    return Trazo(cruz, QColor(200, 40, 40), 5);
}

QIcon IconoImportar()
{
    return Trazo(Bandeja(true), QColor(40, 80, 170), 3);
}

QIcon IconoExportar()
{
    return Trazo(Bandeja(false), QColor(200, 120, 20), 3);
}

QIcon IconoImagen()
{
    QPixmap imagen(32, 32);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(QColor(60, 60, 60), 2));
    pintor.setBrush(QColor(200, 225, 250));
    pintor.drawRect(4, 6, 24, 20);
    QPainterPath montes;
    montes.moveTo(5, 25);
    montes.lineTo(13, 15);
    montes.lineTo(18, 21);
    montes.lineTo(22, 17);
    montes.lineTo(27, 25);
    montes.closeSubpath();
    // Later shapes cover earlier ones, so the hills and the sun follow the frame; without a pen
    // they get no outline.
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(60, 150, 70));
    pintor.drawPath(montes);
    pintor.setBrush(QColor(240, 190, 40));
    pintor.drawEllipse(QPointF(21, 11), 2.5, 2.5);
    return QIcon(imagen);
}

QIcon IconoNegrita()
{
    QPixmap imagen(32, 32);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    QFont fuente = pintor.font();
    fuente.setBold(true);
    // Sized in pixels, not points, so the letter fits the square at any screen resolution.
    fuente.setPixelSize(24);
    pintor.setFont(fuente);
    pintor.setPen(Qt::black);
    pintor.drawText(imagen.rect(), Qt::AlignCenter, u"N"_s);
    return QIcon(imagen);
}
