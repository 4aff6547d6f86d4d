/*
 * Runs a product window in which moving through a list loads one product into a tabbed detail
 * view. The constructor builds the widgets and clears the detail, but the list query waits for the
 * first activation, which builds the query, fills the grid and loads its first row. After that, a
 * row change or Enter in the code box goes through CargarProducto, which empties the boxes, reads
 * the product and spreads its columns over them. An application-wide event filter decides what
 * Enter does from the typing marks kept here and in the field link. Flags hold back steps that
 * must run once, or row changes made by the code itself.
 */
#include "catalogs/FrmProductos.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include "catalogs/ControlesCatalogo.h"
#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/EstiloCeros.h"
#include "catalogs/FrmBuscaProducto.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/SiguienteCodigo.h"
#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/TeclasNavegacion.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

namespace {

// A box of the detail view: its caption, the column it shows (none for the two mirrors), the
// tab it stands on, its longest text (0: no limit) and whether it stands beside the box before.
struct CampoDetalle
{
    // Index in Dato and key in the field link, not the position in the table: rows appear on a tab
    // in table order, so box 9 comes before box 8.
    int indice;
    QString etiqueta;
    QString columna;
    int tab;
    int limite = 0;
    bool alLado = false;
};

// Built once, on first use, and read both by ConstruirMarcos to make the boxes and by
// MostrarProducto to fill them. Clearing is separate: Borrar_datos lists the indices itself, so a
// new entry has to be added there too.
const QList<CampoDetalle>& Campos()
{
    // An entry marked to stand beside must directly follow the box it joins on the same tab, as 8
    // follows 9. ConstruirMarcos also adds further rows right after 3, 5 and 20, so moving those
    // entries moves these rows with them.
    static const QList<CampoDetalle> campos{
        {0, u"Cod. de Barras:"_s, u"C_barras_producto"_s, 1, 18},
        {1, u"Nombre:"_s, u"Nombre_producto"_s, 1, 70},
        {2, u"Existencias:"_s, u"Existencias_producto"_s, 1},
        {3, u"Exist. :"_s, u"Verificador_producto"_s, 1},
        {5, u"Precio 5:  $"_s, u"P5_producto"_s, 1},
        {7, u"Precio 1 (Costo):       $"_s, u"P1_producto"_s, 2},
        {9, u"Precio 2:                   $"_s, u"P2_producto"_s, 2},
        {8, u"%"_s, u"Porc2_producto"_s, 2, 0, true},
        {11, u"Precio 3:                   $"_s, u"P3_producto"_s, 2},
        {10, u"%"_s, u"Porc3_producto"_s, 2, 0, true},
        {13, u"Precio 4:                   $"_s, u"P4_producto"_s, 2},
        {12, u"%"_s, u"Porc4_producto"_s, 2, 0, true},
        {15, u"Precio 5:                   $"_s, QString(), 2},
        {14, u"%"_s, u"Porc5_producto"_s, 2, 0, true},
        {4, u"U. Medida :"_s, u"U_medida_producto"_s, 4},
        {6, u"Cont. / Unid. :"_s, u"Contenido_producto"_s, 4},
        {16, u"Tipo de Unid. :"_s, u"T_unidad_producto"_s, 4},
        {17, u"Ubicación :"_s, u"Ubicacion_producto"_s, 4},
        {18, u"Min. Seguridad :"_s, u"Min_seguridad_producto"_s, 4},
        {23, u"Maximos:"_s, u"Maximos_producto"_s, 4},
        {24, u"Punto Reorden :"_s, u"Reorden_producto"_s, 4},
        {25, u"Min. Compra :"_s, u"Min_Compra_producto"_s, 4},
        {19, u"Desc. %"_s, u"Descuento_producto"_s, 4},
        {20, u"Puntos :"_s, u"Puntos_producto"_s, 4},
        {21, u"Ultimo Costo :  $"_s, QString(), 5},
        {22, u"Costo Promedio :  $"_s, u"Costo_promedio_producto"_s, 5},
    };
    return campos;
}

// Left edges, in twips, of the tab frame shown and of those put out of view.
constexpr double izquierdaVisible = 360;
constexpr double izquierdaOculta = 7000;
constexpr double izquierdaGrilla = 5280;
constexpr double arribaGrilla = 120;

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
bool EsEnter(const QKeyEvent* tecla)
{
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// isAncestorOf is false for the widget itself, hence the separate equality test. A null on either
// side gives false.
bool Dentro(const QWidget* control, const QWidget* contenedor)
{
    return control && contenedor && (control == contenedor || contenedor->isAncestorOf(control));
}

} // namespace

FrmProductos::FrmProductos(Conexion& conexion, QWidget* parent)
    : QWidget(parent)
    , m_conexion(conexion)
    , m_productos(conexion)
    , m_fotos(conexion)
{
    setObjectName(u"FrmProductos"_s);
    setWindowTitle(u"Catálago de Productos"_s);
    ConstruirControles();
    // m_campos is an empty optional until ConstruirControles emplaces it, so this cannot come
    // earlier.
    m_campos->LimitarCajas();

    DefinirComando(Comando::Copiado, [this] { Copiado(); });
    DefinirComandosRegistro();

    // Loading the window.
    ListarClasificaciones(6);
    if (const std::optional<QString> intervalo = BuscarDato(u"IntervaloFotos"_s))
        Imagenes->TxtIntervalo->setText(*intervalo);
    // Work copies an earlier use left behind.
    for (int i = 0; i <= 5; ++i)
        for (const QString& extension : {u"jpg"_s, u"bmp"_s})
            QFile::remove(ArchivoImagen(i, extension));
    // Comes after the category list is filled, because it selects entry 0 of that box and an empty
    // list has no entry to select.
    Borrar_datos();
    // Starts without typing marks, so the first Enter moves between sections instead of counting
    // as the end of an edit.
    DejarDeEscribir();
}

FrmProductos::~FrmProductos()
{
    // Covers a window destroyed without being closed; after a close the m_descargada flag makes
    // this call do nothing.
    Descargar();
}

void FrmProductos::ConstruirControles()
{
    // Emplaced before any widget is made, since ConstruirMarcos creates most boxes through
    // m_campos and m_enlace.
    m_campos.emplace(*this, *this, m_conexion, ReglasProducto::Perfil::Catalogo,
                     modModulo::OmitirComando, [this](int tab) { MostrarMarco(tab); });
    // Borrowed from the object inside the optional: emplacing or resetting m_campos again would
    // leave this pointer dangling.
    m_enlace = &m_campos->Enlace();

    TabStrip2 = new QTabBar(this);
    TabStrip2->setObjectName(u"TabStrip2"_s);
    for (const QString& tab :
         {u"General"_s, u"Precios"_s, u"Clasificacion"_s, u"Especificacion"_s, u"Estadisticas"_s})
        TabStrip2->addTab(tab);
    // Small captions, so the five tabs fit the strip without scrolling.
    TabStrip2->setUsesScrollButtons(false);
    TabStrip2->setElideMode(Qt::ElideNone);
    TabStrip2->setStyleSheet(u"QTabBar::tab { padding: 3px 3px; font-size: 8pt; }"_s);
    // Connected only after the tabs are added: the first addTab makes a tab current and emits
    // currentChanged, which would reach MostrarMarco before the frames exist. The strip counts
    // from 0 and the frames from 1, hence the + 1.
    connect(TabStrip2, &QTabBar::currentChanged, this,
            [this](int indice) { MostrarMarco(indice + 1); });

    ConstruirMarcos();
    // Made after the boxes that use it, so it is deleted after them.
    m_estiloCeros = new EstiloCeros;
    m_estiloCeros->setParent(this);

    ConfiguracionGrilla configuracion;
    // Activar reads this same section, under key Col1, to learn whether the name column already
    // has a stored width, so the two names must agree.
    configuracion.seccionAnchos = u"AnchoCol_Productos"_s;
    configuracion.seccionAlto = u"AltoFila_Productos"_s;
    configuracion.altoEscribible = true;
    configuracion.disenoTrasOrden = true;
    configuracion.avisarErrorFiltro = true;
    configuracion.panelArticulos = true;
    configuracion.recargaConserva = true;
    configuracion.reglas.todoTextoEsTexto = true;
    Grilla = new GrillaLista(std::move(configuracion), this);
    Grilla->setObjectName(u"Grilla"_s);
    // The arrows move the focus out of the list, never its current row.
    Grilla->Tabla()->setTabKeyNavigation(false);
    if (MarcoPrincipal* principal = Servicio<MarcoPrincipal>::Actual())
        Grilla->PonerMenu(principal->MenuEdicion());
    // Bound to the present selection model. QTableView::setModel creates a new one, so replacing
    // the table's model would silently end this connection.
    connect(Grilla->Tabla()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) {
                // An invalid index means the list has lost its current row; the detail then stays
                // as it is.
                if (actual.isValid())
                    AlMoverFila();
            });

