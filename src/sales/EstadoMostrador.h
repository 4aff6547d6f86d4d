#pragma once

#include <memory>

#include <QString>

#include "core/folios/clsObtenerFolios.h"
#include "documents/Documento.h"

/// The state of one counter-sale window, which the article entry, totals, checks, saving,
/// printing and options of the counter sale read and write. The sale itself is a document of
/// type "venta": its working set `FolioTabla` and its customer are in `venta`.
struct EstadoMostrador
{
    /// `NombreDocumento` is `venta.TipoDocumento`; `FolioTabla` is `venta.FolioTabla`.
    /// `CodigoCliente`, `NombreCliente`, `DomicilioCliente`, `TelefonoCliente`,
    /// `CondicionPago`, `PrecioAsignado`, `FormaPago` and `NumeroCuenta` are its header's
    /// `CodigoEmpresa`, `nombreEmpresa`, `domicilio`, `telefono`, `condicion`, `nivelPrecio`,
    /// `formaPago` and `numeroCuenta`.
    Documento venta = [] {
        Documento documento;
        documento.TipoDocumento = QStringLiteral("venta");
        return documento;
    }();

    quint8 VentanaIniciada = 0;
    quint8 BotonResaltado = 254; // 254: no option picture highlighted
    QString PanelActivo;         // "Articulos" once the registration picture was clicked
    quint8 MaximoArticulos = 0;
    QString TipoDeDescuento = QStringLiteral("Porcentaje"); // or "Dinero"
    quint8 EdicionPendiente = 0;
    quint8 Impresion = 1; // 1 Ticket, 2 Nota A, 3 Nota B
    QString Copias = QStringLiteral("1");
    QString Impresora;
    double PorcentajeDescuento = 0;
    QString ClientePredeterminado = QStringLiteral("000");
    /// `Asignado` the folio shown and used, `Manual` the folio typed, `Control` the control
    /// number; made on first use.
    std::unique_ptr<clsObtenerFolios> Folios;
    quint8 FormaDeVenta = 1; // 0 "Credito", 1 "Contado"
    quint8 ModificarDescuentos = 0;
    quint8 ColumnaPrecios = 0;

    const QString& NombreDocumento() const { return venta.TipoDocumento; }
    QString& FolioTabla() { return venta.FolioTabla; }
    const QString& FolioTabla() const { return venta.FolioTabla; }
};
