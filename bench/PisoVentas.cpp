/*
 * Saves sale notes with a minimal set of statements, as a floor to measure the program's own
 * saving against. PrepararPiso creates the counter rows; GuardarNotasMinimas then runs one station
 * per connection string, each sending whole notes through EnviarNota and repeating those that meet
 * a conflict. ContarVentas is meant to be called before and after such a run, and ComprobarPiso
 * compares the two counts with what the stations say they saved.
 */
#include "bench/PisoVentas.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTime>

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"
#include "core/folios/IncrementarFolio.h"

using namespace Qt::StringLiterals;

namespace {

// The program's own key and numbering rows, so both number the same way.
const QString claveControl = u"ControlDocumento"_s;
const QString claseVenta = u"documentoventa:venta"_s;
const QString claseCobro = u"cobro"_s;

// As long as the program keeps retrying one save's conflicts.
constexpr qint64 msDeConflictos = 15000;

// The statements of one station, written once for its number of products.
struct Sentencias
{
    QString lineas;
    QString existencias;

    // The number of placeholders depends only on the number of products, so one text serves every
    // note. Each line binds seven values: folio, code, description, quantity, amount, total and
    // updated quantity. The price is the literal 10.
    explicit Sentencias(qsizetype productos)
    {
        QStringList filas, casos, codigos;
        for (qsizetype i = 0; i < productos; ++i) {
            filas << u"(?,'venta',?,?,?,10,?,?,?)"_s;
            casos << u"WHEN ? THEN ?"_s;
            codigos << u"?"_s;
        }
        lineas = u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,Descripcion,Cantidad,"
                 "Precio,Importe,Total,Actualizados) VALUES "_s
            + filas.join(u',');
        // A single UPDATE lowers all the stocks, with CASE giving each product its own quantity.
        // The WHERE keeps out other products, for which CASE would yield NULL. For A and B the
        // values are A, 3, B, 1, A, B: first the pairs, then the codes.
        existencias = u"UPDATE producto SET Fecha_ultima_entrada_producto=NOW(),"
                      "Existencias_producto=Existencias_producto-CASE Codigo_producto "_s
            + casos.join(u' ') + u" END WHERE Codigo_producto IN ("_s + codigos.join(u',') + u")"_s;
    }
};

enum class Envio
{
    Confirmada,
    Fallida,  // UltimoError says why
    Deshecha, // the node rolled the transaction back without a word: send it again
};

// The next folio after the last one stored, with its kind's numbering row held until the
// commit, as the program takes it (its folios are never typed here, so the last one's
// successor is free).
std::optional<QString> Folio(Conexion& cx, const QString& clase, const QString& ultimo,
                             const QVariantList& valores)
{
    // The increment matters for the lock it takes: a second station waits here until the first one
    // commits, and so reads the folio that one stored. The row must exist, or the UPDATE matches
    // nothing and holds nobody back.
    if (!cx.Ejecutar(u"UPDATE numeracion SET Usos=Usos+1 WHERE Clase=?"_s, {clase}))
        return std::nullopt;
    const Escalar folio = cx.ConsultarEscalar(ultimo, valores);
    // A failed query and an empty result are kept apart: failure gives no folio, while an empty
    // table starts the numbering at "1".
    if (folio.estado == Escalar::Estado::Fallo)
        return std::nullopt;
    return folio.Leido() ? IncrementarFolio(folio.valor.toString()) : u"1"_s;
}

Envio EnviarNota(Conexion& cx, const Sentencias& sentencias, const QStringList& productos,
                 const std::vector<double>& cantidades, double total, bool conSavepoint)
{
    // The savepoint lives as long as the transaction. If the node drops the transaction midway,
    // the savepoint goes with it, and releasing it at the end fails.
    if (conSavepoint && !cx.Ejecutar(u"SAVEPOINT piso"_s))
        return Envio::Fallida;
    // LAST_INSERT_ID(expr) stores the new value in the row and also remembers it for this
    // connection, so the next SELECT gets this station's own number whatever the others do. A
    // counter at 41 gives 42 in both places.
    if (!cx.Ejecutar(u"UPDATE dato SET Valor=LAST_INSERT_ID(Valor+1) WHERE Dato=?"_s,
                     {claveControl}))
        return Envio::Fallida;
    const Escalar control = cx.ConsultarEscalar(u"SELECT LAST_INSERT_ID()"_s);
    if (!control.Leido())
        return Envio::Fallida;
    // Every station takes the rows in one order: control number, sale folio, stock, collection
    // folio. A different order in one of them could leave two stations each waiting for the other.
    const std::optional<QString> folio =
        Folio(cx, claseVenta,
              u"SELECT Folio_Documento FROM documentoventa WHERE Nombre_Documento=? "
              "ORDER BY No_Documento DESC LIMIT 1"_s,
              {u"venta"_s});
    if (!folio)
        return Envio::Fallida;

    // The date is read once, so the note, its interest date one day later and the collection agree
    // even if midnight passes during the save.
    const QDate hoy = QDate::currentDate();
    if (!cx.Ejecutar(
            u"INSERT INTO documentoventa (Control_Documento,Folio_Documento,Nombre_Documento,"
            "Fecha_Documento,Fecha_Interes,No_cliente,Tipo_Cambio,Usuario_Documento,"
            "Computadora_Documento,Subtotal_Documento,Total_Documento,Abonado_Documento,"
            "Desglose_iva) VALUES (?,?,'venta',?,?,'C1',0,'PRUEBA','caja1',?,?,?,?)"_s,
            {control.valor.toLongLong(), *folio, hoy.toString(u"yyyy/MM/dd"_s) + u" 10:00:00"_s,
             hoy.addDays(1).toString(u"yyyy/MM/dd"_s), total, total, total,
             u"  IVA 0 % = $ %1"_s.arg(total)}))
        return Envio::Fallida;

    QVariantList lineas, existencias, codigos;
    for (qsizetype i = 0; i < productos.size(); ++i) {
        // The 10 is the price written in the line statement and used for the note's total; the
        // three must change together.
        const double importe = cantidades[i] * 10;
        lineas << *folio << productos[i] << productos[i] << cantidades[i] << importe << importe
               << cantidades[i];
        // Pairs for the CASE and codes for the IN list are gathered apart and joined when sent, in
        // the order the statement expects.
        existencias << productos[i] << cantidades[i];
        codigos << productos[i];
    }
    if (!cx.Ejecutar(sentencias.lineas, lineas)
        || !cx.Ejecutar(sentencias.existencias, existencias + codigos))
        return Envio::Fallida;

    const std::optional<QString> cobro =
        Folio(cx, claseCobro, u"SELECT Folio_cobro FROM cobro ORDER BY No DESC LIMIT 1"_s, {});
    if (!cobro)
        return Envio::Fallida;
    // The collection points to its note by control number, not by folio, and covers the whole
    // total in cash.
    if (!cx.Ejecutar(u"INSERT INTO cobro (Folio_cobro,Fecha_cobro,Usuario_cobro,Cantidad_cobro,"
                     "Nota_cobro,Efectivo_cobro,Caja_cobro) VALUES (?,?,'PRUEBA',?,?,?,'1')"_s,
                     {*cobro,
                      hoy.toString(u"yyyy/MM/dd"_s) + QTime::currentTime().toString(u" HH:mm:ss"_s),
                      total, control.valor.toString(), total}))
        return Envio::Fallida;
    // A lost server is a real failure. Any other error here is taken as the transaction having
    // been undone, and the caller sends the note again. Without the savepoint this test is
    // skipped, and the result rests on COMMIT alone.
    if (conSavepoint && !cx.Ejecutar(u"RELEASE SAVEPOINT piso"_s))
        return cx.UltimoError().EsServidorPerdido() ? Envio::Fallida : Envio::Deshecha;
    return cx.Ejecutar(u"COMMIT"_s) ? Envio::Confirmada : Envio::Fallida;
}

} // namespace

