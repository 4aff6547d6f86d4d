/*
 * Works out discounts, IEPS, IVA and totals for one working set of lines by composing SQL
 * expressions that the server evaluates inside UPDATE statements. The line calculation rounds each
 * amount, and the changes of price, quantity, tax mode and price level end in it. The document
 * recalculation either reworks the amounts unrounded or just adds up the stored ones, as two
 * global settings decide, and then reads back the totals and the breakdown by rate. Without a
 * usable set nothing is written to the lines, and that is not reported as a failure.
 */
#include "documents/ImpuestosDocumento.h"

#include "core/Dialogos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "documents/ValoresProducto.h"

using namespace Qt::StringLiterals;

namespace {

// Both rates are SQL text over the alias p, so they fit only statements that join producto under
// that name; the document recalculation builds its own from subqueries.
const QString tasaIeps = ExpresionTasa(u"p.Ieps_producto"_s);
const QString tasaIva = ExpresionTasa(u"p.Iva_producto"_s);

// The lines of the set that have a product, with the decimals joined as k.
const QString lineasConProducto = u"documentoaux a "
                                  "JOIN producto p ON p.Codigo_producto=a.Codigo JOIN "_s
    + TablaDecimales() + u" k"_s;

/// The set's number, or nothing for no set: set 0 holds rows that belong to none.
std::optional<qlonglong> Conjunto(const QString& folioTabla)
{
    // The flag tells text that is no number, the empty text included, from a number; 0 is then
    // turned away as well.
    bool numero = false;
    const qlonglong conjunto = folioTabla.toLongLong(&numero);
    if (!numero || conjunto == 0)
        return std::nullopt;
    return conjunto;
}

// Any value other than 1 or 2 is taken as 0, the mode without taxes, so the callers need not check
// the range.
int Modo(const OpcionesImpuestos& opciones)
{
    return opciones.OptDesglose == 1 || opciones.OptDesglose == 2 ? opciones.OptDesglose : 0;
}

// The match is exact: an empty value or any other text counts as registered.
bool SinRegistroIeps(const OpcionesImpuestos& opciones)
{
    return opciones.RegIeps == u"NA"_s;
}

bool Correr(Conexion& conexion, const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(conexion, rs, sql, valores);
}

/// The discount D of a line as an amount, at `DecMoneda` where it is worked out.
QString DescuentoLinea(const OpcionesImpuestos& opciones)
{
    // The result is SQL text to be placed in a larger formula, so "0" stands for no discount. In
    // mode 1 a money discount of 125.28 with IEPS 8 and IVA 16 becomes 125.28/108*100 = 116, then
    // 116/116*100 = 100.
    if (!opciones.AplicarDescuento)
        return u"0"_s;
    if (!opciones.DescuentoEnDinero)
        return u"ROUND(a.Importe*a.Descuento/100, k.DecMoneda)"_s;
    // Typed with its taxes included: brought to its amount before them.
    if (Modo(opciones) == 1)
        return u"ROUND(a.Descuento/(100+%1)*100/(100+%2)*100, k.DecMoneda)"_s.arg(tasaIeps,
                                                                                  tasaIva);
    return u"a.Descuento"_s;
}

/// The discount amount of the document recalculation, unrounded; the net is `Importe` less it.
QString DescuentoDocumento(const OpcionesImpuestos& opciones)
{
    if (!opciones.AplicarDescuento)
        return u"0"_s;
    return opciones.DescuentoEnDinero ? u"a.Descuento"_s : u"a.Importe*a.Descuento/100"_s;
}

// Expects the rate label in the first column and the amount in the second; a set without rows
// gives an empty text.
QString Segmentos(ConjuntoDatos& rs, const QString& impuesto)
{
    QString texto;
    for (rs.MoverPrimero(); !rs.Eof(); rs.MoverSiguiente())
        texto += u"  "_s + impuesto + u" "_s + rs.Campo(0).toString() + u" = $ "_s
            + FormatoMoneda(rs.Campo(1).toDouble());
    return texto;
}

} // namespace

Ajuste AjusteMostrarDesglose(const QString& tipo)
{
    return {tipo, u"MostrarDesglose"_s, u"0"_s};
}

ImpuestosDocumento::ImpuestosDocumento(Conexion& conexion)
    : m_conexion(conexion)
{ }

