/*
 * Routes dialog requests through one process-wide pointer, set by `Instalar` and read by `Actual`.
 * While a `SinDialogos` object lives, a per-thread counter makes `Actual` hand out a substitute
 * that reports the request and answers as if the user had cancelled. An implementation must be
 * installed even then, since its absence is tested first and ends the program.
 */
#include "core/Dialogos.h"

#include <QtGlobal>

namespace {

// Not owned: whoever installs an object must uninstall it before destroying it.
Dialogos* instalados = nullptr;
// Per thread: a unit of work blocks the dialogs of the thread it runs on.
thread_local int sinDialogos = 0;

// Stands in for the installed dialogs while none may show: tells them, shows nothing.
class Rechazar final : public Dialogos
{
public:
    // A message has no empty answer to give, so it takes the one for a closed box: `SiNo` gives
    // `No`, and a lone `Aceptar` gives `Aceptar`.
    Respuesta Mensaje(const QString& texto, Botones botones, Icono, const QString& titulo,
                      std::optional<Respuesta>) override
    {
        Avisar(titulo, texto);
        return RespuestaAlCerrar(botones);
    }
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString&) override
    {
        Avisar(titulo, texto);
        return std::nullopt;
    }
    // This dialog has no text of its own, so only the title identifies the refused request.
    std::optional<QString> AbrirArchivo(const QString& titulo, const QString&,
                                        const QString&) override
    {
        Avisar(titulo, {});
        return std::nullopt;
    }
    std::optional<QString> GuardarArchivo(const QString& titulo, const QString&,
                                          const QString&) override
    {
        Avisar(titulo, {});
        return std::nullopt;
    }
    std::optional<QString> ElegirCarpeta(const QString& titulo, const QString&) override
    {
        Avisar(titulo, {});
        return std::nullopt;
    }
    std::optional<ImpresoraElegida> ElegirImpresora(const QString& titulo,
                                                    const ImpresoraElegida&) override
    {
        Avisar(titulo, {});
        return std::nullopt;
    }
    std::optional<QFont> ElegirFuente(const QString& titulo, const QFont&) override
    {
        Avisar(titulo, {});
        return std::nullopt;
    }
    std::optional<QColor> ElegirColor(const QString& titulo, const QColor&) override
    {
        Avisar(titulo, {});
        return std::nullopt;
    }

private:
    // Passes the refusal to the installed object, so an implementation that overrides `Rechazado`
    // can record it.
    static void Avisar(const QString& titulo, const QString& texto)
    {
        if (instalados)
            instalados->Rechazado(titulo, texto);
    }
};

} // namespace

void Dialogos::Rechazado(const QString& titulo, const QString& texto)
{
    qCritical("A dialog was asked for inside a unit of work and not shown: \"%s\" %s",
              qUtf8Printable(titulo), qUtf8Printable(texto));
}

SinDialogos::SinDialogos()
{
    // A count and not a flag: with two nested objects, ending the inner one goes from 2 to 1 and
    // dialogs stay blocked.
    ++sinDialogos;
}

SinDialogos::~SinDialogos()
{
    // Must run on the thread that constructed the object, as each thread has its own count.
    --sinDialogos;
}

// Answers for the calling thread alone.
bool SinDialogos::Activo()
{
    return sinDialogos > 0;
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
    // Reached only with a value outside the enumeration.
    return Respuesta::Aceptar;
}

Respuesta RespuestaAlCerrar(Botones botones)
{
    switch (botones) {
    case Botones::Aceptar: return Respuesta::Aceptar;
    case Botones::SiNo: return Respuesta::No;
    case Botones::AbortarReintentarIgnorar: return Respuesta::Abortar;
    // The three remaining sets all contain a cancel button.
    default: return Respuesta::Cancelar;
    }
}

Dialogos& Dialogos::Actual()
{
    // A box with nobody to answer it would be lost; better to stop at once and say why.
    if (!instalados)
        qFatal("Dialogos: no implementation installed");
    if (sinDialogos > 0) {
        // It has no fields, so one instance serves every thread.
        static Rechazar rechazar;
        return rechazar;
    }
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
