#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

/// A printer queue for a test: a stand-in `lp` first on PATH while it lives. It takes jobs
/// for queue `cola` only (any other name fails as an unknown queue does) and keeps each job's
/// arguments and bytes, numbered from 0.
class ColaDePrueba
{
public:
    explicit ColaDePrueba(const QByteArray& cola = "Caja")
        : m_pathAnterior(qgetenv("PATH"))
    {
        QFile archivo(m_carpeta.filePath(QStringLiteral("lp")));
        if (!archivo.open(QIODevice::WriteOnly))
            return;
        archivo.write("#!/bin/sh\n"
                      "[ \"$2\" = "
                      + cola
                      + " ] || { cat >/dev/null; exit 1; }\n"
                        "n=$(ls \"$(dirname \"$0\")\" | grep -c '^trabajo')\n"
                        "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumentos$n\"\n"
                        "cat > \"$(dirname \"$0\")/trabajo$n\"\n");
        archivo.close();
        archivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_carpeta.path().toUtf8() + ":" + m_pathAnterior);
    }
    ~ColaDePrueba() { qputenv("PATH", m_pathAnterior); }

    ColaDePrueba(const ColaDePrueba&) = delete;
    ColaDePrueba& operator=(const ColaDePrueba&) = delete;

    /// The number of jobs taken.
    qsizetype Trabajos() const
    {
        return QDir(m_carpeta.path()).entryList({QStringLiteral("trabajo*")}, QDir::Files).size();
    }
    /// The bytes of job `n`.
    QByteArray Trabajo(int n) const { return Leer(QStringLiteral("trabajo%1").arg(n)); }
    /// The arguments of job `n`, one a line.
    QByteArray Argumentos(int n) const { return Leer(QStringLiteral("argumentos%1").arg(n)); }

private:
    QByteArray Leer(const QString& nombre) const
    {
        QFile archivo(m_carpeta.filePath(nombre));
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    }

    QTemporaryDir m_carpeta;
    QByteArray m_pathAnterior;
};
