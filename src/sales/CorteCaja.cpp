/*
 * Moves a till's row of `cortecaja` through the states of `CorteRealizado`: 0 open, 2 taken by a
 * closing, 1 closed. `TomarAbierto` goes from 0 to 2, `Reabrir` from 2 back to 0 and `Cerrar` from
 * 2 to 1. Their updates repeat the expected state in the WHERE, so the count of affected rows
 * tells whether this station made the change. `Ventas` sums the collections from the period's
 * first one on, and `Cerrar` hands the last collection, the cash left and the rate to the till's
 * open row. `Cerrar` reports through its own `error` and leaves `m_error` alone.
 */
#include "sales/CorteCaja.h"

#include <QVariant>

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Transaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/formapago/AplicarFormaPago.h"

using namespace Qt::StringLiterals;

// These two have external linkage in spite of `const`, because the header declares them `extern`
// first.
const QString CorteConcluidoPorOtro = u"Este corte de caja se concluyo por otro usuario"_s;
const QString CorteReabiertoPorOtro =
    u"Este corte de caja lo dejó pendiente otro usuario; vuelve a abrir el Corte de Caja."_s;

namespace {

// `Cerrar` compares with this state to choose between its two messages.
constexpr int Abierto = 0;

// Reads by column name, so it needs a statement built on `columnasPeriodo` and `rs` standing on a
// row; both callers test `Eof` first.
PeriodoCaja LeerPeriodo(const ConjuntoDatos& rs)
{
    PeriodoCaja p;
    p.Id = rs.Campo(u"Id"_s).toLongLong();
    p.IdCobroInicial = rs.Campo(u"IdCobroInicial"_s).toLongLong();
    p.TipoCambio = rs.Campo(u"TipoCambio"_s).toDouble();
    p.GastosEnCaja = rs.Campo(u"GastosEnCaja"_s).toDouble();
    p.AnteriorEnCaja = rs.Campo(u"AnteriorEnCaja"_s).toDouble();
    return p;
}

// Ends in a space because the callers append their WHERE directly.
const QString columnasPeriodo =
    u"SELECT Id, IdCobroInicial, TipoCambio, GastosEnCaja, AnteriorEnCaja FROM cortecaja "_s;

} // namespace

CorteCaja::CorteCaja(Conexion& conexion)
    : m_conexion(conexion)
{ }

CorteCaja::Toma CorteCaja::TomarAbierto(const QString& caja, PeriodoCaja& periodo)
{
    // Lives outside the block because the answer is needed after the commit; the block clears it
    // again at its start, so an earlier run could not leave its outcome behind.
    bool tomada = false;
    ConjuntoDatos rs;
    const ResultadoTransaccion hecho = EjecutarEnTransaccion(m_conexion, [&] {
        tomada = false;
        // FOR UPDATE holds the rows until the transaction ends, so another station cannot take
        // them between this read and the update below. The order by `Id` decides which row stays.
        if (!EjecutarConsulta(m_conexion, rs,
                              columnasPeriodo
                                  + u"WHERE CorteRealizado = 0 AND NumeroCaja = ? ORDER BY Id "
                                    "FOR UPDATE"_s,
                              {caja}))
            return false;
        // No open row is a success with nothing to write: `tomada` stays false and the caller gets
        // `EnCurso`.
        if (rs.Eof())
            return true;
        // Everything needed is copied out before `rs` is reused by the next statements. With open
        // rows 7, 9 and 12, `primero` is 7 and `sobrantes` holds 9 and 12.
        const PeriodoCaja primero = LeerPeriodo(rs);
        QList<qint64> sobrantes;
        for (rs.MoverSiguiente(); !rs.Eof(); rs.MoverSiguiente())
            sobrantes.append(rs.Campo(u"Id"_s).toLongLong());
        // Two stations opened a period for the till at once: the first one stays.
        for (qint64 id : sobrantes)
            if (!EjecutarConsulta(m_conexion, rs,
                                  u"DELETE FROM cortecaja WHERE Id = ? AND CorteRealizado = 0"_s,
                                  {id}))
                return false;
        if (!EjecutarConsulta(m_conexion, rs,
                              u"UPDATE cortecaja SET CorteRealizado = 2 WHERE Id = ? "
                              "AND CorteRealizado = 0"_s,
                              {primero.Id}))
            return false;
        // `periodo` is filled only when the row really moved, so the caller may rely on it only
        // with `Tomada`.
        tomada = rs.FilasAfectadas() == 1;
        if (tomada)
            periodo = primero;
        return true;
    });
    // Tested before `tomada`, which can already be true when the commit itself fails.
    if (!hecho) {
        m_error = hecho.error;
        return Toma::Fallo;
    }
    return tomada ? Toma::Tomada : Toma::EnCurso;
}

