/*
 * Lets the user choose the customer and terms of a counter sale, and set the sales banners on a
 * second page that slides over the first. One shared instance is hidden rather than destroyed
 * between openings, so the boxes keep their contents for the code that reads them. A search fills
 * DataBusqueda, the grid shows it, and SeleccionarCliente copies the chosen row into the boxes.
 * The outcome travels through modModulo::EstadoDialogo: Activar clears it when the dialog is
 * shown, and accepting sets it to 1. Keys and mouse events of the search box, grid and page
 * buttons are handled in eventFilter.
 */
#include "sales/FrmOpcionesVentasMostrador.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"
#include "documents/ColumnasEmpresas.h"
#include "documents/DatosVentanaDocumento.h"
#include "sales/BannersMostrador.h"
#include "sales/BotonPintado.h"

using namespace Qt::StringLiterals;

namespace {

// Tells FrmAltaCliente, through modModulo::EstadoDialogo, that it is opened from here.
constexpr int modoAltaCliente = 41;
// SeleccionarCliente reads columns 0 to 3 as code, telephone, condition and price level without
// their being shown; name and address follow in 4 and 5.
constexpr int primeraColumnaVisible = 4;
constexpr int columnaRegIeps = 6;
constexpr int anchoMinimoVisible = 100; // twips
constexpr int anchoDialogo = 12000;     // twips
// Greater than anchoDialogo, so a panel moved here lies wholly beyond the right edge.
constexpr int panelFuera = 13000;       // twips
const QString seccionColumnas = u"AnchoCol_BCL"_s;
const QString seccionFila = u"AltoFila_BCL"_s;
// Doubles as a marker: the handlers of CmbCond recognise the entry by comparing this exact text.
const QString entradaCatalogo = u"Mostrar Condiciones de Pago"_s;
const QColor fondoBusqueda(0xED, 0xED, 0xFE); // &HFEEDED

// Being a QPointer, it turns null by itself if the dialog is deleted elsewhere.
QPointer<FrmOpcionesVentasMostrador>& Unico()
{
    static QPointer<FrmOpcionesVentasMostrador> unico;
    return unico;
}

// The page button: an arrow pointing where the page goes, and its highlighted form.
QPixmap PintarPagina(bool abrir, bool resaltado)
{
    return PintarBotonMostrador(150, 40, abrir ? u"Configurar  >>"_s : u"<<  Regresar"_s,
                                resaltado);
}

QLabel* Etiqueta(const QString& texto, QWidget* padre, int x, int y, int ancho = 150)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setGeometry(x, y, ancho, 26);
    etiqueta->setStyleSheet(u"color: white; font-weight: bold;"_s);
    return etiqueta;
}

// Shared by the dialog's push buttons, so that none of them reacts to an Enter meant for another
// control.
QPushButton* Boton(const QString& texto, QWidget* padre, const QRect& lugar)
{
    auto* boton = new QPushButton(texto, padre);
    boton->setGeometry(lugar);
    // Enter belongs to the search box and the grid, never to a default button.
    boton->setAutoDefault(false);
    boton->setDefault(false);
    boton->setCursor(Qt::PointingHandCursor);
    return boton;
}

// Qt reports the main Enter key and the keypad's as different keys.
bool EsEnter(const QKeyEvent& tecla)
{
    return tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter;
}

} // namespace

// Creates the dialog on the first call. While it exists, later calls return the same one and leave
// their conexion argument unused. It has no parent; closeEvent disposes of it when Cerrar is set.
FrmOpcionesVentasMostrador& FrmOpcionesVentasMostrador::Instancia(Conexion& conexion)
{
    QPointer<FrmOpcionesVentasMostrador>& unico = Unico();
    if (!unico)
        unico = new FrmOpcionesVentasMostrador(conexion);
    return *unico;
}

// Does not create the dialog: the result is null when there is none, and callers must test it.
FrmOpcionesVentasMostrador* FrmOpcionesVentasMostrador::Existente()
{
    return Unico();
}

