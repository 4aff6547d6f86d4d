#pragma once

/// Registers the catalogues' windows in core's window registry: "FrmBuscaProducto", the one
/// product search, shown modally and kept between uses (FrmBuscaProducto.h).
void RegistrarVentanasCatalogos();
