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

constexpr int modoConsulta = 45;
constexpr int modoSinPago = 100;
constexpr int modoConPago = 101;
constexpr int modoImportar = 102;

// Placements in twips, as the resizing rules give them.
constexpr int altoBarra = 660;
constexpr int altoPestanas = 360;
constexpr int altoMarcos = 2400;
constexpr int izquierdaVisible = 240;
constexpr int izquierdaOculta = 30000;
constexpr int anchoTotales = 3200;
constexpr int altoTotales = 2760;
constexpr int anchoDocumento = 4600;

const QString tituloInicial = u"Documentos"_s;
const QString seccionDoc = u"DOC"_s;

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

quint8 PermisoCrear(const TipoDocumento& tipo, QString& columna)
{
    columna = tipo.ColumnaCrear();
    if (columna.isEmpty() || !modModulo::UsuarioActual)
        return 0;
    for (const ColumnaPermiso& permiso : clsPermisosUsuario::TablaPermisos())
        if (permiso.nombre == columna)
            return permiso.Valor(*modModulo::UsuarioActual);
    return 0;
}

QLineEdit* Caja(QWidget* padre, int limite = 0, bool soloLectura = false)
{
    auto* caja = new QLineEdit(padre);
    if (limite > 0)
        caja->setMaxLength(limite);
    caja->setReadOnly(soloLectura);
    return caja;
}

QComboBox* TresEstados(QWidget* padre)
{
    auto* caja = new QComboBox(padre);
    caja->addItems({u"No Permitir"_s, u"Avisar y Permitir"_s, u"Permitir"_s});
    return caja;
}

} // namespace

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
    DefinirComando(Comando::PropiedadesImpresion, [this] {
        if (BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual()) {
            ImpresionDocumento = static_cast<quint8>(barras->Estilo());
            const int copias = barras->Copias().toInt();
            CopiasDocumento = static_cast<quint8>(copias > 0 ? copias : 1);
            ImpresoraDocumento = barras->Impresora();
            barras->PonerImpresora(ImpresoraDocumento);
        }
        Maximoproductos();
    });
    ConectarExistencias();
    ConectarCancelar();
    Cargar();
}

FrmDocumentos::~FrmDocumentos()
{
    // Closing the widgets moves the focus; the handler must not see a half-destroyed window.
    disconnect(m_focoCambiado);
}

clsObtenerFolios& FrmDocumentos::FoliosDocumento()
{
    if (!m_folios)
        m_folios = std::make_unique<clsObtenerFolios>(m_conexion);
    return *m_folios;
}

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
    ConstruirPestanas(this);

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
        marco->setMouseTracking(true);
        marco->installEventFilter(this);
    }
    ConectarPestanas();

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
    excepciones.alEscape = [this](QWidget*) { TxtBuscar->setFocus(); };
    m_teclas = new TeclasNavegacion(this, std::move(excepciones));
    ConectarPartes();

    setTabOrder(TxtBuscar, CmdBuscar);
    TxtBuscar->setFocus();
}

QFrame* FrmDocumentos::ConstruirBarraSuperior()
{
    auto* barra = new QFrame(this);
    barra->setFrameShape(QFrame::NoFrame);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(4, 2, 4, 2);

    TxtBuscar = new QLineEdit(barra);
    TxtBuscar->setFont(QFont(u"MS Sans Serif"_s, 10));
    CmdBuscar = new QPushButton(u"..."_s, barra);
    TxtCodigo = new QLineEdit(barra);
    TxtCodigo->hide();
    Dato[1] = Caja(barra, 70, true);
    LblEstadoDocumento = new QLabel(barra);
    LblEstadoDocumento->setAlignment(Qt::AlignCenter);
    QFont letreroEstado(u"Arial"_s, 12);
    letreroEstado.setBold(true);
    LblEstadoDocumento->setFont(letreroEstado);
    LblEstadoDocumento->setStyleSheet(u"color: #800000;"_s);
    CmbDocumento = new QComboBox(barra);
    CmbDocumento->setEditable(true);
    CmbDocumento->setInsertPolicy(QComboBox::NoInsert);

    fila->addWidget(TxtBuscar, 2);
    fila->addWidget(CmdBuscar);
    fila->addWidget(TxtCodigo);
    fila->addWidget(Dato[1], 4);
    fila->addWidget(LblEstadoDocumento, 2);
    fila->addWidget(new QLabel(u"Documento:"_s, barra));
    fila->addWidget(CmbDocumento, 1);

    connect(CmbDocumento, &QComboBox::editTextChanged, this, &FrmDocumentos::AjustarTipo);
    connect(CmbDocumento->lineEdit(), &QLineEdit::editingFinished, this,
            &FrmDocumentos::RestaurarTipo);
    return barra;
}

