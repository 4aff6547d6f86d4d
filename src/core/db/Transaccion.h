#pragma once

class Conexion;

/// All-or-nothing work: begins a transaction and rolls it back in its destructor unless
/// `Confirmar` ran and succeeded.
class Transaccion
{
public:
    explicit Transaccion(Conexion& conexion);
    ~Transaccion();

    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    /// False when the transaction could not begin.
    bool Iniciada() const { return m_iniciada; }
    bool Confirmar();

private:
    Conexion& m_conexion;
    bool m_iniciada = false;
    bool m_terminada = false;
};
