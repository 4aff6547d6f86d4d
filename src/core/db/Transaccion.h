#pragma once

class Conexion;

/// The one guard of all-or-nothing work. The outermost guard on a connection begins a
/// transaction and commits it at `Confirmar`; a guard made while another is open joins it.
/// A guard that ends unconfirmed rolls back (outermost) or dooms the whole (inner): then
/// every statement on the connection fails until the outermost ends, and its `Confirmar`
/// fails and rolls back. A transaction that could not begin is doomed from the start, so
/// nothing runs in autocommit by accident. Statements that would commit on their own (ALTER,
/// CREATE, DROP, RENAME, TRUNCATE, LOCK, ...) are refused inside a guard.
/// Work that may meet a deadlock runs through `EjecutarEnTransaccion`, which retries it.
class Transaccion
{
public:
    explicit Transaccion(Conexion& conexion);
    ~Transaccion();

    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    /// False when the transaction could not begin or, for a joining guard, is doomed.
    bool Iniciada() const { return m_iniciada; }
    bool Exterior() const { return m_exterior; }
    /// Outermost: commits, false when it could not (`Conexion::UltimoError` says why; a
    /// doomed transaction rolls back). Inner: false when the transaction is doomed.
    bool Confirmar();

private:
    Conexion& m_conexion;
    bool m_exterior;
    bool m_iniciada;
    bool m_terminada = false;
    bool m_confirmada = false;
};
