/*
 * Runs a counter sale through the document save and turns its outcome into what the window needs:
 * stored, not stored or still unknown. An unanswered commit is looked up at once, and if that also
 * goes unanswered the caller keeps what was sent and passes it to `Resolver` later. The stored
 * sale's number and total are read back by a separate query, apart from the save itself.
 */
#include "sales/GuardadoVenta.h"

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"

using namespace Qt::StringLiterals;

GuardadoVenta::GuardadoVenta(Conexion& conexion)
    : m_conexion(conexion)
{ }

// `respuestas` is taken by value, so the stock setting changed here does not reach the caller's
// copy.
ResultadoVenta GuardadoVenta::Guardar(const Documento& venta, RespuestasGuardado respuestas)
{
    // The counter sale takes its stock from `Existencias_producto` whatever the user's mode.
    respuestas.estacion.existencias = 0;
    ResultadoVenta hecho;
    GuardarDocumento guardado(m_conexion);
    hecho.resultado = guardado.Guardar(venta, respuestas);
    if (hecho.resultado.Guardado()) {
        hecho.guardada = true;
    } else if (hecho.resultado.estado == ResultadoTransaccion::Estado::Desconocida) {
        // Settled by looking, never by saving again blindly.
        switch (guardado.Comprobar(venta, respuestas, hecho.resultado)) {
        case GuardarDocumento::Comprobado::Guardado:
            hecho.guardada = true;
            hecho.mensaje = GuardarDocumento::TextoGuardadoSinRespuesta();
            break;
        case GuardarDocumento::Comprobado::NoGuardado:
            hecho.mensaje = GuardarDocumento::TextoNoGuardadoSinRespuesta();
            break;
        case GuardarDocumento::Comprobado::SinRespuesta:
            // `guardada` stays false, so the caller must test this flag to tell an unknown outcome
            // from a failed save.
            hecho.sinResolver = true;
            hecho.mensaje = hecho.resultado.mensaje;
            break;
        }
    } else {
        hecho.mensaje = hecho.resultado.mensaje;
    }
    return hecho;
}

VentaResuelta GuardadoVenta::Resolver(const VentaSinResolver& pendiente)
{
    VentaResuelta resuelta;
    resuelta.estado = GuardarDocumento(m_conexion)
                          .Comprobar(pendiente.venta, pendiente.respuestas, pendiente.resultado);
    if (resuelta.estado != GuardarDocumento::Comprobado::Guardado)
        return resuelta;
    // The outcome is already settled here. If the row cannot be read, the state remains `Guardado`
    // with an empty number and a total of 0.
    auto rs = Guardada(pendiente.resultado);
    if (rs && rs->Siguiente()) {
        resuelta.noDocumento = rs->Valor(0).toString();
        resuelta.total = rs->Valor(1).toDouble();
    }
    return resuelta;
}

// Matches on both control and folio. If several rows fit, the highest number wins: of 7 and 9, 9
// is returned.
std::unique_ptr<Sentencia> GuardadoVenta::Guardada(const ResultadoGuardado& resultado)
{
    return m_conexion.Consultar(
        u"SELECT No_Documento, Total_Documento FROM documentoventa WHERE Control_Documento=? "
        "AND Folio_Documento=? AND Nombre_Documento='venta' ORDER BY No_Documento DESC LIMIT 1"_s,
        {resultado.control.toLongLong(), resultado.folio});
}

QString GuardadoVenta::NoDocumento(const ResultadoGuardado& resultado)
{
    auto rs = Guardada(resultado);
    return rs && rs->Siguiente() ? rs->Valor(0).toString() : QString();
}