void FrmDocumentos::ConstruirPestanas(QWidget* area)
{
    for (int i = 1; i <= 7; ++i)
        FrmCliente[i] = new QFrame(area);

    // "Cliente"
    {
        auto* rejilla = new QGridLayout(FrmCliente[1]);
        CmbCond = new QComboBox(FrmCliente[1]);
        CmbPrecio = new QComboBox(FrmCliente[1]);
        ChkDescuento = new QCheckBox(u"Aplicar Desc."_s, FrmCliente[1]);
        ChkPago = new QCheckBox(u"Pago Inmediato"_s, FrmCliente[1]);
        LblAlmacen = new QLabel(u"Almacén :"_s, FrmCliente[1]);
        CmbAlmacen = new QComboBox(FrmCliente[1]);
        // The "Documento" frame sits over the left part, where this one has no controls.
        rejilla->setColumnMinimumWidth(0, TwipsAPixelesX(*this, anchoDocumento));
        rejilla->addWidget(new QLabel(u"Cond. de Pago:"_s, FrmCliente[1]), 0, 1);
        rejilla->addWidget(CmbCond, 0, 2);
        rejilla->addWidget(new QLabel(u"Precio Pref. :"_s, FrmCliente[1]), 1, 1);
        rejilla->addWidget(CmbPrecio, 1, 2);
        rejilla->addWidget(ChkDescuento, 2, 1);
        rejilla->addWidget(ChkPago, 2, 2);
        rejilla->addWidget(LblAlmacen, 3, 1);
        rejilla->addWidget(CmbAlmacen, 3, 2);
    }
    // "Ubicación"
    {
        auto* rejilla = new QGridLayout(FrmCliente[2]);
        const struct
        {
            int indice;
            const char16_t* etiqueta;
            int limite;
        } campos[] = {{2, u"Domicilio:", 70}, {3, u"Teléfono:", 15}, {4, u"C.P.  :", 5},
                      {5, u"Ciudad:", 30},    {6, u"Estado:", 20},   {7, u"RFC :", 15}};
        int fila = 0;
        for (const auto& campo : campos) {
            Dato[campo.indice] = Caja(FrmCliente[2], campo.limite, true);
            rejilla->addWidget(new QLabel(QString::fromUtf16(campo.etiqueta), FrmCliente[2]),
                               fila % 3, (fila / 3) * 2);
            rejilla->addWidget(Dato[campo.indice], fila % 3, (fila / 3) * 2 + 1);
            ++fila;
        }
        CmbFormaPago = new QComboBox(FrmCliente[2]);
        CmbFormaPago->setEditable(true);
        TxtNoCuenta = Caja(FrmCliente[2], 15);
        CmbObservaciones = new QComboBox(FrmCliente[2]);
        CmbObservaciones->setEditable(true);
        rejilla->addWidget(new QLabel(u"Forma de Pago:"_s, FrmCliente[2]), 0, 4);
        rejilla->addWidget(CmbFormaPago, 0, 5);
        rejilla->addWidget(new QLabel(u"No. Cuenta:"_s, FrmCliente[2]), 1, 4);
        rejilla->addWidget(TxtNoCuenta, 1, 5);
        rejilla->addWidget(new QLabel(u"Observaciones : "_s, FrmCliente[2]), 2, 4);
        rejilla->addWidget(CmbObservaciones, 2, 5);
    }
    // "Entrega"
    {
        auto* rejilla = new QGridLayout(FrmCliente[3]);
        const struct
        {
            int indice;
            const char16_t* etiqueta;
            int limite;
        } campos[] = {{8, u"Domicilio:", 70}, {9, u"C.P.  :", 5},  {10, u"Ciudad:", 30},
                      {11, u"Estado:", 20},   {12, u"País :", 20}, {13, u"Vendedor :", 0},
                      {14, u"Ruta:", 0}};
        int fila = 0;
        for (const auto& campo : campos) {
            Dato[campo.indice] = Caja(FrmCliente[3], campo.limite);
            rejilla->addWidget(new QLabel(QString::fromUtf16(campo.etiqueta), FrmCliente[3]),
                               fila % 4, (fila / 4) * 2);
            rejilla->addWidget(Dato[campo.indice], fila % 4, (fila / 4) * 2 + 1);
            ++fila;
        }
    }
    // "Configuraciones"
    {
        auto* rejilla = new QGridLayout(FrmCliente[4]);
        ChkModoLector = new QCheckBox(u"Modo lector de Codigos"_s, FrmCliente[4]);
        ChkMostrarImagen = new QCheckBox(u"Mostrar Imagen del Articulo"_s, FrmCliente[4]);
        ChkPedido = new QCheckBox(u"Articulos no Existentes a Pedido"_s, FrmCliente[4]);
        ChkAcumulado = new QCheckBox(u"Productos Acumulados"_s, FrmCliente[4]);
        ChkExistenciasCero = new QCheckBox(u"Cantidades en Cero al Importar"_s, FrmCliente[4]);
        ChkDescuentoEnDinero = new QCheckBox(u"Aplicar descuento en Dinero"_s, FrmCliente[4]);
        ChkConservarCliente = new QCheckBox(u"Conservar datos del Cliente"_s, FrmCliente[4]);
        const QString impuestos[] = {u"No Desglosar Impuestos"_s, u"Desglosar Impuestos"_s,
                                     u"Aumentar Impuestos"_s};
        for (int i = 0; i < 3; ++i) {
            OptDesglose[i] = new QRadioButton(impuestos[i], FrmCliente[4]);
            rejilla->addWidget(OptDesglose[i], i, 2);
            connect(OptDesglose[i], &QRadioButton::toggled, this, [this] { MostrarDesglose(); });
        }
        OptDesglose[0]->setChecked(true);
        CmbMoneda = new QComboBox(FrmCliente[4]);
        CmbMoneda->setEditable(true);
        Dato[0] = Caja(FrmCliente[4], 5);
        Dato[15] = Caja(FrmCliente[4]);
        CmdFuente = new QPushButton(u"..."_s, FrmCliente[4]);
        rejilla->addWidget(ChkModoLector, 0, 0);
        rejilla->addWidget(ChkMostrarImagen, 1, 0);
        rejilla->addWidget(ChkPedido, 2, 0);
        rejilla->addWidget(ChkAcumulado, 3, 0);
        rejilla->addWidget(ChkExistenciasCero, 0, 1);
        rejilla->addWidget(ChkDescuentoEnDinero, 1, 1);
        rejilla->addWidget(ChkConservarCliente, 2, 1);
        rejilla->addWidget(new QLabel(u"Tipo de Moneda:"_s, FrmCliente[4]), 0, 3);
        rejilla->addWidget(CmbMoneda, 0, 4);
        rejilla->addWidget(new QLabel(u"Valor:"_s, FrmCliente[4]), 1, 3);
        rejilla->addWidget(Dato[0], 1, 4);
        rejilla->addWidget(new QLabel(u"Cliente:"_s, FrmCliente[4]), 2, 3);
        rejilla->addWidget(Dato[15], 2, 4);
        rejilla->addWidget(new QLabel(u"Fuente para la Cuadricula..."_s, FrmCliente[4]), 3, 3);
        rejilla->addWidget(CmdFuente, 3, 4);
    }
    // "Permisos"
    {
        auto* rejilla = new QGridLayout(FrmCliente[5]);
        CmbPendiente = TresEstados(FrmCliente[5]);
        CmbVencida = TresEstados(FrmCliente[5]);
        CmbExcedente = TresEstados(FrmCliente[5]);
        CmbRango = TresEstados(FrmCliente[5]);
        CmbDevolucion = TresEstados(FrmCliente[5]);
        const std::pair<const char16_t*, QComboBox*> cajas[] = {
            {u"Nota Pendiente :", CmbPendiente},
            {u"Nota Vencida :", CmbVencida},
            {u"Saldo Excedente:", CmbExcedente},
            {u"Precios Fuera del Rango 2 - 5 :", CmbRango},
            {u"Devolución Vencida:", CmbDevolucion}};
        int fila = 0;
        for (const auto& [etiqueta, caja] : cajas) {
            rejilla->addWidget(new QLabel(QString::fromUtf16(etiqueta), FrmCliente[5]), fila, 0);
            rejilla->addWidget(caja, fila, 1);
            ++fila;
        }
        ChkCobros = new QCheckBox(u"Realizar Cobros"_s, FrmCliente[5]);
        ChkDescuentos = new QCheckBox(u"Modificar Descuentos"_s, FrmCliente[5]);
        ChkPrecios = new QCheckBox(u"Modificar Precios"_s, FrmCliente[5]);
        ChkDocumento = new QCheckBox(u"Permitir solo para este documento."_s, FrmCliente[5]);
        ChkColumnaPrecios = new QCheckBox(u"Bloquear Columna Precios"_s, FrmCliente[5]);
        for (QCheckBox* caja : {ChkCobros, ChkDescuentos, ChkPrecios})
            caja->setTristate(true);
        rejilla->addWidget(ChkCobros, 0, 2);
        rejilla->addWidget(ChkDescuentos, 1, 2);
        rejilla->addWidget(ChkPrecios, 2, 2);
        rejilla->addWidget(ChkDocumento, 3, 2);
        rejilla->addWidget(ChkColumnaPrecios, 4, 2);
    }
    // "Documento"
    {
        auto* rejilla = new QGridLayout(FrmCliente[6]);
        Fecha = new QDateTimeEdit(QDateTime::currentDateTime(), FrmCliente[6]);
        Folio_Documento = Caja(FrmCliente[6], 15);
        Folio_Documento->setAlignment(Qt::AlignRight);
        CmbFolio_Documento = new QComboBox(FrmCliente[6]);
        ChkActualizarInventario =
            new QCheckBox(u"Actualizar Inventario al Guardar"_s, FrmCliente[6]);
        rejilla->addWidget(new QLabel(u"Fecha Documento:"_s, FrmCliente[6]), 0, 0);
        rejilla->addWidget(Fecha, 0, 1);
        rejilla->addWidget(new QLabel(u"Folio Documento:"_s, FrmCliente[6]), 1, 0);
        rejilla->addWidget(Folio_Documento, 1, 1);
        rejilla->addWidget(CmbFolio_Documento, 2, 1);
        rejilla->addWidget(ChkActualizarInventario, 3, 0, 1, 2);
        connect(CmbFolio_Documento, &QComboBox::activated, this, [this](int indice) {
            Folio_Documento->setText(CmbFolio_Documento->itemText(indice));
            FoliosDocumento().Manual = Folio_Documento->text();
        });
        connect(Folio_Documento, &QLineEdit::textEdited, this,
                [this](const QString& texto) { FoliosDocumento().Manual = texto; });
    }
    // "CFDI"
    {
        auto* rejilla = new QFormLayout(FrmCliente[7]);
        ChkUsarCFDI = new QCheckBox(u"Utilizo Factura Electronica en este equipo"_s, FrmCliente[7]);
        ChkTimbrarAlGuardarCFDI =
            new QCheckBox(u"Timbrar el documento al guardar"_s, FrmCliente[7]);
        ChkImprimirCFDI = new QCheckBox(u"Utilizar el Formato CFDI al imprimir"_s, FrmCliente[7]);
        TxtUsuarioCFDI = Caja(FrmCliente[7]);
        TxtContrasenaCFDI = Caja(FrmCliente[7]);
        TxtContrasenaCFDI->setEchoMode(QLineEdit::Password);
        rejilla->addRow(ChkUsarCFDI);
        rejilla->addRow(ChkTimbrarAlGuardarCFDI);
        rejilla->addRow(ChkImprimirCFDI);
        rejilla->addRow(TxtUsuarioCFDI);
        rejilla->addRow(TxtContrasenaCFDI);
    }

    // Every option box keeps its value for the type as soon as it changes.
    for (const auto& grupo : {std::span<const OpcionTipo>(opcionesPrimeras),
                              std::span<const OpcionTipo>(opcionesPedidoPago),
                              std::span<const OpcionTipo>(opcionesSegundas)})
        for (const OpcionTipo& opcion : grupo) {
            const QString clave = QString::fromUtf16(opcion.clave);
            connect(this->*opcion.control, &QCheckBox::toggled, this, [this, clave](bool marcada) {
                if (!m_documento.tipo.isEmpty())
                    Registro().SaveSetting(m_documento.tipo, clave, marcada ? u"1"_s : u"0"_s);
            });
        }
    ResaltarAlEnfocar(CmbObservaciones);
}

