#pragma once

#include <QString>

/// The main window's print toolbars as the printing windows see them: each loads its stored
/// style, copies and printer into them when it is set up or comes forward, reads them back
/// before it prints and stores them when it closes. Installed by the main window through
/// `Servicio<BarrasImpresion>` while it lives; without one, callers keep their own values.
/// Another window with toolbars of the same layout (the finance window) installs its own
/// under its word; print jobs look them up by the word of the window they print for.
class BarrasImpresion
{
public:
    /// The main window's word.
    static inline const QString VentanaPrincipal = QStringLiteral("Principal");
    /// The finance window's word.
    static inline const QString VentanaFinanzas = QStringLiteral("Finanzas");

    /// Installs `barras` (not owned) as the toolbars of window `ventana`; nullptr uninstalls.
    /// The main window's are `Servicio<BarrasImpresion>`.
    static void Instalar(const QString& ventana, BarrasImpresion* barras);
    /// The toolbars installed for `ventana` (the exact word); nullptr when none.
    static BarrasImpresion* De(const QString& ventana);

    virtual ~BarrasImpresion() = default;

    /// Position of the pressed style button: 1 Ticket, 2 Nota A, 3 Nota B; 0 when none is
    /// pressed.
    virtual int Estilo() const = 0;
    /// Presses style button `posicion` (1 to 3; anything else is ignored). Nothing is sent to
    /// the active child and the station's print style is left as it is.
    virtual void PonerEstilo(int posicion) = 0;

    /// The caption of the copies button as the reader takes it ("Cop." until copies are
    /// chosen; a reader defaults what is not a number to 1).
    virtual QString Copias() const = 0;
    virtual void PonerCopias(const QString& copias) = 0;

    /// The caption of the printer button: the printer in use.
    virtual QString Impresora() const = 0;
    /// Names `nombre` on the printer button and makes it current when it is installed; stores
    /// nothing.
    virtual void PonerImpresora(const QString& nombre) = 0;
};
