/*
 * Undoes a saved document inside the caller's transaction: its stored state, stock, payments,
 * serial and customs numbers, and for an invoice the mark on its sale notes. Cancelling and
 * deleting both pass first through `Empezar`, which locks and checks the header and drops the
 * working set. Stock then goes back through `RevertirInventario`, whose sign and target columns
 * depend on document type and stock mode. `m_documento` supplies the keys throughout, and
 * `m_rechazo` keeps the reason for a refusal. After a false the caller has to roll back, since
 * earlier steps may already have written.
 */
#include "documents/CancelarDocumento.h"

#include <QRegularExpression>

#include "core/IdentificadorValido.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "documents/BloqueoProductos.h"
#include "documents/ConjuntoLineas.h"
#include "documents/TiposDocumento.h"
#include "documents/modActualizar_existencias_agrupacion.h"

using namespace Qt::StringLiterals;

namespace {

const QString cancelado = u"Cancelado"_s;
// Needs the product table under the alias `p`. A NULL category is read as empty, so such a product
// still has its stock moved; a bare comparison with NULL would leave it out.
const QString noEsServicio = u"IFNULL(p.Categoria_producto,'')<>'Servicio'"_s;

} // namespace

// The document is copied, so later changes in the window do not reach a cancellation under way.
// The connection is only referenced and must outlive this object.
CancelarDocumento::CancelarDocumento(Conexion& conexion, const Documento& documento,
                                     quint8 existencias)
    : m_conexion(conexion)
    , m_documento(documento)
    , m_existencias(existencias)
{ }

// For statements whose rows are not read: the dataset is local and only success or failure comes
// back.
bool CancelarDocumento::Correr(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(m_conexion, rs, sql, valores);
}

bool CancelarDocumento::FacturaActiva(bool& activa)
{
    // Takes no lock, so the answer can be out of date by the time the user has replied; `Vigente`
    // asks again with one.
    return BuscarFacturaActiva(activa, false);
}

bool CancelarDocumento::BuscarFacturaActiva(bool& activa, bool bloquear)
{
    ConjuntoDatos rs;
    // A locking read waits for an invoice that another station is saving right now.
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT No_Documento FROM documento WHERE Nombre_Documento='factura' "
                          "AND Control_Documento=? AND IFNULL(Estado_Documento,'')<>? LIMIT 1"_s
                              + (bloquear ? u" LOCK IN SHARE MODE"_s : QString()),
                          {m_documento.origen.NumeroControl, cancelado}))
        return false;
    activa = !rs.Eof();
    return true;
}

bool CancelarDocumento::Vigente()
{
    // A repeated run must not keep the reason of the previous one. The reset also lets the caller
    // tell a failed statement, which leaves `Ninguno`, from a refusal.
    m_rechazo = RechazoCancelacion::Ninguno;
    const QString& tipo = m_documento.TipoDocumento;
    ConjuntoDatos rs;
    // The window's label may be old: another station may have cancelled it since.
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT IFNULL(Estado_Documento,'')=? FROM "_s + TablaDocumentoDe(tipo)
                              + u" WHERE No_Documento=? FOR UPDATE"_s,
                          {cancelado, m_documento.NoDocumento}))
        return false;
    // The comparison gives 1 for a cancelled header and 0 for any other, a NULL state being read
    // as empty.
    if (rs.Eof() || rs.Campo(0).toInt() != 0) {
        m_rechazo = RechazoCancelacion::YaCancelado;
        return false;
    }
    // Every folio of an invoice is marked under its control number: hold them all.
    if (tipo == u"factura"_s
        && !EjecutarConsulta(m_conexion, rs,
                             u"SELECT No_Documento FROM documento WHERE "
                             "Nombre_Documento='factura' AND Control_Documento=? FOR UPDATE"_s,
                             {m_documento.origen.NumeroControl}))
        return false;
    if (tipo == u"venta"_s) {
        bool activa = false;
        if (!BuscarFacturaActiva(activa, true))
            return false;
        if (activa) {
            m_rechazo = RechazoCancelacion::FacturaActiva;
            return false;
        }
    }
    return true;
}

