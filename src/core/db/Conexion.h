#pragma once

#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QString>
#include <QVariantList>

#include "core/db/ErrorBd.h"

class Sentencia;

/// What `Conexion::ConsultarEscalar` found: a value (perhaps SQL NULL), no row, or a failure.
struct Escalar
{
    enum class Estado
    {
        Leido,
        SinFila,
        Fallo,
    };

    Estado estado = Estado::Fallo;
    QVariant valor; // null unless read; a read SQL NULL is null too

    bool Leido() const { return estado == Estado::Leido; }
};

/// One ODBC connection to a company database, through narrow (UTF-8) calls.
/// Every session is set up the same way at connect: utf8mb4, the non-strict sql_mode the
/// statements were written for, READ COMMITTED, a 10-second lock wait, and read and write
/// timeouts so a server that stops answering is "server gone" within about 30 seconds.
/// Values always travel as bound `?` parameters: QString, int/qlonglong, double, Decimal,
/// bool, QDate, QTime, QDateTime, QByteArray (binary) and a null QVariant (NULL).
/// Transactions are opened only by `Transaccion` guards (see Transaccion.h).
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
    /// Opens this same object again with its own string and session set-up, after the
    /// server dropped it, waiting `segundosAlConectar` at most for the server to answer.
    /// Every statement handed out before becomes invalid (its next use fails); an open
    /// transaction is lost and stays doomed until its outermost guard ends.
    bool Reabrir(int segundosAlConectar = 10);
    void Cerrar();
    bool Abierta() const { return m_dbc != nullptr; }
    /// The server dropped the connection: statements fail at once until `Reabrir` (which the
    /// next outermost `Transaccion` does by itself).
    bool Perdida() const { return m_perdida; }
    QString Cadena() const { return m_cadena; }

    /// Runs a statement that returns no rows. False on failure (see `UltimoError`).
    bool Ejecutar(const QString& sql, const QVariantList& valores = {});

    /// Runs a statement and gives its open result set, positioned before the first row;
    /// nullptr on failure.
    std::unique_ptr<Sentencia> Consultar(const QString& sql, const QVariantList& valores = {});

    /// A prepared statement, for running the same text many times; nullptr on failure.
    std::unique_ptr<Sentencia> Preparar(const QString& sql);

    /// The first column of the first row, telling a value, SQL NULL, no row and a failure
    /// apart (`UltimoError` says why it failed).
    Escalar ConsultarEscalar(const QString& sql, const QVariantList& valores = {});
    /// The same, as a null QVariant for anything but a value.
    QVariant ValorEscalar(const QString& sql, const QVariantList& valores = {});

    /// Rows changed by the last `Ejecutar`.
    qint64 FilasAfectadas() const { return m_filasAfectadas; }

    /// The AUTO_INCREMENT value of the last insertion on this connection, or the value the
    /// last `LAST_INSERT_ID(expr)` left; 0 when there is none or it cannot be read.
    qint64 UltimoId();

    /// The server's warnings about the last statement run on this connection (texts cut to
    /// their column, characters the column cannot hold, ...), read when asked: call it
    /// before running anything else.
    QList<ErrorBd> Avisos();
    /// For a statement written on behalf of the one before (its audit row): `Avisos` gives
    /// `avisos`, read before it ran, until the next statement.
    void ConservarAvisos(const QList<ErrorBd>& avisos);

    /// Inside a unit of work, a row of `insercion` ("INSERT INTO t (...) VALUES ") with the
    /// placeholders `tupla` ("(?,?)") and its `valores`, written just before the commit: the
    /// rows of one insertion go in one statement, and none if the unit does not commit.
    /// Outside one, written at once. False when it failed.
    bool InsertarAlConfirmar(const QString& insercion, const QString& tupla,
                             const QVariantList& valores);

    /// Inside a `Transaccion` guard (outermost or joined).
    bool EnTransaccion() const { return m_niveles > 0; }
    /// The open transaction can no longer commit: what doomed it, or nothing.
    bool Condenada() const { return m_niveles > 0 && m_condenada; }
    const ErrorBd& CausaCondena() const { return m_causaCondena; }
    /// Dooms the open transaction with `causa` (no effect outside one): every later
    /// statement fails until the outermost guard ends, and that one rolls back.
    void Condenar(const ErrorBd& causa);

    const ErrorBd& UltimoError() const { return m_error; }

private:
    friend class Sentencia;
    friend class ConjuntoDatos;
    friend class Transaccion;

    /// Runs `sql` and gives the statement that ran it, for work that reads all its results
    /// before the next call: without values one of its own, kept in `propia`; with values the
    /// prepared one the connection keeps for that text. nullptr on failure (`UltimoError`).
    Sentencia* Correr(const QString& sql, const QVariantList& valores,
                      std::unique_ptr<Sentencia>& propia);

    // For Sentencia: the raw handle, the place to leave an error, the statements to let go
    // when the handle goes, the gate every statement passes and what its failures mean.
    void* Manejador() const { return m_dbc; }
    void RegistrarError(const ErrorBd& error) { m_error = error; }
    void Anotar(Sentencia* sentencia);
    void Quitar(Sentencia* sentencia);
    bool Permitir(const QString& sql, ErrorBd& error);
    void AnotarFallo(const ErrorBd& error);

    // For Transaccion.
    bool Iniciar();
    bool Terminar(bool confirmar);
    /// Runs `sql`, one statement or several separated by `;` in one round trip; `fallida`
    /// gets the position of the one that failed.
    bool Control(const QString& sql, int* fallida = nullptr);

    bool AbrirEsperando(const QString& cadena, int segundosAlConectar);
    /// The rows kept by `InsertarAlConfirmar`, written; they are forgotten either way.
    bool InsertarPendientes();
    Sentencia* SentenciaGuardada(const QString& sql);
    void SoltarSentencias();

    void* m_dbc = nullptr;
    Sentencia* m_sentencias = nullptr; // every live statement made on this object
    std::list<std::pair<QString, std::unique_ptr<Sentencia>>> m_guardadas; // newest first
    std::unique_ptr<Sentencia> m_control; // BEGIN, COMMIT, ROLLBACK
    QString m_cadena;
    ErrorBd m_error;
    qint64 m_filasAfectadas = 0;
    int m_niveles = 0;       // open Transaccion guards
    bool m_iniciada = false; // the server's transaction is open
    bool m_condenada = false;
    ErrorBd m_causaCondena;
    bool m_perdida = false;
    bool m_sinAutocommit = false;    // the session's autocommit is off (a unit of work left it so)
    bool m_limpiarGuardadas = false; // a DDL statement ran: kept statements are stale
    std::optional<QList<ErrorBd>> m_avisosConservados;
    struct FilaPendiente
    {
        QString insercion;
        QString tupla;
        QVariantList valores;
    };
    std::vector<FilaPendiente> m_pendientes; // written just before the unit's commit
};
