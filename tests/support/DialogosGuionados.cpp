#include "DialogosGuionados.h"

namespace {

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

} // namespace

DialogosGuionados::DialogosGuionados(std::initializer_list<Respuesta> respuestas)
    : m_respuestas(respuestas)
    , m_anteriores(Dialogos::Instalado())
{
    Dialogos::Instalar(this);
}

DialogosGuionados::~DialogosGuionados()
{
    Dialogos::Instalar(m_anteriores);
}

Respuesta DialogosGuionados::Mensaje(const QString& texto, Botones botones, Icono icono,
                                     const QString& titulo)
{
    m_vistos.push_back({titulo, texto, icono, botones, false});
    if (m_respuestas.empty())
        return PrimerBoton(botones);
    const Respuesta respuesta = m_respuestas.front();
    m_respuestas.pop_front();
    return respuesta;
}

std::optional<QString> DialogosGuionados::Entrada(const QString& texto, const QString& titulo,
                                                  const QString& porDefecto)
{
    m_vistos.push_back({titulo, texto, Icono::Ninguno, Botones::AceptarCancelar, true});
    if (m_entradas.empty())
        return porDefecto;
    std::optional<QString> respuesta = std::move(m_entradas.front());
    m_entradas.pop_front();
    return respuesta;
}
