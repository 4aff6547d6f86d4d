#pragma once

#include <array>

#include <QString>

class Conexion;

/// The six tender amounts of a collection or payment row: cash, voucher, card, cheque,
/// deposit and dollars (in dollars).
using TendersPago = std::array<double, 6>;

/// The tenders of `ImportesPago` in row order: indexes 0, 1, 2, 3, 9 and 4.
TendersPago TendersDe(const std::array<double, 10>& importes);

/// A complete `cobro` row.
struct FilaCobro
{
    QString folio;
    QString fecha; // "yyyy/MM/dd HH:mm:ss"
    QString usuario;
    double cantidad = 0;
    QString nota; // the control number of the document paid
    TendersPago tenders{};
    QString caja;
};

/// A complete `pago` row.
struct FilaPago
{
    QString folio;
    QString fecha;
    QString usuario;
    double cantidad = 0;
    QString nota;
    QString descripcion;
    int tipo = 0; // 1 general expense, 0 payment to a supplier
    TendersPago tenders{};
    QString caja;
    QString idCorteCaja = QStringLiteral("0");
};

/// The one writer of collection and payment rows, positional in the tables' column order,
/// every value bound. Runs inside the caller's unit of work; false when the insert failed.
bool InsertarCobro(Conexion& conexion, const FilaCobro& fila);
bool InsertarPago(Conexion& conexion, const FilaPago& fila);
