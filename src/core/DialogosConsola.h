/*
 * Declares a dialog implementation that never waits for input, so code written for windows can run
 * unattended. It has no state of its own, but the object must outlive its installation because
 * `Dialogos::Instalar` does not take ownership.
 */
#pragma once

#include "core/Dialogos.h"

/// For tools without a display: every box is printed on the error output and answered as
/// if closed; every other dialog is cancelled.
class DialogosConsola : public Dialogos
{
public:
    // Code that asks before acting gets the closing answer here, so a yes-or-no question is
    // declined.
    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override;
    // Nothing, even when `porDefecto` holds a text.
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<QString> AbrirArchivo(const QString& titulo, const QString& filtros,
                                        const QString& carpetaInicial) override;
    std::optional<QString> GuardarArchivo(const QString& titulo, const QString& filtros,
                                          const QString& rutaInicial) override;
    std::optional<QString> ElegirCarpeta(const QString& titulo,
                                         const QString& carpetaInicial) override;
    // Nothing, even when `inicial` names a printer, so a caller must not count on its own proposal
    // coming back.
    std::optional<ImpresoraElegida> ElegirImpresora(const QString& titulo,
                                                    const ImpresoraElegida& inicial) override;
    std::optional<QFont> ElegirFuente(const QString& titulo, const QFont& inicial) override;
    std::optional<QColor> ElegirColor(const QString& titulo, const QColor& inicial) override;
};