    // The arrows through the shared key preview; Enter is this window's own (`TeclaVentana`),
    // and the tab strip keeps its arrows while it has the focus.
    ExcepcionesTeclas excepciones;
    excepciones.enterPropio = {this};
    excepciones.flechasPropias = {TabStrip2};
    new TeclasNavegacion(this, std::move(excepciones));
    // Installed after the key preview, so this window sees Enter first.
    qApp->installEventFilter(this);

    // Needs the frames, the strip and the grid already built, because it ends in ColocarControles,
    // which places all of them.
    MostrarMarco(1);
    ColocarControles();
}

void FrmProductos::ConstruirMarcos()
{
    const QString titulos[] = {u"Datos Generales del Producto"_s, u"Precios del Producto"_s,
                               u"Clasificacion del Producto"_s, u"Especificaciones del Producto"_s,
                               u"Estadísticas del Producto"_s};
    // Six places so that tabs 1 to 5 index directly; place 0 stays unused.
    std::array<QGridLayout*, 6> rejillas{};
    std::array<int, 6> filas{};
    std::array<QWidget*, 6> ultimo{}; // the last control put on each tab
    for (int tab = 1; tab <= 5; ++tab) {
        Frame1[tab] = new QGroupBox(titulos[tab - 1], this);
        Frame1[tab]->setObjectName(u"Frame1_%1"_s.arg(tab));
        rejillas[tab] = new QGridLayout(Frame1[tab]);
        rejillas[tab]->setVerticalSpacing(2);
    }
    Frame1[6] = new QGroupBox(u"Imagenes del Producto"_s, this);
    Frame1[6]->setObjectName(u"Frame1_6"_s);
    Imagenes = new RanurasImagen(Frame1[6], 11);
    Imagenes->PonerCaptura(
        [this](RanurasImagen& ranuras) { FrmCapturaImagen::Mostrar(ranuras, this); });
    for (int i = 2; i <= RanurasImagen::ranuras; ++i)
        Imagenes->Img1[i]->hide();
    CmbImagen = Imagenes->CmbImagen;
    Frame1[0] = CamposProducto::MarcoAgregarImagen(*Imagenes, Frame1[6]);

    // Appends one caption and control to a tab and returns the caption, so that it can be hidden
    // together with its box. A normal control spans columns 1 to 3. On tab 2, box 9 takes row 1
    // and filas becomes 2; box 8 then works on row 2 - 1 = 1, where box 9 shrinks to column 1, the
    // "%" goes to column 2 and box 8 to column 3. The row count does not grow.
    const auto fila = [&](int tab, const QString& etiqueta, QWidget* control, bool alLado = false) {
        QLabel* rotulo = new QLabel(etiqueta, Frame1[tab]);
        control->setParent(Frame1[tab]);
        if (alLado) {
            // The box before gives up the columns this one takes.
            const int renglon = filas[tab] - 1;
            rejillas[tab]->removeWidget(ultimo[tab]);
            rejillas[tab]->addWidget(ultimo[tab], renglon, 1);
            rejillas[tab]->addWidget(rotulo, renglon, 2);
            rejillas[tab]->addWidget(control, renglon, 3);
        } else {
            rejillas[tab]->addWidget(rotulo, filas[tab], 0);
            rejillas[tab]->addWidget(control, filas[tab], 1, 1, 3);
            ++filas[tab];
        }
        ultimo[tab] = control;
        return rotulo;
    };
    CmbCodigo = ListaCatalogo(this, u"CmbCodigo"_s, true);
    fila(1, u"Código:"_s, CmbCodigo);
    m_enlace->AgregarControl(ReglasProducto::CmbCodigo, CmbCodigo);

    // Fixes the tab number and drops the returned caption, giving the two-argument callback that
    // CrearImpuestos and CrearClasificaciones take. It refers to the local fila, so it must not be
    // called after this function returns.
    const auto enTab = [&](int tab) {
        return [&fila, tab](const QString& etiqueta, QWidget* control) {
            fila(tab, etiqueta, control);
        };
    };
    for (const CampoDetalle& campo : Campos()) {
        QWidget* caja = m_campos->CrearDato(campo.indice, campo.limite, TwipsAPixelesY(*this, 600));
        // A control of another type gives null here and skips the read-only and width settings,
        // which apply to line edits alone. Boxes 2 and 3, the stock figures, can be read but not
        // typed in.
        if (auto* linea = qobject_cast<QLineEdit*>(caja)) {
            linea->setReadOnly(campo.indice == 2 || campo.indice == 3);
            if (campo.alLado)
                linea->setFixedWidth(TwipsAPixelesX(*this, 900));
        }
        EtiquetaDato[campo.indice] = fila(campo.tab, campo.etiqueta, caja, campo.alLado);
        // The rows that are not in the table are hung on the box just placed: taxes below box 3,
        // fractions below box 5, offer and long description below box 20.
        if (campo.indice == 3)
            m_campos->CrearImpuestos(enTab(1));
        if (campo.indice == 5)
            fila(1, QString(), m_campos->CrearFracciones());
        if (campo.indice == 20) {
            fila(4, u"Ofertado:"_s, m_campos->CrearOfertado());
            fila(4, u"Descripcion Avanzada:"_s,
                 m_campos->CrearDescripcion(TwipsAPixelesY(*this, 600)));
        }
    }
    // Index 0, 1, 2 stands for price 2, 3, 4; MostrarProducto uses the same i + 2 to find the
    // columns OtorgarP2 to OtorgarP4.
    for (int i = 0; i < 3; ++i)
        fila(2, u"A partir de (P%1):"_s.arg(i + 2), m_campos->CrearOtorgar(i, this));

    m_campos->CrearClasificaciones(enTab(3));
    CmbCategoria = ListaCatalogo(this, u"CmbCategoria"_s, true);
    fila(3, u"Categoria:"_s, CmbCategoria);

    Fecha = new QDateEdit(this);
    Fecha->setObjectName(u"Fecha"_s);
    Fecha->setCalendarPopup(true);
    Fecha->setDisplayFormat(u"dd/MM/yyyy"_s);
    fila(5, u"Fecha Ult. Entrada:"_s, Fecha);

    // filas holds the number of used rows, which is also the index of the first empty one. Giving
    // that row the stretch collects the spare height at the bottom and keeps the fields together
    // at the top.
    for (int tab = 1; tab <= 5; ++tab)
        rejillas[tab]->setRowStretch(filas[tab], 1);
}

