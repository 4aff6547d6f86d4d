#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "core/imagenes/ImagenEmpresa.h"
#include "support/FifoConVigia.h"
#include "support/FotoDePrueba.h"

/// A folder of the files a company's picture paths may name: `tuberia` a FIFO with its
/// watchdog, `normal` an 8 by 6 PNG, `grande` the same stretched one byte over the bound.
/// Call `Preparar` (under ASSERT_NO_FATAL_FAILURE) before use.
struct ImagenesDePrueba
{
    QTemporaryDir carpeta;
    const QString tuberia = carpeta.filePath(QStringLiteral("tuberia.jpg"));
    const QString normal = carpeta.filePath(QStringLiteral("normal.png"));
    const QString grande = carpeta.filePath(QStringLiteral("grande.png"));
    FifoConVigia fifo{tuberia};

    void Preparar()
    {
        ASSERT_TRUE(carpeta.isValid());
        ASSERT_TRUE(fifo.Creada());
        ASSERT_NO_FATAL_FAILURE(EscribirPng(normal, 8, 6));
        ASSERT_NO_FATAL_FAILURE(EscribirPng(grande, 8, 6, LimiteImagenEmpresa + 1));
    }
};
