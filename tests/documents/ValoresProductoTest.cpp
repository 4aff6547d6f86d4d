/*
 * Checks the price, discount and cost read from a product, and the text made from a document's
 * totals. The first test needs no database, the second stores three products in a test database
 * and reads them back through LeerValoresProducto, and the third fills a TotalesDocumento in
 * memory. The number of decimals is shared state in modModulo, so the tests that format numbers
 * set it before they call.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "documents/TotalesDocumento.h"
#include "documents/ValoresProducto.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

TEST(NivelPrecioTest, SinEntradaOVaciaEsElCinco)
{
    const struct
    {
        int indice;
        int nivel;
    } casos[] = {{-1, 5}, {0, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 5}};
    // An index outside 1 to 5 falls back to level 5, so -1, 0 and 6 all give the column
    // P5_producto.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.indice);
        EXPECT_EQ(NivelPrecio(caso.indice), caso.nivel);
        EXPECT_EQ(ColumnaPrecio(caso.indice), u"P%1_producto"_s.arg(caso.nivel));
    }
}

TEST(ValoresProductoTest, PrecioDescuentoYCostoDelNivel)
{
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    modModulo::DecMoneda = 2;
    modModulo::DecPorc = 1;
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, P1_producto, P2_producto, P3_producto, "
             "P4_producto, P5_producto, Iva_producto, Ieps_producto, Descuento_producto, "
             "Costo_promedio_producto) VALUES "
             "('A', 11, 22.5, 33, 44, 116, '16', '0', 2.25, 10.005), "
             "('B', 1, 2, 3, 4, 125.28, '16', '8', 0, NULL), "
             "('C', 1, 2, 3, 4, 5, 'exento', '', 0, 0)"_s});
    // Only desglose 1 takes the taxes out of the price; 0 and 2 leave it whole. A: 116 / 1.16 =
    // 100. B: 125.28 / 1.16 = 108, then 108 / 1.08 = 100. C's rates, 'exento' and an empty text,
    // count as zero, so 5 stays 5.00.
    const struct
    {
        const char* nombre;
        QString codigo;
        int indice;
        int desglose;
        QString precio;
    } casos[] = {
        {"ninguno elegido", u"A"_s, -1, 0, u"116.00"_s},
        {"vacio", u"A"_s, 0, 2, u"116.00"_s},
        {"nivel 1", u"A"_s, 1, 2, u"11.00"_s},
        {"nivel 2", u"A"_s, 2, 0, u"22.50"_s},
        {"desglosar IVA", u"A"_s, 5, 1, u"100.00"_s},
        {"desglosar IEPS e IVA", u"B"_s, 5, 1, u"100.00"_s},
        {"tasa que no es numero", u"C"_s, 5, 1, u"5.00"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const std::optional<ValoresProducto> valores =
            LeerValoresProducto(c, caso.codigo, caso.indice, caso.desglose);
        ASSERT_TRUE(valores.has_value());
        EXPECT_EQ(valores->Precio.digitos, caso.precio);
    }
    // Half away from zero on the stored decimal, not on its binary double.
    const std::optional<ValoresProducto> a = LeerValoresProducto(c, u"A"_s, 1, 0);
    ASSERT_TRUE(a.has_value());
    // With DecPorc 1, 2.25 becomes 2.3, where rounding half to even would give 2.2.
    EXPECT_EQ(a->Descuento.digitos, u"2.3"_s);
    EXPECT_EQ(a->Costo.digitos, u"10.01"_s);
    const std::optional<ValoresProducto> b = LeerValoresProducto(c, u"B"_s, 1, 0);
    ASSERT_TRUE(b.has_value());
    // B's cost is NULL in the table and reads as zero, while an unknown code gives no value at
    // all.
    EXPECT_EQ(b->Costo.digitos, u"0.00"_s);
    EXPECT_FALSE(LeerValoresProducto(c, u"NO"_s, 1, 0).has_value());
}

TEST(TextosTotalesTest, DecimalesYGruposDelPrograma)
{
    modModulo::DecMoneda = 2;
    modModulo::DecCant = 3;
    TotalesDocumento totales;
    totales.Subtotal = 1234567.5;
    totales.Descuento = 0.1;
    totales.Ieps = 7.2;
    totales.Iva = 1000;
    totales.Total = -2.5;
    totales.Articulos = 1234.5;
    const std::array<QString, 6> textos = TextosTotales(totales);
    // The five amounts take DecMoneda's two decimals; the article count, last, takes DecCant's
    // three.
    EXPECT_EQ(QStringList(textos.begin(), textos.end()).join(u" | "_s).toStdString(),
              "1,234,567.50 | 0.10 | 7.20 | 1,000.00 | -2.50 | 1,234.500");
}