bool PrepararPiso(Conexion& conexion)
{
    // IGNORE leaves existing counters as they are, so this can run on a database that already
    // holds sales without restarting their numbers.
    return conexion.Ejecutar(
               u"INSERT IGNORE INTO dato (Dato, Valor, Descripcion) VALUES (?, '0', "
               "'Numero - No de control que se usará para el registro de cada documento.')"_s,
               {claveControl})
        && conexion.Ejecutar(u"INSERT IGNORE INTO numeracion (Clase, Usos) VALUES (?,0), (?,0)"_s,
                             {claseVenta, claseCobro});
}

ResultadoPiso GuardarNotasMinimas(const CorridaVentas& corrida, bool conSavepoint)
{
    ResultadoPiso resultado;
    std::mutex candado;
    const Sentencias sentencias(corrida.productos.size());
    // Each station works on its own connection and local totals, and touches the shared result
    // just once, at the end and under the mutex. `n` picks the connection string and the seed.
    const auto estacion = [&](int n) {
        int guardadas = 0;
        qint64 reintentos = 0;
        std::map<QString, double> vendidas;
        QString error;
        Conexion cx;
        // Each statement then joins the open transaction, and COMMIT ends it.
        if (!cx.Abrir(corrida.cadenas[n]) || !cx.Ejecutar(u"SET autocommit=0"_s))
            error = cx.UltimoError().Mensaje;
        // The program's stations draw the same quantities from the same seeds.
        QRandomGenerator azar(quint32(n + 1));
        for (int i = 0; error.isEmpty() && i < corrida.notasPorEstacion; ++i) {
            // Quantities are drawn before the retry loop, so a repeated note is the same note and
            // conflicts do not shift the random sequence. bounded(1, 4) gives 1, 2 or 3.
            std::vector<double> cantidades;
            double total = 0;
            for (qsizetype p = 0; p < corrida.productos.size(); ++p) {
                const double cantidad = azar.bounded(1, 4);
                cantidades.push_back(cantidad);
                total += cantidad * 10;
            }
            // The clock covers all the attempts at one note, so the 15 seconds are a limit per
            // note and not per attempt.
            QElapsedTimer reloj;
            reloj.start();
            for (;;) {
                const Envio envio =
                    EnviarNota(cx, sentencias, corrida.productos, cantidades, total, conSavepoint);
                if (envio == Envio::Confirmada)
                    break;
                // The error is copied first, because ROLLBACK is another statement on this
                // connection and may replace it.
                const ErrorBd causa = cx.UltimoError();
                cx.Ejecutar(u"ROLLBACK"_s);
                // An undone transaction is always worth another try, a failed one only when the
                // cause is a lock conflict; either way the station gives up once the time is
                // spent. A note that commits at the third attempt adds 2 to the retries.
                if ((envio == Envio::Fallida && !causa.EsBloqueo())
                    || reloj.elapsed() > msDeConflictos) {
                    error = u"station %1: %2"_s.arg(n).arg(causa.Mensaje);
                    break;
                }
                ++reintentos;
            }
            if (!error.isEmpty())
                break;
            ++guardadas;
            // Quantities count only after the commit, so they match what really left the stock.
            for (qsizetype p = 0; p < corrida.productos.size(); ++p)
                vendidas[corrida.productos[p]] += cantidades[p];
        }
        // The merge also runs for a station that failed or never connected, so its saved notes and
        // its error are reported. The first error to arrive is kept.
        std::lock_guard bloqueo(candado);
        resultado.guardadas += guardadas;
        resultado.reintentos += reintentos;
        for (const auto& [codigo, cantidad] : vendidas)
            resultado.vendidas[codigo] += cantidad;
        if (resultado.error.isEmpty())
            resultado.error = error;
    };
    resultado.segundos = SegundosEnEstaciones(int(corrida.cadenas.size()), estacion);
    return resultado;
}

