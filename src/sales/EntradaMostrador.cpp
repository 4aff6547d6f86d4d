/*
 * Splits what is typed or scanned at the counter into a product code and a quantity, and
 * recomputes the lines of a sale on the server. The cutting functions work on text alone:
 * `CortarCodigoBarras` cuts by fixed lengths and falls back to the whole text, while
 * `LeerCantidadYCodigo` splits at "*" and gives nothing for a bad quantity.
 * `TotalesMostrador::Calcular` runs updates whose order matters, since prices and quantities must
 * be final before the amounts are derived from them, and then reads the sums.
 */
#include "sales/EntradaMostrador.h"

#include <QRegularExpression>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/numeros/FormatoNumero.h"

using namespace Qt::StringLiterals;

namespace {

// A cut the layout cannot make (a negative length or a position before the first character)
// gives nothing, where a cut past the end gives an empty text.
std::optional<QString> Medio(const QString& texto, qsizetype desde, qsizetype largo)
{
    // Positions count from 1: from 2 with length 3, "12345" gives "234".
    if (desde < 1 || largo < 0)
        return std::nullopt;
    return texto.mid(desde - 1, largo);
}

std::optional<QString> Izquierda(const QString& texto, qsizetype largo)
{
    // `QString::left` returns the whole text for a negative length, so this case has to be caught
    // here; `Derecha` does the same for `right`.
    if (largo < 0)
        return std::nullopt;
    return texto.left(largo);
}

std::optional<QString> Derecha(const QString& texto, qsizetype largo)
{
    if (largo < 0)
        return std::nullopt;
    return texto.right(largo);
}

// Without a whole part the quantity is 0, whatever the decimals hold. Decimals that are empty or
// contain anything but digits are dropped and the whole part stands alone.
double Cantidad(const QString& enteros, const QString& decimales)
{
    const std::optional<double> entero = LeerNumero(enteros);
    if (!entero || enteros.trimmed().isEmpty())
        return 0;
    static const QRegularExpression digitos(u"^[0-9]+$"_s);
    if (!digitos.match(decimales).hasMatch())
        return *entero;
    // Read as the digits after the point, so "025" stays 0.025.
    return *entero + (u"0."_s + decimales).toDouble();
}

} // namespace

// With lengths 5, 2 and 3, layout "1" cuts "0015301025" into "00153", "01" and "025", which is
// 1.025 of product 00153.
CodigoCantidad CortarCodigoBarras(const QString& texto, const QString& formato,
                                  const FormaCodigoBarras& forma)
{
    const qsizetype l = texto.size();
    const int c = forma.codigo;
    const int e = forma.enteros;
    const int d = forma.decimales;
    std::optional<QString> codigo;
    std::optional<QString> enteros;
    std::optional<QString> decimales;
    if (formato == u"1"_s) {
        codigo = Izquierda(texto, c);
        enteros = Medio(texto, qsizetype(c) + 1, e);
        decimales = Medio(texto, qsizetype(c) + e + 1, d);
    } else if (formato == u"2"_s) {
        // Here the quantity comes before a code of fixed length, so a short text shortens the
        // quantity. With lengths 5, 2 and 3, "00100153" leaves three characters: "00" and "1", or
        // 0.1. A text shorter than the code makes `e2` negative and the cut fails.
        const qsizetype e2 = qMin<qsizetype>(e, l - c);
        const qsizetype d2 = qMin<qsizetype>(d, l - c - e2);
        codigo = Derecha(texto, c);
        enteros = Izquierda(texto, e2);
        decimales = Medio(texto, e2 + 1, d2);
    } else if (formato == u"3"_s) {
        // The quantity comes first and the code is whatever follows, of any length.
        codigo = Medio(texto, qsizetype(e) + d + 1, l);
        enteros = Izquierda(texto, e);
        decimales = Medio(texto, qsizetype(e) + 1, d);
    } else if (formato == u"4"_s) {
        // The code comes first with any length and the quantity takes the last `e + d` characters;
        // a shorter text gives a negative length and so the whole text.
        codigo = Izquierda(texto, l - e - d);
        enteros = Medio(texto, l - e - d + 1, e);
        decimales = Derecha(texto, d);
    } else {
        return {texto, 0};
    }
    if (!codigo || !enteros || !decimales)
        return {texto, 0};
    CodigoCantidad resultado{*codigo, Cantidad(*enteros, *decimales)};
    // The quantity already cut is kept here, unlike in the fallback above.
    if (resultado.codigo.isEmpty())
        resultado.codigo = texto;
    return resultado;
}