bool ImpuestosDocumento::CalcularImpuestosLinea(const OpcionesImpuestos& opciones)
{
    const std::optional<qlonglong> conjunto = Conjunto(opciones.FolioTabla);
    // Having no set is not an error: there are no lines to work on, so the caller goes on as after
    // a success.
    if (!conjunto)
        return true;
    const QString d = DescuentoLinea(opciones);
    QString ieps = u"0"_s;
    QString iva = u"0"_s;
    // In mode 0 both taxes stay "0", which also clears what the lines held, and the total is the
    // amount less the discount.
    if (Modo(opciones) != 0) {
        // IVA is charged on top of the rounded IEPS. At two decimals, an amount of 100 with 10 %
        // discount, IEPS 8 and IVA 16 gives a discount of 10, IEPS 90*8/100 = 7.20, IVA
        // 97.20*16/100 = 15.55 and a total of 112.75.
        ieps = u"ROUND((a.Importe-(%1))*%2/100, k.DecMoneda)"_s.arg(d, tasaIeps);
        iva = u"ROUND((a.Importe-(%1)+%2)*%3/100, k.DecMoneda)"_s.arg(d, ieps, tasaIva);
    }
    // No assignment reads a column another one writes: the order of a joined UPDATE's
    // assignments is not defined.
    const QString sql = u"UPDATE %1 SET a.Descuentos=%2, a.Ieps=%3, a.Iva=%4, "
                        "a.Total=a.Importe-(%2)+(%3)+(%4) WHERE a.FolioTabla=?"_s.arg(
                            lineasConProducto, d, ieps, iva);
    // The values for the decimals go first because the joined table k stands ahead of the WHERE
    // clause; the set's number comes last.
    return Correr(m_conexion, sql, ValoresDecimales() << *conjunto);
}

bool ImpuestosDocumento::RecalcularLinea(const OpcionesImpuestos& opciones, qint64 numero,
                                         bool precioEditado)
{
    const std::optional<qlonglong> conjunto = Conjunto(opciones.FolioTabla);
    if (!conjunto)
        return true;
    QString sql;
    if (precioEditado) {
        // `Importe` first, from the price as typed: it must not see the converted one.
        const QString precio = ExpresionPrecio(Modo(opciones), u"a.Precio"_s);
        sql = u"UPDATE %1 SET a.Importe=a.Cantidad*%2, a.Precio=%2 "
              "WHERE a.FolioTabla=? AND a.Numero=?"_s.arg(lineasConProducto, precio);
    } else {
        sql = u"UPDATE %1 SET a.Importe=a.Cantidad*a.Precio "
              "WHERE a.FolioTabla=? AND a.Numero=?"_s.arg(lineasConProducto);
    }
    const bool linea = Correr(m_conexion, sql, ValoresDecimales() << *conjunto << numero);
    // The tax calculation stands on the left of && so that it runs even when the line's own update
    // failed; the result still reports that failure.
    return CalcularImpuestosLinea(opciones) && linea;
}

std::optional<ResumenDocumento>
ImpuestosDocumento::CalcularTotalesDocumento(const OpcionesImpuestos& opciones)
{
    const std::optional<qlonglong> conjunto = Conjunto(opciones.FolioTabla);
    // Without a set only the writing is skipped; the totals are still read, so the panel gets a
    // result to show.
    if (conjunto) {
        // One table updated, the products read in subqueries: such an UPDATE reads them
        // without locking, so a save that prices its lines takes no lock on a product before
        // it locks them all in key order, and never waits here for another station's save.
        const QString tasaIepsLinea = ExpresionTasa(
            u"(SELECT p.Ieps_producto FROM producto p WHERE p.Codigo_producto=a.Codigo)"_s);
        const QString tasaIvaLinea = ExpresionTasa(
            u"(SELECT p.Iva_producto FROM producto p WHERE p.Codigo_producto=a.Codigo)"_s);
        QString asignaciones;
        // Both settings must hold for the lines to be reworked from Importe and Descuento;
        // otherwise the amounts already stored in them are the starting point.
        if (modModulo::PreciosSinImpuestos == 0 && modModulo::DescuentoConIva == 1) {
            const QString descuento = DescuentoDocumento(opciones);
            const QString neto = u"(a.Importe-(%1))"_s.arg(descuento);
            QString ieps = u"0"_s;
            QString iva = u"0"_s;
            if (Modo(opciones) != 0) {
                // For a party not registered for IEPS the tax is 0 and IVA falls on the net alone.
                // A net of 90 at IEPS 8 and IVA 16 gives IVA 14.40 here, against IEPS 7.20 and IVA
                // 15.552 for a registered one.
                if (SinRegistroIeps(opciones)) {
                    iva = u"%1*%2/100"_s.arg(neto, tasaIvaLinea);
                } else {
                    ieps = u"%1*%2/100"_s.arg(neto, tasaIepsLinea);
                    iva = u"(%1+%2)*%3/100"_s.arg(ieps, neto, tasaIvaLinea);
                }
            }
            asignaciones = u"a.Descuentos=%1, a.Ieps=%2, a.Iva=%3, "
                           "a.Total=a.Importe-(%1)+(%2)+(%3)"_s.arg(descuento, ieps, iva);
        } else {
            // The lines keep their work; only the options that clear a part apply.
            const QString descuento = opciones.AplicarDescuento ? u"a.Descuentos"_s : u"0"_s;
            const QString ieps = SinRegistroIeps(opciones) ? u"0"_s : u"a.Ieps"_s;
            // The stored IVA is kept even when the IEPS is cleared. A line of 100 with discount
            // 10, IEPS 7.20 and IVA 15.55 comes to 105.55 for a party not registered for IEPS.
            asignaciones = u"a.Total=a.Importe-(%1)+(%2)+a.Iva, a.Descuentos=%1, a.Ieps=%2"_s.arg(
                descuento, ieps);
        }
        // Every error is left to the executor's report; the panel is still shown.
        Correr(m_conexion,
               u"UPDATE documentoaux a FORCE INDEX (FolioTabla) SET "_s + asignaciones
                   + u" WHERE a.FolioTabla=? AND EXISTS (SELECT 1 FROM producto p "
                     "WHERE p.Codigo_producto=a.Codigo)"_s,
               {*conjunto});
    }
    return MostrarTotales(opciones);
}

