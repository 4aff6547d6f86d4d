#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/CopiasPrograma.h"

/// Another running copy of the program, as the count of copies sees one: a mark held locked.
class OtraCopia
{
public:
    OtraCopia()
    {
        UsarCarpetaCopias(m_carpeta.path());
        RegistrarCopiaPrograma();
        const QByteArray ruta =
            QFile::encodeName(m_carpeta.path() + QStringLiteral("/copia-1.lock"));
        m_descriptor = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    }
    ~OtraCopia()
    {
        ::close(m_descriptor);
        UsarCarpetaCopias(QString());
    }
    OtraCopia(const OtraCopia&) = delete;
    OtraCopia& operator=(const OtraCopia&) = delete;

private:
    QTemporaryDir m_carpeta;
    int m_descriptor = -1;
};
