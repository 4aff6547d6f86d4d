/*
 * Checks the grid model over `documentoaux`: it loads the lines of one set, writes edits straight
 * back to the table, and refuses what may not or cannot be stored. `Leer` comes first in each
 * test, since it fixes the set that later edits, insertions and deletions work on. The tests
 * compare the model's answers with the rows in the database, where a line of another set shows
 * whether a change went too far.
 */
#include <gtest/gtest.h>

#include "core/db/Conexion.h"
#include "documents/ConjuntoLineas.h"
#include "documents/ModeloLineas.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class ModeloLineasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM documentoaux"_s, u"DELETE FROM serieaux"_s,
                 u"DELETE FROM pedimentoaux"_s,
                 u"INSERT INTO documentoaux (Numero, Codigo, Cantidad, FolioTabla) VALUES "
                 "(10, 'A', 1, 5), (11, 'B', 2, 5), (12, 'C', 3, 6)"_s,
                 u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '5')"_s,
                 u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '5')"_s});
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
};

} // namespace

TEST_F(ModeloLineasTest, LeeElConjuntoEnLasColumnasDeLaConsulta)
{
    // The document type decides the columns: 8 for "venta", 6 for "fechaentrega", over the same
    // table.
    ModeloLineas modelo(c, u"venta"_s);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    EXPECT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(modelo.columnCount(), 8);
    EXPECT_EQ(modelo.headerData(6, Qt::Horizontal).toString(), u"Importe"_s);
    ModeloLineas entregas(c, u"fechaentrega"_s);
    ASSERT_TRUE(entregas.Leer(u"5"_s));
    EXPECT_EQ(entregas.columnCount(), 6);
    EXPECT_EQ(entregas.headerData(4, Qt::Horizontal).toString(), u"FechaEntrega"_s);
}

TEST_F(ModeloLineasTest, EdicionLlegaSoloASuNumero)
{
    ModeloLineas modelo(c, u"venta"_s);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    // Finds the row by its number, so the test does not depend on the order in which the model
    // loads the lines.
    const int fila = modelo.NumeroDe(0) == 11 ? 0 : 1;
    ASSERT_TRUE(modelo.setData(modelo.index(fila, 3), 7));
    EXPECT_EQ(Filas(c, u"SELECT Numero, Cantidad FROM documentoaux ORDER BY Numero"_s),
              (std::vector<std::string>{"10 | 1.000000", "11 | 7.000000", "12 | 3.000000"}));
    // The key columns are not the grid's to write.
    EXPECT_FALSE(modelo.setData(modelo.index(fila, 0), 99));
    EXPECT_FALSE(modelo.setData(modelo.index(fila, 7), 6));
}

TEST_F(ModeloLineasTest, FilaNuevaLlevaElNumeroDelConjunto)
{
    ModeloLineas modelo(c, u"venta"_s);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    // The code is the one thing passed in; the set number comes from the earlier `Leer`.
    ASSERT_TRUE(modelo.InsertarFila(u"7501"_s));
    EXPECT_EQ(modelo.rowCount(), 3);
    EXPECT_EQ(
        c.ValorEscalar(u"SELECT FolioTabla FROM documentoaux WHERE Codigo='7501'"_s).toLongLong(),
        5);
}

TEST_F(ModeloLineasTest, BorrarUnaYLiberarTrasLaUltima)
{
    ModeloLineas modelo(c, u"venta"_s);
    ConjuntoLineas conjuntos(c);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    // Read before the deletion, because afterwards row 0 is a different line.
    const qint64 primero = modelo.NumeroDe(0);
    ASSERT_TRUE(modelo.BorrarFila(0));
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE Numero=?"_s, {primero})
                  .toLongLong(),
              0);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux"_s).toLongLong(), 2);
    // One line of set 5 is left, so nothing is released: the call returns false and the series row
    // stays.
    EXPECT_FALSE(conjuntos.LiberarSiVacio(u"5"_s));
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM serieaux"_s).toLongLong(), 1);

    ASSERT_TRUE(modelo.BorrarFila(0));
    EXPECT_EQ(modelo.rowCount(), 0);
    // With the last line gone, the rows that hung on the set are cleared from both side tables.
    EXPECT_TRUE(conjuntos.LiberarSiVacio(u"5"_s));
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM serieaux"_s).toLongLong(), 0);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM pedimentoaux"_s).toLongLong(), 0);
    EXPECT_EQ(
        c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=6"_s).toLongLong(), 1);
}

