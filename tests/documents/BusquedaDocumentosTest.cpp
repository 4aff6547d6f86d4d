#include <gtest/gtest.h>

#include "core/ventanas/CondicionFiltro.h"
#include "documents/BusquedaDocumentos.h"

using namespace Qt::StringLiterals;

namespace {

// The fixed columns come first; the last one is the configurable part that each constructor below
// receives.
const QString columnas = u"Control_Documento,Estado_Documento,No_Documento,"
                         "CONCAT(Nombre_Documento,'   ',Folio_Documento) AS Folio,"
                         "NombreCliente AS Nombre"_s;

TEST(BusquedaDocumentosTest, SentenciasDeConsultaYDeImportacion)
{
    // Looking up credits reads one table, binds the type as a value and keeps only documents with
    // an empty state.
    const BusquedaDocumentos consulta(true, u"credito"_s, u"NombreCliente AS Nombre"_s);
    EXPECT_EQ(consulta.ColumnasBusqueda(), columnas);
    EXPECT_EQ(consulta.ConsultaComplementaria(), QString());
    const SentenciaBusqueda lista = consulta.Lista(100);
    EXPECT_EQ(lista.sql,
              u"SELECT 'documento' AS Tabla_Documento,"_s + columnas
                  + u" FROM documento WHERE Nombre_Documento=? AND "
                    "Estado_Documento='' GROUP BY No_Documento ORDER BY "
                    "No_Documento DESC LIMIT 100"_s);
    EXPECT_EQ(lista.valores, QVariantList{u"credito"_s});

    // Importing into an invoice accepts sales that are neither cancelled nor already invoiced,
    // from two tables. Its condition holds literals, so the plain list binds no values.
    const BusquedaDocumentos factura(false, u"factura"_s, u"NombreCliente AS Nombre"_s);
    const QString condicion = u"Estado_Documento<>'Cancelado' AND ((Nombre_Documento='venta' "
                              "AND Estado_Documento NOT LIKE 'Facturado%'))"_s;
    EXPECT_EQ(factura.CondicionBusqueda(), condicion);
    // One parenthesised half of the union, including the space that follows it. The order and the
    // limit come after both halves and so apply to the joined result.
    const auto parte = [&](const QString& tabla, const QString& having) {
        return u"(SELECT '"_s + tabla + u"' AS Tabla_Documento,"_s + columnas + u" FROM "_s + tabla
            + u" WHERE "_s + condicion + u" GROUP BY No_Documento"_s + having + u") "_s;
    };
    EXPECT_EQ(factura.Lista(7).sql,
              parte(u"documentoventa"_s, {}) + u"UNION "_s + parte(u"documento"_s, {})
                  + u"ORDER BY Control_Documento DESC LIMIT 7"_s);

    // Mostrar Todos: the filter after each grouping, its values once per part, no limit.
    const FiltroLista filtro = FiltroLista::Construir({{u"Folio"_s, 12}, {u"Nombre"_s, 12}},
                                                      {QString(), u"o'b"_s}, ReglasFiltro{});
    const CondicionFiltro condicionFiltro = CondicionFiltro::De(filtro);
    const SentenciaBusqueda todos = factura.Todos(condicionFiltro, 7);
    // The Folio filter text is empty and adds no clause, so only Nombre is compared. HAVING can
    // use that alias, while WHERE could not.
    const QString having = u" HAVING `Nombre` LIKE ? ESCAPE '!'"_s;
    EXPECT_EQ(todos.sql,
              parte(u"documentoventa"_s, having) + u"UNION "_s + parte(u"documento"_s, having)
                  + u"ORDER BY Control_Documento DESC"_s);
    // The clause stands in both halves, so its value is bound twice. The apostrophe needs no
    // escaping because it travels as a value.
    EXPECT_EQ(todos.valores, (QVariantList{u"%o'b%"_s, u"%o'b%"_s}));
    // The type comes before the filter value because WHERE stands before HAVING in the statement.
    EXPECT_EQ(consulta.Todos(condicionFiltro, 7).valores, (QVariantList{u"credito"_s, u"%o'b%"_s}));
    EXPECT_EQ(factura.Todos(CondicionFiltro{}, 9).sql, factura.Lista(9).sql);

    // The key has the same form as the Folio column, type and folio with three spaces between
    // them, so a list cell can be passed as it is.
    const SentenciaBusqueda lineas =
        BusquedaDocumentos::Lineas(u"Codigo,Cantidad"_s, u"venta   N'1"_s);
    EXPECT_EQ(lineas.sql,
              u"SELECT Codigo,Cantidad FROM documentodescripcion WHERE "
              "CONCAT(Documento,'   ',Folio)=?"_s);
    EXPECT_EQ(lineas.valores, QVariantList{u"venta   N'1"_s});
}

// A date typed in full into a text column compares the text; anything else there is contained.
TEST(BusquedaDocumentosTest, FechaCompletaEnColumnaDeTexto)
{
    ReglasFiltro reglas;
    reglas.fechaCompletaEnTexto = true;
    reglas.comodinesLike = true;
    const struct
    {
        QString texto;
        QString clausula;
        QVariant valor;
    } casos[] = {
        {u" 04/03/2026 "_s, u" HAVING `Fecha` = ?"_s, u"04/03/2026"_s},
        {u"4/3/2026"_s, u" HAVING `Fecha` LIKE ? ESCAPE '!'"_s, u"%4/3/2026%"_s},
        {u"31/02/2026"_s, u" HAVING `Fecha` LIKE ? ESCAPE '!'"_s, u"%31/02/2026%"_s},
        {u"2026-03-04"_s, u" HAVING `Fecha` LIKE ? ESCAPE '!'"_s, u"%2026-03-04%"_s},
    };
    // Only the first text is compared by equality, after trimming its spaces. "4/3/2026" lacks the
    // two-digit day and month, 31/02/2026 is no real date and "2026-03-04" has another order, so
    // those three are searched as contained text.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        // 12 is SQL_VARCHAR, as the server describes a formatted date.
        const CondicionFiltro c =
            CondicionFiltro::De(FiltroLista::Construir({{u"Fecha"_s, 12}}, {caso.texto}, reglas));
        EXPECT_EQ(c.clausula, caso.clausula);
        EXPECT_EQ(c.valores, QVariantList{caso.valor});
    }
}

} // namespace