// Fills the lists once for the life of the instance. The banners are left to Activar, which reads
// them whenever the dialog is shown.
FrmOpcionesVentasMostrador::FrmOpcionesVentasMostrador(Conexion& conexion)
    : m_conexion(conexion)
{
    setWindowTitle(u"Configuraciones Ventas de Mostrador"_s);
    ComoDialogo(this);
    setModal(true);
    ConstruirControles();
    Crear();
}

// The comparison matters because closeEvent gives up the place before the deletion happens; a
// newer dialog may hold it by then and must not be cleared.
FrmOpcionesVentasMostrador::~FrmOpcionesVentasMostrador()
{
    if (Unico() == this)
        Unico() = nullptr;
}

// The first page lies directly on the dialog, with the search grid stacked over its fields and the
// second page in Panel. The bottom row of buttons serves both pages.
void FrmOpcionesVentasMostrador::ConstruirControles()
{
    const int ancho = TwipsAPixelesX(*this, anchoDialogo);
    setFixedSize(ancho, 540);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    QLinearGradient degradado(0, 0, 0, 540);
    degradado.setColorAt(0, QColor(24, 60, 110));
    degradado.setColorAt(1, QColor(10, 30, 60));
    fondo.setBrush(QPalette::Window, degradado);
    setPalette(fondo);

    Etiqueta(u"Indica a que cliente le estas vendiendo:"_s, this, 20, 14, 400);
    TxtBuscar = new QLineEdit(this);
    TxtBuscar->setGeometry(20, 42, 540, 30);
    CmdBuscar = Boton(u"Buscar"_s, this, {570, 40, 100, 34});
    CmdAgregar = Boton(u"Nuevo Cliente"_s, this, {680, 40, 100, 34});

    // Makes one captioned row of the customer's data; y is the row's top in pixels.
    const auto campo = [this](const QString& texto, int y) {
        Etiqueta(texto, this, 20, y);
        auto* caja = new QLineEdit(this);
        caja->setGeometry(175, y, 380, 26);
        return caja;
    };
    TxtCodigo = campo(u"Codigo:"_s, 92);
    // Filled from the customer chosen in the search, not typed.
    TxtCodigo->setReadOnly(true);
    TxtNombre = campo(u"Nombre:"_s, 127);
    TxtDomicilio = campo(u"Domicilio:"_s, 162);
    TxtTelefono = campo(u"Telefono:"_s, 197);

    Etiqueta(u"Condicion de Pago:"_s, this, 20, 232);
    CmbCond = new QComboBox(this);
    CmbCond->setGeometry(175, 232, 380, 26);
    CmbCond->setEditable(true);
    // A condition may be typed freely: NoInsert keeps it out of the list, and without a completer
    // the text is not turned into a similar code.
    CmbCond->setInsertPolicy(QComboBox::NoInsert);
    CmbCond->setCompleter(nullptr);
    Etiqueta(u"Precio Asignado:"_s, this, 20, 267);
    CmbPrecio = new QComboBox(this);
    CmbPrecio->setGeometry(175, 267, 380, 26);
    Etiqueta(u"Forma de Pago:"_s, this, 20, 302);
    CmbFormaPago = new QComboBox(this);
    CmbFormaPago->setGeometry(175, 302, 380, 26);
    CmbFormaPago->addItems({u"Credito"_s, u"Contado"_s});

    Etiqueta(u"Folio:"_s, this, 580, 92);
    TxtFolio = new QLineEdit(this);
    TxtFolio->setGeometry(580, 120, 200, 28);
    CmbFolio_Documento = new QComboBox(this);
    CmbFolio_Documento->setGeometry(580, 154, 200, 26);
    CmbFolio_Documento->setEditable(true);
    CmbFolio_Documento->setInsertPolicy(QComboBox::NoInsert);

    auto* marco = new QGroupBox(u"El descuento se aplica en:"_s, this);
    marco->setGeometry(580, 200, 200, 90);
    marco->setStyleSheet(u"QGroupBox { color: white; font-weight: bold; }"_s);
    // Both buttons share the group box as parent, which makes them exclude each other.
    OptFormaDescuento[0] = new QRadioButton(u"Porcentaje"_s, marco);
    OptFormaDescuento[0]->setGeometry(12, 26, 170, 24);
    OptFormaDescuento[1] = new QRadioButton(u"Dinero"_s, marco);
    OptFormaDescuento[1]->setGeometry(12, 54, 170, 24);
    // White captions only: a style sheet colour would also paint the mark white, on the
    // white of its circle.
    for (QRadioButton* opcion : OptFormaDescuento) {
        QPalette colores = opcion->palette();
        colores.setColor(QPalette::WindowText, Qt::white);
        opcion->setPalette(colores);
        QFont letra = opcion->font();
        letra.setBold(true);
        opcion->setFont(letra);
    }

    DataBusqueda = new ModeloEmpresas(this);
    GrillaBusqueda = new QTableView(this);
    GrillaBusqueda->setModel(DataBusqueda);
    // Covers the customer fields from y 80 to 410, so it is kept hidden outside a search.
    GrillaBusqueda->setGeometry(20, 80, ancho - 40, 330);
    GrillaBusqueda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrillaBusqueda->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrillaBusqueda->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then leaves the grid instead of walking its cells, and the loss of focus hides it.
    GrillaBusqueda->setTabKeyNavigation(false);
    // Widths until the registry holds the user's own.
    GrillaBusqueda->setColumnWidth(primeraColumnaVisible, 420);
    GrillaBusqueda->setColumnWidth(primeraColumnaVisible + 1, 290);
    GrillaBusqueda->hide();

    // The second page lies outside the visible area until it is slid in.
    Panel = new QWidget(this);
    // Ends at y 450, above the button row at 475, which therefore stays in reach while the panel
    // is in.
    Panel->setGeometry(ancho, 0, ancho, 450);
    Panel->setAutoFillBackground(true);
    QPalette fondoPanel = Panel->palette();
    fondoPanel.setColor(QPalette::Window, QColor(30, 70, 125));
    Panel->setPalette(fondoPanel);
    // Lets moves over the panel reach mouseMoveEvent without a pressed button, so the highlight is
    // also cleared there.
    Panel->setMouseTracking(true);
    Etiqueta(u"Indica el Codigo del cliente Ventas de Mostrador:"_s, Panel, 20, 30, 500);
    TxtCodigoMostrador = new QLineEdit(Panel);
    TxtCodigoMostrador->setGeometry(20, 60, 250, 28);
    // The rows stand 60 pixels apart, at y 130, 190 and 250. The index is captured by value, so
    // each button fills its own box.
    for (int i = 0; i < 3; ++i) {
        const int y = 130 + 60 * i;
        Etiqueta(u"Banner %1:"_s.arg(i + 1), Panel, 20, y);
        TxtBanner[i] = new QLineEdit(Panel);
        TxtBanner[i]->setGeometry(120, y, 560, 28);
        CmdBanner[i] = Boton(u"..."_s, Panel, {690, y - 2, 60, 32});
        connect(CmdBanner[i], &QPushButton::clicked, this, [this, i] { CmdBanner_Click(i); });
    }

    // Index 0 opens the second page and index 1 returns from it. Each has a plain and a
    // highlighted picture, all four at the same place, shown in turn by MoverPanel and
    // ResaltarBoton.
    for (int i = 0; i < 2; ++i) {
        ImgBotonArriba[i] = new QLabel(this);
        ImgBotonArriba[i]->setPixmap(PintarPagina(i == 0, false));
        ImgBotonArriba[i]->setGeometry(20, 475, 150, 40);
        ImgBotonSobre[i] = new QLabel(this);
        ImgBotonSobre[i]->setPixmap(PintarPagina(i == 0, true));
        ImgBotonSobre[i]->setGeometry(20, 475, 150, 40);
        ImgBotonSobre[i]->setCursor(Qt::PointingHandCursor);
        ImgBotonSobre[i]->hide();
        for (QLabel* imagen : {ImgBotonArriba[i], ImgBotonSobre[i]}) {
            // Without tracking, a label gets MouseMove only while a button is pressed, and the
            // highlight would not follow the pointer.
            imagen->setMouseTracking(true);
            imagen->installEventFilter(this);
        }
    }
    ImgBotonArriba[1]->hide();

    CmdAceptar = Boton(u"Aceptar"_s, this, {ancho - 240, 475, 105, 40});
    CmdCancelar = Boton(u"Cancelar"_s, this, {ancho - 125, 475, 105, 40});

    for (QObject* objeto : std::initializer_list<QObject*>{TxtBuscar, GrillaBusqueda})
        objeto->installEventFilter(this);
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { BuscarClientes(); });
    connect(CmdAgregar, &QPushButton::clicked, this, [this] { CmdAgregar_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(GrillaBusqueda, &QTableView::doubleClicked, this, [this] { SeleccionarCliente(); });
    // Connected after the starting widths were set, so those are not saved as the user's. A width
    // goes to the registry in twips under its column, "Col4" for the name; the flag keeps out
    // changes made by ConsultarClientes.
    connect(GrillaBusqueda->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int columna, int, int ancho) {
                if (!m_ajustandoColumnas)
                    Registro().SaveSetting(seccionColumnas, u"Col"_s + QString::number(columna),
                                           QString::number(PixelesATwipsX(*GrillaBusqueda, ancho)));
            });
    // One entry serves for all rows: the height of the row last resized is the one kept.
    connect(GrillaBusqueda->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int, int, int alto) {
                if (!m_ajustandoColumnas)
                    Registro().SaveSetting(seccionFila, u"Fila"_s,
                                           QString::number(PixelesATwipsY(*GrillaBusqueda, alto)));
            });
    // activated comes from a choice by the user, not from setCurrentIndex, so loading the list
    // does not overwrite the folio.
    connect(CmbFolio_Documento, &QComboBox::activated, this,
            [this](int indice) { TxtFolio->setText(CmbFolio_Documento->itemText(indice)); });
    // The catalogue entry is no condition: choosing it keeps the condition shown before.
    connect(CmbCond, &QComboBox::editTextChanged, this, [this](const QString& texto) {
        if (texto != entradaCatalogo)
            m_condicionAnterior = texto;
    });
    // Works with the handler above. With "30" shown, choosing the catalogue entry changes the text
    // but not m_condicionAnterior, and this then puts "30" back.
    connect(CmbCond, &QComboBox::textActivated, this, [this](const QString& texto) {
        if (texto == entradaCatalogo)
            CmbCond->setEditText(m_condicionAnterior);
    });
}

