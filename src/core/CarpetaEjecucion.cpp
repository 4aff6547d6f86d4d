/*
 * Makes XDG_RUNTIME_DIR name a private folder, trying the current value, then a fixed name per
 * user, then a random one. Each candidate must belong to the effective user before the variable is
 * changed.
 */
#include "core/CarpetaEjecucion.h"

#include <memory>

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Qt reports the owner's and the current user's rights as separate bits, so an exact comparison
// with mode 0700 needs both sets.
constexpr QFile::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// `isDir` follows links, so a link to a folder has to be excluded separately.
bool EsPropia(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::geteuid();
}

} // namespace

bool UsarCarpetaEjecucion(const QString& carpeta)
{
    // Created private, so it is never open to others even for a moment.
    QDir().mkdir(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(carpeta);
    if (!EsPropia(info))
        return false;
    if (info.permissions() != soloDueno
        && !QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(info.absoluteFilePath()));
    return true;
}

void CarpetaEjecucionPrivada()
{
    const QString actual = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!actual.isEmpty()) {
        const QFileInfo info(actual);
        if (EsPropia(info) && info.permissions() == soloDueno)
            return;
    }
    if (UsarCarpetaEjecucion(QDir::tempPath() + u"/korvatel-runtime-%1"_s.arg(::geteuid())))
        return;
    // Someone else holds that name: a folder for this run alone.
    static std::unique_ptr<QTemporaryDir> propia;
    // Held in a static, because destroying the object deletes the folder.
    propia = std::make_unique<QTemporaryDir>();
    if (propia->isValid())
        UsarCarpetaEjecucion(propia->path());
}
