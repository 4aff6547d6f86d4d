/*
 * Looks up customers or suppliers, and the open or latest document that may be offered for one of
 * them. The constructor picks the side once, and the company queries follow it. `PorCodigo` and
 * `PorNombre` only describe a search; `Consultar` turns it into SQL and returns rows in the column
 * order `ModeloEmpresas` shows. Free functions at the end read payment conditions and a row limit
 * setting.
 */
#include "documents/BusquedaEmpresas.h"

#include "core/CargarDatos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

QString Texto(const ConjuntoDatos& rs, const QString& columna)
{
    return rs.Campo(columna).toString();
}

} // namespace

// The order is that of the SELECT list in `Consultar`, since cells are found by position. A column
// added or moved in one must change in the other, and in both forms of the SELECT.
const QStringList& ModeloEmpresas::Nombres()
{
    static const QStringList nombres{u"Codigo"_s, u"Telefono"_s,      u"Condicion"_s,
                                     u"Precio"_s, u"NombreEmpresa"_s, u"Domicilio"_s,
                                     u"RegIeps"_s};
    return nombres;
}

void ModeloEmpresas::Poner(QList<QVariantList> filas)
{
    // The reset tells attached views to forget their indexes and ask for the row count again; the
    // rows must change between the two calls.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

QString ModeloEmpresas::Valor(int fila, int columna) const
{
    // A row outside the list gives an empty text, as a view with no current row (-1) would ask
    // for. A column outside the row is covered by `value`, which returns an empty variant.
    if (fila < 0 || fila >= m_filas.size())
        return {};
    return m_filas.at(fila).value(columna).toString();
}

int ModeloEmpresas::rowCount(const QModelIndex& padre) const
{
    // The model is a flat table: a valid parent is a cell, and cells have no children.
    return padre.isValid() ? 0 : static_cast<int>(m_filas.size());
}

int ModeloEmpresas::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : columnas;
}

QVariant ModeloEmpresas::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    // The row is not checked here as it is in `Valor`, so the index must belong to this model and
    // date from after its last reset.
    return m_filas.at(indice.row()).value(indice.column());
}

QVariant ModeloEmpresas::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole)
        return Nombres().value(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

BusquedaEmpresas::BusquedaEmpresas(Conexion& conexion, const QString& tablaEmpresa)
    : m_conexion(conexion)
    , m_cliente(tablaEmpresa != u"proveedor"_s)
{ }

// Matches the exact code, so an empty text searches for an empty code instead of listing
// everything as `PorNombre` does. The prefix `c.` is the alias `Consultar` gives to either table.
ConsultaEmpresas BusquedaEmpresas::PorCodigo(const QString& texto) const
{
    ConsultaEmpresas consulta;
    consulta.condicion = m_cliente ? u"c.Codigo_cliente=?"_s : u"c.Codigo_proveedor=?"_s;
    consulta.valores = {texto};
    consulta.orden = m_cliente ? u"c.Nombre_cliente"_s : u"c.Nombre_proveedor"_s;
    return consulta;
}

ConsultaEmpresas BusquedaEmpresas::PorNombre(const QString& texto, std::optional<int> filas) const
{
    ConsultaEmpresas consulta;
    const QString nombre = m_cliente ? u"c.Nombre_cliente"_s : u"c.Nombre_proveedor"_s;
    // With no text the list shows the highest codes first, cut at `filas` if it has a value. A
    // search by words sets no limit.
    if (texto.isEmpty()) {
        consulta.orden = (m_cliente ? u"c.Codigo_cliente"_s : u"c.Codigo_proveedor"_s) + u" DESC"_s;
        consulta.limite = filas;
        return consulta;
    }
    // Each space closes a word; two in a row give an empty word, which matches every name.
    QStringList condiciones;
    // Each word adds one condition and one value, so "juan perez" finds names containing both, in
    // whichever order. A text of spaces alone is not empty above: it is trimmed to one empty word
    // and lists by name without a limit.
    for (const QString& palabra : texto.trimmed().split(u' ')) {
        condiciones.append(nombre + FormaLike);
        consulta.valores.append(PatronContiene(palabra));
    }
    consulta.condicion = condiciones.join(u" AND "_s);
    consulta.orden = nombre;
    return consulta;
}

std::optional<QList<QVariantList>> BusquedaEmpresas::Consultar(const ConsultaEmpresas& consulta)
{
    // The LEFT JOIN keeps companies whose payment condition is not in `condpago`; their
    // `Condicion` and `Precio` come back null. Suppliers get an empty `RegIeps` so both forms have
    // the same columns.
    QString sql = m_cliente
        ? u"SELECT c.Codigo_cliente AS Codigo, c.Telefono AS Telefono, "
          "cp.Codigo_cond AS Condicion, cp.PrecioVenta AS Precio, "
          "c.Nombre_cliente AS NombreEmpresa, c.Calle AS Domicilio, "
          "c.RegIeps AS RegIeps FROM cliente c LEFT JOIN condpago cp "
          "ON c.CondPago=cp.Codigo_cond "_s
        : u"SELECT c.Codigo_proveedor AS Codigo, c.Telefono_proveedor AS Telefono, "
          "cp.Codigo_cond AS Condicion, cp.PrecioVenta AS Precio, "
          "c.Nombre_proveedor AS NombreEmpresa, c.Calle_proveedor AS Domicilio, "
          "'' AS RegIeps FROM proveedor c LEFT JOIN condpago cp "
          "ON c.Cond_pago_proveedor=cp.Codigo_cond "_s;
    if (!consulta.condicion.isEmpty())
        sql += u"WHERE ("_s + consulta.condicion + u") "_s;
    // `orden` must not be empty, as ORDER BY is always written. It and `condicion` go into the
    // text as they are, so they should hold column names and markers, with what the user typed in
    // `valores`.
    sql += u"ORDER BY "_s + consulta.orden;
    // The limit is a number here, never text from the user.
    if (consulta.limite)
        sql += u" LIMIT %1"_s.arg(std::max(0, *consulta.limite));
    // A negative limit was turned into 0 above, which returns no rows. An empty optional leaves
    // the clause out.
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, sql, consulta.valores))
        return std::nullopt;
    return rs.Filas();
}

