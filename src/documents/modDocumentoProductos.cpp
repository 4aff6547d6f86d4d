/*
 * Applies a document's working set, the documentoaux rows of one FolioTabla, to stock, costs,
 * prices, saved lines and serial or pedimento records. AplicarExistencias locks the products,
 * takes back what an earlier save applied, moves the set's quantities and, for a purchase, goes on
 * to costs and prices. GuardarLineasDocumento has to come after it, because the take-back reads
 * the saved lines it replaces and the new ones copy the Actualizados marks. m_porAplicar and
 * m_bloqueados carry state between the stock steps. A failed statement ends the call with false
 * and nothing is undone here, so rolling back is left to the caller.
 */
#include "documents/modDocumentoProductos.h"

#include <utility>

#include <QHash>
#include <QList>
#include <QRegularExpression>

#include "core/IdentificadorValido.h"
#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "documents/BloqueoProductos.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

// Description that marks a captured number with no recorded row behind it: EmitirSeries inserts a
// row for it, while other captures are matched to rows already recorded.
const QString sinRegistroPrevio = u"Sin Registro Previo"_s;
// Needs producto under the alias p in the statement. IFNULL makes a product without a category
// count as stock, since a plain <> on NULL would leave it out.
const QString noEsServicio = u"IFNULL(p.Categoria_producto,'')<>'Servicio'"_s;

/// A price x grossed up by the product's taxes, as SQL with x bound once per use.
QString Bruto(double precio, const QString& regIeps, QVariantList& valores)
{
    // With "NA" only Iva is added: a price of 100 with Iva 16 gives 100+100*16/100 = 116. Two
    // placeholders, so two values.
    if (regIeps == u"NA"_s) {
        valores << precio << precio;
        return u"(?+?*Iva_producto/100)"_s;
    }
    // Iva is charged on the price with Ieps already in it: 100 with Ieps 8 and Iva 16 gives
    // 108+108*16/100 = 125.28. The number of values has to follow the placeholders in the text
    // below.
    valores << precio << precio << precio << precio;
    return u"(?+?*Ieps_producto/100+(?+?*Ieps_producto/100)*Iva_producto/100)"_s;
}

} // namespace

/// One product of a purchase's working set, its lines added up in line order.
struct modDocumentoProductos::CompraProducto
{
    QString codigo;
    double cantidad = 0;
    double importe = 0;   // quantity x price over its lines
    double aplicados = 0; // applied after the stock step
    double ultimoPrecio = 0;
    double aplicadosAntes = 0; // applied by the previous save

    // Weighted by quantity: 2 at 10 and 3 at 20 give 80/5 = 16. Lines adding up to 0 fall back to
    // the last price, which avoids dividing by zero.
    double PrecioPromedio() const { return cantidad != 0 ? importe / cantidad : ultimoPrecio; }
};

// The grouping helper gets the same connection and stock mode, so its statements belong to the
// caller's same unit of work.
modDocumentoProductos::modDocumentoProductos(Conexion& conexion, quint8 existencias,
                                             quint8 decMoneda)
    : m_conexion(conexion)
    , m_existencias(existencias)
    , m_decMoneda(decMoneda)
    , m_agrupacion(conexion, existencias)
{ }

// For statements whose rows nobody needs: the result set is dropped and only success or failure
// comes back.
bool modDocumentoProductos::Correr(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(m_conexion, rs, sql, valores);
}

// Two results in one: false rejects the movement, while true with an empty column means the type
// keeps no warehouse stock. Callers therefore test the column, not the return value, to choose the
// table to move.
bool modDocumentoProductos::ColumnaAlmacen(const QString& tipo, const QString& almacen,
                                           QString& columna)
{
    columna.clear();
    if (!EsAlmacen(tipo))
        return true;
    // The column name is joined into the SQL text, where a bound value cannot go, so its form is
    // checked before anything is built from it.
    static const QRegularExpression dosDigitos(u"^[0-9]{2}$"_s);
    if (!dosDigitos.match(almacen).hasMatch())
        return false;
    // The warehouse must also be registered in dato under its full name, such as Almacen01. BINARY
    // makes the comparison exact, case included.
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, u"SELECT Dato FROM dato WHERE BINARY Dato=?"_s,
                          {u"Almacen"_s + almacen})
        || rs.Eof())
        return false;
    columna = u"Almacen"_s + almacen;
    return IdentificadorValido(columna);
}

