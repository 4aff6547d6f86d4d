/*
 * Wraps the three version macros of the build in functions, and composes the version text from
 * those functions.
 */
#include "core/VersionPrograma.h"

using namespace Qt::StringLiterals;

int VersionMayor()
{
    return KORVATEL_VERSION_MAYOR;
}

int VersionMenor()
{
    return KORVATEL_VERSION_MENOR;
}

int VersionRevision()
{
    return KORVATEL_VERSION_REVISION;
}

QString TextoVersion()
{
    return u"Version %1.%2.%3"_s.arg(VersionMayor()).arg(VersionMenor()).arg(VersionRevision());
}
