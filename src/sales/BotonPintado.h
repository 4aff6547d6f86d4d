#pragma once

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QString>

/// A counter-sale picture button drawn in code, `ancho` × `alto` pixels: the plain form, or
/// the highlighted one the pointer gives it.
inline QPixmap PintarBotonMostrador(int ancho, int alto, const QString& texto, bool resaltado)
{
    QPixmap imagen(ancho, alto);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(resaltado ? QColor(255, 200, 60) : QColor(40, 90, 160));
    pintor.setPen(QPen(QColor(20, 40, 80), 2));
    pintor.drawRoundedRect(imagen.rect().adjusted(1, 1, -1, -1), 8, 8);
    pintor.setPen(resaltado ? Qt::black : Qt::white);
    QFont fuente = pintor.font();
    fuente.setBold(true);
    pintor.setFont(fuente);
    pintor.drawText(imagen.rect(), Qt::AlignCenter, texto);
    return imagen;
}
