#pragma once

#include <Qt>

class QWidget;

/// Makes `ventana` a window of its owner rather than one of its own: a `tipo` window (a dialog,
/// or `Qt::Tool` for a tool window) owned by `dueno`, so the window manager keeps it over its
/// owner and gives it no task-bar entry. Without `dueno`, the owner is the visible main window
/// (`Servicio<MarcoPrincipal>`), else the active dialog or window, else none (start-up
/// windows). The owner deletes the window if it goes first, so a window that may outlive it
/// (the splash) does not use this. The other window flags and everything else stay as they were.
void ComoDialogo(QWidget* ventana, QWidget* dueno = nullptr, Qt::WindowType tipo = Qt::Dialog);

/// The owner `ComoDialogo` gives a window made without one; nullptr when there is none.
QWidget* DuenoDeDialogos();
