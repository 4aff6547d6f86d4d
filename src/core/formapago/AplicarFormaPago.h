#pragma once

#include <QString>

#include "core/formapago/DatosFormaPago.h"

class Conexion;

/// The writes of an accepted tender dialog, run by the caller inside its own unit of work
/// after the dialog has closed: mode 35 a new open period for the station's box, unless
/// another station of the box opened one meanwhile (that one stays, the only one); modes 34
/// and 423, when paid from the till, the payout added to the box's open period (its `Id` into
/// `resultado`); other modes the `cheque` row (`Cobro_cheque` = `folioCobro`), the credit
/// note's charge and the exchange rate of the open period. A period is charged only while it
/// is open; a note is charged from its balance read again here, and one that no longer covers
/// the amount applied fails the whole with a message in `resultado`. False: roll back.
bool AplicarFormaPago(Conexion& conexion, const DatosFormaPago& datos, const QString& folioCobro,
                      ResultadoFormaPago* resultado = nullptr);

/// `AplicarFormaPago` in two halves, for a caller that takes the collection folio late (the
/// folio is a number other stations wait for): every write but the cheque row, then the cheque
/// row alone.
bool PrepararFormaPago(Conexion& conexion, const DatosFormaPago& datos,
                       ResultadoFormaPago* resultado = nullptr);
bool GuardarChequeCobro(Conexion& conexion, const DatosFormaPago& datos, const QString& folioCobro);

/// After the commit: modes 34 and 423 put the period's `Id` into `ParametroDialogo2`; the
/// note is printed again when asked; the drawer is kicked. Never after a failed unit of work.
void ConcluirFormaPago(const DatosFormaPago& datos, const ResultadoFormaPago& resultado);
