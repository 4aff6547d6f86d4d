/*
 * Runs the document window: it builds the controls, sets them up for a document type, and keeps
 * the lines grid, totals, folio and title in step with the current document. Cargar takes the type
 * and opening mode from the dialog globals, and AjustarTipo ties the lines model, the saved
 * options and the printing settings to that type. m_documento is the state the methods share:
 * FolioTabla names the set of lines being edited, and an empty NoDocumento means a document not
 * yet saved. While Cargando is set, several checks meant for the user's own changes are relaxed.
 * LimpiarDocumento brings the window back to an empty document of the same type.
 */
#include "documents/FrmDocumentos.h"

#include <span>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/TeclasNavegacion.h"
#include "core/ventanas/Twips.h"
#include "documents/ComandosLinea.h"
#include "documents/ConjuntoLineas.h"
#include "documents/DatosVentanaDocumento.h"
#include "documents/DisenoGrilla.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/TiposDocumento.h"
#include "documents/TotalesDocumento.h"

using namespace Qt::StringLiterals;

namespace {

// The values of EstadoDialogo this window acts on: 45 shows a saved document, 100 and 101 force
// ChkPago off or on, and 102 starts an import once the window is loaded.
constexpr int modoConsulta = 45;
constexpr int modoSinPago = 100;
constexpr int modoConPago = 101;
constexpr int modoImportar = 102;

const QString tituloInicial = u"Documentos"_s;
const QString seccionDoc = u"DOC"_s;

// Ties an option box, through a pointer to the member, to its registry key. The section is the
// document type, so each type keeps options of its own.
struct OpcionTipo
{
    QCheckBox* FrmDocumentos::*control;
    const char16_t* clave;
};

// Set-up step 8, then step 11, in the order they are loaded.
const OpcionTipo opcionesPrimeras[] = {
    {&FrmDocumentos::ChkModoLector, u"ModoLector"},
    {&FrmDocumentos::ChkMostrarImagen, u"MostrarImagen"},
};
// Loaded in the first pass of CargarOpciones, because AjustarTipo overrides ChkPago afterwards.
const OpcionTipo opcionesPedidoPago[] = {
    {&FrmDocumentos::ChkPedido, u"RegresarApedido"},
    {&FrmDocumentos::ChkPago, u"PagoInmediato"},
};
const OpcionTipo opcionesSegundas[] = {
    {&FrmDocumentos::ChkColumnaPrecios, u"ColumnaPrecios"},
    {&FrmDocumentos::ChkDescuento, u"AplicarDescuento"},
    {&FrmDocumentos::ChkConservarCliente, u"ConservarCliente"},
    {&FrmDocumentos::ChkAcumulado, u"ProductosAcumulados"},
    {&FrmDocumentos::ChkExistenciasCero, u"ExistenciasCero"},
    {&FrmDocumentos::ChkDescuentoEnDinero, u"DescuentoEnDinero"},
    {&FrmDocumentos::ChkActualizarInventario, u"ActualizarInventario"},
};

Ajuste AjusteCliente(const QString& tipo)
{
    return {tipo, u"ClientePredeterminado"_s, u"000"_s};
}

// Returns the user's right to create the type and fills columna with the name VerificarPermiso
// needs. With no current user the right is 0.
quint8 PermisoCrear(const TipoDocumento& tipo, QString& columna)
{
    columna = tipo.ColumnaCrear();
    return modModulo::UsuarioActual
        ? tipo.Derecho(*modModulo::UsuarioActual, &clsPermisosDocumentos::Crear)
        : quint8(0);
}

} // namespace

