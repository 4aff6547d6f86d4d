#include <gtest/gtest.h>

#include "core/folios/IncrementarFolio.h"

using namespace Qt::StringLiterals;

namespace {

TEST(IncrementarFolioTest, ConservaLaFormaDelFolio)
{
    const struct
    {
        const char* folio;
        const char* siguiente;
    } casos[] = {
        {"A0001", "A0002"},
        {"A0009", "A0010"}, // the number gains a digit: the prefix gives up a zero
        {"A0999", "A1000"},
        {"A0105", "A0106"},
        {"A9", "A10"}, // a one-character prefix stays whole
        {"0099", "0100"},
        {"09", "010"},
        {"99", "100"},
        {"FAC-12", "FAC-13"},
        {"F1-0005", "F2"}, // what follows the first number is dropped
        {"F0099", "F0100"},
        {"AB9", "A10"},
        {"ABC", "ABC1"},
        {"000", "0001"},
        {"F0", "F01"},
        {"", "1"},
        {"1", "2"},
        {"57", "58"},
        {"99999999999999999999", "100000000000000000000"}, // no overflow
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.folio);
        EXPECT_EQ(IncrementarFolio(QString::fromUtf8(caso.folio)).toStdString(), caso.siguiente);
    }
}

} // namespace
