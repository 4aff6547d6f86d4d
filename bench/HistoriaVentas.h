#pragma once

#include <QStringList>

class Conexion;

/// A year of a shop's counter sales, loaded straight into an empty company database: `notas`
/// paid sale notes (headers, one line per product of `productos`, their collections), folios
/// and control numbers 1 to `notas`, and the control counter at the last one, so that new saves
/// number after them. The customers "C1" to "C1000" share the notes; "C1" must exist.
/// False, with the reason in the connection's `UltimoError`, when a statement failed.
bool CargarHistoriaVentas(Conexion& conexion, int notas, const QStringList& productos);
