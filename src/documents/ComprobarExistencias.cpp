/*
 * Compares the quantities of a working set with the stock or with the sale behind a return, and
 * adjusts the set when asked. `ComprobarExistencias` picks the check from the document type and
 * changes no data; it only queries and shows messages. `AjustarAExistencias` cuts the lines to the
 * same limit the stock check uses, so both build on `Contador`. That limit counts what the lines
 * already applied (`Actualizados`), which `TomarAplicadosDeOrigen` settles for a document made
 * from another one.
 */
#include "documents/ComprobarExistencias.h"

#include <QHash>
#include <QList>

#include "core/Dialogos.h"
#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/numeros/FormatoNumero.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
const QString noEsServicio = u"IFNULL(p.Categoria_producto,'')<>'Servicio'"_s;

/// The stock a line may take from under stock mode `modo`, as SQL over `producto p`.
QString Contador(quint8 modo)
{
    if (modo == 0)
        return u"IFNULL(p.Existencias_producto,0)"_s;
    if (modo == 1)
        return u"IFNULL(p.Verificador_producto,0)"_s;
    return u"(IFNULL(p.Existencias_producto,0)+IFNULL(p.Verificador_producto,0))"_s;
}

bool ComprobarStock(Conexion& conexion, const Documento& documento, quint8 modo,
                    const QString& comprobar)
{
    // With "1" a shortage refuses under every mode. With "0" it asks the user, but only under mode
    // 0; other modes skip the check.
    if (modo != 0 && comprobar != u"1"_s)
        return true;
    // Under mode 0, a missing key or another value means no check.
    if (comprobar != u"1"_s && comprobar != u"0"_s)
        return true;
    // Per product: several lines of one code share its stock.
    const QString contador = Contador(modo);
    // `Falta` is what the lines still have to take, and the text shows the counter plus what they
    // already hold. With a counter of 6 and lines of 5 and 4 of which 2 are applied, `Falta` is 7,
    // more than 6, and the message says 8 are available against the 9 wanted. Only the first short
    // product in line order is reported. Services and codes without a product row are left out.
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT l.Codigo,"_s + contador
                              + u"+l.Aplicados AS Existencias FROM (SELECT Codigo,"
                                "MIN(Numero) AS Primero,SUM(Cantidad-Actualizados) AS Falta,"
                                "SUM(Actualizados) AS Aplicados FROM documentoaux "
                                "WHERE FolioTabla=? GROUP BY Codigo) l "
                                "JOIN producto p ON p.Codigo_producto=l.Codigo WHERE "_s
                              + noEsServicio + u" AND l.Falta>"_s + contador
                              + u" ORDER BY l.Primero LIMIT 1"_s,
                          {documento.FolioTabla}))
        return false;
    if (!rs.Abierto() || rs.Eof())
        return true;
    const QString texto = u"Solo hay "_s + NumeroPlano(rs.Campo(1).toDouble())
        + u" existencias suficientes para el producto : "_s + rs.Campo(0).toString();
    if (comprobar == u"1"_s) {
        MsgBox(texto, Botones::Aceptar, Icono::Informacion, tituloAviso);
        return false;
    }
    // No is the default button, so going on without stock takes a deliberate choice.
    return MsgBox(texto
                      + u"\r\n¿Deseas continuar con la venta aunque no tengas existencias "
                        "suficientes?"_s,
                  Botones::SiNo, Icono::Pregunta, tituloAviso, Respuesta::No)
        == Respuesta::Si;
}

