/*
 * Builds the layout of the lines grid in two steps: a fixed column list chosen by document type,
 * then widths and row height laid over it from the registry. The current sizes passed in the
 * options serve as defaults for settings that are missing or not numeric.
 */
#include "documents/DisenoGrilla.h"

#include <cmath>

#include "core/Registro.h"

using namespace Qt::StringLiterals;

namespace {

// Registry widths are the text of a single-precision number; a non-number keeps the default.
int LeerMedida(const Registro& registro, const QString& seccion, const QString& clave, int actual)
{
    bool ok = false;
    const double valor = registro.GetSetting(seccion, clave).toDouble(&ok);
    // Rounds to the nearest whole number, halves away from zero: "1500.5" gives 1501. An empty
    // text is no number, so it also keeps `actual`.
    return ok ? static_cast<int>(std::lround(valor)) : actual;
}

} // namespace

// Two decimals give "#,##0.00", or "##0.00" for a percentage; zero or fewer add no point.
QString FormatoNumero(int decimales, bool porcentaje)
{
    QString formato = porcentaje ? u"##0"_s : u"#,##0"_s;
    if (decimales > 0)
        formato += u"."_s + QString(decimales, u'0');
    return formato;
}

DisenoGrilla DisenarGrilla(const OpcionesGrilla& op)
{
    DisenoGrilla diseno;
    const QString cantidad = FormatoNumero(op.decCant);
    if (op.tipo == u"fechaentrega"_s) {
        diseno.columnas = {
            {u"Numero"_s, {}, false, false, 0, false},
            {u"Codigo"_s, {}, false, false, 0, true},
            {u"Descripcion"_s, {}, false, true, 0, true},
            {u"Cantidad"_s, cantidad, false, false, 0, true},
            {u"FechaEntrega"_s, {}, true, false, 0, true},
            {u"FolioTabla"_s, {}, false, true, 0, false},
        };
    } else {
        const QString dinero = FormatoNumero(op.decMoneda);
        // An invoice made from sale notes locks code, quantity and discount, while the price still
        // follows its own option.
        const bool deNotas = op.tipo == u"factura"_s && op.documentoOrigen == u"venta"_s;
        diseno.columnas = {
            {u"Numero"_s, {}, false, false, 0, false},
            {u"Codigo"_s, {}, false, deNotas, 0, true},
            {u"Descripcion"_s, {}, false, true, 0, true},
            {u"Cantidad"_s, cantidad, false, deNotas, 0, true},
            {u"Precio"_s, dinero, false, op.bloquearPrecios, 0, true},
            {u"Descuento"_s, FormatoNumero(op.decPorc, true), false,
             !op.modificarDescuentos || deNotas, 0, true},
            {u"Importe"_s, dinero, false, true, 0, true},
            {u"FolioTabla"_s, {}, false, true, 0, false},
        };
    }

    const Registro registro;
    const QString seccionAncho = u"AnchoCol_"_s + op.tipo;
    // Widths are stored by position, "Col0", "Col1" and so on, so reordering or inserting a column
    // above shifts the saved widths onto other columns.
    for (int i = 0; i < diseno.columnas.size(); ++i) {
        ColumnaGrilla& columna = diseno.columnas[i];
        const int actual = i < op.anchosActuales.size() ? op.anchosActuales[i] : 0;
        columna.ancho = LeerMedida(registro, seccionAncho, u"Col"_s + QString::number(i), actual);
        // This only hides: Numero and FolioTabla stay hidden however wide their setting is. A
        // column with neither a saved nor a current width gets 0 and is hidden too.
        if (columna.ancho < 100)
            columna.visible = false;
    }
    diseno.altoFila = LeerMedida(registro, u"AltoFila_"_s + op.tipo, u"Fila"_s, op.altoActual);
    return diseno;
}
