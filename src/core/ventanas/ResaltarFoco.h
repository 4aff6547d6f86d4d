#pragma once

class QWidget;

/// Light yellow (&H80FFFF) behind an entry box while it has the focus.
inline constexpr unsigned ColorFoco = 0xFFFF80;

/// Makes `campo` (a line edit, a spin box, an editable combo box or a text edit) take the
/// light yellow background with its whole text selected when it receives the focus, and the
/// system's window background when it loses it. The one routine every entry window uses.
void ResaltarAlEnfocar(QWidget* campo);
