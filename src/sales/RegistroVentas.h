#pragma once

/// Registers the counter sale's windows in core's window registry: "FrmTeclado", the one
/// on-screen keypad, not modal.
void RegistrarVentanasVentas();
