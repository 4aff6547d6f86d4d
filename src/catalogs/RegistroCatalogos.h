#pragma once

/// Registers the catalogues' windows in core's window registry: "FrmBuscaProducto", the one
/// product search, shown modally and kept between uses (FrmBuscaProducto.h), and
/// "FrmProductos", the product catalogue, a maximised child of the main window; and
/// "FrmVendedores", "FrmRutas" and "FrmCondPago", modal (FrmCatalogoChico.h).
void RegistrarVentanasCatalogos();
