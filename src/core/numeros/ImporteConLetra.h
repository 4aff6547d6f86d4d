#pragma once

#include <QString>

/// `importe` written out in upper-case Spanish words, as receipts, notes and cheques print it:
/// the words of the whole pesos, "PESOS ", the decimal digits as typed over 100 and " M.N."
/// (DOCE PESOS 50/100 M.N. for "12.50"). `importe` is plain decimal text: digits, "." or ","
/// as the decimal mark, led by "-" or enclosed in parentheses when negative. A zero amount
/// gives "MONTO ES IGUAL A CERO."; an amount beyond 999,999,999,999,999 either way gives
/// "ERROR EN EL DATO INTRODUCIDO". Any other text that is not such an amount gives the zero text.
QString ImporteConLetra(const QString& importe);
