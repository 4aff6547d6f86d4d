#pragma once

class QLineEdit;

/// Lets `campo` take a calculation instead of a number: when it loses the focus its text is
/// replaced by `EvaluarOperacion` of that text, and only then does the field's own focus-out
/// handling run (its `editingFinished` and its focus-out event), so the field's numeric check
/// sees the result. The helper is a child of `campo`. Event filters run newest first: a check
/// written as an event filter on `campo` must be installed before this call.
void ActivarOperaciones(QLineEdit* campo);
