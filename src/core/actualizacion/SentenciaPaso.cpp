#include "SentenciaPaso.h"

using namespace Qt::StringLiterals;

QString SentenciaVersion(int version)
{
    return u"UPDATE dato SET valor = '%1' WHERE dato='Actualizacion'"_s.arg(version + 1);
}

SentenciasPaso SentenciasDelPaso(int version, const AjustesActualizacion& ajustes)
{
    if (version == 44)
        return SentenciasPaso44();
    if (version >= 45 && version <= 74)
        return SentenciasPasos45a74(version, ajustes);
    return {};
}
