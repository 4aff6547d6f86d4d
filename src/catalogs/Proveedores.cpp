/*
 * Looks up, loads, inserts, changes and deletes suppliers in `proveedor`. `Valores` and
 * `ColumnasProveedor` run in parallel, index by index: the INSERT depends on that order and the
 * UPDATE pairs the two lists. Inserting and changing measure the texts before a transaction
 * starts. Changing and deleting also note in `m_noExistia` whether the row was gone, which tells
 * that case apart from a failed statement. One record set serves the queries, so it is closed
 * between them.
 */
#include "catalogs/Proveedores.h"

#include "catalogs/Clientes.h"
#include "core/db/AnchosColumnas.h"
#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

// The order must match `ColumnasProveedor` entry for entry; swapping two values here would store
// them in each other's columns without any error from this code. A supplier with no valid purchase
// date gets a null value instead of a date text.
QVariantList Valores(const DatosProveedor& d)
{
    return {d.Codigo_proveedor,
            d.Nombre_proveedor,
            d.Calle_proveedor,
            d.Num_proveedor,
            d.Cp_proveedor,
            d.Ciudad_proveedor,
            d.Estado_proveedor,
            d.Cond_pago_proveedor,
            d.Fax_proveedor,
            d.Rfc_proveedor,
            d.Telefono_proveedor,
            d.Agente_proveedor,
            d.Ejercido_proveedor,
            d.Credito_proveedor,
            d.Ult_compra_proveedor.isValid() ? QVariant(TextoFechaCompra(d.Ult_compra_proveedor))
                                             : QVariant(),
            d.Email};
}

// The texts of a supplier with the captions of the boxes that edit them.
QList<TextoDeCampo> Textos(const DatosProveedor& d)
{
    // Holds 11 of the 16 columns. The two whole numbers, the two amounts and the purchase date are
    // left out, since only texts are measured against a column's length.
    return {
        {u"Codigo_proveedor"_s, u"Código"_s, d.Codigo_proveedor},
        {u"Nombre_proveedor"_s, u"Nombre"_s, d.Nombre_proveedor},
        {u"Calle_proveedor"_s, u"Calle"_s, d.Calle_proveedor},
        {u"Ciudad_proveedor"_s, u"Ciudad"_s, d.Ciudad_proveedor},
        {u"Estado_proveedor"_s, u"Estado"_s, d.Estado_proveedor},
        {u"Cond_pago_proveedor"_s, u"Cond. Pago"_s, d.Cond_pago_proveedor},
        {u"Fax_proveedor"_s, u"Fax"_s, d.Fax_proveedor},
        {u"Rfc_proveedor"_s, u"R. F. C."_s, d.Rfc_proveedor},
        {u"Telefono_proveedor"_s, u"Telefono"_s, d.Telefono_proveedor},
        {u"Agente_proveedor"_s, u"Agente"_s, d.Agente_proveedor},
        {u"Email"_s, u"Correo E."_s, d.Email},
    };
}

QString Texto(const ConjuntoDatos& rs, const QString& columna)
{
    return rs.Campo(columna).toString();
}

} // namespace

const QStringList& ColumnasProveedor()
{
    // Same order as the table and as `Valores`. A new column needs an entry at the same index in
    // both, and `NumeroColumnasProveedor` has to grow with them.
    static const QStringList columnas{
        u"Codigo_proveedor"_s,     u"Nombre_proveedor"_s,
        u"Calle_proveedor"_s,      u"Num_proveedor"_s,
        u"Cp_proveedor"_s,         u"Ciudad_proveedor"_s,
        u"Estado_proveedor"_s,     u"Cond_pago_proveedor"_s,
        u"Fax_proveedor"_s,        u"Rfc_proveedor"_s,
        u"Telefono_proveedor"_s,   u"Agente_proveedor"_s,
        u"Ejercido_proveedor"_s,   u"Credito_proveedor"_s,
        u"Ult_compra_proveedor"_s, u"Email"_s,
    };
    return columnas;
}

Proveedores::Proveedores(Conexion& conexion)
    : m_conexion(conexion)
{ }

bool Proveedores::Ejecutar(const QString& sql, const QVariantList& valores)
{
    // The result tells whether the statement ran, not whether it matched a row; callers that need
    // to know that must find out separately.
    const bool bien = EjecutarConsulta(m_conexion, m_rs, sql, valores);
    m_rs.Cerrar();
    return bien;
}

std::optional<bool> Proveedores::ExisteCodigo(const QString& codigo)
{
    // Stays empty when the query failed, so a caller can tell "could not ask" from "no such code".
    std::optional<bool> hay;
    if (EjecutarConsulta(m_conexion, m_rs,
                         u"SELECT Codigo_proveedor FROM proveedor WHERE Codigo_proveedor=?"_s,
                         {codigo}))
        hay = !m_rs.Eof();
    m_rs.Cerrar();
    return hay;
}

