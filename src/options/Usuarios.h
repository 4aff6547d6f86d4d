#pragma once

#include <optional>

#include <QString>

#include "core/db/EjecutarEnTransaccion.h"

/// The writes and checks of the users tab of the options window. Passwords and the
/// installation key travel as secret parameters; the stored password never leaves the server.
namespace Usuarios {

/// The stored login name of the row named `usuario` (letter case aside, as the server
/// compares login names); nothing when there is no row or the lookup was given up.
std::optional<QString> Buscar(const QString& usuario);

/// Adds a user without permissions, in a unit of work; an empty `contrasena` gives no
/// password. An existing login name fails it as a duplicate key.
ResultadoTransaccion Agregar(const QString& usuario, const QString& nombre,
                             const QString& contrasena);

/// How a deletion ended.
enum class Eliminacion
{
    Hecha,
    SinUsuario,   // nothing to delete: another station deleted it
    SinSustituto, // the substitute no longer exists
    Fallida,
};

/// Moves the user's cash closings, collections, payments and documents onto `sustituto`, then
/// deletes the user's row and its fingerprints: one unit of work, all or nothing. Both users
/// are read again inside it.
Eliminacion Eliminar(const QString& usuario, const QString& sustituto);

/// True when `contrasena` is the stored password of `usuario`, or the user has none. A
/// stored value that does not decrypt under the key matches nothing; no row is no match.
bool ContrasenaValida(const QString& usuario, const QString& contrasena);

/// A rename and a change of name or password of the user `anterior`.
struct Cambio
{
    QString anterior;
    QString usuario;
    QString nombre;
    std::optional<QString> contrasena; // a new password (empty: none); nothing: unchanged
};

/// Writes `cambio` in one unit of work: the password, the row, the fingerprints and the
/// cash closings, collections and payments that name the user.
ResultadoTransaccion Aplicar(const Cambio& cambio);

} // namespace Usuarios