bool CancelarDocumento::Empezar()
{
    if (!Vigente())
        return false;
    // An empty folio or "0" means that there is no working set to discard.
    const QString& conjunto = m_documento.FolioTabla;
    // Joins the unit: a set that cannot go keeps the document as it was.
    return conjunto.isEmpty() || conjunto == u"0"_s
        || ConjuntoLineas(m_conexion).Descartar(conjunto);
}

bool CancelarDocumento::MarcarEncabezado(const QString& tabla)
{
    return Correr(u"UPDATE "_s + tabla + u" SET Estado_Documento=? WHERE No_Documento=?"_s,
                  {cancelado, m_documento.NoDocumento});
}

bool CancelarDocumento::Cancelar()
{
    if (!Empezar())
        return false;
    const QString& tipo = m_documento.TipoDocumento;
    // An invoice is marked on all rows of its control number and first finds out whether it moved
    // stock itself, so it leaves before the path that marks a single header.
    if (tipo == u"factura"_s)
        return MarcarFactura();
    if (!MarcarEncabezado(TablaDocumentoDe(tipo)))
        return false;
    // The sign undoes the original movement: a sale of 3 units gets 3 added back, a purchase of 3
    // gets 3 taken out. Collections and payments are found by control number, not by document
    // number.
    if (tipo == u"venta"_s)
        return Correr(u"DELETE FROM cobro WHERE Nota_cobro=?"_s, {m_documento.origen.NumeroControl})
            && RevertirInventario(u"+"_s);
    if (tipo == u"compra"_s)
        return Correr(u"DELETE FROM pago WHERE Nota_pago=?"_s, {m_documento.origen.NumeroControl})
            && RevertirInventario(u"-"_s);
    if (tipo == u"devolucion"_s || tipo == u"entrada"_s)
        return RevertirInventario(u"-"_s);
    // A rejection sent goods back to the supplier: cancelling it brings them in again.
    if (tipo == u"salida"_s || tipo == u"rechazo"_s)
        return RevertirInventario(u"+"_s);
    // Any other type only has its header marked.
    return true;
}

bool CancelarDocumento::AlmacenGuardado(QString& almacen)
{
    // The window's warehouse remains the answer when the saved header names none or no `dato` row
    // matches its name.
    almacen = m_documento.encabezado.almacen;
    ConjuntoDatos rs;
    // The header keeps the warehouse's name; its number is the suffix of its `dato` key.
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT d.Dato FROM documento x JOIN dato d ON d.Dato LIKE 'Almacen%' "
                          "AND d.Valor=x.AlmacenDe_documento WHERE x.No_Documento=? "
                          "AND IFNULL(x.AlmacenDe_documento,'')<>'' ORDER BY d.Dato LIMIT 1"_s,
                          {m_documento.NoDocumento}))
        return false;
    // "Almacen" has 7 letters, so the key "Almacen03" gives "03". If two keys hold the same name,
    // the order and the limit choose the lower one.
    if (!rs.Eof())
        almacen = rs.Campo(0).toString().mid(7);
    return true;
}

