/*
 * Loads a saved document for a window: it reads the header, works out the state label and copies
 * lines, serial and customs numbers into `documentoaux`, `serieaux` and `pedimentoaux`. A header
 * from `LeerEncabezado` or `LeerOrigen` supplies the folio and type by which the copies find the
 * rows of one document; when a list of notes is given, that list decides instead. Table names are
 * joined into the SQL, so they are checked by `TablaEncabezado` and `ListaValida` before use,
 * while document keys are bound. Between calls the object keeps nothing but the connection.
 */
#include "documents/CargaDocumento.h"

#include <QRegularExpression>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/ListasFactura.h"
#include "documents/EstadoDocumento.h"

using namespace Qt::StringLiterals;

namespace {

// Green goes with a zero balance, dark blue with an invoiced document, dark red with a cancelled
// one.
const QColor verde(0, 128, 0);
const QColor azulOscuro(0, 0, 128);
const QColor rojoOscuro(192, 0, 0);

// The INSERT matches by position, so both SELECT builders below must give these 19 columns in this
// order. A column added here needs its counterpart in each of them.
const QString columnasLinea =
    u"Codigo, Descripcion, Cantidad, Precio, Descuento, Importe, Descuentos, Ieps, Iva, Total, "
    "FechaEntrega, Actualizados, Verificados, Costo, Punto, Puntos, FolioTabla, DocumentoTabla, "
    "ComputadoraTabla"_s;

/// One working line per saved line; `q` is the quantity expression.
QString LineaPorLinea(const QString& q)
{
    // `q` also enters the amount, so "0" gives the amount 0 while the price is kept. The saved
    // `Verificados` goes into `Puntos`, and the working `Verificados` starts at 0. The last three
    // placeholders are the key of the working set.
    return u"SELECT dd.Codigo, dd.Descripcion, %1, dd.Precio, dd.Descuento, %1*dd.Precio, "
           "dd.Descuentos, dd.Ieps, dd.Iva, dd.Total, NULL, dd.Actualizados, 0, dd.Costo, 0, "
           "dd.Verificados, ?, ?, ?"_s.arg(q);
}

/// One working line per product code; quantities that add up to 0 give the price 0, not the
/// NULL of a division by zero.
QString LineaPorProducto(const QString& q)
{
    // The price is an average weighted by quantity: 2 units for 20 and 3 for 60 give 80 / 5 = 16.
    // It divides by the saved quantities and not by `q`, so an import with quantities at 0 still
    // gets 16.
    return u"SELECT dd.Codigo, MIN(dd.Descripcion), SUM(%1), CASE WHEN SUM(dd.Cantidad)=0 THEN "
           "0 ELSE SUM(dd.Importe)/SUM(dd.Cantidad) END, AVG(dd.Descuento), SUM(dd.Importe), "
           "SUM(dd.Descuentos), SUM(dd.Ieps), SUM(dd.Iva), SUM(dd.Total), NULL, "
           "SUM(dd.Actualizados), 0, MIN(dd.Costo), 0, SUM(dd.Verificados), ?, ?, ?"_s.arg(q);
}

QString Texto(const ConjuntoDatos& rs, const QString& columna)
{
    return rs.Campo(columna).toString();
}

} // namespace

CargaDocumento::CargaDocumento(Conexion& conexion)
    : m_conexion(conexion)
{ }

bool CargaDocumento::TablaEncabezado(const QString& tabla)
{
    // A table name cannot be a bound value, so it has to equal one of these fixed names exactly,
    // case included.
    return tabla == u"documento"_s || tabla == u"documentoventa"_s || tabla == u"documentocompra"_s;
}

