/*
 * Checks what becomes of the working rows a document window leaves in the auxiliary tables.
 * ConjuntoInterrumpido finds a set left by a station, and PuedeOfrecerRecuperacion decides from
 * three numbers whether it may be offered again. DescartarAlCerrar removes a set on closing and,
 * for an invoice, drops its table of listed notes; EsListaFacturaDeEstacion tells which table
 * names belong to a station.
 */
#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/folios/ListasFactura.h"
#include "documents/CierreDocumento.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Seeds nothing by itself: the tests that need rows call SembrarInterrumpidos, and the other two
// check functions that work on values alone.
class CierreDocumentoTest : public ::testing::Test
{
protected:
    // Station caja1 left two sale notes; caja2 one; caja1 an invoice too.
    void SembrarInterrumpidos()
    {
        // A set is the group of rows sharing a FolioTabla. Set 9 has two rows, so discarding it
        // takes these five rows down to three.
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla, DocumentoTabla, "
                 "ComputadoraTabla) VALUES ('A', 1, 7, 'venta', 'caja1'), "
                 "('B', 1, 9, 'venta', 'caja1'), ('C', 1, 9, 'venta', 'caja1'), "
                 "('D', 1, 11, 'venta', 'caja2'), ('E', 1, 12, 'factura', 'caja1')"_s});
    }

    int Filas(const QString& sql) { return c.ValorEscalar(sql).toInt(); }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
};

} // namespace

TEST_F(CierreDocumentoTest, ElConjuntoMasNuevoDelTipoYDeLaEstacion)
{
    SembrarInterrumpidos();
    // Sets 11 and 12 have higher numbers but belong to another station or another type, so the
    // answer is 9, the higher of 7 and 9.
    EXPECT_EQ(ConjuntoInterrumpido(c, u"venta"_s, u"caja1"_s), u"9"_s);
    EXPECT_EQ(ConjuntoInterrumpido(c, u"venta"_s, u"caja2"_s), u"11"_s);
    EXPECT_EQ(ConjuntoInterrumpido(c, u"factura"_s, u"caja1"_s), u"12"_s);
    EXPECT_EQ(ConjuntoInterrumpido(c, u"pedido"_s, u"caja1"_s), QString());
    // The station has to match in full: caja is only the beginning of caja1 and finds nothing.
    EXPECT_EQ(ConjuntoInterrumpido(c, u"venta"_s, u"caja"_s), QString());
    // The values are bound, never spliced.
    EXPECT_EQ(ConjuntoInterrumpido(c, u"venta"_s, u"x' OR '1'='1"_s), QString());
    EXPECT_EQ(ConjuntoInterrumpido(c, u"venta' OR ''='"_s, u"caja1"_s), QString());
    // Numbers compare as numbers: set 10 is newer than set 9.
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla, DocumentoTabla, "
             "ComputadoraTabla) VALUES ('F', 1, 10, 'venta', 'caja1')"_s});
    EXPECT_EQ(ConjuntoInterrumpido(c, u"venta"_s, u"caja1"_s), u"10"_s);
}

TEST_F(CierreDocumentoTest, SoloSeOfreceSiNingunaOtraVentanaPuedeSerSuDuena)
{
    // The first three refused rows each change a single value of the accepted 1, 1, 0, so each
    // value is shown to block the offer by itself. State 101 is accepted as well as 0.
    const struct
    {
        int copias, documentos, estado;
        bool ofrece;
    } casos[] = {{1, 1, 0, true},  {0, 0, 101, true}, {2, 1, 0, false},
                 {1, 2, 0, false}, {1, 1, 45, false}, {3, 0, 102, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << caso.copias << " " << caso.documentos << " " << caso.estado);
        EXPECT_EQ(PuedeOfrecerRecuperacion(caso.copias, caso.documentos, caso.estado), caso.ofrece);
    }
}

