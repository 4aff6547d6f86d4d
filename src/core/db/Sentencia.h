#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/db/ErrorBd.h"

class Conexion;

/// A column of a result set, as the driver describes it.
struct Columna
{
    QString nombre;
    int tipoSql = 0;       // SQL_VARCHAR, SQL_INTEGER, SQL_DECIMAL, ...
    qulonglong tamano = 0; // column size: characters, digits or bytes
    int decimales = 0;
    bool admiteNulo = true;
};

/// One ODBC statement: runs once or prepared, then reads its rows forward. Every value of
/// the current row is read at `Siguiente`, so columns can be taken in any order, by index or
/// by name (case-insensitive). NULL reads as a null QVariant, DECIMAL as `Decimal`, TIME as
/// its text ("-838:59:59" fits no QTime) and DATETIME with its milliseconds.
/// A statement belongs to its connection: when the connection closes or opens again, the
/// statement lets its handle go and every later use fails with a clear error.
class Sentencia
{
public:
    explicit Sentencia(Conexion& conexion);
    ~Sentencia();

    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    bool Valida() const { return m_stmt != nullptr; }

    bool Preparar(const QString& sql);
    /// Runs the prepared text with `valores` bound in order. A prepared text whose table
    /// changed shape since is prepared again once. A text value with characters the company
    /// tables cannot store (see TextoAlmacenable.h) fails the run at once and nothing is sent:
    /// `UltimoError().EsTextoNoAlmacenable()`, its message naming the value's position.
    bool Ejecutar(const QVariantList& valores = {});
    /// Runs `sql` once with `valores` bound in order; texts are refused as `Ejecutar` does.
    bool EjecutarDirecto(const QString& sql, const QVariantList& valores = {});

    const QList<Columna>& Columnas() const { return m_columnas; }
    int NumeroColumnas() const { return int(m_columnas.size()); }
    /// -1 when no column has that name.
    int IndiceColumna(const QString& nombre) const;

    /// Moves to the next row; false at the end or on failure (then `UltimoError` says so).
    bool Siguiente();
    const QVariant& Valor(int indice) const;
    /// An unknown name is a fault of the caller: reported (see ColumnaDesconocida.h), NULL.
    QVariant Valor(const QString& nombre) const;
    const QVariantList& Fila() const { return m_fila; }

    qint64 FilasAfectadas() const { return m_filasAfectadas; }
    void CerrarCursor();

    const ErrorBd& UltimoError() const { return m_error; }

private:
    friend class Conexion;
    struct Parametro;

    /// False, with the refusal in `error`, when a text value holds characters the tables
    /// cannot store.
    static bool Almacenables(const QVariantList& valores, ErrorBd& error);
    bool Correr(const QString* sql, const QVariantList& valores);
    bool CorrerUnaVez(const QString* sql, const QVariantList& valores);
    /// Runs statements separated by `;` in one round trip and reads every answer; the server
    /// stops at the first that fails, whose position (from 0) goes to `fallida`.
    bool CorrerLote(const QString& sql, int* fallida);
    bool Asignar();
    bool Enlazar(const QVariantList& valores);
    bool DespuesDeEjecutar(short resultado);
    bool Describir();
    bool LeerValor(int indice, QVariant& valor);
    bool Fallo(short resultado);
    bool SinManejador();
    /// Lets the handle go before the connection does; later uses fail.
    void Invalidar();

    Conexion* m_conexion;
    Sentencia* m_anterior = nullptr; // the connection's list of its statements
    Sentencia* m_siguiente = nullptr;
    void* m_stmt = nullptr;
    QString m_sql; // the prepared text
    bool m_preparada = false;
    QList<Columna> m_columnas;
    std::vector<short> m_tiposC;
    QVariantList m_fila;
    std::vector<Parametro> m_parametros;
    QByteArray m_buffer;
    qint64 m_filasAfectadas = 0;
    bool m_cursorAbierto = false;
    ErrorBd m_error;
};
