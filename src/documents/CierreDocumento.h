#pragma once

#include <QString>

class Conexion;

/// The newest working set of type `tipo` that station `equipo` left in `documentoaux`: an
/// interrupted document its window never closed. Empty when there is none or the question
/// failed.
QString ConjuntoInterrumpido(Conexion& conexion, const QString& tipo, const QString& equipo);

/// Whether an interrupted set may be offered: only while no other window could own it (this
/// copy runs alone, no other document window is open) and not to a consulting window.
bool PuedeOfrecerRecuperacion(int ventanasPrograma, int documentosAbiertos, int estadoDialogo);

/// The offer of the interrupted sets of type `tipo` this station left, newest first, to a
/// window opened in mode `estadoDialogo`: Yes adopts the set, No leaves them all for a later
/// opening, Cancel deletes the set and offers the next. Gives the set adopted, "0" when none;
/// a set that cannot be deleted ends the offer.
QString OfrecerRecuperacion(Conexion& conexion, const QString& tipo, int estadoDialogo);

/// The print style, printer and copies the main window's toolbars show, written under the
/// registry keys of type `tipo` for the next window of that type. Nothing without toolbars.
void GuardarImpresionDelTipo(const QString& tipo);

/// Drops `tabla`, a list of picked notes, when it is station `equipo`'s own (its name goes
/// into the statement). False when it is not, or the drop failed.
bool SoltarListaFactura(Conexion& conexion, const QString& tabla, const QString& equipo);

/// What a closing window leaves behind goes: its working set `folioTabla` from the three
/// tables in one unit of work ("0", no set, deletes nothing) and, for an invoice (`tipo`
/// "factura"), its list of picked notes `tablaFolios` when it is station `equipo`'s own (the
/// DROP commits by itself, so it runs outside the unit of work). False when something
/// failed or a list named no table of the station.
bool DescartarAlCerrar(Conexion& conexion, const QString& folioTabla, const QString& tipo,
                       const QString& tablaFolios, const QString& equipo);
