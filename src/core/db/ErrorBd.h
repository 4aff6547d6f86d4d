#pragma once

#include <QString>

/// A failure reported by the driver or the server: SQLSTATE, native code and message.
struct ErrorBd
{
    QString EstadoSql;          // five-character SQLSTATE, empty when there is no error
    int CodigoNativo = 0;       // the server's error number (1062, 2006, ...)
    QString Mensaje;            // the driver's text, with its "[ma-...][...]" prefixes

    bool Hay() const { return !EstadoSql.isEmpty() || CodigoNativo != 0 || !Mensaje.isEmpty(); }

    /// "Duplicate entry": a unique or primary key refused the row.
    bool EsLlaveDuplicada() const;

    /// "MySQL server has gone away": the connection is lost and must be opened again.
    bool EsServidorPerdido() const;

    void Limpiar() { *this = ErrorBd(); }
};
