#include "Dialogos.h"

#include "DialogosQt.h"

namespace {
Dialogos* instalados = nullptr;
}

Dialogos& Dialogos::Actual()
{
    static DialogosQt qt;
    return instalados ? *instalados : qt;
}

void Dialogos::Instalar(Dialogos* dialogos)
{
    instalados = dialogos;
}

Dialogos* Dialogos::Instalado()
{
    return instalados;
}

Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo)
{
    return Dialogos::Actual().Mensaje(texto, botones, icono, titulo);
}
