#include "core/db/ErrorBd.h"

#include "core/db/TextoAlmacenable.h"

using namespace Qt::StringLiterals;

namespace {
// ER_UNKNOWN_COM_ERROR, which is what a cluster node that is leaving (or has not joined) the
// cluster answers to everything: "WSREP has not yet prepared node for application use".
constexpr int nodoFueraDelCluster = 1047;
constexpr int llaveDuplicada = 1062;
constexpr int esperaDeBloqueo = 1205;       // ER_LOCK_WAIT_TIMEOUT
constexpr int interbloqueo = 1213;          // ER_LOCK_DEADLOCK (and Galera's conflicts)
constexpr int sentenciaOlvidada = 1243;     // ER_UNKNOWN_STMT_HANDLER
constexpr int volverAPreparar = 1615;       // ER_NEED_REPREPARE
constexpr int conexionYaCerrada = 1927;     // ER_CONNECTION_KILLED
constexpr int servidorSeFue = 2006;         // CR_SERVER_GONE_ERROR
constexpr int conexionPerdida = 2013;       // CR_SERVER_LOST
constexpr int fueraDeOrden = 2014;          // CR_COMMANDS_OUT_OF_SYNC
constexpr int conexionPerdidaAlLeer = 2055; // CR_SERVER_LOST_EXTENDED
constexpr int metadatosNuevos = 2057;       // CR_NEW_STMT_METADATA
constexpr int errorAlEscribir = 5014;       // the connector's "Write error" (broken pipe)
// Our own state for a lost answer: ODBC's "connection failure during transaction".
const QString estadoDesconocido = u"08007"_s;
// Our own state for a refused text: SQL's "character not in repertoire".
const QString estadoTextoNoAlmacenable = u"22021"_s;
// Our own state for a value refused by a record's write: SQL's "string data, right truncation".
const QString estadoValorRechazado = u"22001"_s;
} // namespace

bool ErrorBd::EsLlaveDuplicada() const
{
    return CodigoNativo == llaveDuplicada;
}

bool ErrorBd::EsServidorPerdido() const
{
    if (CodigoNativo == servidorSeFue || CodigoNativo == conexionPerdida
        || CodigoNativo == conexionPerdidaAlLeer || CodigoNativo == fueraDeOrden
        || CodigoNativo == conexionYaCerrada || CodigoNativo == errorAlEscribir
        || CodigoNativo == nodoFueraDelCluster)
        return true;
    // The connector's own states for a link that failed or no longer exists.
    return EstadoSql == u"08S01"_s || EstadoSql == u"08003"_s || EstadoSql == estadoDesconocido;
}

bool ErrorBd::NoLlegoAlServidor() const
{
    // A write error is left out: part of what was sent may have reached the server.
    return CodigoNativo == servidorSeFue || CodigoNativo == fueraDeOrden
        || CodigoNativo == conexionYaCerrada || (CodigoNativo == 0 && EstadoSql == u"08003"_s);
}

bool ErrorBd::EsBloqueo() const
{
    return CodigoNativo == interbloqueo || CodigoNativo == esperaDeBloqueo
        || CodigoNativo == sentenciaOlvidada;
}

bool ErrorBd::EsConflicto() const
{
    return CodigoNativo == interbloqueo || CodigoNativo == sentenciaOlvidada;
}

bool ErrorBd::EsSentenciaOlvidada() const
{
    return CodigoNativo == sentenciaOlvidada;
}

bool ErrorBd::EsResultadoDesconocido() const
{
    return EstadoSql == estadoDesconocido;
}

bool ErrorBd::EsMetadatoViejo() const
{
    return CodigoNativo == volverAPreparar || CodigoNativo == metadatosNuevos;
}

bool ErrorBd::EsTextoNoAlmacenable() const
{
    return EstadoSql == estadoTextoNoAlmacenable && CodigoNativo == 0;
}

bool ErrorBd::EsValorRechazado() const
{
    return EstadoSql == estadoValorRechazado && CodigoNativo == 0;
}

ErrorBd ErrorBd::ValorRechazado(const QString& mensaje)
{
    return {estadoValorRechazado, 0, mensaje};
}

ErrorBd ErrorBd::ResultadoDesconocido(const ErrorBd& causa)
{
    if (causa.EsResultadoDesconocido())
        return causa;
    return {estadoDesconocido, causa.CodigoNativo,
            u"Se perdió la conexión con el servidor después de enviar la operación: no se sabe "
            "si se realizó. Revise antes de repetirla. ("_s
                + causa.Mensaje + u")"_s};
}

ErrorBd ErrorBd::TextoNoAlmacenableEn(int posicion)
{
    return {estadoTextoNoAlmacenable, 0, TextoNoAlmacenable(u"número %1"_s.arg(posicion))};
}
