/*
 * Converts lengths between twips and pixels. Two functions do the arithmetic at a given
 * resolution; the X and Y forms pass them the logical resolution `ventana` reports for that axis.
 */
#include "core/ventanas/Twips.h"

#include <cmath>

#include <QWidget>

int TwipsAPixeles(double twips, double puntosPorPulgada)
{
    return int(std::lround(twips * puntosPorPulgada / TwipsPorPulgada));
}

int PixelesATwips(double pixeles, double puntosPorPulgada)
{
    // The resolution is the divisor below, so zero or less gives 0.
    if (puntosPorPulgada <= 0)
        return 0;
    return int(std::lround(pixeles * TwipsPorPulgada / puntosPorPulgada));
}

int TwipsAPixelesX(const QWidget& ventana, double twips)
{
    return TwipsAPixeles(twips, ventana.logicalDpiX());
}

int TwipsAPixelesY(const QWidget& ventana, double twips)
{
    return TwipsAPixeles(twips, ventana.logicalDpiY());
}

int PixelesATwipsX(const QWidget& ventana, double pixeles)
{
    return PixelesATwips(pixeles, ventana.logicalDpiX());
}

int PixelesATwipsY(const QWidget& ventana, double pixeles)
{
    return PixelesATwips(pixeles, ventana.logicalDpiY());
}
