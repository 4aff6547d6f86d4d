/*
 * Converts the texts of customer fields to stored values and back, and reads and writes the
 * `cliente` rows with the picture and fingerprint rows that hang on the customer's code. Every
 * statement goes through the one set `m_rs`, so what a statement returned must be taken out before
 * the next one runs. Inserting and changing first check the text lengths, then write inside a
 * transaction; deleting goes straight to the transaction. `ColumnasCliente` and `Valores` must
 * keep the table's column order, because values are matched to columns by position.
 */
#include "catalogs/Clientes.h"

#include <cfenv>
#include <cmath>

#include "core/db/AnchosColumnas.h"
#include "core/db/Conexion.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"

using namespace Qt::StringLiterals;

namespace {

// One marker per value, so 3 gives `?, ?, ?`.
QString Marcas(int cuantas)
{
    QStringList marcas;
    for (int i = 0; i < cuantas; ++i)
        marcas << u"?"_s;
    return marcas.join(u", "_s);
}

// An invalid date becomes a null value, so the column gets NULL and not an empty text.
QVariant Fecha(const QDate& fecha)
{
    return fecha.isValid() ? QVariant(TextoFechaCompra(fecha)) : QVariant();
}

// A NULL column comes back as an empty string, so callers cannot tell the two apart.
QString Texto(const ConjuntoDatos& rs, const QString& columna)
{
    return rs.Campo(columna).toString();
}

} // namespace

const QStringList& ColumnasCliente()
{
    // `Modificar` pairs entry i of this list with entry i of `Valores`; a column added or moved
    // here must be added or moved there too, or values land in the wrong columns.
    static const QStringList columnas{
        u"Codigo_cliente"_s, u"Nombre_cliente"_s, u"Calle"_s,      u"Cp"_s,      u"Ciudad"_s,
        u"Estado"_s,         u"Vendedor"_s,       u"Ruta"_s,       u"Record"_s,  u"Rfc"_s,
        u"Telefono"_s,       u"Ult_compra"_s,     u"Ejercido"_s,   u"Credito"_s, u"CondPago"_s,
        u"Actividad"_s,      u"Observaciones"_s,  u"Delegacion"_s, u"Colonia"_s, u"EntreCalles"_s,
        u"RegIeps"_s,        u"Email"_s,          u"Puntos"_s,     u"Aumento"_s, u"Ventas"_s,
        u"FormaPago"_s,      u"NumeroCuenta"_s,
    };
    return columnas;
}

// Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text that is no number, or not
// a finite one, gives 0.
qlonglong EnteroDeCampo(const QString& texto)
{
    const std::optional<double> numero = LeerNumero(texto);
    if (!numero || !std::isfinite(*numero))
        return 0;
    // nearbyint rounds as the current mode says; the default mode is half to even.
    const int modo = std::fegetround();
    // The rounding mode belongs to the whole thread, so it is set just for this one call and then
    // put back; otherwise later arithmetic elsewhere would round differently.
    std::fesetround(FE_TONEAREST);
    const double entero = std::nearbyint(*numero);
    std::fesetround(modo);
    return qlonglong(entero);
}

// The text passes through an integer, so unreadable text becomes "0" and the result carries no
// leading zeros or decimals.
QString CpDeCampo(const QString& texto)
{
    return QString::number(EnteroDeCampo(texto));
}

// Infinity and NaN count as unreadable and give 0, so neither reaches a column or a sum.
double NumeroDeCampo(const QString& texto)
{
    const std::optional<double> numero = LeerNumero(texto);
    return numero && std::isfinite(*numero) ? *numero : 0;
}

QString TextoImporte(double valor)
{
    return FormatoMoneda(valor);
}

// The number of decimals is read from `modModulo::DecPorc` at each call, so a changed setting
// shows the next time a value is formatted.
QString TextoPorcentaje(double valor)
{
    return FormatoNumero(valor, modModulo::DecPorc);
}

// An invalid date gives an empty text. `Fecha` uses the same format for the stored value, so a
// change here also changes what is written.
QString TextoFechaCompra(const QDate& fecha)
{
    return fecha.toString(u"yyyy/MM/dd"_s);
}

const QStringList& EntradasActividad()
{
    static const QStringList entradas{u"Suspendido"_s, u"Activo"_s};
    return entradas;
}

