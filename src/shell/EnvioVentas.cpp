/*
 * Copies the sales of a folio list into the plant's distribution tables, along with the customers,
 * payment conditions and products the plant lacks. `Leer` loads headers and lines into memory,
 * `EscribirEnPlanta` writes them and gives them one shared folio, and `MarcarEnviadas` updates the
 * same sales locally; they have to run in that order, the two writers inside transactions the
 * caller opens. `m_ventas` and `m_deLinea` run parallel to the rows of `m_encabezados` and
 * `m_lineas`, holding the keys that are cut from those sets. A step that fails returns false and
 * leaves its reason in `m_error`.
 */
#include "shell/EnvioVentas.h"

#include "core/IdentificadorValido.h"
#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/servicios/GenerarCamposSet.h"

using namespace Qt::StringLiterals;

namespace {

// The header rows of the plant's `distribucion`, named as its columns; the sale's number and
// folio come last and are kept out of the copy.
const QString consultaEncabezados =
    u"SELECT 11 AS Tipo_Distribucion, dv.Fecha_Documento AS Fecha_Distribucion, "
    "dv.No_Cliente AS Cliente_Distribucion, dv.NombreCliente AS Nombre_Distribucion, "
    "dv.Total_Documento AS Total_Distribucion, "
    "SUBDATE(dv.Fecha_Documento,DATEDIFF(dv.Fecha_Interes,dv.Fecha_Documento)) AS "
    "Fecha_Requisicion, "
    "CONCAT('ESP-',COALESCE(dv.Observaciones_Documento,'')) AS Observaciones_Distribucion, "
    "CONCAT('ESP-',COALESCE(dv.Observaciones_Documento,'')) AS Observaciones_Documento, "
    "dv.No_Documento, dv.Folio_Documento "
    "FROM documentoventa dv INNER JOIN %1 ls ON dv.No_Documento=ls.Numero "
    "ORDER BY dv.No_Documento"_s;
// Counts `No_Documento` and `Folio_Documento` at the end of the query above. `SinUltimas` cuts by
// position, so a change to the query's tail must change this number too.
constexpr int extrasEncabezado = 2;

// The line rows of `distribucionproducto`; `Folios` is the header's own folio, bound when the
// header is in. The sale's number comes last.
const QString consultaLineas =
    u"SELECT dd.Descripcion AS Nombre_producto, dd.Cantidad AS Pedido, "
    "0 AS Ajuste_Pedido, 0 AS Entrega, 0 AS Ajuste_Entrega, 0 AS Devolucion, "
    "dd.Precio AS Precio, 0 AS Verificador, 0 AS Orden, dd.Codigo AS Producto, "
    "dv.No_Documento "
    "FROM documentoventa dv INNER JOIN %1 ls ON dv.No_Documento=ls.Numero "
    "INNER JOIN documentodescripcion dd ON dd.Folio=dv.Folio_Documento AND "
    "dd.Documento='venta' "
    "ORDER BY dv.No_Documento, dd.Numero"_s;
constexpr int extrasLinea = 1;

// `todo` without its last `extras` columns.
ConjuntoDatos SinUltimas(const ConjuntoDatos& todo, int extras)
{
    // Columns and rows are shortened by the same count so that they stay aligned; `extras` must
    // not exceed the number of columns.
    QList<Columna> columnas = todo.Columnas();
    columnas.resize(columnas.size() - extras);
    QList<QVariantList> filas = todo.Filas();
    for (QVariantList& fila : filas)
        fila.resize(fila.size() - extras);
    return ConjuntoDatos::Desde(columnas, filas);
}

} // namespace

EnvioVentas::EnvioVentas(Conexion& local, Conexion& planta)
    : m_local(local)
    , m_planta(planta)
{ }

// Returns false so that callers can record the error and leave in one statement. An empty error is
// replaced by a general one, because the caller decides by `Hay()` whether this object has a
// reason to show.
bool EnvioVentas::Fallo(const ErrorBd& error)
{
    m_error = error;
    if (!m_error.Hay())
        m_error = {u"HY000"_s, 0, u"La operación no se completó."_s};
    return false;
}

bool EnvioVentas::Fallo(const QString& mensaje)
{
    return Fallo(ErrorBd{u"HY000"_s, 0, mensaje});
}