ConteoVentas ContarVentas(Conexion& conexion, const QStringList& productos)
{
    ConteoVentas conteo;
    // Runs a query that returns one row and stores its columns in the destinations, in order.
    // Having no row is treated like a failed query.
    const auto fila = [&](const QString& sql, std::initializer_list<qint64*> destinos) {
        auto rs = conexion.Consultar(sql);
        if (!rs || !rs->Siguiente()) {
            conteo.error = conexion.UltimoError().Mensaje;
            return false;
        }
        int columna = 0;
        for (qint64* destino : destinos)
            *destino = rs->Valor(columna++).toLongLong();
        return true;
    };
    if (!fila(u"SELECT COUNT(*), COUNT(DISTINCT Folio_Documento), COUNT(DISTINCT "
              "Control_Documento) FROM documentoventa WHERE Nombre_Documento='venta'"_s,
              {&conteo.notas, &conteo.folios, &conteo.controles})
        || !fila(u"SELECT COUNT(*) FROM documentodescripcion WHERE Documento='venta'"_s,
                 {&conteo.lineas})
        || !fila(u"SELECT COUNT(*), COUNT(DISTINCT Folio_cobro) FROM cobro"_s,
                 {&conteo.cobros, &conteo.foliosCobro}))
        return conteo;
    // An unreadable stock ends the count with an error and a partly filled map, so `error` has to
    // be checked before the numbers are used, as ComprobarPiso does.
    for (const QString& codigo : productos) {
        const Escalar existencias = conexion.ConsultarEscalar(
            u"SELECT Existencias_producto FROM producto WHERE Codigo_producto=?"_s, {codigo});
        if (!existencias.Leido()) {
            conteo.error = u"no stock for %1"_s.arg(codigo);
            return conteo;
        }
        conteo.existencias[codigo] = existencias.valor.toDouble();
    }
    return conteo;
}

