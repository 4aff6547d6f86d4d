#pragma once

#include <optional>

#include <QString>
#include <QVariantList>

class Conexion;

/// The audit row a successful statement leaves in `registroactividad`.
struct Actividad
{
    QString Documento;          // the table, cut to 10 characters
    QString Actividad;          // "Eliminar" or "Modificar"
    QString Observaciones;      // the statement with BORRAR / ACTUALIZAR for its verb
    QString Relacion_documento; // its condition
};

/// The row for `sql` (as the caller wrote it) and `sqlConValores` (the same with its values
/// written in); nothing for statements that are not recorded.
std::optional<Actividad> ActividadDe(const QString& sql, const QString& sqlConValores);

/// Writes the audit row of a successful statement through `EjecutarConsulta` on the same
/// connection (inside its transaction, if one is open). Nothing is written before a user has
/// logged in.
void RegistrarActividad(Conexion& conexion, const QString& sql, const QVariantList& valores);
