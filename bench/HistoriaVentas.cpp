/*
 * Generates a sales history inside the server: each INSERT selects from number sequences, so only
 * statements and product codes are sent. Headers, lines and collections are loaded batch by batch
 * and compute their amounts with the same formula from the note and product numbers, which keeps
 * the three tables in agreement. Customers go in before the notes that name them, and the control
 * counter is written last, once every note is in.
 */
#include "bench/HistoriaVentas.h"

#include <algorithm>

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// Rows of MariaDB's SEQUENCE engine, numbered `desde` to `hasta`.
QString Secuencia(qint64 desde, qint64 hasta)
{
    return u"seq_"_s + QString::number(desde) + u"_to_"_s + QString::number(hasta);
}

// Small enough for one statement to end well inside the connection's read timeout.
constexpr int notasPorTanda = 25000;

} // namespace

bool CargarHistoriaVentas(Conexion& conexion, int notas, const QStringList& productos)
{
    const qsizetype k = productos.size();
    // At least one note and one product are needed: the date formula divides by `notas`, and the
    // product list in ELT would be empty.
    if (notas < 1 || k < 1)
        return false;
    // IGNORE keeps customers that already exist and adds the missing ones.
    if (!conexion.Ejecutar(u"INSERT IGNORE INTO cliente (Codigo_cliente, Nombre_cliente) "
                           "SELECT CONCAT('C', seq), CONCAT('Cliente ', seq) FROM seq_1_to_1000"_s))
        return false;

    // Note h sells 1 + (h + p) % 3 of product p at 10 each, and the notes spread evenly over
    // the last year.
    const QString productosSeq = Secuencia(1, k);
    // The subquery repeats the quantity formula of the lines, so a header's total equals the sum
    // of its lines. With 3 products, note 1 sells 3, 1 and 2 units, which makes 60.
    const QString total =
        u"(SELECT 10 * SUM(1 + (h.seq + q.seq) % 3) FROM "_s + productosSeq + u" q)"_s;
    // 31536000 is the number of seconds in 365 days. With 2 notes, the first falls 182.5 days
    // after the start and the second at the full 365.
    const QString fecha = u"TIMESTAMP(CURDATE() - INTERVAL 1 YEAR) + INTERVAL (h.seq * 31536000 "
                          "DIV "_s
        + QString::number(notas) + u") SECOND"_s;
    QStringList marcas;
    QVariantList codigos;
    for (const QString& codigo : productos) {
        marcas << u"?"_s;
        codigos << codigo;
    }
    // ELT picks the code at position p.seq. This text appears twice in the lines statement, as
    // code and as description, so the codes are bound twice: two products give four values.
    const QString codigo = u"ELT(p.seq, "_s + marcas.join(u',') + u')';

    // 60 000 notes load as 1 to 25000, 25001 to 50000 and 50001 to 60000; the min cuts the last
    // batch short.
    for (qint64 desde = 1; desde <= notas; desde += notasPorTanda) {
        const QString tanda =
            Secuencia(desde, std::min<qint64>(notas, desde + notasPorTanda - 1)) + u" h"_s;
        if (!conexion.Ejecutar(
                u"INSERT INTO documentoventa (No_Documento, Control_Documento, Folio_Documento, "
                "Nombre_Documento, Fecha_Documento, Fecha_Interes, No_cliente, Tipo_Cambio, "
                "Usuario_Documento, Computadora_Documento, Subtotal_Documento, Total_Documento, "
                "Abonado_Documento, Desglose_iva) "
                "SELECT No, No, No, 'venta', Fecha, DATE(Fecha) + INTERVAL 1 DAY, "
                "CONCAT('C', 1 + No % 1000), 0, 'PRUEBA', CONCAT('caja', 1 + No % 12), "
                "Total, Total, Total, CONCAT('  IVA 0 % = $ ', Total) FROM (SELECT h.seq AS No, "_s
                + fecha + u" AS Fecha, "_s + total + u" AS Total FROM "_s + tanda + u") n"_s)
            || !conexion.Ejecutar(
                u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                "Cantidad, Precio, Importe, Total, Actualizados) "
                "SELECT h.seq, 'venta', "_s
                    + codigo + u", "_s + codigo + u", "_s
                    + u"1 + (h.seq + p.seq) % 3, 10, "
                      "10 * (1 + (h.seq + p.seq) % 3), 10 * (1 + (h.seq + p.seq) % 3), "
                      "1 + (h.seq + p.seq) % 3 FROM "_s
                    + tanda + u" JOIN "_s + productosSeq + u" p ORDER BY h.seq, p.seq"_s,
                codigos + codigos)
            || !conexion.Ejecutar(
                u"INSERT INTO cobro (No, Folio_cobro, Fecha_cobro, Usuario_cobro, Cantidad_cobro, "
                "Nota_cobro, Efectivo_cobro, Caja_cobro) "
                "SELECT h.seq, h.seq, "_s
                + fecha + u", 'PRUEBA', "_s + total + u", h.seq, "_s + total + u", '1' FROM "_s
                + tanda))
            return false;
    }
    // The row is inserted or, if it is there, overwritten, so a counter that takes the value plus
    // one continues at `notas` + 1.
    return conexion.Ejecutar(
        u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES ('ControlDocumento', ?, "
        "'Numero - No de control que se usará para el registro de cada documento.') "
        "ON DUPLICATE KEY UPDATE Valor=VALUES(Valor)"_s,
        {QString::number(notas)});
}