QString ComprobarPiso(const ConteoVentas& antes, const ConteoVentas& despues,
                      const ResultadoPiso& resultado, int lineasPorNota)
{
    if (!antes.error.isEmpty() || !despues.error.isEmpty())
        return u"counting the rows failed: "_s + antes.error + despues.error;
    const qint64 n = resultado.guardadas;
    // Each total must grow by exactly what was saved: 200 notes of 5 lines add 200 headers and
    // 1000 lines. The distinct counts reveal repeated numbers: if two notes shared a folio, only
    // 199 distinct folios would be added.
    const struct
    {
        const char16_t* que;
        qint64 antes, despues, esperado;
    } cuentas[] = {
        {u"headers", antes.notas, despues.notas, n},
        {u"distinct folios", antes.folios, despues.folios, n},
        {u"distinct control numbers", antes.controles, despues.controles, n},
        {u"lines", antes.lineas, despues.lineas, n * lineasPorNota},
        {u"collections", antes.cobros, despues.cobros, n},
        {u"distinct collection folios", antes.foliosCobro, despues.foliosCobro, n},
    };
    for (const auto& cuenta : cuentas)
        if (cuenta.despues - cuenta.antes != cuenta.esperado)
            return u"%1 %2 added, %3 expected"_s.arg(cuenta.despues - cuenta.antes)
                .arg(QString::fromUtf16(cuenta.que))
                .arg(cuenta.esperado);
    for (const auto& [codigo, existencias] : antes.existencias) {
        // at() throws for a product missing from the second count, so both counts must be made
        // with the same product list.
        const double vendido = existencias - despues.existencias.at(codigo);
        const auto it = resultado.vendidas.find(codigo);
        // A product that no station sold is expected to keep its stock.
        const double esperado = it == resultado.vendidas.end() ? 0 : it->second;
        // Stocks and quantities are doubles, so a tiny difference is tolerated instead of asking
        // for equality.
        if (std::abs(vendido - esperado) > 1e-6)
            return u"stock of %1 down by %2, %3 sold"_s.arg(codigo).arg(vendido).arg(esperado);
    }
    return {};
}