std::optional<ResumenDocumento>
ImpuestosDocumento::MostrarTotales(const OpcionesImpuestos& opciones)
{
    // Totals and breakdown are given together or not at all, so a failed query cannot leave the
    // panel with half of them new.
    const std::optional<TotalesDocumento> totales =
        LeerTotalesDocumento(m_conexion, opciones.FolioTabla);
    if (!totales)
        return std::nullopt;
    const std::optional<DesgloseImpuestos> desglose = Desglose(opciones);
    if (!desglose)
        return std::nullopt;
    return ResumenDocumento{*totales, *desglose};
}

std::optional<DesgloseImpuestos> ImpuestosDocumento::Desglose(const OpcionesImpuestos& opciones)
{
    const std::optional<qlonglong> conjunto = Conjunto(opciones.FolioTabla);
    if (!conjunto)
        return DesgloseImpuestos{};
    // The net relies on the stored Descuentos, so the lines must have been calculated before the
    // breakdown is read.
    const QString neto = u"(a.Importe-a.Descuentos)"_s;
    const bool sinRegistro = SinRegistroIeps(opciones);
    // For a party not registered for IEPS the net is taken as including that tax, and the base is
    // found by dividing: 108 at 8 % gives 100.
    const QString baseIeps = sinRegistro ? u"%1/(1+%2/100)"_s.arg(neto, tasaIeps) : neto;
    // For a registered party the IVA base is the net plus its IEPS: 90 at 8 % gives 97.20.
    const QString baseIva = sinRegistro ? neto : u"%1*(100+%2)/100"_s.arg(neto, tasaIeps);
    const QString ieps = u"SELECT CONCAT(p.Ieps_producto,' %') AS TipoIeps, "
                         "ROUND(COALESCE(SUM(%1),0),?) AS Importes FROM documentoaux a "
                         "JOIN producto p ON p.Codigo_producto=a.Codigo WHERE a.FolioTabla=? "
                         "AND p.Ieps_producto<>'' AND p.Ieps_producto<>'0' "
                         "GROUP BY TipoIeps ORDER BY TipoIeps"_s.arg(baseIeps);
    // Only an empty IVA rate is left out, so a rate of 0 gets its own segment, while the IEPS
    // query drops it. The segments are sorted as text, which puts "16 %" before "8 %".
    const QString iva = u"SELECT CONCAT(p.Iva_producto,' %') AS TipoIva, "
                        "ROUND(COALESCE(SUM(%1),0),?) AS Importes FROM documentoaux a "
                        "JOIN producto p ON p.Codigo_producto=a.Codigo WHERE a.FolioTabla=? "
                        "AND p.Iva_producto<>'' GROUP BY TipoIva ORDER BY TipoIva"_s.arg(baseIva);
    // The decimals come first because ROUND stands in the SELECT list, ahead of the set in the
    // WHERE clause.
    const QVariantList valores{int(modModulo::DecMoneda), *conjunto};
    ConjuntoDatos rsIeps;
    ConjuntoDatos rsIva;
    if (!EjecutarConsulta(m_conexion, rsIeps, ieps, valores)
        || !EjecutarConsulta(m_conexion, rsIva, iva, valores))
        return std::nullopt;
    return DesgloseImpuestos{Segmentos(rsIeps, u"IEPS"_s), Segmentos(rsIva, u"IVA"_s)};
}

