#include "core/db/EjecutarEnTransaccion.h"

#include <algorithm>
#include <atomic>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include "core/Dialogos.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace {

// A lock wait given up or a lost connection costs seconds an attempt: a few. A deadlock or a
// cluster's conflict costs a round trip, and with many stations on a few hot rows (counters,
// a best-selling product) a station can lose many in a row: it goes on for some seconds.
constexpr int intentosMaximos = 5;
constexpr qint64 msPorConflictos = 15000;
// Everything a unit tries, waits and reconnects fits in this: a server that stops answering
// is known within about the read timeout, not that plus one connection timeout per attempt.
constexpr qint64 msEnTotal = 30000;
// Less than this left is not worth a new connection.
constexpr qint64 msParaReconectar = 1000;

std::atomic<qint64> reintentos{0};

// Worth running the whole work again: the server rolled it back (deadlock, lock wait given
// up) or the connection dropped before the commit, taking the transaction with it.
bool SeRepite(const ErrorBd& error)
{
    return error.EsBloqueo() || (error.EsServidorPerdido() && !error.EsResultadoDesconocido());
}

bool OtroIntento(const ErrorBd& error, int intento, const QElapsedTimer& reloj)
{
    if (!SeRepite(error) || reloj.elapsed() > msEnTotal - msParaReconectar)
        return false;
    return error.EsConflicto() ? reloj.elapsed() < msPorConflictos : intento < intentosMaximos;
}

// What the user reads when the other stations kept the data busy through every attempt: the
// server's own text is English and speaks of restarting the transaction, which the retries did.
ErrorBd Explicado(const ErrorBd& error)
{
    if (!error.EsBloqueo())
        return error;
    ErrorBd explicado = error;
    explicado.Mensaje = error.EsConflicto()
        ? u"Otra estación estaba cambiando los mismos datos al mismo tiempo y la operación no "
          "pudo completarse después de varios intentos. No se guardó nada; inténtelo de "
          "nuevo."_s
        : u"Otra estación tiene ocupados los datos que necesita esta operación y no los soltó "
          "a tiempo. No se guardó nada; inténtelo de nuevo en unos momentos."_s;
    return explicado;
}

// Two stations that met in a deadlock should not meet again at once.
void Pausa(int intento)
{
    QThread::msleep(QRandomGenerator::global()->bounded(10u, 60u) * unsigned(std::min(intento, 6)));
}

} // namespace

ResultadoTransaccion EjecutarEnTransaccion(Conexion& conexion, const std::function<bool()>& trabajo)
{
    ResultadoTransaccion resultado;
    if (conexion.EnTransaccion()) {
        Transaccion transaccion(conexion);
        bool bien = false;
        {
            SinDialogos sinDialogos;
            resultado.intentos = 1;
            bien = transaccion.Iniciada() && trabajo();
        }
        if (bien && transaccion.Confirmar()) {
            resultado.estado = ResultadoTransaccion::Estado::Confirmada;
        } else {
            resultado.error =
                conexion.Condenada() ? conexion.CausaCondena() : conexion.UltimoError();
        }
        return resultado;
    }

    QElapsedTimer reloj;
    reloj.start();
    for (int intento = 1;; ++intento) {
        if (intento > 1) {
            ++reintentos;
            Pausa(intento - 1);
        }
        if (!conexion.Abierta() || conexion.Perdida())
            conexion.Reabrir(int((msEnTotal - reloj.elapsed()) / 1000));
        resultado.intentos = intento;

        Transaccion transaccion(conexion);
        bool bien = false;
        {
            SinDialogos sinDialogos;
            bien = transaccion.Iniciada() && trabajo();
        }
        if (conexion.Condenada()) {
            resultado.error = conexion.CausaCondena();
        } else if (!bien) {
            resultado.error = conexion.UltimoError();
            if (!resultado.error.Hay())
                resultado.error = {u"HY000"_s, 0, u"La operación no se completó."_s};
            return resultado; // the work itself gave up; its guard rolls back
        } else if (transaccion.Confirmar()) {
            resultado.estado = ResultadoTransaccion::Estado::Confirmada;
            resultado.error.Limpiar();
            return resultado;
        } else {
            resultado.error = conexion.UltimoError();
            if (resultado.error.EsResultadoDesconocido()) {
                resultado.estado = ResultadoTransaccion::Estado::Desconocida;
                return resultado;
            }
        }
        if (!OtroIntento(resultado.error, intento, reloj)) {
            resultado.error = Explicado(resultado.error);
            return resultado;
        }
    }
}

qint64 ReintentosDeTransacciones()
{
    return reintentos.load();
}
