/*
 * Checks the search for customers and suppliers against a real table. PorNombre and PorCodigo only
 * build a ConsultaEmpresas, and Consultar runs it and returns the rows, with the code in the first
 * column. A typed name is split into words that may appear in any order, while an empty text asks
 * for the latest codes instead. Customers and suppliers give the same seven columns in the same
 * order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "documents/BusquedaEmpresas.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class BusquedaEmpresasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names are chosen in pairs: 50% against 500 and A_B against AXB differ just where an
        // unescaped wildcard would match both.
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
                 "('C1', 'ANA LOPEZ'), ('C2', 'LOPEZ ANA MARIA'), ('C3', 'ANABEL CRUZ'), "
                 "('C4', '50% DESCUENTOS'), ('C5', '500 FERRETERIA'), ('C6', 'A_B SA'), "
                 "('C7', 'AXB SA')"_s});
    }

    std::vector<std::string> Codigos(const ConsultaEmpresas& consulta)
    {
        std::vector<std::string> codigos;
        // An empty optional means the query failed, which is different from a result without rows;
        // it fails the test and gives an empty list.
        const auto filas = busqueda.Consultar(consulta);
        EXPECT_TRUE(filas.has_value());
        if (filas)
            for (const QVariantList& fila : *filas)
                codigos.push_back(fila.value(0).toString().toStdString());
        return codigos;
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    BusquedaEmpresas busqueda{c, u"cliente"_s};
};

} // namespace

TEST_F(BusquedaEmpresasTest, PalabrasDelNombre)
{
    const struct
    {
        QString texto;
        std::vector<std::string> codigos;
    } casos[] = {
        {u"lopez ana"_s, {"C1", "C2"}},
        {u"  ana  "_s, {"C1", "C3", "C2"}},
        {u"ana  lopez"_s, {"C1", "C2"}}, // the empty word between two spaces matches every name
        {u"   "_s, {"C4", "C5", "C1", "C3", "C7", "C6", "C2"}},
        // Wildcards typed are plain characters.
        {u"50%"_s, {"C4"}},
        {u"a_b"_s, {"C6"}},
        {u"zzz"_s, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // The limit of 3 does not cut a search with text: the row of spaces still gives the seven
        // customers.
        EXPECT_EQ(Codigos(busqueda.PorNombre(caso.texto, 3)), caso.codigos);
    }
}

TEST_F(BusquedaEmpresasTest, TextoVacioDaLosUltimosPorCodigo)
{
    // For an empty text the limit counts, from the highest code down; without a limit the seven
    // customers come back.
    EXPECT_EQ(Codigos(busqueda.PorNombre(QString(), 3)),
              (std::vector<std::string>{"C7", "C6", "C5"}));
    EXPECT_EQ(Codigos(busqueda.PorNombre(QString(), std::nullopt)).size(), 7u);
}

TEST_F(BusquedaEmpresasTest, CodigoExactoYColumnasDeLaLista)
{
    // CR30 exists as a payment condition with price 3, so the fourth column has to come from
    // condpago through the company's own condition.
    Sembrar(c,
            {u"INSERT INTO condpago (Codigo_cond, PrecioVenta) VALUES ('CR30', 3)"_s,
             u"UPDATE cliente SET Telefono='555', CondPago='CR30', Calle='Norte 1', "
             "RegIeps='NA' WHERE Codigo_cliente='C2'"_s,
             u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, "
             "Cond_pago_proveedor, Telefono_proveedor) VALUES ('P1', 'ACME', 'CR30', '777')"_s});
    const auto filas = busqueda.Consultar(busqueda.PorCodigo(u"C2"_s));
    ASSERT_TRUE(filas && filas->size() == 1);
    QStringList valores;
    for (const QVariant& valor : filas->first())
        valores.append(valor.toString());
    EXPECT_EQ(valores.join(u"|"_s).toStdString(), "C2|555|CR30|3|LOPEZ ANA MARIA|Norte 1|NA");
    // The code is compared exactly: as a pattern, C% would have matched the seven customers.
    EXPECT_EQ(busqueda.Consultar(busqueda.PorCodigo(u"C%"_s))->size(), 0);

    BusquedaEmpresas proveedores(c, u"proveedor"_s);
    const auto proveedor = proveedores.Consultar(proveedores.PorCodigo(u"P1"_s));
    ASSERT_TRUE(proveedor && proveedor->size() == 1);
    valores.clear();
    for (const QVariant& valor : proveedor->first())
        valores.append(valor.toString());
    // The supplier's street and tax columns are empty but keep their places, hence the two closing
    // bars.
    EXPECT_EQ(valores.join(u"|"_s).toStdString(), "P1|777|CR30|3|ACME||");
}
