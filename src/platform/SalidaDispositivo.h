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

/// How a printer queue takes a job.
enum class TrabajoCola
{
    Crudo, // the bytes reach the printer as sent (`lp -o raw`)
    Texto, // plain UTF-8 text, laid out by the print system for the queue's driver
};

/// Sends `datos` as one job to the printer queue `cola`: `lp -d COLA -o raw`, or
/// `-o document-format=text/plain` for `TrabajoCola::Texto`, the bytes on its standard input.
/// False when `lp` cannot run, refuses the job or takes more than `milisegundos`.
bool EnviarACola(const QString& cola, const QByteArray& datos,
                 TrabajoCola forma = TrabajoCola::Crudo, int milisegundos = 15000);

/// A queue that passes its jobs on untouched: the print system names its model "Local Raw
/// Printer", or names none (no driver, or no such queue).
bool ColaCruda(const QString& cola);
