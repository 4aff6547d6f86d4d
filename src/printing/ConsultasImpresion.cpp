/*
 * Builds and runs the two queries that feed a printed document: one row for its header and one row
 * for each of its lines. Table and column names are placed in the SQL text, while values are bound
 * to `?` marks in the order they appear. The header query therefore first checks its names against
 * the program's own lists of groups and document types. Amounts come back as text already
 * formatted to the configured decimals, so they are for printing and not for further arithmetic.
 */
#include "printing/ConsultasImpresion.h"

#include <QStringList>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

// Names cannot be bound as `?` values, so both must equal names the program already knows: the
// customer or supplier table, and the table of some document type. The comparison is exact, letter
// case included.
bool PartesDeDocumentoValidas(const QString& persona, const QString& tabla)
{
    if (persona != Grupo(GrupoDocumento::Cliente).tablaEmpresa
        && persona != Grupo(GrupoDocumento::Proveedor).tablaEmpresa)
        return false;
    for (const TipoDocumento& tipo : TiposDocumento())
        if (tabla == TablaDocumentoDe(tipo.clave))
            return true;
    return false;
}

// The column must belong to the given table: the supplier's condition column with the customer's
// table is refused, as is any other table.
bool CondicionDeEmpresaValida(const QString& persona, const QString& condicion)
{
    for (const GrupoDocumento grupo : {GrupoDocumento::Cliente, GrupoDocumento::Proveedor})
        if (persona == Grupo(grupo).tablaEmpresa)
            return condicion == Grupo(grupo).campoCondicion;
    return false;
}

bool AbrirEncabezadoImpresion(Conexion& conexion, ConjuntoDatos& destino, const QString& formulario,
                              const QString& folio, const QString& persona, const QString& tabla,
                              const QString& articulos, const QString& condicionEmpresa)
{
    // Closed before the checks, so a refusal does not leave an earlier document's rows to be
    // printed.
    destino.Cerrar();
    if (!PartesDeDocumentoValidas(persona, tabla))
        return false;
    // A non-empty `condicionEmpresa` selects the wider column list, with the payment condition
    // read from the party's record; when empty, it comes from the document and columns such as
    // TelefonoEntrega, Ruta and FormaDePago are absent from the result.
    const bool deVentana = !condicionEmpresa.isEmpty();
    if (deVentana && !CondicionDeEmpresaValida(persona, condicionEmpresa))
        return false;
    // Both branches below yield the same twelve aliases in the same order, so whoever reads the
    // row need not know which party it is. A column added to one must be added to the other.
    const bool proveedor = persona == Grupo(GrupoDocumento::Proveedor).tablaEmpresa;
    // The party's columns by its table; what a supplier has not, prints empty.
    const QString parte = proveedor
        ? u"c.Calle_proveedor AS Domicilio, c.Telefono_proveedor AS Telefono, "
          "c.Fax_proveedor AS Fax, c.Ciudad_proveedor AS Ciudad, c.Estado_proveedor AS Estado, "
          "'' AS Delegacion, c.Rfc_proveedor AS Rfc, c.Cp_proveedor AS Cp, "
          "c.Agente_proveedor AS Vendedor, '' AS EntreCalles, '' AS RegistroIeps, "
          "'' AS Colonia, "_s
        : u"c.Calle AS Domicilio, c.Telefono AS Telefono, '' AS Fax, c.Ciudad AS Ciudad, "
          "c.Estado AS Estado, c.Delegacion AS Delegacion, c.Rfc AS Rfc, c.Cp AS Cp, "
          "c.Vendedor AS Vendedor, c.EntreCalles AS EntreCalles, c.RegIeps AS RegistroIeps, "
          "c.Colonia AS Colonia, "_s;
    // Each arg call acts only on the literal it follows, so %1 is the condition column in one
    // piece and the document table in another. %2 fills both the party's table and its key,
    // Codigo_ plus the table name. The LEFT JOINs keep the header when the party, user or payment
    // condition is missing. Joining the lines repeats the header, three times for three lines, and
    // LIMIT 1 brings it back to one row.
    const QString sql =
        u"SELECT d.Folio_Documento AS Folio, DATE_FORMAT(d.Fecha_Documento, '%d/%m/%Y') AS Fecha, "
        "DATE_FORMAT(d.Fecha_Interes, '%d/%m/%Y') AS FechaInteres, "
        "DATE_FORMAT(d.Fecha_Documento, '%T') AS Hora, d.No_Cliente AS CodigoCliente, "
        "d.NombreCliente AS NombreCliente, "_s
        + parte
        + u"d.Domicilio_Entrega AS DomicilioEntrega, d.Ciudad_Entrega AS CiudadEntrega, "
          "d.Estado_Entrega AS EstadoEntrega, d.Pais_Entrega AS PaisEntrega, "
          "d.CP_Entrega AS CPEntrega, "_s
        + (deVentana ? u"d.Telefono_Entrega AS TelefonoEntrega, "
                       "d.Vendedor_documento AS VendedorDocumento, d.Ruta_cliente AS Ruta, "
                       "c.%1 AS CondicionPago, d.Observaciones_Documento AS Observaciones, "
                       "d.FormaPago AS FormaDePago, d.NumeroCuenta AS NumeroDeCuenta, "_s.arg(
                           condicionEmpresa)
                     : u"d.Condicion_Pago AS CondicionPago, "
                       "d.Observaciones_Documento AS Observaciones, "_s)
        + u"d.Computadora_Documento AS Caja, cp.Interes AS Interes, u.Nombre AS Cajero, ? AS "
          u"Articulos, "
          "FORMAT(d.Subtotal_Documento, ?) AS Subtotal, "
          "FORMAT(d.Descuento_Documento, ?) AS Descuento, "
          "FORMAT(d.Subtotal_Documento - d.Descuento_Documento, ?) AS Subtotal2, "
          "FORMAT(d.Interes_Documento, ?) AS Intereses, FORMAT(d.Ieps_Documento, ?) AS Ieps, "
          "FORMAT(d.Iva_Documento, ?) AS Iva, FORMAT(d.Total_Documento, ?) AS Total, "
          "FORMAT(d.Abonado_Documento, ?) AS Abono, FORMAT(d.Saldo_Documento, ?) AS Saldo, "
          "d.Puntos_Documento AS Puntos, d.Desglose_ieps AS DesgloseIeps, "
          "d.Desglose_iva AS DesgloseIva, ? AS Efectivo, ? AS Cambio "
          "FROM %1 AS d "
          "LEFT JOIN documentodescripcion AS dd "
          "ON d.Folio_Documento = dd.Folio AND d.Nombre_Documento = dd.Documento "
          "LEFT JOIN condpago AS cp ON d.Condicion_Pago = cp.Codigo_cond "
          "LEFT JOIN usuario AS u ON d.Usuario_Documento = u.Usuario "
          "LEFT JOIN %2 AS c ON d.No_Cliente = c.Codigo_%2 "
          "WHERE d.Nombre_Documento = ? AND d.Folio_Documento = ? LIMIT 1"_s.arg(tabla, persona);
    const int moneda = modModulo::DecMoneda;
    // The change the tender dialog left; the job has made it a number already.
    const double cambio = LeerNumero(modModulo::ParametroDialogo1).value_or(0);
    // The order follows the `?` marks: the article text, nine decimal counts for the nine FORMAT
    // calls, cash, change, and last the document name and folio of the WHERE. Another FORMAT in
    // the query needs the loop count raised, or every later value moves to the wrong mark.
    QVariantList valores{articulos};
    for (int i = 0; i < 9; ++i)
        valores << moneda;
    // Cash and change are formatted here because they come from the program's memory, not from the
    // table; they use the same decimals as the FORMAT columns.
    valores << FormatoNumero(modModulo::ImportesPago[0], moneda) << FormatoNumero(cambio, moneda)
            << formulario << folio;
    return EjecutarConsulta(conexion, destino, sql, valores);
}

