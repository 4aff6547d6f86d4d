#pragma once

#include <QString>
#include <QStringList>

/// The permission record of a user. For now it carries the login name that audit rows,
/// documents and payments record; the permission flags come with the login.
class clsPermisosUsuario
{
public:
    QString Usuario;

    /// The 97 permission columns of `usuario`, in table order (after `Usuario`, `Nombre`
    /// and `Contrasena`).
    static const QStringList& ColumnasPermisos();
};
