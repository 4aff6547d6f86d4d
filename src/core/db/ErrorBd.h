#pragma once

#include <QString>

/// A failure reported by the driver or the server: SQLSTATE, native code and message.
struct ErrorBd
{
    QString EstadoSql;    // five-character SQLSTATE, empty when there is no error
    int CodigoNativo = 0; // the server's error number (1062, 2006, ...)
    QString Mensaje;      // the server's or the driver's text, without their "[ma-...]" tags

    bool Hay() const { return !EstadoSql.isEmpty() || CodigoNativo != 0 || !Mensaje.isEmpty(); }

    /// "Duplicate entry": a unique or primary key refused the row.
    bool EsLlaveDuplicada() const;

    /// "MySQL server has gone away": the connection is lost and must be opened again. A
    /// cluster node that has left its cluster counts too: it refuses everything until it
    /// rejoins.
    bool EsServidorPerdido() const;

    /// Lost in a way that proves the statement never reached the server (the connection was
    /// already gone, or out of step, when it was sent): it may be run again once reopened.
    bool NoLlegoAlServidor() const;

    /// The server rolled the whole transaction back (deadlock or a cluster's certification
    /// conflict, 1213), gave up waiting for a lock (1205) or forgot a prepared statement
    /// (1243, as a cluster node does after another node's write aborted the session's
    /// transaction): a unit of work runs again from the start.
    bool EsBloqueo() const;

    /// A deadlock or a cluster's certification conflict (1213), or the forgotten statement
    /// that stands for one (1243): over in a round trip, worth
    /// many attempts.
    bool EsConflicto() const;

    /// The server no longer knows the prepared statement (1243): it must be prepared again.
    bool EsSentenciaOlvidada() const;

    /// The statement reached the server and the answer was lost: it may or may not have run.
    bool EsResultadoDesconocido() const;

    /// The table a prepared statement was made for changed shape since.
    bool EsMetadatoViejo() const;

    /// A text value held characters the company tables cannot store (emoji and the rest
    /// above U+FFFF, or a lone surrogate): refused before anything was sent. Running it
    /// again fails the same way.
    bool EsTextoNoAlmacenable() const;

    /// A value a record's write refused before anything was sent (too long for its column, or
    /// with characters the tables cannot store): the message names the field.
    bool EsValorRechazado() const;

    /// The error that replaces a lost answer: says the outcome is unknown, keeps the cause.
    static ErrorBd ResultadoDesconocido(const ErrorBd& causa);

    /// The refusal of a statement whose parameter at `posicion` (1-based) holds such
    /// characters.
    static ErrorBd TextoNoAlmacenableEn(int posicion);

    /// The refusal of a value, with the message that names its field.
    static ErrorBd ValorRechazado(const QString& mensaje);

    void Limpiar() { *this = ErrorBd(); }
};
