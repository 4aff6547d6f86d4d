/*
 * Resolves program paths afresh on each call; without KORVATEL_HOME, the application object must
 * already exist.
 */
#include "core/CarpetaPrograma.h"

#include <QCoreApplication>
#include <QDir>

QString CarpetaPrograma()
{
    const QString home = qEnvironmentVariable("KORVATEL_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString RutaPrograma(const QString& nombre)
{
    return QDir(CarpetaPrograma()).filePath(nombre);
}
