#pragma once

#include <QString>

class QDate;
struct ResultadoHerramienta;

/// "Korvatel_" and `fecha` as dd-mm-yyyy: the name the backup's save dialog proposes.
QString NombreRespaldo(const QDate& fecha);

/// `archivo` as chosen, with ".sql" added when its name has no extension.
QString ConExtensionRespaldo(const QString& archivo);

/// A finished backup is good when the dump tool exited with status 0 and left a non-empty
/// file: a tool that failed still leaves the file it was given, empty or cut short.
bool RespaldoCorrecto(const ResultadoHerramienta& resultado, const QString& archivo);

/// The backup command of the main window and of the options window: the save dialog, the dump
/// of the current database to the chosen file, the advice right after the start and, when the
/// dump has ended and failed, "No se pudo generar el respaldo." with the tool's message.
/// Checks no permission (the caller does). False when the dialog was cancelled.
bool RespaldarDatos();