// Works out every position again from fixed twip values and the current window size, so it can run
// at each resize and tab change without shifts adding up.
void FrmProductos::ColocarControles()
{
    const auto x = [this](double twips) { return TwipsAPixelesX(*this, twips); };
    const auto y = [this](double twips) { return TwipsAPixelesY(*this, twips); };
    TabStrip2->setGeometry(x(120), y(120), x(5040), TabStrip2->sizeHint().height());
    // QRect::bottom() is top + height - 1, so the + 1 gives the first pixel row below the strip.
    // The same holds for right() further down.
    const int arribaMarcos = TabStrip2->geometry().bottom() + 1;
    for (int tab = 1; tab <= 5; ++tab) {
        // Reads the enabled state that MostrarMarco sets, since isVisible() is false for all
        // children until the window itself is shown. The shown frame lands at 360 - 240 = 120
        // twips, in line with the strip; the others go to 7000 - 240 = 6760.
        const double izquierda = Frame1[tab]->isEnabled() ? izquierdaVisible : izquierdaOculta;
        Frame1[tab]->setGeometry(x(izquierda) - x(240), arribaMarcos, x(4920), y(6000));
    }
    Frame1[6]->setGeometry(x(120), arribaMarcos + y(6060), x(5040), y(2400));
    Imagenes->Img1[1]->setGeometry(x(120), y(300), x(735), y(735));
    // As wide as its caption needs in this font; the large picture takes what is left.
    const int anchoAgregar = std::max(x(2400), Frame1[0]->minimumSizeHint().width());
    Frame1[0]->setGeometry(x(960), y(240), anchoAgregar, y(2040));
    const int izquierdaImagen = std::max(x(3420), Frame1[0]->geometry().right() + 1 + x(60));
    Imagenes->Img2->setGeometry(izquierdaImagen, y(300),
                                std::min(x(1500), Frame1[6]->width() - izquierdaImagen - x(120)),
                                y(1980));
    // The list takes what the detail leaves; a window too small leaves it as it was.
    const int ancho = width() - x(5360);
    // Height left after 120 twips above the list and 600 below it. The width above works alike:
    // 5360 is the list's left edge, 5280, plus 80 on the right.
    const int alto = height() - y(arribaGrilla) - y(600);
    if (ancho > 0 && alto > 0)
        Grilla->setGeometry(x(izquierdaGrilla), y(arribaGrilla), ancho, alto);
}