// EstadoDialogo is copied at once because other dialogs write to it, the document search among
// them. Cargar has to come last: it fills the controls built above and relies on their
// connections.
FrmDocumentos::FrmDocumentos(Conexion& conexion, QWidget* parent)
    : QWidget(parent)
    , m_conexion(conexion)
    , m_datos(std::make_unique<DatosVentanaDocumento>(conexion))
    , m_estadoApertura(modModulo::EstadoDialogo)
{
    setWindowTitle(tituloInicial);
    ConstruirControles();
    SeguirEncabezado();
    DefinirComando(Comando::Nuevo, [] {});
    ConectarGuardado();
    DefinirComando(Comando::PropiedadesImpresion, [this] { PropiedadesImpresion(); });
    DefinirComando(Comando::ImprimirEtiquetas, u"FrmCodBarra"_s, [this] { ImprimirEtiquetas(); });
    ConectarExistencias();
    ConectarCancelar();
    DefinirComando(Comando::ImportarDocumento, [this] { ImportarDocumento(); });
    Cargar();
}

FrmDocumentos::~FrmDocumentos()
{
    // Closing the widgets moves the focus; the handler must not see a half-destroyed window.
    disconnect(m_focoCambiado);
    // Nor may the header boxes, torn down after the model is gone, write into it.
    for (const QMetaObject::Connection& conexion : m_seguimiento)
        disconnect(conexion);
}

// Made on first use and kept, so a folio held in Manual lasts from one call to the next until
// AjustarTituloYFolio clears it.
clsObtenerFolios& FrmDocumentos::FoliosDocumento()
{
    if (!m_folios)
        m_folios = std::make_unique<clsObtenerFolios>(m_conexion);
    return *m_folios;
}

// The company table of the current document decides the group. AjustarTipo accepts only these
// entries once the window is loaded.
QStringList FrmDocumentos::EntradasGrupo() const
{
    return Grupo(m_documento.TablaEmpresa() == u"cliente"_s ? GrupoDocumento::Cliente
                                                            : GrupoDocumento::Proveedor)
        .entradasCaja;
}

void FrmDocumentos::ConstruirControles()
{
    FrmCliente[0] = ConstruirBarraSuperior();
    TabStrip2 = new QTabBar(this);
    for (const QString& pestana : {u"Cliente"_s, u"Ubicación"_s, u"Entrega"_s, u"Configuraciones"_s,
                                   u"Permisos"_s, u"Documento"_s, u"CFDI"_s})
        TabStrip2->addTab(pestana);
    // The option boxes must exist from here on, since the loop below connects each of them.
    ConstruirPestanas(this);
    // Every option box keeps its value for the type as soon as it changes.
    for (const auto& grupo : {std::span<const OpcionTipo>(opcionesPrimeras),
                              std::span<const OpcionTipo>(opcionesPedidoPago),
                              std::span<const OpcionTipo>(opcionesSegundas)})
        for (const OpcionTipo& opcion : grupo) {
            const QString clave = QString::fromUtf16(opcion.clave);
            // toggled also comes from setChecked, so a box changed by code is stored as well.
            // Nothing is stored while no type is set, as the type is the registry section.
            connect(this->*opcion.control, &QCheckBox::toggled, this, [this, clave](bool marcada) {
                if (!m_documento.TipoDocumento.isEmpty())
                    Registro().SaveSetting(m_documento.TipoDocumento, clave,
                                           marcada ? u"1"_s : u"0"_s);
            });
        }

    Grilla = new QTableView(this);
    Grilla->setObjectName(u"Grilla"_s);
    GrillaBusqueda = new QTableView(this);
    GrillaBusqueda->setObjectName(u"GrillaBusqueda"_s);
    GrillaBusqueda->hide();
    ConstruirEntradaProductos();
    ConstruirGrillaLineas();
    FrameTotales = ConstruirTotales();
    ImgProducto = new QLabel(this);
    ImgProducto->setObjectName(u"ImgProducto"_s);
    ImgProducto->hide();

    for (QFrame* marco : FrmCliente) {
        // Tracking makes the frames report moves without a pressed button, which eventFilter uses
        // to reset ToolTipMostrado.
        marco->setMouseTracking(true);
        marco->installEventFilter(this);
    }
    ConectarPestanas();

    // Lists the controls for which the window's common key navigation gives way, because they
    // answer arrows or Enter themselves.
    ExcepcionesTeclas excepciones;
    excepciones.descartar = {TxtBuscar};
    excepciones.flechasPropias = {Dato[6],
                                  Dato[0],
                                  Dato[15],
                                  OptDesglose[1],
                                  CmbPendiente,
                                  CmbVencida,
                                  CmbExcedente,
                                  ChkPrecios,
                                  ChkActualizarInventario,
                                  Folio_Documento,
                                  CmbFolio_Documento,
                                  Grilla2};
    excepciones.enterPropio = {Folio_Documento, CmbFolio_Documento, Grilla2};
    // The lines grid's own key table answers its arrows and Enter.
    excepciones.flechasPropias.append(Grilla);
    excepciones.enterPropio.append(Grilla);
    excepciones.escape = {GrillaBusqueda};
    // Escape in the product search grid returns to the search box.
    excepciones.alEscape = [this](QWidget*) { TxtBuscar->setFocus(); };
    m_teclas = new TeclasNavegacion(this, std::move(excepciones));
    ConectarPartes();

    setTabOrder(TxtBuscar, CmdBuscar);
    TxtBuscar->setFocus();
}

