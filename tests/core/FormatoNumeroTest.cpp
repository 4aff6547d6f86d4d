/*
 * Checks the exact text that numbers take for display and for plain values, and the reading of
 * typed text back into a number. The tests mostly run tables of values through FormatoNumero,
 * FormatoDerivado or LeerNumero and compare whole strings or optionals. Two of them replace the
 * process-wide default QLocale with a German one and put the former one back at the end, so later
 * tests keep the machine's own.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"

using namespace Qt::StringLiterals;

namespace {

TEST(FormatoNumeroTest, GruposDeMexicoSeaCualSeaElIdiomaDeLaMaquina)
{
    struct Caso
    {
        double valor;
        int decimales;
        QString texto;
    };
    // A result that rounds to zero loses its sign, so -0.001 gives 0.00. Rounding can also add a
    // group: 999.995 without decimals becomes 1,000.
    const Caso casos[] = {
        {150.5, 2, u"150.50"_s},
        {1234.5, 2, u"1,234.50"_s},
        {1234567.891, 2, u"1,234,567.89"_s},
        {-1234.5, 2, u"-1,234.50"_s},
        {0, 2, u"0.00"_s},
        {-0.001, 2, u"0.00"_s},
        {999.995, 0, u"1,000"_s},
        {100, 3, u"100.000"_s},
    };
    // A German machine writes "1.234,50"; the program never does.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(FormatoNumero(caso.valor, caso.decimales), caso.texto);
    }
    // The calls below pass no count of decimals; this shared setting is put in place before them.
    modModulo::DecMoneda = 2;
    EXPECT_EQ(FormatoMoneda(1500), u"1,500.00"_s);
    EXPECT_EQ(FormatoDinero(12.5), u"$12.50"_s);
    EXPECT_EQ(FormatoDinero(-3), u"-$3.00"_s);
    QLocale::setDefault(antes);
}

TEST(FormatoNumeroTest, RedondeaLaFormaDecimalNoElValorBinario)
{
    struct Caso
    {
        double valor;
        int decimales;
        QString formateado; // half away from zero, grouped
        QString derivado;   // half to even, plain, no trailing zeros
    };
    // The double for 1.005 lies just below it, yet 1.01 is expected, so the tie is judged on the
    // decimal digits. The derived form sends the same tie to the even digit, 1.00, written as 1.
    // 1.25000001 is past the tie, so both forms give 1.3.
    const Caso casos[] = {
        {1.005, 2, u"1.01"_s, u"1"_s},
        {1.115, 2, u"1.12"_s, u"1.12"_s},
        {1.125, 2, u"1.13"_s, u"1.12"_s},
        {1.135, 2, u"1.14"_s, u"1.14"_s},
        {1500, 2, u"1,500.00"_s, u"1500"_s},
        {-0.001, 2, u"0.00"_s, u"0"_s},
        {-1.125, 2, u"-1.13"_s, u"-1.12"_s},
        {33.3333, 2, u"33.33"_s, u"33.33"_s},
        {50, 2, u"50.00"_s, u"50"_s},
        {9.995, 2, u"10.00"_s, u"10"_s},
        {999999.5, 0, u"1,000,000"_s, u"1000000"_s},
        {2.5, 0, u"3"_s, u"2"_s},
        {1.25000001, 1, u"1.3"_s, u"1.3"_s},
        {1e-7, 3, u"0.000"_s, u"0"_s},
        {4.0 * 100 / 3 - 100, 2, u"33.33"_s, u"33.33"_s},
    };
    // Neither form may take the machine's separators.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.formateado);
        EXPECT_EQ(FormatoNumero(caso.valor, caso.decimales), caso.formateado);
        EXPECT_EQ(FormatoDerivado(caso.valor, caso.decimales), caso.derivado);
    }
    QLocale::setDefault(antes);
    // What is written back reads back as the same number.
    EXPECT_EQ(LeerNumero(FormatoNumero(1234.565, 2)), 1234.57);
}

TEST(FormatoNumeroTest, SeLeeConOSinGruposYSigno)
{
    struct Caso
    {
        QString texto;
        std::optional<double> valor;
    };
    // Commas are optional, but each must be followed by a full group of three digits, so 1,23 and
    // 12,3456 give no value.
    const Caso casos[] = {
        {u"150.50"_s, 150.5},
        {u"1,234.50"_s, 1234.5},
        {u"1234.5"_s, 1234.5},
        {u"$1,234.50"_s, 1234.5},
        {u" 12 "_s, 12},
        {u".5"_s, 0.5},
        {u"7."_s, 7},
        {u"-3.25"_s, -3.25},
        {u"$ 10"_s, 10},
        {u""_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"1,23"_s, std::nullopt},
        {u"12,3456"_s, std::nullopt},
        {u"1.234,50"_s, std::nullopt},
        {u"."_s, std::nullopt},
        {u"1e5"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(LeerNumero(caso.texto), caso.valor);
    }
}

TEST(FormatoNumeroTest, NumeroPlanoSinRuidoBinario)
{
    // The subtraction leaves slightly less than 49.7 in binary.
    EXPECT_EQ(NumeroPlano(200 - 150.3), u"49.7"_s);
    EXPECT_EQ(NumeroPlano(0), u"0"_s);
    EXPECT_EQ(NumeroPlano(-0.0), u"0"_s);
    EXPECT_EQ(NumeroPlano(1234567.25), u"1234567.25"_s);
    EXPECT_EQ(NumeroPlano(0.00001), u"0.00001"_s);
}

} // namespace
