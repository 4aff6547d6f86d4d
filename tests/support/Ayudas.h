#pragma once

#include <string>

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include "core/db/Conexion.h"

/// Runs each statement of a fixture; the first that fails stops the test with its error.
inline void Sembrar(Conexion& conexion, const QStringList& sentencias)
{
    for (const QString& sql : sentencias)
        ASSERT_TRUE(conexion.Ejecutar(sql))
            << sql.toStdString() << "\n" << conexion.UltimoError().Mensaje.toStdString();
}

/// A value as a test message shows it, NULL apart from the empty text.
inline std::string Texto(const QVariant& valor)
{
    return valor.isNull() ? "(null)" : valor.toString().toStdString();
}
