#pragma once

/// Registers the warehouse and backup commands in `RegistroVentanas` under the names the main
/// window's menu opens: "AgregarAlmacen", "EliminarAlmacen", "RespaldarDatos" (which needs
/// the permission "Configuraciones": it copies the whole database, users included) and
/// "EnviarVentas" (whose menu item checks that permission: it writes into another
/// company's database). Called once at start, it also removes the option files that earlier
/// runs of the database tools left behind.
void RegistrarVentanasAlmacenes();
