/*
 * Replaces the stamping service with canned answers: a test sets cancelar and acuse, runs the code
 * that takes a TimbradoCFDI, then checks llamadas, which keeps the recorded calls in order. Only
 * CancelarFactura and DescargarAcuse are recorded; the other overrides do nothing beyond returning
 * empty values, so a call to them leaves no trace.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "core/cfdi/TimbradoCFDI.h"

using namespace Qt::StringLiterals;

/// Answers as the stamping service would, and records what it was asked.
class TimbradoFalso : public TimbradoCFDI
{
public:
    ResultadoCFDI cancelar;
    ResultadoCFDI acuse;
    QStringList llamadas;

    QString TimbrarFactura(const QString&, const QString&, const QString&) override { return {}; }
    QString DescargarFactura(const QString&, const QString&, const QString&) override { return {}; }
    ResultadoCFDI CancelarFactura(const QString& folio, const QString& usuario,
                                  const QString& contrasena) override
    {
        // Folio A1 with user u and password p is recorded as "Cancelar A1 u p", so the credentials
        // can be checked too.
        llamadas << u"Cancelar "_s + folio + u" "_s + usuario + u" "_s + contrasena;
        return cancelar;
    }
    ResultadoCFDI DescargarAcuse(const QString& folio, const QString&, const QString&) override
    {
        llamadas << u"Acuse "_s + folio;
        return acuse;
    }
    ResultadoCFDI VerPdf(const QString&) override { return {}; }
    ResultadoCFDI VerXml(const QString&) override { return {}; }
    EnvioCFDI PrepararEnvioPorCorreo(const QString&) override { return {}; }
    QString EnviarPorCorreo(const QStringList&, const QString&, const QString&) override
    {
        return {};
    }
    void MostrarEnviarCorreo(const EnvioCFDI&) override { }
};
