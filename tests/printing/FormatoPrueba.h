#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <QVariant>

#include "core/db/Conexion.h"

/// Chooses the entry `texto` of `lista` as a pick from its list does.
inline void Elegir(QComboBox* lista, const QString& texto)
{
    const int indice = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(indice, 0) << texto.toStdString();
    lista->setCurrentIndex(indice);
    emit lista->activated(indice);
}

/// A row of `impresion`; gives its `No`.
inline int InsertarRenglon(Conexion& conexion, const QString& formulario, int forma,
                           const QString& sector, int activado = 1, double fila = 0,
                           double columna = 0, const QString& tipo = {}, const QString& campo = {})
{
    const bool hecho = conexion.Ejecutar(
        QStringLiteral("INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                       "Fila, Columna) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {formulario, forma, sector, tipo, activado, campo, fila, columna});
    EXPECT_TRUE(hecho) << conexion.UltimoError().Mensaje.toStdString();
    return int(conexion.UltimoId());
}
