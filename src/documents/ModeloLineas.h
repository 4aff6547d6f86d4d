#pragma once

#include <QAbstractTableModel>
#include <QString>

#include "core/db/ConjuntoDatos.h"

class Conexion;

/// The rows of one working set, in the columns of its type's lines query. Holds nothing but
/// the last reading: every change goes to `documentoaux` and is read back.
class ModeloLineas : public QAbstractTableModel
{
    Q_OBJECT

public:
    ModeloLineas(Conexion& conexion, const QString& tipo, QObject* padre = nullptr);

    /// Binds the model to set `folioTabla` ("0": none, so no rows) and reads it.
    bool Leer(const QString& folioTabla);
    /// Reads the set again.
    bool Releer();
    QString FolioTabla() const { return m_folioTabla; }

    /// Posts the grid's new last row with the text typed into its code cell.
    bool InsertarFila(const QString& codigo);
    /// Deletes the line at `fila`.
    bool BorrarFila(int fila);
    /// `Numero` of the line at `fila`; 0 when there is none.
    qint64 NumeroDe(int fila) const;

    /// The grid's empty last row, where a new line is typed: shown after the lines, holding
    /// only the text typed into its code cell, never written. Every reading drops it.
    void AbrirFilaNueva();
    void DescartarFilaNueva();
    bool HayFilaNueva() const { return m_filaNueva; }
    bool EsFilaNueva(int fila) const { return m_filaNueva && fila == Lineas(); }
    /// The rows of the set, without the new row.
    int Lineas() const { return static_cast<int>(m_rs.Filas().size()); }
    bool Bloqueada(int columna) const { return m_bloqueadas.value(columna, false); }
    /// Locks or unlocks one column until the next layout.
    void Bloquear(int columna, bool bloqueada);

    /// The grid's layout: locked columns refuse edits; a column with a number format shows
    /// its values in it (an empty format shows them as read).
    void PonerDiseno(const QList<bool>& bloqueadas, const QStringList& formatos);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;
    /// Writes the cell to the row with the line's `Numero`, then reads the set again.
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

signals:
    /// A value was written (`ok`) or refused by the server for column `columna` of line
    /// `numero`; the set has been read again.
    void CeldaEscrita(qint64 numero, int columna, bool ok);
    /// A value that the column cannot hold (letters in a number, no date in a date): nothing
    /// was written.
    void ErrorDatos(int fila, int columna, const QString& texto);
    /// A value its column cannot hold as typed (too long, too large, characters the tables
    /// cannot store), with the message that says so: nothing was written.
    void ValorRechazado(const QString& mensaje);

private:
    Conexion& m_conexion;
    QString m_tipo;
    QString m_folioTabla;
    QStringList m_columnas;
    QList<bool> m_bloqueadas;
    QStringList m_formatos;
    ConjuntoDatos m_rs;
    bool m_filaNueva = false;
    QString m_codigoNuevo;
};
