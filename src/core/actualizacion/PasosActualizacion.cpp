/*
 * Routes a version to the builder of its statements: 44 and 45..74 have one, 43 or 75 gives an
 * empty list.
 */
#include "core/actualizacion/PasosActualizacion.h"

#include "core/actualizacion/Paso44.h"
#include "core/actualizacion/Pasos45a74.h"

SentenciasPaso SentenciasDelPaso(int version, const AjustesActualizacion& ajustes)
{
    if (version == 44)
        return SentenciasPaso44();
    if (version >= 45 && version < VersionActual)
        return SentenciasPasos45a74(version, ajustes);
    return {};
}
