/*
 * Drives the `cups-privado` script to run a scheduler out of a temporary folder, which is passed
 * to each command to say which scheduler is meant. The constructor starts it and points
 * CUPS_SERVER at it, queues are then added through `Correr`, and `EsperarTrabajo` polls a queue's
 * folder for its output.
 */
#include "support/PlanificadorPrivado.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QString guion = QString::fromUtf8(KORVATEL_CUPS_PRIVADO);

} // namespace

PlanificadorPrivado::PlanificadorPrivado()
{
    QProcess inicio;
    inicio.start(guion, {u"start"_s, m_carpeta.path()});
    if (!inicio.waitForFinished(30000)) {
        m_error = u"tools/cups-privado start did not finish"_s;
        return;
    }
    if (inicio.exitCode() != 0) {
        // Exit code 77 means that no scheduler can run here, so the test skips; with any other
        // failure `m_disponible` stays true and EXIGIR_PLANIFICADOR fails the test.
        m_disponible = inicio.exitCode() != 77;
        m_error = QString::fromUtf8(inicio.readAllStandardError());
        return;
    }
    m_iniciado = true;
    // The script prints the server's address on its output; trimming drops the line end.
    qputenv("CUPS_SERVER", inicio.readAllStandardOutput().trimmed());
}

PlanificadorPrivado::~PlanificadorPrivado()
{
    if (m_iniciado)
        QProcess::execute(guion, {u"stop"_s, m_carpeta.path()});
    qunsetenv("CUPS_SERVER");
}

bool PlanificadorPrivado::Correr(const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(guion, argumentos);
    // A script that cannot be started also ends here, with whatever it wrote to its error output
    // as the error.
    if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0) {
        m_error = QString::fromUtf8(proceso.readAllStandardError());
        return false;
    }
    return true;
}

bool PlanificadorPrivado::Cola(const QString& nombre, const QString& ruta, bool pdf)
{
    return Correr({pdf ? u"pdf-queue"_s : u"queue"_s, m_carpeta.path(), nombre, ruta});
}

bool PlanificadorPrivado::Demo(const QString& carpeta)
{
    return Correr({u"demo"_s, m_carpeta.path(), carpeta});
}

QStringList PlanificadorPrivado::Trabajos(const QString& carpeta)
{
    return QDir(carpeta).entryList({u"trabajo-*"_s}, QDir::Files, QDir::Name);
}

// Take `antes` from `Trabajos` before printing; counted later, it could include the new job and
// the wait would run out.
QString PlanificadorPrivado::EsperarTrabajo(const QString& carpeta, qsizetype antes,
                                            int milisegundos)
{
    // The scheduler finishes a job on its own time.
    QDeadlineTimer plazo(milisegundos);
    while (!plazo.hasExpired()) {
        const QStringList trabajos = Trabajos(carpeta);
        if (trabajos.size() > antes) {
            // Job numbers grow: the newest is the one with the highest number.
            QString nuevo;
            qsizetype mayor = -1;
            for (const QString& nombre : trabajos) {
                // "trabajo-12.pdf" gives "12.pdf", then 12. Numbers are compared because by name
                // trabajo-9 sorts after trabajo-10.
                const qsizetype numero = nombre.section(u'-', 1).section(u'.', 0, 0).toLongLong();
                if (numero > mayor) {
                    mayor = numero;
                    nuevo = nombre;
                }
            }
            return QDir(carpeta).filePath(nuevo);
        }
        QThread::msleep(100);
    }
    return {};
}
