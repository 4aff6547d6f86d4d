#pragma once

#include <QByteArray>

/// The drawer sequence of `codigo` as a port receives it (line end included), or as a printer
/// queue does (its own sequences for codes 18 to 22, no line end for code 11). Empty for a
/// code without a sequence.
QByteArray SecuenciaCajon(int codigo, bool aImpresora);

#include <QString>

/// Kicks the cash drawer: the sequence of the station's `CodigoCajon` to the device the `dato`
/// key `ImpresoraCajon` names, through the raw-output writer. Silent: a missing key, code 0,
/// an empty or invalid setting or a device that fails ends it without a word. True when the
/// bytes were sent.
bool AbrirCajon();

/// Why `AbrirCajon` cannot kick the drawer of this station now, as the user is told; empty
/// when the settings let it try.
QString MotivoSinCajon();
