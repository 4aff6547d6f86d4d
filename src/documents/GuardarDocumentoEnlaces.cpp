// The save's work beyond the document's own rows: its sources, the order left pending, the
// party's credit, the tender and the payment rows, and the credit-balance offer.

#include <QDateTime>
#include <QVariantList>

#include "core/db/Conexion.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/RegistroPago.h"
#include "core/numeros/FormatoNumero.h"
#include "documents/EstadoDocumento.h"
#include "documents/GuardarDocumento.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

// What a collection row and a payment row of the save have alike; false without a folio.
template <typename Fila>
bool LlenarPago(Fila& fila, const QString& folio, const RespuestasGuardado& r, const QString& fecha,
                const QString& control)
{
    // The folio is tested before any field is set, so a number that could not be taken leaves the
    // row untouched and AsentarPago stops before inserting it.
    if (folio.isEmpty())
        return false;
    fila.folio = folio;
    fila.fecha = fecha;
    fila.usuario = r.estacion.usuario;
    fila.cantidad = r.importePagado;
    fila.nota = control;
    fila.tenders = TendersDe(r.importes);
    fila.caja = r.estacion.cajaEstacion;
    return true;
}

} // namespace

// A new document is looked at only when it comes from a source document and its type allows it; a
// document being changed depends on its type's flag alone. An unknown type has no credit balance
// to offer.
bool GuardarDocumento::RevisaSaldoAFavor(const Documento& documento)
{
    const TipoDocumento* tipo = documento.Tipo();
    if (!tipo)
        return false;
    if (documento.Nuevo())
        return !documento.origen.DocumentoOrigen.isEmpty() && tipo->guardado.saldoAFavorOrigen;
    return tipo->guardado.saldoAFavorModificado;
}

// A type that is not in the table of types falls back to "credito", so the caller always gets a
// note type to work with.
QString GuardarDocumento::TipoNotaSaldo(const QString& tipo)
{
    const TipoDocumento* clase = BuscarTipoDocumento(tipo);
    return clase ? Grupo(clase->grupo).notaSaldo : u"credito"_s;
}

// Three results must be kept apart: 0.0 when this document has nothing to look at, nothing when a
// calculation or query failed, and otherwise the expected balance, where a positive figure is in
// the party's favour.
std::optional<double> GuardarDocumento::SaldoAFavorPrevisto(const Documento& documento)
{
    const QString tabla = documento.Tabla();
    // The table name is pasted into the SQL below, since a name cannot be bound as a value; it
    // must therefore pass as a header table first.
    if (!RevisaSaldoAFavor(documento) || !EsTablaEncabezado(tabla))
        return 0.0;
    // This is not a plain read: the recalculation rewrites the discounts, taxes and totals of the
    // working set before adding them up.
    const std::optional<ResumenDocumento> resumen =
        ImpuestosDocumento(m_conexion).CalcularTotalesDocumento(documento.Impuestos());
    if (!resumen)
        return std::nullopt;
    const double total = resumen->Totales.Total;
    if (documento.Nuevo())
        return total;
    auto rs = m_conexion.Consultar(
        u"SELECT COALESCE(Abonado_Documento,0), COALESCE(Devolucion_Documento,0), "
        "COALESCE(Interes_Documento,0), COALESCE(Credito_Documento,0) FROM `%1` "
        "WHERE No_Documento=?"_s.arg(tabla),
        {documento.NoDocumento.toLongLong()});
    if (!rs || !rs->Siguiente())
        return std::nullopt;
    // The new total less payments and returns, plus interest and credit, is what would still be
    // owed; the sign is turned so that an excess comes out positive. With a new total of 800, 1000
    // paid and the rest 0, the result is -(800-1000) = 200.
    return -(total - rs->Valor(0).toDouble() - rs->Valor(1).toDouble() + rs->Valor(2).toDouble()
             + rs->Valor(3).toDouble());
}

