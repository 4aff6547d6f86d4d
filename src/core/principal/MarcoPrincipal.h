#pragma once

#include <QList>
#include <QString>

enum class Comando;
class QMenu;
class QWidget;

/// The program's MDI frame as every later window sees it: installed by the main window through
/// `Servicio<MarcoPrincipal>` while it lives, so no library depends on the main window's own.
/// Before it is installed (or after it closed) callers find none and show their window alone.
class MarcoPrincipal
{
public:
    virtual ~MarcoPrincipal() = default;

    /// Shows `ventana` as a child window of the frame, which owns it from then on, and gives
    /// it the focus. Closing the child goes through `ventana`'s own close handler.
    virtual void AgregarHija(QWidget* ventana) = 0;
    /// The active child window (the widget given to `AgregarHija`); nullptr when none.
    virtual QWidget* HijaActiva() const = 0;
    /// Every open child window, in the order they were added.
    virtual QList<QWidget*> Hijas() const = 0;
    /// Brings the child `ventana` forward and gives it the focus; nothing for any other widget.
    virtual void ActivarHija(QWidget* ventana) = 0;
    /// Brings the enabled state of the frame's commands in line with its active child (a child
    /// just defined or dropped a command).
    virtual void ActualizarComandos() { }
    /// Opens the registered window `nombre` as the one shared child of its name, or brings the
    /// open one forward; nothing when nobody registered it. By default: opened by name.
    virtual void AbrirCompartida(const QString& nombre);
    /// Switches the record command `Nuevo`, `Eliminar` or `Guardar` off, or back on, in the
    /// frame's menu and toolbar together (a catalogue while a record is being modified).
    virtual void HabilitarComando(Comando comando, bool habilitado);
    /// The frame's hidden menu "Edicion", for a child's grid to pop up; nullptr when none.
    virtual QMenu* MenuEdicion() const { return nullptr; }
};

/// Shows `ventana` maximised as a child of the installed frame, or alone when there is none.
void MostrarHijaMaximizada(QWidget* ventana);