// Mode 0 moves just the pending part of the lines, in product stock, warehouse and grouping
// elements. The other modes move whole quantities, in the warehouse column if there is one and
// otherwise in a single product counter. Either way the lines end up marked in Actualizados, which
// the next save relies on.
bool modDocumentoProductos::SumarExistencias(const QString& folioTabla, const QString& almacen,
                                             const QString& signo, const QString& tipo)
{
    // The sign and the column go into the SQL as text, so both are checked before the first write.
    QString columna;
    if (!SignoValido(signo) || !ColumnaAlmacen(tipo, almacen, columna))
        return false;

    if (m_existencias == 0) {
        // AplicarExistencias has already read the pending lines of a new document; for a saved one
        // they are read here, after RevertirExistencias has marked the products it settled.
        if (!m_porAplicar && !LeerPorAplicar(folioTabla))
            return false;
        // Emptying the member makes the quantities usable once. A later call has to read again and
        // cannot move the same amounts twice.
        const LineasAgrupacion lineas = *std::exchange(m_porAplicar, std::nullopt);
        // The placeholders of the subquery come first in the text and those of the lock list last,
        // so the values are joined in that order.
        if (!Correr(u"UPDATE producto p JOIN ("_s + lineas.subconsulta
                        + u") l ON l.Codigo=p.Codigo_producto "
                          "SET Fecha_ultima_entrada_producto=NOW(),"
                          "Existencias_producto=Existencias_producto"_s
                        + signo + u"l.Cantidades WHERE "_s + noEsServicio + u" AND "_s
                        + EnBloqueados(u"p.Codigo_producto"_s),
                    lineas.valores + ValoresBloqueados()))
            return false;
        // A warehouse cell may still be NULL, and NULL plus a quantity stays NULL, hence the
        // IFNULL. Products without a row in almacen are passed over by the join.
        if (!columna.isEmpty()
            && !Correr(u"UPDATE almacen a JOIN ("_s + lineas.subconsulta
                           + u") l ON l.Codigo=a.Codigo SET a.`%1`=IFNULL(a.`%1`,0)"_s.arg(columna)
                           + signo + u"l.Cantidades WHERE "_s + EnBloqueados(u"a.Codigo"_s),
                       lineas.valores + ValoresBloqueados()))
            return false;
        // Grouping elements follow the same frozen quantities as the products, and the same lock
        // list, so no element outside it is touched.
        return !ConAgrupaciones()
            || m_agrupacion.ActualizarExistenciasElementos(lineas, signo,
                                                           m_bloqueados ? &*m_bloqueados : nullptr);
    }

    // One row per product is essential: an UPDATE with a join changes a matched row once, so two
    // lines of 2 and 3 left unsummed would not move 5. It sums the whole Cantidad, because in
    // these modes RevertirExistencias takes back all that was applied.
    const QString totales = u"SELECT Codigo,SUM(Cantidad) AS Cantidades FROM documentoaux "
                            "FORCE INDEX (FolioTabla) WHERE FolioTabla=? GROUP BY Codigo"_s;
    const bool verificador = m_existencias == 1;
    // In these modes a document with a warehouse moves the almacen column alone; the product's own
    // counter is left as it is.
    if (!columna.isEmpty()) {
        if (!Correr(u"UPDATE almacen a JOIN ("_s + totales
                        + u") l ON l.Codigo=a.Codigo SET a.`%1`=IFNULL(a.`%1`,0)"_s.arg(columna)
                        + signo + u"l.Cantidades WHERE "_s + EnBloqueados(u"a.Codigo"_s),
                    QVariantList{folioTabla} + ValoresBloqueados()))
            return false;
        // The join limits the mark to lines whose product has an almacen row, the ones the update
        // above could reach.
        if (!verificador)
            return Correr(u"UPDATE documentoaux d FORCE INDEX (FolioTabla) JOIN almacen a ON "
                          u"a.Codigo=d.Codigo "
                          "SET d.Actualizados=d.Cantidad WHERE d.FolioTabla=?"_s,
                          {folioTabla});
    } else {
        // Mode 1 counts in Verificador_producto and leaves the real stock and its date alone.
        const QString contador =
            verificador ? u"Verificador_producto"_s : u"Existencias_producto"_s;
        const QString fecha = verificador ? QString() : u"Fecha_ultima_entrada_producto=NOW(),"_s;
        if (!Correr(u"UPDATE producto p JOIN ("_s + totales
                        + u") l ON l.Codigo=p.Codigo_producto SET "_s + fecha + contador + u"="_s
                        + contador + signo + u"l.Cantidades WHERE "_s + noEsServicio + u" AND "_s
                        + EnBloqueados(u"p.Codigo_producto"_s),
                    QVariantList{folioTabla} + ValoresBloqueados()))
            return false;
        // Services were not moved above, so their lines are not marked as applied either.
        if (!verificador)
            return Correr(u"UPDATE documentoaux d FORCE INDEX (FolioTabla) JOIN producto p ON "
                          u"p.Codigo_producto=d.Codigo "
                          "SET d.Actualizados=d.Cantidad WHERE d.FolioTabla=? AND "_s
                              + noEsServicio,
                          {folioTabla});
    }
    // Mode "Verificador": the take-back took the whole applied quantity, so every line ends
    // fully applied and an unchanged re-save moves nothing.
    return Correr(
        u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Actualizados=Cantidad WHERE FolioTabla=?"_s,
        {folioTabla});
}

