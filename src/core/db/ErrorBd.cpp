#include "core/db/ErrorBd.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int llaveDuplicada = 1062;
constexpr int servidorSeFue = 2006;         // CR_SERVER_GONE_ERROR
constexpr int conexionPerdida = 2013;       // CR_SERVER_LOST
constexpr int conexionPerdidaAlLeer = 2055; // CR_SERVER_LOST_EXTENDED
}

bool ErrorBd::EsLlaveDuplicada() const
{
    return CodigoNativo == llaveDuplicada;
}

bool ErrorBd::EsServidorPerdido() const
{
    if (CodigoNativo == servidorSeFue || CodigoNativo == conexionPerdida
        || CodigoNativo == conexionPerdidaAlLeer)
        return true;
    // The connector's own states for a link that failed or no longer exists.
    return EstadoSql == u"08S01"_s || EstadoSql == u"08003"_s || EstadoSql == u"08007"_s;
}
