/*
 * Resolves an output setting to a port device or a printer queue and delivers bytes to it,
 * reporting the outcome as one of three results. Both public senders share `Enviar`, which
 * interprets the setting anew on each call, and differ only in the function that picks a queue's
 * job form. A port never consults that function: its bytes go out unchanged.
 */
#include "core/salida/SalidaCruda.h"

#include <functional>

#include <QRegularExpression>

#include "core/Registro.h"
#include "core/Windows1252.h"
#include "platform/SalidaDispositivo.h"

using namespace Qt::StringLiterals;

namespace {

const QString seccionPuertos = u"Puertos"_s;

} // namespace

DestinoCrudo InterpretarDestino(const QString& ajuste)
{
    static const QRegularExpression puerto(u"^(COM|LPT)([1-9][0-9]?)$"_s);
    // CUPS queue names: printable, no spaces, slashes, quotes or '#'; never an option.
    static const QRegularExpression cola(u"^[A-Za-z0-9_.@+][A-Za-z0-9_.@+-]{0,126}$"_s);
    DestinoCrudo destino;
    const QRegularExpressionMatch partes = puerto.match(ajuste);
    if (partes.hasMatch()) {
        // The pattern allows one or two digits with no leading zero, so the number is 1 to 99 and
        // the conversion cannot overflow.
        const int numero = partes.captured(2).toInt();
        const bool serie = partes.captured(1) == u"COM"_s;
        if (!serie && numero > 9)
            return destino;
        // Linux counts these devices from 0: COM3 defaults to /dev/ttyS2, LPT1 to /dev/lp0.
        const QString porDefecto = (serie ? u"/dev/ttyS%1"_s : u"/dev/lp%1"_s).arg(numero - 1);
        destino.tipo = DestinoCrudo::Tipo::Puerto;
        destino.dispositivo = Registro().GetSetting(seccionPuertos, ajuste, porDefecto);
        return destino;
    }
    // A port out of range is a mistake in the setting, not a queue's name.
    static const QRegularExpression casiPuerto(u"^(COM|LPT)[0-9]+$"_s);
    // COM0, COM100 and LPT01 all fit the queue pattern, and only the second test keeps them
    // invalid. Both patterns are case-sensitive, so "com1" is a queue name.
    if (cola.match(ajuste).hasMatch() && !casiPuerto.match(ajuste).hasMatch()) {
        destino.tipo = DestinoCrudo::Tipo::Cola;
        destino.dispositivo = ajuste;
    }
    return destino;
}

namespace {

/// `datos` to `ajuste`; for a queue, by `forma` (bytes for a raw job, UTF-8 text otherwise).
ResultadoCrudo Enviar(const QString& ajuste, const QByteArray& datos,
                      const std::function<TrabajoCola(const QString& cola)>& forma)
{
    const DestinoCrudo destino = InterpretarDestino(ajuste);
    switch (destino.tipo) {
    case DestinoCrudo::Tipo::Puerto:
        if (destino.dispositivo.isEmpty())
            return ResultadoCrudo::NoSePuedeAbrir;
        switch (EscribirDispositivo(destino.dispositivo, datos)) {
        case EscrituraDispositivo::Escrita: return ResultadoCrudo::Enviado;
        case EscrituraDispositivo::Incompleta: return ResultadoCrudo::Fallido;
        case EscrituraDispositivo::NoAbierto: break;
        }
        return ResultadoCrudo::NoSePuedeAbrir;
    case DestinoCrudo::Tipo::Cola: {
        // Settled before `forma` runs, so an empty text job does not even ask what kind of queue
        // it is.
        if (datos.isEmpty())
            return ResultadoCrudo::Enviado;
        const TrabajoCola trabajo = forma(destino.dispositivo);
        // A text job is re-encoded: the single byte F1 (ñ) becomes C3 B1. A raw job must keep its
        // bytes, since printer control codes would not survive that.
        const QByteArray bytes =
            trabajo == TrabajoCola::Crudo ? datos : Windows1252::Decodificar(datos).toUtf8();
        // A queue's failure is reported as not opened; `Fallido` comes only from a port written in
        // part.
        return EnviarACola(destino.dispositivo, bytes, trabajo) ? ResultadoCrudo::Enviado
                                                                : ResultadoCrudo::NoSePuedeAbrir;
    }
    case DestinoCrudo::Tipo::Invalido: break;
    }
    return ResultadoCrudo::NoSePuedeAbrir;
}

} // namespace

ResultadoCrudo EnviarCrudo(const QString& ajuste, const QByteArray& datos)
{
    return Enviar(ajuste, datos, [](const QString&) { return TrabajoCola::Crudo; });
}

ResultadoCrudo EnviarTexto(const QString& ajuste, const QByteArray& windows1252)
{
    return Enviar(ajuste, windows1252, [](const QString& cola) {
        return ColaCruda(cola) ? TrabajoCola::Crudo : TrabajoCola::Texto;
    });
}