// Undoes the earlier save of (folio, tipo), with the sign opposite to the document's own. It has
// to run before SumarExistencias, and before GuardarLineas deletes the saved lines it reads.
bool modDocumentoProductos::RevertirExistencias(const QString& folioTabla, const QString& almacen,
                                                const QString& signo, const QString& tipo,
                                                const QString& folio)
{
    QString columna;
    if (!SignoValido(signo) || !ColumnaAlmacen(tipo, almacen, columna))
        return false;

    if (m_existencias == 0) {
        // Only the change is moved. A sale saved with 5 and now holding 3 gives 2, added back with
        // "+"; one now holding 8 gives -3, so the same "+" takes out 3 more.
        const LineasAgrupacion lineas = LineasAgrupacion::Diferencia(folioTabla, folio, tipo);
        if (!Correr(u"UPDATE producto p JOIN ("_s + lineas.subconsulta
                        + u") l ON l.Codigo=p.Codigo_producto "
                          "SET Fecha_ultima_entrada_producto=NOW(),"
                          "Existencias_producto=Existencias_producto"_s
                        + signo + u"l.Cantidades WHERE l.Cantidades<>0 AND "_s + noEsServicio
                        + u" AND "_s + EnBloqueados(u"p.Codigo_producto"_s),
                    lineas.valores + ValoresBloqueados()))
            return false;
        if (!columna.isEmpty()
            && !Correr(u"UPDATE almacen a JOIN ("_s + lineas.subconsulta
                           + u") l ON l.Codigo=a.Codigo SET a.`%1`=IFNULL(a.`%1`,0)"_s.arg(columna)
                           + signo + u"l.Cantidades WHERE l.Cantidades<>0 AND "_s
                           + EnBloqueados(u"a.Codigo"_s),
                       lineas.valores + ValoresBloqueados()))
            return false;
        // The difference has already settled products that were in the saved document. Marking
        // their lines as applied leaves SumarExistencias just the products added since; without
        // this they would move twice.
        if (!Correr(u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Actualizados=Cantidad WHERE "
                    u"FolioTabla=? AND "
                    "Codigo IN (SELECT Codigo FROM documentodescripcion "
                    "WHERE Folio=? AND Documento=?)"_s,
                    {folioTabla, folio, tipo}))
            return false;
        return !ConAgrupaciones()
            || m_agrupacion.ActualizarExistenciasElementos(lineas, signo,
                                                           m_bloqueados ? &*m_bloqueados : nullptr);
    }

    // Outside mode 0 the whole applied quantity is returned and SumarExistencias then moves the
    // whole new one: a sale saved with 5 and now holding 3 goes +5 and then -3, a net of +2.
    const LineasAgrupacion aplicadas = LineasAgrupacion::Aplicadas(folio, tipo);
    // The choice of table mirrors SumarExistencias. The two must stay alike, or a quantity would
    // be taken from one counter and given back to another.
    if (!columna.isEmpty())
        return Correr(u"UPDATE almacen a JOIN ("_s + aplicadas.subconsulta
                          + u") l ON l.Codigo=a.Codigo SET a.`%1`=IFNULL(a.`%1`,0)"_s.arg(columna)
                          + signo + u"l.Cantidades WHERE l.Cantidades<>0 AND "_s
                          + EnBloqueados(u"a.Codigo"_s),
                      aplicadas.valores + ValoresBloqueados());
    const bool verificador = m_existencias == 1;
    const QString contador = verificador ? u"Verificador_producto"_s : u"Existencias_producto"_s;
    const QString fecha = verificador ? QString() : u"Fecha_ultima_entrada_producto=NOW(),"_s;
    return Correr(u"UPDATE producto p JOIN ("_s + aplicadas.subconsulta
                      + u") l ON l.Codigo=p.Codigo_producto SET "_s + fecha + contador + u"="_s
                      + contador + signo + u"l.Cantidades WHERE l.Cantidades<>0 AND "_s
                      + noEsServicio + u" AND "_s + EnBloqueados(u"p.Codigo_producto"_s),
                  aplicadas.valores + ValoresBloqueados());
}

// Fills m_bloqueados, which limits the stock statements that follow. An empty folio means a
// document not saved yet.
bool modDocumentoProductos::BloquearProductos(const QString& folioTabla, const QString& folio,
                                              const QString& tipo)
{
    QString lineas = u"SELECT Codigo FROM documentoaux WHERE FolioTabla=?"_s;
    QVariantList valores{folioTabla.toLongLong()};
    if (!folio.isEmpty()) {
        // Products taken off the document since its last save are no longer in the working set,
        // yet their stock has to be given back, so the saved lines are locked too.
        lineas += u" UNION SELECT Codigo FROM documentodescripcion WHERE Folio=? AND Documento=?"_s;
        valores << folio << tipo;
    }
    // The leading :: calls the free function; without it the name would resolve to this method.
    m_bloqueados = ::BloquearProductos(m_conexion, lineas, valores);
    return m_bloqueados.has_value();
}

