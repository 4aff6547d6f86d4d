#pragma once

#include <QDate>
#include <QString>

/// A cheque's or deposit's particulars as the cheque window collects them; the `cheque` row
/// is written from them by the payment's unit of work.
struct DatosCheque
{
    int tipo = 0; // 0 cheque, 1 deposit
    QString otorgante;
    QString banco;
    QString folio;
    QString usuario;
    QString observaciones;
    QDate fecha;

    bool operator==(const DatosCheque&) const = default;
};
