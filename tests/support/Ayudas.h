#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>
#include <QVariant>

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"

/// Runs each statement of a fixture; the first that fails stops the test with its error.
inline void Sembrar(Conexion& conexion, const QStringList& sentencias)
{
    for (const QString& sql : sentencias)
        ASSERT_TRUE(conexion.Ejecutar(sql)) << sql << "\n" << conexion.UltimoError().Mensaje;
}

/// A value as a test message shows it, NULL apart from the empty text.
inline std::string Texto(const QVariant& valor)
{
    return valor.isNull() ? "(null)" : valor.toString().toStdString();
}

/// The rows of `sql`, each as its values joined by " | "; a failure fails the test.
inline std::vector<std::string> Filas(Conexion& conexion, const QString& sql)
{
    std::vector<std::string> filas;
    auto consulta = conexion.Consultar(sql);
    if (!consulta) {
        ADD_FAILURE() << sql << "\n" << conexion.UltimoError().Mensaje;
        return filas;
    }
    while (consulta->Siguiente()) {
        std::string fila;
        for (int i = 0; i < consulta->NumeroColumnas(); ++i)
            fila += (i ? " | " : "") + Texto(consulta->Valor(i));
        filas.push_back(fila);
    }
    return filas;
}

/// Kills the server thread `id` from `desde` and waits until the server has let it go:
/// KILL only marks the thread, so a statement sent at once could still run on it.
inline bool MatarConexion(Conexion& desde, qlonglong id)
{
    if (!desde.Ejecutar(QStringLiteral("KILL ?"), {id})) {
        ADD_FAILURE() << "KILL " << id << ": " << desde.UltimoError().Mensaje;
        return false;
    }
    for (int i = 0; i < 500; ++i) {
        if (desde
                .ValorEscalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                             "WHERE ID=?"),
                              {id})
                .toInt()
            == 0)
            return true;
        QThread::msleep(10);
    }
    ADD_FAILURE() << "the server still holds connection " << id << " after KILL";
    return false;
}