// Freezes the pending quantities as constants and then marks the lines as applied. A line with
// Cantidad 5 and Actualizados 2 yields 3 and ends with Actualizados 5.
bool modDocumentoProductos::LeerPorAplicar(const QString& folioTabla)
{
    const LineasAgrupacion lineas = LineasAgrupacion::PorAplicar(folioTabla);
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, lineas.subconsulta, lineas.valores))
        return false;
    // The rows have to be kept as constants before the update below: afterwards Cantidad -
    // Actualizados is 0, and the live subquery would move nothing.
    m_porAplicar = LineasAgrupacion::Constantes(rs.Filas());
    return Correr(u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Actualizados=Cantidad "
                  "WHERE FolioTabla=? AND Cantidad<>Actualizados"_s,
                  {folioTabla});
}

// Without a lock list the condition is TRUE and limits nothing. Each use needs ValoresBloqueados
// at the matching place among the bound values.
QString modDocumentoProductos::EnBloqueados(const QString& columna) const
{
    return m_bloqueados ? m_bloqueados->Entre(columna) : u"TRUE"_s;
}

QVariantList modDocumentoProductos::ValoresBloqueados() const
{
    return m_bloqueados ? m_bloqueados->codigos : QVariantList();
}

// Replaces the saved lines as a whole, copying them in Numero order. The copied Actualizados is
// what the next save or a cancellation takes back, so stock has to be applied beforehand.
bool modDocumentoProductos::GuardarLineas(const QString& folio, const QString& tipo,
                                          const QString& folioTabla, bool nuevo)
{
    if (!nuevo
        && !Correr(u"DELETE FROM documentodescripcion WHERE Folio=? AND Documento=?"_s,
                   {folio, tipo}))
        return false;
    // In mode 1 the saved Cantidad is 0 and the real quantity goes to the Verificador column; in
    // the other modes it is the reverse.
    const bool verificador = m_existencias == 1;
    const QString cantidad = verificador ? u"0"_s : u"Cantidad"_s;
    const QString enVerificador = verificador ? u"Cantidad"_s : u"0"_s;
    return Correr(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,Descripcion,"
                  "Cantidad,Precio,Descuento,Importe,Descuentos,Ieps,Iva,Total,FechaEntrega,"
                  "Actualizados,Verificados,Costo,Verificador) SELECT ?,?,Codigo,Descripcion,"_s
                      + cantidad
                      + u",Precio,Descuento,Importe,Descuentos,Ieps,Iva,Total,FechaEntrega,"
                        "Actualizados,Verificados,Costo,"_s
                      + enVerificador + u" FROM documentoaux WHERE FolioTabla=? ORDER BY Numero"_s,
                  {folio, tipo, folioTabla});
}

// Three outcomes: true or false for whether capture rows exist, and no value when the query
// failed. A caller must check for the last before reading the answer.
std::optional<bool> modDocumentoProductos::TieneCapturas(const QString& folioTabla)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT EXISTS(SELECT 1 FROM serieaux WHERE FolioTabla=?) "
                          "OR EXISTS(SELECT 1 FROM pedimentoaux WHERE FolioTabla=?)"_s,
                          {folioTabla, folioTabla})
        || rs.Eof())
        return std::nullopt;
    return rs.Campo(0).toInt() != 0;
}

// Drops captures whose product is no longer on any line, and pedimento rows left without a number,
// so that they are not recorded with the document.
bool modDocumentoProductos::LimpiarCaptura(const QString& folioTabla)
{
    return Correr(u"DELETE FROM serieaux WHERE FolioTabla=? AND NOT EXISTS (SELECT 1 FROM "
                  "documentoaux d WHERE d.FolioTabla=? AND d.Codigo=serieaux.Codigo)"_s,
                  {folioTabla, folioTabla})
        && Correr(u"DELETE FROM pedimentoaux WHERE FolioTabla=? AND (IFNULL(Pedimento,'')='' "
                  "OR NOT EXISTS (SELECT 1 FROM documentoaux d WHERE d.FolioTabla=? AND "
                  "d.Codigo=pedimentoaux.Codigo))"_s,
                  {folioTabla, folioTabla});
}