// The code is part of each text and its numbers have gaps, so a position is not a code: "28
// Tarjeta de Debito" stands at position 7.
const QStringList& FormasPago()
{
    static const QStringList formas{
        u"01 Efectivo"_s,
        u"02 Cheque Nominativo"_s,
        u"03 Transferencia Electronica de Fondos"_s,
        u"04 Tarjeta de Credito"_s,
        u"05 Monedero Electronico"_s,
        u"06 Dinero Electronico"_s,
        u"08 Vales de Despensa"_s,
        u"28 Tarjeta de Debito"_s,
        u"29 Tarjeta de Servicio"_s,
        u"99 Otros"_s,
        u"NA No Aplica"_s,
    };
    return formas;
}

Clientes::Clientes(Conexion& conexion)
    : m_conexion(conexion)
{ }

// For statements whose result nobody looks at: `m_rs` is closed on success and on failure alike.
// Where rows or the affected count matter, `EjecutarConsulta` is called directly, as in
// `Eliminar`.
bool Clientes::Ejecutar(const QString& sql, const QVariantList& valores)
{
    const bool bien = EjecutarConsulta(m_conexion, m_rs, sql, valores);
    m_rs.Cerrar();
    return bien;
}

// Nothing means the query failed, false that it found no row. A caller that treats nothing as
// false would take a failed lookup for a free code.
std::optional<bool> Clientes::HayFilas(const QString& sql, const QVariantList& valores)
{
    std::optional<bool> hay;
    if (EjecutarConsulta(m_conexion, m_rs, sql, valores))
        hay = !m_rs.Eof();
    m_rs.Cerrar();
    return hay;
}

std::optional<bool> Clientes::ExisteCodigo(const QString& codigo)
{
    return HayFilas(u"SELECT Codigo_cliente FROM cliente WHERE Codigo_cliente=?"_s, {codigo});
}

// Blanks around the name are dropped before the pattern is built. One hit is enough for the
// answer, hence the limit.
std::optional<bool> Clientes::NombreContenido(const QString& nombre)
{
    return HayFilas(u"SELECT Codigo_cliente FROM cliente WHERE Nombre_cliente"_s + FormaLike
                        + u" LIMIT 1"_s,
                    {PatronContiene(nombre.trimmed())});
}

// Reads the current row by column name and neither moves nor closes the set, so it serves both the
// plain select and the join, and must run before `Cerrar`.
DatosCliente Clientes::Leer(const ConjuntoDatos& rs)
{
    DatosCliente d;
    d.Codigo_cliente = Texto(rs, u"Codigo_cliente"_s);
    d.Nombre_cliente = Texto(rs, u"Nombre_cliente"_s);
    d.Calle = Texto(rs, u"Calle"_s);
    d.Cp = Texto(rs, u"Cp"_s);
    d.Ciudad = Texto(rs, u"Ciudad"_s);
    d.Estado = Texto(rs, u"Estado"_s);
    d.Vendedor = Texto(rs, u"Vendedor"_s);
    d.Ruta = Texto(rs, u"Ruta"_s);
    d.Record = rs.Campo(u"Record"_s).toDouble();
    d.Rfc = Texto(rs, u"Rfc"_s);
    d.Telefono = Texto(rs, u"Telefono"_s);
    d.Ult_compra = rs.Campo(u"Ult_compra"_s).toDate();
    d.Ejercido = rs.Campo(u"Ejercido"_s).toDouble();
    d.Credito = rs.Campo(u"Credito"_s).toDouble();
    d.CondPago = Texto(rs, u"CondPago"_s);
    // NULL is kept apart as -1, since `toInt` alone would turn it into 0, which is a real value
    // here.
    const QVariant actividad = rs.Campo(u"Actividad"_s);
    d.Actividad = actividad.isNull() ? -1 : actividad.toInt();
    d.Observaciones = Texto(rs, u"Observaciones"_s);
    d.Delegacion = Texto(rs, u"Delegacion"_s);
    d.Colonia = Texto(rs, u"Colonia"_s);
    d.EntreCalles = Texto(rs, u"EntreCalles"_s);
    d.RegIeps = Texto(rs, u"RegIeps"_s);
    d.Email = Texto(rs, u"Email"_s);
    d.Puntos = rs.Campo(u"Puntos"_s).toDouble();
    d.Aumento = rs.Campo(u"Aumento"_s).toDouble();
    d.Ventas = rs.Campo(u"Ventas"_s).toDouble();
    d.FormaPago = Texto(rs, u"FormaPago"_s);
    d.NumeroCuenta = Texto(rs, u"NumeroCuenta"_s);
    return d;
}

