/*
 * Runs several sales stations at once against the database and gathers what became of each note. A
 * station has its own thread and connection: for one note after another it writes the lines into
 * documentoaux under a working-set number, builds the paid document with that same number and
 * passes it to GuardarDocumento. The stations share one result, which they change only under a
 * mutex. The caller reads it once the threads have been joined.
 */
#include "documents/cluster/EstacionesVenta.h"

#include <mutex>
#include <thread>

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include "core/db/Conexion.h"
#include "documents/GuardarDocumento.h"

using namespace Qt::StringLiterals;

int ResultadoVentas::Guardadas() const
{
    // Each comparison adds 1 or 0. A note that failed while its lines were typed still has the
    // initial state Fallida, so it is not counted.
    int n = 0;
    for (const NotaDeEstacion& nota : notas)
        n += nota.estado == ResultadoTransaccion::Estado::Confirmada;
    return n;
}

DocumentoEnCaja DocumentoDeCaja1(const QString& tipo, const QString& set, const QDate& fecha)
{
    DocumentoEnCaja documento;
    Documento& d = documento.documento;
    d.TipoDocumento = tipo;
    d.FolioTabla = set;
    d.encabezado.actualizarInventario = true;
    d.encabezado.desglose = 0; // prices with taxes
    d.encabezado.RegIepsEmpresa = u"NA"_s;
    d.encabezado.fecha = fecha;
    RespuestasGuardado& r = documento.respuestas;
    r.hora = u" 10:00:00"_s;
    r.estacion.usuario = u"PRUEBA"_s;
    r.estacion.computadora = u"caja1"_s;
    r.estacion.cajaEstacion = u"1"_s;
    return documento;
}

DocumentoEnCaja NotaPagada(const QString& set, double total)
{
    DocumentoEnCaja nota = DocumentoDeCaja1(u"venta"_s, set, QDate::currentDate());
    nota.documento.encabezado.CodigoEmpresa = u"C1"_s;
    RespuestasGuardado& r = nota.respuestas;
    r.importePagado = total;
    r.importes[0] = total;
    DatosFormaPago pago;
    pago.modo = 42;
    // pago is filled from r, so the amounts and the cash box have to be in r before this point.
    pago.importes = r.importes;
    pago.cajaEstacion = r.estacion.cajaEstacion;
    r.pago = pago;
    return nota;
}

double SegundosEnEstaciones(int estaciones, const std::function<void(int)>& estacion)
{
    QElapsedTimer reloj;
    reloj.start();
    std::vector<std::thread> hilos;
    // std::thread takes its own copy of n, so the loop can go on to the next number while earlier
    // stations are starting.
    for (int n = 0; n < estaciones; ++n)
        hilos.emplace_back(estacion, n);
    for (std::thread& hilo : hilos)
        hilo.join();
    return reloj.nsecsElapsed() / 1e9;
}

ResultadoVentas GuardarNotasEnEstaciones(const CorridaVentas& corrida)
{
    ResultadoVentas resultado;
    std::mutex candado;
    // Subtracted from the later reading, so that retries counted before this run are left out.
    const qint64 reintentosAntes = ReintentosDeTransacciones();
    const auto estacion = [&](int n) {
        Conexion cx;
        if (!cx.Abrir(corrida.cadenas[n])) {
            std::lock_guard bloqueo(candado);
            resultado.fallosAlAbrir.push_back(cx.UltimoError().Mensaje);
            return;
        }
        // A fixed seed per station makes it sell the same quantities in each run. The upper bound
        // of bounded is exclusive, so quantities are 1, 2 or 3.
        QRandomGenerator azar(quint32(n + 1));
        for (int i = 0; i < corrida.notasPorEstacion; ++i) {
            NotaDeEstacion nota;
            nota.estacion = n;
            // Station 2, note 5 gets 102005. Sets stay distinct up to 1000 notes per station;
            // beyond that they would run into the next station's numbers.
            nota.folioTabla = QString::number(100000 + n * 1000 + i);
            double total = 0;
            bool tecleada = true;
            for (const QString& codigo : corrida.productos) {
                const double cantidad = azar.bounded(1, 4);
                nota.cantidades[codigo] = cantidad;
                total += cantidad * 10;
                // Once an insert fails, && skips the remaining ones, so UltimoError below still
                // describes the insert that failed.
                tecleada = tecleada
                    && cx.Ejecutar(
                        u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                        "Importe,Actualizados,FolioTabla,DocumentoTabla,"
                        "ComputadoraTabla) VALUES (?,?,?,10,?,0,?,'venta','caja1')"_s,
                        {codigo, codigo, cantidad, cantidad * 10, nota.folioTabla.toLongLong()});
            }
            if (!tecleada) {
                nota.alTeclear = true;
                nota.mensaje = cx.UltimoError().Mensaje;
                std::lock_guard bloqueo(candado);
                resultado.notas.push_back(nota);
                return;
            }
            // Runs on the station's thread without the mutex, after the lines are written, so
            // several stations may be inside it together.
            if (corrida.antesDeGuardar)
                corrida.antesDeGuardar(n, i);
            const DocumentoEnCaja pagada = NotaPagada(nota.folioTabla, total);
            const ResultadoGuardado r =
                GuardarDocumento(cx).Guardar(pagada.documento, pagada.respuestas);
            nota.estado = r.estado;
            nota.folio = r.folio;
            nota.control = r.control;
            nota.mensaje = r.mensaje;
            // Locked only after the save, so that stations do not wait for each other while
            // saving. A failed note is recorded too, before the station stops.
            std::lock_guard bloqueo(candado);
            resultado.notas.push_back(nota);
            if (!r.Guardado())
                return;
        }
    };
    // Returns after the joins, so the retries are read when no station is working any more.
    resultado.segundos = SegundosEnEstaciones(int(corrida.cadenas.size()), estacion);
    resultado.reintentos = ReintentosDeTransacciones() - reintentosAntes;
    return resultado;
}