// Writes a new order with what the sale leaves undelivered, lines first and then the header
// through Encabezado. True also means that nothing was left to write; false means a query, a
// number or an insert failed.
bool GuardarDocumento::PedidoPendiente(Corrida& c)
{
    const Documento& d = c.documento;
    // Each order line less what this sale delivers; the amounts follow the new quantity.
    const QString resto =
        u"IF(w.Codigo IS NULL, o.Cantidad, o.Cantidad-w.Entregado+COALESCE(o.Verificador,0))"_s;
    // Stored amounts are scaled by the share of the quantity that remains. Of 10 ordered and 4
    // delivered, with Verificador 0, 6 remain and the share is 0.6, so a line total of 116 becomes
    // 69.60. A quantity of 0 takes share 1 to avoid dividing by zero.
    const QString proporcion = u"IF(o.Cantidad=0, 1, (%1)/o.Cantidad)"_s.arg(resto);
    // Deliveries are added up by code before the join, so a code entered on several sale lines
    // does not repeat the order line. The left join keeps order lines the sale does not touch, and
    // those stay pending in full.
    const QString origen =
        u" FROM documentodescripcion o LEFT JOIN (SELECT Codigo, SUM(Cantidad) AS Entregado "
        "FROM documentoaux WHERE FolioTabla=? GROUP BY Codigo) w ON w.Codigo=o.Codigo "
        "WHERE o.Documento='pedido' AND o.Folio=? AND (%1)>0"_s.arg(resto);
    // The order of these two values follows the placeholders in the shared FROM text: the working
    // set inside the subquery, then the source order's folio.
    const QVariantList claves{d.FolioTabla.toLongLong(), d.origen.FolioOrigen};
    const Escalar quedan = m_conexion.ConsultarEscalar(u"SELECT COUNT(*)"_s + origen, claves);
    if (!quedan.Leido())
        return false;
    // Nothing left on order: no empty order is left pending.
    if (quedan.valor.toLongLong() == 0)
        return true;

    clsObtenerFolios folios(m_conexion);
    // Working on a copy carries the party and the other header data over to the order while the
    // document being saved keeps its own type and remarks.
    Documento pedido = d;
    pedido.TipoDocumento = u"pedido"_s;
    pedido.encabezado.observaciones.clear();
    // From the counter, so no later document is handed the same number.
    const QString control = folios.ControlDelDocumento();
    if (control.isEmpty()) {
        c.resultado.mensaje = folios.Motivo();
        return false;
    }
    const QString folio = folios.FolioDelDocumento(pedido.TipoDocumento, pedido.Tabla());
    if (folio.isEmpty())
        return false;
    // The new folio goes first because its placeholder stands in the SELECT list, ahead of the two
    // in the FROM text.
    QVariantList valores{folio};
    valores.append(claves);
    // A delivered line already has its Verificador added into the remaining quantity, so the new
    // line starts it at 0; an untouched line keeps it. With 10 ordered, 4 delivered and
    // Verificador 1, the new line holds 7 and 0. The header is written only if the lines went in.
    return m_conexion.Ejecutar(
               u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,Descripcion,Cantidad,"
               "Precio,Descuento,Importe,Descuentos,Ieps,Iva,Total,FechaEntrega,Actualizados,"
               "Verificados,Costo,Verificador) SELECT ?,'pedido',o.Codigo,o.Descripcion,%1,"
               "o.Precio,o.Descuento,(%1)*o.Precio,o.Descuentos*%2,o.Ieps*%2,o.Iva*%2,"
               "o.Total*%2,o.FechaEntrega,o.Actualizados,o.Verificados,o.Costo,"
               "IF(w.Codigo IS NULL, o.Verificador, 0)"_s.arg(resto, proporcion)
                   + origen + u" ORDER BY o.Numero"_s,
               valores)
        && Encabezado(c, pedido, ResumenDocumento{}, folio, control, SaldoInicial{});
}

// The source's state becomes the type of the document made from it. COALESCE matters here: a NULL
// state compared with NOT IN gives NULL, and such a row would be skipped.
bool GuardarDocumento::MarcarOrigen(const Documento& d)
{
    // A closed source keeps its state.
    return m_conexion.Ejecutar(
        u"UPDATE `%1` SET Estado_Documento=? WHERE Folio_Documento=? AND Nombre_Documento=? "
        "AND COALESCE(Estado_Documento,'') NOT IN ('Cancelado','Pagado')"_s.arg(
            d.origen.TablaOrigen),
        {d.TipoDocumento, d.origen.FolioOrigen, d.origen.DocumentoOrigen});
}

// The rows read are not used; the query is run for its FOR UPDATE locks, which last only as long
// as the surrounding transaction. The result tells whether the query ran, not whether it found a
// source.
bool GuardarDocumento::BloquearOrigen(const Documento& d)
{
    const OrigenDocumento& o = d.origen;
    // The notes an invoice marks once it has its folio, locked before anything else.
    if (o.TablaFoliosFactura.isEmpty())
        return bool(m_conexion.Consultar(
            u"SELECT No_Documento FROM `%1` WHERE Folio_Documento=? AND Nombre_Documento=? "
            "FOR UPDATE"_s.arg(o.TablaOrigen),
            {o.FolioOrigen, o.DocumentoOrigen}));
    return bool(
        m_conexion.Consultar(u"SELECT No_Documento FROM `%1` WHERE Nombre_Documento=? "
                             "AND Folio_Documento IN (SELECT Folio FROM `%2`) FOR UPDATE"_s.arg(
                                 o.TablaOrigen, o.TablaFoliosFactura),
                             {o.DocumentoOrigen}));
}

