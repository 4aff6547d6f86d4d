// The counter-sale window: its controls, its one-time set-up, numbering, banners and closing.

#include "sales/FrmVentasMostrador.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/db/Conexion.h"
#include "core/imagenes/ImagenEmpresa.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "documents/BusquedaEmpresas.h"
#include "documents/CierreDocumento.h"
#include "documents/ComandosLinea.h"
#include "documents/ConjuntoLineas.h"
#include "documents/DatosVentanaDocumento.h"
#include "documents/DisenoGrilla.h"
#include "documents/ModeloLineas.h"
#include "sales/BannersMostrador.h"
#include "sales/BotonPintado.h"
#include "sales/FrmOpcionesVentasMostrador.h"
#include "sales/LeerBascula.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int columnaDescripcion = 2;
constexpr int anchoAnuncio = 220;
const QString seccionDoc = u"DOC"_s;
const QString tituloVentana = u"Ventas de Mostrador"_s;
const QString textoCierre = u"¿Deseas GUARDAR los cambios al documento?"_s;
const QString tituloCliente = u"Codigo de Cliente para Ventas de Mostrador"_s;
const QString textoCliente = u"Debe indicar el codigo del cliente: ''Ventas de Mostrador''.\r\n"
                             "Si no lo sabe, puede consultarlo en el catalogo de ''Clientes''.\r\n"
                             "Si no existe, debe crearlo en el catalogo de ''Clientes''"_s;
const QString tipTxtProducto =
    u"Escribe la \"Cantidad\" despues el simbolo \"*\" y por ultimo el \"Codigo\" del articulo. "
    "Ejem. 3*00153"_s;

// The option buttons are drawn here: a plain one and its highlighted form.
QPixmap PintarBoton(const QString& texto, bool resaltado)
{
    return PintarBotonMostrador(120, 40, texto, resaltado);
}

} // namespace

// Only builds the controls and registers the commands; nothing of the sale is read until `Activar`
// runs. Without a scale reader given, the window makes its own `LeerBascula`.
FrmVentasMostrador::FrmVentasMostrador(Conexion& conexion, std::unique_ptr<LectorBascula> bascula,
                                       QWidget* parent)
    : QWidget(parent)
    , m_conexion(conexion)
    , m_datos(std::make_unique<DatosVentanaDocumento>(conexion))
    , m_bascula(bascula ? std::move(bascula) : std::make_unique<LeerBascula>())
{
    setWindowTitle(tituloVentana);
    ConstruirControles();
    DefinirComando(Comando::ModificarExistencias, u"FrmModificarExistencias"_s,
                   [this] { ModificarExistencias(); });
    DefinirComando(Comando::RegistrarSeries, VentanaSeries, [this] { RegistrarSeries(); });
    DefinirComando(Comando::RegistrarPedimentos, VentanaPedimentos,
                   [this] { RegistrarPedimentos(); });
    DefinirComando(Comando::Registro, [this] { Registro(); });
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    DefinirComando(Comando::PropiedadesImpresion, [this] { PropiedadesImpresion(); });
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { GuardarImpr(); });
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
}

FrmVentasMostrador::~FrmVentasMostrador() = default;

