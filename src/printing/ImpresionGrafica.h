#pragma once

#include "core/servicios/ImpresionDocumento.h"
#include "printing/clsImprimirDocumento.h"

/// What core's callers print a saved document through: one `clsImprimirDocumento` per
/// printout, its canvas opened by `abrir` (by default on the printer's queue).
class ImpresionGrafica : public ImpresionDocumento
{
public:
    explicit ImpresionGrafica(clsImprimirDocumento::AbridorLienzo abrir = {});

    void Impresion(const QString& formulario, const QString& folio, const QString& persona,
                   const QString& tablaDocumento, const QString& noArticulosNota,
                   const QString& ventanaActiva) override;
    Ventana ImprimirVentana(const TrabajoDocumentoVentana& trabajo) override;
    void ImprimirTextoVentana(const TrabajoDocumentoVentana& trabajo) override;

private:
    clsImprimirDocumento::AbridorLienzo m_abrir;
};
