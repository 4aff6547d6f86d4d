#include "core/ejecutor/EjecutarConsulta.h"

#include "core/db/Conexion.h"
#include "core/ejecutor/PoliticaReintentos.h"
#include "core/ejecutor/RegistrarActividad.h"
#include "core/estacion/CadenaDriver.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int estadoRepiteDuplicados = 41;

ErrorBd SinConexion()
{
    return {u"08003"_s, 0, u"No hay conexión con la base de datos."_s};
}

} // namespace

bool EjecutarConsulta(Conexion& conexion, ConjuntoDatos& destino, const QString& sql,
                      const QVariantList& valores)
{
    PoliticaReintentos politica([] { return modModulo::EstadoDialogo == estadoRepiteDuplicados; });
    const bool enTransaccion = conexion.EnTransaccion();

    for (;;) {
        ErrorBd error;
        if (destino.Abierto() && enTransaccion) {
            // Nothing has run yet: closing the set is no retry.
            destino.Cerrar();
            continue;
        }
        if (destino.Abierto())
            error = PoliticaReintentos::ConjuntoAbierto();
        else if (!conexion.Abierta())
            error = SinConexion();
        else if (destino.Abrir(conexion, sql, valores))
            break;
        else
            error = destino.UltimoError();

        if (enTransaccion) {
            // The server may have rolled the whole transaction back already: running this
            // one again would commit the tail alone. The unit of work starts over instead.
            conexion.Condenar(error);
            destino.Fallar(error);
            return false;
        }

        switch (politica.AnteFalla(error, sql, valores)) {
        case PoliticaReintentos::Decision::Rendirse: destino.Fallar(error); return false;
        case PoliticaReintentos::Decision::ReconectarYRendirse:
            conexion.Reabrir();
            destino.Fallar(ErrorBd::ResultadoDesconocido(error));
            return false;
        case PoliticaReintentos::Decision::CerrarYRepetir: destino.Cerrar(); break;
        case PoliticaReintentos::Decision::ReconectarYRepetir:
            // The same object opens again: every reference to it stays good. A failed
            // reopening shows up as the next attempts' failures.
            conexion.Reabrir();
            break;
        case PoliticaReintentos::Decision::Repetir: break;
        }
    }

    // A statement that gave rows keeps them for its caller: recording it would run the
    // audit insertion over the caller's open set.
    if (!destino.Abierto())
        RegistrarActividad(conexion, sql, valores);
    return true;
}

bool EjecutarConsulta(const QString& sql, const QVariantList& valores)
{
    if (!modModulo::Conexion) {
        // The first use: made once, never replaced.
        modModulo::Conexion = std::make_unique<Conexion>();
        if (!modModulo::CadenaConexion.isEmpty())
            modModulo::Conexion->Abrir(CadenaDriver(modModulo::CadenaConexion));
    } else if (!modModulo::Conexion->Abierta() && modModulo::Conexion->Cadena().isEmpty()
               && !modModulo::CadenaConexion.isEmpty()) {
        // The program's own string names the connection, which the driver must never get.
        modModulo::Conexion->Abrir(CadenaDriver(modModulo::CadenaConexion));
    }
    return EjecutarConsulta(*modModulo::Conexion, modModulo::RsConsulta, sql, valores);
}

ConjuntoDatos ConsultarDatos(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos datos;
    if (EjecutarConsulta(sql, valores))
        std::swap(datos, modModulo::RsConsulta);
    modModulo::RsConsulta.Cerrar();
    return datos;
}