void FrmDocumentos::Cargar()
{
    // Nonzero until the controls are filled. Meanwhile AjustarTipo asks for no permission and
    // LimpiarDocumento keeps the set of lines.
    Cargando = 1;
    CmbPrecio->addItems(
        {QString(), modModulo::P1, modModulo::P2, modModulo::P3, modModulo::P4, modModulo::P5});
    // When a saved document is shown, ParametroDialogo1 carries its number and the type comes in
    // ParametroDialogo2; in the other modes ParametroDialogo1 is the type itself.
    m_documento.TipoDocumento = m_estadoApertura == modoConsulta ? modModulo::ParametroDialogo2
                                                                 : modModulo::ParametroDialogo1;
    // Copied now because the globals are shared, and a dialog opened before the document is loaded
    // could overwrite them.
    const QString noDocumento = modModulo::ParametroDialogo1;
    const QString tablaConsulta = modModulo::ParametroDialogo3;

    m_documento.FolioTabla = u"0"_s;
    OfrecerRecuperacion();

    const ::TipoDocumento* tipo = BuscarTipoDocumento(m_documento.TipoDocumento);
    // A type that is not found falls back to the supplier group.
    const GrupoPartes& grupo =
        Grupo(tipo && tipo->grupo == GrupoDocumento::Cliente ? GrupoDocumento::Cliente
                                                             : GrupoDocumento::Proveedor);

    {
        // Adding to an editable box would put its first entry in as text.
        const QSignalBlocker bloqueo(CmbDocumento);
        // A saved document keeps its type, so in consult mode the box gets no other types to
        // offer.
        if (m_estadoApertura != modoConsulta)
            CmbDocumento->addItems(grupo.entradasCaja);
        CmbDocumento->setCurrentIndex(-1);
        CmbDocumento->setEditText(QString());
    }
    // AjustarTipo does nothing while a document number is set, so the number is emptied before the
    // type is written into the box. Consult mode puts it back further down, after the type is set
    // up.
    m_documento.NoDocumento.clear();
    CmbDocumento->setEditText(m_documento.TipoDocumento);

    {
        const QString texto = CmbMoneda->currentText();
        const QSignalBlocker bloqueo(CmbMoneda);
        CmbMoneda->addItems(m_datos->Monedas());
        CmbMoneda->setEditText(texto);
    }
    CargarPermisos();
    ListarCondiciones();

    const Registro registro;
    QFont fuente(registro.GetSetting(seccionDoc, u"FuenteGrilla"_s, u"MS Sans Serif"_s));
    fuente.setPointSizeF(registro.GetSetting(seccionDoc, u"TamañoGrilla"_s, u"8.25"_s).toDouble());
    fuente.setBold(registro.GetSetting(seccionDoc, u"NegritaGrilla"_s, u"False"_s) == u"True"_s);
    Grilla->setFont(fuente);
    Grilla2->setFont(fuente);
    // A missing value, or one that is no whole number, gives 0.
    m_documento.encabezado.PosponerVencimiento =
        BuscarDato(u"PosponerVencimiento"_s).value_or(QString()).toInt();

    if (m_estadoApertura == modoConsulta) {
        m_documento.NoDocumento = noDocumento;
        CargarDocumento(noDocumento, tablaConsulta);
        // Cleared after the load, so filling the window with a saved document does not count as an
        // edit by the user.
        m_documento.DocumentoModificado = false;
    }
    TxtBuscar->setFocus();
    Cargando = 0;
    // Runs only after Cargando is back to 0, so the import meets the same checks as one started by
    // the user.
    if (m_estadoApertura == modoImportar)
        ImportarDocumento();
    CargarCFDI();
}

