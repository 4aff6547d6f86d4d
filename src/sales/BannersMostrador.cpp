/*
 * Reads and writes three fixed rows of `dato`, using the position in `claves` as the link between
 * row name and path. Reading leaves a banner without a value when its row is missing or the query
 * fails.
 */
#include "sales/BannersMostrador.h"

#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 3> claves{u"VMImagen1"_s, u"VMImagen2"_s, u"VMImagen3"_s};

} // namespace

std::array<std::optional<QString>, 3> LeerBanners(Conexion& conexion)
{
    std::array<std::optional<QString>, 3> banners;
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs, u"SELECT Dato, Valor FROM dato WHERE Dato LIKE 'VM%'"_s))
        return banners;
    // The LIKE pattern can bring other VM rows, so names are matched here, ignoring case; among
    // rows matching the same key, the last one read wins.
    for (const QVariantList& fila : rs.Filas())
        for (size_t i = 0; i < claves.size(); ++i)
            if (fila.value(0).toString().compare(claves[i], Qt::CaseInsensitive) == 0)
                banners[i] = fila.value(1).toString();
    return banners;
}

bool GuardarBanners(Conexion& conexion, const std::array<QString, 3>& rutas)
{
    return bool(EjecutarEnTransaccion(conexion, [&] {
        ConjuntoDatos rs;
        // Stops at the first statement that fails, so later paths are not attempted.
        for (size_t i = 0; i < claves.size(); ++i)
            if (!EjecutarConsulta(conexion, rs, u"UPDATE dato SET Valor=? WHERE Dato=?"_s,
                                  {rutas[i], claves[i]}))
                return false;
        return true;
    }));
}
