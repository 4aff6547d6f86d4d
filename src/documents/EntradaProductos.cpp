/*
 * Turns what the user types into products on document lines. The free functions only build SQL
 * text and its values for the pick list, while the class runs statements against `producto` and
 * the working sets in `documentoaux`. A line arrives either in one statement through
 * InsertarLinea, or as a bare row from PostearFila that LlenarLinea then completes; Acumular
 * raises the quantity of an existing line instead. Prices, discounts and costs are SQL expressions
 * evaluated by the server, so product values are not carried through the program.
 */
#include "documents/EntradaProductos.h"

#include <QRegularExpression>

#include "core/IdentificadorValido.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/Like.h"
#include "core/db/ListaColumnas.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "documents/ValoresProducto.h"

using namespace Qt::StringLiterals;

const QString TextoProductoAgregado =
    u"Este producto ya esta agregado en la lista, si necesita agregar dos veces el producto "
    "desactive ''Productos acumulados'' en la ficha ''Configuraciones''"_s;
const QString TextoCodigoNoExiste =
    u"Este código de producto no existe en tu Catálogo de Productos."_s;
const QString TituloAviso = u"Korvatel - ¡Aviso!"_s;

QString TextoLimiteLineas(int maximo)
{
    return u"El número máximo de productos para esta nota es de: ''"_s + QString::number(maximo)
        + u"'' productos."_s;
}

namespace {

// Tells only whether the statement ran, not whether it touched a row; without `rs` the result is
// dropped.
bool Correr(Conexion& conexion, const QString& sql, const QVariantList& valores,
            ConjuntoDatos* rs = nullptr)
{
    ConjuntoDatos propio;
    return EjecutarConsulta(conexion, rs ? *rs : propio, sql, valores);
}

// LAST_INSERT_ID() belongs to the connection, so this must follow the insert on the same one, with
// no other insert between. A failure here gives 0 although the row is already written.
qint64 UltimoNumero(Conexion& conexion)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs, u"SELECT LAST_INSERT_ID()"_s) || rs.Eof())
        return 0;
    return rs.Campo(0).toLongLong();
}

// Returns SQL text, not an amount; the statement that takes it must name `producto` as `p`. With
// PrecioSinRedondeo the column is used as it stands and a NULL price counts as 0.
QString Precio(const OpcionesEntrada& opciones)
{
    if (opciones.PrecioSinRedondeo)
        return u"COALESCE(p.%1, 0)"_s.arg(ColumnaPrecio(opciones.IndicePrecio));
    return ExpresionPrecio(opciones.OptDesglose, u"p."_s + ColumnaPrecio(opciones.IndicePrecio));
}

} // namespace

QStringList ColumnasFijasLista()
{
    return {u"Codigo_producto"_s, u"C_barras_producto"_s,  u"Nombre_producto"_s,
            u"Iva_producto"_s,    u"Ieps_producto"_s,      u"P1_producto"_s,
            u"P2_producto"_s,     u"P3_producto"_s,        u"P4_producto"_s,
            u"P5_producto"_s,     u"Descuento_producto"_s, u"Costo_promedio_producto"_s};
}

