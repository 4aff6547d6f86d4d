/*
 * Checks that SiguienteCodigo adds one to the digits that end a code and leaves a code without
 * such digits as it is.
 */
#include <gtest/gtest.h>

#include "catalogs/SiguienteCodigo.h"

using namespace Qt::StringLiterals;

namespace {

TEST(SiguienteCodigoTest, ElSufijoNumericoCreceSinVolverAtras)
{
    // Leading zeros keep the width until a carry needs more (0099 to 0100, 99 to 100). The
    // 20-digit cases go past a signed and an unsigned 64-bit integer.
    const struct
    {
        QString codigo;
        QString siguiente;
    } casos[] = {
        {u"A0099"_s, u"A0100"_s},
        {u"PROD-7"_s, u"PROD-8"_s},
        {u"0123"_s, u"0124"_s},
        {u"A99"_s, u"A100"_s},
        {u"P-009"_s, u"P-010"_s},
        {u"9"_s, u"10"_s},
        {u"ABC"_s, u"ABC"_s},
        {u""_s, u""_s},
        {u"Ñ-0"_s, u"Ñ-1"_s},
        {u"X12345678901234567890"_s, u"X12345678901234567891"_s},
        {u"99999999999999999999"_s, u"100000000000000000000"_s},
        {u"7A"_s, u"7A"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo.toStdString());
        EXPECT_EQ(SiguienteCodigo(caso.codigo), caso.siguiente);
    }
}

} // namespace
