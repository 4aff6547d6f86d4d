#pragma once

/// Registers the counter sale's windows in core's window registry: "FrmTeclado", the one
/// on-screen keypad, not modal; "FrmCorteCaja", the cash closing, made anew and shown modally
/// at every opening; "FrmVentasMostrador", a new counter sale
/// added maximised to the main window, counted in `DocumentosAbiertos` until it goes.
void RegistrarVentanasVentas();