void FrmVentasMostrador::ConstruirControles()
{
    // Tracking delivers mouse moves with no button pressed. It is set widget by widget, so the
    // picture buttons below need it too.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(24, 60, 110));
    setPalette(fondo);

    EtiEmpresa = new QLabel(this);
    QFont fuenteEmpresa = EtiEmpresa->font();
    fuenteEmpresa.setPointSize(16);
    fuenteEmpresa.setBold(true);
    EtiEmpresa->setFont(fuenteEmpresa);
    EtiEmpresa->setStyleSheet(u"color: white;"_s);
    ImgMPL = new QLabel(this);
    ImgMPL->setFixedSize(160, 60);
    ImgMPL->setScaledContents(true);

    // Each option button is a pair of labels, plain and highlighted, with the highlighted one
    // hidden at first. Index 0 is "Opciones" and 1 is "Registrar". Only the plain label goes into
    // a layout below, so the highlighted one has to be positioned by hand.
    for (int i = 0; i < 2; ++i) {
        const QString texto = i == 0 ? u"Opciones"_s : u"Registrar"_s;
        ImgBotonArriba[i] = new QLabel(this);
        ImgBotonArriba[i]->setPixmap(PintarBoton(texto, false));
        ImgBotonArriba[i]->setFixedSize(120, 40);
        ImgBotonSobre[i] = new QLabel(this);
        ImgBotonSobre[i]->setPixmap(PintarBoton(texto, true));
        ImgBotonSobre[i]->setFixedSize(120, 40);
        ImgBotonSobre[i]->setCursor(Qt::PointingHandCursor);
        ImgBotonSobre[i]->hide();
        for (QLabel* imagen : {ImgBotonArriba[i], ImgBotonSobre[i]}) {
            imagen->setMouseTracking(true);
            imagen->installEventFilter(this);
        }
    }

    TxtProducto = new QLineEdit(this);
    QFont fuenteEntrada = TxtProducto->font();
    fuenteEntrada.setPointSize(18);
    fuenteEntrada.setBold(true);
    TxtProducto->setFont(fuenteEntrada);
    TxtProducto->setAlignment(Qt::AlignCenter);
    TxtProducto->setToolTip(tipTxtProducto);
    TxtProducto->installEventFilter(this);
    EtiError = new QLabel(this);
    EtiError->setStyleSheet(u"color: red; font-weight: bold;"_s);

    DataArticulos = new ModeloLineas(m_conexion, m_estado.NombreDocumento(), this);
    Grilla = new QTableView(this);
    Grilla->setModel(DataArticulos);
    Grilla->installEventFilter(this);
    GrillaBusqueda = new QTableView(this);
    GrillaBusqueda->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrillaBusqueda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrillaBusqueda->installEventFilter(this);
    // A hidden widget takes no room in the layout, so the lines have the whole centre until the
    // search results are shown; both grids then share it equally, having the same stretch.
    GrillaBusqueda->hide();

    const auto etiqueta = [this](const QString& inicial) {
        auto* lbl = new QLabel(inicial, this);
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl->setStyleSheet(u"color: white; font-size: 14pt; font-weight: bold;"_s);
        return lbl;
    };
    LblSubtotal = etiqueta(u"0.00"_s);
    LblDescuento = etiqueta(u"0.00"_s);
    LblTotal = etiqueta(u"0.00"_s);
    LblPuntos = etiqueta(u"0"_s);
    LblArticulos = etiqueta(u"0"_s);
    TxtObservaciones = new QTextEdit(this);
    TxtObservaciones->setFixedHeight(48);

    Image1 = new QLabel(this);
    Image2 = new QLabel(this);
    Image3 = new QLabel(this);
    for (QLabel* banner : {Image1, Image2, Image3}) {
        // No room until a banner has a picture (`CargarImagenes`).
        banner->setFixedWidth(0);
        banner->setMinimumHeight(200);
        banner->setScaledContents(true);
    }
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &FrmVentasMostrador::RotarImagenes);
    Timer1->start();

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(ImgMPL);
    arriba->addWidget(EtiEmpresa, 1);
    arriba->addWidget(ImgBotonArriba[0]);

    auto* entrada = new QGridLayout;
    entrada->addWidget(TxtProducto, 0, 0);
    // The error line takes the place of the registration picture while it shows.
    entrada->addWidget(ImgBotonArriba[1], 0, 1);
    entrada->addWidget(EtiError, 0, 1);
    entrada->setColumnStretch(0, 1);

    auto* totales = new QGridLayout;
    const std::pair<QString, QLabel*> filas[] = {
        {u"Artículos:"_s, LblArticulos}, {u"Puntos:"_s, LblPuntos}, {u"Subtotal:"_s, LblSubtotal},
        {u"Descuento:"_s, LblDescuento}, {u"Total:"_s, LblTotal},
    };
    // Titles go in even columns and values in the odd ones after them: the total, i = 4, uses
    // columns 8 and 9.
    for (int i = 0; i < int(std::size(filas)); ++i) {
        auto* titulo = new QLabel(filas[i].first, this);
        titulo->setStyleSheet(u"color: white;"_s);
        totales->addWidget(titulo, 0, 2 * i);
        totales->addWidget(filas[i].second, 0, 2 * i + 1);
    }

    auto* centro = new QVBoxLayout;
    centro->addLayout(entrada);
    centro->addWidget(Grilla, 1);
    centro->addWidget(GrillaBusqueda, 1);
    centro->addLayout(totales);
    centro->addWidget(TxtObservaciones);

    // The three banners share one cell, so they lie on top of each other and `RotarImagenes` picks
    // the one to show.
    auto* banners = new QGridLayout;
    banners->addWidget(Image1, 0, 0);
    banners->addWidget(Image2, 0, 0);
    banners->addWidget(Image3, 0, 0);

    auto* medio = new QHBoxLayout;
    medio->addLayout(centro, 1);
    medio->addLayout(banners);

    auto* principal = new QVBoxLayout(this);
    principal->addLayout(arriba);
    principal->addLayout(medio, 1);

    ConectarGrillas();
}

