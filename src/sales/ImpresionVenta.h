#pragma once

#include <QString>

#include "printing/clsImprimirDocumento.h"

class BarrasImpresion;
class Conexion;
class ConjuntoDatos;

/// A saved counter sale as its printout needs it: the sale's row by `No_Documento`, and what
/// only the window holds.
struct VentaImpresa
{
    QString formulario = QStringLiteral("venta"); // `NombreDocumento`
    QString noDocumento;
    /// The window's folio, for the lines when the sale's row cannot be read.
    QString folio;
    QString domicilio; // `DomicilioCliente`
    QString telefono;  // `TelefonoCliente`
    QString articulos; // the caption of `LblArticulos`
    /// Paid through the tender dialog: its cash and change print; a credit sale prints zeros.
    bool pagada = false;
};

/// The printout of a counter sale just saved: drawn through its print format on the
/// program's current printer, or written as a text ticket when the format is in text mode.
class ImpresionVenta
{
public:
    /// Canvases open with `abrir`; by default on the printer's queue.
    explicit ImpresionVenta(clsImprimirDocumento::AbridorLienzo abrir = {});

    /// Draws `venta` in the style, copies and printer of `barras` (the window's settings).
    /// `Texto` when the format is in text mode: nothing was drawn, and the caller writes the
    /// text ticket. Reports nothing: what cannot be read or drawn is left out.
    clsImprimirDocumento::Preparacion ImprimirVenta(const VentaImpresa& venta,
                                                    BarrasImpresion* barras);
    /// The text ticket of the same sale, written once to the printer's name or to imprime.txt.
    void ImprimirVentaTexto(const VentaImpresa& venta, BarrasImpresion* barras);

    /// The header record of the sale under the names a format prints; opened with the
    /// customer's fields empty when the customer row is missing, no row when the sale is.
    static bool AbrirEncabezadoVenta(Conexion& conexion, ConjuntoDatos& destino,
                                     const VentaImpresa& venta);

private:
    /// The line records: the sale's folio from its header, else the window's.
    static void AbrirLineasVenta(ConjuntoDatos& lineas, const VentaImpresa& venta,
                                 const ConjuntoDatos& encabezado, int anchoDescripcion);

    clsImprimirDocumento::AbridorLienzo m_abrir;
};
