#pragma once

#include "core/RegistroConexion.h"

/// The connection of the station files' example: code 001, Matriz, sharing customers and
/// products but not suppliers, no password.
inline RegistroConexion EjemploConexion()
{
    RegistroConexion registro;
    registro.Codigo = QStringLiteral("001");
    registro.Descripcion = QStringLiteral("Matriz");
    registro.BaseDatos = QStringLiteral("empresa1");
    registro.Servidor = QStringLiteral("servidor1");
    registro.Usuario = QStringLiteral("admin");
    registro.NombreConexion = QStringLiteral("matriz");
    registro.Puerto = QStringLiteral("3306");
    registro.Posicion = 1;
    registro.CompartirClientes = 1;
    registro.CompartirProductos = 1;
    return registro;
}