std::optional<std::optional<DatosCliente>> Clientes::Cargar(const QString& codigo)
{
    // The outer optional is empty when the read failed, the inner one when no customer has the
    // code. Both arms of the conditional below are an `optional<DatosCliente>`, so a missing row
    // fills the outer with an empty inner; assigning a bare `nullopt` would look like a failure.
    std::optional<std::optional<DatosCliente>> leido;
    if (EjecutarConsulta(m_conexion, m_rs, u"SELECT * FROM cliente WHERE Codigo_cliente=?"_s,
                         {codigo}))
        leido = m_rs.Eof() ? std::nullopt : std::optional<DatosCliente>(Leer(m_rs));
    m_rs.Cerrar();
    return leido;
}

std::optional<std::optional<FichaCliente>> Clientes::CargarFicha(const QString& codigo)
{
    std::optional<std::optional<FichaCliente>> leido;
    if (EjecutarConsulta(m_conexion, m_rs,
                         u"SELECT cliente.*, fotocliente.* FROM cliente LEFT JOIN fotocliente "
                         "ON fotocliente.codigo_fotocliente=cliente.Codigo_cliente "
                         "WHERE cliente.Codigo_cliente=? LIMIT 1"_s,
                         {codigo})) {
        // The read worked, so the outer optional is filled now; the inner one stays empty unless a
        // row follows.
        leido.emplace();
        if (!m_rs.Eof()) {
            FichaCliente ficha;
            ficha.datos = Leer(m_rs);
            // The LEFT JOIN returns a customer without a picture row too, with NULL in the joined
            // columns. The row's own key tells that case from a picture row whose image is empty.
            if (!m_rs.Campo(u"codigo_fotocliente"_s).isNull())
                ficha.imagen = m_rs.Campo(u"Imagen1"_s).toByteArray();
            *leido = std::move(ficha);
        }
    }
    m_rs.Cerrar();
    return leido;
}

namespace {

// Values in the order of `ColumnasCliente`, with the postal code normalised and the purchase date
// as text or NULL.
QVariantList Valores(const DatosCliente& d)
{
    return {d.Codigo_cliente, d.Nombre_cliente,
            d.Calle,          CpDeCampo(d.Cp),
            d.Ciudad,         d.Estado,
            d.Vendedor,       d.Ruta,
            d.Record,         d.Rfc,
            d.Telefono,       Fecha(d.Ult_compra),
            d.Ejercido,       d.Credito,
            d.CondPago,       d.Actividad,
            d.Observaciones,  d.Delegacion,
            d.Colonia,        d.EntreCalles,
            d.RegIeps,        d.Email,
            d.Puntos,         d.Aumento,
            d.Ventas,         d.FormaPago,
            d.NumeroCuenta};
}

// The texts of a customer with the captions of the boxes that edit them.
QList<TextoDeCampo> Textos(const DatosCliente& d)
{
    // Only text columns are listed, as they are the ones with a length to exceed. The postal code
    // is measured in the form `Valores` stores, not as typed.
    return {
        {u"Codigo_cliente"_s, u"Código"_s, d.Codigo_cliente},
        {u"Nombre_cliente"_s, u"Nombre"_s, d.Nombre_cliente},
        {u"Calle"_s, u"Domicilio"_s, d.Calle},
        {u"Cp"_s, u"C. P."_s, CpDeCampo(d.Cp)},
        {u"Ciudad"_s, u"Ciudad"_s, d.Ciudad},
        {u"Estado"_s, u"Estado"_s, d.Estado},
        {u"Vendedor"_s, u"Vendedor"_s, d.Vendedor},
        {u"Ruta"_s, u"Ruta"_s, d.Ruta},
        {u"Rfc"_s, u"R. F. C."_s, d.Rfc},
        {u"Telefono"_s, u"Telefono"_s, d.Telefono},
        {u"CondPago"_s, u"Cond. Pago"_s, d.CondPago},
        {u"Observaciones"_s, u"Observaciones"_s, d.Observaciones},
        {u"Delegacion"_s, u"Delegación"_s, d.Delegacion},
        {u"Colonia"_s, u"Colonia"_s, d.Colonia},
        {u"EntreCalles"_s, u"Entre Calles"_s, d.EntreCalles},
        {u"RegIeps"_s, u"Reg. Ieps"_s, d.RegIeps},
        {u"Email"_s, u"Correo E."_s, d.Email},
        {u"FormaPago"_s, u"Forma de Pago"_s, d.FormaPago},
        {u"NumeroCuenta"_s, u"No. Cuenta"_s, d.NumeroCuenta},
    };
}

} // namespace

