/*
 * Reads the company database for the document window, each method running its own statements over
 * the shared connection and keeping nothing between calls. The methods that return an optional
 * give nothing on failure, so an empty answer and a failed one stay apart; the two plain lists
 * come back empty in both cases. Table names cannot be bound as values, so they are checked
 * against the header tables before being put into the SQL text.
 */
#include "documents/DatosVentanaDocumento.h"

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/IncrementarFolio.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/impresion/LectorImpresion.h"

using namespace Qt::StringLiterals;

DatosVentanaDocumento::DatosVentanaDocumento(Conexion& conexion)
    : m_conexion(conexion)
{ }

std::optional<QStringList> DatosVentanaDocumento::ListarSeriesFolio(const QString& tipo,
                                                                    const QString& tabla)
{
    // The table is spliced: only a header table gets there.
    if (!EsTablaEncabezado(tabla))
        return std::nullopt;
    // Works in two passes: the first finds the series, which is the first character of the folio,
    // and the second takes the newest folio of each. With A9, then B3, then A10 saved, the order
    // is A, B and the folios to increment are A10 and B3. Taking MAX(Folio_Documento) instead
    // would pick A9, since folios compare as text.
    ConjuntoDatos rs;
    // A series counts from its newest document, so order by the newest of each.
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT LEFT(Folio_Documento,1) AS Serie, MAX(No_documento) AS Ultimo "
                          "FROM %1 WHERE Nombre_documento=? GROUP BY LEFT(Folio_Documento,1) "
                          "ORDER BY Ultimo DESC"_s.arg(tabla),
                          {tipo}))
        return std::nullopt;
    if (rs.Filas().isEmpty())
        return QStringList{u"1"_s};
    QStringList series;
    for (const QVariantList& fila : rs.Filas())
        series.append(fila.value(0).toString());
    QStringList folios;
    for (const QString& serie : series) {
        ConjuntoDatos ultimo;
        if (!EjecutarConsulta(
                m_conexion, ultimo,
                u"SELECT Folio_Documento FROM %1 WHERE Nombre_documento=? AND "
                "LEFT(Folio_Documento,1)=? ORDER BY No_documento DESC LIMIT 1"_s.arg(tabla),
                {tipo, serie}))
            return std::nullopt;
        // A series whose rows went away between the two statements is left out rather than given
        // an invented folio.
        if (!ultimo.Filas().isEmpty())
            folios.append(IncrementarFolio(ultimo.Filas().first().value(0).toString()));
    }
    return folios;
}

std::optional<FolioYControl> DatosVentanaDocumento::LeerFolioYControl(const QString& tabla,
                                                                      const QString& noDocumento)
{
    if (!EsTablaEncabezado(tabla))
        return std::nullopt;
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT Control_Documento, Folio_Documento FROM %1 "
                          "WHERE No_documento=?"_s.arg(tabla),
                          {noDocumento})
        || rs.Filas().isEmpty())
        return std::nullopt;
    const QVariantList& fila = rs.Filas().first();
    // The columns are selected as control, folio, while the struct takes folio first, hence the
    // crossed indexes.
    return FolioYControl{fila.value(1).toString(), fila.value(0).toString()};
}

std::optional<bool> DatosVentanaDocumento::ConjuntoConLineas(const QString& folioTabla)
{
    if (folioTabla.isEmpty() || folioTabla == u"0"_s)
        return false;
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT EXISTS (SELECT 1 FROM documentoaux WHERE FolioTabla=?)"_s,
                          {folioTabla})
        || rs.Filas().isEmpty())
        return std::nullopt;
    // EXISTS yields one row holding 0 or 1, so a result without rows counts as a failure above and
    // not as "no lines".
    return rs.Filas().first().value(0).toInt() != 0;
}

std::optional<int> DatosVentanaDocumento::LimiteLineas(const QString& tipo, int forma)
{
    // The print formats' own reader: the setting's name compares exactly, as printing does.
    return LectorImpresion(m_conexion).NoArticulos(tipo, forma);
}

QList<AlmacenDocumento> DatosVentanaDocumento::Almacenes()
{
    QList<AlmacenDocumento> almacenes;
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT Dato, Valor FROM dato WHERE Dato LIKE 'Almacen%' "
                          "ORDER BY Dato"_s))
        return almacenes;
    // mid(7) drops the seven letters of "Almacen": key "Almacen02" gives number "02". Keys sort as
    // text, so "Almacen10" would come before "Almacen2".
    for (const QVariantList& fila : rs.Filas())
        almacenes.append({fila.value(1).toString(), fila.value(0).toString().mid(7)});
    return almacenes;
}

QStringList DatosVentanaDocumento::Monedas()
{
    QStringList monedas;
    ConjuntoDatos rs;
    // The comparison with '' also leaves out NULL currencies, because NULL <> '' is not true in
    // SQL.
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT DISTINCT Tipo_Moneda FROM documento WHERE Tipo_Moneda <> ''"_s))
        return monedas;
    for (const QVariantList& fila : rs.Filas())
        monedas.append(fila.value(0).toString());
    return monedas;
}