bool ComprobarDevolucion(Conexion& conexion, const Documento& documento, quint8 modo)
{
    // Without a source document there is no sale to compare with.
    if (documento.origen.DocumentoOrigen.isEmpty())
        return true;
    // Under mode 0, an unmodified return is accepted without running the query.
    if (modo == 0 && !documento.DocumentoModificado)
        return true;
    // The header table goes into the statement: only the three known ones.
    const QString tabla = documento.origen.TablaOrigen;
    if (!EsTablaEncabezado(tabla))
        return false;
    // A saved line holds its quantity in `Cantidad` or, under "Verificador", in `Verificador`.
    const QString cantidad = u"SUM(IFNULL(d.Cantidad,0)+IFNULL(d.Verificador,0))"_s;
    // `Resto` is the quantity sold, less this set, less the other returns of the same sale that
    // are not cancelled. With 10 sold, 4 returned elsewhere and 7 in this set it is -1, and the
    // message reports an excess of 1. A saved return leaves its own folio out, or its stored lines
    // would count together with the set; a new one has no folio to leave out. Rounding to 6
    // decimals keeps tiny arithmetic remainders from looking like an excess. The values follow the
    // order of the question marks.
    ConjuntoDatos rs;
    if (!EjecutarConsulta(
            conexion, rs,
            u"SELECT w.Codigo,ROUND(IFNULL(s.Cantidades,0)-w.Cantidades-IFNULL(e.Cantidades,0),6) "
            "AS Resto FROM (SELECT Codigo,MIN(Numero) AS Primero,SUM(Cantidad) AS Cantidades "
            "FROM documentoaux WHERE FolioTabla=? GROUP BY Codigo) w "
            "LEFT JOIN (SELECT d.Codigo,"_s
                + cantidad + u" AS Cantidades FROM documentodescripcion d JOIN `"_s + tabla
                + u"` h ON h.Folio_Documento=d.Folio AND h.Nombre_Documento=d.Documento "
                  "WHERE d.Documento=? AND h.Control_Documento=? GROUP BY d.Codigo) s "
                  "ON s.Codigo=w.Codigo "
                  "LEFT JOIN (SELECT d.Codigo,"_s
                + cantidad
                + u" AS Cantidades FROM documentodescripcion d JOIN documento h "
                  "ON h.Folio_Documento=d.Folio AND h.Nombre_Documento=d.Documento "
                  "WHERE d.Documento='devolucion' AND h.Control_Documento=? "
                  "AND IFNULL(h.Estado_Documento,'')<>'Cancelado' AND NOT d.Folio<=>? "
                  "GROUP BY d.Codigo) e ON e.Codigo=w.Codigo "
                  "WHERE s.Codigo IS NOT NULL OR e.Codigo IS NOT NULL ORDER BY w.Primero"_s,
            {documento.FolioTabla, documento.origen.DocumentoOrigen, documento.origen.NumeroControl,
             documento.origen.NumeroControl,
             (documento.Nuevo() ? QString() : documento.encabezado.folio)}))
        return false;
    // The rows come in line order, so the message names the first product returned in excess.
    for (; rs.Abierto() && !rs.Eof(); rs.MoverSiguiente()) {
        const double resto = rs.Campo(1).toDouble();
        if (resto >= 0)
            continue;
        MsgBox(u"La Devolución del Articulo: "_s + rs.Campo(0).toString()
                   + u" es mayor a la cantidad vendida por: "_s + NumeroPlano(-resto)
                   + u" unidades."_s,
               Botones::Aceptar, Icono::Informacion, tituloAviso);
        return false;
    }
    return true;
}

// For statements whose result rows are not needed; only success or failure comes back.
bool Correr(Conexion& conexion, const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(conexion, rs, sql, valores);
}

} // namespace

bool ComprobarExistencias(Conexion& conexion, const Documento& documento, quint8 modo,
                          const QString& comprobar)
{
    const TipoDocumento* tipo = BuscarTipoDocumento(documento.TipoDocumento);
    // A type that is not in the table has no check to run and passes.
    if (!tipo)
        return true;
    switch (tipo->revision) {
    case RevisionExistencias::Ninguna: return true;
    case RevisionExistencias::Devolucion: return ComprobarDevolucion(conexion, documento, modo);
    case RevisionExistencias::Existencias:
        return ComprobarStock(conexion, documento, modo, comprobar);
    }
    return true;
}

