#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "core/clsPermisosUsuario.h"

class QByteArray;

/// What the server said of a login name and a typed password.
struct ComprobacionContrasena
{
    enum class Resultado
    {
        NoRegistrado, // no row, or the statement was given up
        Invalida,
        Correcta,
    };

    Resultado resultado = Resultado::NoRegistrado;
    QString usuario; // the login name as stored, when there is a row
};

/// Compares on the server the typed `contrasena` with the stored password of `usuario`
/// (letter case aside in the name, exact in the password), under the installation's key.
/// The password and the key travel as secret parameters, and the stored password never
/// leaves the server. Only an empty or NULL stored value is the empty password; a value that
/// does not decrypt under the key matches nothing.
ComprobacionContrasena ComprobarContrasena(const QString& usuario, const QString& contrasena,
                                           const QByteArray& clave);
/// The same under `Instalacion::ClaveContrasenas()`.
ComprobacionContrasena ComprobarContrasena(const QString& usuario, const QString& contrasena);

/// The login names of every row of `usuario`, sorted as the user list shows them.
QStringList UsuariosRegistrados();

/// The permission record of `usuario`; nothing when no current user has that name.
std::optional<clsPermisosUsuario> CargarUsuario(const QString& usuario);