// Picks its rows by the same two routes as BloquearOrigen, one source or a table of folios, so it
// marks notes already locked. Unlike MarcarOrigen it also overwrites 'Pagado'; only a cancelled
// note keeps its state. The state text is built from the invoice's folio, which must exist by
// then.
bool GuardarDocumento::MarcarFacturado(const Documento& d, const QString& folio)
{
    const OrigenDocumento& o = d.origen;
    const QString estado = EstadoDocumento::Facturado(folio);
    if (o.TablaFoliosFactura.isEmpty())
        return m_conexion.Ejecutar(
            u"UPDATE `%1` SET Estado_Documento=? WHERE Folio_Documento=? AND Nombre_Documento=? "
            "AND COALESCE(Estado_Documento,'')<>'Cancelado'"_s.arg(o.TablaOrigen),
            {estado, o.FolioOrigen, o.DocumentoOrigen});
    return m_conexion.Ejecutar(u"UPDATE `%1` SET Estado_Documento=? WHERE Nombre_Documento=? "
                               "AND COALESCE(Estado_Documento,'')<>'Cancelado' "
                               "AND Folio_Documento IN (SELECT Folio FROM `%2`)"_s.arg(
                                   o.TablaOrigen, o.TablaFoliosFactura),
                               {estado, o.DocumentoOrigen});
}

bool GuardarDocumento::Empresa(const Corrida& c, const Documento& d, double saldoNuevo)
{
    const QString tabla = d.Tabla();
    if (!EsTablaEncabezado(tabla))
        return false;
    const RespuestasGuardado& r = c.respuestas;
    // When the answers name this party as the one to leave alone, its used credit, last date and
    // points all stay as they are, and that counts as success.
    if (!r.empresaIntacta.isEmpty() && d.NoCliente() == r.empresaIntacta)
        return true;
    // The used credit is the sum of the open balances of the party's documents of this type
    // (an order or a credit note sharing the table carries no debt), this one's included. A
    // single-table UPDATE reads the headers without locking them.
    const QString usado = u"(SELECT COALESCE(SUM(Saldo_Documento),0) FROM `%1` WHERE No_cliente=? "
                          "AND Nombre_Documento=? AND Saldo_Documento>0 "
                          "AND COALESCE(Estado_Documento,'')<>'Cancelado')+?"_s.arg(tabla);
    const QString ahora = QDateTime::currentDateTime().toString(u"yyyy/MM/dd HH:mm:ss"_s);
    const QString noCliente = d.NoCliente();
    // This document's balance is added as a value of its own, so a header already holding it would
    // be counted twice. A negative balance counts as 0: with 500 open elsewhere and -50 here, the
    // used credit is 500 and not 450.
    const QVariantList valores{noCliente, d.TipoDocumento, saldoNuevo > 0 ? saldoNuevo : 0.0, ahora,
                               noCliente};
    return d.TablaEmpresa() == u"proveedor"_s
        ? m_conexion.Ejecutar(u"UPDATE proveedor SET Ejercido_proveedor=%1, "
                              "Ult_compra_proveedor=? WHERE Codigo_proveedor=?"_s.arg(usado),
                              valores)
        : !r.conPuntos
        ? m_conexion.Ejecutar(u"UPDATE cliente SET Ejercido=%1, Ult_compra=? "
                              "WHERE Codigo_cliente=?"_s.arg(usado),
                              valores)
        // Always updated, so a customer who owes nothing still gets the sale's points.
        : m_conexion.Ejecutar(u"UPDATE cliente SET Ejercido=%1, Ult_compra=?, "
                              "Puntos=COALESCE(Puntos,0)+?-? WHERE Codigo_cliente=?"_s.arg(usado),
                              {noCliente, d.TipoDocumento, saldoNuevo > 0 ? saldoNuevo : 0.0, ahora,
                               r.puntos, r.puntosUsados, noCliente});
}

