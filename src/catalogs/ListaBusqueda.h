#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QVariantList>

#include "core/db/ConjuntoDatos.h"

class GrillaLista;
class QLineEdit;
class QWidget;

/// The list of a search dialog: a grid numbered "No.", without filter bar or header sort, whose
/// current listed row is the choice (its cell light yellow), whose selection goes to the
/// clipboard as it changes, and where Enter or a double-click on a listed row closes.
class ListaBusqueda : public QObject
{
public:
    struct Acciones
    {
        /// The current listed row became the choice (highlighted already): the results are set.
        std::function<void(int fila)> elegir;
        std::function<void()> alEnter;
        std::function<void()> alDobleClic;
        /// A click on the current cell copies it again.
        bool copiarAlPulsar = false;
    };

    /// The grid is made in `dialogo` with `anchoNumeros` twips for its numbered column.
    ListaBusqueda(QWidget& dialogo, double anchoNumeros, Acciones acciones);

    GrillaLista* Grid() const { return m_grid; }

    /// Runs `sql`; nothing when it failed or gave no row (the list then stays as it was).
    static std::optional<ConjuntoDatos> Consultar(const QString& sql, const QVariantList& valores);
    /// Replaces the rows: the first one's first cell becomes current without being chosen, and
    /// `EstadoDialogo` is 0 (nothing chosen).
    void Mostrar(const QList<Columna>& columnas, QList<QVariantList> filas);

    /// Whether the current cell is on a listed row.
    bool FilaListada() const;
    /// The text of column `columna` of row `fila` as shown.
    QString Texto(int fila, int columna) const;
    /// The number of listed rows.
    int Filas() const;

    /// The cell the choice marked light yellow; invalid when none.
    QModelIndex CeldaResaltada() const { return m_resaltada; }

    /// The narrowing when box `indice` of `cajas` is left: nothing when that box is empty;
    /// otherwise, for every box with text, the test that one of its `columnas` contains it,
    /// joined with AND, the texts in `valores`. `comodines`: a typed "%" or "_" keeps its
    /// pattern meaning.
    static std::optional<QString> Condicion(const std::array<QLineEdit*, 4>& cajas, int indice,
                                            const std::array<QStringList, 4>& columnas,
                                            bool comodines, QVariantList& valores);

    /// A stored column width in twips; nothing when it is not a number.
    static std::optional<double> AnchoGuardado(const QString& seccion, int columna);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Elegir();
    void Copiar();

    GrillaLista* m_grid = nullptr;
    Acciones m_acciones;
    QPersistentModelIndex m_resaltada;
    bool m_llenando = false;
    bool m_copiaPendiente = false;
};
