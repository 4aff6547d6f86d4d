#pragma once

/// "Enviar Ventas a Planta": the user chooses the plant's database among the station's
/// connection records and the sale notes to send in the document search; the sales go to the
/// plant in one unit of work on a connection of their own, and only once the plant has
/// committed them are they marked as sent here. The station's connection stays the current
/// one throughout.
void MnuEnviarVentas();
