#include "core/EstiloPrograma.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

int EstiloPrograma::styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* control,
                              QStyleHintReturn* retorno) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'*';
    return QProxyStyle::styleHint(hint, opcion, control, retorno);
}

namespace {

// A blue rounded square with a white "K" over a green till receipt band.
QPixmap DibujarIcono(int lado)
{
    QPixmap imagen(lado, lado);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.scale(lado / 64.0, lado / 64.0);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0x1F, 0x4E, 0x8C));
    pintor.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    pintor.setBrush(QColor(0x3C, 0xB3, 0x71));
    pintor.drawRect(QRectF(2, 46, 60, 8));
    // The letter as strokes, so it looks the same whatever fonts the machine has.
    QPainterPath letra;
    letra.moveTo(20, 12);
    letra.lineTo(20, 40);
    letra.moveTo(44, 12);
    letra.lineTo(22, 27);
    letra.lineTo(44, 40);
    QPen trazo(Qt::white, 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pintor.strokePath(letra, trazo);
    return imagen;
}

} // namespace

QIcon IconoPrograma()
{
    QIcon icono;
    for (const int lado : {16, 24, 32, 48, 64, 128, 256})
        icono.addPixmap(DibujarIcono(lado));
    return icono;
}

void UsarEstiloDelPrograma()
{
    // The application owns the style from here on.
    QApplication::setStyle(new EstiloPrograma);
    QApplication::setWindowIcon(IconoPrograma());
}