// Sets the window up for a type, in an order that matters: model and grid first, then the options,
// the folio and the printing settings. A saved document cannot change type, so with a number set
// the call does nothing.
void FrmDocumentos::AjustarTipo(const QString& texto)
{
    if (!m_documento.NoDocumento.isEmpty())
        return;
    // Only a type of the window's group sets it up: the type names registry sections and is
    // bound into every statement of the window.
    const bool delGrupo = EntradasGrupo().contains(texto);
    // While loading, the type Cargar has just stored passes even if the group's box does not offer
    // it; an empty one never does.
    if (!delGrupo && !(Cargando && texto == m_documento.TipoDocumento && !texto.isEmpty()))
        return;
    // Asked only when the user moves to a different type. A refusal leaves the document as it was
    // and RestaurarTipo puts the old name back.
    if (!Cargando && texto != m_documento.TipoDocumento) {
        QString columna;
        // The result is dereferenced unchecked, which relies on each entry of the group's box
        // being a type BuscarTipoDocumento finds.
        const quint8 permiso = PermisoCrear(*BuscarTipoDocumento(texto), columna);
        if (VerificarPermiso(permiso, columna) == 0) {
            RestaurarTipo();
            return;
        }
    }
    m_documento.TipoDocumento = texto;
    const ::TipoDocumento* tipo = BuscarTipoDocumento(m_documento.TipoDocumento);

    // The old model is kept until the grid and its connections have moved to the new one, then
    // deleted. As a child of the window it would otherwise live on with each change of type.
    ModeloLineas* anterior = DataProductos;
    DataProductos = new ModeloLineas(m_conexion, m_documento.TipoDocumento, this);
    DataProductos->Leer(m_documento.FolioTabla);
    if (tipo && tipo->almacen) {
        LlenarAlmacenes();
        LblAlmacen->show();
        CmbAlmacen->show();
    } else {
        LblAlmacen->hide();
        CmbAlmacen->hide();
    }
    Grilla->setModel(DataProductos);
    ConectarGrillaLineas();
    delete anterior;
    // A grid bound afresh would show its key columns until the next refresh.
    AplicarDisenoGrilla();

    ChkPago->setVisible(tipo && tipo->pagoInmediato);

    // ChkPago is decided in three steps and the last one wins: the saved option, then the opening
    // mode, then the user's rights. In mode 101 with a saved "0" the box is turned on, but a user
    // who cannot create Cobro or Pago still ends with it off and disabled.
    CargarOpciones(true);
    if (m_estadoApertura == modoSinPago)
        ChkPago->setChecked(false);
    else if (m_estadoApertura == modoConPago)
        ChkPago->setChecked(true);
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    if (!usuario || usuario->Cobro.Crear == 0 || usuario->Pago.Crear == 0) {
        ChkPago->setChecked(false);
        ChkPago->setEnabled(false);
    }
    CargarOpciones(false);
    AjustarTituloYFolio();

    const Registro registro;
    ImpresoraDocumento = registro.GetSetting(m_documento.TipoDocumento, u"Impresora"_s, QString());
    FormaDocumento = static_cast<quint8>(
        registro.GetSetting(m_documento.TipoDocumento, u"Impresion"_s, u"1"_s).toInt());
    // The closing stores the copies caption as it is ("Cop." too): what is no number 0 to
    // 255 leaves the copies as they were.
    if (const std::optional<quint8> copias =
            NumeroDeDato(registro.GetSetting(m_documento.TipoDocumento, u"Copias"_s, u"1"_s)))
        CopiasDocumento = *copias;
    MostrarImpresion();
    // Comes after FormaDocumento has been read, because the limit of lines depends on both the
    // type and that form.
    Maximoproductos();
}

