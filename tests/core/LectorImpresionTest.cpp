/*
 * Checks how LectorImpresion picks and orders rows of the `impresion` table. Each test starts from
 * an empty table, inserts rows with Fila, reads them back through the reader and compares the
 * field names that Campos extracts. Rows that must be left out usually get row 0, so that they
 * would come first and show up if a filter let them through.
 */
#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/impresion/LectorImpresion.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class LectorImpresionTest : public ::testing::Test
{
protected:
    // Rows already in the table of a new database would mix with those of the test.
    void SetUp() override { ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM impresion"_s)); }

    // Sector, type, enabled, field, column, row; the key and format as given.
    void Fila(const QString& formulario, int forma, const QString& sector, int activado,
              const QString& campo, double columna, double fila)
    {
        // An ASSERT inside a helper leaves only the helper: a failed insert is reported, but the
        // test goes on.
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
            u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Columna, "
            "Fila) VALUES (?, ?, ?, 'Valor', ?, ?, ?, ?)"_s,
            {formulario, forma, sector, activado, campo, columna, fila}));
    }

    // A read that gives no value becomes an empty list. The lists expected in these tests are not
    // empty, so such a read still fails the comparison.
    static QStringList Campos(const std::optional<QList<FilaImpresion>>& filas)
    {
        QStringList campos;
        for (const FilaImpresion& fila : filas.value_or(QList<FilaImpresion>{}))
            campos.append(fila.Campo);
        return campos;
    }

    // Must stay declared before `lector`, which is built from its connection.
    BaseDePrueba bd{VersionActual};
    LectorImpresion lector{bd.ConexionPrueba()};
};

// The form name matches in any case, but sector and field match exactly. Pairs that differ only in
// case, such as "Cuerpo" and "cuerpo", are therefore separate rows with separate results.
TEST_F(LectorImpresionTest, LaClaveSinMayusculasYLoDemasExacto)
{
    Fila(u"caja"_s, 1, u"Encabezado"_s, 1, u"titulo"_s, 1, 1);
    Fila(u"caja"_s, 1, u"encabezado"_s, 1, u"minusculas"_s, 1, 0);
    Fila(u"caja"_s, 2, u"Encabezado"_s, 1, u"otra forma"_s, 1, 0);
    Fila(u"venta"_s, 1, u"Cuerpo"_s, 1, u"cuerpo"_s, 1, 0);
    Fila(u"venta"_s, 1, u"cuerpo"_s, 1, u"no es cuerpo"_s, 0, 0);
    Fila(u"venta"_s, 1, u"Cuerpo"_s, 0, u"apagada"_s, 0, 0);
    Fila(u"venta"_s, 1, u"Configurar"_s, 1, u"NoArticulos"_s, 20, 0);
    Fila(u"venta"_s, 1, u"configurar"_s, 1, u"NoArticulos"_s, 99, 0);
    Fila(u"venta"_s, 1, u"Configurar"_s, 0, u"noarticulos"_s, 7, 0);

    EXPECT_EQ(Campos(lector.Sector(u"Caja"_s, 1, u"Encabezado"_s)), QStringList{u"titulo"_s});
    EXPECT_EQ(Campos(lector.Sector(u"venta"_s, 1, u"Cuerpo"_s)), QStringList{u"cuerpo"_s});
    EXPECT_EQ(Campos(lector.Sector(u"venta"_s, 1, u"cuerpo"_s)), QStringList{u"no es cuerpo"_s});
    // Settings come back even when disabled, unlike the rows of a sector: `noarticulos` has
    // Activado 0 and is still listed.
    EXPECT_EQ(Campos(lector.Configuracion(u"VENTA"_s, 1)),
              (QStringList{u"NoArticulos"_s, u"noarticulos"_s}));
    // The limit is 20, from the exact `Configurar` and `NoArticulos`; 99 sits under another sector
    // and 7 under another field.
    EXPECT_EQ(lector.NoArticulos(u"venta"_s, 1), std::optional<qint16>(20));
    EXPECT_FALSE(lector.Ajuste(u"venta"_s, 1, u"noArticulos"_s));
    ASSERT_TRUE(lector.Ajuste(u"venta"_s, 1, u"noarticulos"_s));
    EXPECT_EQ(lector.Ajuste(u"venta"_s, 1, u"noarticulos"_s)->Activado, 0);
}