TEST_F(ModeloLineasTest, ColumnaBloqueadaNoSeEscribeYFormatoAlMostrar)
{
    Sembrar(c, {u"UPDATE documentoaux SET Precio=1234.5 WHERE Numero=10"_s});
    ModeloLineas modelo(c, u"venta"_s);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    const int fila = modelo.NumeroDe(0) == 10 ? 0 : 1;
    // The layout lists have one entry per column, in the order of the query: 3 is the quantity and
    // 4 the price.
    QList<bool> bloqueadas(8, false);
    bloqueadas[4] = true;
    QStringList formatos(8);
    formatos[4] = u"#,##0.00"_s;
    formatos[3] = u"#,##0"_s;
    modelo.PonerDiseno(bloqueadas, formatos);

    EXPECT_FALSE(modelo.flags(modelo.index(fila, 4)).testFlag(Qt::ItemIsEditable));
    // `flags` merely tells a view not to open an editor; `setData` can be called without it, so it
    // has to refuse by itself.
    EXPECT_FALSE(modelo.setData(modelo.index(fila, 4), 5));
    EXPECT_EQ(c.ValorEscalar(u"SELECT Precio FROM documentoaux WHERE Numero=10"_s).toDouble(),
              1234.5);
    // `data` without a role asks for the display text, the one place where the format applies.
    EXPECT_EQ(modelo.data(modelo.index(fila, 4)).toString(), u"1,234.50"_s);
    // Editing takes the stored value, not the shown text.
    EXPECT_EQ(modelo.data(modelo.index(fila, 4), Qt::EditRole).toDouble(), 1234.5);
    EXPECT_EQ(modelo.data(modelo.index(fila, 3)).toString(), u"1"_s);
    EXPECT_TRUE(modelo.flags(modelo.index(fila, 3)).testFlag(Qt::ItemIsEditable));
}

TEST_F(ModeloLineasTest, SinConjuntoNoMuestraFilasHuerfanas)
{
    Sembrar(c, {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES ('H', 0)"_s});
    ModeloLineas modelo(c, u"venta"_s);
    // Set 0 is read successfully but stays empty, although a row with that number exists. The same
    // model can load a real set afterwards.
    ASSERT_TRUE(modelo.Leer(u"0"_s));
    EXPECT_EQ(modelo.rowCount(), 0);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    EXPECT_EQ(modelo.rowCount(), 2);
}

TEST_F(ModeloLineasTest, LoQueElConjuntoNoPuedeGuardarSeRechazaConSuMensaje)
{
    struct Caso
    {
        int columna;
        QVariant valor;
        QString mensaje; // empty: written as typed
    };
    // The limit on numbers applies to their size, so -1e12 is refused as well. Text is measured in
    // characters, not bytes: the last case has 69, though its two accented letters make it 71
    // bytes in UTF-8, and it is accepted along with its quotes.
    const std::vector<Caso> casos{
        {3, u"999999999999"_s,
         u"El valor de Cantidad es demasiado grande: el máximo es 999999999.999999. Corrígelo "
         "e inténtalo de nuevo; no se guardó nada."_s},
        {4, -1e12,
         u"El valor de Precio es demasiado grande: el máximo es 999999999.999999. Corrígelo e "
         "inténtalo de nuevo; no se guardó nada."_s},
        {3, u"999999999.5"_s, QString()},
        {2, QString(71, u'd'),
         u"El campo Descripcion admite a lo más 70 caracteres y tiene 71. Acórtalo e inténtalo "
         "de nuevo; no se guardó nada."_s},
        {2, u"Taco 🌮"_s,
         u"El campo Descripcion tiene caracteres que no se pueden guardar (emojis u otros "
         "símbolos especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s},
        {2, u"Piñata \"grande\" d'Ávila"_s + QString(46, u'x'), QString()},
    };
    ModeloLineas modelo(c, u"venta"_s);
    ASSERT_TRUE(modelo.Leer(u"5"_s));
    QStringList mensajes;
    // Sender and lambda share a thread, so the message has arrived by the time `setData` returns.
    QObject::connect(&modelo, &ModeloLineas::ValorRechazado,
                     [&](const QString& mensaje) { mensajes << mensaje; });
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor.toString());
        // Cleared for each case, so the comparison below also proves that a refusal sends exactly
        // one message.
        mensajes.clear();
        const std::string antes = Filas(c, u"SELECT * FROM documentoaux ORDER BY Numero"_s).front();
        const bool escrito = modelo.setData(modelo.index(0, caso.columna), caso.valor);
        EXPECT_EQ(escrito, caso.mensaje.isEmpty());
        if (caso.mensaje.isEmpty())
            continue;
        EXPECT_EQ(mensajes, QStringList{caso.mensaje});
        EXPECT_EQ(Filas(c, u"SELECT * FROM documentoaux ORDER BY Numero"_s).front(), antes);
    }
}