QGroupBox* FrmDocumentos::ConstruirTotales()
{
    auto* marco = new QGroupBox(u"Totales:"_s, this);
    auto* rejilla = new QGridLayout(marco);
    const QString etiquetas[] = {u"Subtotal:"_s, u"Desc.:"_s, u"I.E.P.S.:"_s,
                                 u"I.V.A.:"_s,   u"Total:"_s, u"Articulos: "_s};
    for (int i = 0; i < 6; ++i) {
        LblTotales[i] = new QLabel(etiquetas[i], marco);
        TxtTotales[i] = new QLineEdit(marco);
        TxtTotales[i]->setAlignment(Qt::AlignRight);
        // Every figure comes from the lines. The subtotal may be typed over, but what is typed
        // is never read: the next display of the totals replaces it.
        TxtTotales[i]->setReadOnly(i != 0);
        ResaltarAlEnfocar(TxtTotales[i]);
        rejilla->addWidget(LblTotales[i], i, 0);
        rejilla->addWidget(TxtTotales[i], i, 1);
    }
    MostrarDesglose();
    return marco;
}

void FrmDocumentos::Cargar()
{
    Cargando = 1;
    CmbPrecio->addItems(
        {QString(), modModulo::P1, modModulo::P2, modModulo::P3, modModulo::P4, modModulo::P5});
    m_documento.tipo = m_estadoApertura == modoConsulta ? modModulo::ParametroDialogo2
                                                        : modModulo::ParametroDialogo1;
    const QString noDocumento = modModulo::ParametroDialogo1;
    const QString tablaConsulta = modModulo::ParametroDialogo3;

    m_documento.folioTabla = u"0"_s;
    OfrecerRecuperacion();

    const ::TipoDocumento* tipo = BuscarTipoDocumento(m_documento.tipo);
    const GrupoPartes& grupo =
        Grupo(tipo && tipo->grupo == GrupoDocumento::Cliente ? GrupoDocumento::Cliente
                                                             : GrupoDocumento::Proveedor);

    {
        // Adding to an editable box would put its first entry in as text.
        const QSignalBlocker bloqueo(CmbDocumento);
        if (m_estadoApertura != modoConsulta)
            CmbDocumento->addItems(grupo.entradasCaja);
        CmbDocumento->setCurrentIndex(-1);
        CmbDocumento->setEditText(QString());
    }
    m_documento.noDocumento.clear();
    CmbDocumento->setEditText(m_documento.tipo);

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
    m_documento.encabezado.posponer =
        BuscarDato(u"PosponerVencimiento"_s).value_or(QString()).toInt();

    if (m_estadoApertura == modoConsulta) {
        m_documento.noDocumento = noDocumento;
        CargarDocumento(noDocumento, tablaConsulta);
        m_documento.modificado = false;
    }
    TxtBuscar->setFocus();
    Cargando = 0;
    if (m_estadoApertura == modoImportar)
        ImportarDocumento();
    CargarCFDI();
}

