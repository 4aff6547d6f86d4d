#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QVariant>
#include <QWidget>

#include "core/formapago/DatosFormaPago.h"
#include "core/ventanas/ComandosVentana.h"
#include "sales/EstadoMostrador.h"
#include "sales/LectorBascula.h"

class Conexion;
class DatosVentanaDocumento;
class LienzoImpresion;
class ListaProductos;
struct CodigoCantidad;
struct ConsultaLista;
class ModeloLineas;
class QLabel;
class QLineEdit;
class QTableView;
class QTextEdit;
class QTimer;

/// "Ventas de Mostrador": one walk-in sale, an MDI child of the main window. Its lines are the
/// working set of a document of type "venta" in `documentoaux`, so an interrupted sale can be
/// offered back at the next opening.
class FrmVentasMostrador : public QWidget, public ComandosVentana
{
    Q_OBJECT

public:
    /// `bascula` reads the scale (nullptr: the one of the registry section "BASCULA").
    explicit FrmVentasMostrador(Conexion& conexion, std::unique_ptr<LectorBascula> bascula = {},
                                QWidget* parent = nullptr);
    ~FrmVentasMostrador() override;

    EstadoMostrador& Estado() { return m_estado; }
    const EstadoMostrador& Estado() const { return m_estado; }

    /// The one-time set-up, run by the first activation; later calls do nothing.
    void Activar();

    /// Style, copies and printer from the main window's toolbars, that printer made current,
    /// then `Maximoproductos`.
    void PropiedadesImpresion();
    void Maximoproductos();
    void NumeroDeFolio();
    void ActualizarDataArticulos();
    /// Opens the next sale's window and closes this one.
    void NuevaVenta();

    void ModificarExistencias();
    void RegistrarSeries();
    void RegistrarPedimentos();
    void Registro();

    /// The highlight of option picture `i`.
    void ResaltarBoton(int i);
    /// The banner rotation, run by `Timer1`.
    void RotarImagenes();
    /// Writes the entry box's error line; the registration picture makes room for it.
    void PonerError(const QString& texto);

    // Article entry, totals, checks and saving of the sale.
    virtual void CapturarProducto();
    /// False when no line was added or merged.
    virtual bool AgregarArticulo(const QString& codigo, double cantidad);
    virtual void CalcularTotales();
    /// The checks before saving; writes nothing.
    virtual bool ValidarVenta();
    /// Saves the sale (`imprimir` 1 prints it); true when it was stored.
    virtual bool GuardarVenta(int imprimir);
    /// The save commands: checks, save, the change after a cash sale, the next sale.
    void Guardar();
    void GuardarImpr();
    /// Abandons the sale after asking.
    void Cancelar();
    /// Test hooks for the tender dialog and the change display.
    std::function<std::optional<DatosFormaPago>()> PedirFormaPago;
    std::function<void()> MostrarCambio;
    /// Prints the sale just saved, read by its `No_Documento`, in the style the main window's
    /// toolbars show. Called by the save after its commit, never before.
    virtual void ImprimirVenta(const QString& noDocumento);
    /// The text ticket of the same sale, for a format in text mode.
    void ImprimirVentaTexto(const QString& Formulario, const QString& noDocumento);
    /// Reads the product search of the entry box again from the database.
    void ReleerBusqueda();
    /// The code and quantity of a scan by barcode layout `formato`.
    CodigoCantidad DesglosarCodigoBarras(const QString& texto, const QString& formato);
    /// Fills the search grid with `consulta`; false when it shows nothing for a setting
    /// that is no column list.
    bool BuscarProductos(const ConsultaLista& consulta);
    /// Deletes the current line.
    void Eliminar();
    /// The product search dialog; the chosen code is entered as if typed.
    void Busqueda();
    /// The sale options dialog: the sale's header out to it, and back when accepted.
    virtual void OpcionesVenta();

    // Controls that carry behaviour.
    QLineEdit* TxtProducto = nullptr;
    QLabel* EtiError = nullptr;
    QTableView* Grilla = nullptr;
    ModeloLineas* DataArticulos = nullptr;
    QTableView* GrillaBusqueda = nullptr;
    ListaProductos* DataBusqueda = nullptr;
    QLabel* LblSubtotal = nullptr;
    QLabel* LblDescuento = nullptr;
    QLabel* LblTotal = nullptr;
    QLabel* LblPuntos = nullptr;
    QLabel* LblArticulos = nullptr;
    QTextEdit* TxtObservaciones = nullptr;
    QLabel* EtiEmpresa = nullptr;
    QLabel* ImgMPL = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QLabel*, 2> ImgBotonArriba{};
    std::array<QLabel*, 2> ImgBotonSobre{};

    /// Opens the canvas of a sale's printout on a printer; unset: the printer's queue.
    std::function<std::unique_ptr<LienzoImpresion>(const QString& impresora)> AbridorLienzo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

    Conexion& m_conexion;

private:
    void ConstruirControles();
    void Iniciar();
    bool LeerClientePredeterminado();
    void CargarImagenes();
    void MostrarImpresion();
    void AplicarDisenoGrilla();
    void ConectarGrillas();

    bool EventoGrilla(QObject* objeto, QEvent* evento);
    bool EventoEntrada(QObject* objeto, QEvent* evento);
    bool EventoBusqueda(QObject* objeto, QEvent* evento);
    bool EventoBotones(QObject* objeto, QEvent* evento);
    void LeerBasculaEnCelda();
    void BloquearCelda(const QModelIndex& actual);
    void ElegirBusqueda(bool conBascula);
    /// Commits the edit still open in the lines grid.
    void AplicarEdicionPendiente();
    /// Commits and counts a pending grid edit.
    void ConfirmarEdicion();
    void GuardarYSeguir(int imprimir);
    /// The change after a cash sale, then the next sale.
    void SeguirTrasGuardar();
    /// A save whose commit went unanswered, looked up before anything is saved again: when
    /// it was stored the cashier is told and offered the ticket.
    struct GuardadoPendiente;
    enum class Pendiente
    {
        Guardado,
        NoGuardado,   // saved now, as for the first time
        SinRespuesta, // still unknown: nothing is saved
    };
    Pendiente ResolverGuardadoPendiente();

    bool PermitirCierre();
    void Descargar();

    EstadoMostrador m_estado;
    std::shared_ptr<GuardadoPendiente> m_pendiente; // while `venta.interrumpido`
    std::unique_ptr<DatosVentanaDocumento> m_datos;
    std::unique_ptr<LectorBascula> m_bascula;
    bool m_iniciando = false;
    bool m_descargada = false;
    bool m_disenandoGrilla = false;
    bool m_activacionConectada = false;
    // The search the grid shows, for F5.
    QString m_sqlBusqueda;
    QVariantList m_valoresBusqueda;
};
