#include "platform/CopiasPrograma.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString carpetaElegida;
int descriptorPropio = -1;
QString archivoPropio;

const QString patronMarca = u"copia-*.lock"_s;

QString NombreMarca()
{
    return u"copia-%1.lock"_s.arg(QCoreApplication::applicationPid());
}

bool MismoArchivo(int descriptor, const QByteArray& ruta)
{
    struct stat abierto = {};
    struct stat enDisco = {};
    return fstat(descriptor, &abierto) == 0 && stat(ruta.constData(), &enDisco) == 0
        && abierto.st_dev == enDisco.st_dev && abierto.st_ino == enDisco.st_ino;
}

} // namespace

QString CarpetaCopias()
{
    if (!carpetaElegida.isEmpty())
        return carpetaElegida;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/Korvatel"_s;
}

void UsarCarpetaCopias(const QString& carpeta)
{
    RetirarCopiaPrograma();
    carpetaElegida = carpeta;
}

bool RegistrarCopiaPrograma()
{
    if (descriptorPropio >= 0)
        return true;
    const QString carpeta = CarpetaCopias();
    if (!QDir().mkpath(carpeta))
        return false;
    const QString ruta = carpeta + u'/' + NombreMarca();
    // Made and locked under a name the count does not read, then renamed: a file under a
    // mark's name is locked from its first moment, so a count never takes it for stale. A
    // file left by an earlier process with the same number is replaced.
    const QByteArray provisional = QFile::encodeName(carpeta + u"/."_s + NombreMarca());
    ::unlink(provisional.constData());
    // Not inherited across exec: a copy started by this one (after an upgrade step) must not
    // keep this copy's mark alive.
    const int descriptor =
        ::open(provisional.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0
        || ::write(descriptor, pid.constData(), pid.size()) != pid.size()
        || ::rename(provisional.constData(), QFile::encodeName(ruta).constData()) != 0) {
        ::unlink(provisional.constData());
        ::close(descriptor);
        return false;
    }
    descriptorPropio = descriptor;
    archivoPropio = ruta;
    return true;
}

void RetirarCopiaPrograma()
{
    if (descriptorPropio < 0)
        return;
    ::unlink(QFile::encodeName(archivoPropio).constData());
    ::close(descriptorPropio);
    descriptorPropio = -1;
    archivoPropio.clear();
}

int ContarCopiasPrograma()
{
    const QDir carpeta(CarpetaCopias());
    int copias = 0;
    for (const QString& nombre : carpeta.entryList({patronMarca}, QDir::Files)) {
        const QString ruta = carpeta.filePath(nombre);
        if (ruta == archivoPropio && descriptorPropio >= 0) {
            ++copias;
            continue;
        }
        const QByteArray rutaLocal = QFile::encodeName(ruta);
        const int descriptor = ::open(rutaLocal.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ++copias; // held: its copy is alive
        } else if (MismoArchivo(descriptor, rutaLocal)) {
            // Nobody holds it: its copy ended without removing it. The check above keeps
            // a fresh mark made under the same name meanwhile.
            ::unlink(rutaLocal.constData());
        }
        ::close(descriptor);
    }
    return copias;
}
