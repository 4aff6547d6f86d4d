#pragma once

#include <QByteArray>
#include <QString>

/// One connection record: the twelve fields of a `beep2.dat` line, in file order.
struct RegistroConexion
{
    QString Codigo;
    QString Descripcion;
    QString BaseDatos;
    QString Servidor;
    QString Usuario;
    QByteArray Contrasena; // scrambled, raw Windows-1252 bytes as stored in the file
    QString NombreConexion;
    QString Puerto;
    quint8 Posicion = 0;
    quint8 CompartirClientes = 0;
    quint8 CompartirProveedores = 0;
    quint8 CompartirProductos = 0;

    bool operator==(const RegistroConexion&) const = default;
};
