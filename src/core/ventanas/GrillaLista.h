#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/db/ErrorBd.h"
#include "core/ventanas/CondicionFiltro.h"
#include "core/ventanas/ModeloGrilla.h"

class Conexion;
class QLineEdit;

class QTableView;

/// What the anchored copy of an empty catalogue grid begins with.
inline const QString TextoSinRegistros = QStringLiteral("Error. NO HAY REGISTROS ACTIVOS");

/// How one window sets up its list grid.
struct ConfiguracionGrilla
{
    /// Registry sections (application "Korvatel"): widths under "Col<i>", the row height
    /// under "Fila"; empty for none. The row height is written only when `altoEscribible`.
    QString seccionAnchos;
    QString seccionAlto;
    bool altoEscribible = false;
    /// Columns every layout hides, by position.
    QList<int> ocultasPorPosicion;

    /// The caption over the row numbers and their width in twips; 0 leaves the width to Qt.
    QString tituloNumeros;
    double anchoNumeros = 0;

    bool barraFiltro = true;
    /// The filter bar only takes text for the window (`AlCambiarFiltro`, `AlEnterEnFiltro`);
    /// it never filters the rows.
    bool filtroSoloEntrada = false;
    bool ordenarPorEncabezado = true;
    ReglasFiltro reglas;
    /// Conditions always added to the filter ("Cantidad > 0").
    QList<CondicionColumna> condicionesFijas;
    /// While exactly one row is in view a filter change builds the condition and stops.
    bool detenerConUnaFila = false;
    /// Restores the layout, then `ajustesPropios`, after each header click.
    bool disenoTrasOrden = false;
    /// The window's own column settings (locks, check boxes), after every layout restore.
    std::function<void(class GrillaLista&)> ajustesPropios;
    /// The window's totals routine, after the rows in view changed by a filter.
    std::function<void()> totales;
    /// After a failed filter: a message box, and the current column and editor put back.
    bool avisarErrorFiltro = false;
    bool restaurarTrasError = true;
    /// "Articulos: " and the rows in view in panel 2 of the main window after filtering.
    bool panelArticulos = false;
    /// A reload keeps the sort and the filter.
    bool recargaConserva = false;
    /// The anchored copy begins with `TextoSinRegistros` while no row is listed (the
    /// catalogues' grids count their header row: fewer than two rows).
    bool avisoSinRegistros = false;

    /// Edited cells are written to `tablaEdicion` by the column `llaveEdicion`.
    bool editable = false;
    QString tablaEdicion;
    QString llaveEdicion;
};

/// The list grid every list window uses: the rows of a query read whole, a filter bar, a
/// sort of its own, the column layout kept in the registry, copy and an edit menu.
class GrillaLista : public QWidget
{
    Q_OBJECT

public:
    explicit GrillaLista(ConfiguracionGrilla configuracion, QWidget* parent = nullptr);
    ~GrillaLista() override;

    const ConfiguracionGrilla& Configuracion() const { return m_config; }

    /// Reads every row of `sql` on `conexion` and shows them with the layout restored.
    /// False, with the rows shown before kept, when the query failed (`UltimoError`).
    bool Cargar(Conexion& conexion, const QString& sql, const QVariantList& valores = {});
    const ErrorBd& UltimoError() const { return m_error; }
    /// Shows rows the window worked out itself, as `Cargar` shows a query's.
    void Mostrar(ConjuntoDatos&& datos);

    ModeloGrilla& Modelo() { return *m_modelo; }
    QTableView* Tabla() const { return m_tabla; }
    QLineEdit* CeldaFiltro(int columna) const { return m_celdas.value(columna); }
    int NumeroColumnas() const;

    /// The clause the filter bar gives the window's list query, with its values; replaced
    /// at every change of a filter cell, empty at every opening.
    const CondicionFiltro& Condicion() const { return m_condicion; }
    /// The readable filter for the status bar.
    QString FiltroAplicado() const { return m_condicion.legible; }

    // Layout.
    void AplicarDisenoGrilla();
    void GuardarAnchoColumna(int columna);
    void GuardarAltoFila();
    /// Width of `columna` in twips.
    double AnchoColumna(int columna) const;
    void PonerAnchoColumna(int columna, double twips);
    double AltoFila() const;
    bool ColumnaVisible(int columna) const;
    void PonerColumnaVisible(int columna, bool visible);
    void BloquearColumna(int columna, bool bloqueada = true);
    void MostrarComoCasilla(int columna, bool casilla = true);
    QString MarcaOrden(int columna) const { return m_modelo->Marca(columna); }

    // Header click and filter bar.
    void OrdenarGrilla(int columna);
    void AplicarFiltroGrilla();

    // Selection and copy.
    /// Bookmarks of the selected rows, in the order they were selected.
    QList<int> FilasSeleccionadas() const { return m_seleccion; }
    /// First and last selected column; nothing when whole rows are selected.
    std::optional<std::pair<int, int>> RangoColumnas() const;
    /// Whether the user works in this grid: it or its filter bar holds the focus.
    bool EnUso() const;
    QString TextoSeleccion() const;
    /// The anchored form: the block from the cell the selection was started at to the corner
    /// it was drawn to (Qt keeps the current index at that corner), a tab after each cell and
    /// a carriage return alone after each row. Empty when it was drawn upwards or leftwards
    /// from its start, or nothing is selected.
    /// Begins with `TextoSinRegistros` when `avisoSinRegistros` is set and no row is listed.
    QString TextoAnclado() const;
    /// Puts `TextoAnclado` on the clipboard; false, the clipboard untouched, with nothing
    /// selected.
    bool CopiarAnclado() const;
    /// Copies the selection of the first grid of `grillas` in use; false, the clipboard
    /// untouched, when none is.
    static bool CopiarSeleccion(const QList<GrillaLista*>& grillas);

    /// The menu the right button pops up; the window owns it.
    void PonerMenu(QMenu* menu) { m_menu = menu; }
    /// Told of a right click before the menu shows.
    std::function<void()> AlClicDerecho;
    /// Told when storing an edited cell failed.
    std::function<void(const ErrorBd& error)> AlFallarEscritura;
    /// Told first at every change of a filter cell (the finance window clears its
    /// selection state there).
    std::function<void()> AlCambiarFiltro;
    /// Enter pressed in a filter cell.
    std::function<void()> AlEnterEnFiltro;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearCeldas();
    void ColocarCeldas();
    void MostrarMarcas();
    bool EscribirCelda(int marcador, int columna, const QVariant& nuevo);
    struct Columnas
    {
        QList<int> anchos;
        QList<bool> ocultas;
    };
    Columnas Retener() const;
    void Devolver(const Columnas& columnas);

    void PintarEsquina();

    ConfiguracionGrilla m_config;
    ModeloGrilla* m_modelo = nullptr;
    QTableView* m_tabla = nullptr;
    QWidget* m_barra = nullptr;
    QWidget* m_esquina = nullptr;
    QList<QLineEdit*> m_celdas;
    QPointer<QMenu> m_menu;
    Conexion* m_conexion = nullptr;
    ErrorBd m_error;
    CondicionFiltro m_condicion;
    QList<int> m_seleccion;
    QList<double> m_anchos; // twips as restored or resized, so 99.9 stays 99.9
    bool m_aplicando = false;
};
