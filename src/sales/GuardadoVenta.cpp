#include "sales/GuardadoVenta.h"

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

GuardadoVenta::GuardadoVenta(Conexion& conexion)
    : m_conexion(conexion)
{ }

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
            hecho.mensaje = hecho.resultado.mensaje;
            break;
        }
    } else {
        hecho.mensaje = hecho.resultado.mensaje;
    }
    return hecho;
}

QString GuardadoVenta::NoDocumento(const ResultadoGuardado& resultado)
{
    const Escalar fila = m_conexion.ConsultarEscalar(
        u"SELECT No_Documento FROM documentoventa WHERE Control_Documento=? "
        "AND Folio_Documento=? AND Nombre_Documento='venta' ORDER BY No_Documento DESC LIMIT 1"_s,
        {resultado.control.toLongLong(), resultado.folio});
    return fila.Leido() ? fila.valor.toString() : QString();
}