// Reached from the strip's signal, from Enter in TeclaVentana and through the callback given to
// m_campos. A number outside 1 to 5 would hide all five frames.
void FrmProductos::MostrarMarco(int tab)
{
    for (int i = 1; i <= 5; ++i) {
        const bool visible = i == tab;
        Frame1[i]->setEnabled(visible);
        Frame1[i]->setVisible(visible);
    }
    if (TabStrip2->currentIndex() != tab - 1) {
        // Moving the strip emits currentChanged, which would call this method again from inside
        // itself.
        const QSignalBlocker bloqueo(TabStrip2);
        TabStrip2->setCurrentIndex(tab - 1);
    }
    ColocarControles();
}

// The first field of each tab is named by hand, so a new order in Campos has to be repeated here.
// Tabs 1 and 3 begin with controls outside the Dato array, and any other number gives null, which
// the callers test.
QWidget* FrmProductos::PrimerCampo(int tab) const
{
    switch (tab) {
    case 1: return CmbCodigo;
    case 2: return Dato[7];
    case 3: return CmbGrupo;
    case 4: return Dato[4];
    case 5: return Dato[21];
    default: return nullptr;
    }
}

QWidget* FrmProductos::ControlDato(int indice) const
{
    return indice >= 0 && indice < int(Dato.size()) ? Dato[indice] : nullptr;
}

