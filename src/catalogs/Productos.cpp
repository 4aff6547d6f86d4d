/*
 * Reads and writes rows of `producto` through one table of column definitions, whose order drives
 * the defaults of a blank record, the SELECT list, the positional INSERT and the detail UPDATE.
 * Inserting, editing and renaming first measure the texts against their columns, and the
 * statements of a write then run in a transaction. The queries share one record set, so answers
 * are read out of it before it is closed for the next one. Lookups keep a failed query apart from
 * a negative answer, except the load, which returns nothing for both.
 */
#include "catalogs/Productos.h"

#include <algorithm>
#include <functional>

#include <QDate>

#include "core/db/AnchosColumnas.h"
#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

// Serves only to pick the default of a column that has no explicit one; values put into a record
// later are not converted to it.
enum class Tipo
{
    Texto,
    Numero,
    Fecha,
    Entero,
};

struct DefinicionColumna
{
    QString nombre;
    Tipo tipo;
    QVariant nuevo; // the value of a cleared catalogue window; none: 0 or empty by kind
};

// The index of an entry is the column's position in the table: the INSERT relies on it and the
// numbers in `EsDetalle` refer to it. Adding or moving an entry shifts those numbers, so they must
// change together. One entry too many does not compile, but one too few leaves a last entry with
// an empty name.
const std::array<DefinicionColumna, NumeroColumnasProducto>& Tabla()
{
    static const std::array<DefinicionColumna, NumeroColumnasProducto> tabla{{
        {u"Codigo_producto"_s, Tipo::Texto, {}},
        {u"Nombre_producto"_s, Tipo::Texto, {}},
        {u"P1_producto"_s, Tipo::Numero, {}},
        {u"Porc2_producto"_s, Tipo::Numero, {}},
        {u"P2_producto"_s, Tipo::Numero, {}},
        {u"Porc3_producto"_s, Tipo::Numero, {}},
        {u"P3_producto"_s, Tipo::Numero, {}},
        {u"Porc4_producto"_s, Tipo::Numero, {}},
        {u"P4_producto"_s, Tipo::Numero, {}},
        {u"Porc5_producto"_s, Tipo::Numero, {}},
        {u"P5_producto"_s, Tipo::Numero, {}},
        {u"Grupo_producto"_s, Tipo::Texto, {}},
        {u"Tipo_producto"_s, Tipo::Texto, {}},
        {u"Clase_producto"_s, Tipo::Texto, {}},
        {u"U_medida_producto"_s, Tipo::Numero, 1.0},
        {u"Ubicacion_producto"_s, Tipo::Texto, {}},
        {u"Ultimo_costo_producto"_s, Tipo::Numero, {}},
        {u"Costo_promedio_producto"_s, Tipo::Numero, {}},
        {u"Fecha_ultima_entrada_producto"_s, Tipo::Fecha, {}},
        {u"Fecha_modificacion_producto"_s, Tipo::Fecha, {}},
        {u"Min_seguridad_producto"_s, Tipo::Numero, 1.0},
        {u"Oferta_producto"_s, Tipo::Texto, u"No"_s},
        {u"Existencias_producto"_s, Tipo::Numero, {}},
        {u"Verifiador_producto"_s, Tipo::Texto, {}},
        {u"Verificador_producto"_s, Tipo::Numero, {}},
        {u"Iva_producto"_s, Tipo::Texto, {}},
        {u"Ieps_producto"_s, Tipo::Texto, {}},
        {u"Descuento_producto"_s, Tipo::Numero, {}},
        {u"C_barras_producto"_s, Tipo::Texto, {}},
        {u"Contenido_producto"_s, Tipo::Numero, 1.0},
        {u"T_unidad_producto"_s, Tipo::Texto, {}},
        {u"Agrupacion_producto"_s, Tipo::Entero, {}},
        {u"Puntos_producto"_s, Tipo::Numero, {}},
        {u"SubTipo_producto"_s, Tipo::Texto, {}},
        {u"SubClase_producto"_s, Tipo::Texto, {}},
        {u"Categoria_producto"_s, Tipo::Texto, u"Producto"_s},
        {u"Maximos_producto"_s, Tipo::Numero, 1.0},
        {u"Reorden_producto"_s, Tipo::Numero, 1.0},
        {u"Min_Compra_producto"_s, Tipo::Numero, 1.0},
        {u"OtorgarP2"_s, Tipo::Numero, {}},
        {u"OtorgarP3"_s, Tipo::Numero, {}},
        {u"OtorgarP4"_s, Tipo::Numero, {}},
        {u"DescripcionAvanzada"_s, Tipo::Texto, {}},
        {u"VenderFracciones"_s, Tipo::Entero, {}},
    }};
    return tabla;
}