ResultadoTransaccion Clientes::Insertar(const DatosCliente& datos)
{
    // In non-strict mode the server would cut a longer value and report success: a code cut
    // to 20 characters could land on another customer's.
    if (std::optional<ResultadoTransaccion> rechazo =
            EscrituraRechazada(m_conexion, u"cliente"_s, Textos(datos), m_rechazado))
        return *rechazo;
    // By position: the table's order is the record's format.
    const QString sql = u"INSERT INTO cliente VALUES ("_s + Marcas(NumeroColumnasCliente) + u")"_s;
    const QVariantList valores = Valores(datos);
    return EjecutarEnTransaccion(m_conexion, [&] { return Ejecutar(sql, valores); });
}

// `codigoGuardado` finds the row and `datos` may carry a different code, which renames the
// customer. A refused text returns before any transaction starts.
ResultadoTransaccion Clientes::Modificar(const DatosCliente& datos, const QString& codigoGuardado,
                                         const EstadisticasCliente& editadas)
{
    // Cleared before the length check, so a refusal does not leave the answer of an earlier call
    // standing.
    m_noExistia = false;
    if (std::optional<ResultadoTransaccion> rechazo =
            EscrituraRechazada(m_conexion, u"cliente"_s, Textos(datos), m_rechazado))
        return *rechazo;
    const QVariantList todos = Valores(datos);
    QStringList asignaciones;
    QVariantList valores;
    for (int i = 0; i < NumeroColumnasCliente; ++i) {
        const QString& columna = ColumnasCliente()[i];
        // These three are written only when edited; otherwise the row keeps its current value,
        // even if that changed after the customer was loaded. With none edited, the 27 listed
        // columns give 24 assignments.
        if ((columna == u"Ejercido"_s && !editadas.Ejercido)
            || (columna == u"Puntos"_s && !editadas.Puntos)
            || (columna == u"Ult_compra"_s && !editadas.Ult_compra))
            continue;
        // Assignment and value are added together so that markers and values stay aligned after a
        // skipped column.
        asignaciones << columna + u"=?"_s;
        valores << todos[i];
    }
    // The WHERE marker is the last in the statement, so the stored code goes in after all the
    // column values.
    valores << codigoGuardado;
    const QString sql =
        u"UPDATE cliente SET "_s + asignaciones.join(u", "_s) + u" WHERE Codigo_cliente=?"_s;
    const QString nuevo = datos.Codigo_cliente;
    return EjecutarEnTransaccion(m_conexion, [&] {
        // Deleted by another station since it was loaded: the change would match no row and
        // look done. The row is held until the commit.
        m_noExistia = false;
        if (!EjecutarConsulta(m_conexion, m_rs,
                              u"SELECT Codigo_cliente FROM cliente WHERE Codigo_cliente=? "
                              "FOR UPDATE"_s,
                              {codigoGuardado}))
            return false;
        // `Eof` must be read before the set is closed, and the set closed before `Ejecutar` uses
        // it again.
        m_noExistia = m_rs.Eof();
        m_rs.Cerrar();
        if (m_noExistia || !Ejecutar(sql, valores))
            return false;
        // With the code unchanged, the picture and fingerprint rows already point at this
        // customer. Going on would delete the picture as if it were a leftover.
        if (nuevo == codigoGuardado)
            return true;
        // What identifies the person follows the code; documents keep the old one. A picture
        // row an older deletion left under the new code goes first: one row per code.
        return Ejecutar(u"DELETE FROM fotocliente WHERE codigo_fotocliente=?"_s, {nuevo})
            && Ejecutar(u"UPDATE fotocliente SET codigo_fotocliente=? "
                        "WHERE codigo_fotocliente=?"_s,
                        {nuevo, codigoGuardado})
            && Ejecutar(u"UPDATE huelladigital SET CodigoPersona=? WHERE TipoPersona='cliente' "
                        "AND CodigoPersona=?"_s,
                        {nuevo, codigoGuardado});
    });
}

ResultadoTransaccion Clientes::Eliminar(const QString& codigo)
{
    return EjecutarEnTransaccion(m_conexion, [&] {
        m_noExistia = false;
        if (!EjecutarConsulta(m_conexion, m_rs, u"DELETE FROM cliente WHERE Codigo_cliente=?"_s,
                              {codigo}))
            return false;
        // The affected count is read before closing the set. Zero means the customer was already
        // gone; the flag lets a caller tell that from a failed statement, since both return false.
        m_noExistia = m_rs.FilasAfectadas() == 0;
        m_rs.Cerrar();
        if (m_noExistia)
            return false;
        // A customer created later under this code must not inherit the picture or the
        // fingers, which can approve credit.
        return Ejecutar(u"DELETE FROM fotocliente WHERE codigo_fotocliente=?"_s, {codigo})
            && Ejecutar(u"DELETE FROM huelladigital WHERE TipoPersona='cliente' "
                        "AND CodigoPersona=?"_s,
                        {codigo});
    });
}
