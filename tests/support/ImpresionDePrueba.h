#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/RegistroVentanas.h"

/// Installed as the program's document printing while it lives: records each document
/// window's printout (and the text printings) instead of printing.
class ImpresionDePrueba : public ImpresionDocumento
{
public:
    ImpresionDePrueba() { Servicio<ImpresionDocumento>::Instalar(this); }
    ~ImpresionDePrueba() override { Servicio<ImpresionDocumento>::Instalar(nullptr); }
    ImpresionDePrueba(const ImpresionDePrueba&) = delete;
    ImpresionDePrueba& operator=(const ImpresionDePrueba&) = delete;

    void Impresion(const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&) override
    { }
    Ventana ImprimirVentana(const TrabajoDocumentoVentana& trabajo) override
    {
        graficas << trabajo;
        if (AlImprimir)
            AlImprimir(trabajo);
        return modoTexto ? Ventana::Texto : Ventana::Grafica;
    }
    void ImprimirTextoVentana(const TrabajoDocumentoVentana& trabajo) override
    {
        textos << trabajo;
    }

    QList<TrabajoDocumentoVentana> graficas;
    QList<TrabajoDocumentoVentana> textos;
    /// Answers as a format in text mode does.
    bool modoTexto = false;
    /// Hears each layout printing as it starts.
    std::function<void(const TrabajoDocumentoVentana&)> AlImprimir;
};