std::optional<CodigoCantidad> LeerCantidadYCodigo(const QString& texto)
{
    // `split` gives at least one part, so `last` is valid even for an empty text. A blank part
    // before a "*" is rejected, so "*00153" gives nothing, and an earlier quantity must be a
    // number even though the last one wins: "3*4*00153" gives 4.
    const QStringList partes = texto.split(u'*');
    CodigoCantidad resultado{partes.last(), 0};
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        const std::optional<double> cantidad =
            partes[i].trimmed().isEmpty() ? std::nullopt : LeerNumero(partes[i]);
        if (!cantidad)
            return std::nullopt;
        resultado.cantidad = *cantidad;
    }
    return resultado;
}

TotalesMostrador::TotalesMostrador(Conexion& conexion)
    : m_conexion(conexion)
{ }

std::optional<TotalesDocumento> TotalesMostrador::Calcular(const QString& folioTabla, int nivel,
                                                           double porcentaje,
                                                           const QString& tipoDescuento)
{
    // A folio that is no number becomes 0, which skips the updates and leaves just the final read.
    const qlonglong conjunto = folioTabla.toLongLong();
    const auto correr = [&](const QString& sql, const QVariantList& valores) {
        ConjuntoDatos rs;
        // A failure was reported by the executor; the next step runs all the same.
        EjecutarConsulta(m_conexion, rs, sql, valores);
    };
    // `%1` takes the assignment and further conditions are appended after the WHERE. A placeholder
    // in the assignment therefore binds before the folio.
    const QString lineasConProducto =
        u"UPDATE documentoaux a FORCE INDEX (FolioTabla) JOIN producto p "
        "ON p.Codigo_producto=a.Codigo SET %1 WHERE a.FolioTabla=?"_s;
    // The level 2 break is tested before level 3, and a threshold of 1 or less is off. With
    // thresholds 10 and 5, a quantity of 12 takes `P2_producto` and 7 takes `P3_producto`. The
    // ELSE is reached only through the level 4 condition in the WHERE.
    if (conjunto != 0 && nivel != 0) {
        // One statement per column: the break price reads the quantity before it is
        // rounded whatever order the server applies a multi-table update's assignments in.
        // Only the lines a step changes are written.
        correr(lineasConProducto.arg(
                   u"a.Precio=CASE WHEN a.Cantidad>=p.OtorgarP2 AND p.OtorgarP2>1 THEN "
                   "p.P2_producto WHEN a.Cantidad>=p.OtorgarP3 AND p.OtorgarP3>1 THEN "
                   "p.P3_producto ELSE p.P4_producto END"_s)
                   + u" AND ((a.Cantidad>=p.OtorgarP2 AND p.OtorgarP2>1) OR "
                     "(a.Cantidad>=p.OtorgarP3 AND p.OtorgarP3>1) OR "
                     "(a.Cantidad>=p.OtorgarP4 AND p.OtorgarP4>1))"_s,
               {conjunto});
        correr(lineasConProducto.arg(u"a.Cantidad=ROUND(a.Cantidad, 0)"_s)
                   + u" AND p.VenderFracciones=0 AND a.Cantidad<>ROUND(a.Cantidad, 0)"_s,
               {conjunto});
        // A line that already has a discount keeps it.
        if (porcentaje != 0)
            correr(lineasConProducto.arg(u"a.Descuento=?"_s) + u" AND a.Descuento=0"_s,
                   {porcentaje, conjunto});
    }
    if (conjunto != 0 && (tipoDescuento == u"Porcentaje"_s || tipoDescuento == u"Dinero"_s)) {
        // As a percentage, 3 units at 50 with 10 give a discount of 15 and a total of 135. As
        // money, `Descuento` is taken once from the whole line, not per unit.
        const QString descuentos =
            tipoDescuento == u"Porcentaje"_s ? u"Cantidad*Precio*Descuento/100"_s : u"Descuento"_s;
        correr(u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Importe=Cantidad*Precio, "
               "Descuentos=%1, Total=Cantidad*Precio-(%1), Puntos=Cantidad*Punto "
               "WHERE FolioTabla=?"_s.arg(descuentos),
               {conjunto});
    }
    return LeerTotalesDocumento(m_conexion, folioTabla);
}