// Runs the set-up once, however many activations arrive. `VentanaIniciada` stops those that come
// after it and `m_iniciando` those that come while it is still running.
void FrmVentasMostrador::Activar()
{
    if (m_estado.VentanaIniciada == 1 || m_iniciando)
        return;
    // The offer and the input box let events run: an activation meanwhile starts nothing.
    m_iniciando = true;
    Iniciar();
    m_iniciando = false;
}

// The order matters: first the set of lines is chosen and loaded, then the settings are read, then
// the default customer, and last the folio. When that customer does not exist, the window never
// gets as far as the folio: it closes, after opening a successor if a code was given.
void FrmVentasMostrador::Iniciar()
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    m_estado.venta.TipoDocumento = u"venta"_s;
    m_estado.FormaDeVenta = usuario && usuario->Cobro.Crear != 0 ? 1 : 0;
    // "0" stands for no stored set of lines; `NuevaVenta` and `PermitirCierre` discard nothing
    // while it holds.
    m_estado.FolioTabla() = u"0"_s;
    m_estado.FolioTabla() =
        OfrecerRecuperacion(m_conexion, m_estado.NombreDocumento(), modModulo::EstadoDialogo);

    ActualizarDataArticulos();

    // The global qualifier is needed because this class has a method also called `Registro`, which
    // hides the settings class.
    const ::Registro registro;
    // Each font setting is optional. A missing family keeps the current one, a size that is not a
    // positive number is ignored, and an empty bold setting changes nothing; any bold text other
    // than "True" or "1" turns bold off.
    for (QTableView* grilla : {Grilla, GrillaBusqueda}) {
        QFont fuente = grilla->font();
        fuente.setFamily(registro.GetSetting(seccionDoc, u"FuenteGrilla"_s, fuente.family()));
        bool ok = false;
        const double tamano =
            registro.GetSetting(seccionDoc, u"TamañoGrilla"_s, QString()).toDouble(&ok);
        if (ok && tamano > 0)
            fuente.setPointSizeF(tamano);
        const QString negrita = registro.GetSetting(seccionDoc, u"NegritaGrilla"_s, QString());
        if (!negrita.isEmpty())
            fuente.setBold(negrita == u"True"_s || negrita == u"1"_s);
        grilla->setFont(fuente);
    }

    const QString seccion = m_estado.NombreDocumento();
    m_estado.ModificarDescuentos = usuario ? usuario->ModificarDescuentos : 0;
    // A stored text that gives no number leaves the field as it was; the same goes for `Impresion`
    // below.
    if (const std::optional<quint8> valor =
            NumeroDeDato(registro.GetSetting(seccion, u"ColumnaPrecios"_s, u"0"_s)))
        m_estado.ColumnaPrecios = *valor;
    m_estado.Impresora = registro.GetSetting(seccion, u"Impresora"_s, QString());
    if (const std::optional<quint8> valor =
            NumeroDeDato(registro.GetSetting(seccion, u"Impresion"_s, u"1"_s)))
        m_estado.Impresion = *valor;
    m_estado.Copias = registro.GetSetting(seccion, u"Copias"_s, u"1"_s);
    // Both calls use the fields just read: the first shows printer, style and copies in the bars,
    // the second looks up the line limit for that print style. They must stay after the settings.
    MostrarImpresion();
    Maximoproductos();

    m_estado.ClientePredeterminado =
        registro.GetSetting(seccion, u"ClientePredeterminado"_s, u"000"_s);
    m_estado.TipoDeDescuento = registro.GetSetting(seccion, u"TipoDeDescuento"_s, u"Porcentaje"_s);

    // False means that the query worked and found nobody with that code. A failed query does not
    // lead to the question.
    if (!LeerClientePredeterminado()) {
        const std::optional<QString> codigo =
            Dialogos::Actual().Entrada(textoCliente, tituloCliente, m_estado.ClientePredeterminado);
        // A set just adopted stays in the tables for a later opening.
        m_estado.FolioTabla() = u"0"_s;
        // With the folio back at "0", this reading takes the adopted lines out of the grid, and
        // the closing steps no longer point at their set.
        DataArticulos->Leer(m_estado.FolioTabla());
        // Set before closing, so that a later activation of this window cannot start the set-up
        // again.
        m_estado.VentanaIniciada = 1;
        if (!codigo || codigo->trimmed().isEmpty()) {
            // Without an answer the window closes rather than asking for ever.
            close();
            return;
        }
        // The field must change along with the registry: `Descargar` writes it back when this
        // window closes and would otherwise overwrite the answer with the old code.
        m_estado.ClientePredeterminado = *codigo;
        // The fresh window reads the code from the registry when it sets itself up.
        ::Registro().SaveSetting(seccion, u"ClientePredeterminado"_s, *codigo);
        // The successor runs its own set-up with the new code. If that code does not exist either,
        // the question appears again there.
        NuevaVenta();
        return;
    }

    EtiEmpresa->setText(BuscarDato(u"Empresa"_s).value_or(QString()));
    if (const std::optional<QString> logo = BuscarDato(u"ImgImpresiones"_s); logo)
        ImgMPL->setPixmap(QPixmap::fromImage(LeerImagenEmpresa(*logo)));
    CargarImagenes();

    // Reached only when no customer had to be asked for, so a window about to be replaced or
    // closed takes no folio.
    NumeroDeFolio();
    m_estado.VentanaIniciada = 1;
}