// Runs ahead of AsentarPago, which reads the cash-box period left in the result here. Without
// payment data there is nothing to do, and a failure passes its error on as the save's message.
bool GuardarDocumento::FormaPagoAntes(Corrida& c, const Documento& d)
{
    const std::optional<DatosFormaPago>& pago = c.respuestas.pago;
    if (!pago)
        return true;
    // A purchase's payment row names the cash-box period the tender's writes charge; a sale's
    // cheque names the collection folio, taken later with the other numbers.
    const bool bien = d.TablaEmpresa() == u"proveedor"_s
        ? AplicarFormaPago(m_conexion, *pago, QString(), &c.resultado.formaPago)
        : PrepararFormaPago(m_conexion, *pago, &c.resultado.formaPago);
    if (!bien)
        c.resultado.mensaje = c.resultado.formaPago.error;
    return bien;
}

bool GuardarDocumento::AsentarPago(Corrida& c, const Documento& d)
{
    const RespuestasGuardado& r = c.respuestas;
    const double importe = r.importePagado;
    clsObtenerFolios folios(m_conexion);
    // The day is the document's and the time is the clock's, so a document dated on another day
    // keeps its payment on that day.
    const QString fecha = d.encabezado.fecha.toString(u"yyyy/MM/dd"_s)
        + QTime::currentTime().toString(u" HH:mm:ss"_s);
    if (d.TablaEmpresa() == u"proveedor"_s) {
        if (importe <= 0)
            return true;
        FilaPago fila;
        if (!LlenarPago(fila, folios.FolioDelPago(), r, fecha, c.control))
            return false;
        fila.descripcion = u"PAGO DE COMPRA A PROVEEDORES"_s;
        fila.tipo = 0;
        // This period comes from the tender work of FormaPagoAntes; when that left none, the row
        // carries "0" and not an empty text.
        const QString& corte = c.resultado.formaPago.idCorteCaja;
        fila.idCorteCaja = corte.isEmpty() ? u"0"_s : corte;
        return InsertarPago(m_conexion, fila);
    }
    // Stays empty when nothing was collected, and the cheque step below then runs with an empty
    // folio. When there is a collection, its row must go in first because the cheque names its
    // folio.
    QString folioCobro;
    if (importe > 0) {
        FilaCobro fila;
        if (!LlenarPago(fila, folios.FolioDelCobro(), r, fecha, c.control)
            || !InsertarCobro(m_conexion, fila))
            return false;
        folioCobro = fila.folio;
    }
    if (r.pago && !GuardarChequeCobro(m_conexion, *r.pago, folioCobro)) {
        c.resultado.mensaje = c.resultado.formaPago.error;
        return false;
    }
    return true;
}

// True lets the save go on. False comes with a message when a balance would belong to nobody, and
// without one when the party could not be looked up.
bool GuardarDocumento::SaldoSinEmpresa(Corrida& c)
{
    const Documento& d = c.documento;
    const TipoDocumento* tipo = d.Tipo();
    const CasosGuardado casos = tipo ? tipo->guardado : CasosGuardado{};
    // A type with immediate payment leaves a balance only if its source was not itself an
    // immediate payment; saldoTotal leaves one whatever the source.
    const bool conSaldo =
        (casos.pagoInmediato && !EsPagoInmediato(d.origen.DocumentoOrigen)) || casos.saldoTotal;
    // Amounts are doubles, so anything under half a cent counts as paid: a difference of 0.004
    // passes and 0.01 does not. An overpayment is negative and passes as well.
    const double saldo = c.resumen.Totales.Total - c.respuestas.importePagado;
    // Paid in full, the walk-in sale needs no party; a balance must belong to someone.
    if (!conSaldo || saldo < 0.005)
        return true;
    const bool proveedor = d.TablaEmpresa() == u"proveedor"_s;
    const QString noCliente = d.NoCliente();
    bool valida = false;
    if (!noCliente.trimmed().isEmpty()) {
        const Escalar existe = m_conexion.ConsultarEscalar(
            proveedor ? u"SELECT COUNT(*) FROM proveedor WHERE Codigo_proveedor=?"_s
                      : u"SELECT COUNT(*) FROM cliente WHERE Codigo_cliente=?"_s,
            {noCliente});
        // A failed lookup stops the save here, so that it is not mistaken for a party that does
        // not exist.
        if (!existe.Leido())
            return false;
        valida = existe.valor.toLongLong() > 0;
    }
    if (valida)
        return true;
    const QString empresa = proveedor ? u"proveedor"_s : u"cliente"_s;
    c.resultado.mensaje = u"Este documento deja un saldo de $ "_s + NumeroPlano(saldo)
        + u" y no tiene un "_s + empresa + u" válido: elige el "_s + empresa
        + u" o págalo completo. No se guardó nada."_s;
    return false;
}