// Positions the catalogue's detail view does not write back: the code (moved by a rename),
// the last cost, the modification date, the two stock counters, the always empty column and
// the grouping flag, which other windows own.
bool EsDetalle(int posicion)
{
    // Indices into `Tabla`, counted from 0: 16 is Ultimo_costo_producto, 19
    // Fecha_modificacion_producto, 22 and 24 the stock counters, 23 Verifiador_producto and 31
    // Agrupacion_producto. With these seven out, the detail view writes 37 of the 44 columns.
    static const int fuera[] = {0, 16, 19, 22, 23, 24, 31};
    return std::find(std::begin(fuera), std::end(fuera), posicion) == std::end(fuera);
}

QVariant Vacio(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Texto: return QString();
    case Tipo::Numero: return 0.0;
    // A blank record carries today in both of its date columns, not an empty date.
    case Tipo::Fecha: return QDate::currentDate();
    case Tipo::Entero: return 0;
    }
    return {};
}

// The text columns with the captions of the boxes that edit them.
const std::array<std::pair<QString, QString>, 16>& RotulosTexto()
{
    // Each name must exist in `Tabla`, because `Textos` uses its position as an index without
    // testing for -1. A new text column needs an entry here too, or its length is not checked
    // before a write.
    static const std::array<std::pair<QString, QString>, 16> rotulos{{
        {u"Codigo_producto"_s, u"Código"_s},
        {u"Nombre_producto"_s, u"Nombre"_s},
        {u"Grupo_producto"_s, u"Grupo"_s},
        {u"Tipo_producto"_s, u"Tipo"_s},
        {u"Clase_producto"_s, u"Clase"_s},
        {u"Ubicacion_producto"_s, u"Ubicación"_s},
        {u"Oferta_producto"_s, u"Ofertado"_s},
        {u"Verifiador_producto"_s, u"Verifiador"_s},
        {u"Iva_producto"_s, u"I.V.A."_s},
        {u"Ieps_producto"_s, u"I.E.P.S."_s},
        {u"C_barras_producto"_s, u"Cod. de Barras"_s},
        {u"T_unidad_producto"_s, u"Tipo de Unid."_s},
        {u"SubTipo_producto"_s, u"Sub-Tipo"_s},
        {u"SubClase_producto"_s, u"Sub-Clase"_s},
        {u"Categoria_producto"_s, u"Categoria"_s},
        {u"DescripcionAvanzada"_s, u"Descripcion Avanzada"_s},
    }};
    return rotulos;
}

// The texts of `datos` a write stores, `escrita` saying which columns it writes.
QList<TextoDeCampo> Textos(const DatosProducto& datos, const std::function<bool(int)>& escrita)
{
    // A column the write leaves alone must not cause a refusal. With `EsDetalle` as the filter,
    // the code and Verifiador_producto drop out and 14 of the 16 texts are checked.
    QList<TextoDeCampo> textos;
    for (const auto& [columna, rotulo] : RotulosTexto()) {
        const int posicion = DatosProducto::Posicion(columna);
        if (escrita(posicion))
            textos.append({columna, rotulo, datos.Valores()[posicion].toString()});
    }
    return textos;
}

// `Marcas(3)` gives "?, ?, ?", and 0 gives an empty text.
QString Marcas(int cuantas)
{
    QString marcas;
    for (int i = 0; i < cuantas; ++i)
        marcas += i == 0 ? u"?"_s : u", ?"_s;
    return marcas;
}

} // namespace

const std::array<QString, NumeroColumnasProducto>& ColumnasProducto()
{
    // Filled once from `Tabla`, on the first call, so names and positions cannot drift apart.
    static const std::array<QString, NumeroColumnasProducto> nombres = [] {
        std::array<QString, NumeroColumnasProducto> lista;
        for (int i = 0; i < NumeroColumnasProducto; ++i)
            lista[i] = Tabla()[i].nombre;
        return lista;
    }();
    return nombres;
}

DatosProducto::DatosProducto()
{
    for (int i = 0; i < NumeroColumnasProducto; ++i) {
        const DefinicionColumna& columna = Tabla()[i];
        // An explicit default wins over the one by kind: U_medida_producto starts at 1.0, while
        // P1_producto, which has none, starts at 0.0.
        m_valores[i] = columna.nuevo.isValid() ? columna.nuevo : Vacio(columna.tipo);
    }
}

