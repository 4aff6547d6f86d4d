/*
 * Drives ReglasProducto through an in-memory set of product boxes and compares the texts left in
 * them. Correr clears the boxes and the profile's skip flag, builds fresh rules, then plays a box
 * step as text, Cambio and Salir, in that order, and collects the refusals. Revisar runs a table
 * of accepted cases through Correr, while the refusal tests go on using campos and reglas after it
 * returns. The catalogue profile works on the shared modModulo::OmitirComando, the quick
 * registration on the fixture's own propia.
 */
#include <gtest/gtest.h>

#include <map>

#include <QStringList>

#include "catalogs/ReglasProducto.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

using R = ReglasProducto;

// The boxes of a product window as plain texts: what the binder gives the rules.
class Campos : public TextosCampos
{
public:
    QString Texto(int indice) const override
    {
        // A lookup with find keeps the method const and adds no entry, so a box that was not set
        // reads as an empty text.
        const auto it = textos.find(indice);
        return it == textos.end() ? QString() : it->second;
    }
    void PonerTexto(int indice, const QString& texto) override { textos[indice] = texto; }
    bool EnLista(int indice, const QString& texto) const override
    {
        const auto it = listas.find(indice);
        return it != listas.end() && it->second.contains(texto);
    }
    // The index operator creates the list on its first text, so a list need not be seeded before
    // the rules add to it.
    void AgregarALista(int indice, const QString& texto) override { listas[indice].append(texto); }

    std::map<int, QString> textos;
    std::map<int, QStringList> listas;
};

// A box typed into and left, as the user does it: the change handler first.
struct Paso
{
    // A negative value is not a box: Correr then calls Registrado and ignores the text.
    int indice;
    QString texto;
};

// A row of the table: the steps, then the boxes to look at.
struct Caso
{
    const char* nombre;
    std::vector<Paso> pasos;
    std::map<int, QString> esperado;
};

class ReglasProductoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The decimals are shared static settings, and the expected texts such as 15.00 and
        // 1,500.00 hold only with two of them.
        modModulo::DecMoneda = 2;
        modModulo::DecPorc = 2;
        modModulo::DecCant = 2;
    }

    // A cleared window of the profile, then `pasos`; the refusals seen on the way.
    std::vector<Rechazo> Correr(R::Perfil perfil, const std::vector<Paso>& pasos)
    {
        campos = Campos();
        // A reference, not a copy: the tests read the flag after Correr to see that a refusal has
        // set it.
        bool& omitir = perfil == R::Perfil::Catalogo ? modModulo::OmitirComando : propia;
        omitir = false;
        // Building the rules anew drops what the previous case left in them, such as a
        // registration already announced.
        reglas.emplace(perfil, campos, omitir);
        for (int i : {5, 7, 9, 11, 13, 15, 21})
            campos.textos[i] = u"0.00"_s;
        // The markups sit one index below the prices they belong to: 8 with 9, 10 with 11, 12 with
        // 13 and 14 with 15.
        for (int i : {8, 10, 12, 14})
            campos.textos[i] = u"0.00"_s;
        std::vector<Rechazo> rechazos;
        for (const Paso& paso : pasos) {
            if (paso.indice >= 0) {
                // The text goes in before Cambio and Salir, since both get only the index and have
                // to read the box through campos.
                campos.PonerTexto(paso.indice, paso.texto);
                reglas->Cambio(paso.indice);
                if (std::optional<Rechazo> rechazo = reglas->Salir(paso.indice))
                    rechazos.push_back(*rechazo);
            } else {
                reglas->Registrado();
            }
        }
        return rechazos;
    }

    QString T(int indice) const { return campos.Texto(indice); }

    void Revisar(R::Perfil perfil, const std::vector<Caso>& casos)
    {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            // A refused step fails the case even when the boxes end up as expected.
            EXPECT_TRUE(Correr(perfil, caso.pasos).empty());
            for (const auto& [indice, texto] : caso.esperado)
                EXPECT_EQ(T(indice), texto) << "Dato(" << indice << ")";
        }
    }

    Campos campos;
    bool propia = false;
    std::optional<ReglasProducto> reglas;
};

const Paso registro{-1, {}};

