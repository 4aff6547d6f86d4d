/*
 * Each call builds a fresh clsImprimirDocumento over the stored canvas opener and forwards to it,
 * so no sector origin, copy count or printer name carries over from one printout to the next.
 */
#include "printing/ImpresionGrafica.h"

ImpresionGrafica::ImpresionGrafica(clsImprimirDocumento::AbridorLienzo abrir)
    : m_abrir(std::move(abrir))
{ }

void ImpresionGrafica::Impresion(const QString& formulario, const QString& folio,
                                 const QString& persona, const QString& tablaDocumento,
                                 const QString& noArticulosNota, const QString& ventanaActiva)
{
    clsImprimirDocumento trabajo(m_abrir);
    trabajo.Impresion(formulario, folio, persona, tablaDocumento, noArticulosNota, ventanaActiva);
}

ImpresionDocumento::Ventana
ImpresionGrafica::ImprimirVentana(const TrabajoDocumentoVentana& trabajo)
{
    clsImprimirDocumento impresion(m_abrir);
    // Texto means that nothing of the document has been drawn yet and the caller still has to call
    // ImprimirTextoVentana.
    return impresion.ImpresionVentana(trabajo) == clsImprimirDocumento::Preparacion::Texto
        ? Ventana::Texto
        : Ventana::Grafica;
}

void ImpresionGrafica::ImprimirTextoVentana(const TrabajoDocumentoVentana& trabajo)
{
    clsImprimirDocumento impresion(m_abrir);
    impresion.ImpresionTextoVentana(trabajo);
}