// The type is written back only if the text differs. AjustarTipo asks no permission for the type
// already set, so restoring it cannot lead to a second refusal.
void FrmDocumentos::RestaurarTipo()
{
    if (CmbDocumento->currentText() == m_documento.TipoDocumento)
        return;
    CmbDocumento->setEditText(m_documento.TipoDocumento);
}

void FrmDocumentos::LlenarAlmacenes()
{
    CmbAlmacen->clear();
    // Each entry carries the warehouse number as its data, so the number can be read without
    // relying on the name or the position.
    for (const AlmacenDocumento& almacen : m_datos->Almacenes())
        CmbAlmacen->addItem(almacen.nombre, almacen.numero);
    CmbAlmacen->setCurrentIndex(CmbAlmacen->count() > 0 ? 0 : -1);
}

// Loads the saved options in two passes, so AjustarTipo can override ChkPago between them. A box
// is checked only for the exact text "1"; a missing key counts as "0".
void FrmDocumentos::CargarOpciones(bool primeras)
{
    const Registro registro;
    const auto cargar = [&](std::span<const OpcionTipo> opciones) {
        for (const OpcionTipo& opcion : opciones)
            (this->*opcion.control)
                ->setChecked(registro.GetSetting(m_documento.TipoDocumento,
                                                 QString::fromUtf16(opcion.clave), u"0"_s)
                             == u"1"_s);
    };
    if (primeras) {
        cargar(opcionesPrimeras);
        const int desglose =
            registro.GetSetting(AjusteMostrarDesglose(m_documento.TipoDocumento)).toInt();
        // Text that is no number reads as 0, and a value outside 0 to 2 is also taken as 0, so a
        // stored 7 selects the first button instead of reading past the last.
        OptDesglose[desglose >= 0 && desglose <= 2 ? desglose : 0]->setChecked(true);
        cargar(opcionesPedidoPago);
        return;
    }
    cargar(opcionesSegundas);
    Dato[15]->setText(registro.GetSetting(AjusteCliente(m_documento.TipoDocumento)));
}

void FrmDocumentos::AjustarTituloYFolio()
{
    modModulo::ImportesPago[0] = 0;
    LblEstadoDocumento->clear();
    CmbMoneda->setEditText(QString());
    // A folio given by hand belonged to the previous document, so it is dropped before the next
    // folio is asked for.
    FoliosDocumento().Manual.clear();
    Folio_Documento->setText(
        FoliosDocumento().FolioDelDocumento(m_documento.TipoDocumento, m_documento.Tabla()));
    ListarSeriesFolio(m_documento.TipoDocumento, m_documento.Tabla());
    const ::TipoDocumento* tipo = BuscarTipoDocumento(m_documento.TipoDocumento);
    // Types without a title of their own leave the window title as it was.
    if (tipo && tipo->titulo)
        setWindowTitle(*tipo->titulo);
    MostrarFolioEnBarra();
}

void FrmDocumentos::ListarSeriesFolio(const QString& tipo, const QString& tabla)
{
    // Emptied before the query, so a failed one leaves no series of another type on offer.
    CmbFolio_Documento->clear();
    if (const std::optional<QStringList> series = m_datos->ListarSeriesFolio(tipo, tabla))
        CmbFolio_Documento->addItems(*series);
}

