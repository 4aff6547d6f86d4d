#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;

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

    // The list grid: column 0 the row number, columns 1 on the record, column 1 its code.
    /// Grid row `fila` (0 the first listed) set to `numero` and `valores`.
    static void PonerFila(QTableWidget& grid, int fila, const QString& numero,
                          const QStringList& valores);
    /// A row inserted above every other, numbered "0".
    static void InsertarArriba(QTableWidget& grid, const QStringList& valores);
    /// The first row whose code is `codigo`; -1 when none.
    static int BuscarFila(const QTableWidget& grid, const QString& codigo);
    /// The first row of `codigo` gets `valores`; its number stays.
    static void RefrescarFila(QTableWidget& grid, const QString& codigo,
                              const QStringList& valores);
    /// The clipboard text of the selection: from the current cell toward its end, cells
    /// closed by a tab, rows by a carriage return; a grid with no row starts with the notice.
    static QString TextoSeleccion(const QTableWidget& grid);

private:
    QString m_textoEdicion;
    QString m_textoCuenta;
    bool m_modificando = false;
};
