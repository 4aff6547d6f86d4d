#pragma once

#include "core/clsPermisosUsuario.h"
#include "support/BaseDePrueba.h"

/// A session on a test database for code that works on the shared state: `Conexion` open on
/// the database, `CadenaConexion` its string and `UsuarioActual` the user given. Everything
/// goes back to the empty state when the session ends.
class SesionDePrueba
{
public:
    explicit SesionDePrueba(const BaseDePrueba& bd, clsPermisosUsuario usuario = UsuarioDePrueba());
    ~SesionDePrueba();

    SesionDePrueba(const SesionDePrueba&) = delete;
    SesionDePrueba& operator=(const SesionDePrueba&) = delete;

    /// A user named "PRUEBA"; set the permissions a test needs on the copy.
    static clsPermisosUsuario UsuarioDePrueba();
};
