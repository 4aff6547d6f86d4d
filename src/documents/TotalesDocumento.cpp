#include "documents/TotalesDocumento.h"

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"

using namespace Qt::StringLiterals;

std::optional<TotalesDocumento> LeerTotalesDocumento(Conexion& conexion, const QString& folioTabla)
{
    bool numero = false;
    const qlonglong conjunto = folioTabla.toLongLong(&numero);
    // Set 0 holds rows of no set: a window without a set shows zeros, not those.
    if (!numero || conjunto == 0)
        return TotalesDocumento{};
    // Rounded by the server on exact DECIMAL sums; the total adds the parts as shown, so the
    // printed document adds up.
    const QString sql =
        u"SELECT t.Subtotal, t.Descuento, t.Ieps, t.Iva, "
        "t.Subtotal-t.Descuento+t.Ieps+t.Iva, t.Articulos, t.Puntos FROM ("
        "SELECT ROUND(COALESCE(SUM(Importe),0),?) AS Subtotal, "
        "ROUND(COALESCE(SUM(Descuentos),0),?) AS Descuento, "
        "ROUND(COALESCE(SUM(Ieps),0),?) AS Ieps, ROUND(COALESCE(SUM(Iva),0),?) AS Iva, "
        "ROUND(COALESCE(SUM(Cantidad),0),?) AS Articulos, "
        "COALESCE(SUM(Puntos),0) AS Puntos "
        "FROM documentoaux WHERE FolioTabla=?) t"_s;
    const int d = modModulo::DecMoneda;
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs, sql, {d, d, d, d, int(modModulo::DecCant), conjunto})
        || rs.Eof())
        return std::nullopt;
    TotalesDocumento totales;
    totales.Subtotal = rs.Campo(0).toDouble();
    totales.Descuento = rs.Campo(1).toDouble();
    totales.Ieps = rs.Campo(2).toDouble();
    totales.Iva = rs.Campo(3).toDouble();
    totales.Total = rs.Campo(4).toDouble();
    totales.Articulos = rs.Campo(5).toDouble();
    // Points are a double column, which the server would round half to even.
    totales.Puntos = Redondear(rs.Campo(6).toDouble(), modModulo::DecCant);
    return totales;
}

std::array<QString, 6> TextosTotales(const TotalesDocumento& totales)
{
    return {FormatoMoneda(totales.Subtotal), FormatoMoneda(totales.Descuento),
            FormatoMoneda(totales.Ieps),     FormatoMoneda(totales.Iva),
            FormatoMoneda(totales.Total),    FormatoNumero(totales.Articulos, modModulo::DecCant)};
}
