#pragma once

#include <optional>

#include <QString>

/// The program's one number form, whatever the machine's locale: es_MX, comma groups of three
/// and a point before the decimals ("1,234.50"). The value is rounded as its shortest decimal
/// form reads, half away from zero: 1.005 gives "1.01" with 2 decimals.
QString FormatoNumero(double valor, int decimales);

/// `valor` as `FormatoNumero` shows it with `decimales` decimals, read back as a number: 2.5
/// gives 3 with no decimals, -2.5 gives -3.
double Redondear(double valor, int decimales);

/// A value derived from another (a price from its markup), as the product fields write it:
/// rounded to `decimales` places as its shortest decimal form reads, half to even, without
/// groups or trailing zeros ("1.12" for 1.125, "50" for 50).
QString FormatoDerivado(double valor, int decimales);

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
