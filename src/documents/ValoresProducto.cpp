/*
 * Builds the SQL expressions that turn a catalogue product into the price, discount and cost of a
 * line, and reads them for one product. All rounding is done by the server on DECIMAL values, with
 * the decimals joined in as table k, so statements that write lines can reuse the expressions and
 * get the same amounts.
 */
#include "documents/ValoresProducto.h"

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// Catalogue prices are doubles: cast with room, so a stored 2.675 rounds as 2.675.
QString Exacto(const QString& expresion)
{
    return u"CAST(%1 AS DECIMAL(30,10))"_s.arg(expresion);
}

// A value the server already rounded to `decimales`, written with exactly that many.
Decimal ComoDecimal(const QVariant& valor, int decimales)
{
    // Pads or cuts the text to the wanted decimals: 2.5 at four becomes 2.5000. With none, 3
    // becomes "3." and the point is chopped off again. Unreadable or null values become 0.
    QString digitos = Decimal::DeTexto(valor.toString()).value_or(Decimal{u"0"_s}).digitos;
    qsizetype punto = digitos.indexOf(u'.');
    if (punto < 0) {
        punto = digitos.size();
        digitos += u'.';
    }
    digitos = digitos.left(punto + 1 + decimales).leftJustified(punto + 1 + decimales, u'0');
    if (decimales == 0)
        digitos.chop(1);
    return Decimal{digitos};
}

} // namespace

int NivelPrecio(int indice)
{
    return indice >= 1 && indice <= 5 ? indice : 5;
}

QString ColumnaPrecio(int nivel)
{
    return u"P%1_producto"_s.arg(NivelPrecio(nivel));
}

QString ExpresionTasa(const QString& columna)
{
    return u"IF(TRIM(%1) REGEXP '^[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)$', "
           "CAST(TRIM(%1) AS DECIMAL(20,6)), 0)"_s.arg(columna);
}

QString TablaDecimales()
{
    return u"(SELECT ? AS DecMoneda, ? AS DecPorc)"_s;
}

QVariantList ValoresDecimales()
{
    return {int(modModulo::DecMoneda), int(modModulo::DecPorc)};
}

QString ExpresionPrecio(int desglose, const QString& precioNivel)
{
    const QString precio = Exacto(u"COALESCE(%1, 0)"_s.arg(precioNivel));
    if (desglose != 1)
        return u"ROUND(%1, k.DecMoneda)"_s.arg(precio);
    // Takes off IVA and IEPS in turn: 125.28 with IEPS 8 and IVA 16 gives 116 and then 100.
    return u"ROUND(%1/(100+%2)*100/(100+%3)*100, k.DecMoneda)"_s.arg(
        precio, ExpresionTasa(u"p.Ieps_producto"_s), ExpresionTasa(u"p.Iva_producto"_s));
}

QString ExpresionDescuento()
{
    return u"ROUND(%1, k.DecPorc)"_s.arg(Exacto(u"COALESCE(p.Descuento_producto, 0)"_s));
}

QString ExpresionCosto()
{
    return u"ROUND(%1, k.DecMoneda)"_s.arg(Exacto(u"COALESCE(p.Costo_promedio_producto, 0)"_s));
}

std::optional<ValoresProducto> LeerValoresProducto(Conexion& conexion, const QString& codigo,
                                                   int indice, int desglose)
{
    const QString sql =
        u"SELECT %1, %2, %3 FROM producto p JOIN %4 k WHERE p.Codigo_producto=?"_s.arg(
            ExpresionPrecio(desglose, u"p."_s + ColumnaPrecio(indice)), ExpresionDescuento(),
            ExpresionCosto(), TablaDecimales());
    ConjuntoDatos rs;
    // The placeholders of k come before the WHERE, so the decimals must be bound ahead of the
    // code.
    if (!EjecutarConsulta(conexion, rs, sql, ValoresDecimales() << codigo) || rs.Eof())
        return std::nullopt;
    return ValoresProducto{ComoDecimal(rs.Campo(0), modModulo::DecMoneda),
                           ComoDecimal(rs.Campo(1), modModulo::DecPorc),
                           ComoDecimal(rs.Campo(2), modModulo::DecMoneda)};
}
