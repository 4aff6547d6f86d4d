#pragma once

#include <list>
#include <memory>
#include <utility>

#include <QString>
#include <QVariantList>

#include "core/db/ErrorBd.h"

class Sentencia;

/// One ODBC connection to a company database, through narrow (UTF-8) calls.
/// Every session is set up the same way at connect: utf8mb4 and the non-strict sql_mode the
/// statements were written for. Values always travel as bound `?` parameters:
/// QString, int/qlonglong, double, Decimal, bool, QDate, QTime, QDateTime, QByteArray
/// (binary) and a null QVariant (NULL).
class Conexion
{
public:
    Conexion();
    ~Conexion();

    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    /// Opens with an ODBC connection string ("driver={...};server=...;..."). False on
    /// failure, with the reason in `UltimoError`. An open connection is closed first.
    bool Abrir(const QString& cadena);
    void Cerrar();
    bool Abierta() const { return m_dbc != nullptr; }
    QString Cadena() const { return m_cadena; }

    /// Runs a statement that returns no rows. False on failure (see `UltimoError`).
    bool Ejecutar(const QString& sql, const QVariantList& valores = {});

    /// Runs a statement and gives its open result set, positioned before the first row;
    /// nullptr on failure.
    std::unique_ptr<Sentencia> Consultar(const QString& sql, const QVariantList& valores = {});

    /// A prepared statement, for running the same text many times; nullptr on failure.
    std::unique_ptr<Sentencia> Preparar(const QString& sql);

    /// The first column of the first row, or a null QVariant (no row, or failure).
    QVariant ValorEscalar(const QString& sql, const QVariantList& valores = {});

    /// Rows changed by the last `Ejecutar`.
    qint64 FilasAfectadas() const { return m_filasAfectadas; }

    /// The AUTO_INCREMENT value of the last insertion on this connection.
    qint64 UltimoId();

    bool IniciarTransaccion();
    bool Confirmar();
    bool Deshacer();
    bool EnTransaccion() const { return m_enTransaccion; }

    const ErrorBd& UltimoError() const { return m_error; }

    /// Runs `sql` and gives the statement that ran it, for work that reads all its results
    /// before the next call: without values one of its own, kept in `propia`; with values the
    /// prepared one the connection keeps for that text. nullptr on failure (`UltimoError`).
    Sentencia* Correr(const QString& sql, const QVariantList& valores,
                      std::unique_ptr<Sentencia>& propia);

    /// For Sentencia: the raw ODBC handle and the place to leave an error.
    void* Manejador() const { return m_dbc; }
    void RegistrarError(const ErrorBd& error) { m_error = error; }

private:
    Sentencia* SentenciaGuardada(const QString& sql);
    bool FinalizarTransaccion(bool confirmar);
    bool Autocommit(bool activo);

    void* m_dbc = nullptr;
    std::list<std::pair<QString, std::unique_ptr<Sentencia>>> m_guardadas;   // newest first
    QString m_cadena;
    ErrorBd m_error;
    qint64 m_filasAfectadas = 0;
    bool m_enTransaccion = false;
};
