#pragma once

#include <QDate>
#include <QString>

#include "documents/ImpuestosDocumento.h"
#include "documents/TotalesDocumento.h"

struct TipoDocumento;

/// Where a document made from another comes from, and the control number it carries.
struct OrigenDocumento
{
    QString DocumentoOrigen; // the source's type key; empty: made from nothing
    QString FolioOrigen;
    QString TablaOrigen; // the source's header table
    /// The source's control number taken over; a saved document's own. Empty: a new one.
    QString NumeroControl;
    /// The station's list of sale notes picked for an invoice; empty when none.
    QString TablaFoliosFactura;
};

/// The header values of a document: what the header boxes show and the save stores.
struct EncabezadoDocumento
{
    QString CodigoEmpresa; // the party loaded into the header; empty: none
    QString codigoEscrito; // the code box's text, stored when no party was loaded
    QString nombreEmpresa;
    QString telefono;
    QString RegIepsEmpresa; // the loaded party's IEPS registration
    QString condicion;
    int nivelPrecio = 0; // index of the price-level box
    /// 0 "No Desglosar Impuestos", 1 "Desglosar Impuestos", 2 "Aumentar Impuestos".
    int desglose = 0;
    bool aplicarDescuento = false;
    bool descuentoEnDinero = false;
    bool pagoInmediato = false;
    bool actualizarInventario = true;
    bool pedidoPendiente = false; // what an order's sale leaves undelivered stays on order
    QString folio;                // as shown
    QString folioManual;          // typed or picked; empty: the next one
    QDate fecha;
    int PosponerVencimiento = 0; // days the due date is put off by
    QString almacen;             // the two-digit number of the warehouse chosen
    QString almacenNombre;       // its name, stored in the header
    QString vendedor;
    QString ruta;
    // Delivery.
    QString domicilio;
    QString cp;
    QString ciudad;
    QString estado;
    QString pais;
    QString observaciones;
    QString formaPago;
    QString numeroCuenta;
    QString moneda;
    double tipoCambio = 0;
    QString estadoDocumento; // the stored state as shown ("Cancelado", ...)
};

/// One commercial document as the program holds it: its type, header, source, state, working
/// set of lines and totals. Read and written only through the units of work and queries of
/// this folder; the document window shows one and writes the user's edits into it.
struct Documento
{
    QString TipoDocumento; // type key
    EncabezadoDocumento encabezado;
    OrigenDocumento origen;

    QString NoDocumento;              // `No_Documento` of the saved document; empty: a new one
    bool DocumentoModificado = false; // lines or options changed since it was loaded
    bool DocumentoValido = false;     // the checks before saving passed
    /// A save whose commit went unanswered has not been settled yet.
    bool interrumpido = false;

    QString FolioTabla = QStringLiteral("0"); // the working set; "0": none yet
    TotalesDocumento totales;
    DesgloseImpuestos desglose;

    const ::TipoDocumento* Tipo() const;
    /// The header table of the type.
    QString Tabla() const;
    /// "cliente" or "proveedor".
    QString TablaEmpresa() const;
    bool Nuevo() const { return NoDocumento.isEmpty(); }
    /// The party code the header stores: the loaded party's, else what was typed.
    QString NoCliente() const;
    /// The working set, empty while there is none of its own.
    QString ConjuntoPropio() const;
    /// What pricing and the totals read of it.
    OpcionesImpuestos Impuestos() const;
};