bool EnvioVentas::Leer(const QString& lista)
{
    m_ventas.clear();
    m_deLinea.clear();
    m_error.Limpiar();
    // A table name cannot be bound as a parameter and goes into the SQL text through `arg`, so it
    // has to be a plain identifier.
    if (!IdentificadorValido(lista))
        return Fallo(u"El nombre de la lista de folios no es válido."_s);

    ConjuntoDatos encabezados;
    // The requisition date lies as many days before the sale as `Fecha_Interes` lies after it: a
    // sale of the 10th with interest from the 15th gives the 5th.
    if (!encabezados.Abrir(m_local, consultaEncabezados.arg(lista)))
        return Fallo(encabezados.UltimoError());
    ConjuntoDatos lineas;
    if (!lineas.Abrir(m_local, consultaLineas.arg(lista)))
        return Fallo(lineas.UltimoError());

    // Looked up in the full sets, before the key columns are cut off below.
    const int numero = encabezados.IndiceColumna(u"No_Documento"_s);
    const int folio = encabezados.IndiceColumna(u"Folio_Documento"_s);
    for (const QVariantList& fila : encabezados.Filas())
        m_ventas.append({fila[numero].toLongLong(), fila[folio].toString()});
    const int venta = lineas.IndiceColumna(u"No_Documento"_s);
    const int producto = lineas.IndiceColumna(u"Producto"_s);
    for (const QVariantList& fila : lineas.Filas())
        m_deLinea.append({fila[venta].toLongLong(), fila[producto].toString()});
    m_encabezados = SinUltimas(encabezados, extrasEncabezado);
    m_lineas = SinUltimas(lineas, extrasLinea);
    return true;
}

// Keeps the column set of each plant table after the first query, so copying many rows asks once
// per table. The pointer leads into `m_columnas` and must not be held after that is cleared or
// changed. Null means the query failed and `m_error` is set.
const ConjuntoDatos* EnvioVentas::Columnas(const QString& tabla)
{
    auto encontrada = m_columnas.find(tabla);
    if (encontrada != m_columnas.end())
        return &encontrada.value();
    ConjuntoDatos columnas;
    // The table names are the program's own.
    if (!columnas.Abrir(m_planta, u"SELECT * FROM "_s + tabla + u" LIMIT 1"_s)) {
        Fallo(columnas.UltimoError());
        return nullptr;
    }
    return &m_columnas.insert(tabla, columnas).value();
}

// Inserts row `fila`, counted from 1, of `origen` into the plant's `tabla`. `prefijo` holds
// assignments that do not come from the row, and `valores` the values for its placeholders. With
// no field to copy and no prefix, nothing is inserted and the result is still true.
bool EnvioVentas::Copiar(const QString& tabla, const ConjuntoDatos& origen, qsizetype fila,
                         const QString& prefijo, const QVariantList& valores)
{
    const ConjuntoDatos* destino = Columnas(tabla);
    if (!destino)
        return false;
    const CamposSet campos = GenerarCamposSet(origen, fila, *destino, 1);
    if (campos.lista.isEmpty() && prefijo.isEmpty())
        return true;
    QString lista = prefijo;
    if (!lista.isEmpty() && !campos.lista.isEmpty())
        lista += u',';
    lista += campos.lista;
    // The prefix stands first in the statement, so its values must come before those of the copied
    // fields.
    if (!m_planta.Ejecutar(u"INSERT INTO "_s + tabla + u" SET "_s + lista,
                           valores + campos.valores))
        return Fallo(m_planta.UltimoError());
    return true;
}

// `clave` fills the single placeholder of `consulta`. Finding no local row copies nothing and
// still counts as success.
bool EnvioVentas::CopiarLocal(const QString& tabla, const QString& consulta, const QString& clave)
{
    ConjuntoDatos origen;
    if (!origen.Abrir(m_local, consulta, {clave}))
        return Fallo(origen.UltimoError());
    for (qsizetype fila = 1; fila <= origen.NumeroRegistros(); ++fila)
        if (!Copiar(tabla, origen, fila))
            return false;
    return true;
}

bool EnvioVentas::AsegurarProducto(const QString& codigo)
{
    if (m_productosVistos.contains(codigo))
        return true;
    const Escalar hay = m_planta.ConsultarEscalar(
        u"SELECT Codigo_producto FROM producto WHERE Codigo_producto=?"_s, {codigo});
    if (hay.estado == Escalar::Estado::Fallo)
        return Fallo(m_planta.UltimoError());
    if (hay.estado == Escalar::Estado::SinFila
        && !CopiarLocal(u"producto"_s, u"SELECT * FROM producto WHERE Codigo_producto=?"_s, codigo))
        return false;
    // Noted only after the check and any copy succeeded, so later lines with the same product skip
    // the query.
    m_productosVistos.insert(codigo);
    return true;
}

