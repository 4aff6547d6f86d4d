#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

class ConjuntoDatos;
class QComboBox;
class QEvent;
class QTableView;
class QWidget;

/// The rows of a catalogue's list grid as texts: column 0 the row number, column 1 the
/// record's code. Read whole; fast enough for every supplier or customer at once.
class ModeloCatalogo : public QAbstractTableModel
{
public:
    explicit ModeloCatalogo(QStringList encabezados, QObject* parent = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    /// Every row replaced by `filas`, each with its number first.
    void Reemplazar(QList<QStringList> filas);
    /// A row inserted above every other; every row numbered again from 1.
    void InsertarArriba(const QStringList& valores);
    /// The first row whose code is `codigo`; -1 when none.
    int BuscarFila(const QString& codigo) const;
    /// The first row of `codigo` gets `valores`; its number stays.
    void RefrescarFila(const QString& codigo, const QStringList& valores);
    void QuitarFila(int fila);
    /// The first row of `codigo` removed, unless it is the only row left; the rows below
    /// numbered again.
    void QuitarCodigo(const QString& codigo);
    QString Texto(int fila, int columna) const;
    /// The cell drawn light yellow, as the current one; an invalid index for none.
    void Resaltar(const QModelIndex& celda);

private:
    /// Column 0 of rows `desde` onwards: their numbers from 1.
    void Numerar(int desde);

    QStringList m_encabezados;
    QList<QStringList> m_filas; // with the number first
    QPersistentModelIndex m_resaltada;
};

/// The browse and edit states of a catalogue MDI child (suppliers, customers): the main
/// window's "Nuevo", "Eliminar" and "Guardar" follow the state, the status bar shows the
/// record being edited and the count of the last listing, and the list grid gets its rows
/// added or refreshed after a command. The window owns one and sends its commands by name.
class EdicionCatalogo
{
public:
    /// `textoEdicion` goes before the code in panel 1, `textoCuenta` before the count in 2.
    EdicionCatalogo(QString textoEdicion, QString textoCuenta);

    bool Modificando() const { return m_modificando; }

    /// Edit state for `codigo`: "Nuevo" and "Eliminar" off, "Guardar" on, panel 1 set.
    void EntrarEdicion(const QString& codigo);
    /// Browse state: "Nuevo" and "Eliminar" back on and the status bar reset.
    void VolverAConsulta();
    /// "Nuevo" and "Eliminar" back on, the state and status bar left as they are.
    static void HabilitarAlta();
    /// Panel 2 after a listing of `filas` rows.
    void PonerCuenta(int filas) const;
    /// A record just stored, listed first in `grid`; the rows are numbered again and counted.
    void Agregar(QTableView& grid, ModeloCatalogo& modelo, const QStringList& valores) const;
    /// The row of `codigo` shows `valores`, whole.
    static void Refrescar(QTableView& grid, ModeloCatalogo& modelo, const QString& codigo,
                          const QStringList& valores);
    /// The row of a record just deleted removed, unless it is the only one; numbered again and
    /// counted.
    void Quitar(ModeloCatalogo& modelo, const QString& codigo) const;
    /// A column's text by position in the current row; a null column is an empty text.
    using TextoColumna = std::function<QString(int columna)>;
    /// Every row of `filas` listed in the grid without a current-cell change, numbered from 1,
    /// its cells made by `celdas`; panel 2 gets the count.
    void Listar(QTableView& grid, ModeloCatalogo& modelo, ConjuntoDatos& filas,
                const std::function<QStringList(const TextoColumna& texto)>& celdas) const;

    /// The close of the window: while editing, `pregunta` is asked and anything but "Sí"
    /// keeps the window open (false); otherwise the unload resets the state and status bar.
    /// Asked once: a close after an accepted one goes through.
    bool Cerrar(const QString& pregunta);
    /// While editing, `textoEdicion` is asked, otherwise `textoNuevo`; true on "Sí".
    bool ConfirmarCancelar(const QString& textoEdicion, const QString& textoNuevo) const;

    /// The list grid below the frames, on `modelo`, in the catalogue's place and widths. A
    /// cell entered while browsing is lit and its row handed to `entrar`; the selection goes
    /// to the clipboard.
    QTableView* CrearGrid(QWidget& ventana, ModeloCatalogo* modelo,
                          std::function<void(int fila)> entrar) const;
    /// Every column of `grid` widened, where it must, to show its heading and the texts it
    /// lists whole (as far as the view measures: the first thousand rows).
    static void ColumnasEnteras(QTableView& grid);
    /// The grid stretched to the window's right and bottom edges, less the margins.
    static void AjustarGrid(const QWidget& ventana, QTableView& grid);
    /// The leave check of field `indice` begins. The field the focus passes through on its way
    /// back to a refused one keeps the refusal, so the next command is still skipped.
    void SalirDeCampo(int indice);
    /// Field `indice` refused its value; it stays refused until it is left with a good one.
    void Rechazar(int indice) { m_rechazada = indice; }

    /// An Enter key press without Shift: what moves a searching field on.
    static bool EsEnter(const QEvent& evento);
    /// `lista` refilled from the first column of `sql`, `crear` last, nothing chosen; left
    /// empty when there is no row.
    static void LlenarLista(QComboBox& lista, const QString& sql, const QString& crear);

    /// The clipboard text of the selection: from the current cell toward its end, cells
    /// closed by a tab, rows by a carriage return; a grid with no row starts with the notice.
    static QString TextoSeleccion(const QTableView& grid);

private:
    QString m_textoEdicion;
    QString m_textoCuenta;
    bool m_modificando = false;
    bool m_cerrada = false;
    int m_rechazada = -1; // the field last refused
};
