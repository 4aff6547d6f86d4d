/*
 * Connects the benchmarks to one test server through the files in its folder. Iniciar must run
 * first, because it stores the folder from which connection strings take user, password and port,
 * and where the client finds its options file. CrearBase then makes a database through the ODBC
 * layer, and Cliente runs scripts on it through the command-line client, so both sides reach the
 * same data.
 */
#include "bench/Comun.h"

#include <cstdio>

#include <QFile>
#include <QProcess>

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace bench {

namespace {
QString carpeta;

QString Leer(const QString& clave)
{
    QFile archivo(carpeta + u"/conexion.txt"_s);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    // The '=' is part of the match, so a key that merely begins like this one is passed over. The
    // first match wins; a missing key gives an empty string.
    for (const QByteArray& linea : archivo.readAll().split('\n'))
        if (linea.startsWith(clave.toUtf8() + '='))
            return QString::fromUtf8(linea.mid(clave.size() + 1)).trimmed();
    return {};
}
} // namespace

void Iniciar(const QString& carpetaServidor)
{
    carpeta = carpetaServidor;
}

QString Cadena(const QString& base)
{
    return u"driver={MySQL ODBC 5.1 Driver};server=127.0.0.1;uid="_s + Leer(u"usuario"_s)
        + u";pwd="_s + Leer(u"contrasena"_s) + u";database="_s + base + u";connection=bench;port="_s
        + Leer(u"puerto"_s);
}

bool CrearBase(Conexion& conexion, const QString& base)
{
    // The connection names no database, since `base` may not exist yet; USE selects it after it is
    // created.
    if (!conexion.Abrir(Cadena(QString()))) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(conexion.UltimoError().Mensaje));
        return false;
    }
    return conexion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(base))
        && conexion.Ejecutar(u"CREATE DATABASE `%1`"_s.arg(base))
        && conexion.Ejecutar(u"USE `%1`"_s.arg(base));
}

bool Cliente(const QString& sql, const QString& base)
{
    QProcess proceso;
    QStringList argumentos{u"--defaults-extra-file="_s + carpeta + u"/cliente.cnf"_s, u"--batch"_s};
    if (!base.isEmpty())
        argumentos << base;
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.start(u"mariadb"_s, argumentos);
    proceso.write(sql.toUtf8());
    // The client reads its script up to end of input. Without this close it would keep waiting,
    // and so would the wait below, which has no time limit.
    proceso.closeWriteChannel();
    proceso.waitForFinished(-1);
    return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

std::map<std::string, double>& Tiempos()
{
    static std::map<std::string, double> tiempos;
    return tiempos;
}

} // namespace bench