bool ImpuestosDocumento::CambiarDesglose(const OpcionesImpuestos& opciones, const QString& tipo,
                                         bool hayTotales)
{
    const int modo = Modo(opciones);
    bool bien = true;
    const std::optional<qlonglong> conjunto = Conjunto(opciones.FolioTabla);
    // Mode 0 and a panel without totals skip the question, and the unit prices stay as they are.
    if (modo != 0 && hayTotales) {
        const QString pregunta = modo == 1 ? u"¿Deseas desglozar impuestos al precio unitario?"_s
                                           : u"¿Deseas aumentar impuestos al precio unitario?"_s;
        const Respuesta respuesta = Dialogos::Actual().Mensaje(
            pregunta, Botones::SiNo, Icono::Pregunta, u"Actualizar Precios"_s, Respuesta::Si);
        if (respuesta == Respuesta::Si && conjunto) {
            // The two formulas undo each other, apart from rounding. With IEPS 8 and IVA 16, mode
            // 1 takes 125.28 down to 100, and mode 2 takes 100 up by 8 and then by 108*16/100 =
            // 17.28, back to 125.28.
            const QString precio = modo == 1
                ? u"a.Precio/((100+%1)/100)/((100+%2)/100)"_s.arg(tasaIva, tasaIeps)
                : u"a.Precio*%1/100+(a.Precio*%1/100+a.Precio)*%2/100+a.Precio"_s.arg(tasaIeps,
                                                                                      tasaIva);
            const QString redondeado = u"ROUND(%1, k.DecMoneda)"_s.arg(precio);
            // `Importe` first, from the price before the change.
            const QString sql = u"UPDATE %1 SET a.Importe=a.Cantidad*%2, a.Precio=%2 "
                                "WHERE a.FolioTabla=?"_s.arg(lineasConProducto, redondeado);
            bien = Correr(m_conexion, sql, ValoresDecimales() << *conjunto);
        }
    }
    // The mode is kept whether the user answered Yes or No, and even if the price update failed; a
    // saved document leaves the type's setting alone.
    if (!opciones.DocumentoGuardado)
        Registro().SaveSetting(AjusteMostrarDesglose(tipo), QString::number(modo));
    return CalcularImpuestosLinea(opciones) && bien;
}

// Writes the typed discount alone; Descuentos, taxes and totals stay as they were until a
// recalculation follows. A condition with no discount gives 0, and a code not found in condpago
// matches nothing and leaves the lines unchanged.
bool ImpuestosDocumento::AplicarDescuentoCondicion(const QString& folioTabla,
                                                   const QString& condicion)
{
    const std::optional<qlonglong> conjunto = Conjunto(folioTabla);
    if (!conjunto)
        return true;
    return Correr(
        m_conexion,
        u"UPDATE documentoaux a FORCE INDEX (FolioTabla) JOIN condpago c ON c.Codigo_cond=? "
        "SET a.Descuento=COALESCE(c.Descuento,0) WHERE a.FolioTabla=?"_s,
        {condicion, *conjunto});
}

bool ImpuestosDocumento::CambiarNivelPrecio(const OpcionesImpuestos& opciones)
{
    const std::optional<qlonglong> conjunto = Conjunto(opciones.FolioTabla);
    if (!conjunto)
        return true;
    // The price is read from the product and not from the line, so changing level repeatedly does
    // not build on an earlier conversion, and a price typed by hand is replaced.
    const QString precio =
        ExpresionPrecio(Modo(opciones), u"p."_s + ColumnaPrecio(opciones.NivelPrecio));
    const QString sql = u"UPDATE %1 SET a.Precio=%2, a.Importe=a.Cantidad*%2 "
                        "WHERE a.FolioTabla=?"_s.arg(lineasConProducto, precio);
    // The outcome is held back so that the taxes are worked out even after a failed update, and
    // the failure is still returned.
    const bool precios = Correr(m_conexion, sql, ValoresDecimales() << *conjunto);
    // The document recalculation keeps the lines' taxes unless its settings rework them: a
    // new price must not be shown or saved with the taxes of the old one.
    return CalcularImpuestosLinea(opciones) && precios;
}
