#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QWidget>

#include "core/folios/clsObtenerFolios.h"
#include "core/formapago/DatosFormaPago.h"
#include "core/servicios/ImpresionDocumento.h"
#include "core/ventanas/ComandosVentana.h"
#include "documents/Documento.h"

class Conexion;
class clsBarraProgreso;
class ListaProductos;
struct OpcionesEntrada;
struct OpcionesImpuestos;
struct ConsultaEmpresas;
struct RespuestasGuardado;
struct ResultadoGuardado;
struct ResumenDocumento;
class DatosVentanaDocumento;
class ModeloEmpresas;
class ModeloLineas;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QKeyEvent;
class QModelIndex;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableView;
class QTimer;
class TeclasNavegacion;
struct OpcionesImpuestos;

/// The window in which every commercial document is written and consulted: one document of
/// one type, its lines in the working set `FolioTabla` of `documentoaux`. Loads itself as
/// `EstadoDialogo` and `ParametroDialogo1` to `3` say when it is made.
class FrmDocumentos : public QWidget, public ComandosVentana
{
    Q_OBJECT

public:
    explicit FrmDocumentos(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmDocumentos() override;

    /// The document shown: the window writes the user's edits into it as they are made.
    ::Documento& Modelo() { return m_documento; }
    const ::Documento& Modelo() const { return m_documento; }

    // What only the window keeps.
    QString CondicionAnterior;
    quint8 Cargando = 0;
    quint8 CerrarVentana = 0;
    // The window's print settings, taken from the print toolbars by `PropiedadesImpresion`.
    QString ImpresoraDocumento;
    /// 1 "Ticket", 2 "Nota A", 3 "Nota B".
    quint8 FormaDocumento = 1;
    quint8 CopiasDocumento = 1;
    int ToolTipMostrado = 0;
    /// 1 while the lines grid has the focus: the search and registration commands then work
    /// on products.
    quint8 GrillaActiva = 0;
    /// The price level last accepted; 0 until one is chosen in the window.
    double NivelPrecio = 0;
    qint16 MaximoLineas = 0;
    clsObtenerFolios& FoliosDocumento();

    void AjustarTituloYFolio();
    void LimpiarDocumento();
    void NumeroDeFolio();
    /// Panel 2 of the main window: the type key and the folio shown.
    void MostrarFolioEnBarra();
    void ActualizarDataProductos();
    void FormatearGrillaLineas();
    void MostrarTotales();
    void CalcularTotalesDocumento();
    /// Each time the window comes forward.
    void Activar();

    /// Fills the window from saved document `noDocumento` of header table `tabla`: shows it
    /// when `NoDocumento` names it, else takes it as the new document's source.
    void CargarDocumento(const QString& noDocumento, const QString& tabla);
    /// A new document made from a saved one, chosen in the document search window.
    void ImportarDocumento();
    /// The checks before saving: the model valid when they pass.
    void ValidarDocumento();
    // The checks' stock parts of `ValidarDocumento`.
    /// First of the checks: a new document made from a source takes over its applied
    /// quantities. False when that failed.
    bool TomarAplicadosOrigen();
    /// The stock and return checks: true when the document passes.
    bool ComprobarExistenciasDocumento();
    /// Cancels the document shown: a saved one is taken back and the window closes.
    void Cancelar();
    /// Cancels the invoice shown at the stamping service. False when its records could not
    /// be changed (the window should stay as it is).
    bool CancelarFacturaElectronica();
    void Guardar();
    void GuardarImpr();
    /// The amount the last save recorded as paid at once.
    double ImportePagado = 0;
    // Stamping and its printing after a save, filled by later issues; `AlImprimir` hears each.
    void CmdTimbrarCFDI();
    void CmdImprimirCFDI();
    void CmdVerPDF();
    std::function<void(const QString& accion)> AlImprimir;
    /// Prints the saved document whose folio the window shows through the print format of
    /// type `tipo` (the window's own), on the print toolbars' settings at this moment.
    void ImprimirConFormato(const QString& tipo);
    /// The print toolbars' state into the window's print settings, that printer made the
    /// program's current one and the line limit reloaded. Reports nothing.
    void PropiedadesImpresion();
    /// Opens the one label window, or brings it forward; nothing of the document goes to it.
    void ImprimirEtiquetas();
    /// The tender dialog and the change display; empty: the real ones.
    std::function<std::optional<DatosFormaPago>()> PedirFormaPago;
    std::function<void()> MostrarCambio;

    // Adding products: the typed code road and the pick list.
    QString TextoEntrada;
    QString AccionCodigo;
    QString CodigoEncontrado;
    /// Sets `AccionCodigo` and `CodigoEncontrado` for text `texto` typed into the code cell of
    /// line `numeroLinea` (empty for the new row), which held `entrada` when entered.
    void ValidarCodigoLinea(const QString& numeroLinea, const QString& entrada,
                            const QString& texto);
    void InsertarLinea();
    void CambiarProductoLinea(const QString& numeroLinea);
    /// The pick-list road for the pick list's current row.
    void AgregarProducto();
    /// The pick list for the text `texto` of the current cell.
    void ConsultaProductos(const QString& texto);
    void MostrarImagenProducto();
    /// Shows the pick list under the lines grid; `enfocar` gives it the focus.
    void AbrirListaProductos(bool enfocar);
    QTableView* Grilla2 = nullptr;
    ListaProductos* DataProducto = nullptr;

    // Top bar.
    QLineEdit* TxtBuscar = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QLineEdit* TxtCodigo = nullptr;
    QLabel* LblEstadoDocumento = nullptr;
    QComboBox* CmbDocumento = nullptr;

    QTabBar* TabStrip2 = nullptr;
    /// Index 0 is the top bar, 1 to 7 the tabs' frames.
    std::array<QFrame*, 8> FrmCliente{};
    std::array<QLineEdit*, 16> Dato{};

    // "Cliente"
    QComboBox* CmbCond = nullptr;
    QComboBox* CmbPrecio = nullptr;
    QCheckBox* ChkDescuento = nullptr;
    QCheckBox* ChkPago = nullptr;
    QLabel* LblAlmacen = nullptr;
    QComboBox* CmbAlmacen = nullptr;
    // "Ubicación"
    QComboBox* CmbFormaPago = nullptr;
    QLineEdit* TxtNoCuenta = nullptr;
    QComboBox* CmbObservaciones = nullptr;
    // "Configuraciones"
    QCheckBox* ChkModoLector = nullptr;
    QCheckBox* ChkMostrarImagen = nullptr;
    std::array<QRadioButton*, 3> OptDesglose{};
    QCheckBox* ChkPedido = nullptr;
    QCheckBox* ChkAcumulado = nullptr;
    QCheckBox* ChkExistenciasCero = nullptr;
    QCheckBox* ChkDescuentoEnDinero = nullptr;
    QCheckBox* ChkConservarCliente = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QPushButton* CmdFuente = nullptr;
    // "Permisos"
    QComboBox* CmbPendiente = nullptr;
    QComboBox* CmbVencida = nullptr;
    QComboBox* CmbExcedente = nullptr;
    QComboBox* CmbRango = nullptr;
    QComboBox* CmbDevolucion = nullptr;
    QCheckBox* ChkCobros = nullptr;
    QCheckBox* ChkDescuentos = nullptr;
    QCheckBox* ChkPrecios = nullptr;
    QCheckBox* ChkDocumento = nullptr;
    QCheckBox* ChkColumnaPrecios = nullptr;
    // "Documento"
    QDateTimeEdit* Fecha = nullptr;
    QLineEdit* Folio_Documento = nullptr;
    QComboBox* CmbFolio_Documento = nullptr;
    QCheckBox* ChkActualizarInventario = nullptr;
    // "CFDI"
    QCheckBox* ChkUsarCFDI = nullptr;
    QCheckBox* ChkTimbrarAlGuardarCFDI = nullptr;
    QCheckBox* ChkImprimirCFDI = nullptr;
    QLineEdit* TxtUsuarioCFDI = nullptr;
    QLineEdit* TxtContrasenaCFDI = nullptr;

    // The lines grid and the line commands.
    /// Deletes the current line without a question.
    void Eliminar();
    void RegistrarSeries();
    void RegistrarPedimentos();
    /// Hands the working set to the external presenter program.
    void PresentarArticulos();

    QTableView* Grilla = nullptr;
    QTableView* GrillaBusqueda = nullptr;
    ModeloEmpresas* DataBusqueda = nullptr;
    QGroupBox* FrameTotales = nullptr;
    std::array<QLabel*, 6> LblTotales{};
    std::array<QLineEdit*, 6> TxtTotales{};
    QLabel* ImgProducto = nullptr;

    ModeloLineas* DataProductos = nullptr;
    /// One-shot refresh of the lines after a line is deleted or the grid reports a data error.
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Maximoproductos();
    /// The text printing of `ImprimirConFormato` when the format is in text mode.
    void ImprimirTexto(const QString& tipo);
    /// What a printout of type `tipo` takes from the window; nothing for an unknown type.
    std::optional<TrabajoDocumentoVentana> TrabajoImpresion(const QString& tipo);
    // Party selection, payment condition and price level.
    void BuscarEmpresas();
    /// Loads the pick list's current row; `ofrecer` false makes no pending-document offer.
    void CargarEmpresa(bool ofrecer = true);
    /// The party, its condition and its price level gone together, as in a window just opened.
    void VaciarEmpresa();
    /// The next document's party: the one kept ("Conservar datos del Cliente"), else the
    /// type's default party loaded whole, else none.
    void EmpresaSiguiente();
    void RevisarPendientes();
    void AplicarCondicionPago();
    /// The stored print settings of the type on the main window's print toolbars.
    void MostrarImpresion();
    // Filled by the issues that own them; nothing until then.
    void CargarPermisos();
    void ListarCondiciones();
    void OfrecerRecuperacion();
    void CargarCFDI();
    /// Saves the document: the model valid when it was saved.
    void GuardarDocumento(bool imprimir);
    // The two stock commands.
    void VerificarExistencias();
    void ModificarExistencias();

    void ConstruirControles();
    QFrame* ConstruirBarraSuperior();
    void ConstruirPestanas(QWidget* area);
    QGroupBox* ConstruirTotales();
    void Cargar();
    /// Runs whenever the type box's text changes.
    void AjustarTipo(const QString& texto);
    /// The box left with a text that is no type of the window's group.
    void RestaurarTipo();
    void LlenarAlmacenes();
    void CargarOpciones(bool primeras);
    void ListarSeriesFolio(const QString& tipo, const QString& tabla);
    void MostrarDesglose();
    void AplicarDisenoGrilla();
    /// The description takes the width the other visible columns leave, never less than the
    /// width its layout gave it.
    void EstirarDescripcion();
    void MostrarResumen(const ResumenDocumento& resumen);
    void ReacomodarControles();
    /// Places a tab's controls in as many of their columns as fit `ancho` pixels.
    /// False when they do not fit as the tab's design places them.
    bool AcomodarPestana(int marco, int ancho);
    QStringList EntradasGrupo() const;
    /// The header boxes' values into the model: on every edit, and before the model is
    /// handed to a check or a save.
    void TomarEncabezado();
    /// Every header box writes its edits into the model.
    void SeguirEncabezado();
    OpcionesImpuestos OpcionesTotales();
    // Tabs, options and rights.
    void ConectarPestanas();
    void DejarPestana();
    void EntrarPestana(int pestana);
    void ReentrarPestana();
    void CambiarDesgloseElegido(int modo);
    void ElegirFuenteGrilla();
    // Parties, condition and price level.
    void ConectarPartes();
    bool FiltrarPartes(QObject* objeto, QEvent* evento);
    bool ConsultarEmpresas(const ConsultaEmpresas& consulta);
    void Busqueda();
    void RegistroEmpresa();
    void PonerCondicion(const QString& condicion);
    void CambiarCondicion();
    void CambiarNivelPrecio();
    void MostrarToolTipNombre();
    void ConectarExistencias();
    void ConectarCancelar();
    // Saving.
    void ConectarGuardado();
    /// After a save: the change shown and a new document cleared, a saved one closed.
    void TrasGuardar(bool nuevo);
    /// What follows a stored save: the tender's drawer, stamping and printing.
    void ConcluirGuardado(const ::Documento& guardado, const RespuestasGuardado& respuestas,
                          const ResultadoGuardado& resultado, bool imprimir,
                          clsBarraProgreso* barra = nullptr);
    /// A save whose outcome stayed unknown is checked before anything else: true when it
    /// turned out stored and was concluded (the command then ends as after that save).
    bool ResolverGuardadoPendiente(bool imprimir);
    struct GuardadoPendiente;
    std::shared_ptr<GuardadoPendiente> m_pendiente;
    void Descargarse();
    /// Whether the working set holds lines, as the database has it: the grid's empty new row
    /// is none. True when that could not be read, so nothing is dropped unasked.
    bool HayLineas() const;
    // Closing.
    bool PermitirCierre();
    void Descargar();

    // Adding products.
    void ConstruirEntradaProductos();
    /// After every binding of the lines grid to a new model.
    void ConectarGrillaLineas();
    bool EventoEntradaProductos(QObject* objeto, QEvent* evento);
    void CodigoEscrito(int fila, const QString& texto);
    void CeldaCambiada();
    void TextoCeldaCambiado(const QString& texto);
    void ElegirDeLista();
    void CerrarListaProductos();
    void AbrirFilaNueva();
    void AnchosListaProductos();
    void RecalcularImpuestosLineas();
    /// Makes line `numero` current at the column product entry leaves the cursor in.
    void IrALineaAgregada(qint64 numero);
    OpcionesEntrada OpcionesDeEntrada() const;
    void ReabrirCodigo(int fila, const QString& texto);

    // The lines grid.
    void ConstruirGrillaLineas();
    void ConectarModeloLineas();
    bool EventoGrillaLineas(QObject* objeto, QEvent* evento);
    void EnterEnGrilla(QObject* objeto, QKeyEvent* tecla);
    void CeldaAceptada(qint64 numero, int columna, bool ok);
    void ErrorDatosGrilla(int fila, int columna, const QString& texto);
    void SalirDeCelda(const QModelIndex& anterior);
    void EntrarEnCelda(const QModelIndex& actual);
    void FocoCambiado(QWidget* antes, QWidget* ahora);
    void TerminarEdicion(bool guardar);
    void IrAUltimaLinea();
    bool EnGrillaLineas(const QObject* objeto) const;
    QString ValorLinea(int fila, int columna) const;

    Conexion& m_conexion;
    ::Documento m_documento;
    std::unique_ptr<DatosVentanaDocumento> m_datos;
    std::unique_ptr<clsObtenerFolios> m_folios;
    TeclasNavegacion* m_teclas = nullptr;
    int m_estadoApertura = 0;
    bool m_activacionConectada = false;
    /// The tab frame in view (1 to 7); 0 after a refused rights test.
    int m_marcoMostrado = 1;
    /// A tab's control alone, or a caption with its box, where the tab's design puts it.
    struct CeldaPestana
    {
        QWidget* control;
        QWidget* caja;
        int fila;
        int columna;
    };
    std::array<QList<CeldaPestana>, 6> m_celdas;
    int m_pestanaActual = 0;
    bool m_documentoHabilitado = true;
    bool m_descargada = false;
    QString m_errorLista;
    bool m_ajustandoLista = false;
    bool m_disenandoGrilla = false;
    /// The description's width as laid out or sized by the user, before it is stretched.
    int m_anchoDescripcion = 0;
    /// The application's focus changes reach the window until its own destructor runs, not
    /// while its widgets are torn down.
    QMetaObject::Connection m_focoCambiado;
    /// The header boxes' edits reaching the model.
    QList<QMetaObject::Connection> m_seguimiento;
    /// Held while a document offered for the chosen party loads: no second offer.
    bool m_cargandoOferta = false;
    /// The party filters, gone before the controls they read are.
    std::unique_ptr<QObject> m_filtroPartes;
    std::unique_ptr<QObject> m_teclasPartes;
};
