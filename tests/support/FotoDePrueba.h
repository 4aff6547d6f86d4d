#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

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

/// A solid blue PNG of `ancho` by `alto` at `ruta`; with `tamano`, its file is then stretched
/// to that many bytes with zeros after the picture's end, which a picture reader passes over.
inline void EscribirPng(const QString& ruta, int ancho, int alto, qint64 tamano = 0)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(ruta, "PNG")) << ruta.toStdString();
    if (tamano > 0) {
        ASSERT_TRUE(QFile(ruta).resize(tamano)) << ruta.toStdString();
    }
}
