/*
 * Reads and replaces one product picture at a time through a recordset both methods share, so each
 * closes it before the next statement or the return.
 */
#include "catalogs/FotosProducto.h"

#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

FotosProducto::FotosProducto(Conexion& conexion)
    : m_conexion(conexion)
{ }

std::optional<QByteArray> FotosProducto::Leer(const QString& codigo)
{
    std::optional<QByteArray> bytes;
    // A missing row and a NULL `Imagen1` both give empty bytes; a failed query leaves `bytes`
    // without a value.
    if (EjecutarConsulta(m_conexion, m_rs,
                         u"SELECT Imagen1 FROM fotoproducto WHERE Codigo_fotoproducto=? LIMIT 1"_s,
                         {codigo}))
        bytes = m_rs.Eof() || m_rs.Campo(0).isNull() ? QByteArray() : m_rs.Campo(0).toByteArray();
    m_rs.Cerrar();
    return bytes;
}

bool FotosProducto::Reemplazar(const QString& codigo, const QByteArray& bytes)
{
    bool bien = EjecutarConsulta(
        m_conexion, m_rs, u"DELETE FROM fotoproducto WHERE Codigo_fotoproducto=?"_s, {codigo});
    m_rs.Cerrar();
    // A failed delete skips the insert, so no second row is added beside the old one.
    if (bien && !bytes.isEmpty()) {
        bien = EjecutarConsulta(
            m_conexion, m_rs,
            u"INSERT INTO fotoproducto (Codigo_fotoproducto, Imagen1) VALUES (?, ?)"_s,
            {codigo, bytes});
        m_rs.Cerrar();
    }
    return bien;
}
