/*
 * Sends a list of sales to another database, the plant's, and then marks them in the station's
 * own. The user first picks and opens the plant's connection, then chooses the sales in the search
 * window, which hands back the list's name through the global dialog parameters. The write to the
 * plant and the marking here are two transactions on two connections, in that order, so a failed
 * write leaves no sale marked. Picking a connection changes the global `ConexionActual`, which
 * must hold the station's record again before the search window opens.
 */
#include "shell/EnviarVentas.h"

#include <QScopeGuard>
#include <QStringList>

#include "core/Dialogos.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/folios/ListasFactura.h"
#include "core/modModulo.h"
#include "core/progreso/FrmProcesando.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/EnvioVentas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoEleccion = 38;
constexpr int modoEnviar = 42;
const QString enviar = u"Enviar"_s;
const QString tituloKorvatel = u"Aviso Korvatel"_s;

// A plant record other than the station's own, accepted in the connection list.
bool ElegirOtra(quint8 recordada)
{
    // `Mostrar` must run first, because the comparison reads the record the list left in
    // `ConexionActual`. Accepting the station's own record counts as giving up.
    return FrmListadeConexiones::Mostrar(modoEleccion) == 1
        && modModulo::ConexionActual != recordada;
}

// Opens `planta` on a record chosen in the list; false when the user gave up.
bool AbrirPlanta(Conexion& planta, quint8 recordada)
{
    if (!ElegirOtra(recordada))
        return false;
    // Ends only with an open connection or when `ElegirOtra` returns false; a record that fails
    // leads back to the list.
    for (;;) {
        QString causa;
        const QString cadena = CadenaDriverDeConexion(qint16(modModulo::ConexionActual), &causa);
        if (!cadena.isEmpty()) {
            if (planta.Abrir(cadena))
                return true;
            causa = planta.UltimoError().Mensaje;
        }
        // An unreadable record has had the station's own message already.
        if (!cadena.isEmpty() || !causa.isEmpty())
            MsgBox(u"Error de Conexión a esta Base de Datos, elige otra.\r\n"_s + causa,
                   Botones::Aceptar, Icono::Informacion, u"Error de Conexion"_s);
        if (!ElegirOtra(recordada))
            return false;
    }
}

QString Folios(const QList<VentaParaPlanta>& ventas)
{
    QStringList folios;
    for (const VentaParaPlanta& venta : ventas)
        folios << venta.folio;
    return folios.join(u", "_s);
}

bool Continuar(const ErrorBd& error)
{
    return MsgBox(u"Indica al Técnico el sig. mensaje:\r\n\r\n"_s + error.Mensaje
                      + u"\r\n\r\n\r\n\r\n¿Deseas continuar con el proceso?"_s,
                  Botones::SiNo, Icono::Advertencia, tituloKorvatel, Respuesta::No)
        == Respuesta::Si;
}

// The sales of `lista` to the plant and, once it committed them, marked here.
void Enviar(Conexion& planta, const QString& lista)
{
    FrmProcesando procesando;
    procesando.Mostrar();
    EnvioVentas envio(*modModulo::Conexion, planta);
    for (;;) {
        // Read again on each attempt, so a retry sends the sales as they stand now. When the read
        // fails, the transaction is skipped and the error shown is the one in `envio`.
        const bool leido = envio.Leer(lista);
        if (leido && envio.Ventas().isEmpty()) {
            procesando.hide();
            MsgBox(u"La lista de folios no tiene ventas para enviar."_s, Botones::Aceptar,
                   Icono::Informacion, u"Aviso"_s);
            return;
        }
        ResultadoTransaccion resultado;
        if (leido) {
            resultado =
                EjecutarEnTransaccion(planta, [&envio] { return envio.EscribirEnPlanta(); });
            if (resultado)
                break;
        }
        procesando.hide();
        // The plant may already hold the sales here, so offering a retry could enter them twice.
        if (resultado.Desconocida()) {
            MsgBox(u"Se perdió la conexión con la planta mientras confirmaba el envío y no se sabe "
                   "si lo recibió; ninguna venta se marcó como enviada.\r\nRevisa en la planta "
                   "las ventas "_s
                       + Folios(envio.Ventas()) + u" antes de enviarlas de nuevo."_s,
                   Botones::Aceptar, Icono::Advertencia, tituloKorvatel);
            return;
        }
        // A conflict the retries could not get past carries the runner's own explanation.
        const ErrorBd& error = !leido || (envio.Error().Hay() && !resultado.error.EsBloqueo())
            ? envio.Error()
            : resultado.error;
        // Reached only after a failed read or a transaction known not to have committed, so a
        // retry cannot duplicate what this attempt wrote.
        if (!Continuar(error))
            return;
        procesando.Mostrar();
    }

    // The plant has committed by now and cannot be rolled back from here, so a failure below is
    // reported with the folios instead of starting the send over.
    const ResultadoTransaccion marca =
        EjecutarEnTransaccion(*modModulo::Conexion, [&envio] { return envio.MarcarEnviadas(); });
    procesando.hide();
    if (!marca) {
        const QString causa = marca.Desconocida()
            ? u"se perdió la conexión mientras se confirmaba la marca."_s
            : (envio.Error().Hay() ? envio.Error() : marca.error).Mensaje;
        MsgBox(u"Las ventas "_s + Folios(envio.Ventas())
                   + u" llegaron a la planta, pero no se pudo confirmar su marca de enviadas: "_s
                   + causa + u"\r\nRevisa en la planta esas ventas antes de enviarlas de nuevo."_s,
               Botones::Aceptar, Icono::Advertencia, tituloKorvatel);
        return;
    }
    MsgBox(u"Proceso Realizado con Éxito."_s, Botones::Aceptar, Icono::Informacion,
           u"Proceso Finalizado"_s);
}

} // namespace

void MnuEnviarVentas()
{
    const quint8 recordada = modModulo::ConexionActual;
    // Covers the early returns below, including those taken after the list has changed the record.
    const auto restaurar = qScopeGuard([recordada] { modModulo::ConexionActual = recordada; });
    if (!modModulo::Conexion)
        return;
    // The plant's connection lives only while the command runs.
    Conexion planta;
    if (!AbrirPlanta(planta, recordada))
        return;
    // Put back now rather than on leaving, so the search window finds the station's record in the
    // global.
    modModulo::ConexionActual = recordada;

    // The word doubles as a marker: if it is still there, or the parameter is empty, when the
    // window returns, nothing was chosen. Clearing the second parameter keeps an older list name
    // from being taken for the answer.
    modModulo::ParametroDialogo1 = enviar;
    modModulo::ParametroDialogo2.clear();
    modModulo::EstadoDialogo = modoEnviar;
    if (!RegistroVentanas::Abrir(u"FrmBuscaDocumento"_s))
        return;
    if (modModulo::ParametroDialogo1.isEmpty() || modModulo::ParametroDialogo1 == enviar)
        return;
    const QString lista = modModulo::ParametroDialogo2;
    if (lista.isEmpty()) {
        MsgBox(u"La lista de folios está vacía: arrastra a ella las ventas que deseas enviar."_s,
               Botones::Aceptar, Icono::Informacion, u"Aviso"_s);
        return;
    }
    // The name goes into statements: only this station's own lists.
    if (!EsListaFacturaDeEstacion(lista, modModulo::NombreEquipo())) {
        MsgBox(u"La lista de folios no pertenece a esta estación."_s, Botones::Aceptar,
               Icono::Informacion, u"Aviso"_s);
        return;
    }
    Enviar(planta, lista);
}