void FrmDocumentos::AjustarTipo(const QString& texto)
{
    if (!m_documento.noDocumento.isEmpty())
        return;
    // Only a type of the window's group sets it up: the type names registry sections and is
    // bound into every statement of the window.
    const bool delGrupo = EntradasGrupo().contains(texto);
    if (!delGrupo && !(Cargando && texto == m_documento.tipo && !texto.isEmpty()))
        return;
    if (!Cargando && texto != m_documento.tipo) {
        QString columna;
        const quint8 permiso = PermisoCrear(*BuscarTipoDocumento(texto), columna);
        if (VerificarPermiso(permiso, columna) == 0) {
            RestaurarTipo();
            return;
        }
    }
    m_documento.tipo = texto;
    const ::TipoDocumento* tipo = BuscarTipoDocumento(m_documento.tipo);

    ModeloLineas* anterior = DataProductos;
    DataProductos = new ModeloLineas(m_conexion, m_documento.tipo, this);
    DataProductos->Leer(m_documento.folioTabla);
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
    ImpresoraDocumento = registro.GetSetting(m_documento.tipo, u"Impresora"_s, QString());
    ImpresionDocumento =
        static_cast<quint8>(registro.GetSetting(m_documento.tipo, u"Impresion"_s, u"1"_s).toInt());
    CopiasDocumento =
        static_cast<quint8>(registro.GetSetting(m_documento.tipo, u"Copias"_s, u"1"_s).toInt());
    MostrarImpresion();
    Maximoproductos();
}

