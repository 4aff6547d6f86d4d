#pragma once

#include <QString>

/// The code proposed for the product after `codigo`, as the catalogue and the quick
/// registration propose it: the trailing run of digits grows by one, keeping its width with
/// leading zeros (A0099 gives A0100, P-009 gives P-010) and gaining a digit when it must
/// (A99 gives A100, 9 gives 10), so the proposal never falls back onto an earlier code. A code
/// without trailing digits, or an empty one, comes back unchanged.
QString SiguienteCodigo(const QString& codigo);
