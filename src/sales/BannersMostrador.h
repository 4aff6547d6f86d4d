#pragma once

#include <array>
#include <optional>

#include <QString>

class Conexion;

/// The paths of the three banners of the counter sale, `dato` rows `VMImagen1` to
/// `VMImagen3`; a missing row gives nothing for its banner.
std::array<std::optional<QString>, 3> LeerBanners(Conexion& conexion);

/// Stores the three paths as given, in one unit of work. The rows must exist: a missing one
/// is not created. False when the work failed (the executor has reported it).
bool GuardarBanners(Conexion& conexion, const std::array<QString, 3>& rutas);
