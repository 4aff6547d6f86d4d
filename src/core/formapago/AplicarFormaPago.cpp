/*
 * Applies a chosen form of payment to the database, then carries out what follows it.
 * AplicarFormaPago stores the cheque and calls PrepararFormaPago, which by datos.modo opens a
 * box's period, charges an expense to it, or uses a credit note and stores the exchange rate.
 * These writes join one unit of work, so that they stand or fall together. ConcluirFormaPago works
 * from the result they leave; printing and opening the drawer cannot be rolled back, so it belongs
 * after the commit.
 */
#include "core/formapago/AplicarFormaPago.h"

#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/TablaNumeracion.h"
#include "core/modModulo.h"
#include "core/salida/AbrirCajon.h"
#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

// A cent's fraction: amounts shown with the money decimals compare within it.
constexpr double Tolerancia = 0.000001;

// The box's row of the numbering table: with no open period there is no cortecaja row to
// lock, and two stations of one box must open its period one after the other.
bool BloquearCaja(Conexion& conexion, const QString& caja)
{
    // Clase holds 80 characters: the fixed text takes 10 and the box at most 60. Boxes that agree
    // in their first 60 characters share a row and merely wait for each other.
    return BloquearNumeracion(conexion, u"cortecaja "_s + caja.left(60));
}

// Makes sure the station's box has an open period, and succeeds without writing when it already
// has one. The lock comes before the look, so a second station waits here until the first one's
// unit of work ends.
bool AbrirPeriodo(Conexion& conexion, const DatosFormaPago& datos)
{
    if (!BloquearCaja(conexion, datos.cajaEstacion))
        return false;
    ConjuntoDatos rs;
    // Another station of the same box may have opened its period since the caller looked:
    // that one is used, never a second.
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT Id FROM cortecaja WHERE NumeroCaja=? AND CorteRealizado=0 "
                          "LIMIT 1"_s,
                          {datos.cajaEstacion}))
        return false;
    if (!rs.Eof())
        return true;
    // The box has no open period, so the new one copies its first collection and rate from the
    // oldest open period of another box.
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT IdCobroInicial, TipoCambio FROM cortecaja "
                          "WHERE CorteRealizado=0 ORDER BY Id LIMIT 1"_s))
        return false;
    QVariant idCobroInicial;
    QVariant tipoCambio;
    if (!rs.Eof()) {
        idCobroInicial = rs.Campo(u"IdCobroInicial"_s);
        tipoCambio = rs.Campo(u"TipoCambio"_s);
    } else {
        // No box has an open period: the next collection and the rate on screen.
        if (!EjecutarConsulta(conexion, rs, u"SELECT COALESCE(MAX(No), 0) + 1 FROM cobro"_s))
            return false;
        // An aggregate without GROUP BY gives one row even on an empty table, so no Eof check is
        // needed; with no collections the value is 1.
        idCobroInicial = rs.Campo(0);
        tipoCambio = datos.tipoCambio;
    }
    // The opening amount is also the float the wizard asks to set aside before counting, as
    // for the period a closing opens.
    return EjecutarConsulta(conexion, rs,
                            u"INSERT INTO cortecaja (NumeroCaja, IdCobroInicial, TipoCambio, "
                            "AnteriorEnCaja, ActualEnCaja) VALUES (?, ?, ?, ?, ?)"_s,
                            {datos.cajaEstacion, idCobroInicial.toLongLong(), tipoCambio.toDouble(),
                             datos.importes[6], datos.importes[6]});
}

bool PagarDeCaja(Conexion& conexion, const DatosFormaPago& datos, ResultadoFormaPago& resultado)
{
    ConjuntoDatos rs;
    // FOR UPDATE holds the period until the unit of work ends, so it cannot be closed between this
    // read and the update below.
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT Id FROM cortecaja WHERE NumeroCaja=? AND CorteRealizado=0 "
                          "ORDER BY Id LIMIT 1 FOR UPDATE"_s,
                          {datos.cajaEstacion}))
        return false;
    if (rs.Eof())
        return true; // no open period: nothing to charge, "0" goes back
    const QVariant id = rs.Campo(u"Id"_s);
    if (!EjecutarConsulta(conexion, rs,
                          u"UPDATE cortecaja SET GastosEnCaja=GastosEnCaja+? "
                          "WHERE Id=? AND CorteRealizado=0"_s,
                          {datos.importes[6], id.toLongLong()}))
        return false;
    // Set only once the expense is stored, so an id in the result means that period was charged.
    resultado.idCorteCaja = id.toString();
    return true;
}

// Stores the cheque under the collection's folio. An invalid date goes in as NULL instead of an
// empty text.
bool GuardarCheque(Conexion& conexion, const DatosCheque& cheque, const QString& folioCobro)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(
        conexion, rs,
        u"INSERT INTO cheque (Cobro_cheque, Tipo_cheque, Otorgante_cheque, Banco_cheque, "
        "Folio_cheque, Fecha_cobro_cheque, Usuario_cheque, Observaciones_cheque) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {folioCobro, QString::number(cheque.tipo), cheque.otorgante, cheque.banco, cheque.folio,
         cheque.fecha.isValid() ? QVariant(cheque.fecha.toString(u"yyyy/MM/dd"_s)) : QVariant(),
         cheque.usuario, cheque.observaciones});
}

