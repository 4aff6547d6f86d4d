#pragma once

#include <optional>

#include <QString>

#include "documents/TotalesDocumento.h"

class Conexion;

/// A product code and the quantity that came with it.
struct CodigoCantidad
{
    QString codigo;
    double cantidad = 0;
};

/// The lengths of a barcode with its quantity built in (`NoCaracteresCodigoBarras`,
/// `NoCaracteresEnteros`, `NoCaracteresDecimales`).
struct FormaCodigoBarras
{
    int codigo = 0;
    int enteros = 0;
    int decimales = 0;
};

/// Cuts `texto` by layout `formato` ("1" to "4"; any other keeps the whole text, quantity 0).
/// The decimal part keeps its leading zeros: "01" and "025" give 1.025. A cut that cannot be
/// made gives the whole text and quantity 0; an empty code is the whole text.
CodigoCantidad CortarCodigoBarras(const QString& texto, const QString& formato,
                                  const FormaCodigoBarras& forma);

/// The quantities typed before the code ("3*00153", "3*4*00153"): the code after the last "*"
/// and the last quantity (0 when none was typed); nothing when a quantity is no number.
std::optional<CodigoCantidad> LeerCantidadYCodigo(const QString& texto);

/// The recomputation of a counter sale's lines on the server, each step its own statement.
class TotalesMostrador
{
public:
    explicit TotalesMostrador(Conexion& conexion);

    /// Set `folioTabla` at price level `nivel`: the price breaks, the whole units and the
    /// condition's `porcentaje` (only with a level), then the line amounts by `tipoDescuento`
    /// ("Porcentaje" or "Dinero"; any other leaves them). Gives the sums; nothing when they
    /// could not be read.
    std::optional<TotalesDocumento> Calcular(const QString& folioTabla, int nivel,
                                             double porcentaje, const QString& tipoDescuento);

private:
    Conexion& m_conexion;
};