// An empty result stands for both no row and a failed read; `m_error` is written only for the
// latter.
std::optional<PeriodoCaja> CorteCaja::EnCurso(const QString& caja)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          columnasPeriodo
                              + u"WHERE CorteRealizado = 2 AND NumeroCaja = ? ORDER BY Id"_s,
                          {caja})) {
        m_error = rs.UltimoError();
        return std::nullopt;
    }
    if (rs.Eof())
        return std::nullopt;
    return LeerPeriodo(rs);
}

bool CorteCaja::Estado(qint64 id, std::optional<int>& estado)
{
    // Cleared first, so a failed read does not leave the caller's earlier value looking like an
    // answer.
    estado.reset();
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, u"SELECT CorteRealizado FROM cortecaja WHERE Id = ?"_s,
                          {id})) {
        m_error = rs.UltimoError();
        return false;
    }
    if (!rs.Eof())
        estado = rs.Campo(0).toInt();
    return true;
}

bool CorteCaja::Reabrir(qint64 id)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"UPDATE cortecaja SET CorteRealizado = 0 WHERE Id = ? "
                          "AND CorteRealizado = 2"_s,
                          {id})) {
        m_error = rs.UltimoError();
        return false;
    }
    // Zero rows means that the row had left state 2 or is gone. That also gives false, but without
    // touching `m_error`.
    return rs.FilasAfectadas() == 1;
}

// The rate comes first among the parameters because its placeholder stands in the SELECT list.
// `Total` converts dollars while `VentaDolar` keeps them as dollars: 100 in cash and 10 dollars at
// 18.50 give a total of 285. GROUP BY matters although there is one till: without it, a period
// with no collections would return a row of NULLs instead of no row.
QString CorteCaja::SentenciaVentas()
{
    return u"SELECT MAX(No) AS IdCobroFinal, SUM(Efectivo_cobro) AS VentaEfectivo, "
           "SUM(Vale_cobro) AS VentaVale, SUM(Tarjeta_cobro) AS VentaTarjeta, "
           "SUM(Cheque_cobro) AS VentaCheque, SUM(Deposito_cobro) AS VentaDeposito, "
           "SUM(Dolar_cobro) AS VentaDolar, SUM(Cantidad_cobro) AS Cantidad, "
           "SUM(Efectivo_cobro + Vale_cobro + Tarjeta_cobro + Cheque_cobro + Deposito_cobro "
           "+ Dolar_cobro * ?) AS Total FROM cobro WHERE No >= ? AND Caja_cobro = ? "
           "GROUP BY Caja_cobro"_s;
}

bool CorteCaja::Ventas(const QString& caja, qint64 idCobroInicial, double tipoCambio,
                       std::optional<VentasPeriodo>& ventas)
{
    ventas.reset();
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, SentenciaVentas(), {tipoCambio, idCobroInicial, caja})) {
        m_error = rs.UltimoError();
        return false;
    }
    // True with `ventas` empty tells the caller that the period has no collections, which is not
    // an error.
    if (rs.Eof())
        return true;
    VentasPeriodo v;
    v.IdCobroFinal = rs.Campo(u"IdCobroFinal"_s).toLongLong();
    v.VentaEfectivo = rs.Campo(u"VentaEfectivo"_s).toDouble();
    v.VentaVale = rs.Campo(u"VentaVale"_s).toDouble();
    v.VentaTarjeta = rs.Campo(u"VentaTarjeta"_s).toDouble();
    v.VentaCheque = rs.Campo(u"VentaCheque"_s).toDouble();
    v.VentaDeposito = rs.Campo(u"VentaDeposito"_s).toDouble();
    v.VentaDolar = rs.Campo(u"VentaDolar"_s).toDouble();
    v.Cantidad = rs.Campo(u"Cantidad"_s).toDouble();
    v.Total = rs.Campo(u"Total"_s).toDouble();
    ventas = v;
    return true;
}

