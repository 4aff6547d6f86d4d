#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "documents/BusquedaDocumentos.h"

class Conexion;
class GrillaLista;
class ListaNotasFactura;
class QLabel;
class QMenu;
class QStatusBar;

/// The one picker of saved documents, shown modally: consult mode (`EstadoDialogo` 45) lists
/// the documents of one type key, import mode those that may start a document of the target
/// type. The choice goes back through the dialog globals.
class FrmBuscaDocumento : public QDialog
{
    Q_OBJECT

public:
    explicit FrmBuscaDocumento(QWidget* parent = nullptr);
    ~FrmBuscaDocumento() override;

    // Commands of the menus and keys.
    void Seleccionar();
    void Cancelar();
    void ActualizarLista();
    void MostrarTodos();
    void Copiar();
    /// Opens the current row's lines in the sub-grid.
    void AbrirLineas();

    void MostrarEstadoBusqueda();

    // The invoice-notes list of the modes "factura" and "Enviar".
    /// Requeries the list, writes panel 5 (mode "factura") and lays out its columns.
    void ActualizarListaFolios();
    /// Adds the notes of the folio or range typed in the list's filter bar.
    void AgregarIntervaloFolios();
    /// Ends a drag: both grids back to their normal cell marquee.
    void RestablecerArrastre();
    /// `TablaFolios`: this window's table; empty in the other modes or when none was made.
    const QString& TablaFolios() const { return m_tablaFolios; }
    const BusquedaDocumentos& Busqueda() const { return m_busqueda; }
    const SentenciaBusqueda& SentenciaActual() const { return m_sentencia; }
    /// The filter-bar conditions in HAVING form, as panel 1 shows them.
    QString FiltroAplicado() const;
    bool EnFila() const { return m_enFila; }

    GrillaLista* Grilla = nullptr;
    GrillaLista* Grilla2 = nullptr;
    GrillaLista* GrillaFolios = nullptr;
    QMenu* MnuAcciones = nullptr;
    QMenu* MnuEdicion = nullptr;
    QMenu* MnuCFDI = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    std::array<QLabel*, 5> Panel{};

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ConstruirControles();
    void ConstruirMenus();
    void Cargar();
    void Enter();
    void CrearListaFolios();
    void EnterEnFolios();
    void QuitarNotaFolios();
    /// The drag from the document list; true when the event is taken.
    bool ArrastrarDesdeGrilla(QEvent* evento);
    void SoltarEnFolios();
    /// Runs `sentencia` into the list; on failure the grid stays as it was and the message
    /// names the setting whose columns the statement carries.
    bool CargarLista(const SentenciaBusqueda& sentencia);

    BusquedaDocumentos::Ajustes m_ajustes;
    BusquedaDocumentos m_busqueda;
    SentenciaBusqueda m_sentencia;
    std::unique_ptr<Conexion> DataBusqueda;
    std::unique_ptr<Conexion> DataProductos;
    std::unique_ptr<Conexion> DataFolios;
    std::unique_ptr<ListaNotasFactura> m_lista;
    QString m_usuarioCFDI; // the stamping user, read at load for the CFDI commands
    QString m_tablaFolios; // `TablaFolios`: the station's invoice-notes table, when made
    bool m_enFila = false;
    QWidget* m_documentos = nullptr; // the document list with its lines, left of the notes
    QPoint m_inicioArrastre;
    bool m_pulsado = false;
    bool m_arrastrando = false;
};
