#pragma once

#include <QByteArray>
#include <QString>

enum class EscrituraDispositivo
{
    Escrita,
    NoAbierto,
    Incompleta,
};

/// Writes `datos` to the existing device `ruta` (never created) and closes it. A terminal
/// is first set raw (8 data bits, no parity, no echo, no translation of line ends), so the
/// bytes leave unchanged. Empty `datos` still opens and closes the device.
EscrituraDispositivo EscribirDispositivo(const QString& ruta, const QByteArray& datos);

/// Sends `datos` as one raw job to the printer queue `cola`: `lp -d COLA -o raw`, the bytes
/// on its standard input. False when `lp` cannot run, refuses the job or takes more than
/// `milisegundos`.
bool EnviarACola(const QString& cola, const QByteArray& datos, int milisegundos = 15000);
