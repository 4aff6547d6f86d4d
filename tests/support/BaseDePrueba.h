#pragma once

#include <memory>

#include <QString>

#include "db/Conexion.h"

/// How to reach the private test server (written by tools/db-server).
struct DatosServidor
{
    QString servidor;
    QString puerto;
    QString usuario;
    QString contrasena;
    QString carpeta;
};

/// A fresh, empty database of its own for one test, dropped when the test ends.
class BaseDePrueba
{
public:
    BaseDePrueba();
    ~BaseDePrueba();

    BaseDePrueba(const BaseDePrueba&) = delete;
    BaseDePrueba& operator=(const BaseDePrueba&) = delete;

    /// Open on this database.
    Conexion& ConexionPrueba() { return m_conexion; }
    QString Nombre() const { return m_nombre; }

    /// A connection string for this database in the program's own form.
    QString Cadena() const;
    /// Another connection to this database.
    std::unique_ptr<Conexion> NuevaConexion() const;

    static const DatosServidor& Servidor();
    /// A connection string in the program's form for `base` on the test server.
    static QString CadenaPara(const QString& base);

private:
    QString m_nombre;
    Conexion m_conexion;
};
