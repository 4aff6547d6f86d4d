#pragma once

class QIcon;
class QWidget;

/// The pictures of the tender dialog and the change display, drawn here (no image files).
/// The background both windows share, painted over the whole of `ventana` from its paintEvent.
void PintarFondoPago(QWidget& ventana);
/// The accept button's check mark and the cancel button's cross.
QIcon IconoAceptar();
QIcon IconoCancelar();