bool AjustarAExistencias(Conexion& conexion, const QString& folioTabla, quint8 modo, bool& cambiado)
{
    bool cambio = false;
    // The reading, the cuts, the recomputation and the deletion share one transaction, so a
    // failure at any step leaves the set as it was.
    const bool bien = bool(EjecutarEnTransaccion(conexion, [&] {
        // Reset inside the block so that a run of it never starts with the result of an earlier
        // one.
        cambio = false;
        ConjuntoDatos rs;
        // Lines the recomputation and the deletion below change whatever the stock.
        if (!EjecutarConsulta(conexion, rs,
                              u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=? AND "
                              "(Cantidad<=0 OR NOT Importe<=>ROUND(Cantidad*Precio,6))"_s,
                              {folioTabla}))
            return false;
        // The null-safe comparison in the query also counts a line whose `Importe` is null while
        // its product is not, since the recomputation will fill it.
        cambio = rs.Abierto() && !rs.Eof() && rs.Campo(0).toLongLong() > 0;
        if (!EjecutarConsulta(conexion, rs,
                              u"SELECT d.Numero,d.Codigo,d.Cantidad,d.Actualizados,"_s
                                  + Contador(modo)
                                  + u" FROM documentoaux d JOIN producto p "
                                    "ON p.Codigo_producto=d.Codigo WHERE d.FolioTabla=? AND "_s
                                  + noEsServicio + u" ORDER BY d.Numero"_s,
                              {folioTabla}))
            return false;
        // What the stock check allows each product: its counter plus what its lines hold.
        QHash<QString, double> libres;
        // A first pass over all lines is needed because the applied quantity of a later line also
        // adds to what an earlier line of the same code may take. The counter goes in once per
        // product, the applied quantity once per line.
        for (const QVariantList& fila : rs.Filas()) {
            const QString codigo = fila.at(1).toString();
            if (!libres.contains(codigo))
                libres.insert(codigo, fila.at(4).toDouble());
            libres[codigo] += fila.at(3).toDouble();
        }
        for (const QVariantList& fila : rs.Filas()) {
            const double cantidad = fila.at(2).toDouble();
            if (cantidad <= 0)
                continue; // deleted below; it takes no stock from the others
            // A reference, so what this line takes is gone for the following lines of the same
            // code.
            double& libre = libres[fila.at(1).toString()];
            // With a counter of 3 and lines of 5 (2 applied) and 4 (none applied), 5 are free: the
            // first line keeps 5 and the second is cut to 0. The lower bound of 0 keeps a negative
            // counter from producing a negative quantity.
            const double nueva = std::min(cantidad, std::max(libre, 0.0));
            libre -= nueva;
            if (nueva == cantidad)
                continue;
            cambio = true;
            if (!Correr(conexion,
                        u"UPDATE documentoaux SET Cantidad=? WHERE Numero=? "
                        "AND FolioTabla=?"_s,
                        {nueva, fila.at(0), folioTabla}))
                return false;
        }
        // Runs after the cuts so that the amounts follow the new quantities; the deletion then
        // removes the lines cut to 0 as well as those that already were at 0 or less.
        return Correr(
                   conexion,
                   u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Importe=Cantidad*Precio WHERE FolioTabla=?"_s,
                   {folioTabla})
            && Correr(
                   conexion,
                   u"DELETE a FROM documentoaux a FORCE INDEX (FolioTabla) WHERE a.FolioTabla=? AND a.Cantidad<=0"_s,
                   {folioTabla});
    }));
    // When the transaction failed the cuts did not stay, so no change is reported even if some
    // were made inside it.
    cambiado = bien && cambio;
    return bien;
}

bool TomarAplicadosDeOrigen(Conexion& conexion, const QString& folioTabla,
                            const QString& tipoOrigen, const QString& tipo)
{
    const TipoDocumento* origen = BuscarTipoDocumento(tipoOrigen);
    const TipoDocumento* nuevo = BuscarTipoDocumento(tipo);
    // An unknown type on either side, or a pair that moves no stock, counts as a different
    // direction and starts at 0. In the same direction the applied quantity is held between 0 and
    // the line's quantity: 8 applied on a line of 5 becomes 5.
    const bool mismaDireccion = origen && nuevo && origen->direccion == nuevo->direccion
        && nuevo->direccion != DireccionExistencias::Ninguna;
    // Same way: the source moved the stock, so the line holds it (never more than it has).
    // Otherwise the new document has moved nothing yet.
    const QString sql = mismaDireccion
        ? u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET "
          u"Actualizados=GREATEST(0,LEAST(Actualizados,Cantidad)) "
          "WHERE FolioTabla=?"_s
        : u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Actualizados=0 WHERE FolioTabla=?"_s;
    return bool(
        EjecutarEnTransaccion(conexion, [&] { return Correr(conexion, sql, {folioTabla}); }));
}