// Pie and Pagare merge into one list sorted by row, then column: (1, 3), (1, 9), (2, 5). They are
// inserted in another order, so storage order would fail.
TEST_F(LectorImpresionTest, PieYPagareEnUnaListaPorFilaYColumna)
{
    Fila(u"venta"_s, 2, u"Pie"_s, 1, u"pie 2"_s, 5, 2);
    Fila(u"venta"_s, 2, u"Pagare"_s, 1, u"pagare 1"_s, 9, 1);
    Fila(u"venta"_s, 2, u"Pie"_s, 1, u"pie 1"_s, 3, 1);
    Fila(u"venta"_s, 2, u"Pagare"_s, 0, u"pagare apagado"_s, 0, 0);
    Fila(u"venta"_s, 2, u"pagare"_s, 1, u"minusculas"_s, 0, 0);
    Fila(u"venta"_s, 2, u"Encabezado"_s, 1, u"encabezado"_s, 0, 0);
    EXPECT_EQ(Campos(lector.PieConPagare(u"venta"_s, 2)),
              (QStringList{u"pie 1"_s, u"pagare 1"_s, u"pie 2"_s}));
    EXPECT_EQ(Campos(lector.Sector(u"venta"_s, 2, u"Pie"_s)),
              (QStringList{u"pie 1"_s, u"pie 2"_s}));
}

TEST_F(LectorImpresionTest, AjustesEnElOrdenEnQueSeGuardaron)
{
    // Stored in this order; the later `No` must come last whatever the server returns.
    Fila(u"venta"_s, 1, u"Configurar"_s, 1, u"PosicionCuerpo"_s, 1, 2);
    Fila(u"venta"_s, 1, u"Configurar"_s, 1, u"Copias"_s, 0, 0);
    Fila(u"venta"_s, 1, u"Configurar"_s, 1, u"PosicionCuerpo"_s, 3, 4);
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
        u"UPDATE impresion SET No = No + 100 WHERE Campo = 'PosicionCuerpo' AND Columna = 3"_s));
    ASSERT_TRUE(
        bd.ConexionPrueba().Ejecutar(u"UPDATE impresion SET No = 1 WHERE Campo = 'Copias'"_s));
    EXPECT_EQ(Campos(lector.Configuracion(u"venta"_s, 1)),
              (QStringList{u"Copias"_s, u"PosicionCuerpo"_s, u"PosicionCuerpo"_s}));
    // Both PosicionCuerpo rows have the same name; only column 3 shows that the one with the
    // higher `No` came last.
    EXPECT_EQ(lector.Configuracion(u"venta"_s, 1)->last().Columna, 3);
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value outside 16 bits
// gives nothing instead of wrapping: 32768 does not become -32768.
TEST_F(LectorImpresionTest, ElLimiteDeArticulosEsUnEnteroDe16Bits)
{
    const struct
    {
        double columna;
        int esperado; // -99999: nothing
    } casos[] = {{15, 15}, {2.5, 2},       {3.5, 4},        {0, 0},
                 {-3, -3}, {32767, 32767}, {32768, -99999}, {-40000, -99999}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.columna);
        // Leaves a single NoArticulos row for each case, so an earlier limit cannot answer for
        // this one.
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM impresion"_s));
        Fila(u"credito"_s, 3, u"Configurar"_s, 1, u"NoArticulos"_s, caso.columna, 0);
        const auto limite = lector.NoArticulos(u"credito"_s, 3);
        if (caso.esperado == -99999)
            EXPECT_FALSE(limite);
        else
            EXPECT_EQ(limite, std::optional<qint16>(caso.esperado));
    }
    EXPECT_FALSE(lector.NoArticulos(u"credito"_s, 2));
}

// The designer's list keeps disabled rows but puts them after the enabled ones of their sector:
// "apagado" has row 0 and still follows "abajo" at row 5. Encabezado comes before Pie although Pie
// was stored first.
TEST_F(LectorImpresionTest, ListaDelDisenador)
{
    Fila(u"venta"_s, 1, u"Pie"_s, 1, u"pie"_s, 0, 0);
    Fila(u"venta"_s, 1, u"Encabezado"_s, 0, u"apagado"_s, 0, 0);
    Fila(u"venta"_s, 1, u"Encabezado"_s, 1, u"abajo"_s, 0, 5);
    Fila(u"venta"_s, 1, u"Encabezado"_s, 1, u"arriba"_s, 0, 1);
    Fila(u"venta"_s, 2, u"Encabezado"_s, 1, u"otra forma"_s, 0, 1);
    EXPECT_EQ(Campos(lector.ListaDisenador(u"VENTA"_s, 1)),
              (QStringList{u"arriba"_s, u"abajo"_s, u"apagado"_s, u"pie"_s}));
}

} // namespace
