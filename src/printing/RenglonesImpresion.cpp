/*
 * Reads, writes and deletes single rows of the impresion table and lists the distinct field names
 * in use. Every operation runs one statement through EjecutarConsulta on a connection held by
 * reference, which therefore has to outlive the object. Values travel as bound parameters; just
 * column names are built into the text.
 */
#include "printing/RenglonesImpresion.h"

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

// One order for reading and writing: Leer returns its values in it, and the value list, the
// fourteen INSERT placeholders and the UPDATE assignments in Guardar follow it. A column added or
// moved here has to change in all of them, or values land in the wrong column.
const QString columnas = u"Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, "
                         "`Tamaño`, Remarcado, Columna, Fila, Ancho, Alto, Comentarios"_s;

} // namespace

RenglonesImpresion::RenglonesImpresion(Conexion& conexion)
    : m_conexion(conexion)
{ }

std::optional<QVariantList> RenglonesImpresion::Leer(const QString& no)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, u"SELECT %1 FROM impresion WHERE No=?"_s.arg(columnas),
                          {no})
        || rs.Filas().isEmpty())
        return std::nullopt;
    return rs.Filas().first();
}

bool RenglonesImpresion::Guardar(const FilaImpresion& datos, const std::optional<QString>& no)
{
    QVariantList valores{datos.Formulario, datos.Forma,      datos.Sector,     datos.Tipo,
                         datos.Activado,   datos.Campo,      datos.Alineacion, datos.Tamano,
                         datos.Remarcado,  datos.Columna,    datos.Fila,       datos.Ancho,
                         datos.Alto,       datos.Comentarios};
    ConjuntoDatos rs;
    if (!no)
        return EjecutarConsulta(m_conexion, rs,
                                u"INSERT INTO impresion (%1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(columnas),
                                valores);
    // Parameters bind by position, so No goes in as the fifteenth value, after the fourteen
    // assignments, to meet WHERE No=?.
    valores.append(*no);
    return EjecutarConsulta(m_conexion, rs,
                            u"UPDATE impresion SET Formulario=?, Forma=?, Sector=?, Tipo=?, "
                            "Activado=?, Campo=?, Alineacion=?, `Tamaño`=?, Remarcado=?, "
                            "Columna=?, Fila=?, Ancho=?, Alto=?, Comentarios=? WHERE No=?"_s,
                            valores);
}

bool RenglonesImpresion::Eliminar(const QVariant& no)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(m_conexion, rs, u"DELETE FROM impresion WHERE No=?"_s, {no});
}

QStringList RenglonesImpresion::CamposDeTipo(const QString& tipo)
{
    return Campos(u"Tipo"_s, tipo);
}

QStringList RenglonesImpresion::CamposDeSector(const QString& sector)
{
    return Campos(u"Sector"_s, sector);
}

// columna becomes part of the statement text, so it has to be a fixed column name, as both callers
// pass; valor is bound. A failed query gives the same empty list as no match.
QStringList RenglonesImpresion::Campos(const QString& columna, const QString& valor)
{
    // Exact comparisons, as the print engines make them: a row typed "imagen" is no picture
    // row, and "Total" and "total" are two names.
    ConjuntoDatos rs;
    QStringList campos;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT Campo FROM impresion WHERE BINARY %1 = BINARY ? "
                          "AND Campo IS NOT NULL GROUP BY BINARY Campo "
                          "ORDER BY Campo, BINARY Campo"_s.arg(columna),
                          {valor}))
        return campos;
    for (const QVariantList& fila : rs.Filas())
        campos.append(fila.value(0).toString());
    return campos;
}