// Shows the folio and writes the title for either kind of document. A saved one reads its folio
// and control number back from its table; if that fails, the folio box keeps its text.
void FrmDocumentos::NumeroDeFolio()
{
    QString prefijo;
    if (!m_documento.NoDocumento.isEmpty()) {
        if (const auto guardado =
                m_datos->LeerFolioYControl(m_documento.Tabla(), m_documento.NoDocumento)) {
            m_documento.origen.NumeroControl = guardado->control;
            Folio_Documento->setText(guardado->folio);
            // The series box proposes folios for new documents: a saved one shows its own.
            CmbFolio_Documento->clear();
            CmbFolio_Documento->addItem(guardado->folio);
        }
        prefijo = u"Consultando Documento ("_s;
    } else {
        // A new document gets its control number when the save takes it, inside the save's
        // unit of work; one taken here would be spent on a document never saved.
        const QString manual = FoliosDocumento().Manual;
        // A folio given by hand goes before the one the series proposes.
        Folio_Documento->setText(!manual.isEmpty()
                                     ? manual
                                     : FoliosDocumento().FolioDelDocumento(
                                         m_documento.TipoDocumento, m_documento.Tabla()));
        prefijo = u"Documento ("_s;
    }
    // For type X, folio A12 and control number 7, a saved document is titled "Consultando
    // Documento (X : A12)-(Grupo : 7)". Without a control number the part in the second brackets
    // is left out.
    QString titulo =
        prefijo + m_documento.TipoDocumento + u" : "_s + Folio_Documento->text() + u")"_s;
    if (!m_documento.origen.NumeroControl.isEmpty())
        titulo += u"-(Grupo : "_s + m_documento.origen.NumeroControl + u")"_s;
    setWindowTitle(titulo);
    MostrarFolioEnBarra();
}

void FrmDocumentos::MostrarFolioEnBarra()
{
    modModulo::Principal.PonerPanel(2,
                                    m_documento.TipoDocumento + u":  "_s + Folio_Documento->text());
}

void FrmDocumentos::Maximoproductos()
{
    // When no limit is found MaximoLineas keeps its value. The result is narrowed to 16 bits, so a
    // limit has to stay within 32767.
    if (const std::optional<int> limite =
            m_datos->LimiteLineas(m_documento.TipoDocumento, FormaDocumento))
        MaximoLineas = static_cast<qint16>(*limite);
}

void FrmDocumentos::LimpiarDocumento()
{
    // During the load the set of lines named by FolioTabla must survive. Otherwise its lines are
    // discarded first, and "0" then stands for having no set.
    if (!Cargando) {
        ConjuntoLineas(m_conexion).Descartar(m_documento.FolioTabla);
        m_documento.FolioTabla = u"0"_s;
        if (DataProductos)
            DataProductos->Leer(m_documento.FolioTabla);
    }
    // Runs while NoDocumento still holds the old number; the folio shown is nevertheless the next
    // one for the type, since this method does not look at the number.
    AjustarTituloYFolio();
    if (ChkDocumento->isChecked())
        CargarPermisos();
    ActualizarDataProductos();
    CmbObservaciones->setEditText(QString());
    TxtNoCuenta->clear();
    CmbFormaPago->setEditText(u"Efectivo"_s);
    m_documento.origen.FolioOrigen.clear();
    m_documento.origen.DocumentoOrigen.clear();
    m_documento.origen.TablaOrigen.clear();
    m_documento.origen.NumeroControl.clear();
    m_documento.NoDocumento.clear();
    // What showing a saved document locked is the next document's again.
    Folio_Documento->setReadOnly(false);
    CmbAlmacen->setEnabled(true);
    CondicionAnterior.clear();
    // Cleared after the boxes above were emptied, so those changes do not mark the new document as
    // modified.
    m_documento.DocumentoModificado = false;
    modModulo::RestablecerBarraEstado();
    // The reset empties the folio panel; the next document's folio is what it shows.
    MostrarFolioEnBarra();
    ReentrarPestana();
    EmpresaSiguiente();
    if (!TxtBuscar->text().isEmpty())
        ActualizarDataProductos();
}