EtiquetaEstado CargaDocumento::Etiqueta(const QString& tipo, double saldo, const QString& estado,
                                        bool consulta, const QColor& color)
{
    // The rules run from weak to strong, a later one overriding an earlier one. A sale with
    // balance 0 and state "Facturado 120", when `consulta` is set, gets the paid text followed by
    // " / Facturado 120" in dark blue.
    EtiquetaEstado etiqueta{QString(), color};
    if (saldo == 0) {
        etiqueta.texto = EstadoDocumento::Pagado();
        etiqueta.color = verde;
    }
    // Only these four types show the paid text. The colour is not reset, so another type with
    // balance 0 keeps the green for a text set further down.
    if (tipo != u"venta"_s && tipo != u"compra"_s && tipo != u"credito"_s
        && tipo != u"saldofavor"_s)
        etiqueta.texto.clear();
    // Replaces the text but leaves the colour chosen so far.
    if (estado == EstadoDocumento::Timbrado())
        etiqueta.texto = estado;
    if (consulta && estado.contains(u"Facturado"_s)) {
        etiqueta.texto += u" / "_s + estado;
        etiqueta.color = azulOscuro;
    }
    // Comes last so that a cancelled document never reads as paid or invoiced.
    if (EstadoDocumento::EsCancelado(estado)) {
        etiqueta.texto = estado;
        etiqueta.color = rojoOscuro;
    }
    return etiqueta;
}

std::optional<EncabezadoGuardado> CargaDocumento::LeerEncabezado(const QString& tabla,
                                                                 const QString& numero)
{
    if (!TablaEncabezado(tabla))
        return std::nullopt;
    ConjuntoDatos rs;
    // A failed statement and a missing row give the same empty result; the caller cannot tell them
    // apart.
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT No_Documento, Folio_Documento, Nombre_Documento, "
                          "Control_Documento, Observaciones_Documento, FormaPago, NumeroCuenta, "
                          "No_cliente, Tipo_Moneda, Domicilio_Entrega, CP_Entrega, "
                          "Ciudad_Entrega, Estado_Entrega, Pais_Entrega, Vendedor_Documento, "
                          "Ruta_Cliente, Tipo_Cambio, Descuento_Dinero, Desglosar_Precio, "
                          "Fecha_Documento, Saldo_Documento, Estado_Documento, Condicion_Pago "
                          "FROM `%1` WHERE No_Documento=?"_s.arg(tabla),
                          {numero})
        || rs.Eof())
        return std::nullopt;
    // Fields are taken by column name, so each name used here must also stand in the SELECT above.
    EncabezadoGuardado e;
    e.noDocumento = Texto(rs, u"No_Documento"_s);
    e.folio = Texto(rs, u"Folio_Documento"_s);
    e.nombre = Texto(rs, u"Nombre_Documento"_s);
    e.control = Texto(rs, u"Control_Documento"_s);
    e.observaciones = Texto(rs, u"Observaciones_Documento"_s);
    e.formaPago = Texto(rs, u"FormaPago"_s);
    e.numeroCuenta = Texto(rs, u"NumeroCuenta"_s);
    e.noCliente = Texto(rs, u"No_cliente"_s);
    e.moneda = Texto(rs, u"Tipo_Moneda"_s);
    e.domicilio = Texto(rs, u"Domicilio_Entrega"_s);
    e.cp = Texto(rs, u"CP_Entrega"_s);
    e.ciudad = Texto(rs, u"Ciudad_Entrega"_s);
    e.estado = Texto(rs, u"Estado_Entrega"_s);
    e.pais = Texto(rs, u"Pais_Entrega"_s);
    e.vendedor = Texto(rs, u"Vendedor_Documento"_s);
    e.ruta = Texto(rs, u"Ruta_Cliente"_s);
    e.tipoCambio = Texto(rs, u"Tipo_Cambio"_s);
    e.descuentoDinero = rs.Campo(u"Descuento_Dinero"_s).toInt();
    e.desglosar = rs.Campo(u"Desglosar_Precio"_s).toInt();
    e.fecha = rs.Campo(u"Fecha_Documento"_s).toDateTime();
    e.saldo = rs.Campo(u"Saldo_Documento"_s).toDouble();
    e.estadoDocumento = Texto(rs, u"Estado_Documento"_s);
    e.condicion = Texto(rs, u"Condicion_Pago"_s);
    return e;
}

