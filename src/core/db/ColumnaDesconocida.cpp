/*
 * Hands the name of an unknown column to the installed handler, or logs it as critical when there
 * is none.
 */
#include "core/db/ColumnaDesconocida.h"

#include <QtGlobal>

namespace {
AvisoColumnaDesconocida aviso = nullptr;
}

void ColumnaDesconocida(const QString& nombre)
{
    if (aviso)
        aviso(nombre);
    else
        qCritical("A result was asked for the unknown column \"%s\"", qUtf8Printable(nombre));
}

void InstalarAvisoColumnaDesconocida(AvisoColumnaDesconocida nuevo)
{
    aviso = nuevo;
}