TEST_F(CierreDocumentoTest, ListaDeNotasDeLaEstacion)
{
    // A name must be the prefix, the exact station and three digits, with nothing after them. This
    // strictness matters because a table name cannot be bound as a parameter and has to be written
    // into the statement. Station caja10 shows that a longer name starting with caja1 is not taken
    // for it.
    const struct
    {
        const char16_t* tabla;
        bool propia;
    } casos[] = {
        {u"foliosfactura_caja1_001", true},
        {u"foliosfactura_caja1_999", true},
        {u"foliosfactura_caja10_001", false},
        {u"foliosfactura_caja2_001", false},
        {u"foliosfactura_caja1_01", false},
        {u"foliosfactura_caja1_0001", false},
        {u"foliosfactura_caja1_abc", false},
        {u"foliosfactura_caja1_001; DROP TABLE producto", false},
        {u"foliosfactura_caja1_001 ", false},
        {u"producto", false},
        {u"", false},
    };
    for (const auto& caso : casos) {
        const QString tabla = QString::fromUtf16(caso.tabla);
        SCOPED_TRACE(tabla);
        EXPECT_EQ(EsListaFacturaDeEstacion(tabla, u"caja1"_s), caso.propia);
    }
}

TEST_F(CierreDocumentoTest, AlCerrarSeVaElConjuntoYLaListaDeLaFactura)
{
    SembrarInterrumpidos();
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('B', '9'), ('A', '7')"_s,
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('B', '9')"_s,
             u"CREATE TABLE foliosfactura_caja1_003 (Folio varchar(15))"_s,
             u"CREATE TABLE foliosfactura_caja2_003 (Folio varchar(15))"_s});
    // Looks only in the current database, so a table of the same name in another schema does not
    // count.
    const auto existe = [&](const QString& tabla) {
        return Filas(u"SELECT COUNT(*) FROM information_schema.tables WHERE "
                     "table_schema=DATABASE() AND table_name='%1'"_s.arg(tabla))
            == 1;
    };

    // A sale note keeps whatever list it names: only an invoice has one.
    EXPECT_TRUE(DescartarAlCerrar(c, u"9"_s, u"venta"_s, u"foliosfactura_caja1_003"_s, u"caja1"_s));
    for (const char* tabla : {"documentoaux", "serieaux", "pedimentoaux"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(
            Filas(u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=9"_s.arg(QString::fromLatin1(tabla))),
            0);
    }
    // Only set 9 is gone: three of the five document rows remain, and of the serials the one of
    // set 7.
    EXPECT_EQ(Filas(u"SELECT COUNT(*) FROM documentoaux"_s), 3);
    EXPECT_EQ(Filas(u"SELECT COUNT(*) FROM serieaux"_s), 1);
    EXPECT_TRUE(existe(u"foliosfactura_caja1_003"_s));

    // Another station's list is refused and stays.
    EXPECT_FALSE(
        DescartarAlCerrar(c, u"12"_s, u"factura"_s, u"foliosfactura_caja2_003"_s, u"caja1"_s));
    EXPECT_TRUE(existe(u"foliosfactura_caja2_003"_s));
    // False refers to the list alone: the rows of set 12 are removed even though the list was
    // refused.
    EXPECT_EQ(Filas(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=12"_s), 0);

    // Set "0" has no rows to remove, yet the invoice's own list is still dropped and the call
    // succeeds.
    EXPECT_TRUE(
        DescartarAlCerrar(c, u"0"_s, u"factura"_s, u"foliosfactura_caja1_003"_s, u"caja1"_s));
    EXPECT_FALSE(existe(u"foliosfactura_caja1_003"_s));
    // Set "0" is no set: rows of no set of other windows stay.
    Sembrar(c, {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('Z', '0')"_s});
    EXPECT_TRUE(DescartarAlCerrar(c, u"0"_s, u"venta"_s, QString(), u"caja1"_s));
    EXPECT_EQ(Filas(u"SELECT COUNT(*) FROM serieaux WHERE FolioTabla='0'"_s), 1);
}
