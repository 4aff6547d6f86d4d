#pragma once

/// Registers "FrmCorteCaja" in `RegistroVentanas`, made anew and shown modally at every opening.
void RegistrarVentanasCorteCaja();
