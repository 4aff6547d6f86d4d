#pragma once

#include <Qt>

class QWidget;

/// Makes `ventana` a window of its owner rather than one of its own: a `tipo` window (a dialog;
/// `Qt::Tool` for a tool window, `Qt::SplashScreen` for the splash) owned by `dueno`, so the
/// window manager keeps it over its owner and gives it no task-bar entry. Without `dueno`, the
/// owner is the visible main window (`Servicio<MarcoPrincipal>`), else the active window, else
/// none (start-up windows). The other window flags and everything else stay as they were.
void ComoDialogo(QWidget* ventana, QWidget* dueno = nullptr, Qt::WindowType tipo = Qt::Dialog);

/// The owner `ComoDialogo` gives a window made without one; nullptr when there is none.
QWidget* DuenoDeDialogos();
