#pragma once

#include <algorithm>
#include <vector>

#include <QProcess>
#include <QString>

#include "core/db/ConjuntoDatos.h"
#include "support/BaseDePrueba.h"

// What the stand-alone benchmarks share: the median of their samples, the statement counter
// and the mariadb client, the floor they are measured against.

/// The median of `ms`, the mean of the two middle samples when their number is even.
inline double Mediana(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    return n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
}

/// Runs the script `sql` through the mariadb client on `base` of the test server, discarding
/// its output; false when the client failed.
inline bool ClienteMariadb(const QString& sql, const QString& base)
{
    QProcess proceso;
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.start(QStringLiteral("mariadb"),
                  {QStringLiteral("--defaults-extra-file=") + BaseDePrueba::Servidor().carpeta
                       + QStringLiteral("/cliente.cnf"),
                   QStringLiteral("--batch"), base});
    proceso.write(sql.toUtf8());
    proceso.closeWriteChannel();
    proceso.waitForFinished(-1);
    return proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
}

/// The statements `c` has sent the server so far, this question included.
inline qlonglong Preguntas(Conexion& c)
{
    ConjuntoDatos rs;
    rs.Abrir(c, QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    return rs.Campo(1).toLongLong();
}