// Rebuilds the document's exits from scratch: release what it had issued, remove rows left without
// any document, insert the unrecorded numbers, then mark the recorded ones.
bool modDocumentoProductos::EmitirSeries(const QString& folio, const QString& tipo,
                                         const QString& folioTabla)
{
    // A row with neither an entry nor an exit belongs to no document. Those inserted by an earlier
    // save of this sale reach that state once released; received ones keep their entry and
    // survive.
    const QString vacio = u"IFNULL(Folio_Entrada,'')='' AND IFNULL(Documento_Entrada,'')='' AND "
                          "IFNULL(Folio_Salida,'')='' AND IFNULL(Documento_Salida,'')=''"_s;
    for (const QString& tabla : {u"serie"_s, u"pedimento"_s}) {
        if (!Correr(u"UPDATE %1 SET Folio_Salida='',Documento_Salida='' "
                    "WHERE Folio_Salida=? AND Documento_Salida=?"_s.arg(tabla),
                    {folio, tipo})
            || !Correr(u"DELETE FROM %1 WHERE "_s.arg(tabla) + vacio, {}))
            return false;
    }
    // This has to follow the clean-up, or the rows of the previous save would still be there and
    // the numbers would be recorded twice.
    if (!Correr(u"INSERT INTO serie (Codigo,Descripcion,Serie_Lote,Folio_Entrada,"
                "Documento_Entrada,Folio_Salida,Documento_Salida) SELECT Codigo,Descripcion,"
                "Serie_Lote,'','',?,? FROM serieaux WHERE FolioTabla=? AND Descripcion=? "
                "ORDER BY Numero"_s,
                {folio, tipo, folioTabla, sinRegistroPrevio})
        || !Correr(u"INSERT INTO pedimento (Codigo,Descripcion,Pedimento,Folio_Entrada,"
                   "Documento_Entrada,Folio_Salida,Documento_Salida) SELECT Codigo,Descripcion,"
                   "Pedimento,'','',?,? FROM pedimentoaux WHERE FolioTabla=? AND Descripcion=? "
                   "ORDER BY Numero"_s,
                   {folio, tipo, folioTabla, sinRegistroPrevio}))
        return false;

    // One recorded unit per capture row: a lot number is shared by many units, and matching
    // them all would mark units this sale never issued.
    ConjuntoDatos capturas;
    if (!EjecutarConsulta(m_conexion, capturas,
                          u"SELECT Codigo,Serie_Lote FROM serieaux WHERE FolioTabla=? AND "
                          "IFNULL(Descripcion,'')<>? AND IFNULL(Serie_Lote,'')<>'' "
                          "ORDER BY Numero"_s,
                          {folioTabla, sinRegistroPrevio}))
        return false;
    for (const QVariantList& fila : capturas.Filas()) {
        // Each update fills the exit of the lowest free No, so the row no longer matches the next
        // time: three captures of one lot mark three different units.
        if (!Correr(u"UPDATE serie SET Folio_Salida=?,Documento_Salida=? WHERE Codigo=? AND "
                    "Serie_Lote=? AND IFNULL(Folio_Salida,'')='' AND "
                    "IFNULL(Documento_Salida,'')='' ORDER BY No LIMIT 1"_s,
                    {folio, tipo, fila.value(0).toString(), fila.value(1).toString()}))
            return false;
    }
    // Pedimento captures carry the No of their recorded row in Numero, so a join finds the exact
    // row and no loop is needed. The captures are deleted last because both the insert above and
    // this join read them.
    return Correr(u"UPDATE pedimento p JOIN pedimentoaux a ON p.No=a.Numero AND "
                  "p.Codigo=a.Codigo AND p.Pedimento=a.Pedimento "
                  "SET p.Folio_Salida=?,p.Documento_Salida=? WHERE a.FolioTabla=? AND "
                  "IFNULL(a.Descripcion,'')<>? AND IFNULL(p.Folio_Salida,'')='' AND "
                  "IFNULL(p.Documento_Salida,'')=''"_s,
                  {folio, tipo, folioTabla, sinRegistroPrevio})
        && Correr(u"DELETE FROM pedimentoaux WHERE FolioTabla=?"_s, {folioTabla});
}

bool modDocumentoProductos::RecibirSeries(const QString& folio, const QString& tipo,
                                          const QString& folioTabla)
{
    return RecibirNumeros(u"serie"_s, u"serieaux"_s, u"Serie_Lote"_s, folio, tipo, folioTabla)
        && RecibirNumeros(u"pedimento"_s, u"pedimentoaux"_s, u"Pedimento"_s, folio, tipo,
                          folioTabla);
}

