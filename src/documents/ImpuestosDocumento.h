#pragma once

#include <optional>

#include <QString>

#include "core/Registro.h"
#include "documents/TotalesDocumento.h"

class Conexion;

/// The tax mode new documents of type `tipo` start with: the one last chosen for the type.
Ajuste AjusteMostrarDesglose(const QString& tipo);

/// What the document window hands over of its state for the work on taxes and totals.
struct OpcionesImpuestos
{
    /// 0 "No Desglosar Impuestos", 1 "Desglosar Impuestos", 2 "Aumentar Impuestos".
    int OptDesglose = 0;
    bool AplicarDescuento = false;  // "Aplicar Desc."
    bool DescuentoEnDinero = false; // "Aplicar descuento en Dinero": `Descuento` is money
    QString RegIeps;                // the party's; "NA": not registered for IEPS
    int NivelPrecio = 0;            // the index of the price-level selector
    QString FolioTabla;             // the working set; empty while there is none
    bool DocumentoGuardado = false; // a saved document is shown (`NoDocumento` not empty)
};

/// The texts that break the taxable bases down by rate (`Desglose_ieps`, `Desglose_iva`).
struct DesgloseImpuestos
{
    QString DesgloseIeps;
    QString DesgloseIva;
};

/// The totals panel and the breakdown texts, as the window shows them and the save stores them.
struct ResumenDocumento
{
    TotalesDocumento Totales;
    DesgloseImpuestos Desglose;
};

/// Discounts, taxes and totals of a document's working set in `documentoaux`. Lines whose
/// code is no product keep their stored values in every recalculation. Amounts are rounded
/// by the server on DECIMAL values, half away from zero.
class ImpuestosDocumento
{
public:
    explicit ImpuestosDocumento(Conexion& conexion);

    /// `Descuentos`, `Ieps`, `Iva` and `Total` of every line, at `DecMoneda`; IVA is charged
    /// on the amount after discount plus the rounded IEPS, whatever the party. The window then
    /// reads the lines again and shows the totals. False when the statement failed.
    bool CalcularImpuestosLinea(const OpcionesImpuestos& opciones);

    /// After the quantity (`precioEditado` false) or the unit price of line `numero` was
    /// edited: under "Desglosar Impuestos" an edited price is brought to its amount before
    /// taxes; then `Importe` and the taxes of the set.
    bool RecalcularLinea(const OpcionesImpuestos& opciones, qint64 numero, bool precioEditado);

    /// The document recalculation: with `PreciosSinImpuestos` 0 and `DescuentoConIva` 1 the
    /// lines' discounts and taxes are worked out unrounded, by the party's IEPS registration;
    /// in every case "Aplicar Desc." off clears the discounts, a party not registered for IEPS
    /// clears the IEPS and each total is worked out again. Gives what the panel then shows, or
    /// nothing when reading it failed (the panel keeps what it shows).
    std::optional<ResumenDocumento> CalcularTotalesDocumento(const OpcionesImpuestos& opciones);

    /// The totals panel and the breakdown from the lines; nothing when a query failed.
    std::optional<ResumenDocumento> MostrarTotales(const OpcionesImpuestos& opciones);

    /// "  IEPS 8 % = $ 93.00" and "  IVA 16 % = $ 100.00", one segment a rate; each base is
    /// the amount after the discount the line carries. Nothing when a query failed.
    std::optional<DesgloseImpuestos> Desglose(const OpcionesImpuestos& opciones);

    /// The switch to tax mode `opciones.OptDesglose` of a window of type `tipo`. Modes 1 and 2
    /// ask, when the panel shows totals (`hayTotales`), whether the unit prices take the
    /// change; on Yes they are converted. A new document keeps the mode for its type. Then
    /// the lines' taxes. False when a statement failed.
    bool CambiarDesglose(const OpcionesImpuestos& opciones, const QString& tipo, bool hayTotales);

    /// The discount of condition `condicion` (`condpago`) written unchanged into `Descuento`
    /// of every line of the set. False when the statement failed.
    bool AplicarDescuentoCondicion(const QString& folioTabla, const QString& condicion);

    /// Lines with a product take the price of level `opciones.NivelPrecio`, as a line entered
    /// at that level would (under "Desglosar Impuestos", before taxes), and their taxes are
    /// worked out again for it. The window then reads the lines again, which recalculates the
    /// document.
    bool CambiarNivelPrecio(const OpcionesImpuestos& opciones);

private:
    Conexion& m_conexion;
};