// Fills the sale's header with the default customer and sets the discount that goes with their
// payment condition. It returns true both when the customer was read and when the query failed, so
// true does not prove that the header was filled.
bool FrmVentasMostrador::LeerClientePredeterminado()
{
    BusquedaEmpresas busqueda(m_conexion, u"cliente"_s);
    const std::optional<QList<QVariantList>> filas =
        busqueda.Consultar(busqueda.PorCodigo(m_estado.ClientePredeterminado));
    // A failed query leaves the state as it was; only a missing customer is asked for.
    if (!filas)
        return true;
    if (filas->isEmpty())
        return false;
    // Fields are taken by position, so these indexes must follow the column order of the
    // `PorCodigo` query. The code is copied back from the row and used for the second read below.
    const QVariantList& fila = filas->first();
    EncabezadoDocumento& cliente = m_estado.venta.encabezado;
    cliente.CodigoEmpresa = fila.value(0).toString();
    cliente.telefono = fila.value(1).toString();
    cliente.condicion = fila.value(2).toString();
    cliente.nivelPrecio = fila.value(3).isNull() ? 0 : fila.value(3).toInt();
    cliente.nombreEmpresa = fila.value(4).toString();
    cliente.domicilio = fila.value(5).toString();
    // Payment form and account number come from this separate read; if it gives nothing, the
    // header keeps what it had in both.
    if (const std::optional<DatosEmpresa> datos = busqueda.Leer(cliente.CodigoEmpresa)) {
        cliente.formaPago = datos->formaPago;
        cliente.numeroCuenta = datos->numeroCuenta;
    }
    const std::optional<CondicionPago> condicion = LeerCondicionPago(m_conexion, cliente.condicion);
    // A condition that cannot be read counts as no discount, rather than keeping an earlier
    // percentage.
    m_estado.PorcentajeDescuento = condicion ? condicion->descuento : 0;
    return true;
}

