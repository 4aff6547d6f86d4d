/*
 * Checks the wording of amounts as they are printed, through one table of input text and expected
 * sentence run against ImporteConLetra. The table covers the sign, the integer words up to the
 * billions of 10^12, the decimals over 100, and the two fixed sentences for zero and for an amount
 * out of range. Each row is independent, and a failure names the amount that caused it.
 */
#include <gtest/gtest.h>

#include <QString>

#include "core/numeros/ImporteConLetra.h"

using namespace Qt::StringLiterals;

namespace {

// The amount is text and not a number because its decimals as written decide the result: "12.505"
// ends in 505/100.
struct Caso
{
    QString importe;
    QString letra;
};

TEST(ImporteConLetraTest, EscribeElImporteComoSeImprime)
{
    // Zero replaces the whole sentence, with no currency or cents. A lone "-", a null string and
    // text such as "12 pesos" give the same sentence.
    const QString cero = u"MONTO ES IGUAL A CERO."_s;
    const QString error = u"ERROR EN EL DATO INTRODUCIDO"_s;
    // Fifteen nines is the largest amount with words, and the negative one only adds MENOS. One
    // peso more gives the error text, and so does half a peso more.
    const QString maximo = u"NOVECIENTOS NOVENTA Y NUEVE BILLONES NOVECIENTOS NOVENTA Y NUEVE "
                           "MILLARDOS NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y "
                           "NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 00/100 M.N."_s;
    // A single decimal is padded on the right ("16.6" gives 60/100), while longer ones stay as
    // written ("0.001" gives 001/100); a comma works like a point, and parentheses mean negative.
    // UNO shortens before a scale word but not at the end: 21 is VEINTIUNO, 21000 is VEINTIUN MIL.
    // Below one peso no integer word appears, so "0.50" starts at PESOS.
    const Caso casos[] = {
        {u"1"_s, u"UNO PESOS 00/100 M.N."_s},
        {u"16.6"_s, u"DIECISEIS PESOS 60/100 M.N."_s},
        {u"21"_s, u"VEINTIUNO PESOS 00/100 M.N."_s},
        {u"100"_s, u"CIEN PESOS 00/100 M.N."_s},
        {u"101"_s, u"CIENTO UNO PESOS 00/100 M.N."_s},
        {u"1000"_s, u"UN MIL PESOS 00/100 M.N."_s},
        {u"1001"_s, u"UN MIL UNO PESOS 00/100 M.N."_s},
        {u"21000"_s, u"VEINTIUN MIL PESOS 00/100 M.N."_s},
        {u"100100"_s, u"CIEN MIL CIEN PESOS 00/100 M.N."_s},
        {u"1000000"_s, u"UN MILLÓN PESOS 00/100 M.N."_s},
        {u"1001000"_s, u"UN MILLÓN UN MIL PESOS 00/100 M.N."_s},
        {u"2500000.75"_s, u"DOS MILLONES QUINIENTOS MIL PESOS 75/100 M.N."_s},
        {u"31000000"_s, u"TREINTA Y UN MILLONES PESOS 00/100 M.N."_s},
        {u"1000000000"_s, u"UN MILLARDO PESOS 00/100 M.N."_s},
        {u"1001000000"_s, u"UN MILLARDO UN MILLÓN PESOS 00/100 M.N."_s},
        {u"1000000000000"_s, u"UN BILLÓN PESOS 00/100 M.N."_s},
        {u"1000100000000"_s, u"UN BILLÓN CIEN MILLONES PESOS 00/100 M.N."_s},
        {u"999999999999999"_s, maximo},
        {u"-999999999999999"_s, u"MENOS "_s + maximo},
        {u"1000000000000000"_s, error},
        {u"-1000000000000000"_s, error},
        {u"999999999999999.5"_s, error},
        {u"12"_s, u"DOCE PESOS 00/100 M.N."_s},
        {u"12."_s, u"DOCE PESOS 00/100 M.N."_s},
        {u"12,5"_s, u"DOCE PESOS 50/100 M.N."_s},
        {u"12.505"_s, u"DOCE PESOS 505/100 M.N."_s},
        {u"0.50"_s, u"PESOS 50/100 M.N."_s},
        {u"0,50"_s, u"PESOS 50/100 M.N."_s},
        {u"0.001"_s, u"PESOS 001/100 M.N."_s},
        {u"-125"_s, u"MENOS CIENTO VEINTICINCO PESOS 00/100 M.N."_s},
        {u"(12.50)"_s, u"MENOS DOCE PESOS 50/100 M.N."_s},
        {u"-0.50"_s, u"MENOS PESOS 50/100 M.N."_s},
        {u"0"_s, cero},
        {u"0.00"_s, cero},
        {u"-"_s, cero},
        {QString(), cero},
        // Words of every kind of digit in each place.
        {u"10"_s, u"DIEZ PESOS 00/100 M.N."_s},
        {u"11"_s, u"ONCE PESOS 00/100 M.N."_s},
        {u"15"_s, u"QUINCE PESOS 00/100 M.N."_s},
        {u"19"_s, u"DIECINUEVE PESOS 00/100 M.N."_s},
        {u"20"_s, u"VEINTE PESOS 00/100 M.N."_s},
        {u"22"_s, u"VEINTIDOS PESOS 00/100 M.N."_s},
        {u"23"_s, u"VEINTITRES PESOS 00/100 M.N."_s},
        {u"45"_s, u"CUARENTA Y CINCO PESOS 00/100 M.N."_s},
        {u"115"_s, u"CIENTO QUINCE PESOS 00/100 M.N."_s},
        {u"678"_s, u"SEISCIENTOS SETENTA Y OCHO PESOS 00/100 M.N."_s},
        {u"111000"_s, u"CIENTO ONCE MIL PESOS 00/100 M.N."_s},
        {u"101000"_s, u"CIENTO UN MIL PESOS 00/100 M.N."_s},
        {u"2000000"_s, u"DOS MILLONES PESOS 00/100 M.N."_s},
        {u"1000001"_s, u"UN MILLÓN UNO PESOS 00/100 M.N."_s},
        {u"2000000000"_s, u"DOS MILLARDOS PESOS 00/100 M.N."_s},
        {u"3000000000000"_s, u"TRES BILLONES PESOS 00/100 M.N."_s},
        {u"1000000000001"_s, u"UN BILLÓN UNO PESOS 00/100 M.N."_s},
        {u"40030001.1"_s, u"CUARENTA MILLONES TREINTA MIL UNO PESOS 10/100 M.N."_s},
        // Text callers never pass: no words from stray characters.
        {u"abc"_s, cero},
        {u"12 pesos"_s, cero},
        {u"1E+16"_s, error},
        {u"007"_s, u"SIETE PESOS 00/100 M.N."_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.importe);
        EXPECT_EQ(ImporteConLetra(caso.importe), caso.letra);
    }
}

} // namespace
