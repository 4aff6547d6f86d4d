/*
 * Checks which texts pass as the column list of a SELECT. ElementosListaColumnas splits a text at
 * its outer commas or gives nothing when it finds something forbidden, and EsListaColumnas also
 * demands that no item be empty. Accepted lists are then run on a real server against `doc`, so
 * that the rules agree with its SQL; rejected ones are only passed to the two functions.
 */
#include <gtest/gtest.h>

#include "core/db/Conexion.h"
#include "core/db/ListaColumnas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class ListaColumnasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The columns include a name with a space, which needs backticks, and a date and a number
        // for the functions used in the lists.
        ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE doc (Folio VARCHAR(20), Fecha DATETIME, "
                               "`Nombre raro` VARCHAR(20), Total DOUBLE)"_s));
        ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE victima (n INT)"_s));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO doc VALUES ('F1', '2026-03-04 10:00', 'x', 10)"_s));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO victima VALUES (1)"_s));
    }

    // Must stay declared before `c`, which refers to the connection it holds.
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
};

TEST_F(ListaColumnasTest, LasListasDeColumnasPasanYCorrenEnElServidor)
{
    struct Caso
    {
        QString lista;
        QStringList elementos;
    };
    // Commas inside parentheses, quotes or backticks do not split, and each item keeps its text
    // unchanged. FROM is allowed inside EXTRACT or SUBSTRING, and comment marks are allowed inside
    // quotes. `- -1` passes because the space keeps the two signs from forming a comment.
    const Caso casos[] = {
        {u"Folio"_s, {u"Folio"_s}},
        {u"DATE_FORMAT(Fecha,'%d/%m/%Y') AS Fecha, Folio AS F"_s,
         {u"DATE_FORMAT(Fecha,'%d/%m/%Y') AS Fecha"_s, u"Folio AS F"_s}},
        {u"`Nombre raro` AS `Otro ``nombre`` `,doc.Total"_s,
         {u"`Nombre raro` AS `Otro ``nombre`` `"_s, u"doc.Total"_s}},
        {u"CONCAT(Folio, ',', 'it''s', \"a\\\"b\") AS Texto, ROUND(Total, 2) AS T"_s,
         {u"CONCAT(Folio, ',', 'it''s', \"a\\\"b\") AS Texto"_s, u"ROUND(Total, 2) AS T"_s}},
        {u"EXTRACT(YEAR FROM Fecha) AS Anio, SUBSTRING(Folio FROM 1 FOR 1) AS L"_s,
         {u"EXTRACT(YEAR FROM Fecha) AS Anio"_s, u"SUBSTRING(Folio FROM 1 FOR 1) AS L"_s}},
        {u"IF(Total > 5, 'mucho -- # /* */', 'poco') AS Cuanto, Total - -1 AS M"_s,
         {u"IF(Total > 5, 'mucho -- # /* */', 'poco') AS Cuanto"_s, u"Total - -1 AS M"_s}},
        {u"Folio AS Año"_s, {u"Folio AS Año"_s}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.lista.toStdString());
        const std::optional<QStringList> elementos = ElementosListaColumnas(caso.lista);
        ASSERT_TRUE(elementos);
        EXPECT_EQ(*elementos, caso.elementos);
        EXPECT_TRUE(EsListaColumnas(caso.lista));
        // The derived table makes the server parse the list and resolve its columns. The count is
        // 1 because `doc` has one row; a query that fails does not give 1, and its error is
        // printed.
        EXPECT_EQ(
            c.ValorEscalar(u"SELECT COUNT(*) FROM (SELECT "_s + caso.lista + u" FROM doc) x"_s)
                .toInt(),
            1)
            << c.UltimoError().Mensaje.toStdString();
    }
}

TEST_F(ListaColumnasTest, LoQueNoEsUnaListaDeColumnasSeRechazaAntesDeLlegarAlServidor)
{
    // Each text breaks one rule or more: a semicolon, a comment, an open quote or parenthesis, a
    // clause or subquery, a placeholder or a brace. The parentheses that excuse FROM in EXTRACT do
    // not excuse it in `(SELECT n FROM victima)`.
    const QString casos[] = {
        u"Folio; DELETE FROM victima"_s,
        u"Folio FROM doc; DELETE FROM victima; -- "_s,
        u"Folio FROM doc; DELETE FROM victima; #"_s,
        u"'a;b' AS x"_s, // a ";" even quoted
        u"Folio -- comentario"_s,
        u"Folio # comentario"_s,
        u"Folio /* comentario */"_s,
        u"Folio /*!50000 , 1 */"_s,
        u"Folio AS 'abierta"_s,
        u"Folio AS \"abierta"_s,
        u"Folio AS `abierta"_s,
        u"CONCAT('a\\', Folio"_s, // the backslash keeps the quote open
        u"`a\\` AS x"_s,
        u"ROUND(Total, 2"_s,
        u"Total) AS x"_s,
        u"Folio FROM doc UNION SELECT n FROM victima"_s,
        u"1 INTO OUTFILE '/tmp/x'"_s,
        u"(SELECT n FROM victima) AS x"_s,
        u"Folio FROM doc WHERE 1"_s,
        u"Folio ORDER BY 1"_s,
        u"Folio LIMIT 1"_s,
        u"Folio = ? AS x"_s,
        u"{fn NOW()} AS x"_s,
    };
    for (const QString& caso : casos) {
        SCOPED_TRACE(caso.toStdString());
        EXPECT_FALSE(ElementosListaColumnas(caso));
        EXPECT_FALSE(EsListaColumnas(caso));
    }
    // Empty items are lists, but not a list of columns.
    EXPECT_EQ(ElementosListaColumnas(u"Folio,,Total,"_s),
              (QStringList{u"Folio"_s, QString(), u"Total"_s, QString()}));
    // Splitting "Folio," gives "Folio" and an empty item, which is enough to refuse it here; a
    // blank text is refused as well.
    for (const QString& vacio : {QString(), u" "_s, u"Folio,"_s, u",Folio"_s}) {
        SCOPED_TRACE(vacio.toStdString());
        EXPECT_FALSE(EsListaColumnas(vacio));
    }
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM victima"_s).toInt(), 1);
}

} // namespace
