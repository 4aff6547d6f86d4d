#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "core/Registro.h"

/// The station's drawer port LPT1 as an empty file of the test's own, so what the program sends
/// to open the drawer can be read back.
class CajonDePrueba
{
public:
    /// Makes the file and maps LPT1 to it; false when the file could not be made.
    bool Preparar()
    {
        m_ruta = m_carpeta.filePath(QStringLiteral("lp0"));
        QFile archivo(m_ruta);
        if (!archivo.open(QIODevice::WriteOnly))
            return false;
        archivo.close();
        Registro().SaveSetting(QStringLiteral("Puertos"), QStringLiteral("LPT1"), m_ruta);
        return true;
    }

    /// What was sent to the drawer, in hexadecimal.
    QByteArray Enviado() const
    {
        QFile archivo(m_ruta);
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll().toHex() : QByteArray();
    }

private:
    QTemporaryDir m_carpeta;
    QString m_ruta;
};