std::optional<QStringList> ColumnasFiltro(const QString& valor)
{
    // Accepts one word, or two joined by AS in either case: "Marca as M" gives "Marca" and "M",
    // while "Marca M" does not match and rejects the whole list.
    static const QRegularExpression forma(u"^(\\S+)(?:\\s+AS\\s+(\\S+))?$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const std::optional<QStringList> elementos = ElementosListaColumnas(valor);
    if (!elementos)
        return std::nullopt;
    QStringList columnas;
    for (const QString& item : *elementos) {
        if (item.isEmpty())
            continue;
        const QRegularExpressionMatch partes = forma.match(item);
        if (!partes.hasMatch() || !IdentificadorValido(partes.captured(1)))
            return std::nullopt;
        const QString alias = partes.captured(2);
        // For a plain "Marca" the alias group takes no part in the match, so the last captured
        // index is 1 and the name goes in alone.
        if (partes.lastCapturedIndex() >= 2 && !alias.isEmpty()) {
            if (!IdentificadorValido(alias))
                return std::nullopt;
            columnas.append(partes.captured(1) + u" AS "_s + alias);
        } else {
            columnas.append(partes.captured(1));
        }
    }
    return columnas;
}

namespace {

// The pick list's columns, or the message naming the setting when it is no column list.
bool ColumnasLista(const QString& campos, ConsultaLista& consulta)
{
    const std::optional<QStringList> visibles = ColumnasFiltro(campos);
    if (!visibles) {
        consulta.error =
            TextoAjusteSinListaColumnas(u"CamposFiltroDocumentos"_s, u"productos"_s,
                                        u"la lista de búsqueda de artículos no se puede mostrar"_s);
        return false;
    }
    // Column names cannot be bound as values, so they are joined into the text; the configured
    // ones get here only after ColumnasFiltro has checked them. An empty setting leaves just the
    // fixed columns.
    consulta.sql =
        u"SELECT "_s + (ColumnasFijasLista() + *visibles).join(u',') + u" FROM producto"_s;
    return true;
}

} // namespace

ConsultaLista ConsultaListaProductos(const QString& texto, const QString& campos, int filas,
                                     bool descripcionAvanzada)
{
    ConsultaLista consulta;
    if (!ColumnasLista(campos, consulta))
        return consulta;
    const QString t = texto.trimmed();
    // Without text there is no condition to bind, only the limit, and a negative `filas` becomes
    // LIMIT 0, which lists nothing.
    if (t.isEmpty()) {
        consulta.sql += u" ORDER BY Fecha_modificacion_producto DESC LIMIT "_s
            + QString::number(qMax(filas, 0));
        return consulta;
    }
    // Values must be added in the order their conditions appear. For "leche light" they are the
    // patterns of "leche" and "light" for the name, then the whole text for barcode and code, and
    // once more for DescripcionAvanzada when asked.
    QStringList nombre;
    for (const QString& palabra : t.split(u' ')) {
        nombre.append(u"Nombre_producto"_s + FormaLike);
        consulta.valores.append(PatronContiene(palabra));
    }
    consulta.sql += u" WHERE ("_s + nombre.join(u" AND "_s) + u") OR C_barras_producto"_s
        + FormaLike + u" OR Codigo_producto"_s + FormaLike;
    consulta.valores << PatronContiene(t) << PatronContiene(t);
    if (descripcionAvanzada) {
        consulta.sql += u" OR DescripcionAvanzada"_s + FormaLike;
        consulta.valores << PatronContiene(t);
    }
    consulta.sql += u" ORDER BY Nombre_producto"_s;
    return consulta;
}

ConsultaLista ConsultaCodigoExacto(const QString& texto, const QString& campos)
{
    ConsultaLista consulta;
    if (!ColumnasLista(campos, consulta))
        return consulta;
    consulta.sql +=
        u" WHERE Codigo_producto=? OR C_barras_producto=? ORDER BY Codigo_producto DESC"_s;
    // One value for each of the two conditions; unlike the list search, the text is compared
    // untrimmed.
    consulta.valores << texto << texto;
    return consulta;
}

EntradaProductos::EntradaProductos(Conexion& conexion)
    : m_conexion(conexion)
{ }

std::optional<QString> EntradaProductos::BuscarCodigo(const QString& texto)
{
    // The code first: it is the key, and a code wins over another product's equal barcode.
    for (const QString& columna : {u"Codigo_producto"_s, u"C_barras_producto"_s}) {
        ConjuntoDatos rs;
        if (!EjecutarConsulta(m_conexion, rs,
                              u"SELECT Codigo_producto FROM producto WHERE "_s + columna
                                  + u"=? LIMIT 1"_s,
                              {texto}))
            return std::nullopt;
        if (!rs.Eof())
            return rs.Campo(0).toString();
    }
    // Both queries ran and found nothing: an empty text, which the caller can tell from the
    // failure above.
    return QString();
}

// Takes both the typed text and the code because a line may hold either one. A line matching both
// counts once.
std::optional<int> EntradaProductos::ContarEnConjunto(const QString& folioTabla,
                                                      const QString& texto, const QString& codigo)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=? "
                          "AND (Codigo=? OR Codigo=?)"_s,
                          {folioTabla.toLongLong(), texto, codigo})
        || rs.Eof())
        return std::nullopt;
    return rs.Campo(0).toInt();
}

qint64 EntradaProductos::InsertarLinea(const OpcionesEntrada& opciones, const QString& codigo,
                                       const QString& folioTabla)
{
    const QString precio = Precio(opciones);
    // The INSERT names no columns, so the selected values must follow the column order of
    // `documentoaux`; a column added to the table breaks it. The first NULL lets the server number
    // the line. The derived table `q` binds the quantity once for use in both Cantidad and the
    // amount: 3 at 12.50 gives 37.50.
    const QString sql =
        u"INSERT INTO documentoaux SELECT NULL, p.Codigo_producto, p.Nombre_producto, q.Cantidad, "
        "%1, %2, q.Cantidad*%1, 0, 0, 0, 0, NOW(), 0, 0, %3, %5, 0, ?, ?, ? FROM producto p "
        "JOIN %4 k JOIN (SELECT ? AS Cantidad) q WHERE p.Codigo_producto=?"_s.arg(
            precio, ExpresionDescuento(), ExpresionCosto(), TablaDecimales(),
            opciones.ConPuntos ? u"COALESCE(p.Puntos_producto, 0)"_s : u"0"_s);
    ConjuntoDatos rs;
    // Values follow the question marks as they stand in the text: set, type and station from the
    // select list, then those of the decimals table, then quantity and code. An unknown code
    // selects no row, so the affected count is 0 and so is the result.
    if (!EjecutarConsulta(
            m_conexion, rs, sql,
            QVariantList{folioTabla.toLongLong(), opciones.TipoDocumento, opciones.Equipo}
                + ValoresDecimales() + QVariantList{opciones.Cantidad, codigo})
        || rs.FilasAfectadas() != 1)
        return 0;
    return UltimoNumero(m_conexion);
}

