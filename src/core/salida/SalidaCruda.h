#pragma once

#include <QByteArray>
#include <QString>

/// Where a raw output setting (a drawer, a ticket printer, a label printer) sends its bytes.
struct DestinoCrudo
{
    enum class Tipo
    {
        Puerto,   // COM1..COM99 or LPT1..LPT9, through the device table
        Cola,     // an installed printer queue, by name
        Invalido, // neither: never opened
    };

    Tipo tipo = Tipo::Invalido;
    QString dispositivo; // the device of a port, the queue's name
};

/// What became of the bytes.
enum class ResultadoCrudo
{
    Enviado,
    NoSePuedeAbrir, // invalid setting, missing device, unknown queue: the caller's fallback
    Fallido,        // opened, but not everything was written
};

/// The destination a setting names. `COM<n>` and `LPT<n>` (exactly that form, upper case)
/// are ports mapped through the registry's device table (section "Puertos", key the port's
/// name; defaults /dev/ttyS<n-1> and /dev/lp<n-1>); a printer queue name is sent raw through
/// CUPS; anything else (a path, a name with spaces or slashes) is invalid.
DestinoCrudo InterpretarDestino(const QString& ajuste);

/// The one raw-output writer: every ticket, label, closing or drawer byte leaves through
/// it. A port is opened (even for no bytes), written and closed; a queue gets one raw job,
/// and no job at all for no bytes.
ResultadoCrudo EnviarCrudo(const QString& ajuste, const QByteArray& datos);

/// A text printout's lines (Windows-1252, CR LF) by the same road: raw to a port and to a
/// raw queue (a ticket printer); any other queue has a driver, and gets them as plain text
/// for the print system to lay out (a ticket sent to a PDF printer is a readable PDF).
ResultadoCrudo EnviarTexto(const QString& ajuste, const QByteArray& windows1252);
