#pragma once

/// Registers the windows of this library in `RegistroVentanas`: "FrmOpciones",
/// "FrmEliminar" and "FrmPermisosUsuario", each made anew and shown modally at every opening;
/// and installs the moving of a catalogue record's references (`SustitucionReferencias`).
void RegistrarVentanasOpciones();