// Takes the applied amount off the credit note's balance. The row stays locked from the check to
// the update, so two stations cannot both spend the same balance.
bool CargarNota(Conexion& conexion, const DatosFormaPago& datos, ResultadoFormaPago& resultado)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT Saldo_documento FROM documento WHERE No_documento=? "
                          "FOR UPDATE"_s,
                          {datos.notaCredito}))
        return false;
    // Another station may have used the note since the dialog read its balance.
    if (rs.Eof() || rs.Campo(0).toDouble() + Tolerancia < datos.aplicadoNota) {
        // The tolerance lets through rounding noise only: with a balance of 100, applying
        // 100.0000005 passes and 100.01 stops here. Database failures return false without setting
        // this text, so callers can tell the two apart.
        resultado.error = u"La nota de crédito ya no tiene saldo suficiente para el importe "
                          "aplicado; otra caja la utilizó. Elige de nuevo la forma de pago."_s;
        return false;
    }
    // CONCAT gives NULL when any argument is NULL, so without IFNULL the first folio noted on an
    // empty remark would be lost. Each use appends the paid folio and a comma.
    return EjecutarConsulta(
        conexion, rs,
        u"UPDATE documento SET Observaciones_documento="
        "CONCAT(IFNULL(Observaciones_documento, ''), ?, ', '), "
        "Saldo_documento=Saldo_documento-?, "
        "Abonado_documento=Abonado_documento+? WHERE No_documento=?"_s,
        {datos.folioPagado, datos.aplicadoNota, datos.aplicadoNota, datos.notaCredito});
}

// A box without an open period matches no row, and that still counts as success.
bool GuardarTipoCambio(Conexion& conexion, const DatosFormaPago& datos)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(conexion, rs,
                            u"UPDATE cortecaja SET TipoCambio=? "
                            "WHERE NumeroCaja=? AND CorteRealizado=0"_s,
                            {datos.tipoCambio, datos.cajaEstacion});
}

} // namespace

bool AplicarFormaPago(Conexion& conexion, const DatosFormaPago& datos, const QString& folioCobro,
                      ResultadoFormaPago* resultado)
{
    Transaccion transaccion(conexion); // joins the caller's unit of work
    // The order matters: each step runs only if the one before succeeded, and Confirmar comes
    // last. When the cheque fails, PrepararFormaPago never runs and resultado keeps what the
    // caller had in it.
    return transaccion.Iniciada() && GuardarChequeCobro(conexion, datos, folioCobro)
        && PrepararFormaPago(conexion, datos, resultado) && transaccion.Confirmar();
}

// Opens no transaction itself; a caller that uses it directly must already have one for the cheque
// to be undone with the collection.
bool GuardarChequeCobro(Conexion& conexion, const DatosFormaPago& datos, const QString& folioCobro)
{
    // Modes 35, 34 and 423 move money in the box without a collection to tie a cheque to, so a
    // cheque left in datos is ignored there.
    const bool conCheque =
        datos.modo != 35 && datos.modo != 34 && datos.modo != 423 && datos.cheque;
    return !conCheque || GuardarCheque(conexion, *datos.cheque, folioCobro);
}

bool PrepararFormaPago(Conexion& conexion, const DatosFormaPago& datos,
                       ResultadoFormaPago* resultado)
{
    ResultadoFormaPago propio;
    ResultadoFormaPago& salida = resultado ? *resultado : propio;
    // Cleared on every call, so an error or period id from an earlier attempt cannot pass for this
    // one's.
    salida = ResultadoFormaPago();

    Transaccion transaccion(conexion); // joins the caller's unit of work
    if (!transaccion.Iniciada())
        return false;
    // importes[6] changes its role with the mode: the opening amount in 35, the expense in 34 and
    // 423.
    switch (datos.modo) {
    case 35:
        if (!AbrirPeriodo(conexion, datos))
            return false;
        break;
    case 34:
    case 423:
        // Without pagoDeCaja nothing is written and the result keeps its default id.
        if (datos.pagoDeCaja && !PagarDeCaja(conexion, datos, salida))
            return false;
        break;
    default:
        // The note is used before the rate is stored, so one with too little balance stops the
        // payment first.
        if (!datos.notaCredito.isEmpty() && datos.aplicadoNota > 0
            && !CargarNota(conexion, datos, salida))
            return false;
        if (!GuardarTipoCambio(conexion, datos))
            return false;
        break;
    }
    return transaccion.Confirmar();
}

void ConcluirFormaPago(const DatosFormaPago& datos, const ResultadoFormaPago& resultado)
{
    // Other modes leave the shared parameter as it was.
    if (datos.modo == 34 || datos.modo == 423)
        modModulo::ParametroDialogo2 = resultado.idCorteCaja;
    if (datos.reimprimirNota && !datos.notaCredito.isEmpty()) {
        ImpresionDocumento* impresion = Servicio<ImpresionDocumento>::Actual();
        // With no print service registered the reprint is skipped, and the drawer still opens.
        if (impresion) {
            // datos carries the note's number, while printing needs its folio, so it is looked up
            // here.
            const ConjuntoDatos rs =
                ConsultarDatos(u"SELECT Folio_Documento FROM documento WHERE No_Documento=?"_s,
                               {datos.notaCredito});
            if (!rs.Eof())
                impresion->Impresion(u"credito"_s, rs.Campo(0).toString(), u"cliente"_s,
                                     u"documento"_s, u"0"_s, datos.ventana);
        }
    }
    AbrirCajon();
}
