/*
 * Reads print-format rows with one SELECT shape. The public readers supply a condition, an order
 * and the values to bind; `Leer` runs the statement and `Fila` turns each row into a structure by
 * position. A failed statement gives nullopt, whereas a format without matching rows gives an
 * empty list, so callers can tell the two apart.
 */
#include "core/impresion/LectorImpresion.h"

#include <cmath>

#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

// The columns in the table's own order, so a row is read by position.
const QString columnas = u"No, Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, "
                         "`Tamaño`, Remarcado, Columna, Fila, Ancho, Alto, Comentarios"_s;

// A condition that holds for every row, needed because `Consulta` always places one after AND.
const QString todas = u"1=1"_s;
const QString ordenDisenador = u"Sector, Activado DESC, Fila, Columna"_s;

// The indexes follow `columnas`, so both must change together. A missing position reads as an
// invalid QVariant and becomes 0 or empty text.
FilaImpresion Fila(const QVariantList& valores)
{
    FilaImpresion fila;
    fila.No = valores.value(0).toInt();
    fila.Formulario = valores.value(1).toString();
    fila.Forma = valores.value(2).toInt();
    fila.Sector = valores.value(3).toString();
    fila.Tipo = valores.value(4).toString();
    fila.Activado = valores.value(5).toInt();
    fila.Campo = valores.value(6).toString();
    fila.Alineacion = valores.value(7).toString();
    fila.Tamano = valores.value(8).toDouble();
    fila.Remarcado = valores.value(9).toInt();
    fila.Columna = valores.value(10).toDouble();
    fila.Fila = valores.value(11).toDouble();
    fila.Ancho = valores.value(12).toDouble();
    fila.Alto = valores.value(13).toDouble();
    fila.Comentarios = valores.value(14).toString();
    return fila;
}

} // namespace

LectorImpresion::LectorImpresion(Conexion& conexion)
    : m_conexion(conexion)
{ }

// `condicion` and `orden` become part of the SQL text, so they are fixed fragments and outside
// values go in as placeholders. The key and the format number are bound first, then whatever the
// condition asks for.
QString LectorImpresion::Consulta(const QString& condicion, const QString& orden)
{
    // The key compares through the column's collation; the other texts byte for byte.
    return u"SELECT %1 FROM impresion WHERE Formulario=? AND Forma=? AND %2 ORDER BY %3"_s.arg(
        columnas, condicion, orden);
}

std::optional<QList<FilaImpresion>>
LectorImpresion::Leer(const QString& condicion, const QString& orden, const QVariantList& valores)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(m_conexion, rs, Consulta(condicion, orden), valores))
        return std::nullopt;
    QList<FilaImpresion> filas;
    filas.reserve(rs.Filas().size());
    for (const QVariantList& valoresFila : rs.Filas())
        filas.append(Fila(valoresFila));
    return filas;
}

std::optional<QList<FilaImpresion>> LectorImpresion::Configuracion(const QString& formulario,
                                                                   int forma)
{
    return Leer(u"BINARY Sector='Configurar'"_s, u"No"_s, {formulario, forma});
}

std::optional<QList<FilaImpresion>> LectorImpresion::Sector(const QString& formulario, int forma,
                                                            const QString& sector)
{
    // `No` settles ties, so rows at the same `Fila` and `Columna` come in a fixed order.
    return Leer(u"BINARY Sector=BINARY ? AND Activado=1"_s, u"Fila, Columna, No"_s,
                {formulario, forma, sector});
}

std::optional<QList<FilaImpresion>> LectorImpresion::PieConPagare(const QString& formulario,
                                                                  int forma)
{
    // One statement for both sectors lets their rows interleave by `Fila`; two separate reads
    // would put one sector after the other.
    return Leer(u"BINARY Sector IN (BINARY 'Pie', BINARY 'Pagare') AND Activado=1"_s,
                u"Fila, Columna, No"_s, {formulario, forma});
}

std::optional<FilaImpresion> LectorImpresion::Ajuste(const QString& formulario, int forma,
                                                     const QString& campo)
{
    // LIMIT 1 travels at the end of the order text, which closes the statement, so the lowest `No`
    // wins among duplicates.
    const auto filas = Leer(u"BINARY Sector='Configurar' AND BINARY Campo=BINARY ?"_s,
                            u"No LIMIT 1"_s, {formulario, forma, campo});
    // Unlike the list readers, this gives the same empty result for a failed statement and a
    // missing row.
    if (!filas || filas->isEmpty())
        return std::nullopt;
    return filas->first();
}

std::optional<qint16> LectorImpresion::NoArticulos(const QString& formulario, int forma)
{
    const auto fila = Ajuste(formulario, forma, u"NoArticulos"_s);
    if (!fila)
        return std::nullopt;
    // A whole number the way the stored value is taken as one: a half goes to the even one.
    const double valor = std::nearbyint(fila->Columna);
    // Checked before the cast, since converting an out-of-range double to an integer is undefined.
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4; 32767.4 still fits, but 32768
    // gives nothing.
    if (!std::isfinite(valor) || valor < -32768 || valor > 32767)
        return std::nullopt;
    return static_cast<qint16>(valor);
}

QString LectorImpresion::ConsultaDisenador()
{
    return Consulta(todas, ordenDisenador);
}

std::optional<QList<FilaImpresion>> LectorImpresion::ListaDisenador(const QString& formulario,
                                                                    int forma)
{
    return Leer(todas, ordenDisenador, {formulario, forma});
}
