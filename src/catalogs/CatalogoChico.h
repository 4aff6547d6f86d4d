#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"

/// The table of a small catalogue (sellers, routes, payment conditions): its name and its
/// columns in table order, the first one the code. Names from the fixed designs only.
struct TablaCatalogoChico
{
    QString tabla;
    QStringList columnas;
    int modoSustitucion = 0; // the substitute dialog's mode
};

/// Reads and writes one small catalogue. Every write is its own unit of work.
class CatalogoChico
{
public:
    explicit CatalogoChico(TablaCatalogoChico tabla);

    const TablaCatalogoChico& Tabla() const { return m_tabla; }

    QString ConsultaCompleta() const;
    /// The rows whose code contains `codigo` and whose second column contains `nombre`,
    /// anywhere, ordered by column `orden`.
    QString ConsultaFiltrada(int orden) const;
    QString ConsultaUno() const;

    /// Whether a row has `codigo`; nothing when the lookup failed.
    std::optional<bool> Existe(const QString& codigo) const;
    /// One row by its code (a closed set when the read failed).
    ConjuntoDatos Uno(const QString& codigo) const;

    /// Inserts `valores` in table order.
    ResultadoTransaccion Insertar(const QVariantList& valores);
    /// Sets every column but the code from `valores` (table order, code first).
    ResultadoTransaccion Guardar(const QVariantList& valores);
    /// Moves the references onto `sustituto`, then deletes `codigo`, all or nothing.
    ResultadoTransaccion Eliminar(const QString& codigo, const QString& sustituto);

private:
    TablaCatalogoChico m_tabla;
};
