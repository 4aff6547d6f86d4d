/*
 * Prints a saved counter sale from a header record and its line records. The header query joins
 * the sale with its customer, cashier and payment terms, and binds what only the window or the
 * tender dialog knows. The lines are opened later, by a callback given to the print job, with the
 * folio found in that header. `ImprimirVenta` draws, or returns `Texto` without drawing so that
 * its caller goes on to `ImprimirVentaTexto`; the two use the same header and line readers. Cash
 * and change come from shared `modModulo` values, so a paid sale has to be printed before another
 * dialog overwrites them.
 */
#include "sales/ImpresionVenta.h"

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "platform/LienzoImpresion.h"
#include "printing/ConsultasImpresion.h"

using namespace Qt::StringLiterals;

namespace {

/// How the notice of a sale that is not there names it.
QString NombreVenta(const VentaImpresa& venta)
{
    return u"la venta con folio %1"_s.arg(venta.folio.isEmpty() ? venta.noDocumento : venta.folio);
}

} // namespace

ImpresionVenta::ImpresionVenta(clsImprimirDocumento::AbridorLienzo abrir)
    : m_abrir(std::move(abrir))
{ }

bool ImpresionVenta::AbrirEncabezadoVenta(Conexion& conexion, ConjuntoDatos& destino,
                                          const VentaImpresa& venta)
{
    // Closed before the number is checked, so a refused number leaves no earlier sale's header in
    // `destino`.
    destino.Cerrar();
    // The sale's number as a number: a text the server would read as some other sale finds none.
    bool entero = false;
    // An empty number fails the conversion as well, and no query is sent.
    const qlonglong numero = venta.noDocumento.toLongLong(&entero);
    if (!entero)
        return false;
    // Every value is bound: an address typed with an apostrophe prints as typed.
    const QString sql =
        u"SELECT d.Folio_Documento AS Folio, DATE_FORMAT(d.Fecha_Documento, '%d/%m/%Y') AS Fecha, "
        "DATE_FORMAT(d.Fecha_Interes, '%d/%m/%Y') AS FechaInteres, "
        "DATE_FORMAT(d.Fecha_Documento, '%T') AS Hora, d.No_Cliente AS CodigoCliente, "
        "d.NombreCliente AS NombreCliente, ? AS Domicilio, ? AS Telefono, '' AS Fax, "
        "c.Ciudad AS Ciudad, c.Estado AS Estado, c.Delegacion AS Delegacion, c.Rfc AS Rfc, "
        "c.Cp AS Cp, c.Vendedor AS Vendedor, c.EntreCalles AS EntreCalles, "
        "c.RegIeps AS RegistroIeps, c.Colonia AS Colonia, "
        "d.Domicilio_Entrega AS DomicilioEntrega, d.Ciudad_Entrega AS CiudadEntrega, "
        "d.Estado_Entrega AS EstadoEntrega, d.Pais_Entrega AS PaisEntrega, "
        "d.CP_Entrega AS CPEntrega, d.Telefono_Entrega AS TelefonoEntrega, "
        "d.Condicion_Pago AS CondicionPago, d.Observaciones_Documento AS Observaciones, "
        "d.FormaPago AS FormaDePago, d.NumeroCuenta AS NumeroDeCuenta, "
        "d.Computadora_Documento AS Caja, cp.Interes AS Interes, u.Nombre AS Cajero, "
        "? AS Articulos, FORMAT(d.Subtotal_Documento, ?) AS Subtotal, "
        "FORMAT(d.Descuento_Documento, ?) AS Descuento, "
        "FORMAT(d.Subtotal_Documento - d.Descuento_Documento, ?) AS Subtotal2, "
        "FORMAT(d.Interes_Documento, ?) AS Intereses, FORMAT(d.Ieps_Documento, ?) AS Ieps, "
        "FORMAT(d.Iva_Documento, ?) AS Iva, FORMAT(d.Total_Documento, ?) AS Total, "
        "FORMAT(d.Abonado_Documento, ?) AS Abono, FORMAT(d.Saldo_Documento, ?) AS Saldo, "
        "d.Puntos_Documento AS Puntos, d.Desglose_ieps AS DesgloseIeps, "
        "d.Desglose_iva AS DesgloseIva, ? AS Efectivo, ? AS Cambio "
        "FROM documentoventa AS d "
        "LEFT JOIN condpago AS cp ON d.Condicion_Pago = cp.Codigo_cond "
        "LEFT JOIN usuario AS u ON d.Usuario_Documento = u.Usuario "
        "LEFT JOIN cliente AS c ON d.No_Cliente = c.Codigo_cliente "
        "WHERE d.No_Documento = ? AND d.Nombre_Documento = ? LIMIT 1"_s;
    // A credit sale saved after a paid one does not print that one's cash and change.
    const double efectivo = venta.pagada ? modModulo::ImportesPago[0] : 0;
    // The change arrives as text in `ParametroDialogo1`, a field other dialogs also use; a text
    // that is no number counts as 0.
    const double cambio = venta.pagada ? LeerNumero(modModulo::ParametroDialogo1).value_or(0) : 0;
    // The values follow the order of the question marks: address, telephone and articles, nine
    // decimal counts for the nine FORMAT calls, cash and change, then the sale's number and
    // document name. That makes 16 in all; adding a placeholder to the statement means adding its
    // value at the same position here.
    QVariantList valores{venta.domicilio, venta.telefono, venta.articulos};
    for (int i = 0; i < 9; ++i)
        valores << int(modModulo::DecMoneda);
    valores << FormatoMoneda(efectivo) << FormatoMoneda(cambio) << numero << venta.formulario;
    // True means that the query ran, not that the sale exists: a missing sale gives an open set
    // without rows. That is why the callers ignore this result and ask `HayDocumento`.
    return EjecutarConsulta(conexion, destino, sql, valores);
}

