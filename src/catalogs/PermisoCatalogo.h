#pragma once

#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"

/// Flag `bandera` of the session user's permission group `grupo` (`Proveedor`, `Cliente`,
/// `Condicion`); 0, no right, when nobody is logged in.
inline quint8 PermisoCatalogo(clsPermisosDocumentos clsPermisosUsuario::*grupo,
                              quint8 clsPermisosDocumentos::*bandera)
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    return usuario ? (usuario->*grupo).*bandera : quint8(0);
}
