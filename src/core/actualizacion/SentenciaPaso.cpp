/*
 * Builds the statement that closes a step: version 44 writes '45'.
 */
#include "core/actualizacion/SentenciaPaso.h"

using namespace Qt::StringLiterals;

QString SentenciaVersion(int version)
{
    return u"UPDATE dato SET valor = '%1' WHERE dato='Actualizacion'"_s.arg(version + 1);
}
