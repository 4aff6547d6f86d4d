#pragma once

/// Registers the main window in `RegistroVentanas` as "FrmPrincipal": the first opening
/// creates the one instance, every opening shows it maximised, not modally, and returns at
/// once. Closing it deletes it.
void RegistrarVentanasPrincipal();