std::optional<DatosEmpresa> BusquedaEmpresas::Leer(const QString& codigo)
{
    ConjuntoDatos rs;
    const QString sql = m_cliente
        ? u"SELECT *,Codigo_cliente AS CodigoEmpresa,Nombre_cliente AS NombreEmpresa "
          "FROM cliente WHERE Codigo_cliente = ?"_s
        : u"SELECT *,'' AS RegIeps,Codigo_proveedor AS CodigoEmpresa,"
          "Nombre_proveedor AS NombreEmpresa FROM proveedor WHERE Codigo_proveedor = ?"_s;
    // A failed query and an unknown code give the same empty result, so the caller cannot tell
    // them apart.
    if (!EjecutarConsulta(m_conexion, rs, sql, {codigo}) || rs.Eof())
        return std::nullopt;
    DatosEmpresa datos;
    datos.codigo = Texto(rs, u"CodigoEmpresa"_s);
    datos.nombre = Texto(rs, u"NombreEmpresa"_s);
    // The column names differ between the tables. For a supplier, `formaPago`, `numeroCuenta`,
    // `ruta` and `regIeps` are not assigned and keep their initial values.
    if (m_cliente) {
        datos.calle = Texto(rs, u"Calle"_s);
        datos.telefono = Texto(rs, u"Telefono"_s);
        datos.cp = Texto(rs, u"Cp"_s);
        datos.ciudad = Texto(rs, u"Ciudad"_s);
        datos.estado = Texto(rs, u"Estado"_s);
        datos.rfc = Texto(rs, u"RFC"_s);
        datos.formaPago = Texto(rs, u"FormaPago"_s);
        datos.numeroCuenta = Texto(rs, u"NumeroCuenta"_s);
        datos.vendedor = Texto(rs, u"Vendedor"_s);
        datos.ruta = Texto(rs, u"Ruta"_s);
        datos.condicion = Texto(rs, u"CondPago"_s);
        datos.regIeps = Texto(rs, u"RegIeps"_s);
    } else {
        datos.calle = Texto(rs, u"Calle_proveedor"_s);
        datos.telefono = Texto(rs, u"Telefono_proveedor"_s);
        datos.cp = Texto(rs, u"Cp_proveedor"_s);
        datos.ciudad = Texto(rs, u"Ciudad_proveedor"_s);
        datos.estado = Texto(rs, u"Estado_proveedor"_s);
        datos.rfc = Texto(rs, u"Rfc_proveedor"_s);
        datos.vendedor = Texto(rs, u"Agente_proveedor"_s);
        datos.condicion = Texto(rs, u"Cond_pago_proveedor"_s);
    }
    return datos;
}

// The result is empty for a failed query, a code without a row and a null image alike.
QByteArray BusquedaEmpresas::Foto(const QString& codigo)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT Imagen1 FROM fotocliente WHERE codigo_fotocliente = ?"_s,
                          {codigo})
        || rs.Eof())
        return {};
    return rs.Campo(0).toByteArray();
}

