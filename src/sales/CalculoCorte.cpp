/*
 * Does the arithmetic of a cash closing in two steps, without touching the database or the window.
 * The review sets the sums of the period against the counted money, and the closing then turns
 * that review and the same count into the stored columns. The two round differently: the review
 * rounds its totals, while the closing rounds only the inputs and keeps products and sums as they
 * come out.
 */
#include "sales/CalculoCorte.h"

#include "core/numeros/FormatoNumero.h"

RevisionCorte CalcularRevision(const std::optional<VentasPeriodo>& ventas,
                               const ConteoCorte& conteo, const RevisionCorte& anterior,
                               qint64 idCobroInicial, int decimales)
{
    const auto r = [decimales](double valor) { return Redondear(valor, decimales); };
    const double tipoCambio = r(conteo.TipoCambio);
    const double gastos = r(conteo.GastosEnCaja);

    // Starting from the previous review is what keeps the sale boxes when there are no sums; all
    // the other results are overwritten below.
    RevisionCorte revision = anterior;
    // With no collection the period ends just before it starts: a first collection of 120 gives
    // 119.
    revision.IdCobroFinal = idCobroInicial - 1;
    if (ventas) {
        // Cash tendered includes the change given back: what was tendered beyond what was
        // paid went back out of the till.
        const double cambio =
            ventas->Total > ventas->Cantidad ? ventas->Total - ventas->Cantidad : 0;
        // Only cash bears the change: a sale of 80 paid with a 100 note has Cantidad 80 and Total
        // 100, so 20 is taken off the 100 in cash.
        revision.VentaEfectivo = r(ventas->VentaEfectivo - cambio);
        revision.VentaVale = r(ventas->VentaVale);
        revision.VentaTarjeta = r(ventas->VentaTarjeta);
        revision.VentaCheque = r(ventas->VentaCheque);
        revision.VentaDeposito = r(ventas->VentaDeposito);
        revision.VentaDineroDolar = r(ventas->VentaDolar);
        revision.IdCobroFinal = ventas->IdCobroFinal;
    }
    // Taken from `VentaEfectivo`, not from the earlier `Efectivo`, so recalculating with kept
    // sales does not subtract the payouts twice.
    revision.Efectivo = r(revision.VentaEfectivo - gastos);

    std::array<double, 6> enCaja{};
    for (size_t i = 0; i < enCaja.size(); ++i)
        enCaja[i] = r(conteo.EnCaja[i]);
    // Same order as `EnCaja`, since the two are subtracted by index. Cash is expected net of
    // payouts: 1000 sold, 30 paid out and 950 counted give -20, a shortage.
    const std::array<double, 6> esperado{revision.Efectivo,      revision.VentaVale,
                                         revision.VentaTarjeta,  revision.VentaCheque,
                                         revision.VentaDeposito, revision.VentaDineroDolar};
    for (size_t i = 0; i < enCaja.size(); ++i)
        revision.Diferencias[i] = r(enCaja[i] - esperado[i]);
    revision.DineroTotal =
        r(revision.Efectivo + revision.VentaVale + revision.VentaTarjeta + revision.VentaCheque
          + revision.VentaDeposito + revision.VentaDineroDolar * tipoCambio);
    // The dollar difference is in dollars and is converted only here: 2 missing at 18.50 weigh -37
    // in the total.
    revision.DiferenciaTotal = r(revision.Diferencias[0] + revision.Diferencias[1]
                                 + revision.Diferencias[2] + revision.Diferencias[3]
                                 + revision.Diferencias[4] + revision.Diferencias[5] * tipoCambio);
    return revision;
}

ColumnasCierre CalcularCierre(const RevisionCorte& revision, const ConteoCorte& conteo,
                              double actualEnCaja, int decimales)
{
    const auto r = [decimales](double valor) { return Redondear(valor, decimales); };
    const double tipoCambio = r(conteo.TipoCambio);

    ColumnasCierre c;
    c.VentaEfectivo = r(revision.VentaEfectivo);
    c.VentaVale = r(revision.VentaVale);
    c.VentaTarjeta = r(revision.VentaTarjeta);
    c.VentaCheque = r(revision.VentaCheque);
    c.VentaDeposito = r(revision.VentaDeposito);
    c.VentaDineroDolar = r(revision.VentaDineroDolar);
    // Left unrounded: with two decimals, 1.25 dollars at 18.55 stay 23.1875, and the totals below
    // carry those digits.
    c.VentaDolar = c.VentaDineroDolar * tipoCambio;
    c.VentaTotal = c.VentaEfectivo + c.VentaVale + c.VentaTarjeta + c.VentaCheque + c.VentaDeposito
        + c.VentaDolar;
    c.GastosEnCaja = r(conteo.GastosEnCaja);
    c.DineroDeVenta = c.VentaTotal - c.GastosEnCaja;
    c.EfectivoEnCaja = r(conteo.EnCaja[0]);
    c.ValeEnCaja = r(conteo.EnCaja[1]);
    c.TarjetaEnCaja = r(conteo.EnCaja[2]);
    c.ChequeEnCaja = r(conteo.EnCaja[3]);
    c.DepositoEnCaja = r(conteo.EnCaja[4]);
    c.DineroDolarEnCaja = r(conteo.EnCaja[5]);
    c.DolarEnCaja = c.DineroDolarEnCaja * tipoCambio;
    c.TotalEnCaja = c.EfectivoEnCaja + c.ValeEnCaja + c.TarjetaEnCaja + c.ChequeEnCaja
        + c.DepositoEnCaja + c.DolarEnCaja;
    c.ActualEnCaja = actualEnCaja;
    c.Denominaciones = conteo.Conteos; // counts are stored as typed
    return c;
}
