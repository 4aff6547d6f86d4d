/*
 * Holds the printer list, the current name and its position in one static record shared by the
 * static methods. `Poner` replaces all three, while `HacerActual` moves name and position together
 * or leaves both alone. Until `Poner` runs, the list is empty and the position is -1.
 */
#include "core/principal/Impresoras.h"

#include <QPrinterInfo>

namespace {

struct Estado
{
    QStringList instaladas;
    QString actual;
    int posicion = -1;
};

Estado& Compartido()
{
    static Estado estado;
    return estado;
}

} // namespace

ImpresorasSistema ImpresorasSistema::Leer()
{
    return {QPrinterInfo::defaultPrinterName(), QPrinterInfo::availablePrinterNames()};
}

void Impresoras::Poner(const ImpresorasSistema& sistema)
{
    Estado& estado = Compartido();
    estado.instaladas = sistema.instaladas;
    estado.actual = sistema.predeterminada;
    // A default printer missing from the list still becomes the current name, with position -1.
    estado.posicion = int(estado.instaladas.indexOf(sistema.predeterminada));
}

const QStringList& Impresoras::Instaladas()
{
    return Compartido().instaladas;
}

QString Impresoras::Actual()
{
    return Compartido().actual;
}

int Impresoras::PosicionActual()
{
    return Compartido().posicion;
}

bool Impresoras::HacerActual(const QString& nombre)
{
    Estado& estado = Compartido();
    // QStringList::indexOf compares exactly and finds the first of equal names.
    const int posicion = int(estado.instaladas.indexOf(nombre));
    if (posicion < 0)
        return false;
    estado.actual = nombre;
    estado.posicion = posicion;
    return true;
}