std::optional<EncabezadoGuardado> CargaDocumento::LeerOrigen(const QString& tabla,
                                                             const QString& numero)
{
    if (!TablaEncabezado(tabla))
        return std::nullopt;
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT No_Documento, Folio_Documento, Control_Documento, "
                          "Nombre_Documento FROM `%1` WHERE No_Documento=?"_s.arg(tabla),
                          {numero})
        || rs.Eof())
        return std::nullopt;
    // The other members keep their defaults, among them a balance of 0 that was not read from the
    // row; `Etiqueta` would take it for a paid document. Folio and type are all the copies need.
    EncabezadoGuardado e;
    e.noDocumento = Texto(rs, u"No_Documento"_s);
    e.folio = Texto(rs, u"Folio_Documento"_s);
    e.control = Texto(rs, u"Control_Documento"_s);
    e.nombre = Texto(rs, u"Nombre_Documento"_s);
    return e;
}

bool CargaDocumento::ListaValida(const OpcionesCopia& opciones) const
{
    // The list's name goes into the statements as a table, so it is checked together with the
    // station before use.
    return EsListaFacturaDeEstacion(opciones.listaNotas, opciones.equipo);
}

bool CargaDocumento::CopiarLineas(const QString& tabla, const EncabezadoGuardado& encabezado,
                                  const OpcionesCopia& opciones)
{
    // Joined into the SQL as text, which works because it is one of two fixed expressions.
    const QString q = opciones.cantidadesEnCero ? u"0"_s : u"dd.Cantidad"_s;
    // Values for the three placeholders in the SELECT list. They come before those of a WHERE, so
    // folio and type are appended after them.
    const QVariantList conjunto{opciones.folioTabla.toLongLong(), opciones.tipo, opciones.equipo};
    ConjuntoDatos rs;
    // Without a list, `tabla` takes no part in the statement and is not checked. The header's
    // folio and type select the lines, inserted in their saved order.
    if (opciones.listaNotas.isEmpty())
        return EjecutarConsulta(m_conexion, rs,
                                u"INSERT INTO documentoaux ("_s + columnasLinea + u") "_s
                                    + LineaPorLinea(q)
                                    + u" FROM documentodescripcion dd WHERE dd.Folio=? AND "
                                      "dd.Documento=? ORDER BY dd.Numero"_s,
                                conjunto + QVariantList{encabezado.folio, encabezado.nombre});
    if (!TablaEncabezado(tabla) || !ListaValida(opciones))
        return false;
    // Each number in the list leads to its header, and the header's folio and type to its lines.
    // `encabezado` is not used on this path.
    const QString origen =
        u" FROM `%1` l JOIN `%2` h ON h.No_Documento=l.Numero JOIN documentodescripcion dd "
        "ON dd.Folio=h.Folio_Documento AND dd.Documento=h.Nombre_Documento"_s.arg(
            opciones.listaNotas, tabla);
    // A product with 2 units on one note and 3 on another becomes one line of 5 with `acumular`,
    // two lines without it. Grouped products follow their lowest line number; separate lines stay
    // together note by note.
    const QString seleccion = opciones.acumular
        ? LineaPorProducto(q) + origen + u" GROUP BY dd.Codigo ORDER BY MIN(dd.Numero)"_s
        : LineaPorLinea(q) + origen + u" ORDER BY h.No_Documento, dd.Numero"_s;
    return EjecutarConsulta(m_conexion, rs,
                            u"INSERT INTO documentoaux ("_s + columnasLinea + u") "_s + seleccion,
                            conjunto);
}