// Loads the lists that do not depend on the customer.
void FrmOpcionesVentasMostrador::Crear()
{
    CmbPrecio->clear();
    // The empty first entry makes the index equal to the price level: 0 is no price and 2 is P2.
    // SeleccionarCliente relies on this.
    CmbPrecio->addItems(
        {QString(), modModulo::P1, modModulo::P2, modModulo::P3, modModulo::P4, modModulo::P5});
    CargarCondiciones();
    CargarSeries(u"venta"_s, u"documentoventa"_s);
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    // The form of payment stays locked without a user or without the permission to create charges.
    CmbFormaPago->setEnabled(usuario && usuario->Cobro.Crear != 0);
}

// Runs on each show and after a new customer was entered. A banner that was not read leaves its
// box as it was.
void FrmOpcionesVentasMostrador::Activar()
{
    const std::array<std::optional<QString>, 3> banners = LeerBanners(m_conexion);
    for (int i = 0; i < 3; ++i)
        if (banners[i])
            TxtBanner[i]->setText(*banners[i]);
    // Cleared so that a later 1 comes from CmdAceptar_Click.
    modModulo::EstadoDialogo = 0;
}

// If the query fails or finds no conditions, the list stays empty, without the catalogue entry.
void FrmOpcionesVentasMostrador::CargarCondiciones()
{
    CmbCond->clear();
    const std::optional<QStringList> codigos = ListarCodigosCondicion(m_conexion);
    if (!codigos || codigos->isEmpty())
        return;
    CmbCond->addItems(*codigos);
    CmbCond->addItem(entradaCatalogo);
    // Filling the list chooses nothing; the window puts the sale's condition in.
    CmbCond->setCurrentIndex(-1);
}

