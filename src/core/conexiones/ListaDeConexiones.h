#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/RegistroConexion.h"

// The station's connection records (`modModulo::Conexiones`) as the connection list window
// and the connection editor change them. Every change is written to the connection list
// file first and reaches the records in memory only once the file holds it.

/// Most records a station keeps: `NumeroConexiones` is one byte.
inline constexpr int MaximoConexiones = 255;

/// The rows of the connection list for records 1..`numero` of `conexiones`: each record, in
/// index order, goes to the row of its `Posicion`, or last when that is 0 or beyond the rows
/// made so far plus one.
QStringList FilasConexiones(const QList<RegistroConexion>& conexiones, int numero);

/// The first record (1..`NumeroConexiones`) whose description is `descripcion`; 0 for none.
int IndiceConexion(const QString& descripcion);

/// Why `registro` cannot be stored in the connection list, as a message naming the field
/// (the editor's caption, also put into `campo`); empty when it can. The refusals are the
/// file writer's (values that would not read back) and the driver string's (values the
/// driver would refuse, such as a port outside 1 to 65535).
QString RechazoConexion(const RegistroConexion& registro, QString* campo = nullptr);

/// Why the clear password `contrasena` cannot be stored (a character Windows-1252 lacks),
/// naming the field; empty when it can.
QString RechazoContrasena(const QString& contrasena);

/// Stores `registro` as record `indice`: a new record at `NumeroConexiones` + 1 is appended
/// to the file, an existing one rewrites the file with every record. False, with nothing
/// changed in memory, when the record is refused or the file cannot be written.
bool GuardarConexionEditada(int indice, const RegistroConexion& registro, QString* error);

/// Removes record `indice`: the file is rewritten without it, then the later records move
/// one place towards the start and `ConexionActual` follows the record it designates. The
/// record in use is refused: the status bar, the company switch and the backups read it.
bool EliminarConexion(int indice, QString* error);

/// Gives the record of each row (by its description) the row's place, from 1, and rewrites
/// the file. Positions in memory stay as they were when the file cannot be written.
bool GuardarOrdenConexiones(const QStringList& filas, QString* error);