// Loads up to three pictures; a path that is absent leaves its label untouched. What counts
// afterwards is whether a label really holds a picture, so a path whose image comes back null does
// not open the column.
void FrmVentasMostrador::CargarImagenes()
{
    const std::array<std::optional<QString>, 3> rutas = LeerBanners(m_conexion);
    QLabel* const banners[] = {Image1, Image2, Image3};
    for (size_t i = 0; i < rutas.size(); ++i)
        if (rutas[i])
            banners[i]->setPixmap(QPixmap::fromImage(LeerImagenEmpresa(*rutas[i])));
    // Without any picture the lines take the banners' column too.
    const bool conAnuncios =
        !Image1->pixmap().isNull() || !Image2->pixmap().isNull() || !Image3->pixmap().isNull();
    // All three get the same width even if only one has a picture, because they share a cell and
    // take turns in it.
    for (QLabel* banner : {Image1, Image2, Image3})
        banner->setFixedWidth(conAnuncios ? anchoAnuncio : 0);
}

void FrmVentasMostrador::RotarImagenes()
{
    // `isVisibleTo` looks at each label's own hidden state, so the turn advances correctly even
    // while the window itself is not on screen. At the first tick no label has been hidden yet:
    // Image3 counts as shown and the turn passes to Image1, then to 2, 3 and 1 again.
    QLabel* siguiente = Image3->isVisibleTo(this) ? Image1
        : Image1->isVisibleTo(this)               ? Image2
                                                  : Image3;
    for (QLabel* banner : {Image1, Image2, Image3})
        banner->setVisible(banner == siguiente);
}

// Copies this window's printer, style and copies to the shared print bars; without bars registered
// there is nothing to update.
void FrmVentasMostrador::MostrarImpresion()
{
    BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual();
    if (!barras)
        return;
    barras->PonerImpresora(m_estado.Impresora);
    barras->PonerEstilo(m_estado.Impresion);
    barras->PonerCopias(m_estado.Copias);
}

// The limit depends on the document type and the print style, so it has to be looked up again
// whenever `Impresion` changes.
void FrmVentasMostrador::Maximoproductos()
{
    const std::optional<int> limite =
        m_datos->LimiteLineas(m_estado.NombreDocumento(), m_estado.Impresion);
    // The field is a single byte: a limit of 300 would be stored as 44. No limit, or one out of
    // range, leaves the earlier value.
    if (limite && *limite >= 0 && *limite <= 255)
        m_estado.MaximoArticulos = static_cast<quint8>(*limite);
}

// Gives the sale its number and shows it. The folio object is made once and kept, so its control
// number and any manual folio survive later calls.
void FrmVentasMostrador::NumeroDeFolio()
{
    if (!m_estado.Folios)
        m_estado.Folios = std::make_unique<clsObtenerFolios>(m_conexion);
    clsObtenerFolios& folios = *m_estado.Folios;
    // The control number is looked up only while it is empty; repeated calls keep the same one.
    if (folios.Control.isEmpty())
        folios.Control = folios.ControlDelDocumento();
    // A manual folio wins over the one looked up for the document type. With "A15" typed by hand,
    // that text goes to the header, the status panel and the title, and `FolioDelDocumento` is not
    // called.
    folios.Asignado = !folios.Manual.isEmpty()
        ? folios.Manual
        : folios.FolioDelDocumento(m_estado.NombreDocumento(), u"documentoventa"_s);
    m_estado.venta.encabezado.folio = folios.Asignado;
    m_estado.venta.encabezado.folioManual = folios.Manual;
    m_estado.venta.origen.NumeroControl = folios.Control;
    modModulo::Principal.PonerPanel(2, u"FOLIO:  "_s + folios.Asignado);
    setWindowTitle(tituloVentana + u" (Venta : "_s + folios.Asignado + u")"_s);
}

