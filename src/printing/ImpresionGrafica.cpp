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
