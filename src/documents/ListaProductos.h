#pragma once

#include <QAbstractTableModel>

#include "core/db/ConjuntoDatos.h"

class Conexion;
class QTableView;

/// The rows of the product pick list, read-only, headed by their column names.
class ListaProductos : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ListaProductos(Conexion& conexion, QObject* padre = nullptr);

    /// Reads `sql` with `valores`; an empty `sql` empties the list. False when it failed
    /// (the list is then empty).
    bool Consultar(const QString& sql, const QVariantList& valores);
    /// The value of `columna` at `fila`; null when there is none.
    QVariant Valor(int fila, const QString& columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

private:
    Conexion& m_conexion;
    ConjuntoDatos m_rs;
};

/// The pick list's widths from the registry section "AnchoCol_FIL" (the current width when a
/// column has none): the fixed columns and those narrower than 100 twips are hidden.
void AnchosListaProductos(QTableView& grilla);