// Replaces the numbers received by this document while keeping the sales already made from them.
// Table and column names are joined as text and come from the fixed names in RecibirSeries.
bool modDocumentoProductos::RecibirNumeros(const QString& tabla, const QString& captura,
                                           const QString& columna, const QString& folio,
                                           const QString& tipo, const QString& folioTabla)
{
    // The exits recorded now, which capture rows taken before a later sale do not carry.
    ConjuntoDatos salidas;
    // Must be read before the delete below, which removes these exits along with the entry rows.
    // The count matters because several units may share a number and a sale.
    if (!EjecutarConsulta(m_conexion, salidas,
                          u"SELECT Codigo,%2,Folio_Salida,Documento_Salida,COUNT(*) FROM %1 "
                          "WHERE Folio_Entrada=? AND Documento_Entrada=? AND "
                          "IFNULL(Folio_Salida,'')<>'' GROUP BY Codigo,%2,Folio_Salida,"
                          "Documento_Salida"_s.arg(tabla, columna),
                          {folio, tipo}))
        return false;
    if (!Correr(u"DELETE FROM %1 WHERE Folio_Entrada=? AND Documento_Entrada=?"_s.arg(tabla),
                {folio, tipo})
        || !Correr(u"INSERT INTO %1 (Codigo,Descripcion,%3,Folio_Entrada,Documento_Entrada,"
                   "Folio_Salida,Documento_Salida) SELECT Codigo,Descripcion,%3,?,?,"
                   "IFNULL(Folio_Salida,''),IFNULL(Documento_Salida,'') FROM %2 "
                   "WHERE FolioTabla=? AND IFNULL(%3,'')<>'' ORDER BY Numero"_s.arg(tabla, captura,
                                                                                    columna),
                   {folio, tipo, folioTabla}))
        return false;
    for (const QVariantList& salida : salidas.Filas()) {
        const QVariantList clave{folio, tipo, salida.value(0), salida.value(1)};
        ConjuntoDatos llevadas;
        if (!EjecutarConsulta(m_conexion, llevadas,
                              u"SELECT COUNT(*) FROM %1 WHERE Folio_Entrada=? AND "
                              "Documento_Entrada=? AND Codigo=? AND %2=? AND Folio_Salida=? AND "
                              "Documento_Salida=?"_s.arg(tabla, columna),
                              clave + QVariantList{salida.value(2), salida.value(3)}))
            return false;
        // Exits that came along with the capture rows are discounted. If 3 units of a lot had left
        // on one sale and the captures carry 1, 2 are still to be marked.
        const qlonglong faltan = salida.value(4).toLongLong() - llevadas.Campo(0).toLongLong();
        // Only units without an exit are filled, so one group cannot overwrite the sale restored
        // for another. The values of SET come before the key, as in the text.
        if (faltan > 0
            && !Correr(u"UPDATE %1 SET Folio_Salida=?,Documento_Salida=? WHERE Folio_Entrada=? "
                       "AND Documento_Entrada=? AND Codigo=? AND %2=? AND "
                       "IFNULL(Folio_Salida,'')='' AND IFNULL(Documento_Salida,'')='' "
                       "ORDER BY No LIMIT %3"_s.arg(tabla, columna, QString::number(faltan)),
                       QVariantList{salida.value(2), salida.value(3)} + clave))
            return false;
    }
    return true;
}

// Stock goes first: the take-back needs the saved lines, and the lines saved next need the marks
// it leaves. Passing false for nuevo has the old lines deleted before the insert.
bool modDocumentoProductos::AplicarLineasDocumento(const QString& folio, const QString& tipo,
                                                   quint8 aplicarExistencias,
                                                   bool preciosConImpuestos,
                                                   const QString& folioTabla,
                                                   const QString& almacen, const QString& regIeps)
{
    return AplicarExistencias(folio, tipo, aplicarExistencias, preciosConImpuestos, folioTabla,
                              almacen, regIeps)
        && GuardarLineasDocumento(folio, tipo, folioTabla, false, true);
}

