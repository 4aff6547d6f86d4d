#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"

/// Runs the upgrade steps on the database of `conexion` (reached again through `cadena`)
/// up to `version`, with the restarts left out.
bool ActualizarBase(Conexion& conexion, const QString& cadena, int version);

/// The statements that make an empty database the same as `base`, read through `conexion`:
/// its tables with their keys, foreign keys and AUTO_INCREMENT counters, and their rows.
/// Empty, with a test failure, when `base` holds what they cannot carry (views, triggers).
QStringList GuionDeCopia(Conexion& conexion, const QString& base);
/// Runs `guion` in the empty database `conexion` is open on; its session comes back as it was.
bool CopiarGuion(Conexion& conexion, const QStringList& guion);

/// How to reach the private test server (written by tools/db-server).
struct DatosServidor
{
    QString servidor;
    QString puerto;
    QString usuario;
    QString contrasena;
    QString carpeta;
};

/// A fresh database of its own for one test, dropped when the test ends: empty, or a
/// company database at a schema version.
class BaseDePrueba
{
public:
    /// An empty database.
    BaseDePrueba();
    /// A company database at `version`: 44 is db/base.sql as it stands, each later version
    /// that one upgraded step by step, with the numbering table that start-up adds. Copied
    /// from a template made once per test server.
    explicit BaseDePrueba(int version);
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

    /// Loads db/base.sql into this database.
    bool CargarBase();
    /// Runs the upgrade steps on this database, from the version it holds up to `version`,
    /// without restarting anything. False when a step did not end in a restart.
    bool ActualizarHasta(int version);
    /// The schema version in `dato`.
    int Version();

    /// The installation settings the steps get in tests.
    static AjustesActualizacion AjustesDePrueba();

    /// The template database `BaseDePrueba(version)` copies, made by the first one.
    static QString Plantilla(int version);

    static const DatosServidor& Servidor();
    /// A connection string in the program's form for `base` on the test server.
    static QString CadenaPara(const QString& base);
    /// The same on another server.
    static QString CadenaPara(const DatosServidor& servidor, const QString& base);
    /// How to reach the server whose folder (tools/db-server's DIR) is `carpeta`.
    static DatosServidor LeerServidor(const QString& carpeta);

private:
    void Crear(Conexion& administracion);

    QString m_nombre;
    Conexion m_conexion;
};
