#pragma once

#include <array>
#include <optional>

#include <QString>

class Conexion;

/// The totals of a working set as the totals panel shows them and the save stores them:
/// amounts at `DecMoneda`, articles at `DecCant`, each rounded half away from zero.
struct TotalesDocumento
{
    double Subtotal = 0;  // sum of `Importe`
    double Descuento = 0; // sum of `Descuentos`
    double Ieps = 0;
    double Iva = 0;
    double Total = 0;     // Subtotal - Descuento + Ieps + Iva, as shown
    double Articulos = 0; // sum of `Cantidad`
    double Puntos = 0;    // sum of `Puntos`, at `DecCant` as the articles

    bool operator==(const TotalesDocumento&) const = default;
};

/// The totals of set `folioTabla` from its lines (zeros for a set without lines, or no set);
/// nothing when the query failed.
std::optional<TotalesDocumento> LeerTotalesDocumento(Conexion& conexion, const QString& folioTabla);

/// The texts of the panel's boxes 0 to 5: amounts with `DecMoneda` decimals and digit groups,
/// the articles with `DecCant` decimals.
std::array<QString, 6> TextosTotales(const TotalesDocumento& totales);