DatosProveedor Proveedores::Leer(const ConjuntoDatos& rs)
{
    // Fields are fetched by name, so the column order of the SELECT * in `Cargar` does not matter
    // here. A null number becomes 0, and a null date becomes an invalid one, which `Valores` turns
    // back into null on the next write.
    DatosProveedor d;
    d.Codigo_proveedor = Texto(rs, u"Codigo_proveedor"_s);
    d.Nombre_proveedor = Texto(rs, u"Nombre_proveedor"_s);
    d.Calle_proveedor = Texto(rs, u"Calle_proveedor"_s);
    d.Num_proveedor = rs.Campo(u"Num_proveedor"_s).toLongLong();
    d.Cp_proveedor = rs.Campo(u"Cp_proveedor"_s).toLongLong();
    d.Ciudad_proveedor = Texto(rs, u"Ciudad_proveedor"_s);
    d.Estado_proveedor = Texto(rs, u"Estado_proveedor"_s);
    d.Cond_pago_proveedor = Texto(rs, u"Cond_pago_proveedor"_s);
    d.Fax_proveedor = Texto(rs, u"Fax_proveedor"_s);
    d.Rfc_proveedor = Texto(rs, u"Rfc_proveedor"_s);
    d.Telefono_proveedor = Texto(rs, u"Telefono_proveedor"_s);
    d.Agente_proveedor = Texto(rs, u"Agente_proveedor"_s);
    d.Ejercido_proveedor = rs.Campo(u"Ejercido_proveedor"_s).toDouble();
    d.Credito_proveedor = rs.Campo(u"Credito_proveedor"_s).toDouble();
    d.Ult_compra_proveedor = rs.Campo(u"Ult_compra_proveedor"_s).toDate();
    d.Email = Texto(rs, u"Email"_s);
    return d;
}

std::optional<std::optional<DatosProveedor>> Proveedores::Cargar(const QString& codigo)
{
    // The outer optional is empty when the query failed; the inner one is empty when it ran but no
    // supplier has the code.
    std::optional<std::optional<DatosProveedor>> leido;
    if (EjecutarConsulta(m_conexion, m_rs, u"SELECT * FROM proveedor WHERE Codigo_proveedor=?"_s,
                         {codigo}))
        leido = m_rs.Eof() ? std::nullopt : std::optional<DatosProveedor>(Leer(m_rs));
    m_rs.Cerrar();
    return leido;
}

ResultadoTransaccion Proveedores::Insertar(const DatosProveedor& datos)
{
    // In non-strict mode the server would cut a longer value and report success.
    if (std::optional<ResultadoTransaccion> rechazo =
            EscrituraRechazada(m_conexion, u"proveedor"_s, Textos(datos), m_rechazado))
        return *rechazo;
    // By position: the table's order is the record's format.
    QStringList marcas;
    for (int i = 0; i < NumeroColumnasProveedor; ++i)
        marcas << u"?"_s;
    const QString sql = u"INSERT INTO proveedor VALUES ("_s + marcas.join(u", "_s) + u")"_s;
    const QVariantList valores = Valores(datos);
    return EjecutarEnTransaccion(m_conexion, [&] { return Ejecutar(sql, valores); });
}

ResultadoTransaccion Proveedores::Modificar(const DatosProveedor& datos,
                                            const QString& codigoGuardado,
                                            const EstadisticasProveedor& editadas)
{
    // Cleared before the length check too, so that a refusal does not leave the answer of an
    // earlier call standing.
    m_noExistia = false;
    if (std::optional<ResultadoTransaccion> rechazo =
            EscrituraRechazada(m_conexion, u"proveedor"_s, Textos(datos), m_rechazado))
        return *rechazo;
    const QVariantList todos = Valores(datos);
    QStringList asignaciones;
    QVariantList valores;
    // The accumulated purchases and the last purchase date are written only when their flags in
    // `editadas` are set; otherwise the stored values stay, even if they changed since the
    // supplier was loaded. With neither set, 14 columns are assigned.
    for (int i = 0; i < NumeroColumnasProveedor; ++i) {
        const QString& columna = ColumnasProveedor()[i];
        if ((columna == u"Ejercido_proveedor"_s && !editadas.Ejercido_proveedor)
            || (columna == u"Ult_compra_proveedor"_s && !editadas.Ult_compra_proveedor))
            continue;
        asignaciones << columna + u"=?"_s;
        valores << todos[i];
    }
    // The WHERE uses the code as it was stored, while the assignments carry the one in `datos`, so
    // the same statement can also change the code.
    valores << codigoGuardado;
    const QString sql =
        u"UPDATE proveedor SET "_s + asignaciones.join(u", "_s) + u" WHERE Codigo_proveedor=?"_s;
    return EjecutarEnTransaccion(m_conexion, [&] {
        // Deleted by another station since it was loaded: the change would match no row and
        // look done. The row is held until the commit.
        m_noExistia = false;
        if (!EjecutarConsulta(m_conexion, m_rs,
                              u"SELECT Codigo_proveedor FROM proveedor WHERE Codigo_proveedor=? "
                              "FOR UPDATE"_s,
                              {codigoGuardado}))
            return false;
        // Read before closing, and closed before `Ejecutar` uses the same record set. A missing
        // row makes the unit of work fail with the flag set; a failed SELECT leaves it false.
        m_noExistia = m_rs.Eof();
        m_rs.Cerrar();
        return !m_noExistia && Ejecutar(sql, valores);
    });
}

ResultadoTransaccion Proveedores::Eliminar(const QString& codigo)
{
    return EjecutarEnTransaccion(m_conexion, [&] {
        m_noExistia = false;
        if (!EjecutarConsulta(m_conexion, m_rs, u"DELETE FROM proveedor WHERE Codigo_proveedor=?"_s,
                              {codigo}))
            return false;
        // The number of deleted rows tells directly whether the supplier was there, so no locking
        // SELECT is needed first. It is read before the record set is closed, and 0 turns the
        // result into a failure with `m_noExistia` set.
        m_noExistia = m_rs.FilasAfectadas() == 0;
        m_rs.Cerrar();
        return !m_noExistia;
    });
}
