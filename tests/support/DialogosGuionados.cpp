/*
 * Answers the program's dialogs from a test's script instead of showing them. Each question packs
 * what it was asked into a `Visto` and goes through `Siguiente` with its answer queue and two
 * fallbacks, one for when extra dialogs are allowed and one for closing the box; only `Rechazado`
 * records and fails by itself. Instances nest like a stack, since each keeps the dialogs it
 * replaced, so they must end in the reverse order of their making.
 */
#include "support/DialogosGuionados.h"

#include <gtest/gtest.h>

const char* NombreTipo(DialogosGuionados::Tipo tipo)
{
    using Tipo = DialogosGuionados::Tipo;
    switch (tipo) {
    case Tipo::Mensaje: return "message box";
    case Tipo::Entrada: return "input box";
    case Tipo::AbrirArchivo: return "open-file dialog";
    case Tipo::GuardarArchivo: return "save-file dialog";
    case Tipo::Carpeta: return "folder dialog";
    case Tipo::Impresora: return "printer dialog";
    case Tipo::Fuente: return "font dialog";
    case Tipo::Color: return "colour dialog";
    }
    return "dialog";
}

// The dialogs in place are read before the body installs this object. In the other order it would
// save itself, and the destructor would leave a dead object installed.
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

template <typename T>
T DialogosGuionados::Siguiente(std::deque<T>& cola, Visto visto, T sinGuion, T alCerrar)
{
    // Checked before recording. Unscripted dialogs 1 to 1000 are recorded below; number 1001 finds
    // the count at 1000, reports and raises it to 1001, so later ones close silently. A scripted
    // answer is still served past the limit, because its queue is not empty.
    if (cola.empty() && m_sinGuion >= maximoSinGuion) {
        // Reported once and no longer recorded: a loop must not grow the test without end.
        if (m_sinGuion++ == maximoSinGuion)
            ADD_FAILURE() << "more than " << maximoSinGuion << " dialogs beyond the script, "
                          << "the code asks in a loop; the last: " << NombreTipo(visto.tipo)
                          << " \"" << visto.titulo << "\": " << visto.texto;
        return alCerrar;
    }
    // Recorded before an answer is chosen, so a dialog that fails the test still shows in
    // `Vistos()`. It is a copy because the failure message below reads `visto` again.
    m_vistos.push_back(visto);
    if (!cola.empty()) {
        T respuesta = std::move(cola.front());
        cola.pop_front();
        return respuesta;
    }
    // Counted even when more are allowed, so `PermitirMas` does not lift the limit on loops.
    ++m_sinGuion;
    if (m_permitirMas)
        return sinGuion;
    ADD_FAILURE() << "unscripted " << NombreTipo(visto.tipo) << " \"" << visto.titulo
                  << "\": " << visto.texto;
    // ADD_FAILURE does not end the test, so the code under test still needs an answer to go on
    // with.
    return alCerrar;
}

Respuesta DialogosGuionados::Mensaje(const QString& texto, Botones botones, Icono icono,
                                     const QString& titulo, std::optional<Respuesta> porDefecto)
{
    // Without a default from the caller the first button counts as one. The value is both recorded
    // and given as the answer to an allowed box beyond the script.
    const Respuesta defecto = porDefecto.value_or(PrimerBoton(botones));
    return Siguiente(m_respuestas, {Tipo::Mensaje, titulo, texto, icono, botones, defecto}, defecto,
                     RespuestaAlCerrar(botones));
}

std::optional<QString> DialogosGuionados::Entrada(const QString& texto, const QString& titulo,
                                                  const QString& porDefecto)
{
    Visto visto{Tipo::Entrada, titulo, texto};
    visto.botones = Botones::AceptarCancelar;
    visto.inicial = porDefecto;
    // Both fallbacks cancel, so `PermitirMas` only spares the failure here. They are spelled as
    // full optionals because a bare std::nullopt would not match the queue's type when T is
    // deduced.
    return Siguiente(m_entradas, visto, std::optional<QString>(), std::optional<QString>());
}

std::optional<QString> DialogosGuionados::AbrirArchivo(const QString& titulo,
                                                       const QString& filtros,
                                                       const QString& carpetaInicial)
{
    Visto visto{Tipo::AbrirArchivo, titulo};
    visto.filtros = filtros;
    visto.inicial = carpetaInicial;
    // Open, save and folder dialogs share `m_archivos`, so their answers must be scripted in the
    // order the dialogs appear, whatever their kind.
    return Siguiente(m_archivos, visto, std::optional<QString>(), std::optional<QString>());
}

std::optional<QString> DialogosGuionados::GuardarArchivo(const QString& titulo,
                                                         const QString& filtros,
                                                         const QString& rutaInicial)
{
    Visto visto{Tipo::GuardarArchivo, titulo};
    visto.filtros = filtros;
    visto.inicial = rutaInicial;
    return Siguiente(m_archivos, visto, std::optional<QString>(), std::optional<QString>());
}

std::optional<QString> DialogosGuionados::ElegirCarpeta(const QString& titulo,
                                                        const QString& carpetaInicial)
{
    Visto visto{Tipo::Carpeta, titulo};
    visto.inicial = carpetaInicial;
    return Siguiente(m_archivos, visto, std::optional<QString>(), std::optional<QString>());
}

std::optional<ImpresoraElegida> DialogosGuionados::ElegirImpresora(const QString& titulo,
                                                                   const ImpresoraElegida& inicial)
{
    Visto visto{Tipo::Impresora, titulo};
    visto.inicial = inicial.impresora;
    return Siguiente(m_impresoras, visto, std::optional<ImpresoraElegida>(),
                     std::optional<ImpresoraElegida>());
}

std::optional<QFont> DialogosGuionados::ElegirFuente(const QString& titulo, const QFont& inicial)
{
    Visto visto{Tipo::Fuente, titulo};
    visto.inicial = inicial.family();
    return Siguiente(m_fuentes, visto, std::optional<QFont>(), std::optional<QFont>());
}

std::optional<QColor> DialogosGuionados::ElegirColor(const QString& titulo, const QColor& inicial)
{
    Visto visto{Tipo::Color, titulo};
    visto.inicial = inicial.name();
    return Siguiente(m_colores, visto, std::optional<QColor>(), std::optional<QColor>());
}

void DialogosGuionados::Rechazado(const QString& titulo, const QString& texto)
{
    // Uses up no scripted answer and does not count towards the limit; `PermitirMas` does not
    // silence it.
    m_vistos.push_back({Tipo::Mensaje, titulo, texto});
    ADD_FAILURE() << "dialog \"" << titulo << "\" asked for inside a unit of work: " << texto;
}
