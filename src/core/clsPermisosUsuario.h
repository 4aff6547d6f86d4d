#pragma once

#include <QString>

/// The permission record of a user. For now it carries the login name that audit rows,
/// documents and payments record; the permission flags come with the login.
class clsPermisosUsuario
{
public:
    QString Usuario;
};