// Only fixed names go into the text here, so no check of names precedes the query. A line whose
// product is no longer in `producto` still appears, with the product's columns null.
bool AbrirLineasImpresion(Conexion& conexion, ConjuntoDatos& destino, const QString& formulario,
                          const QString& folio, int anchoDescripcion)
{
    // The numbers that entered or left with this very document, not every one of the product.
    const auto distintos = [](const QString& tabla, const QString& columna) {
        // Runs once for each printed line, tied to it by product code, folio and document, whether
        // the number came in or went out with it. Repeats collapse and the rest are sorted: 7, 9
        // and 7 print as "7 9". With no match the column is null.
        return u"(SELECT GROUP_CONCAT(DISTINCT x.%2 ORDER BY x.%2 SEPARATOR ' ') FROM %1 AS x "
               "WHERE x.Codigo = dd.Codigo AND ((x.Folio_Entrada = dd.Folio "
               "AND x.Documento_Entrada = dd.Documento) OR (x.Folio_Salida = dd.Folio "
               "AND x.Documento_Salida = dd.Documento)))"_s.arg(tabla, columna);
    };
    // The printed quantity is Cantidad plus Verificador, and Importe multiplies that same sum: 2 +
    // 1 at a price of 10 gives 30, or "30.00" with two decimals. Descuento is shown in its own
    // column and not taken off Importe. The tax columns are text, so a rate of 16 reads "16 %".
    const QString sql =
        u"SELECT dd.Codigo AS Codigo, LEFT(dd.Descripcion, ?) AS Descripcion, "
        "p.U_medida_producto AS Unidades, p.T_unidad_producto AS Unidad, "
        "FORMAT(dd.Cantidad + dd.Verificador, ?) AS Cantidad, FORMAT(dd.Precio, ?) AS Precio, "_s
        + distintos(u"pedimento"_s, u"Pedimento"_s) + u" AS Pedimentos, "_s
        + distintos(u"serie"_s, u"Serie_Lote"_s)
        + u" AS Series, FORMAT(dd.Costo, ?) AS Costo, FORMAT(dd.Descuento, ?) AS Descuento, "
          "FORMAT((dd.Cantidad + dd.Verificador) * dd.Precio, ?) AS Importe, "
          "DATE_FORMAT(dd.FechaEntrega, '%d/%m/%Y') AS Fecha, p.Grupo_producto AS Grupo, "
          "p.Tipo_producto AS Tipo, p.Clase_producto AS Clase, p.SubTipo_producto AS SubTipo, "
          "p.SubClase_producto AS SubClase, p.DescripcionAvanzada AS DescripcionAvanzada, "
          "CONCAT(p.Iva_producto, ' %') AS Iva, CONCAT(p.Ieps_producto, ' %') AS Ieps "
          "FROM documentodescripcion AS dd "
          "LEFT JOIN producto AS p ON dd.Codigo = p.Codigo_producto "
          "WHERE dd.Documento = ? AND dd.Folio = ?"_s;
    const int moneda = modModulo::DecMoneda;
    // In the order of the marks: description width in characters, quantity decimals, money
    // decimals for price and cost, percentage decimals for the discount, money decimals for the
    // amount, then the two keys of the WHERE.
    return EjecutarConsulta(conexion, destino, sql,
                            {anchoDescripcion, int(modModulo::DecCant), moneda, moneda,
                             int(modModulo::DecPorc), moneda, formulario, folio});
}
