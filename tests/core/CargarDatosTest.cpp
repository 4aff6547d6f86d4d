/*
 * Loads a table of keys and values into global settings and checks which values are taken and
 * which are left as they were. Each test writes its rows first and then calls CargarDatos, which
 * keeps the rows in RsDato; BuscarDato searches that copy and not the table. A setting whose row
 * is absent or unusable keeps its previous value, so several tests set one beforehand.
 */
#include <gtest/gtest.h>

#include "core/CargarDatos.h"
#include "core/modModulo.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class CargarDatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
            u"CREATE TABLE dato (Dato varchar(50) NOT NULL PRIMARY KEY, Valor text, "
            "Descripcion text) DEFAULT CHARSET=utf8"_s));
        sesion = std::make_unique<SesionDePrueba>(bd);
    }

    // REPLACE overwrites a row with the same key, so a test may set a key twice. A failed
    // assertion here leaves this helper but does not stop the calling test.
    void Poner(const QString& clave, const QVariant& valor)
    {
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
            u"REPLACE INTO dato VALUES (?, ?, 'Numero - prueba')"_s, {clave, valor}));
    }

    BaseDePrueba bd;
    // Created in SetUp once the table exists, and destroyed before the database declared above it.
    std::unique_ptr<SesionDePrueba> sesion;
};

TEST(NumeroDeDatoTest, ConvierteRedondeaYRechaza)
{
    const struct
    {
        QVariant valor;
        int esperado; // -1: refused
    } casos[] = {
        {u"2"_s, 2},     {u" 3 "_s, 3},    {u"2.5"_s, 2},  {u"3.5"_s, 4},    {u"2.4"_s, 2},
        {u"255"_s, 255}, {u"-1"_s, -1},    {u"300"_s, -1}, {u"255.5"_s, -1}, {u""_s, -1},
        {u"dos"_s, -1},  {QVariant(), -1}, {u"0"_s, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor.toString());
        const auto numero = NumeroDeDato(caso.valor);
        if (caso.esperado < 0)
            EXPECT_FALSE(numero.has_value());
        else
            EXPECT_EQ(numero.value_or(0), caso.esperado);
    }
}

TEST_F(CargarDatosTest, CargaLasClavesExactasYDejaLasQueNoSirven)
{
    Poner(u"DecMoneda"_s, u"2"_s);
    Poner(u"DecCant"_s, u"300"_s);
    Poner(u"DecPorc"_s, u""_s);
    Poner(u"decmoneda_"_s, u"7"_s);
    Poner(u"P1"_s, u"Público"_s);
    Poner(u"ImgImpresiones"_s, u"logo.jpg"_s);
    Poner(u"Iva"_s, u"16"_s);
    // A value unlike both 0 and the 300 in the table, so that keeping it can be told from
    // resetting it.
    modModulo::DecCant = 3;

    CargarDatos();
    EXPECT_EQ(modModulo::DecMoneda, 2);
    EXPECT_EQ(modModulo::DecCant, 3); // out of range: kept
    EXPECT_EQ(modModulo::DecPorc, 0); // empty: kept
    EXPECT_EQ(modModulo::P1, u"Público"_s);
    EXPECT_EQ(modModulo::LogoImpresiones, u"logo.jpg"_s);
    EXPECT_EQ(modModulo::Iva, u"16"_s);
    // Rows with refused values or unknown keys count as well: all seven are kept.
    EXPECT_EQ(modModulo::RsDato.NumeroRegistros(), 7);
}

TEST_F(CargarDatosTest, UnaClaveEnMinusculasNoEsLaMisma)
{
    // The table's key refuses two keys that differ only in case, so this is the only row.
    Poner(u"decmoneda"_s, u"4"_s);
    CargarDatos();
    EXPECT_EQ(modModulo::DecMoneda, 0);
    // The lookup compares case even though the table's own key does not.
    EXPECT_FALSE(BuscarDato(u"DecMoneda"_s).has_value());
    EXPECT_EQ(BuscarDato(u"decmoneda"_s).value_or(QString()), u"4"_s);
}

TEST_F(CargarDatosTest, ElConjuntoEsUnaFotoHastaLaSiguienteCarga)
{
    Poner(u"P3"_s, u"Mayoreo"_s);
    Poner(u"Empresa"_s, u"Abarrotes Doña Lupe"_s);
    CargarDatos();
    ASSERT_TRUE(
        bd.ConexionPrueba().Ejecutar(u"UPDATE dato SET Valor='Otra' WHERE Dato='Empresa'"_s));
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM dato WHERE Dato='P3'"_s));
    EXPECT_EQ(BuscarDato(u"Empresa"_s).value_or(QString()), u"Abarrotes Doña Lupe"_s);
    EXPECT_FALSE(BuscarDato(u"NoExiste"_s).has_value());
    // A search that finds nothing leaves the set at its end.
    EXPECT_TRUE(modModulo::RsDato.Eof());

    // The next load (a company switch) sees the change; P3, now missing, keeps its caption.
    CargarDatos();
    EXPECT_EQ(BuscarDato(u"Empresa"_s).value_or(QString()), u"Otra"_s);
    EXPECT_EQ(modModulo::P3, u"Mayoreo"_s);
}

TEST_F(CargarDatosTest, SinTablaNoCambiaNada)
{
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DROP TABLE dato"_s));
    // Set by hand so that a failed load that cleared the settings would show.
    modModulo::DecMoneda = 2;
    CargarDatos();
    EXPECT_EQ(modModulo::DecMoneda, 2);
}

} // namespace
