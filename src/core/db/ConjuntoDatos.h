#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/db/ErrorBd.h"
#include "core/db/Sentencia.h"

class Conexion;

/// A result set held whole in the client, read forward and back like the program's shared
/// sets (`RsConsulta`, `RsDato`): open on the first row, `Eof` after the last.
class ConjuntoDatos
{
public:
    /// Runs `sql` on `conexion` and takes all its rows. An action statement leaves the set
    /// closed. False on failure (`UltimoError`); the set stays closed.
    bool Abrir(Conexion& conexion, const QString& sql, const QVariantList& valores = {});
    /// An open set of rows the caller made (a list whose cells are worked out from a query).
    static ConjuntoDatos Desde(QList<Columna> columnas, QList<QVariantList> filas);
    void Cerrar();
    /// Closes the set with `error` as the reason it holds nothing.
    void Fallar(const ErrorBd& error)
    {
        Cerrar();
        m_error = error;
    }
    bool Abierto() const { return m_abierto; }

    bool Eof() const { return m_posicion >= m_filas.size(); }
    bool Bof() const { return m_posicion < 0; }
    void MoverPrimero() { m_posicion = 0; }
    void MoverSiguiente()
    {
        if (m_posicion < m_filas.size())
            ++m_posicion;
    }
    void MoverUltimo() { m_posicion = m_filas.size() - 1; }
    qsizetype NumeroRegistros() const { return m_abierto ? m_filas.size() : 0; }

    const QList<Columna>& Columnas() const { return m_columnas; }
    int IndiceColumna(const QString& nombre) const;

    /// The current row's value; a null QVariant at either end. An unknown column of an open
    /// set is a fault of the caller: reported (see ColumnaDesconocida.h), and NULL.
    QVariant Campo(const QString& nombre) const;
    QVariant Campo(int indice) const;
    const QList<QVariantList>& Filas() const { return m_filas; }
    /// Replaces one stored value, as a grid does after writing an edited cell.
    void PonerValor(qsizetype fila, int columna, const QVariant& valor)
    {
        m_filas[fila][columna] = valor;
    }

    /// Searches forward from the first row for the row whose column `columna` equals
    /// `valor` (case-sensitive). Leaves the set on it, or at the end when none matches.
    bool Buscar(const QString& columna, const QString& valor);

    qint64 FilasAfectadas() const { return m_filasAfectadas; }
    const ErrorBd& UltimoError() const { return m_error; }

private:
    QList<Columna> m_columnas;
    QList<QVariantList> m_filas;
    qsizetype m_posicion = 0;
    qint64 m_filasAfectadas = 0;
    bool m_abierto = false;
    ErrorBd m_error;
};
