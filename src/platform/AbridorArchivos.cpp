#include "platform/AbridorArchivos.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

AbridorArchivos*& Instalado()
{
    static AbridorArchivos* instalado = nullptr;
    return instalado;
}

} // namespace

bool AbridorArchivos::Abrir(const QString& archivo)
{
    // Detached: the viewer must not hold the program, nor take its focus away by waiting.
    return !archivo.isEmpty() && QProcess::startDetached(u"xdg-open"_s, {archivo});
}

bool AbridorArchivos::Imprimir(const QString& archivo)
{
    return !archivo.isEmpty() && QProcess::startDetached(u"lp"_s, {archivo});
}

AbridorArchivos& AbridorArchivos::Actual()
{
    static AbridorArchivos escritorio;
    return Instalado() ? *Instalado() : escritorio;
}

void AbridorArchivos::Instalar(AbridorArchivos* abridor)
{
    Instalado() = abridor;
}