// Collects the options and present sizes, lets DisenarGrilla decide each column, then applies
// widths, visibility, locks and formats. It has to run again whenever the model is replaced or
// reread.
void FrmDocumentos::AplicarDisenoGrilla()
{
    if (!DataProductos)
        return;
    OpcionesGrilla opciones;
    opciones.tipo = m_documento.TipoDocumento;
    opciones.documentoOrigen = m_documento.origen.DocumentoOrigen;
    opciones.bloquearPrecios = ChkColumnaPrecios->isChecked();
    opciones.modificarDescuentos = ChkDescuentos->checkState() != Qt::Unchecked;
    opciones.decCant = modModulo::DecCant;
    opciones.decMoneda = modModulo::DecMoneda;
    opciones.decPorc = modModulo::DecPorc;
    // The sizes are handed over in twips. The description column is stretched on screen, so its
    // remembered width goes in place of the visible one; otherwise each pass would take the
    // stretched width as the real one.
    for (int i = 0; i < DataProductos->columnCount(); ++i)
        opciones.anchosActuales.append(PixelesATwipsX(
            *Grilla,
            i == ColumnaDescripcion && m_anchoDescripcion > 0 ? m_anchoDescripcion
                                                              : Grilla->columnWidth(i)));
    opciones.altoActual = PixelesATwipsY(*Grilla, Grilla->verticalHeader()->defaultSectionSize());

    const DisenoGrilla diseno = DisenarGrilla(opciones);
    // The sizes laid out here are not the user's: the resize handlers must not store them.
    const QScopedValueRollback disenando(m_disenandoGrilla, true);
    // Locks and formats are gathered in column order, as PonerDiseno receives them as plain lists
    // matched by position.
    QList<bool> bloqueadas;
    QStringList formatos;
    for (qsizetype i = 0; i < diseno.columnas.size(); ++i) {
        const ColumnaGrilla& columna = diseno.columnas.at(i);
        bloqueadas.append(columna.bloqueada);
        formatos.append(columna.formato);
        // Never narrower than its header's text.
        Grilla->setColumnWidth(static_cast<int>(i),
                               qMax(TwipsAPixelesX(*Grilla, columna.ancho),
                                    Grilla->horizontalHeader()->sectionSizeHint(int(i))));
        Grilla->setColumnHidden(static_cast<int>(i), !columna.visible);
    }
    // Remembered before EstirarDescripcion widens the column, so the next pass starts from the
    // width without the stretch.
    if (ColumnaDescripcion < diseno.columnas.size())
        m_anchoDescripcion = Grilla->columnWidth(ColumnaDescripcion);
    EstirarDescripcion();
    DataProductos->PonerDiseno(bloqueadas, formatos);
    // A height of 0 means none was decided, and the rows keep theirs.
    if (diseno.altoFila > 0)
        Grilla->verticalHeader()->setDefaultSectionSize(TwipsAPixelesY(*Grilla, diseno.altoFila));
}

// The lighter refresh: the current cell is not restored and the totals are shown without being
// calculated again, unlike in ActualizarDataProductos.
void FrmDocumentos::FormatearGrillaLineas()
{
    ConjuntoLineas(m_conexion).BorrarSinConjunto();
    if (DataProductos)
        DataProductos->Releer();
    AplicarDisenoGrilla();
    MostrarTotales();
}

// Rereads the lines, lays the grid out, recalculates the totals and then returns to the cell the
// user was in. The position is noted first because rereading the model can lose it.
void FrmDocumentos::ActualizarDataProductos()
{
    const QModelIndex actual = Grilla->currentIndex();
    // Plain ints: a set of more than 255 lines keeps its position too.
    const int fila = actual.isValid() ? actual.row() + 1 : 0;
    const int columna = actual.isValid() ? actual.column() : 0;
    ConjuntoLineas(m_conexion).BorrarSinConjunto();
    if (DataProductos)
        DataProductos->Releer();
    AplicarDisenoGrilla();
    if (!DataProductos)
        return;
    if (DataProductos->rowCount() > 0)
        Grilla->setCurrentIndex(DataProductos->index(0, 1));
    CalcularTotalesDocumento();
    // fila counts from 1, with 0 for no current row. If the user was on the fifth line and four
    // remain, 5 is beyond the count and the first row set above stays current. Column 0 is
    // replaced by 1.
    if (fila > 0 && fila <= DataProductos->rowCount())
        Grilla->setCurrentIndex(DataProductos->index(fila - 1, columna == 0 ? 1 : columna));
}