int CargaDocumento::CopiarCapturas(const QString& tabla, const EncabezadoGuardado& encabezado,
                                   const OpcionesCopia& opciones)
{
    const bool lista = !opciones.listaNotas.isEmpty();
    // A refused name gives 0, the same result as four failed statements.
    if (lista && (!TablaEncabezado(tabla) || !ListaValida(opciones)))
        return 0;
    const QVariantList conjunto{opciones.folioTabla, opciones.tipo, opciones.equipo};
    int hechas = 0;
    // The direction is the ending of the column names, as in `Folio_Entrada` and `Folio_Salida`,
    // and selects which side of a row must belong to the document.
    for (const QString& sentido : {u"Entrada"_s, u"Salida"_s})
        for (const bool pedimento : {false, true}) {
            const QString origen = pedimento ? u"pedimento"_s : u"serie"_s;
            const QString destino = pedimento ? u"pedimentoaux"_s : u"serieaux"_s;
            const QString dato = pedimento ? u"Pedimento"_s : u"Serie_Lote"_s;
            // One document's customs rows keep their own number, which ties each to its unit
            // when the document is saved; a list's get new ones.
            const bool numeroPropio = pedimento && !lista;
            // `%4s.Codigo` is the marker `%4` followed by `s.Codigo`: it becomes `s.No, s.Codigo`
            // when the number is kept and `s.Codigo` when not. `%2` and `%4` must be filled or
            // empty together, or the columns and values would differ in count.
            QString sql =
                u"INSERT INTO %1 (%2Codigo, Descripcion, %3, Folio_Entrada, Documento_Entrada, "
                "Folio_Salida, Documento_Salida, FolioTabla, DocumentoTabla, ComputadoraTabla) "
                "SELECT %4s.Codigo, s.Descripcion, s.%3, s.Folio_Entrada, s.Documento_Entrada, "
                "s.Folio_Salida, s.Documento_Salida, ?, ?, ? FROM %5 s"_s.arg(
                    destino, numeroPropio ? u"Numero, "_s : QString(), dato,
                    numeroPropio ? u"s.No, "_s : QString(), origen);
            QVariantList valores = conjunto;
            if (lista) {
                // The joins alone limit the rows to the listed notes, so no values beyond the
                // three of the set are bound.
                sql += u" JOIN `%1` h ON s.Folio_%2=h.Folio_Documento AND "
                       "s.Documento_%2=h.Nombre_Documento JOIN `%3` l ON l.Numero=h.No_Documento"_s
                           .arg(tabla, sentido, opciones.listaNotas);
            } else {
                // Both markers take the same direction; the folio and type bring the bound values
                // to five.
                sql += u" WHERE s.Folio_%1=? AND s.Documento_%1=?"_s.arg(sentido);
                valores << encabezado.folio << encabezado.nombre;
            }
            ConjuntoDatos rs;
            // A failure is left uncounted and the loop goes on, so a result below 4 after the
            // checks means that some numbers may be missing from the set.
            if (EjecutarConsulta(m_conexion, rs, sql, valores))
                ++hechas;
        }
    return hechas;
}

std::optional<QString> CargaDocumento::AlmacenGuardado(const QString& tabla, const QString& numero)
{
    if (!TablaEncabezado(tabla))
        return std::nullopt;
    ConjuntoDatos rs;
    // The header keeps the warehouse's name; its key is the suffix of its `dato` row.
    if (!EjecutarConsulta(
            m_conexion, rs,
            u"SELECT d.Dato FROM `%1` x JOIN dato d ON d.Dato LIKE 'Almacen%' "
            "AND d.Valor=x.AlmacenDe_documento WHERE x.No_Documento=? "
            "AND IFNULL(x.AlmacenDe_documento,'')<>'' ORDER BY d.Dato LIMIT 1"_s.arg(tabla),
            {numero})
        || rs.Eof())
        return std::nullopt;
    // The LIKE also lets through other keys that begin with "Almacen", so what follows those 7
    // letters must be two digits: "Almacen07" gives "07", "Almacen7" gives nothing.
    static const QRegularExpression dosDigitos(u"^[0-9]{2}$"_s);
    const QString almacen = rs.Campo(0).toString().mid(7);
    if (!dosDigitos.match(almacen).hasMatch())
        return std::nullopt;
    return almacen;
}
