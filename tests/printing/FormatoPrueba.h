#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QString>
#include <QVariant>

#include "core/CargarDatos.h"
#include "core/db/Conexion.h"
#include "support/Ayudas.h"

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

/// No formats and no documents, and the decimals the expected outputs are written for.
inline void BaseDeImpresionVacia(Conexion& c)
{
    Sembrar(c,
            {QStringLiteral("DELETE FROM impresion"), QStringLiteral("DELETE FROM documento"),
             QStringLiteral("DELETE FROM documentodescripcion"),
             QStringLiteral("DELETE FROM dato WHERE Dato IN ('DecMoneda', 'DecCant', 'DecPorc')"),
             QStringLiteral("INSERT INTO dato (Dato, Valor) VALUES ('DecMoneda', '2'), "
                            "('DecCant', '3'), ('DecPorc', '1')")});
    CargarDatos();
}