void FrmDocumentos::MostrarTotales()
{
    if (const auto resumen = ImpuestosDocumento(m_conexion).MostrarTotales(OpcionesTotales()))
        MostrarResumen(*resumen);
}

// Without a result the boxes keep their former figures, here as in MostrarTotales.
void FrmDocumentos::CalcularTotalesDocumento()
{
    if (const auto resumen =
            ImpuestosDocumento(m_conexion).CalcularTotalesDocumento(OpcionesTotales()))
        MostrarResumen(*resumen);
}

void FrmDocumentos::MostrarResumen(const ResumenDocumento& resumen)
{
    const std::array<QString, 6> textos = TextosTotales(resumen.Totales);
    for (int i = 0; i < 6; ++i)
        TxtTotales[i]->setText(textos[i]);
    // The tax breakdown is kept with the document as well, so it matches the figures just shown.
    m_documento.desglose.DesgloseIeps = resumen.Desglose.DesgloseIeps;
    m_documento.desglose.DesgloseIva = resumen.Desglose.DesgloseIva;
}

void FrmDocumentos::MostrarDesglose()
{
    // The options of the tabs are built before the totals, so a call can come while these boxes do
    // not exist yet.
    if (!TxtTotales[2])
        return;
    // The first option hides the boxes at 2 and 3 with their labels; either of the other two shows
    // them.
    const bool conImpuestos = !OptDesglose[0]->isChecked();
    for (int i : {2, 3}) {
        LblTotales[i]->setVisible(conImpuestos);
        TxtTotales[i]->setVisible(conImpuestos);
    }
}

void FrmDocumentos::MostrarImpresion()
{
    // The printing bars are a shared service and may be absent, in which case the window's own
    // values simply stay unshown.
    BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual();
    if (!barras)
        return;
    barras->PonerImpresora(ImpresoraDocumento);
    barras->PonerEstilo(FormaDocumento);
    barras->PonerCopias(QString::number(CopiasDocumento));
}

// The bars are shared by the document windows, so the one becoming active writes its printer,
// style and copies there. The lines are reread only when EnlacePresentador reports something to
// attend to.
void FrmDocumentos::Activar()
{
    MostrarImpresion();
    if (EnlacePresentador::Atender())
        ActualizarDataProductos();
}

void FrmDocumentos::CargarCFDI()
{ }

// The lines grid gets each event first, then the product entry, and the first to take it ends the
// matter. Moves over the frames only reset ToolTipMostrado and are passed on.
bool FrmDocumentos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (EventoGrillaLineas(objeto, evento))
        return true;
    if (EventoEntradaProductos(objeto, evento))
        return true;
    if (evento->type() == QEvent::MouseMove)
        for (QFrame* marco : FrmCliente)
            if (objeto == marco)
                ToolTipMostrado = 0;
    return QWidget::eventFilter(objeto, evento);
}

// The MDI frame becomes the parent only after construction, so it is connected at the first
// showing that finds it. The flag stops later showings from connecting twice, which would run
// Activar twice.
void FrmDocumentos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_activacionConectada)
        return;
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        m_activacionConectada = true;
        connect(marco, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    // The signal also comes when the frame is minimised or maximised, so only the
                    // step from inactive to active counts.
                    if (ahora.testFlag(Qt::WindowActive) && !antes.testFlag(Qt::WindowActive))
                        Activar();
                });
    }
}

void FrmDocumentos::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ReacomodarControles();
}
