/*
 * Implements the dialogs for runs with nobody at a screen: each request writes one entry to the
 * error output and returns at once. Messages get the answer of a closed box, and the rest return
 * nothing, which callers already handle as a cancellation.
 */
#include "core/DialogosConsola.h"

#include <cstdio>

namespace {

void Imprimir(const QString& titulo, const QString& texto)
{
    // The converted strings are temporaries that live until the call ends, so they must not be
    // kept in pointers.
    std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
}

} // namespace

Respuesta DialogosConsola::Mensaje(const QString& texto, Botones botones, Icono,
                                   const QString& titulo, std::optional<Respuesta>)
{
    Imprimir(titulo, texto);
    // The requested default button is ignored: a `SiNo` box whose default is `Si` still answers
    // `No`.
    return RespuestaAlCerrar(botones);
}

std::optional<QString> DialogosConsola::Entrada(const QString& texto, const QString& titulo,
                                                const QString&)
{
    Imprimir(titulo, texto);
    // The proposed text is not returned either, since that would look like an accepted entry.
    return std::nullopt;
}

std::optional<QString> DialogosConsola::AbrirArchivo(const QString& titulo, const QString&,
                                                     const QString&)
{
    // There is no text to show, so the entry ends after the title and its colon.
    Imprimir(titulo, QString());
    return std::nullopt;
}

std::optional<QString> DialogosConsola::GuardarArchivo(const QString& titulo, const QString&,
                                                       const QString&)
{
    Imprimir(titulo, QString());
    return std::nullopt;
}

std::optional<QString> DialogosConsola::ElegirCarpeta(const QString& titulo, const QString&)
{
    Imprimir(titulo, QString());
    return std::nullopt;
}

std::optional<ImpresoraElegida> DialogosConsola::ElegirImpresora(const QString& titulo,
                                                                 const ImpresoraElegida&)
{
    Imprimir(titulo, QString());
    return std::nullopt;
}

std::optional<QFont> DialogosConsola::ElegirFuente(const QString& titulo, const QFont&)
{
    Imprimir(titulo, QString());
    return std::nullopt;
}

std::optional<QColor> DialogosConsola::ElegirColor(const QString& titulo, const QColor&)
{
    Imprimir(titulo, QString());
    return std::nullopt;
}
