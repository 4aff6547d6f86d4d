#pragma once

/// Installs what the print library provides to the folders before it; main() calls it once.
void RegistrarImpresion();