QString FrmProductos::TextoDato(int indice) const
{
    return m_enlace->Texto(indice);
}

// Two marks are joined: TeclaVentana sets the one for the code box, while the field link keeps the
// one for the other fields.
bool FrmProductos::EscribiendoDato() const
{
    return m_escribiendoCodigo || m_enlace->Escribiendo();
}

void FrmProductos::DejarDeEscribir()
{
    m_escribiendoCodigo = false;
    m_enlace->DejarDeEscribir();
}

// Qt sends a show event each time the window appears again; the flag keeps the activation signal
// connected once, so Activar does not run twice per activation.
void FrmProductos::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_activacionConectada)
        return;
    m_activacionConectada = true;
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        connect(marco, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    // Reacts only when the active state is gained. Maximising a window that is
                    // already active also changes its state, but must not activate it again.
                    if (ahora.testFlag(Qt::WindowActive) && !antes.testFlag(Qt::WindowActive))
                        Activar();
                });
        // The frame may have become active before the connection was made, and no further signal
        // would report that.
        if (marco->isActiveWindow() || marco->windowState().testFlag(Qt::WindowActive))
            Activar();
    } else {
        // Shown on its own (no main window): it is active once shown.
        Activar();
    }
}

// Runs at every activation. User rights are applied anew each time, while the query and the
// classification lists are set up on the first one only. Without a current user, second stock and
// costs count as not allowed.
void FrmProductos::Activar()
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    const bool conSegunda = usuario && usuario->Existencias != 0;
    Dato[3]->setVisible(conSegunda);
    EtiquetaDato[3]->setVisible(conSegunda);
    MostrarCostos();

    if (!m_consultaPuesta) {
        PonerConsulta(std::nullopt);
        ConfigurarGrilla();
        // The name's column starts wide enough to read, until the user sizes it.
        if (::Registro().GetSetting(u"AnchoCol_Productos"_s, u"Col1"_s, QString()).isEmpty())
            Grilla->PonerAnchoColumna(1, 3600);
        const ModeloGrilla& modelo = Grilla->Modelo();
        if (modelo.rowCount() > 0) {
            CargarProducto(modelo.Valor(modelo.Marcador(0), 0).toString());
            // The first product was loaded just above; the flag makes AlMoverFila ignore the row
            // change that follows, which could load it a second time.
            m_moviendoFila = true;
            Grilla->Tabla()->setCurrentIndex(modelo.index(0, 0));
            m_moviendoFila = false;
        }
    }
    // The category box is not among these five; the constructor has filled it already.
    if (!m_listas) {
        for (int selector = 1; selector <= 5; ++selector)
            ListarClasificaciones(selector);
        m_listas = true;
    }
    // The dashboard's presets; the commands put their own mode in place of the preset.
    switch (modModulo::EstadoDialogo) {
    // Comes last, so that the list and the classification boxes are ready before a command runs.
    // It is checked at every activation, not just the first.
    case 101: EjecutarComando(Comando::Registro); break;
    case 102:
    case 103: EjecutarComando(Comando::Busqueda); break;
    default: break;
    }
}

void FrmProductos::MostrarCostos()
{
    const bool costos = modModulo::UsuarioActual && modModulo::UsuarioActual->Costos != 0;
    // Masked, the boxes keep their true texts, so a save writes the costs as they are.
    for (int indice : {7, 21, 22}) {
        auto* caja = static_cast<QLineEdit*>(Dato[indice]);
        // A null style returns the box to the application's style. The masking style stays owned
        // by this window, because QWidget::setStyle takes no ownership.
        caja->setStyle(costos ? nullptr : m_estiloCeros);
        caja->setEchoMode(costos ? QLineEdit::Normal : QLineEdit::Password);
    }
}

