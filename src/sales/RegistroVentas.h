#pragma once

/// Registers the counter sale's windows in core's window registry: "FrmTeclado", the one
/// on-screen keypad, not modal; "FrmCorteCaja", the cash closing, made anew and shown modally
/// at every opening.
void RegistrarVentanasVentas();