// Brings the screen into line with the set in `FolioTabla`, so that field must be set first. It
// also ends any product search by hiding its grid, and returns the focus to the entry box, ready
// for the next article.
void FrmVentasMostrador::ActualizarDataArticulos()
{
    CalcularTotales();
    DataArticulos->Leer(m_estado.FolioTabla());
    AplicarDisenoGrilla();
    GrillaBusqueda->hide();
    TxtProducto->setFocus();
}

// Passes the grid's present sizes and the user's restrictions to `DisenarGrilla`, then applies the
// layout it returns. The layout works in twips and the grid in pixels, so sizes are converted on
// the way in and again on the way out.
void FrmVentasMostrador::AplicarDisenoGrilla()
{
    OpcionesGrilla opciones;
    opciones.tipo = m_estado.NombreDocumento();
    opciones.bloquearPrecios = m_estado.ColumnaPrecios != 0;
    opciones.modificarDescuentos = m_estado.ModificarDescuentos != 0;
    opciones.decCant = modModulo::DecCant;
    opciones.decMoneda = modModulo::DecMoneda;
    opciones.decPorc = modModulo::DecPorc;
    for (int i = 0; i < DataArticulos->columnCount(); ++i)
        opciones.anchosActuales.append(PixelesATwipsX(*Grilla, Grilla->columnWidth(i)));
    opciones.altoActual = PixelesATwipsY(*Grilla, Grilla->verticalHeader()->defaultSectionSize());

    DisenoGrilla diseno = DisenarGrilla(opciones);
    // Lines are made from the entry box only: the code is never typed into the grid.
    if (diseno.columnas.size() > 1)
        diseno.columnas[1].bloqueada = true;
    // Raised around the size changes below because the headers emit their resize signals at once;
    // it tells a change made here from a column dragged by the user. It must be lowered again
    // before leaving.
    m_disenandoGrilla = true;
    QList<bool> bloqueadas;
    QStringList formatos;
    for (qsizetype i = 0; i < diseno.columnas.size(); ++i) {
        const ColumnaGrilla& columna = diseno.columnas.at(i);
        bloqueadas.append(columna.bloqueada);
        formatos.append(columna.formato);
        Grilla->setColumnWidth(int(i), TwipsAPixelesX(*Grilla, columna.ancho));
        Grilla->setColumnHidden(int(i), !columna.visible);
    }
    // The description takes the width the other columns leave, so the grid fills the window.
    if (diseno.columnas.size() > columnaDescripcion)
        Grilla->horizontalHeader()->setSectionResizeMode(columnaDescripcion, QHeaderView::Stretch);
    // The model gets the locks and formats by column index, so both lists need one entry for each
    // column, hidden ones included.
    DataArticulos->PonerDiseno(bloqueadas, formatos);
    if (diseno.altoFila > 0)
        Grilla->verticalHeader()->setDefaultSectionSize(TwipsAPixelesY(*Grilla, diseno.altoFila));
    m_disenandoGrilla = false;
}

// Replaces this window with a fresh one instead of clearing it. The set of lines is discarded
// first, so that the `close` at the end finds no lines and does not ask whether to save.
void FrmVentasMostrador::NuevaVenta()
{
    if (m_estado.FolioTabla() != u"0"_s)
        ConjuntoLineas(m_conexion).Descartar(m_estado.FolioTabla());
    DataArticulos->Releer();
    // This amount is shared by the whole program, so it is cleared before the next window opens
    // and not after.
    modModulo::ImportesPago[0] = 0;
    // Counted before opening, so that the new window is already included while it sets itself up;
    // a failed opening takes the count back. This window closes in either case.
    ++modModulo::DocumentosAbiertos;
    if (!RegistroVentanas::Abrir(u"FrmVentasMostrador"_s))
        --modModulo::DocumentosAbiertos;
    close();
}

