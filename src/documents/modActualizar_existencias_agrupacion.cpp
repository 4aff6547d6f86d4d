/*
 * Moves the stock of the elements that make up grouped products. `LineasAgrupacion` supplies a
 * subquery of codes and quantities together with its bound values, from the working set, a saved
 * document or a fixed list, and `ActualizarExistenciasElementos` joins it to `agrupacion` and
 * updates `producto` in one statement. Every such subquery must name its columns `Codigo` and
 * `Cantidades`, because the update refers to them.
 */
#include "documents/modActualizar_existencias_agrupacion.h"

#include <QStringList>

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "documents/BloqueoProductos.h"

using namespace Qt::StringLiterals;

// Only the part not yet applied: a line of 5 with 3 in `Actualizados` gives 2, and a reduced line
// gives a negative quantity.
LineasAgrupacion LineasAgrupacion::PorAplicar(const QString& folioTabla)
{
    return {
        u"SELECT Codigo,SUM(Cantidad-Actualizados) AS Cantidades FROM documentoaux "
        "FORCE INDEX (FolioTabla) WHERE FolioTabla=? AND Cantidad<>Actualizados GROUP BY Codigo"_s,
        {folioTabla}};
}

LineasAgrupacion LineasAgrupacion::Constantes(const QList<QVariantList>& filas)
{
    // An empty list still needs valid SQL, so it becomes a query with the right columns and no
    // rows.
    if (filas.isEmpty())
        return {u"SELECT NULL AS Codigo, 0 AS Cantidades FROM DUAL WHERE FALSE"_s, {}};
    QStringList partes;
    QVariantList valores;
    for (const QVariantList& fila : filas) {
        partes << (partes.isEmpty() ? u"SELECT ? AS Codigo, ? AS Cantidades"_s : u"SELECT ?, ?"_s);
        valores << fila.value(0) << fila.value(1);
    }
    // UNION ALL keeps repeated rows; a plain UNION would merge two equal lines and lose one
    // quantity.
    return {partes.join(u" UNION ALL "_s), valores};
}

// What the saved document applied beyond the quantities now in the set: 5 applied and 3 left gives
// 2, and a code removed from the set gives all 5. Codes that are only in the set do not appear.
LineasAgrupacion LineasAgrupacion::Diferencia(const QString& folioTabla, const QString& folio,
                                              const QString& tipo)
{
    return {u"SELECT g.Codigo,(Actualizados-IF(ISNULL(Cantidades),0,Cantidades)) AS Cantidades "
            "FROM (SELECT Codigo,SUM(Actualizados) AS Actualizados FROM documentodescripcion "
            "WHERE Folio=? AND Documento=? GROUP BY Codigo) g LEFT JOIN "
            "(SELECT Codigo,SUM(Cantidad) AS Cantidades FROM documentoaux "
            "FORCE INDEX (FolioTabla) WHERE FolioTabla=? GROUP BY Codigo) t ON t.Codigo=g.Codigo"_s,
            {folio, tipo, folioTabla}};
}

LineasAgrupacion LineasAgrupacion::Aplicadas(const QString& folio, const QString& tipo)
{
    return {u"SELECT Codigo,SUM(Actualizados) AS Cantidades FROM documentodescripcion "
            "WHERE Folio=? AND Documento=? GROUP BY Codigo"_s,
            {folio, tipo}};
}

// The sign is joined into the SQL as an operator, so nothing but these two texts may get through.
bool SignoValido(const QString& signo)
{
    return signo == u"+"_s || signo == u"-"_s;
}

modActualizar_existencias_agrupacion::modActualizar_existencias_agrupacion(Conexion& conexion,
                                                                           quint8 existencias)
    : m_conexion(conexion)
    , m_existencias(existencias)
{ }

// Each element moves by units / group size * quantity: 6 units per group of 2 and a quantity of 4
// move 12. Groups of size 0 are left out, as they would divide by zero, and so are services. With
// `bloqueados` the update is limited to those products, and their codes are bound last because
// their condition ends the statement.
bool modActualizar_existencias_agrupacion::ActualizarExistenciasElementos(
    const LineasAgrupacion& lineas, const QString& signo, const ProductosBloqueados* bloqueados)
{
    if (!SignoValido(signo))
        return false;
    // Any value but 0 turns the movement off, and that counts as success.
    if (m_existencias != 0)
        return true;
    // Summed per element first: a joined UPDATE changes each row once, so two lines (or two
    // groupings) of one element would otherwise count once.
    const QString sql =
        u"UPDATE producto p JOIN (SELECT a.Elemento_agrupacion AS Elemento,"
        "SUM(a.Unidades_agrupacion/a.Por_grupo_agrupacion*l.Cantidades) AS Cantidad "
        "FROM agrupacion a JOIN ("_s
        + lineas.subconsulta
        + u") l ON l.Codigo=a.Codigo_agrupacion WHERE a.Por_grupo_agrupacion<>0 "
          "GROUP BY a.Elemento_agrupacion) e ON e.Elemento=p.Codigo_producto "
          "SET p.Fecha_ultima_entrada_producto=NOW(),"
          "p.Existencias_producto=p.Existencias_producto"_s
        + signo
        + u"e.Cantidad WHERE IFNULL(p.Categoria_producto,'')<>'Servicio' AND e.Cantidad<>0"_s
        + (bloqueados ? u" AND "_s + bloqueados->Entre(u"p.Codigo_producto"_s) : QString());
    ConjuntoDatos rs;
    return EjecutarConsulta(m_conexion, rs, sql,
                            lineas.valores + (bloqueados ? bloqueados->codigos : QVariantList()));
}

bool modActualizar_existencias_agrupacion::MoverExistenciasAgrupacion(quint8 modo,
                                                                      const QString& codigo,
                                                                      double cantidad)
{
    Q_UNUSED(modo);
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs,
                          u"SELECT a.Elemento_agrupacion,a.Unidades_agrupacion,"
                          "a.Por_grupo_agrupacion FROM agrupacion a JOIN producto p "
                          "ON p.Codigo_producto=a.Elemento_agrupacion "
                          "WHERE a.Codigo_agrupacion=?"_s,
                          {codigo}))
        return false;
    // The one caller passes a quantity of 0. Moving by more is not built: refused, never
    // reported as done.
    return rs.Eof() || cantidad <= 0;
}
