/*
 * Checks how GoogleTest prints Qt text: PrintToString quotes and escapes it while keeping accents
 * readable, a Message takes it raw, and a failed comparison shows the quoted form.
 */
#include <string>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

TEST(ImprimirTextoTest, MuestraElTextoLegibleEntreComillas)
{
    const struct
    {
        QString texto;
        std::string impreso;
    } casos[] = {
        {u"año \"x\""_s, "\"año \\\"x\\\"\""},
        {u"C:\\Facturas"_s, "\"C:\\\\Facturas\""},
        {u"uno\ndos\ttres\r"_s, "\"uno\\ndos\\ttres\\r\""},
        {QString(QChar(u'\x01')), "\"\\x01\""},
        {QString(), "\"\""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.impreso);
        EXPECT_EQ(::testing::PrintToString(caso.texto), caso.impreso);
    }
    EXPECT_EQ(::testing::PrintToString(QStringList{u"Núñez"_s, u"b"_s}), "{ \"Núñez\", \"b\" }");
    EXPECT_EQ(::testing::PrintToString(QVariant(u"¿Sí?"_s)), "QVariant(QString, \"¿Sí?\")");
    // A null with a type keeps its type name, which tells it from the QVariant without one below.
    EXPECT_EQ(::testing::PrintToString(QVariant(QMetaType::fromType<int>())),
              "QVariant(int, null)");
    EXPECT_EQ(::testing::PrintToString(QVariant()), "QVariant()");
}

TEST(ImprimirTextoTest, LosMensajesLlevanElTextoTalCual)
{
    // No quotes or escapes are added here, so a message written by hand reads as typed.
    EXPECT_EQ((::testing::Message() << u"año \"x\""_s).GetString(), "año \"x\"");
}

// What an assertion between two QString says when it fails.
TEST(ImprimirTextoTest, UnaComparacionFallidaMuestraAmbosTextos)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(u"año"_s, u"ano"_s), "\"año\"");
    // GoogleTest adds a diff when a printed value spans several lines, which it finds by the
    // escaped \n; newlines printed another way would lose it.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(u"uno\ndos"_s, u"uno\ntres"_s), "With diff:");
}

} // namespace