// Offers the folios of the document's series. No entry is left selected, and TxtFolio keeps its
// text until the user picks one.
void FrmOpcionesVentasMostrador::CargarSeries(const QString& tipo, const QString& tabla)
{
    CmbFolio_Documento->clear();
    if (const std::optional<QStringList> folios =
            DatosVentanaDocumento(m_conexion).ListarSeriesFolio(tipo, tabla))
        CmbFolio_Documento->addItems(*folios);
    CmbFolio_Documento->setCurrentIndex(-1);
}

// Tries the text as a code first. Exactly one row with a code is taken at once, without showing
// the grid; in other cases the text is searched as a name and the results are listed.
void FrmOpcionesVentasMostrador::BuscarClientes()
{
    const QString texto = TxtBuscar->text();
    const BusquedaEmpresas busqueda(m_conexion, u"cliente"_s);
    // The query must come first in the condition: after a failure the model still holds the rows
    // of an earlier search, and their count would mislead.
    if (ConsultarClientes(busqueda.PorCodigo(texto)) && DataBusqueda->rowCount() == 1
        && !DataBusqueda->Valor(0, 0).isEmpty()) {
        GrillaBusqueda->setCurrentIndex(DataBusqueda->index(0, primeraColumnaVisible));
        SeleccionarCliente();
        return;
    }
    ConsultarClientes(busqueda.PorNombre(texto, FilasFiltroDocumentos()));
    GrillaBusqueda->show();
    // The grid has to lie above the fields it shares its space with.
    GrillaBusqueda->raise();
    if (DataBusqueda->rowCount() > 0)
        GrillaBusqueda->setCurrentIndex(DataBusqueda->index(0, primeraColumnaVisible));
    // With the focus in the grid, Enter and Escape reach its branch of eventFilter, and leaving it
    // triggers the FocusOut that hides it.
    GrillaBusqueda->setFocus();
}