// Only prepares the query; nothing is read until ConfigurarGrilla runs it. No category means no
// filter, and the value is kept because ConfigurarGrilla may have to build a simpler query for the
// same category.
void FrmProductos::PonerConsulta(const std::optional<QString>& categoria)
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    const bool costos = usuario && usuario->Costos != 0;
    const int existencias = usuario ? usuario->Existencias : 0;
    // A missing setting lists the fixed columns only.
    const QString campos = BuscarDato(u"CamposProductos"_s).value_or(QString());
    m_consulta = ConsultaListaCatalogo(existencias, campos, costos, categoria);
    m_categoria = categoria;
    m_consultaPuesta = true;
    if (!m_consulta.error.isEmpty())
        AvisarCampos();
}

void FrmProductos::AvisarCampos()
{
    if (m_avisoCampos)
        return;
    // Raised before the message opens, so a call arriving while it is on screen returns at once.
    // The notice appears once per window.
    m_avisoCampos = true;
    MsgBox(TextoCamposProductosInvalido, Botones::Aceptar, Icono::Advertencia, u"Aviso"_s);
}

void FrmProductos::ConfigurarGrilla()
{
    QTableView* tabla = Grilla->Tabla();
    const QModelIndex antes = tabla->currentIndex();
    // The row number is remembered, not the product: if row 5 disappears, the row that moves up
    // into place 5 becomes current. -1 means there was no current row and nothing is restored.
    const int fila = antes.isValid() ? antes.row() : -1;
    const int columna = antes.isValid() ? antes.column() : 0;
    // A lost server is left out because a second query would fail as well; only other errors lead
    // to the attempt with the fixed columns.
    if (!Grilla->Cargar(m_conexion, m_consulta.sql, m_consulta.valores)
        && !Grilla->UltimoError().EsServidorPerdido()) {
        // A list of well-formed names that are no columns of `producto`: the fixed columns.
        const ConsultaCatalogo fijas = ConsultaListaCatalogo(
            modModulo::UsuarioActual ? modModulo::UsuarioActual->Existencias : 0, QString(), true,
            m_categoria);
        // With the same SQL the stored column list was not the cause, and repeating it would bring
        // nothing. Otherwise the simpler query replaces m_consulta, so later reloads use it
        // directly.
        if (fijas.sql != m_consulta.sql) {
            m_consulta = fijas;
            AvisarCampos();
            Grilla->Cargar(m_conexion, m_consulta.sql, m_consulta.valores);
        }
    }
    const ModeloGrilla& modelo = Grilla->Modelo();
    if (fila >= 0 && fila < modelo.rowCount()) {
        // The row the list was on, not a move to another one: the detail keeps its edits.
        m_moviendoFila = true;
        tabla->setCurrentIndex(modelo.index(fila, columna));
        m_moviendoFila = false;
    }
    modModulo::Principal.PonerPanel(2, u"Articulos: "_s + QString::number(modelo.FilasEnVista()));
}

QString FrmProductos::FiltroGrilla() const
{
    return Grilla->FiltroAplicado();
}

void FrmProductos::ListarClasificaciones(int selector)
{
    m_campos->ListarClasificaciones(selector, 500, false, true);
}