// Searches from the start and ignores case, so "p1_PRODUCTO" also gives 2.
int DatosProducto::Posicion(QStringView columna)
{
    for (int i = 0; i < NumeroColumnasProducto; ++i)
        if (Tabla()[i].nombre.compare(columna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DatosProducto::Valor(QStringView columna) const
{
    const int posicion = Posicion(columna);
    // Where asserts are compiled out, an unknown name gives an invalid QVariant here and leaves
    // the record unchanged in `Poner`.
    Q_ASSERT_X(posicion >= 0, "DatosProducto::Valor", "no such column of producto");
    return posicion < 0 ? QVariant() : m_valores[posicion];
}

void DatosProducto::Poner(QStringView columna, const QVariant& valor)
{
    const int posicion = Posicion(columna);
    Q_ASSERT_X(posicion >= 0, "DatosProducto::Poner", "no such column of producto");
    if (posicion >= 0)
        m_valores[posicion] = valor;
}

Productos::Productos(Conexion& conexion)
    : m_conexion(conexion)
{ }

// For statements whose rows nobody reads. True means the statement ran, even when it matched no
// row. Closing at once frees the shared record set for the next statement of the same transaction.
bool Productos::Ejecutar(const QString& sql, const QVariantList& valores)
{
    const bool bien = EjecutarConsulta(m_conexion, m_rs, sql, valores);
    m_rs.Cerrar();
    return bien;
}

std::optional<DatosProducto> Productos::Cargar(const QString& codigo)
{
    // The SELECT names the columns in the order of `Tabla`, which is what lets field i go straight
    // to position i of the record below.
    const QStringList columnas(ColumnasProducto().begin(), ColumnasProducto().end());
    const QString sql =
        u"SELECT "_s + columnas.join(u", "_s) + u" FROM producto WHERE Codigo_producto=?"_s;
    if (!EjecutarConsulta(m_conexion, m_rs, sql, {codigo}) || m_rs.Eof()) {
        m_rs.Cerrar();
        return std::nullopt;
    }
    DatosProducto datos;
    for (int i = 0; i < NumeroColumnasProducto; ++i)
        datos[i] = m_rs.Campo(i);
    m_rs.Cerrar();
    return datos;
}

std::optional<ResultadoTransaccion> Productos::Rechazar(const QList<TextoDeCampo>& textos)
{
    // In non-strict mode the server would cut a longer value and report success.
    return EscrituraRechazada(m_conexion, u"producto"_s, textos, m_rechazado);
}

ResultadoTransaccion Productos::Insertar(const DatosProducto& datos)
{
    // Works on a copy, so the caller's record keeps its own values. The fixed columns are set
    // before the length check and the value list are made, since both must see what is really
    // stored. A P1_producto of 12.5 ends up in both cost columns as well.
    DatosProducto fila = datos;
    const QVariant precio1 = datos.Valor(u"P1_producto");
    fila.Poner(u"Ultimo_costo_producto", precio1);
    fila.Poner(u"Costo_promedio_producto", precio1);
    fila.Poner(u"Fecha_ultima_entrada_producto", QDate::currentDate());
    fila.Poner(u"Fecha_modificacion_producto", QDate::currentDate());
    fila.Poner(u"Verifiador_producto", QString());
    fila.Poner(u"Agrupacion_producto", 0);
    if (std::optional<ResultadoTransaccion> rechazo =
            Rechazar(Textos(fila, [](int) { return true; })))
        return *rechazo;
    const QVariantList valores(fila.Valores().begin(), fila.Valores().end());
    // By position: the table's order is the record's format.
    const QString sql =
        u"INSERT INTO producto VALUES ("_s + Marcas(NumeroColumnasProducto) + u")"_s;
    return EjecutarEnTransaccion(m_conexion, [&] { return Ejecutar(sql, valores); });
}

ResultadoTransaccion Productos::EscribirDetalle(const QString& codigo, const DatosProducto& datos)
{
    if (std::optional<ResultadoTransaccion> rechazo = Rechazar(Textos(datos, EsDetalle)))
        return *rechazo;
    // Assignments and values grow in the same pass, so each mark meets its own value. The code
    // goes in last, for the WHERE: 37 column values and the code make 38.
    QStringList asignaciones;
    QVariantList valores;
    for (int i = 0; i < NumeroColumnasProducto; ++i) {
        if (!EsDetalle(i))
            continue;
        asignaciones << ColumnasProducto()[i] + u"=?"_s;
        valores << datos.Valores()[i];
    }
    valores << codigo;
    const QString sql =
        u"UPDATE producto SET "_s + asignaciones.join(u", "_s) + u" WHERE Codigo_producto=?"_s;
    return EjecutarEnTransaccion(m_conexion, [&] { return Ejecutar(sql, valores); });
}

UsoCodigo Productos::EnUso(const QString& codigo, const QString& barras)
{
    // The server says whether the code matched, in the collation the WHERE compared with.
    const bool bien = EjecutarConsulta(
        m_conexion, m_rs,
        u"SELECT Codigo_producto, C_barras_producto, Codigo_producto=? AS MismoCodigo "
        "FROM producto WHERE Codigo_producto=? OR C_barras_producto=?"_s,
        {codigo, codigo, barras});
    // Stays `Fallida` unless the query ran. No row means free; a first row with MismoCodigo 1
    // matched by its code, any other only by its barcode. Asking for code "A1" and barcode "750"
    // when just product "B2" has "750" gives `Barras`. The fields must be read before the record
    // set is closed.
    UsoCodigo uso = UsoCodigo::Fallida;
    if (bien)
        uso = m_rs.Eof()                 ? UsoCodigo::Libre
            : m_rs.Campo(2).toInt() == 1 ? UsoCodigo::Codigo
                                         : UsoCodigo::Barras;
    m_rs.Cerrar();
    return uso;
}

// Takes no lock, so the answer may be out of date by the time of a later write; `Retener` is the
// variant that holds the row.
std::optional<bool> Productos::Existe(const QString& codigo)
{
    return Encontrar(u"SELECT Codigo_producto FROM producto WHERE Codigo_producto=?"_s, codigo);
}

// The row lock lasts as long as the surrounding transaction. Called outside one, it would hold
// nothing once the statement ended.
std::optional<bool> Productos::Retener(const QString& codigo)
{
    return Encontrar(u"SELECT Codigo_producto FROM producto WHERE Codigo_producto=? FOR UPDATE"_s,
                     codigo);
}

// The result has three states: empty when the query failed, false when it ran without finding a
// row, true when it found one. Test the optional before its value, as a bare `if` on the result
// only tells whether the query ran.
std::optional<bool> Productos::Encontrar(const QString& sql, const QString& codigo)
{
    std::optional<bool> existe;
    if (EjecutarConsulta(m_conexion, m_rs, sql, {codigo}))
        existe = !m_rs.Eof();
    m_rs.Cerrar();
    return existe;
}

std::optional<bool> Productos::BarrasDeOtro(const QString& barras, const QString& codigo)
{
    // Leaving out the product's own row lets it be saved again with its barcode unchanged; only a
    // row with a different code counts.
    std::optional<bool> deOtro;
    if (EjecutarConsulta(m_conexion, m_rs,
                         u"SELECT Codigo_producto FROM producto "
                         "WHERE C_barras_producto=? AND Codigo_producto<>?"_s,
                         {barras, codigo}))
        deOtro = !m_rs.Eof();
    m_rs.Cerrar();
    return deOtro;
}

ResultadoTransaccion Productos::InsertarAlmacen(const QString& codigo)
{
    // Only `Codigo` is named, so the other columns take the defaults of the table.
    return EjecutarEnTransaccion(m_conexion, [&] {
        return Ejecutar(u"INSERT INTO almacen (Codigo) VALUES (?)"_s, {codigo});
    });
}

ResultadoTransaccion Productos::Renombrar(const QString& anterior, const QString& nuevo)
{
    // The new code is the only text stored, so it alone is measured; the old one just selects
    // rows.
    if (std::optional<ResultadoTransaccion> rechazo =
            Rechazar({{u"Codigo_producto"_s, u"Código"_s, nuevo}}))
        return *rechazo;
    // The product goes first: a code already taken fails there, and && skips the other two
    // updates. An update that matches no row still counts as done, so a product without a picture
    // is renamed too. One transaction keeps the three tables on the same code.
    return EjecutarEnTransaccion(m_conexion, [&] {
        return Ejecutar(u"UPDATE producto SET Codigo_producto=? WHERE Codigo_producto=?"_s,
                        {nuevo, anterior})
            && Ejecutar(u"UPDATE almacen SET Codigo=? WHERE Codigo=?"_s, {nuevo, anterior})
            && Ejecutar(u"UPDATE fotoproducto SET Codigo_fotoproducto=? "
                        "WHERE Codigo_fotoproducto=?"_s,
                        {nuevo, anterior});
    });
}

ResultadoTransaccion Productos::Eliminar(const QString& codigo)
{
    // The second delete runs only if the first succeeded, and a failure of either undoes both, so
    // no product is left without its stock row by a half-done delete.
    return EjecutarEnTransaccion(m_conexion, [&] {
        return Ejecutar(u"DELETE FROM producto WHERE Codigo_producto=?"_s, {codigo})
            && Ejecutar(u"DELETE FROM almacen WHERE Codigo=?"_s, {codigo});
    });
}

ResultadoTransaccion Productos::MarcarModificado(const QString& codigo)
{
    return EjecutarEnTransaccion(m_conexion, [&] {
        return Ejecutar(
            u"UPDATE producto SET Fecha_modificacion_producto=? WHERE Codigo_producto=?"_s,
            {QDate::currentDate(), codigo});
    });
}
