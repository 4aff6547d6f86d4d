#pragma once

#include <QString>

/// A failure reported by the driver or the server: SQLSTATE, native code and message.
struct ErrorBd
{
    QString EstadoSql;    // five-character SQLSTATE, empty when there is no error
    int CodigoNativo = 0; // the server's error number (1062, 2006, ...)
    QString Mensaje;      // the driver's text, with its "[ma-...][...]" prefixes

    bool Hay() const { return !EstadoSql.isEmpty() || CodigoNativo != 0 || !Mensaje.isEmpty(); }

    /// "Duplicate entry": a unique or primary key refused the row.
    bool EsLlaveDuplicada() const;

    /// "MySQL server has gone away": the connection is lost and must be opened again.
    bool EsServidorPerdido() const;

    /// Lost in a way that proves the statement never reached the server (the connection was
    /// already gone, or out of step, when it was sent): it may be run again once reopened.
    bool NoLlegoAlServidor() const;

    /// The server rolled the whole transaction back (deadlock, 1213) or gave up waiting for
    /// a lock (1205): a unit of work runs again from the start.
    bool EsBloqueo() const;

    /// The statement reached the server and the answer was lost: it may or may not have run.
    bool EsResultadoDesconocido() const;

    /// The table a prepared statement was made for changed shape since.
    bool EsMetadatoViejo() const;

    /// The error that replaces a lost answer: says the outcome is unknown, keeps the cause.
    static ErrorBd ResultadoDesconocido(const ErrorBd& causa);

    void Limpiar() { *this = ErrorBd(); }
};
