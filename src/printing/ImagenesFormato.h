#pragma once

class QIcon;

/// The pictures of the designer's and the row editor's buttons, drawn here (no image files).
QIcon IconoAgregar();
QIcon IconoModificar();
QIcon IconoEliminar();
QIcon IconoImportar();
QIcon IconoExportar();
/// The picture button beside the field box.
QIcon IconoImagen();
/// The bold toggle: a bold "N" (negrita).
QIcon IconoNegrita();
