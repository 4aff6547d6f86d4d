/*
 * Checks the grid layout that DisenarGrilla computes from an OpcionesGrilla: number formats,
 * locked columns, visibility, widths and row height. Each test starts from Opciones, changes the
 * fields it is about, and reads the result by column name through Columna, or by index where
 * stored widths are keyed by index. Widths and row height also come from Registro, so they must be
 * saved before DisenarGrilla runs; the layout it returns is a plain value.
 */
#include <gtest/gtest.h>

#include "core/Registro.h"
#include "documents/DisenoGrilla.h"

using namespace Qt::StringLiterals;

namespace {

// The pointer leads into `diseno.columnas`, so the layout must outlive it; the tests keep the
// layout in a named local for that reason. nullptr means that the layout has no column of that
// name at all, which is different from a hidden one.
const ColumnaGrilla* Columna(const DisenoGrilla& diseno, const QString& nombre)
{
    for (const ColumnaGrilla& columna : diseno.columnas)
        if (columna.nombre == nombre)
            return &columna;
    return nullptr;
}

// Every column starts with a current width of 1000, the value used when nothing is stored for it.
// The height of 240 differs from the stored 315 used below, so a test can tell which one was
// taken.
OpcionesGrilla Opciones(const QString& tipo)
{
    OpcionesGrilla op;
    op.tipo = tipo;
    op.anchosActuales = QList<int>(8, 1000);
    op.altoActual = 240;
    return op;
}

} // namespace

TEST(DisenoGrillaTest, Formatos)
{
    struct Caso
    {
        int decimales;
        bool porcentaje;
        QString esperado;
    };
    for (const Caso& caso : {Caso{0, false, u"#,##0"_s}, Caso{2, false, u"#,##0.00"_s},
                             Caso{1, true, u"##0.0"_s}, Caso{0, true, u"##0"_s}}) {
        SCOPED_TRACE(caso.esperado);
        EXPECT_EQ(FormatoNumero(caso.decimales, caso.porcentaje), caso.esperado);
    }
    // Three different decimal counts, so a column that took the wrong setting would show a wrong
    // format.
    OpcionesGrilla op = Opciones(u"venta"_s);
    op.decMoneda = 2;
    op.decPorc = 1;
    op.decCant = 3;
    const DisenoGrilla diseno = DisenarGrilla(op);
    EXPECT_EQ(Columna(diseno, u"Precio"_s)->formato, u"#,##0.00"_s);
    EXPECT_EQ(Columna(diseno, u"Importe"_s)->formato, u"#,##0.00"_s);
    EXPECT_EQ(Columna(diseno, u"Descuento"_s)->formato, u"##0.0"_s);
    EXPECT_EQ(Columna(diseno, u"Cantidad"_s)->formato, u"#,##0.000"_s);
}

TEST(DisenoGrillaTest, Bloqueos)
{
    struct Caso
    {
        const char* nombre;
        QString origen;
        bool bloquearPrecios;
        bool modificarDescuentos;
        bool codigo, cantidad, precio, descuento;
    };
    // Lines brought from a sale note lock code, quantity and discount, and the price too once
    // bloquearPrecios is set. Lines from an order lock none of the four.
    const Caso casos[] = {
        {"normal", {}, false, true, false, false, false, false},
        {"desde notas", u"venta"_s, false, true, true, true, false, true},
        {"desde notas, precios bloqueados", u"venta"_s, true, true, true, true, true, true},
        {"sin descuentos", {}, false, false, false, false, false, true},
        {"desde pedido", u"pedido"_s, false, true, false, false, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        OpcionesGrilla op = Opciones(u"factura"_s);
        op.documentoOrigen = caso.origen;
        op.bloquearPrecios = caso.bloquearPrecios;
        op.modificarDescuentos = caso.modificarDescuentos;
        const DisenoGrilla d = DisenarGrilla(op);
        EXPECT_EQ(Columna(d, u"Codigo"_s)->bloqueada, caso.codigo);
        EXPECT_EQ(Columna(d, u"Cantidad"_s)->bloqueada, caso.cantidad);
        EXPECT_EQ(Columna(d, u"Precio"_s)->bloqueada, caso.precio);
        EXPECT_EQ(Columna(d, u"Descuento"_s)->bloqueada, caso.descuento);
        EXPECT_TRUE(Columna(d, u"Descripcion"_s)->bloqueada);
        EXPECT_TRUE(Columna(d, u"Importe"_s)->bloqueada);
    }
}

TEST(DisenoGrillaTest, FechaEntregaMuestraCuatroColumnas)
{
    const DisenoGrilla d = DisenarGrilla(Opciones(u"fechaentrega"_s));
    QStringList visibles;
    for (const ColumnaGrilla& columna : d.columnas)
        if (columna.visible)
            visibles.append(columna.nombre);
    EXPECT_EQ(visibles,
              (QStringList{u"Codigo"_s, u"Descripcion"_s, u"Cantidad"_s, u"FechaEntrega"_s}));
    EXPECT_TRUE(Columna(d, u"FolioTabla"_s)->bloqueada);
    EXPECT_TRUE(Columna(d, u"FechaEntrega"_s)->mascaraFecha);
    EXPECT_EQ(Columna(d, u"Precio"_s), nullptr);
}

TEST(DisenoGrillaTest, AnchosYAltoDelRegistro)
{
    Registro registro;
    registro.SaveSetting(u"AnchoCol_venta"_s, u"Col4"_s, u"99.5"_s); // rounds to 100: shown
    registro.SaveSetting(u"AnchoCol_venta"_s, u"Col5"_s, u"99.4"_s); // below 100: hidden
    registro.SaveSetting(u"AnchoCol_venta"_s, u"Col1"_s, u"1500"_s);
    registro.SaveSetting(u"AltoFila_venta"_s, u"Fila"_s, u"315"_s);
    registro.SaveSetting(u"AnchoCol_compra"_s, u"Col1"_s, u"50"_s); // another type's section

    const DisenoGrilla d = DisenarGrilla(Opciones(u"venta"_s));
    EXPECT_EQ(d.columnas[1].ancho, 1500);
    EXPECT_TRUE(d.columnas[1].visible);
    EXPECT_TRUE(d.columnas[4].visible);
    EXPECT_FALSE(d.columnas[5].visible);
    EXPECT_EQ(d.columnas[3].ancho, 1000); // no value: the current width
    // Columns 0 and 7 also have a current width of 1000 and no stored value, so it is not their
    // width that hides them.
    EXPECT_FALSE(d.columnas[0].visible);
    EXPECT_FALSE(d.columnas[7].visible);
    EXPECT_EQ(d.altoFila, 315);
    // Only the 50 stored for compra applies here; the 1500 stored for venta would have left this
    // column visible.
    EXPECT_EQ(DisenarGrilla(Opciones(u"compra"_s)).columnas[1].visible, false);
}
