#include "core/Dialogos.h"

#include <QtGlobal>

namespace {
Dialogos* instalados = nullptr;
}

Respuesta PrimerBoton(Botones botones)
{
    switch (botones) {
    case Botones::Aceptar:
    case Botones::AceptarCancelar: return Respuesta::Aceptar;
    case Botones::SiNo:
    case Botones::SiNoCancelar: return Respuesta::Si;
    case Botones::ReintentarCancelar: return Respuesta::Reintentar;
    case Botones::AbortarReintentarIgnorar: return Respuesta::Abortar;
    }
    return Respuesta::Aceptar;
}

Respuesta RespuestaAlCerrar(Botones botones)
{
    switch (botones) {
    case Botones::Aceptar: return Respuesta::Aceptar;
    case Botones::SiNo: return Respuesta::No;
    case Botones::AbortarReintentarIgnorar: return Respuesta::Abortar;
    default: return Respuesta::Cancelar;
    }
}

Dialogos& Dialogos::Actual()
{
    // A box with nobody to answer it would be lost; better to stop at once and say why.
    if (!instalados)
        qFatal("Dialogos: no implementation installed");
    return *instalados;
}

void Dialogos::Instalar(Dialogos* dialogos)
{
    instalados = dialogos;
}

Dialogos* Dialogos::Instalado()
{
    return instalados;
}

Respuesta MsgBox(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                 std::optional<Respuesta> porDefecto)
{
    return Dialogos::Actual().Mensaje(texto, botones, icono, titulo, porDefecto);
}