// Decides whether the window may close, and what becomes of its lines. False keeps it open: after
// "Cancelar", or after "Sí" when the sale does not pass `ValidarVenta`. Every other path returns
// true.
bool FrmVentasMostrador::PermitirCierre()
{
    // A copy, so the set discarded at the end is the one that was open when the close began, even
    // if saving changes the field.
    const QString folio = m_estado.FolioTabla();
    const auto descartar = [&] {
        if (folio != u"0"_s)
            ConjuntoLineas(m_conexion).Descartar(folio);
        // From now on a close from its title bar unloads the options dialog.
        if (FrmOpcionesVentasMostrador* opciones = FrmOpcionesVentasMostrador::Existente())
            opciones->Cerrar = 1;
    };
    // If the lines cannot be counted, they are assumed to exist: the user is asked, and nothing is
    // discarded unseen.
    if (!m_datos->ConjuntoConLineas(folio).value_or(true)) {
        descartar();
        return true;
    }
    switch (MsgBox(textoCierre, Botones::SiNoCancelar, Icono::Pregunta, u"Aviso"_s)) {
    case Respuesta::Si:
        if (!ValidarVenta())
            return false;
        // A save abandoned (the tender dialog cancelled) keeps the set for a later opening.
        if (GuardarVenta(0))
            descartar();
        // Reached whether or not the sale was saved; the difference is only that an abandoned save
        // leaves the set undiscarded.
        return true;
    case Respuesta::No: descartar(); return true;
    default: return false;
    }
}

// Stores the settings that `Iniciar` reads back, under the same section and keys; a key renamed in
// one place must be renamed in the other.
void FrmVentasMostrador::Descargar()
{
    ::Registro registro;
    const QString seccion = m_estado.NombreDocumento();
    registro.SaveSetting(seccion, u"ClientePredeterminado"_s, m_estado.ClientePredeterminado);
    registro.SaveSetting(seccion, u"TipoDeDescuento"_s, m_estado.TipoDeDescuento);
    GuardarImpresionDelTipo(seccion);
    // `DocumentosAbiertos` stops counting the window when it is destroyed.
}

void FrmVentasMostrador::closeEvent(QCloseEvent* evento)
{
    // A second close event after an accepted one passes straight through, without asking again or
    // writing the settings twice.
    if (m_descargada) {
        evento->accept();
        return;
    }
    if (!PermitirCierre()) {
        evento->ignore();
        return;
    }
    // Set only once the close is permitted. Setting it earlier would let the next attempt after a
    // "Cancelar" skip the question.
    m_descargada = true;
    Timer1->stop();
    Descargar();
    evento->accept();
}

// Arranges for `Activar` to run, either when the MDI frame becomes active or through a queued
// call. Both can happen for the same window; the checks in `Activar` make the later one harmless.
void FrmVentasMostrador::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The window may be shown several times, but the frame is connected only once; a second
    // connection would call `Activar` twice for each activation. While there is no frame the flag
    // stays down, and a later show tries again.
    if (!m_activacionConectada) {
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            m_activacionConectada = true;
            connect(marco, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                        // Only the step from inactive to active counts. Maximising a frame that is
                        // already active also emits this signal, with the active flag in both
                        // states, and is ignored.
                        if (ahora.testFlag(Qt::WindowActive) && !antes.testFlag(Qt::WindowActive))
                            Activar();
                    });
        }
    }
    // Shown alone (no frame) it is active at once; after the opener has returned.
    if (m_estado.VentanaIniciada == 0)
        QMetaObject::invokeMethod(this, &FrmVentasMostrador::Activar, Qt::QueuedConnection);
}