// Puts the detail into its state for a new product. CargarProducto also starts from here, so these
// defaults remain wherever a product brings no usable value.
void FrmProductos::Borrar_datos()
{
    const int cant = modModulo::DecCant;
    const int porc = modModulo::DecPorc;
    const int moneda = modModulo::DecMoneda;
    // Taken from the code still in the box, which is replaced further down.
    const QString codigo = SiguienteCodigo(CmbCodigo->currentText());
    // This loop and the four after it cover boxes 0 to 25 once each, grouped by starting value and
    // number of decimals.
    for (int i : {0, 1, 16, 17})
        m_enlace->PonerTexto(i, QString());
    for (int i : {2, 3, 20})
        m_enlace->PonerTexto(i, FormatoNumero(0, cant));
    // These quantities start at 1, unlike the group above, which starts at 0.
    for (int i : {4, 6, 18, 23, 24, 25})
        m_enlace->PonerTexto(i, FormatoNumero(1, cant));
    for (int i : {8, 10, 12, 14, 19})
        m_enlace->PonerTexto(i, FormatoNumero(0, porc));
    for (int i : {5, 7, 9, 11, 13, 15, 21, 22})
        m_enlace->PonerTexto(i, FormatoNumero(0, moneda));
    CmbCodigo->setEditText(codigo);
    Fecha->setDate(QDate::currentDate());
    // Dropping the selection and emptying the edit text are separate steps, because an editable
    // combo can hold text that matches no entry.
    for (QComboBox* combo : {CmbGrupo, CmbTipo, CmbClase, CmbSubtipo, CmbSubClase}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    CmbOfertado->setCurrentIndex(0);
    CmbCategoria->setCurrentIndex(0);
    CmbIva->setEditText(QString());
    CmbIeps->setEditText(QString());
    ChkVenderFracciones->setChecked(false);
    for (QLineEdit* caja : TxtOtorgar)
        caja->setText(FormatoNumero(0, cant));
    TxtDescripcionAvanzada->clear();
    Imagenes->Borrar();
    modModulo::ValorDialogo2 = 0;
    // Together with the empty CodigoCargado this marks that no product is loaded.
    DataArticulo.reset();
    CodigoCargado.clear();
}

void FrmProductos::CargarProducto(const QString& codigo)
{
    // Clearing first keeps values of the previous product from remaining when the code is not
    // found or a column is empty.
    Borrar_datos();
    std::optional<DatosProducto> datos = m_productos.Cargar(codigo);
    if (!datos) {
        // Nothing loaded: the box keeps the code the user typed, not the proposal.
        CmbCodigo->setEditText(codigo);
        return;
    }
    DataArticulo = std::move(datos);
    MostrarProducto(*DataArticulo);
    // Read back from the box after filling, so it holds the code as stored, which may differ from
    // what the caller passed. The picture is looked up by this code.
    CodigoCargado = CmbCodigo->currentText();
    // A missing or unreadable picture leaves the slots empty.
    if (const std::optional<QByteArray> foto = m_fotos.Leer(CodigoCargado);
        foto && !foto->isEmpty())
        Imagenes->CargarGuardada(*foto);
}

void FrmProductos::MostrarProducto(const DatosProducto& datos)
{
    const auto texto = [&](const QString& columna) { return TextoValor(datos.Valor(columna)); };
    CmbCodigo->setEditText(texto(u"Codigo_producto"_s));
    for (const CampoDetalle& campo : Campos())
        if (!campo.columna.isEmpty())
            m_enlace->PonerTexto(campo.indice, texto(campo.columna));
    // The two boxes without a column repeat values shown elsewhere: 15 shows the same price as box
    // 5, and 21 the same cost as box 7.
    m_enlace->PonerTexto(15, texto(u"P5_producto"_s));
    m_enlace->PonerTexto(21, texto(u"P1_producto"_s));
    const auto combos = m_campos->Combos();
    for (const auto& [combo, columna] : combos) {
        const QString valor = texto(columna);
        // -1 when the stored value is not in the list. An editable combo then still shows the
        // value as free text; a fixed one keeps the choice Borrar_datos made.
        const int posicion = combo->findText(valor);
        if (combo->isEditable()) {
            combo->setCurrentIndex(posicion);
            // After the index, because changing the index rewrites the edit text.
            combo->setEditText(valor);
        } else if (posicion >= 0) {
            combo->setCurrentIndex(posicion);
        }
    }
    for (int i = 0; i < 3; ++i)
        TxtOtorgar[i]->setText(texto(u"OtorgarP%1"_s.arg(i + 2)));
    TxtDescripcionAvanzada->setPlainText(texto(u"DescripcionAvanzada"_s));
    ChkVenderFracciones->setChecked(datos.Valor(u"VenderFracciones"_s).toInt() != 0);
    const QDate entrada = datos.Valor(u"Fecha_ultima_entrada_producto"_s).toDate();
    // An empty or unreadable date leaves today's, set by Borrar_datos.
    if (entrada.isValid())
        Fecha->setDate(entrada);
}

void FrmProductos::CmbCodigo_Enter()
{
    // The typing mark ends here, so the next Enter moves on to another section instead of loading
    // the product again.
    DejarDeEscribir();
    CargarProducto(CmbCodigo->currentText());
}

// The filtered query stays in m_consulta, so a later F5 reloads the list with the same category.
void FrmProductos::FiltrarCategoria()
{
    DejarDeEscribir();
    PonerConsulta(CmbCategoria->currentText());
    ConfigurarGrilla();
}

void FrmProductos::AlMoverFila()
{
    // Set while the code itself moves the current row; loading then would overwrite edits in the
    // detail.
    if (m_moviendoFila)
        return;
    const QModelIndex actual = Grilla->Tabla()->currentIndex();
    const ModeloGrilla& modelo = Grilla->Modelo();
    if (!actual.isValid() || actual.row() >= modelo.rowCount())
        return;
    const int marcador = modelo.Marcador(actual.row());
    const QString primera = TextoValor(modelo.Valor(marcador, 0));
    // When the first cell equals the text of box 0, the product is taken as already shown and is
    // not read again.
    if (primera.isEmpty() || primera == TextoDato(0))
        return;
    // IndiceColumna gives a negative number when the list has no such column; the first column
    // then supplies the code.
    const int codigo = modelo.Datos().IndiceColumna(u"Codigo"_s);
    CargarProducto(TextoValor(modelo.Valor(marcador, codigo < 0 ? 0 : codigo)));
}

void FrmProductos::Copiado()
{
    GrillaLista::CopiarSeleccion({Grilla});
}

// Returns true to consume the key; false lets it go on to the shared key preview and the focused
// control. Enter has three uses here: it filters in the category box, ends an edit while a typing
// mark is set, and otherwise walks through the sections.
bool FrmProductos::TeclaVentana(QWidget* destino, QKeyEvent* tecla)
{
    // While the tab strip has the focus the window previews no key: a key other than an arrow
    // takes the focus to the shown tab's first field.
    if (destino == TabStrip2) {
        switch (tecla->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        default: break;
        }
        // Keys without text, such as Shift or the function keys, leave the focus on the strip.
        if (tecla->text().isEmpty() && !EsEnter(tecla))
            return false;
        if (QWidget* campo = PrimerCampo(TabStrip2->currentIndex() + 1))
            campo->setFocus(Qt::TabFocusReason);
        // The key that moved the focus is used up, so its character does not appear in the field.
        return true;
    }
    const bool enCodigo = Dentro(destino, CmbCodigo);
    if (!EsEnter(tecla)) {
        // Tab carries text of its own, so it is excluded by name: leaving the box is not typing.
        // Backspace has text too and does count.
        if (enCodigo && !tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab
            && tecla->key() != Qt::Key_Backtab)
            m_escribiendoCodigo = true;
        return false;
    }
    // The category box's Enter is always its filter: no key in it marks typing.
    if (Dentro(destino, CmbCategoria)) {
        FiltrarCategoria();
        return true;
    }
    if (EscribiendoDato()) {
        if (enCodigo) {
            CmbCodigo_Enter();
            return true;
        }
        return false; // the field the user types in receives it
    }
    const bool atras = tecla->modifiers().testFlag(Qt::ShiftModifier);
    // 0 means no section has been visited and counts as 1, so the first Enter goes to 2 and the
    // first Shift+Enter to 7. The cycle wraps from 7 to 1: 1 to 5 are the tabs, 6 is the picture
    // box, and at 7 the focus stays where it is.
    const int actual = SeccionActual == 0 ? 1 : SeccionActual;
    SeccionActual = atras ? (actual == 1 ? 7 : actual - 1) : (actual == 7 ? 1 : actual + 1);
    if (SeccionActual <= 5) {
        MostrarMarco(SeccionActual);
        if (QWidget* campo = PrimerCampo(SeccionActual))
            campo->setFocus(Qt::TabFocusReason);
    } else if (SeccionActual == 6 && CmbImagen) {
        CmbImagen->setFocus(Qt::TabFocusReason);
    }
    return true;
}

// Installed on the application, so it sees the events of all windows. A key that a control ignores
// is offered again to its parents; the focus test lets only the first delivery through, so one
// press is handled once.
bool FrmProductos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* destino = qobject_cast<QWidget*>(objeto);
        // Every key of the window once, as the focused control gets it.
        if (destino && destino == QApplication::focusWidget() && Dentro(destino, this)
            && destino->window() == window()) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            // Tested before TeclaVentana, so F5 reloads only while the list itself has the focus.
            if (destino == Grilla->Tabla() && tecla->key() == Qt::Key_F5) {
                ConfigurarGrilla();
                return true;
            }
            return TeclaVentana(destino, tecla);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmProductos::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    ColocarControles();
}

void FrmProductos::closeEvent(QCloseEvent* evento)
{
    QWidget::closeEvent(evento);
    // A refused close must leave the key handling and the search window as they are.
    if (evento->isAccepted())
        Descargar();
}

// Called from both the close event and the destructor, in either case with one effect. The filter
// is removed first, so no key reaches this window during the remaining steps.
void FrmProductos::Descargar()
{
    if (m_descargada)
        return;
    m_descargada = true;
    qApp->removeEventFilter(this);
    modModulo::RestablecerBarraEstado();
    // An activation after this fills the five classification lists again.
    m_listas = false;
    FrmBuscaProducto::Descargar();
}
