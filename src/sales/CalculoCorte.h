#pragma once

#include <array>
#include <optional>

#include <QtGlobal>

/// A period's collections as one statement sums them (`CorteCaja::Ventas`).
struct VentasPeriodo
{
    qint64 IdCobroFinal = 0; // highest `No`
    double VentaEfectivo = 0;
    double VentaVale = 0;
    double VentaTarjeta = 0;
    double VentaCheque = 0;
    double VentaDeposito = 0;
    double VentaDolar = 0; // dollars tendered
    double Cantidad = 0;   // what the collections paid
    double Total = 0;      // everything tendered, dollars at the shown rate
};

/// The boxes of the review page, as shown (money decimals).
struct RevisionCorte
{
    double VentaEfectivo = 0;
    double Efectivo = 0; // cash sales less the payouts: what the till should hold in cash
    double VentaVale = 0;
    double VentaTarjeta = 0;
    double VentaCheque = 0;
    double VentaDeposito = 0;
    double VentaDineroDolar = 0;
    double DineroTotal = 0;
    // Counted less expected: cash, vouchers, cards, cheques, deposits, dollars (in dollars).
    std::array<double, 6> Diferencias{};
    double DiferenciaTotal = 0;
    qint64 IdCobroFinal = 0;
};

/// What the first page shows, read back as numbers.
struct ConteoCorte
{
    double TipoCambio = 0;
    double GastosEnCaja = 0;
    std::array<double, 6> EnCaja{};   // cash, vouchers, cards, cheques, deposits, dollars
    std::array<double, 11> Conteos{}; // notes and coins of 1000 down to 0.50
};

/// The columns a closing writes besides its date, user, state, last collection and remarks.
struct ColumnasCierre
{
    double VentaEfectivo = 0;
    double VentaVale = 0;
    double VentaTarjeta = 0;
    double VentaCheque = 0;
    double VentaDeposito = 0;
    double VentaDineroDolar = 0;
    double VentaDolar = 0;
    double VentaTotal = 0;
    double GastosEnCaja = 0;
    double DineroDeVenta = 0;
    double EfectivoEnCaja = 0;
    double ValeEnCaja = 0;
    double TarjetaEnCaja = 0;
    double ChequeEnCaja = 0;
    double DepositoEnCaja = 0;
    double DineroDolarEnCaja = 0;
    double DolarEnCaja = 0;
    double TotalEnCaja = 0;
    double ActualEnCaja = 0;
    std::array<double, 11> Denominaciones{};
};

/// The review page from the sums (none: the period had no collection, and the sale boxes keep
/// `anterior`'s values), the first page's values and the period's first collection. Every
/// value is rounded to `decimales` as its box shows it, the rate too, and later values are
/// computed from the rounded ones.
RevisionCorte CalcularRevision(const std::optional<VentasPeriodo>& ventas,
                               const ConteoCorte& conteo, const RevisionCorte& anterior,
                               qint64 idCobroInicial, int decimales);

/// The stored closing from the shown review and counts; `actualEnCaja` is the cash the tender
/// dialog says stays in the till. Products and sums are not rounded again.
ColumnasCierre CalcularCierre(const RevisionCorte& revision, const ConteoCorte& conteo,
                              double actualEnCaja, int decimales);