// In this profile a derived price or markup is written without padding: price 1 of 80 with a
// markup of 25 gives 80 * 1.25 = "100", and price 3 of 120 over 80 gives the markup "50". Box 21
// follows price 1, and boxes 5 and 15 mirror each other. Derived values round half to even, so 1 *
// 1.125 becomes 1.12, while the money format of box 22 takes 1.005 up to 1.01.
TEST_F(ReglasProductoTest, CatalogoDerivaPreciosYPorcentajesSinFormato)
{
    const std::vector<Caso> casos = {
        {"markup 2 gives price 2", {{7, u"80"_s}, {8, u"25"_s}}, {{9, u"100"_s}, {21, u"80"_s}}},
        {"price 3 gives markup 3", {{7, u"80"_s}, {11, u"120"_s}}, {{10, u"50"_s}}},
        {"half to even", {{7, u"1"_s}, {8, u"12.5"_s}}, {{9, u"1.12"_s}}},
        {"markup rounded", {{7, u"3"_s}, {9, u"4"_s}}, {{8, u"33.33"_s}}},
        {"an emptied price takes price 1",
         {{7, u"80"_s}, {12, u"30"_s}, {13, QString()}},
         {{12, u"0.00"_s}, {13, u"80"_s}}},
        {"price 1 at 0 derives nothing",
         {{7, u"0"_s}, {8, u"25"_s}, {11, u"120"_s}},
         {{9, u"0.00"_s}, {10, u"0.00"_s}}},
        {"the general price fills prices 1 to 4",
         {{7, u"0"_s}, {10, u"15"_s}, {5, u"50"_s}},
         {{5, u"50"_s},
          {7, u"50"_s},
          {9, u"50"_s},
          {11, u"50"_s},
          {13, u"50"_s},
          {15, u"50"_s},
          {10, u"15"_s},
          {21, u"50"_s}}},
        {"the general price with price 1 set",
         {{7, u"10"_s}, {5, u"50"_s}},
         {{7, u"10"_s}, {9, u"0.00"_s}, {15, u"50"_s}}},
        {"arithmetic in a quantity", {{23, u"12+3"_s}}, {{23, u"15.00"_s}}},
        {"zero quantity", {{23, u"0"_s}}, {{23, u"1.00"_s}}},
        {"negative quantity", {{23, u"-3"_s}}, {{23, u"1.00"_s}}},
        {"no number in a quantity", {{23, u"abc"_s}}, {{23, u"1.00"_s}}},
        {"empty quantity", {{24, QString()}}, {{24, u"1.00"_s}}},
        {"arithmetic in price 1", {{7, u"10*3"_s}}, {{7, u"30"_s}, {21, u"30"_s}}},
        {"stock formatted", {{2, u"1500"_s}}, {{2, u"1,500.00"_s}}},
        {"money formatted", {{22, u"1.005"_s}}, {{22, u"1.01"_s}}},
        {"mirror back", {{15, u"7"_s}}, {{5, u"7"_s}}},
        {"a barcode already typed stays",
         {{0, u"750"_s}, {R::CmbCodigo, u"A1"_s}},
         {{0, u"750"_s}}},
        {"an empty barcode takes the code", {{R::CmbCodigo, u"A1"_s}}, {{0, u"A1"_s}}},
    };
    Revisar(R::Perfil::Catalogo, casos);
}

TEST_F(ReglasProductoTest, CatalogoRechazaYSeOmiteUnaVez)
{
    for (const Paso paso : {Paso{8, u"abc"_s}, Paso{23, u"5kg"_s}, Paso{7, u"1,2"_s}}) {
        SCOPED_TRACE(paso.texto.toStdString());
        // Price 1 is set first, so the markup has something to work on; in the last case the step
        // itself replaces the 80 in box 7.
        const std::vector<Rechazo> rechazos = Correr(R::Perfil::Catalogo, {{7, u"80"_s}, paso});
        ASSERT_EQ(rechazos.size(), 1u);
        EXPECT_EQ(rechazos[0], (Rechazo{TextoCampoNumerico, paso.indice}));
        // A refused text is wiped, so the box cannot keep a value that was not accepted.
        EXPECT_EQ(T(paso.indice), QString());
        EXPECT_TRUE(modModulo::OmitirComando);
        // The box the user moved to does nothing once: its bad value stays unchecked.
        campos.PonerTexto(10, u"xyz"_s);
        // This call uses up the flag instead of checking the box, which is why the same text is
        // refused by the second call below.
        EXPECT_FALSE(reglas->Salir(10));
        EXPECT_EQ(T(10), u"xyz"_s);
        EXPECT_FALSE(modModulo::OmitirComando);
        EXPECT_TRUE(reglas->Salir(10));
    }
}