bool EntradaProductos::CambiarProductoLinea(const OpcionesEntrada& opciones, qint64 numero,
                                            const QString& codigo)
{
    const QString precio = Precio(opciones);
    // The amount repeats the price expression instead of reading a.Precio, since that could still
    // be the old price while the row is being updated. The kept quantity is used: 4 pieces changed
    // to a product at 10 give 40.
    const QString sql =
        u"UPDATE documentoaux a JOIN producto p ON p.Codigo_producto=? JOIN %1 k "
        "SET a.Codigo=p.Codigo_producto, a.Descripcion=p.Nombre_producto, a.Precio=%2, "
        "a.Descuento=%3, a.Importe=a.Cantidad*%2, a.Actualizados=0, a.Verificados=0, "
        "a.Costo=%4 WHERE a.Numero=?"_s.arg(TablaDecimales(), precio, ExpresionDescuento(),
                                            ExpresionCosto());
    ConjuntoDatos rs;
    return EjecutarConsulta(m_conexion, rs, sql,
                            QVariantList{codigo} + ValoresDecimales() + QVariantList{numero});
}

// First half of a two-step entry: the row has no price or description from the product until
// LlenarLinea is called with the number returned here.
qint64 EntradaProductos::PostearFila(const QString& folioTabla, const QString& codigo)
{
    if (!Correr(m_conexion, u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES (?, ?)"_s,
                {codigo, folioTabla.toLongLong()}))
        return 0;
    return UltimoNumero(m_conexion);
}

bool EntradaProductos::LlenarLinea(const OpcionesEntrada& opciones, qint64 numero,
                                   const QString& codigo)
{
    const QString precio = Precio(opciones);
    // Before the name is written: a multi-table UPDATE does not promise the order of its
    // assignments.
    if (!Correr(
            m_conexion,
            u"UPDATE documentoaux a JOIN producto p ON p.Codigo_producto=? "
            "SET a.Actualizados=0 WHERE a.Numero=? AND NOT (a.Descripcion <=> p.Nombre_producto)"_s,
            {codigo, numero}))
        return false;
    // The quantity restarts at 1 whatever the line held, so the amount is simply one times the
    // price. Use CambiarProductoLinea to keep the quantity.
    const QString sql =
        u"UPDATE documentoaux a JOIN producto p ON p.Codigo_producto=? JOIN %1 k "
        "JOIN (SELECT ? AS DecCant) q "
        "SET a.Codigo=p.Codigo_producto, a.Descripcion=p.Nombre_producto, "
        "a.Cantidad=ROUND(1, q.DecCant), a.Precio=%2, a.Descuento=%3, a.FechaEntrega=NOW(), "
        "a.Costo=%4, a.DocumentoTabla=?, a.ComputadoraTabla=?, a.Importe=1*%2 "
        "WHERE a.Numero=?"_s.arg(TablaDecimales(), precio, ExpresionDescuento(), ExpresionCosto());
    ConjuntoDatos rs;
    // Same binding rule as in InsertarLinea: the code for the join, the decimals, DecCant for `q`,
    // then type, station and line number.
    return EjecutarConsulta(m_conexion, rs, sql,
                            QVariantList{codigo} + ValoresDecimales()
                                + QVariantList{int(modModulo::DecCant), opciones.TipoDocumento,
                                               opciones.Equipo, numero})
        && rs.FilasAfectadas() == 1;
}

bool EntradaProductos::Acumular(const QString& folioTabla, const QString& codigo, qint64 excepto,
                                double cantidad)
{
    // A single-table UPDATE in MySQL assigns from left to right, so Importe sees the new Cantidad:
    // 2 plus 1 at 10 gives 30. Swapping the two would store 20. ORDER BY and LIMIT, which make the
    // lowest Numero take the quantity, also need the single-table form. FORCE INDEX makes the
    // statement fail if the table has no index named FolioTabla.
    ConjuntoDatos rs;
    if (!EjecutarConsulta(
            m_conexion, rs,
            u"UPDATE documentoaux FORCE INDEX (FolioTabla) SET Cantidad=ROUND(Cantidad+?, ?), "
            "Importe=Cantidad*Precio, FechaEntrega=NOW() "
            "WHERE FolioTabla=? AND Codigo=? AND Numero<>? ORDER BY Numero LIMIT 1"_s,
            {cantidad, int(modModulo::DecCant), folioTabla.toLongLong(), codigo, excepto}))
        return false;
    return rs.FilasAfectadas() == 1;
}

std::optional<QByteArray> EntradaProductos::Imagen(const QString& codigo)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT Imagen1 FROM fotoproducto WHERE codigo_fotoproducto=? LIMIT 1"_s,
                          {codigo}))
        return std::nullopt;
    // A product without a photo row and one with a NULL photo give the same empty array.
    if (rs.Eof() || rs.Campo(0).isNull())
        return QByteArray();
    return rs.Campo(0).toByteArray();
}
