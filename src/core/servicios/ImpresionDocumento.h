#pragma once

#include <QString>

/// Prints one saved document through its print format (installed by the print engine through
/// `Servicio<ImpresionDocumento>`; none installed: nothing prints). Errors are its own.
class ImpresionDocumento
{
public:
    virtual ~ImpresionDocumento() = default;

    virtual void Impresion(const QString& formulario, const QString& folio, const QString& persona,
                           const QString& tablaDocumento, const QString& noArticulosNota,
                           const QString& ventanaActiva) = 0;
};