// Here the numeric boxes are padded to two decimals, the one just typed as well as the derived
// one. A price under price 1 gives a negative markup: (8 - 10) / 10 is -20.00. The general price
// fills prices 1 to 4 when price 1 is 0, or the first time after Registrado. In the last of those
// cases 25 overwrites the 10, but the later 30 reaches only box 15, so box 9 stays at 25.00.
TEST_F(ReglasProductoTest, RegistroRapidoFormateaTodoYSigueAlPrecioGeneral)
{
    const std::vector<Caso> casos = {
        {"markup 2 gives price 2",
         {{7, u"10"_s}, {8, u"50"_s}},
         {{7, u"10.00"_s}, {9, u"15.00"_s}}},
        {"price 3 gives markup 3",
         {{7, u"10"_s}, {11, u"12"_s}},
         {{10, u"20.00"_s}, {11, u"12.00"_s}}},
        {"a price below price 1", {{7, u"10"_s}, {13, u"8"_s}}, {{12, u"-20.00"_s}}},
        {"an emptied price 5",
         {{7, u"10"_s}, {15, QString()}},
         {{14, u"0.00"_s}, {15, u"10.00"_s}, {5, u"10.00"_s}}},
        {"a markup of 100", {{7, u"10"_s}, {8, u"100"_s}}, {{8, u"100.00"_s}, {9, u"20.00"_s}}},
        {"the general price with price 1 at 0",
         {{5, u"25"_s}},
         {{5, u"25.00"_s},
          {7, u"25.00"_s},
          {9, u"25.00"_s},
          {11, u"25.00"_s},
          {13, u"25.00"_s},
          {15, u"25.00"_s},
          {8, u"0.00"_s}}},
        {"the general price with price 1 set",
         {{7, u"10"_s}, {5, u"25"_s}},
         {{7, u"10.00"_s}, {9, u"0.00"_s}, {15, u"25.00"_s}}},
        {"the first general price after a registration",
         {{7, u"10"_s}, registro, {5, u"25"_s}},
         {{7, u"25.00"_s}, {9, u"25.00"_s}, {13, u"25.00"_s}}},
        {"only the first one",
         {{7, u"10"_s}, registro, {5, u"25"_s}, {7, u"10"_s}, {5, u"30"_s}},
         {{7, u"10.00"_s}, {9, u"25.00"_s}, {15, u"30.00"_s}}},
        {"quantities",
         {{25, u"abc"_s}, {24, u"12*3+5"_s}, {23, u"-3"_s}},
         {{25, u"1.00"_s}, {24, u"41.00"_s}, {23, u"1.00"_s}}},
        {"points formatted", {{20, u"1500"_s}}, {{20, u"1,500.00"_s}}},
        {"text kept", {{16, u"PIEZA"_s}, {1, u"Té"_s}}, {{16, u"PIEZA"_s}, {1, u"Té"_s}}},
        {"the code goes to an empty barcode", {{R::CmbCodigo, u"P-010"_s}}, {{0, u"P-010"_s}}},
    };
    Revisar(R::Perfil::RegistroRapido, casos);
    EXPECT_FALSE(modModulo::OmitirComando);
}

// The limit is tested on the result of the arithmetic: 50*3 is refused as 150. A markup of 100
// passes in the table above, so 101 is the first whole number over the limit.
TEST_F(ReglasProductoTest, RegistroRapidoRechazaConSuMensaje)
{
    const struct
    {
        Paso paso;
        QString mensaje;
    } casos[] = {
        {{8, u"101"_s}, TextoMayorA100},
        {{19, u"50*3"_s}, TextoMayorA100},
        {{9, u"abc"_s}, TextoCampoNumerico},
        {{25, u"5abc"_s}, TextoCampoNumerico},
        {{0, QString()}, TextoCampoVacio},
        {{1, QString()}, TextoCampoVacio},
        {{R::CmbCodigo, QString()}, TextoCampoVacio},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.paso.texto.toStdString() + " in " + std::to_string(caso.paso.indice));
        const std::vector<Rechazo> rechazos = Correr(R::Perfil::RegistroRapido, {caso.paso});
        ASSERT_EQ(rechazos.size(), 1u);
        EXPECT_EQ(rechazos[0], (Rechazo{caso.mensaje, caso.paso.indice}));
        EXPECT_EQ(T(caso.paso.indice), QString());
        // Its own flag, not the main window's; the focus coming back is not a second check.
        EXPECT_TRUE(propia);
        EXPECT_FALSE(modModulo::OmitirComando);
        // Box 1 is empty here and would be refused with TextoCampoVacio if it were checked; the
        // empty result shows that the flag swallowed this call.
        EXPECT_FALSE(reglas->Salir(1));
        EXPECT_FALSE(propia);
    }
}

TEST_F(ReglasProductoTest, UnaClasificacionEscritaEntraEnSuLista)
{
    // Run with no steps just to build the rules. It has to come before the list is seeded, because
    // it replaces campos.
    Correr(R::Perfil::Catalogo, {});
    campos.listas[R::CmbGrupo] = {u"Abarrotes"_s};
    // The known text and the repeated one add nothing, while the empty text counts as a new entry
    // and is added once.
    for (const QString& texto : {u"Abarrotes"_s, u"Lácteos"_s, u"Lácteos"_s, QString()}) {
        campos.PonerTexto(R::CmbGrupo, texto);
        EXPECT_FALSE(reglas->Salir(R::CmbGrupo));
    }
    EXPECT_EQ(campos.listas[R::CmbGrupo], (QStringList{u"Abarrotes"_s, u"Lácteos"_s, QString()}));
    EXPECT_TRUE(campos.listas[R::CmbTipo].isEmpty());
}

} // namespace
