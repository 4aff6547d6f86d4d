#include <gtest/gtest.h>

#include "core/ventanas/Twips.h"

TEST(TwipsTest, ConversionEnAmbosSentidos)
{
    const struct
    {
        double twips;
        double puntosPorPulgada;
        int pixeles;
    } casos[] = {
        {1440, 96, 96}, {15, 96, 1},      {1000, 96, 67},  {6500, 96, 433},
        {0, 96, 0},     {1440, 120, 120}, {1000, 120, 83}, {-60, 96, -4},
        {7, 96, 0},     {8, 96, 1},       {6105, 96, 407}, {1440, 192, 192},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.twips) + " at " + std::to_string(caso.puntosPorPulgada));
        EXPECT_EQ(TwipsAPixeles(caso.twips, caso.puntosPorPulgada), caso.pixeles);
    }
    EXPECT_EQ(PixelesATwips(1), 15);
    EXPECT_EQ(PixelesATwips(67), 1005); // a twip value between pixels comes back on one
    EXPECT_EQ(PixelesATwips(-4), -60);
    EXPECT_EQ(PixelesATwips(120, 120), 1440);
    EXPECT_EQ(PixelesATwips(10, 0), 0); // no resolution: no division by zero
}

// A placement stored in twips and read back gives the same pixels at any usual resolution.
TEST(TwipsTest, PixelesVuelvenIgualesDeTwips)
{
    for (const double puntos : {72.0, 96.0, 100.0, 120.0, 144.0, 192.0})
        for (int pixeles = -50; pixeles <= 3000; pixeles += 7) {
            SCOPED_TRACE(std::to_string(puntos) + " / " + std::to_string(pixeles));
            ASSERT_EQ(TwipsAPixeles(PixelesATwips(pixeles, puntos), puntos), pixeles);
        }
}