// Runs a query and, if it succeeds, replaces the rows of the model. Returns whether it did.
bool FrmOpcionesVentasMostrador::ConsultarClientes(const ConsultaEmpresas& consulta)
{
    // A failed query leaves the list as it was.
    std::optional<QList<QVariantList>> filas =
        BusquedaEmpresas(m_conexion, u"cliente"_s).Consultar(consulta);
    if (!filas)
        return false;
    // Kept with the rows so that F5 can repeat the same query.
    DataBusqueda->consulta = consulta;
    DataBusqueda->Poner(std::move(*filas));
    // Fitting the columns resizes them; the flag stops the sectionResized handlers from saving
    // those widths as the user's choice.
    m_ajustandoColumnas = true;
    // The sale takes no IEPS registration: only name and address are shown.
    AjustarColumnasEmpresas(*GrillaBusqueda, seccionColumnas, primeraColumnaVisible,
                            anchoMinimoVisible, {columnaRegIeps});
    m_ajustandoColumnas = false;
    return true;
}

// Copies the current row into the boxes, or the first row when none is current. With an empty list
// nothing is copied, but the grid is still closed.
void FrmOpcionesVentasMostrador::SeleccionarCliente()
{
    const QModelIndex actual = GrillaBusqueda->currentIndex();
    const int fila = actual.isValid() ? actual.row() : 0;
    if (fila < DataBusqueda->rowCount()) {
        const auto valor = [&](int columna) { return DataBusqueda->index(fila, columna).data(); };
        TxtCodigo->setText(valor(0).toString());
        TxtTelefono->setText(valor(1).toString());
        TxtNombre->setText(valor(4).toString());
        TxtDomicilio->setText(valor(5).toString());
        // Without a condition row both are NULL: the boxes keep what they show.
        if (const QVariant condicion = valor(2); !condicion.isNull())
            CmbCond->setEditText(condicion.toString());
        // The level serves as an index of CmbPrecio, which holds six entries: 2 selects P2, while
        // 7 or a text that is not a number keeps the present choice.
        if (const QVariant precio = valor(3); !precio.isNull()) {
            bool numero = false;
            const int nivel = precio.toInt(&numero);
            if (numero && nivel >= 0 && nivel < CmbPrecio->count())
                CmbPrecio->setCurrentIndex(nivel);
        }
    }
    // The focus moves before the grid is hidden, so that it lands on the name and not on a control
    // Qt would pick.
    TxtNombre->setFocus();
    GrillaBusqueda->hide();
}