void FrmDocumentos::RestaurarTipo()
{
    if (CmbDocumento->currentText() == m_documento.tipo)
        return;
    CmbDocumento->setEditText(m_documento.tipo);
}

void FrmDocumentos::LlenarAlmacenes()
{
    CmbAlmacen->clear();
    for (const AlmacenDocumento& almacen : m_datos->Almacenes())
        CmbAlmacen->addItem(almacen.nombre, almacen.numero);
    CmbAlmacen->setCurrentIndex(CmbAlmacen->count() > 0 ? 0 : -1);
}

void FrmDocumentos::CargarOpciones(bool primeras)
{
    const Registro registro;
    const auto cargar = [&](std::span<const OpcionTipo> opciones) {
        for (const OpcionTipo& opcion : opciones)
            (this->*opcion.control)
                ->setChecked(
                    registro.GetSetting(m_documento.tipo, QString::fromUtf16(opcion.clave), u"0"_s)
                    == u"1"_s);
    };
    if (primeras) {
        cargar(opcionesPrimeras);
        const int desglose = registro.GetSetting(AjusteMostrarDesglose(m_documento.tipo)).toInt();
        OptDesglose[desglose >= 0 && desglose <= 2 ? desglose : 0]->setChecked(true);
        cargar(opcionesPedidoPago);
        return;
    }
    cargar(opcionesSegundas);
    Dato[15]->setText(registro.GetSetting(AjusteCliente(m_documento.tipo)));
}