// An empty folio means a new document, with nothing to take back. The order inside is fixed: lock,
// earlier quantities, take-back, movement, then costs and prices, which read the stock just moved.
bool modDocumentoProductos::AplicarExistencias(const QString& folio, const QString& tipo,
                                               quint8 aplicarExistencias, bool preciosConImpuestos,
                                               const QString& folioTabla, const QString& almacen,
                                               const QString& regIeps)
{
    const TipoDocumento* clase = BuscarTipoDocumento(tipo);
    // A type that is not found gets no direction, so it moves no stock.
    const DireccionExistencias direccion = clase ? clase->direccion : DireccionExistencias::Ninguna;
    const bool aplicar = aplicarExistencias == 1;
    const bool compra = tipo == u"compra"_s;
    const bool mueve = aplicar && direccion != DireccionExistencias::Ninguna;
    // A purchase goes on even when it moves no stock, since it may still update sale prices.
    if (!mueve && !compra)
        return true;
    // A new document's lines are read and marked before its products are locked: every
    // statement run while they are held makes the other stations selling them wait.
    m_porAplicar.reset();
    // A saved document is not read this early: RevertirExistencias has to mark its lines first, or
    // quantities it settles would also count as pending.
    if (mueve && folio.isEmpty() && m_existencias == 0 && !LeerPorAplicar(folioTabla))
        return false;
    if (!BloquearProductos(folioTabla, folio, tipo))
        return false;

    // What the previous save applied, per product: the cost average weighs only the rest.
    QHash<QString, double> aplicadosAntes;
    // Read while the previous save's lines are still there; GuardarLineas deletes them later.
    if (compra && aplicar && !folio.isEmpty()) {
        ConjuntoDatos rs;
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT Codigo,SUM(Actualizados) FROM documentodescripcion "
                              "WHERE Folio=? AND Documento=? GROUP BY Codigo"_s,
                              {folio, tipo}))
            return false;
        for (const QVariantList& fila : rs.Filas())
            aplicadosAntes.insert(fila.value(0).toString(), fila.value(1).toDouble());
    }

    if (mueve) {
        // An entry adds and its take-back subtracts; an exit does the opposite.
        const bool entra = direccion == DireccionExistencias::Entra;
        if (!folio.isEmpty()
            && !RevertirExistencias(folioTabla, almacen, entra ? u"-"_s : u"+"_s, tipo, folio))
            return false;
        if (!SumarExistencias(folioTabla, almacen, entra ? u"+"_s : u"-"_s, tipo))
            return false;
    }
    if (!compra)
        return true;
    // Read after the stock step because it picks up Actualizados as that step left it.
    QList<CompraProducto> productos;
    if (!ProductosCompra(folioTabla, aplicadosAntes, productos))
        return false;
    // Costs change only when stock was asked to be applied, while PreciosCompra runs for any
    // purchase.
    if (aplicar && !CostosCompra(productos, preciosConImpuestos, regIeps))
        return false;
    return PreciosCompra(productos, preciosConImpuestos, regIeps);
}

bool modDocumentoProductos::GuardarLineasDocumento(const QString& folio, const QString& tipo,
                                                   const QString& folioTabla, bool nuevo,
                                                   bool conCapturas)
{
    if (!GuardarLineas(folio, tipo, folioTabla, nuevo)
        || (conCapturas && !LimpiarCaptura(folioTabla)))
        return false;
    // A new folio has no numbers yet, and without capture rows none are given.
    if (nuevo && !conCapturas)
        return true;
    // Sales and invoices issue numbers and purchases receive them; other types end here with their
    // lines saved.
    if (tipo == u"venta"_s || tipo == u"factura"_s)
        return EmitirSeries(folio, tipo, folioTabla);
    return tipo != u"compra"_s || RecibirSeries(folio, tipo, folioTabla);
}

// Gathers the lines by product, in order of first appearance, so that each product gets one cost
// and one price update however many lines it has.
bool modDocumentoProductos::ProductosCompra(const QString& folioTabla,
                                            const QHash<QString, double>& aplicadosAntes,
                                            QList<CompraProducto>& productos)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT Codigo,Cantidad,Precio,Actualizados FROM documentoaux "
                          "WHERE FolioTabla=? ORDER BY Numero"_s,
                          {folioTabla}))
        return false;
    // Positions are kept instead of pointers, because appending to the list can move its elements.
    QHash<QString, qsizetype> indice;
    for (const QVariantList& fila : rs.Filas()) {
        const QString codigo = fila.value(0).toString();
        if (!indice.contains(codigo)) {
            indice.insert(codigo, productos.size());
            CompraProducto nuevo;
            nuevo.codigo = codigo;
            // A product that was not in the previous save gets 0 here, so all it has applied
            // counts as new.
            nuevo.aplicadosAntes = aplicadosAntes.value(codigo);
            productos.append(nuevo);
        }
        CompraProducto& producto = productos[indice.value(codigo)];
        const double cantidad = fila.value(1).toDouble();
        const double precio = fila.value(2).toDouble();
        producto.cantidad += cantidad;
        producto.importe += cantidad * precio;
        producto.aplicados += fila.value(3).toDouble();
        // Overwritten on each line; with rows in Numero order the last line's price remains.
        producto.ultimoPrecio = precio;
    }
    return true;
}

QString modDocumentoProductos::Redondeo(const QString& expresion) const
{
    return u"ROUND(%1,%2)"_s.arg(expresion, QString::number(m_decMoneda));
}

// Appends its values as it builds the text, so it must be called at the point where its result
// goes into the statement. Prices that already include taxes pass unchanged and unrounded.
QString modDocumentoProductos::CostoUnitario(double precio, bool preciosConImpuestos,
                                             const QString& regIeps, QVariantList& valores) const
{
    if (preciosConImpuestos) {
        valores << precio;
        return u"?"_s;
    }
    return Redondeo(Bruto(precio, regIeps, valores));
}

