#pragma once

#include <optional>

#include <QString>
#include <QVariantList>

#include "core/db/Decimal.h"

class Conexion;

/// What a line takes from its product, the same on every road a product enters a document.
struct ValoresProducto
{
    Decimal Precio;    // unit price, at `DecMoneda`
    Decimal Descuento; // `Descuento_producto` at `DecPorc`
    Decimal Costo;     // `Costo_promedio_producto` at `DecMoneda`
};

/// The price level of the selector's entry `indice`: 1 to 5, and 5 for none or the empty one.
int NivelPrecio(int indice);
/// `P1_producto` .. `P5_producto` of level `nivel` (any other value reads as 5).
QString ColumnaPrecio(int nivel);

/// A product rate (`Iva_producto`, `Ieps_producto`: text) as an exact DECIMAL; a rate that
/// is not a number counts as 0, so no binary double ever decides a rounding tie.
QString ExpresionTasa(const QString& columna);

// Expressions over `producto` aliased p, for the statements that write lines. They take their
// decimals from `TablaDecimales()` joined as k, whose values `ValoresDecimales()` gives.
QString TablaDecimales();
QVariantList ValoresDecimales();
/// The unit price from `precioNivel` (a column of p or an expression) under tax mode
/// `desglose`: mode 1 brings it to its amount before IEPS and IVA.
QString ExpresionPrecio(int desglose, const QString& precioNivel);
QString ExpresionDescuento();
QString ExpresionCosto();

/// The values of product `codigo` at the selector's entry `indice` under tax mode `desglose`;
/// nothing when there is no such product or the query failed.
std::optional<ValoresProducto> LeerValoresProducto(Conexion& conexion, const QString& codigo,
                                                   int indice, int desglose);