// Finds the newest document, by `No_Documento`, that could be opened for the company when one of
// type `tipo` is begun. There is no offer when the type is not handled, nothing is found or the
// query fails.
std::optional<OfertaPendiente> BusquedaEmpresas::Pendiente(const QString& tipo,
                                                           const QString& codigo,
                                                           const QString& palabraEmpresa)
{
    ConjuntoDatos rs;
    OfertaPendiente oferta;
    // These types look for a pending document of the same type, one whose status is empty. It is
    // reopened as saved, so only its number and table are filled in, and `abrirGuardado` is set.
    if (tipo == u"cotizacion"_s || tipo == u"pedido"_s || tipo == u"requisicion"_s) {
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT No_Documento FROM documento WHERE No_Cliente=? AND "
                              "Nombre_Documento=? AND Estado_documento='' "
                              "ORDER BY No_Documento DESC LIMIT 1"_s,
                              {codigo, tipo})
            || rs.Eof())
            return std::nullopt;
        oferta.pregunta = u"Esta Persona o Empresa tiene "_s + tipo
            + u" pendiente, ¿Deseas abrirlo y actualizarlo?"_s;
        oferta.noDocumento = Texto(rs, u"No_Documento"_s);
        oferta.tablaOrigen = u"documento"_s;
        oferta.abrirGuardado = true;
        return oferta;
    }
    if (tipo == u"venta"_s || tipo == u"compra"_s) {
        // The pending document is the previous step: a "venta" continues a "pedido", a "compra" a
        // "requisicion". The new document starts from it, so folio, control and source type are
        // returned too.
        const QString origen = tipo == u"venta"_s ? u"pedido"_s : u"requisicion"_s;
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT No_Documento, Folio_Documento, Control_Documento "
                              "FROM documento WHERE No_Cliente=? AND Nombre_Documento=? AND "
                              "Estado_documento='' ORDER BY No_Documento DESC LIMIT 1"_s,
                              {codigo, origen})
            || rs.Eof())
            return std::nullopt;
        oferta.pregunta = u"Este "_s + palabraEmpresa + u" tiene "_s + origen
            + u" pendiente, ¿Deseas abrirlo y concluir la "_s + tipo + u"?"_s;
        oferta.noDocumento = Texto(rs, u"No_Documento"_s);
        oferta.folio = Texto(rs, u"Folio_Documento"_s);
        oferta.control = Texto(rs, u"Control_Documento"_s);
        oferta.tipoOrigen = origen;
        oferta.tablaOrigen = u"documento"_s;
        return oferta;
    }
    if (tipo == u"devolucion"_s || tipo == u"rechazo"_s) {
        // A return starts from the last sale or purchase, with no condition on its status.
        // "devolucion" reads "venta" documents in `documentoventa`, and "rechazo" reads "compra"
        // documents in `documentocompra`.
        const QString origen = tipo == u"devolucion"_s ? u"venta"_s : u"compra"_s;
        const QString tabla = u"documento"_s + origen;
        // A table name cannot be a bound value, so it is put into the text; it can only be one of
        // the two names formed above.
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT No_Documento, Folio_Documento, Control_Documento, "
                              "Nombre_documento FROM %1 WHERE No_Cliente=? AND "
                              "Nombre_Documento=? ORDER BY No_Documento DESC LIMIT 1"_s.arg(tabla),
                              {codigo, origen})
            || rs.Eof())
            return std::nullopt;
        const QString nombre = Texto(rs, u"Nombre_documento"_s);
        oferta.pregunta = u"¿Deseas abrir el último documento de "_s + nombre + u" que el "_s
            + palabraEmpresa + u" tiene registrado, para realizar la Devolución?"_s;
        oferta.noDocumento = Texto(rs, u"No_Documento"_s);
        oferta.folio = Texto(rs, u"Folio_Documento"_s);
        oferta.control = Texto(rs, u"Control_Documento"_s);
        oferta.tipoOrigen = nombre;
        oferta.tablaOrigen = tabla;
        return oferta;
    }
    return std::nullopt;
}

std::optional<int> FilasFiltroDocumentos()
{
    const std::optional<QString> valor = BuscarDato(u"FilasFiltroDocumentos"_s);
    if (!valor)
        return std::nullopt;
    bool numero = false;
    // Whole numbers only: " 50 " gives 50, while "2.5" or a number too large for an int gives
    // nothing. Negative numbers pass, and `Consultar` would treat one as 0.
    const int filas = valor->trimmed().toInt(&numero);
    // Only a number reaches the statement: any other text limits nothing, as a missing key.
    return numero ? std::optional<int>(filas) : std::nullopt;
}

// An empty table gives an empty list, and only a failed query gives nothing. The query sets no
// order, so callers should not rely on one.
std::optional<QStringList> ListarCodigosCondicion(Conexion& conexion)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs, u"SELECT Codigo_cond FROM condpago"_s))
        return std::nullopt;
    QStringList codigos;
    for (const QVariantList& fila : rs.Filas())
        codigos.append(fila.value(0).toString());
    return codigos;
}

std::optional<CondicionPago> LeerCondicionPago(Conexion& conexion, const QString& codigo)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT Descuento, PrecioVenta FROM condpago WHERE Codigo_cond=?"_s,
                          {codigo})
        || rs.Eof())
        return std::nullopt;
    // The positions follow the SELECT: 0 is the discount and 1 the sale price number. A null in
    // either column reads as 0.
    return CondicionPago{rs.Campo(0).toDouble(), rs.Campo(1).toInt()};
}
