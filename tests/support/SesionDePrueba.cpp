/*
 * Fills the modModulo globals from a test database on construction and resets them on destruction,
 * so sessions must not overlap: a second one would overwrite the first one's state.
 */
#include "support/SesionDePrueba.h"

#include <gtest/gtest.h>

#include "core/modModulo.h"

using namespace Qt::StringLiterals;

SesionDePrueba::SesionDePrueba(const BaseDePrueba& bd, clsPermisosUsuario usuario)
{
    modModulo::CadenaConexion = bd.Cadena();
    modModulo::Conexion = bd.NuevaConexion();
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>(std::move(usuario));
}

SesionDePrueba::~SesionDePrueba()
{
    modModulo::Reiniciar();
}

clsPermisosUsuario SesionDePrueba::UsuarioDePrueba()
{
    clsPermisosUsuario usuario;
    usuario.Usuario = u"PRUEBA"_s;
    return usuario;
}
