#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A private CUPS scheduler for one test (tools/cups-privado), started when made and stopped
/// when it ends; while it lives every CUPS client of the process, `lp` included, talks to it.
/// Make it before anything asks for printers: the CUPS library keeps the first server it
/// was told.
class PlanificadorPrivado
{
public:
    PlanificadorPrivado();
    ~PlanificadorPrivado();

    PlanificadorPrivado(const PlanificadorPrivado&) = delete;
    PlanificadorPrivado& operator=(const PlanificadorPrivado&) = delete;

    /// False when no scheduler can run on this machine (the test skips); `Error()` says why.
    bool Disponible() const { return m_disponible; }
    /// True once it runs.
    bool Iniciado() const { return m_iniciado; }
    QString Error() const { return m_error; }

    /// A raw queue (`pdf`: a PDF printer) whose jobs land in `ruta`, a file or a folder.
    bool Cola(const QString& nombre, const QString& ruta, bool pdf = false);
    /// The demo's printers as tools/run makes them, their jobs in `carpeta`.
    bool Demo(const QString& carpeta);

    /// The files that have landed in `carpeta` (a queue's folder), by name.
    static QStringList Trabajos(const QString& carpeta);
    /// Waits up to `milisegundos` for `carpeta` to hold more than `antes` jobs; the newest
    /// one's path, or empty when none came.
    static QString EsperarTrabajo(const QString& carpeta, qsizetype antes,
                                  int milisegundos = 30000);

private:
    bool Correr(const QStringList& argumentos);

    QTemporaryDir m_carpeta;
    bool m_disponible = true;
    bool m_iniciado = false;
    QString m_error;
};

/// In a test body: skips the test when no scheduler can run on this machine, fails it when
/// one should have started and did not.
#define EXIGIR_PLANIFICADOR(cups)                                                                  \
    do {                                                                                           \
        if (!(cups).Disponible())                                                                  \
            GTEST_SKIP() << "no private CUPS scheduler can run on this machine: "                  \
                         << (cups).Error().toStdString();                                          \
        ASSERT_TRUE((cups).Iniciado()) << (cups).Error().toStdString();                            \
    } while (false)
