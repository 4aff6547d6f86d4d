/*
 * Copies a query's whole result into memory, so that moving, reading fields and searching need no
 * further call to the server. Opening empties the set, runs the statement and stores its columns
 * and rows. `m_posicion` then indexes the stored rows for both field reads and searches, and
 * equals the row count at the end.
 */
#include "core/db/ConjuntoDatos.h"

#include "core/db/ColumnaDesconocida.h"
#include "core/db/Conexion.h"

bool ConjuntoDatos::Abrir(Conexion& conexion, const QString& sql, const QVariantList& valores)
{
    Cerrar();
    m_error.Limpiar();
    // Every row is read before this returns, so the connection's kept statement serves.
    std::unique_ptr<Sentencia> propia;
    Sentencia* sentencia = conexion.Correr(sql, valores, propia);
    if (!sentencia) {
        m_error = conexion.UltimoError();
        return false;
    }
    m_filasAfectadas = sentencia->FilasAfectadas();
    // No columns means an action statement: it succeeds with only the affected count kept and
    // `m_abierto` still false.
    if (sentencia->NumeroColumnas() == 0)
        return true;
    m_columnas = sentencia->Columnas();
    // `Siguiente` gives false both after the last row and on a failed read, so the error is
    // checked afterwards and a partial result is discarded.
    while (sentencia->Siguiente())
        m_filas.append(sentencia->Fila());
    const ErrorBd error = sentencia->UltimoError();
    sentencia->CerrarCursor();
    if (error.Hay()) {
        m_error = error;
        m_filas.clear();
        m_columnas.clear();
        return false;
    }
    m_abierto = true;
    m_posicion = 0;
    return true;
}

ConjuntoDatos ConjuntoDatos::Desde(QList<Columna> columnas, QList<QVariantList> filas)
{
    ConjuntoDatos datos;
    datos.m_columnas = std::move(columnas);
    datos.m_filas = std::move(filas);
    datos.m_abierto = true;
    return datos;
}

void ConjuntoDatos::Cerrar()
{
    m_abierto = false;
    m_columnas.clear();
    m_filas.clear();
    m_posicion = 0;
    m_filasAfectadas = 0;
}

int ConjuntoDatos::IndiceColumna(const QString& nombre) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ConjuntoDatos::Campo(int indice) const
{
    if (!m_abierto || m_posicion < 0 || m_posicion >= m_filas.size() || indice < 0
        || indice >= m_columnas.size())
        return {};
    return m_filas[m_posicion][indice];
}

QVariant ConjuntoDatos::Campo(const QString& nombre) const
{
    const int indice = IndiceColumna(nombre);
    // A closed set has no columns, so its -1 goes on to the other overload and gives NULL
    // unreported.
    if (indice < 0 && m_abierto) {
        ColumnaDesconocida(nombre);
        return {};
    }
    return Campo(indice);
}

bool ConjuntoDatos::Buscar(const QString& columna, const QString& valor)
{
    const int indice = IndiceColumna(columna);
    if (indice < 0 && m_abierto)
        ColumnaDesconocida(columna);
    // An unknown column also walks to the end: with 3 rows, `m_posicion` stops at 3.
    for (m_posicion = 0; m_posicion < m_filas.size(); ++m_posicion)
        if (indice >= 0 && m_filas[m_posicion][indice].toString() == valor)
            return true;
    return false;
}
