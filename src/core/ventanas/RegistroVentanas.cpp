/*
 * Keeps the window openers in one process-wide table keyed by exact name, which every operation
 * reaches through one accessor.
 */
#include "core/ventanas/RegistroVentanas.h"

#include <QHash>

namespace {

QHash<QString, RegistroVentanas::Abridor>& Ventanas()
{
    // Built on first use, so a registration made during static initialisation still finds it
    // constructed.
    static QHash<QString, RegistroVentanas::Abridor> ventanas;
    return ventanas;
}

} // namespace

void RegistroVentanas::Registrar(const QString& nombre, Abridor abrir)
{
    Ventanas().insert(nombre, std::move(abrir));
}

void RegistroVentanas::Quitar(const QString& nombre)
{
    Ventanas().remove(nombre);
}

bool RegistroVentanas::Registrada(const QString& nombre)
{
    const auto ventana = Ventanas().constFind(nombre);
    // An entry holding an empty function counts as unregistered, just as Abrir refuses it.
    return ventana != Ventanas().constEnd() && *ventana;
}

bool RegistroVentanas::Abrir(const QString& nombre)
{
    // A copy: the window may register or remove windows while it is open.
    const Abridor abrir = Ventanas().value(nombre);
    if (!abrir)
        return false;
    abrir();
    return true;
}

void RegistroVentanas::Limpiar()
{
    Ventanas().clear();
}