// Sets the last cost and then the moving average of each product. It expects Existencias_producto
// to include this purchase already.
bool modDocumentoProductos::CostosCompra(const QList<CompraProducto>& productos,
                                         bool preciosConImpuestos, const QString& regIeps)
{
    for (const CompraProducto& producto : productos) {
        QVariantList valores;
        const QString ultimo =
            CostoUnitario(producto.ultimoPrecio, preciosConImpuestos, regIeps, valores);
        valores << producto.codigo;
        // Prices without taxes give every product its last cost, services included.
        if (!Correr(u"UPDATE producto p SET Ultimo_costo_producto="_s + ultimo
                        + u",Fecha_modificacion_producto=NOW() WHERE p.Codigo_producto=?"_s
                        + (preciosConImpuestos ? u" AND "_s + noEsServicio : QString()),
                    valores))
            return false;

        // Only what this save applies is averaged in: an unchanged re-save keeps the average.
        const double nuevos = producto.aplicados - producto.aplicadosAntes;
        if (nuevos == 0)
            continue;
        const double precio = producto.PrecioPromedio();
        valores.clear();
        // Existencias minus the new units is the stock before this save. If that or the current
        // stock is not above 0 there is nothing to weigh, and the purchase cost becomes the
        // average.
        QString sql = u"UPDATE producto p SET Costo_promedio_producto="
                      "IF(Existencias_producto<=0 OR Existencias_producto-?<=0,"_s;
        valores << nuevos;
        sql += Redondeo(CostoUnitario(precio, preciosConImpuestos, regIeps, valores));
        // Weighted average: stock 10 of which 4 are new, old average 20 and new cost 25 give
        // (20*6+25*4)/10 = 22. A product with no average yet uses the new cost for the old units
        // too. The values are appended in step with the text, so moving a piece means moving its
        // values.
        sql += u",ROUND((IFNULL(Costo_promedio_producto,"_s;
        sql += CostoUnitario(precio, preciosConImpuestos, regIeps, valores);
        sql += u")*(Existencias_producto-?)+"_s;
        valores << nuevos;
        sql += CostoUnitario(precio, preciosConImpuestos, regIeps, valores);
        sql += u"*?)/Existencias_producto,%1)),Fecha_modificacion_producto=NOW() "
               "WHERE p.Codigo_producto=? AND "_s.arg(m_decMoneda)
            + noEsServicio;
        valores << nuevos << producto.codigo;
        if (!Correr(sql, valores))
            return false;
    }
    return true;
}

// No value means the query failed; an absent key gives an empty text. Callers must tell them
// apart, since only the failure should stop the save.
std::optional<QString> modDocumentoProductos::Dato(const QString& clave)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, u"SELECT Valor FROM dato WHERE BINARY Dato=?"_s, {clave}))
        return std::nullopt;
    return rs.Eof() ? QString() : rs.Campo(0).toString();
}

bool modDocumentoProductos::PreciosCompra(const QList<CompraProducto>& productos,
                                          bool preciosConImpuestos, const QString& regIeps)
{
    const std::optional<QString> actualizar = Dato(u"ActualizarPrecios"_s);
    if (!actualizar)
        return false;
    // Price updating has to be turned on with exactly 1; an absent key leaves all prices alone.
    if (*actualizar != u"1"_s)
        return true;
    const std::optional<QString> soloPrecio1 = Dato(u"ActualizarSoloPrecio1"_s);
    if (!soloPrecio1)
        return false;

    // Builds the assignments for P2 to P5 once for all products, each as P1 plus its own
    // percentage: P1 200 with Porc2 10 gives P2 220. The comma is added from the third level on.
    QString margenes;
    for (int nivel = 2; nivel <= 5; ++nivel)
        margenes += u"%1P%2_producto="_s.arg(nivel > 2 ? u","_s : QString()).arg(nivel)
            + Redondeo(u"Porc%1_producto*P1_producto/100+P1_producto"_s.arg(nivel));
    for (const CompraProducto& producto : productos) {
        // The last line's price, as for the last cost.
        QVariantList valores;
        // Bruto appends its own values, whereas the bare placeholder needs the price added below;
        // in both cases the product code must be bound last.
        const QString precio =
            preciosConImpuestos ? u"?"_s : Redondeo(Bruto(producto.ultimoPrecio, regIeps, valores));
        if (preciosConImpuestos)
            valores << producto.ultimoPrecio;
        valores << producto.codigo;
        if (!Correr(u"UPDATE producto SET P1_producto="_s + precio + u" WHERE Codigo_producto=?"_s,
                    valores))
            return false;
        // A statement of its own, so P2..P5 read the P1 just written whatever the server's
        // order of assignments.
        if (*soloPrecio1 == u"0"_s
            && !Correr(u"UPDATE producto SET "_s + margenes + u" WHERE Codigo_producto=?"_s,
                       {producto.codigo}))
            return false;
    }
    // Not limited to this purchase: any product still without an average cost takes its P1. It
    // runs after the loop so that products bought now use the price just written.
    return Correr(u"UPDATE producto SET Costo_promedio_producto=P1_producto "
                  "WHERE Costo_promedio_producto IS NULL"_s,
                  {});
}
