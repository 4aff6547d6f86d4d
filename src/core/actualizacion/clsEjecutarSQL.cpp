/*
 * Runs upgrade statements one by one over a connection it owns, and after a failure lets the retry
 * policy choose between giving up, repeating and reconnecting. The policy object lives as long as
 * the executor, so its count carries over from one statement to the next. Class_Initialize serves
 * both the first opening and each reconnection.
 */
#include "core/actualizacion/clsEjecutarSQL.h"

#include "core/ejecutor/TextoSentencia.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"

clsEjecutarSQL::clsEjecutarSQL()
    : clsEjecutarSQL([] { return CadenaDriverDeConexion(modModulo::ConexionActual); })
{ }

clsEjecutarSQL::clsEjecutarSQL(std::function<QString()> cadena)
    : m_cadena(std::move(cadena))
{
    Class_Initialize();
}

bool clsEjecutarSQL::Class_Initialize()
{
    m_conjunto.Cerrar();
    // The same object opens again, so a reference taken through ConexionPropia stays good.
    if (!m_conexion)
        m_conexion = std::make_unique<Conexion>();
    // The string is requested again at each opening, not kept from the first one.
    if (!m_conexion->Abrir(m_cadena())) {
        m_error = m_conexion->UltimoError();
        return false;
    }
    m_error.Limpiar();
    return true;
}

clsEjecutarSQL::Resultado clsEjecutarSQL::ComandoSQL(const QString& comando,
                                                     const QVariantList& valores)
{
    for (;;) {
        ErrorBd error;
        // A set still open counts as a failure too; nothing is sent until CerrarYRepetir has
        // closed it.
        if (m_conjunto.Abierto())
            error = PoliticaReintentos::ConjuntoAbierto();
        else if (!Conectado())
            error = m_error.Hay() ? m_error : ErrorBd{QStringLiteral("08003"), 0, QString()};
        else if (m_conjunto.Abrir(*m_conexion, comando, valores))
            return Resultado::Ejecutado;
        else
            error = m_conjunto.UltimoError();

        switch (m_politica.AnteFalla(error, comando, valores)) {
        case PoliticaReintentos::Decision::Rendirse: return Resultado::Abandonado;
        case PoliticaReintentos::Decision::ReconectarYRendirse:
            // The statement may have run: the step stops here rather than run it twice.
            Class_Initialize();
            // Set after Class_Initialize, which overwrites m_error with its own outcome.
            m_error = ErrorBd::ResultadoDesconocido(error);
            return Resultado::Desconocido;
        case PoliticaReintentos::Decision::CerrarYRepetir: m_conjunto.Cerrar(); break;
        case PoliticaReintentos::Decision::ReconectarYRepetir:
            if (!Class_Initialize())
                return Resultado::SinConexion;
            break;
        case PoliticaReintentos::Decision::Repetir: break;
        }
    }
}