// Opens the new customer window after a permission check. If a customer was saved, the search box
// receives the value left in ParametroDialogo1; the search itself is left to the user.
void FrmOpcionesVentasMostrador::CmdAgregar_Click()
{
    modModulo::EstadoDialogo = modoAltaCliente;
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    // Without a user the permission counts as 0. A result of 0 ends here; other results go on.
    if (VerificarPermiso(usuario ? usuario->Cliente.Crear : 0, u"ClienteCrear"_s) == 0)
        return;
    // The gate leaves its supervisor's answer in the dialog mode.
    modModulo::EstadoDialogo = modoAltaCliente;
    RegistroVentanas::Abrir(u"FrmAltaCliente"_s);
    // Read before this dialog's activation resets the mode.
    if (modModulo::EstadoDialogo == 1) {
        // Focus first, text second: gaining focus selects the old contents, which setText then
        // replaces.
        TxtBuscar->setFocus();
        TxtBuscar->setText(modModulo::ParametroDialogo1);
    }
    // Puts the mode back to 0, so that the 1 left by the customer window is not taken for this
    // dialog's own acceptance.
    Activar();
}

// A cancelled file dialog leaves the path as it was. The new path is stored on Aceptar.
void FrmOpcionesVentasMostrador::CmdBanner_Click(int i)
{
    const std::optional<QString> archivo = Dialogos::Actual().AbrirArchivo(
        u"Abrir Imagen"_s, u"Imagenes(jpg;bmp;gif) (*.jpg *.bmp *.gif)"_s, QString());
    if (archivo && !archivo->isEmpty())
        TxtBanner[i]->setText(*archivo);
}

// Slides the second page in or out and swaps the page button. Moving in hides both pictures of
// index 0 and shows the plain one of index 1; moving out does the reverse.
void FrmOpcionesVentasMostrador::MoverPanel(bool adentro)
{
    Panel->move(adentro ? 0 : TwipsAPixelesX(*this, panelFuera), Panel->y());
    const int abierto = adentro ? 0 : 1;
    const int cerrado = adentro ? 1 : 0;
    ImgBotonArriba[abierto]->hide();
    ImgBotonSobre[abierto]->hide();
    ImgBotonArriba[cerrado]->show();
    ImgBotonArriba[cerrado]->raise();
}

// Shows the highlighted picture over the plain one. It is called on each mouse move, so it returns
// at once when that button is already highlighted.
void FrmOpcionesVentasMostrador::ResaltarBoton(int i)
{
    if (i < 0 || i > 1 || i == BotonResaltado)
        return;
    // BotonResaltado is 254 when nothing is highlighted; the test keeps that value from being used
    // as an index.
    if (BotonResaltado < 2)
        ImgBotonSobre[BotonResaltado]->hide();
    QLabel* arriba = ImgBotonArriba[i];
    QLabel* sobre = ImgBotonSobre[i];
    QPoint lugar = arriba->pos();
    // Both pictures measure 150 by 40 and coincide. One of another size would be shifted up and
    // left by half the plain picture, 75 and 20 pixels.
    if (sobre->size() != arriba->size())
        lugar -= QPoint(arriba->width() / 2, arriba->height() / 2);
    sobre->move(lugar);
    sobre->show();
    sobre->raise();
    BotonResaltado = static_cast<quint8>(i);
}