bool EnvioVentas::AsegurarCliente(const QString& codigo)
{
    if (m_clientesVistos.contains(codigo))
        return true;
    const Escalar hay = m_planta.ConsultarEscalar(
        u"SELECT Codigo_cliente FROM cliente WHERE Codigo_cliente=?"_s, {codigo});
    if (hay.estado == Escalar::Estado::Fallo)
        return Fallo(m_planta.UltimoError());
    // A customer the plant already has keeps the condition it has there.
    if (hay.estado == Escalar::Estado::SinFila) {
        // The customer goes in before the condition is checked, because the next query joins the
        // plant's own new customer row to `condpago`.
        if (!CopiarLocal(u"cliente"_s, u"SELECT * FROM cliente WHERE Codigo_cliente=?"_s, codigo))
            return false;
        const Escalar condicion = m_planta.ConsultarEscalar(
            u"SELECT c.Codigo_cliente FROM cliente c INNER JOIN condpago cp ON "
            "c.CondPago=cp.Codigo_cond WHERE c.Codigo_cliente=?"_s,
            {codigo});
        if (condicion.estado == Escalar::Estado::Fallo)
            return Fallo(m_planta.UltimoError());
        if (condicion.estado == Escalar::Estado::SinFila
            && !CopiarLocal(u"condpago"_s,
                            u"SELECT cp.* FROM cliente c INNER JOIN condpago cp ON "
                            "c.CondPago=cp.Codigo_cond WHERE c.Codigo_cliente=?"_s,
                            codigo))
            return false;
    }
    m_clientesVistos.insert(codigo);
    return true;
}

bool EnvioVentas::EscribirEnPlanta()
{
    // A run again starts from nothing: what the last run saw was rolled back with it.
    m_columnas.clear();
    m_productosVistos.clear();
    m_clientesVistos.clear();
    m_error.Limpiar();
    m_folio = 0;

    const int cliente = m_encabezados.IndiceColumna(u"Cliente_Distribucion"_s);
    QStringList marcas;
    QVariantList enviadas;
    qsizetype linea = 0;
    for (qsizetype i = 0; i < m_ventas.size(); ++i) {
        const qsizetype fila = i + 1;
        if (!AsegurarCliente(m_encabezados.Filas()[i][cliente].toString()))
            return false;
        // The send's folio is written last, once every row is in.
        if (!Copiar(u"distribucion"_s, m_encabezados, fila,
                    u"Folio_Distribucion=DEFAULT,Folio_Requisicion=0"_s, {}))
            return false;
        // Must be read right after the header's insert, before product and line inserts on the
        // same connection can replace it.
        const qlonglong distribucion = m_planta.UltimoId();
        if (distribucion <= 0)
            return m_planta.UltimoError().Hay()
                ? Fallo(m_planta.UltimoError())
                : Fallo(u"La tabla distribucion de la planta no dio el folio de la venta "_s
                        + m_ventas[i].folio + u'.');
        marcas << u"?"_s;
        enviadas << distribucion;
        for (; linea < m_deLinea.size() && m_deLinea[linea].venta == m_ventas[i].numero; ++linea) {
            if (!AsegurarProducto(m_deLinea[linea].producto))
                return false;
            if (!Copiar(u"distribucionproducto"_s, m_lineas, linea + 1, u"Folios=?"_s,
                        {distribucion}))
                return false;
        }
    }
    // Without a sale the `IN ()` below would be empty, which is not valid SQL.
    if (enviadas.isEmpty())
        return true;

    // Taken last, so another send waits on these rows only for the last two statements. The
    // locking read also waits for a send still writing its rows, even into an empty table,
    // so two sends never share a folio.
    const Escalar folio = m_planta.ConsultarEscalar(
        u"SELECT COALESCE(MAX(Folio_Requisicion),0)+1 FROM distribucion FOR UPDATE"_s);
    // The aggregate yields a row even for an empty table, where the folio is 1. The headers just
    // written still hold 0, so they do not raise the maximum: 41 gives 42.
    if (!folio.Leido())
        return Fallo(m_planta.UltimoError());
    m_folio = folio.valor.toLongLong();
    // The order follows the placeholders: folio 42 for headers 7 and 8 binds 42, 7, 8.
    QVariantList valores{m_folio};
    valores += enviadas;
    if (!m_planta.Ejecutar(u"UPDATE distribucion SET Folio_Requisicion=? WHERE "
                           "Folio_Distribucion IN ("_s
                               + marcas.join(u',') + u')',
                           valores))
        return Fallo(m_planta.UltimoError());
    return true;
}

bool EnvioVentas::MarcarEnviadas()
{
    m_error.Limpiar();
    if (m_ventas.isEmpty())
        return true;
    QStringList marcas;
    QVariantList numeros;
    for (const VentaParaPlanta& venta : std::as_const(m_ventas)) {
        marcas << u"?"_s;
        numeros << venta.numero;
    }
    ConjuntoDatos resultado;
    // The mark goes in front of the existing remarks. `COALESCE` is needed because `CONCAT`
    // returns NULL if one argument is NULL, which would lose the mark on sales without remarks.
    if (!EjecutarConsulta(m_local, resultado,
                          u"UPDATE documentoventa SET Observaciones_Documento=CONCAT('Enviado ',"
                          "NOW(),COALESCE(Observaciones_Documento,'')) WHERE No_Documento IN ("_s
                              + marcas.join(u',') + u')',
                          numeros))
        return Fallo(resultado.UltimoError());
    return true;
}
