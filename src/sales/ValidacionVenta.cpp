/*
 * Runs the checks of a counter sale one after another and stops at the first that fails, so later
 * checks neither ask nor warn. Line count limits, prices and credit rights go to the validator as
 * options; stock is checked last, outside it.
 */
#include "sales/ValidacionVenta.h"

#include "documents/ComprobarExistencias.h"
#include "documents/ValidarDocumento.h"

using namespace Qt::StringLiterals;

bool ValidarVentaMostrador(Conexion& conexion, const DatosValidacion& datos)
{
    OpcionesValidacion opciones;
    opciones.maximoLineas = datos.maximoArticulos;
    opciones.pendiente = datos.notaPendiente;
    opciones.vencida = datos.notaVencida;
    opciones.excedente = datos.saldoExcedente;
    opciones.rango = datos.rangoPrecios;
    opciones.limiteSoloConNotas = true;
    ValidadorDocumento validador(conexion, datos.venta, opciones);
    // Only a result of exactly 1 lets the sale go on.
    if (validador.Cadena() != 1)
        return false;
    // The walk-in customer owes nothing: neither his notes nor his limit are looked at.
    if (datos.venta.encabezado.CodigoEmpresa != datos.clientePredeterminado
        && !(validador.NotasPendientes() && validador.LimiteCredito()))
        return false;
    // The order is that of the `&&` chain: reordering it changes which message the user meets
    // first.
    return validador.FolioEscrito()
        && validador.Capturas(u"serieaux"_s, u"Serie_Lote"_s,
                              u"Debes revisar las Series o Lotes del Articulo ''"_s)
        && validador.Capturas(u"pedimentoaux"_s, u"Pedimento"_s,
                              u"Debes revisar los Numeros de Pedimento del Articulo ''"_s)
        && validador.RangoPrecios()
        // The counter sale takes stock from `Existencias_producto` alone.
        && ComprobarExistencias(conexion, datos.venta, 0, datos.comprobarExistencias);
}