// Stores just the banners. The customer, terms and folio stay in the boxes of the hidden dialog.
void FrmOpcionesVentasMostrador::CmdAceptar_Click()
{
    std::array<QString, 3> rutas;
    for (int i = 0; i < 3; ++i)
        rutas[i] = TxtBanner[i]->text();
    GuardarBanners(m_conexion, rutas);
    // Set before hide(), so that code resuming when the dialog disappears already finds the
    // result.
    modModulo::EstadoDialogo = 1;
    hide();
}

// Hides without setting the accepted mode. What was typed remains, since the instance is reused.
void FrmOpcionesVentasMostrador::CmdCancelar_Click()
{
    hide();
}

// The instance outlives each opening, so the refresh belongs here and not in the constructor.
void FrmOpcionesVentasMostrador::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Activar();
}

// Returning true stops an event; false lets the control handle it as usual. The branches go by
// object: search box, grid, then the page buttons.
bool FrmOpcionesVentasMostrador::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (objeto == TxtBuscar) {
        // Stopped here so that Enter goes no further than the search.
        if (tipo == QEvent::KeyPress && EsEnter(*static_cast<QKeyEvent*>(evento))) {
            BuscarClientes();
            return true;
        }
        if (tipo == QEvent::MouseButtonDblClick) {
            BuscarClientes();
            return true;
        }
        if (tipo == QEvent::FocusIn) {
            // The search box is tinted while it has the focus; FocusOut below drops the palette so
            // that the inherited colours return.
            QPalette paleta = TxtBuscar->palette();
            paleta.setColor(QPalette::Base, fondoBusqueda);
            TxtBuscar->setPalette(paleta);
            TxtBuscar->selectAll();
        } else if (tipo == QEvent::FocusOut) {
            TxtBuscar->setPalette(QPalette());
        }
        return false;
    }
    if (objeto == GrillaBusqueda) {
        if (tipo == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (EsEnter(*tecla)) {
                SeleccionarCliente();
                return true;
            }
            // Consumed here, so Escape closes the grid through its FocusOut instead of reaching
            // keyPressEvent and cancelling the whole dialog.
            if (tecla->key() == Qt::Key_Escape) {
                TxtBuscar->setFocus();
                return true;
            }
            return false;
        }
        // Repeats the query stored with the rows, not whatever the search box holds now.
        if (tipo == QEvent::KeyRelease && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F5) {
            ConsultarClientes(DataBusqueda->consulta);
            TxtBuscar->setFocus();
            return true;
        }
        if (tipo == QEvent::FocusOut)
            GrillaBusqueda->hide();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (objeto != ImgBotonArriba[i] && objeto != ImgBotonSobre[i])
            continue;
        if (tipo == QEvent::MouseMove) {
            ResaltarBoton(i);
            return true;
        }
        // The highlighted picture covers the plain one once the pointer is on it, so it is the one
        // that receives the click. Index 0 brings the panel in, index 1 takes it out.
        if (tipo == QEvent::MouseButtonRelease && objeto == ImgBotonSobre[i]) {
            MoverPanel(i == 0);
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Reached when the pointer is over the background and not over a page button, whose moves
// eventFilter consumes. It removes the highlight and marks none with 254.
void FrmOpcionesVentasMostrador::mouseMoveEvent(QMouseEvent* evento)
{
    if (BotonResaltado < 2)
        ImgBotonSobre[BotonResaltado]->hide();
    BotonResaltado = 254;
    QDialog::mouseMoveEvent(evento);
}

// Plain Escape hides the dialog by the same path as Cancelar instead of going through QDialog's
// own reject.
void FrmOpcionesVentasMostrador::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        CmdCancelar_Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// While Cerrar is 0, closing the window counts as cancelling: the event is refused and the
// instance kept. Otherwise the shared pointer is released first, so Instancia can build a new
// dialog even before this one is gone.
void FrmOpcionesVentasMostrador::closeEvent(QCloseEvent* evento)
{
    if (Cerrar == 0) {
        evento->ignore();
        CmdCancelar_Click();
        return;
    }
    // Unloaded for good: the next opening builds the dialog and its lists afresh.
    if (Unico() == this)
        Unico() = nullptr;
    hide();
    evento->accept();
    // Deferred because the object is still handling this event.
    deleteLater();
}
