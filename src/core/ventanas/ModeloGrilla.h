#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>

#include "core/db/ConjuntoDatos.h"
#include "core/ventanas/CondicionFiltro.h"
#include "core/ventanas/OrdenGrilla.h"

/// The plain text of a value as lists show and copy it: NULL empty, numbers in plain decimal
/// form with the regional decimal separator and no grouping, dates in the short form with the
/// time when it is not 00:00.
QString TextoValor(const QVariant& valor);

/// The rows of a list read whole, with a filter and a sort of their own applied in memory.
/// A row is known by its bookmark: its position in the rows as loaded.
class ModeloGrilla : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModeloGrilla(QObject* parent = nullptr);

    /// Replaces the rows; `conservar` keeps the sort and the filter in force.
    void Reemplazar(ConjuntoDatos&& datos, bool conservar);
    const ConjuntoDatos& Datos() const { return m_datos; }
    const QList<Columna>& Columnas() const { return m_datos.Columnas(); }

    /// Applies `filtro` to the loaded rows. False, with the rows in view unchanged, when a
    /// condition cannot be evaluated for its column (a date-time column with no date, a
    /// number column with no number).
    bool Filtrar(const FiltroLista& filtro);
    const FiltroLista& Filtro() const { return m_filtro; }
    void Ordenar(const OrdenGrilla& orden);
    const OrdenGrilla& Orden() const { return m_orden; }

    /// Rows in view, and the bookmark of row `fila` in view.
    int FilasEnVista() const { return int(m_vista.size()); }
    int Marcador(int fila) const { return m_vista.at(fila); }
    int FilaDeMarcador(int marcador) const;
    /// The stored value of field `columna` in the row of `marcador`.
    QVariant Valor(int marcador, int columna) const;

    void PonerMarca(int columna, const QString& marca);
    QString Marca(int columna) const { return m_marcas.value(columna); }
    void PonerBloqueada(int columna, bool bloqueada);
    bool Bloqueada(int columna) const { return m_bloqueadas.contains(columna); }
    void PonerCasilla(int columna, bool casilla);
    bool Casilla(int columna) const { return m_casillas.contains(columna); }
    void PonerEditable(bool editable) { m_editable = editable; }

    /// Asked before a new value is stored: false refuses it.
    std::function<bool(int marcador, int columna, const QVariant& nuevo)> AntesDeEditar;
    /// Stores the value where it lives; false when it could not.
    std::function<bool(int marcador, int columna, const QVariant& nuevo)> Escribir;
    std::function<void(int marcador, int columna)> DespuesDeEditar;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;

private:
    enum class Clase
    {
        Numero,
        SiNo,
        Fecha,
        Texto,
    };
    Clase ClaseDe(int columna) const;
    const QStringList& Normalizados(int columna);
    const std::vector<double>& Numeros(int columna);
    const std::vector<double>& Rangos(int columna);
    void Reordenar();
    void Recalcular();

    ConjuntoDatos m_datos;
    FiltroLista m_filtro;
    OrdenGrilla m_orden;
    std::vector<int> m_ordenados; // every bookmark, in the sort's order
    std::vector<char> m_pasan;    // per bookmark: meets the filter
    std::vector<int> m_vista;
    std::vector<std::optional<QStringList>> m_normalizados;
    std::vector<std::optional<std::vector<double>>> m_numeros;
    std::vector<std::optional<std::vector<double>>> m_rangos;
    QHash<int, QString> m_marcas;
    QSet<int> m_bloqueadas;
    QSet<int> m_casillas;
    bool m_editable = false;
};
