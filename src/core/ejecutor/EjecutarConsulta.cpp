#include "core/ejecutor/EjecutarConsulta.h"

#include "core/ejecutor/PoliticaReintentos.h"
#include "core/ejecutor/RegistrarActividad.h"
#include "core/ejecutor/TextoSentencia.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int estadoRepiteDuplicados = 41;

ErrorBd SinConexion()
{
    return {u"08003"_s, 0, u"No hay conexión con la base de datos."_s};
}

} // namespace

bool EjecutarConsulta(const QString& sql, const QVariantList& valores)
{
    using modModulo::RsConsulta;
    PoliticaReintentos politica([] { return modModulo::EstadoDialogo == estadoRepiteDuplicados; });

    for (;;) {
        ErrorBd error;
        if (RsConsulta.Abierto())
            error = PoliticaReintentos::ConjuntoAbierto();
        else if (!modModulo::Conexion || !modModulo::Conexion->Abierta())
            error = SinConexion();
        else if (RsConsulta.Abrir(*modModulo::Conexion, sql, valores))
            break;
        else
            error = RsConsulta.UltimoError();

        switch (politica.AnteFalla(error, TextoConValores(sql, valores))) {
        case PoliticaReintentos::Decision::Rendirse:
            RsConsulta.Cerrar();
            return false;
        case PoliticaReintentos::Decision::CerrarYRepetir:
            RsConsulta.Cerrar();
            break;
        case PoliticaReintentos::Decision::ReconectarYRepetir:
            // A failed reconnection shows up as the next attempts' failures.
            modModulo::Conexion = std::make_unique<Conexion>();
            modModulo::Conexion->Abrir(modModulo::CadenaConexion);
            break;
        case PoliticaReintentos::Decision::Repetir:
            break;
        }
    }

    // A statement that gave rows keeps them for its caller: recording it would run the
    // audit insertion over the caller's open set.
    if (!RsConsulta.Abierto())
        RegistrarActividad(sql, valores);
    return true;
}

ConjuntoDatos ConsultarDatos(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos datos;
    if (EjecutarConsulta(sql, valores))
        std::swap(datos, modModulo::RsConsulta);
    modModulo::RsConsulta.Cerrar();
    return datos;
}
