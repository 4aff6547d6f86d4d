#pragma once

/// Registers the windows of this library in `RegistroVentanas`: "FrmOpciones",
/// "FrmEliminar" and "FrmPermisosUsuario", each made anew and shown modally at every opening.
void RegistrarVentanasOpciones();
