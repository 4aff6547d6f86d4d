#pragma once

/// Registers the windows of this library in `RegistroVentanas`: "FrmUsuario",
/// "FrmLeeHuella" and "FrmCapturaHuella", each made anew and shown modally at every opening.
void RegistrarVentanasLogin();
