/*
 * Builds the SQL of a small catalogue from its table and column names and runs it with the values
 * bound to markers. Names cannot be bound, so `arg` splices them into the text. The `Consulta...`
 * methods only return text, while the lookups run theirs at once. Each write runs as one
 * transaction on `modModulo::Conexion` and then closes the shared set `modModulo::RsConsulta`,
 * whatever the outcome.
 */
#include "catalogs/CatalogoChico.h"

#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/servicios/SustitucionReferencias.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

CatalogoChico::CatalogoChico(TablaCatalogoChico tabla)
    : m_tabla(std::move(tabla))
{ }

QString CatalogoChico::ConsultaCompleta() const
{
    return u"SELECT * FROM %1"_s.arg(m_tabla.tabla);
}

// Two markers to bind in order: the code text, then the text for the second column. An empty text
// is found at position 1, so it leaves out only NULLs. `orden` indexes `columnas` unchecked and
// must be a valid position in it.
QString CatalogoChico::ConsultaFiltrada(int orden) const
{
    // INSTR: the typed text is matched as it is, so '%' and '_' are no wildcards.
    return u"SELECT * FROM %1 WHERE INSTR(%2, ?) > 0 AND INSTR(%3, ?) > 0 ORDER BY %4"_s.arg(
        m_tabla.tabla, m_tabla.columnas[0], m_tabla.columnas[1], m_tabla.columnas[orden]);
}

QString CatalogoChico::ConsultaUno() const
{
    return u"SELECT * FROM %1 WHERE %2=?"_s.arg(m_tabla.tabla, m_tabla.columnas[0]);
}

std::optional<bool> CatalogoChico::Existe(const QString& codigo) const
{
    const ConjuntoDatos fila = ConsultarDatos(
        u"SELECT %2 FROM %1 WHERE %2=?"_s.arg(m_tabla.tabla, m_tabla.columnas[0]), {codigo});
    // A failed read must not pass for a free code, hence the third answer.
    if (!fila.Abierto())
        return std::nullopt;
    return fila.NumeroRegistros() == 1;
}

ConjuntoDatos CatalogoChico::Uno(const QString& codigo) const
{
    return ConsultarDatos(ConsultaUno(), {codigo});
}

ResultadoTransaccion CatalogoChico::Insertar(const QVariantList& valores)
{
    // The INSERT names no columns, so `valores` needs one entry per table column; three entries
    // give `VALUES (?, ?, ?)`.
    QStringList marcas;
    for (qsizetype i = 0; i < valores.size(); ++i)
        marcas.append(u"?"_s);
    const QString sql = u"INSERT INTO %1 VALUES (%2)"_s.arg(m_tabla.tabla, marcas.join(u", "_s));
    const ResultadoTransaccion resultado =
        EjecutarEnTransaccion(*modModulo::Conexion, [&] { return EjecutarConsulta(sql, valores); });
    modModulo::RsConsulta.Cerrar();
    return resultado;
}

ResultadoTransaccion CatalogoChico::Guardar(const QVariantList& valores)
{
    QStringList asignaciones;
    for (qsizetype i = 1; i < m_tabla.columnas.size(); ++i)
        asignaciones.append(m_tabla.columnas[i] + u"=?"_s);
    const QString sql = u"UPDATE %1 SET %2 WHERE %3=?"_s.arg(
        m_tabla.tabla, asignaciones.join(u", "_s), m_tabla.columnas[0]);
    // The marker for the code stands last, in the WHERE, so the code moves from front to back: {7,
    // Ana, Norte} is bound as {Ana, Norte, 7}.
    QVariantList orden = valores.mid(1);
    orden.append(valores.value(0));
    const ResultadoTransaccion resultado =
        EjecutarEnTransaccion(*modModulo::Conexion, [&] { return EjecutarConsulta(sql, orden); });
    modModulo::RsConsulta.Cerrar();
    return resultado;
}

ResultadoTransaccion CatalogoChico::Eliminar(const QString& codigo, const QString& sustituto)
{
    SustitucionReferencias* sustitucion = Servicio<SustitucionReferencias>::Actual();
    // Moved onto itself, every reference would name the deleted row.
    if (!sustitucion || sustituto.isEmpty() || sustituto == codigo)
        return {};
    const QString bloqueo =
        u"SELECT %2 FROM %1 WHERE %2=? FOR UPDATE"_s.arg(m_tabla.tabla, m_tabla.columnas[0]);
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        // Both rows locked until the commit, so neither goes away while the references move.
        for (const QString& clave : {codigo, sustituto}) {
            const ConjuntoDatos fila = ConsultarDatos(bloqueo, {clave});
            if (!fila.Abierto() || fila.Eof())
                return false;
        }
        // The row is deleted only once its references have moved; if either step fails, the unit
        // returns false.
        return sustitucion->MoverReferencias(m_tabla.modoSustitucion, sustituto, codigo)
            && EjecutarConsulta(
                   u"DELETE FROM %1 WHERE %2=?"_s.arg(m_tabla.tabla, m_tabla.columnas[0]),
                   {codigo});
    });
    modModulo::RsConsulta.Cerrar();
    return resultado;
}