bool CorteCaja::Cerrar(const DatosCierre& d, const DatosFormaPago& pago,
                       ResultadoFormaPago& resultado, QString& error)
{
    Transaccion transaccion(m_conexion); // joins the caller's unit of work
    if (!transaccion.Iniciada())
        return false;
    error.clear();
    const ColumnasCierre& c = d.columnas;
    // The order must follow the SET list below exactly: these 23 values, then the denominations
    // from 1000 down to `Denominacion_50`, and the row's `Id` last for the WHERE. A column added
    // in one place has to be added at the same position in the other.
    QVariantList valores{d.FechaCorte,    d.UsuarioCorte,     d.IdCobroFinal,   d.Observaciones,
                         c.VentaEfectivo, c.VentaVale,        c.VentaTarjeta,   c.VentaCheque,
                         c.VentaDeposito, c.VentaDineroDolar, c.VentaDolar,     c.VentaTotal,
                         c.GastosEnCaja,  c.DineroDeVenta,    c.EfectivoEnCaja, c.ValeEnCaja,
                         c.TarjetaEnCaja, c.ChequeEnCaja,     c.DepositoEnCaja, c.DineroDolarEnCaja,
                         c.DolarEnCaja,   c.TotalEnCaja,      c.ActualEnCaja};
    for (double conteo : c.Denominaciones)
        valores.append(conteo);
    valores.append(d.IdCorte);
    ConjuntoDatos rs;
    if (!EjecutarConsulta(
            m_conexion, rs,
            u"UPDATE cortecaja SET FechaCorte = ?, UsuarioCorte = ?, CorteRealizado = 1, "
            "IdCobroFinal = ?, Observaciones = ?, VentaEfectivo = ?, VentaVale = ?, "
            "VentaTarjeta = ?, VentaCheque = ?, VentaDeposito = ?, VentaDineroDolar = ?, "
            "VentaDolar = ?, VentaTotal = ?, GastosEnCaja = ?, DineroDeVenta = ?, "
            "EfectivoEnCaja = ?, ValeEnCaja = ?, TarjetaEnCaja = ?, ChequeEnCaja = ?, "
            "DepositoEnCaja = ?, DineroDolarEnCaja = ?, DolarEnCaja = ?, TotalEnCaja = ?, "
            "ActualEnCaja = ?, Denominacion1000 = ?, Denominacion500 = ?, Denominacion200 = ?, "
            "Denominacion100 = ?, Denominacion50 = ?, Denominacion20 = ?, Denominacion10 = ?, "
            "Denominacion5 = ?, Denominacion2 = ?, Denominacion1 = ?, Denominacion_50 = ? "
            "WHERE Id = ? AND CorteRealizado = 2"_s,
            valores))
        return false;
    if (rs.FilasAfectadas() != 1) {
        // Another wizard closed it, or gave it back, since this one read it.
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT CorteRealizado FROM cortecaja WHERE Id = ?"_s, {d.IdCorte}))
            return false;
        // A row that is gone counts as concluded, like any state other than 0.
        error = !rs.Eof() && rs.Campo(0).toInt() == Abierto ? CorteReabiertoPorOtro
                                                            : CorteConcluidoPorOtro;
        return false;
    }
    if (!AplicarFormaPago(m_conexion, pago, QString(), &resultado))
        return false;
    // Runs after the closed row has left the open states and the tender writes are done, so that
    // it reaches the till's next period. The first collection is the last one plus one: closing at
    // 4500 starts the next at 4501, and `Ventas`, which reads from that number on, does not count
    // 4500 twice. The cash left serves as both the previous and the current amount.
    if (!EjecutarConsulta(
            m_conexion, rs,
            u"UPDATE cortecaja SET IdCobroInicial = ?, AnteriorEnCaja = ?, "
            "TipoCambio = ?, ActualEnCaja = ? WHERE NumeroCaja = ? "
            "AND CorteRealizado = 0"_s,
            {d.IdCobroFinal + 1, c.ActualEnCaja, d.tipoCambio, c.ActualEnCaja, d.NumeroCaja}))
        return false;
    // The one path that confirms; the earlier returns leave the unit of work unconfirmed.
    return transaccion.Confirmar();
}