void FrmDocumentos::AjustarTituloYFolio()
{
    modModulo::ImportesPago[0] = 0;
    LblEstadoDocumento->clear();
    CmbMoneda->setEditText(QString());
    FoliosDocumento().Manual.clear();
    Folio_Documento->setText(
        FoliosDocumento().FolioDelDocumento(m_documento.tipo, m_documento.Tabla()));
    ListarSeriesFolio(m_documento.tipo, m_documento.Tabla());
    const ::TipoDocumento* tipo = BuscarTipoDocumento(m_documento.tipo);
    if (tipo && tipo->titulo)
        setWindowTitle(*tipo->titulo);
}

void FrmDocumentos::ListarSeriesFolio(const QString& tipo, const QString& tabla)
{
    CmbFolio_Documento->clear();
    if (const std::optional<QStringList> series = m_datos->ListarSeriesFolio(tipo, tabla))
        CmbFolio_Documento->addItems(*series);
}

void FrmDocumentos::NumeroDeFolio()
{
    QString prefijo;
    if (!m_documento.noDocumento.isEmpty()) {
        if (const auto guardado =
                m_datos->LeerFolioYControl(m_documento.Tabla(), m_documento.noDocumento)) {
            m_documento.origen.numeroControl = guardado->control;
            Folio_Documento->setText(guardado->folio);
        }
        prefijo = u"Consultando Documento ("_s;
    } else {
        // A new document gets its control number when the save takes it, inside the save's
        // unit of work; one taken here would be spent on a document never saved.
        const QString manual = FoliosDocumento().Manual;
        Folio_Documento->setText(!manual.isEmpty() ? manual
                                                   : FoliosDocumento().FolioDelDocumento(
                                                       m_documento.tipo, m_documento.Tabla()));
        prefijo = u"Documento ("_s;
    }
    QString titulo = prefijo + m_documento.tipo + u" : "_s + Folio_Documento->text() + u")"_s;
    if (!m_documento.origen.numeroControl.isEmpty())
        titulo += u"-(Grupo : "_s + m_documento.origen.numeroControl + u")"_s;
    setWindowTitle(titulo);
    modModulo::Principal.PonerPanel(2, m_documento.tipo + u":  "_s + Folio_Documento->text());
}

