#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QVariantList>

class Conexion;

/// One statement of an upgrade step: a fixed text, the values of its `?` (installation
/// settings only, never data) and, for a data statement a second run of the step would
/// double or a removal that follows a copy, a guard that must hold on the executor's
/// connection or the statement is skipped.
struct SentenciaPaso
{
    QString sql;
    QVariantList valores = {};
    std::function<bool(Conexion&)> condicion = {};
};

using SentenciasPaso = QList<SentenciaPaso>;

/// Settings of the installation that some steps write into the company database.
struct AjustesActualizacion
{
    QString servidorTimbrado;         // the stamping service's host (steps 65, 69)
    QString servidoresTimbrado;       // the hosts that may be chosen, ", " between them
    QString servidorTimbradoCompleto; // the host as a full name (step 69)
    QString servidoresTimbradoCompletos;

    /// From the installation settings file (`Instalacion`).
    static AjustesActualizacion DeLaInstalacion();
};

/// The statement that ends step `version`: the next version into `Actualizacion`.
QString SentenciaVersion(int version);