bool CancelarDocumento::RevertirInventario(const QString& signo)
{
    // The sign is joined into the SQL text as an operator, which cannot be a bound value, so it is
    // checked before a statement is built.
    if (!SignoValido(signo))
        return false;
    const QString& tipo = m_documento.TipoDocumento;
    // Stays empty for a document that is not of a warehouse; the steps below use that to choose
    // which stock to move.
    QString columna;
    if (EsAlmacen(tipo)) {
        QString almacen;
        if (!AlmacenGuardado(almacen))
            return false;
        // The warehouse becomes a column name, which cannot be bound either. It has to be two
        // digits, an existing `dato` key and a valid identifier; "3" or "030" fails the pattern
        // before the query runs.
        static const QRegularExpression dosDigitos(u"^[0-9]{2}$"_s);
        ConjuntoDatos rs;
        if (!dosDigitos.match(almacen).hasMatch()
            || !EjecutarConsulta(m_conexion, rs, u"SELECT Dato FROM dato WHERE BINARY Dato=?"_s,
                                 {u"Almacen"_s + almacen})
            || rs.Eof())
            return false;
        columna = u"Almacen"_s + almacen;
        if (!IdentificadorValido(columna))
            return false;
    }

    // After the header (locked by `Vigente`), the products in key order, as every save does.
    const std::optional<ProductosBloqueados> bloqueados = BloquearProductos(
        m_conexion, u"SELECT Codigo FROM documentodescripcion WHERE Folio=? AND Documento=?"_s,
        {m_documento.encabezado.folio, tipo});
    if (!bloqueados)
        return false;
    const LineasAgrupacion aplicadas =
        LineasAgrupacion::Aplicadas(m_documento.encabezado.folio, tipo);
    // Succeeds without a statement when there is no warehouse column. A NULL stock counts as 0, so
    // 4 units with "+" give 4. The subquery's values go before the locked codes because its
    // placeholders come first in the text.
    const auto moverAlmacen = [&] {
        return columna.isEmpty()
            || Correr(u"UPDATE almacen a JOIN ("_s + aplicadas.subconsulta
                          + u") l ON l.Codigo=a.Codigo SET a.`%1`=IFNULL(a.`%1`,0)"_s.arg(columna)
                          + signo + u"l.Cantidades WHERE l.Cantidades<>0 AND "_s
                          + bloqueados->Entre(u"a.Codigo"_s),
                      aplicadas.valores + bloqueados->codigos);
    };
    // `contador` is joined into the statement, so it must be a fixed column name as in the calls
    // below. With "-" and 5 units a stock of 12 becomes 7. Lines of quantity 0 are skipped, which
    // also leaves the product's entry date alone.
    const auto moverProductos = [&](const QString& contador, bool fecha) {
        return Correr(u"UPDATE producto p JOIN ("_s + aplicadas.subconsulta
                          + u") l ON l.Codigo=p.Codigo_producto SET "_s
                          + (fecha ? u"Fecha_ultima_entrada_producto=NOW(),"_s : QString())
                          + contador + u"="_s + contador + signo
                          + u"l.Cantidades WHERE l.Cantidades<>0 AND "_s + noEsServicio + u" AND "_s
                          + bloqueados->Entre(u"p.Codigo_producto"_s),
                      aplicadas.valores + bloqueados->codigos);
    };

    // Mode 0 moves the warehouse column, if there is one, together with the product's stock and
    // the groupings. In the other modes a warehouse document touches only its column; the rest
    // move `Verificador_producto` in mode 1 and `Existencias_producto` otherwise.
    if (m_existencias == 0) {
        if (!moverAlmacen() || !moverProductos(u"Existencias_producto"_s, true))
            return false;
        modActualizar_existencias_agrupacion agrupacion(m_conexion, m_existencias);
        if (bloqueados->agrupan
            && !agrupacion.ActualizarExistenciasElementos(aplicadas, signo, &*bloqueados))
            return false;
    } else if (!columna.isEmpty()) {
        if (!moverAlmacen())
            return false;
    } else if (m_existencias == 1) {
        if (!moverProductos(u"Verificador_producto"_s, false))
            return false;
    } else if (!moverProductos(u"Existencias_producto"_s, true)) {
        return false;
    }

    const QVariantList documento{m_documento.encabezado.folio, tipo};
    for (const QString& tabla : {u"serie"_s, u"pedimento"_s}) {
        // Rows this document alone gave their entry or exit go; others of no document stay.
        const QString esEntrada = u"(Folio_Entrada=? AND Documento_Entrada=?)"_s;
        const QString esSalida = u"(Folio_Salida=? AND Documento_Salida=?)"_s;
        const QString sinEntrada =
            u"(IFNULL(Folio_Entrada,'')='' AND IFNULL(Documento_Entrada,'')='')"_s;
        const QString sinSalida =
            u"(IFNULL(Folio_Salida,'')='' AND IFNULL(Documento_Salida,'')='')"_s;
        // The delete has to come first: once the updates had blanked its sides, a row of this
        // document alone would no longer match and would stay behind. A number that entered with
        // another document and left with this sale is kept, and only its exit is cleared. The two
        // conditions with placeholders appear twice each, hence four pairs of folio and type.
        if (!Correr(u"DELETE FROM "_s + tabla + u" WHERE ("_s + esEntrada + u" OR "_s + sinEntrada
                        + u") AND ("_s + esSalida + u" OR "_s + sinSalida + u") AND ("_s + esEntrada
                        + u" OR "_s + esSalida + u")"_s,
                    documento + documento + documento + documento)
            || !Correr(u"UPDATE "_s + tabla + u" SET Folio_Entrada='',Documento_Entrada='' WHERE "_s
                           + esEntrada,
                       documento)
            || !Correr(u"UPDATE "_s + tabla + u" SET Folio_Salida='',Documento_Salida='' WHERE "_s
                           + esSalida,
                       documento))
            return false;
    }
    return true;
}