void FrmDocumentos::Maximoproductos()
{
    if (const std::optional<int> limite =
            m_datos->LimiteLineas(m_documento.tipo, ImpresionDocumento))
        MaximoLineas = static_cast<qint16>(*limite);
}

void FrmDocumentos::LimpiarDocumento()
{
    if (!Cargando) {
        ConjuntoLineas(m_conexion).Descartar(m_documento.folioTabla);
        m_documento.folioTabla = u"0"_s;
        if (DataProductos)
            DataProductos->Leer(m_documento.folioTabla);
    }
    AjustarTituloYFolio();
    if (ChkDocumento->isChecked())
        CargarPermisos();
    ActualizarDataProductos();
    CmbObservaciones->setEditText(QString());
    TxtNoCuenta->clear();
    CmbFormaPago->setEditText(u"Efectivo"_s);
    m_documento.origen.folioOrigen.clear();
    m_documento.origen.documentoOrigen.clear();
    m_documento.origen.tablaOrigen.clear();
    m_documento.origen.numeroControl.clear();
    m_documento.noDocumento.clear();
    CondicionAnterior.clear();
    m_documento.modificado = false;
    modModulo::RestablecerBarraEstado();
    ReentrarPestana();
    if (!Dato[15]->text().isEmpty() || ChkConservarCliente->isChecked()) {
        TxtBuscar->setText(Dato[15]->text());
        ActualizarDataProductos();
    } else {
        TxtBuscar->setFocus();
    }
}

void FrmDocumentos::AplicarDisenoGrilla()
{
    if (!DataProductos)
        return;
    OpcionesGrilla opciones;
    opciones.tipo = m_documento.tipo;
    opciones.documentoOrigen = m_documento.origen.documentoOrigen;
    opciones.bloquearPrecios = ChkColumnaPrecios->isChecked();
    opciones.modificarDescuentos = ChkDescuentos->checkState() != Qt::Unchecked;
    opciones.decCant = modModulo::DecCant;
    opciones.decMoneda = modModulo::DecMoneda;
    opciones.decPorc = modModulo::DecPorc;
    for (int i = 0; i < DataProductos->columnCount(); ++i)
        opciones.anchosActuales.append(PixelesATwipsX(*Grilla, Grilla->columnWidth(i)));
    opciones.altoActual = PixelesATwipsY(*Grilla, Grilla->verticalHeader()->defaultSectionSize());

    const DisenoGrilla diseno = DisenarGrilla(opciones);
    // The sizes laid out here are not the user's: the resize handlers must not store them.
    const QScopedValueRollback disenando(m_disenandoGrilla, true);
    QList<bool> bloqueadas;
    QStringList formatos;
    for (qsizetype i = 0; i < diseno.columnas.size(); ++i) {
        const ColumnaGrilla& columna = diseno.columnas.at(i);
        bloqueadas.append(columna.bloqueada);
        formatos.append(columna.formato);
        Grilla->setColumnWidth(static_cast<int>(i), TwipsAPixelesX(*Grilla, columna.ancho));
        Grilla->setColumnHidden(static_cast<int>(i), !columna.visible);
    }
    DataProductos->PonerDiseno(bloqueadas, formatos);
    if (diseno.altoFila > 0)
        Grilla->verticalHeader()->setDefaultSectionSize(TwipsAPixelesY(*Grilla, diseno.altoFila));
}

void FrmDocumentos::FormatearGrillaLineas()
{
    ConjuntoLineas(m_conexion).BorrarSinConjunto();
    if (DataProductos)
        DataProductos->Releer();
    AplicarDisenoGrilla();
    MostrarTotales();
}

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
    if (fila > 0 && fila <= DataProductos->rowCount())
        Grilla->setCurrentIndex(DataProductos->index(fila - 1, columna == 0 ? 1 : columna));
}

