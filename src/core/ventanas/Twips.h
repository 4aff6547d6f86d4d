#pragma once

class QWidget;

/// Placements, sizes and column widths are stored in twips: 1440 to the logical inch, so 15 to
/// the pixel at 96 dots per inch.
inline constexpr int TwipsPorPulgada = 1440;

/// `twips` in pixels at `puntosPorPulgada`, rounded to the nearest pixel (halves away from 0).
int TwipsAPixeles(double twips, double puntosPorPulgada = 96);
/// `pixeles` in twips at `puntosPorPulgada`, rounded to the nearest twip.
int PixelesATwips(double pixeles, double puntosPorPulgada = 96);

/// The same along the logical resolution of the screen `ventana` is on: X for left edges and
/// widths, Y for top edges and heights.
int TwipsAPixelesX(const QWidget& ventana, double twips);
int TwipsAPixelesY(const QWidget& ventana, double twips);
int PixelesATwipsX(const QWidget& ventana, double pixeles);
int PixelesATwipsY(const QWidget& ventana, double pixeles);