bool CancelarDocumento::LiberarNotas()
{
    // Exactly the invoice's folio: "Facturado 120" or "Facturado A12" belong to others.
    return Correr(u"UPDATE documentoventa SET Estado_Documento='' "
                  "WHERE BINARY Estado_Documento=?"_s,
                  {u"Facturado "_s + m_documento.encabezado.folio});
}

// Has to run before `LiberarNotas`, because it recognises an invoice made from sale notes by the
// notes still marked with its folio. With those marks gone it would put the stock back here as
// well.
bool CancelarDocumento::DeshacerFacturaPropia()
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT No_Documento FROM documentoventa "
                          "WHERE BINARY Estado_Documento=? LIMIT 1"_s,
                          {u"Facturado "_s + m_documento.encabezado.folio}))
        return false;
    if (!rs.Eof())
        return true; // its sale notes carry the stock and the collections
    return RevertirInventario(u"+"_s)
        && Correr(u"DELETE FROM cobro WHERE Nota_cobro=?"_s, {m_documento.origen.NumeroControl});
}

bool CancelarDocumento::MarcarFacturaCancelada()
{
    return Empezar() && MarcarFactura();
}

// Expects `Empezar` to have run. Stock and notes go by the folio shown, while the state changes on
// every invoice row of the control number, the same rows `Vigente` locked.
bool CancelarDocumento::MarcarFactura()
{
    return DeshacerFacturaPropia() && LiberarNotas()
        && Correr(u"UPDATE documento SET Estado_Documento=? WHERE Nombre_Documento='factura' "
                  "AND Control_Documento=?"_s,
                  {cancelado, m_documento.origen.NumeroControl});
}

bool CancelarDocumento::EliminarFactura()
{
    const QVariantList folio{m_documento.encabezado.folio};
    // The stock goes back before the lines are deleted, because `RevertirInventario` reads the
    // product codes from them. The chain stops at the first step that fails.
    return Empezar() && DeshacerFacturaPropia()
        && Correr(u"DELETE FROM documentodescripcion WHERE Folio=? AND Documento='factura'"_s,
                  folio)
        && Correr(u"DELETE FROM documento WHERE Folio_Documento=? AND "
                  "Nombre_Documento='factura'"_s,
                  folio)
        && Correr(u"DELETE FROM documentocfdi WHERE Folio=? AND Documento='factura'"_s, folio)
        && LiberarNotas();
}