void FrmDocumentos::MostrarTotales()
{
    if (const auto resumen = ImpuestosDocumento(m_conexion).MostrarTotales(OpcionesTotales()))
        MostrarResumen(*resumen);
}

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
    m_documento.desglose.DesgloseIeps = resumen.Desglose.DesgloseIeps;
    m_documento.desglose.DesgloseIva = resumen.Desglose.DesgloseIva;
}

void FrmDocumentos::MostrarDesglose()
{
    if (!TxtTotales[2])
        return;
    const bool conImpuestos = !OptDesglose[0]->isChecked();
    for (int i : {2, 3}) {
        LblTotales[i]->setVisible(conImpuestos);
        TxtTotales[i]->setVisible(conImpuestos);
    }
}

void FrmDocumentos::MostrarImpresion()
{
    BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual();
    if (!barras)
        return;
    barras->PonerImpresora(ImpresoraDocumento);
    barras->PonerEstilo(ImpresionDocumento);
    barras->PonerCopias(QString::number(CopiasDocumento));
}

void FrmDocumentos::Activar()
{
    MostrarImpresion();
    if (EnlacePresentador::Atender())
        ActualizarDataProductos();
}

void FrmDocumentos::CargarDocumento(const QString& noDocumento, const QString& tabla)
{
    if (AlCargarDocumento)
        AlCargarDocumento(noDocumento, tabla);
    // A saved document shows its own folio and control number.
    if (!noDocumento.isEmpty() && !m_documento.noDocumento.isEmpty())
        NumeroDeFolio();
}

void FrmDocumentos::ImportarDocumento()
{ }

void FrmDocumentos::CargarCFDI()
{ }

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

void FrmDocumentos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_activacionConectada)
        return;
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        m_activacionConectada = true;
        connect(marco, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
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

void FrmDocumentos::ReacomodarControles()
{
    const auto x = [this](int twips) { return TwipsAPixelesX(*this, twips); };
    const auto y = [this](int twips) { return TwipsAPixelesY(*this, twips); };
    const int ancho = PixelesATwipsX(*this, width());
    const int alto = PixelesATwipsY(*this, height());

    FrmCliente[0]->setGeometry(0, 0, width(), y(altoBarra));
    TabStrip2->setGeometry(x(120), y(altoBarra), x(ancho - 240), y(altoPestanas));
    const int arribaMarcos = altoBarra + altoPestanas;
    const int pestana = m_marcoMostrado;
    for (int i = 1; i <= 7; ++i) {
        // The "Documento" frame stays at the left, under the "Cliente" frame's empty corner;
        // the other frames cover it, and a covered frame takes no focus.
        const bool cubierto = i == 6 && pestana != 0 && pestana != 1 && pestana != 6;
        const bool visible = i == 6 ? !cubierto : i == pestana;
        const int anchoMarco = i == 6 ? anchoDocumento : ancho - 480;
        FrmCliente[i]->setGeometry(x(visible ? izquierdaVisible : izquierdaOculta), y(arribaMarcos),
                                   x(anchoMarco), y(altoMarcos));
        FrmCliente[i]->setEnabled(visible && (i != 6 || m_documentoHabilitado));
    }
    FrmCliente[6]->raise();

    const int arribaGrilla = arribaMarcos + altoMarcos + 120;
    const int izquierdaTotales = ancho - anchoTotales - 200;
    Grilla->setGeometry(x(120), y(arribaGrilla), x(ancho - anchoTotales - 400),
                        y(alto - arribaGrilla - 600));
    GrillaBusqueda->setGeometry(TxtBuscar->geometry().left(), y(altoBarra), x(6000), y(2400));
    FrameTotales->setGeometry(x(izquierdaTotales), y(alto - altoTotales - 600), x(anchoTotales),
                              y(altoTotales));
    ImgProducto->setGeometry(x(izquierdaTotales), y(arribaGrilla), x(anchoTotales),
                             y(alto - arribaGrilla - altoTotales - 720));
}