void ImpresionVenta::AbrirLineasVenta(ConjuntoDatos& lineas, const VentaImpresa& venta,
                                      const ConjuntoDatos& encabezado, int anchoDescripcion)
{
    if (!modModulo::Conexion)
        return;
    // The folio is taken from the first row directly, so it does not depend on where the header's
    // cursor stands while the format is printed.
    const int indice = encabezado.IndiceColumna(u"Folio"_s);
    const QVariant folio = indice < 0 || encabezado.Filas().isEmpty()
        ? QVariant()
        : encabezado.Filas().first().value(indice);
    // Only a null folio falls back to the window's; one stored as an empty text is used as it is.
    AbrirLineasImpresion(*modModulo::Conexion, lineas, venta.formulario,
                         folio.isNull() ? venta.folio : folio.toString(), anchoDescripcion);
}

clsImprimirDocumento::Preparacion ImpresionVenta::ImprimirVenta(const VentaImpresa& venta,
                                                                BarrasImpresion* barras)
{
    clsImprimirDocumento trabajo(m_abrir);
    trabajo.SeleccionarImpresora(barras);
    if (trabajo.PrepararImpresora(venta.formulario) == clsImprimirDocumento::Preparacion::Texto) {
        // The canvas opened for the settings is ended empty: nothing reaches the printer.
        if (LienzoImpresion* lienzo = trabajo.Lienzo())
            lienzo->FinDocumento();
        return clsImprimirDocumento::Preparacion::Texto;
    }
    ConjuntoDatos encabezado;
    if (modModulo::Conexion)
        AbrirEncabezadoVenta(*modModulo::Conexion, encabezado, venta);
    if (!clsImprimirDocumento::HayDocumento(encabezado, NombreVenta(venta))) {
        if (LienzoImpresion* lienzo = trabajo.Lienzo())
            lienzo->FinDocumento();
        // `Grafica` although nothing was drawn: `Texto` would send the caller on to the text
        // ticket of a sale that was not found.
        return clsImprimirDocumento::Preparacion::Grafica;
    }
    // The callback holds references to `venta`, `encabezado` and `trabajo`, so it is valid only
    // during this call. The description width is read when the lines are opened, not when the
    // callback is made.
    trabajo.DibujarFormato(venta.formulario, encabezado, [&](ConjuntoDatos& lineas) {
        AbrirLineasVenta(lineas, venta, encabezado, trabajo.Ajustes().anchoDescripcion);
    });
    return clsImprimirDocumento::Preparacion::Grafica;
}

void ImpresionVenta::ImprimirVentaTexto(const VentaImpresa& venta, BarrasImpresion* barras)
{
    // A new job, as the one in `ImprimirVenta` ended with that call. The format's mode is not
    // asked again here; the caller must already know that it is text.
    clsImprimirDocumento trabajo(m_abrir);
    trabajo.SeleccionarImpresora(barras);
    ConjuntoDatos encabezado;
    if (modModulo::Conexion)
        AbrirEncabezadoVenta(*modModulo::Conexion, encabezado, venta);
    if (!clsImprimirDocumento::HayDocumento(encabezado, NombreVenta(venta)))
        return;
    trabajo.ImprimirFormatoTexto(venta.formulario, encabezado, [&](ConjuntoDatos& lineas) {
        AbrirLineasVenta(lineas, venta, encabezado, trabajo.Ajustes().anchoDescripcion);
    });
}
