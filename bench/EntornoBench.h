#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "core/CarpetaEjecucion.h"
#include "core/Dialogos.h"
#include "core/DialogosConsola.h"
#include "core/Registro.h"

/// What a benchmark program sets up before it measures: a program folder of its own (settings
/// and run-time files never touch a real installation), offscreen windows, the console's
/// dialogs, and the Qt application `Aplicacion`. Declared first in main(), it lives as long.
template <class Aplicacion> class EntornoBench
{
public:
    EntornoBench(int& argc, char** argv)
        : m_preparado(Preparar(m_carpeta))
        , m_aplicacion(argc, argv)
    {
        ::testing::InitGoogleTest(&argc, argv);
        Dialogos::Instalar(&m_dialogos);
        Registro::UsarArchivo(Ruta(QStringLiteral("registro.ini")));
    }

    /// A path inside the program folder.
    QString Ruta(const QString& nombre) const { return m_carpeta.filePath(nombre); }

private:
    static bool Preparar(const QTemporaryDir& carpeta)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("KORVATEL_HOME", carpeta.path().toUtf8());
        UsarCarpetaEjecucion(carpeta.filePath(QStringLiteral("ejecucion")));
        return true;
    }

    QTemporaryDir m_carpeta;
    bool m_preparado;
    Aplicacion m_aplicacion;
    DialogosConsola m_dialogos;
};
