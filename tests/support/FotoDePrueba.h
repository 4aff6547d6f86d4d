#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

/// A small solid red picture as JPEG bytes, the way the photo tables keep them.
inline QByteArray JpegRojo(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPG");
    return jpeg;
}
