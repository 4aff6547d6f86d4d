#pragma once

#include <optional>

#include <QString>

/// The program's one number form, whatever the machine's locale: es_MX, comma groups of three
/// and a point before the decimals ("1,234.50").
QString FormatoNumero(double valor, int decimales);

/// An amount with `modModulo::DecMoneda` decimals.
QString FormatoMoneda(double valor);

/// An amount as currency: the sign "$" and 2 decimals ("$1,234.50", "-$3.00").
QString FormatoDinero(double valor);

/// A number typed or shown in that form, with or without its groups and its currency sign,
/// spaces around it ignored; nothing when the text is not such a number (an empty text
/// included). Groups, when present, must be whole groups of three.
std::optional<double> LeerNumero(const QString& texto);

/// A number as a plain decimal text, without groups or exponent, to 15 significant digits:
/// what a change computed as 200 - 150.3 reads as ("49.7").
QString NumeroPlano(double valor);
