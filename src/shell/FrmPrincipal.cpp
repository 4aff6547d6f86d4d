/*
 * Builds the main frame: menus, three toolbars, a status bar and an MDI area whose dashboard shows
 * while no child window is open. Children enter through AgregarHija; after that, activating,
 * closing or destroying one leads to ActualizarComandos, which refreshes what is enabled and, if
 * the active child changed, puts that child's folio back in panel 2. m_folios keeps that text per
 * child, with the null key for the frame alone. The constructor's order matters, because later
 * steps use the actions, bars and command object made by earlier ones.
 */
#include "shell/FrmPrincipal.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/VersionPrograma.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "shell/ComandosPrincipal.h"
#include "shell/Mensajeria.h"
#include "shell/MenusPrincipal.h"
#include "shell/Tablero.h"

using namespace Qt::StringLiterals;

namespace {

// Position and size are stored in twips, as text; the last value of each is the default that
// LeerNumero falls back to.
const Ajuste mainLeft{u"Settings"_s, u"MainLeft"_s, u"1000"_s};
const Ajuste mainTop{u"Settings"_s, u"MainTop"_s, u"1000"_s};
const Ajuste mainWidth{u"Settings"_s, u"MainWidth"_s, u"6500"_s};
const Ajuste mainHeight{u"Settings"_s, u"MainHeight"_s, u"6500"_s};
const Ajuste impresoraPrincipal{u"Principal"_s, u"Impresora"_s, QString()};

const QString ayudaNoDisponible = u"Ayuda por el momento no disponible."_s;

// One entry of the command toolbar. The entries become actions in list order, hidden ones and
// separators included, so inserting or removing one shifts every later position.
struct BotonComando
{
    QString clave; // empty: a separator
    QString tip;
    QStyle::StandardPixmap imagen;
    bool oculto = false;
};

// Positions count: child windows address buttons 1, 3 and 4 by position.
const QList<BotonComando>& BotonesComando()
{
    // Marks an entry with no standard picture; ConstruirBarras compares against it and adds a text
    // button.
    constexpr auto sinImagen = QStyle::SP_CustomBase;
    static const QList<BotonComando> botones{
        {u"Nuevo"_s, u"Nuevo"_s, QStyle::SP_FileIcon},
        {u"Modificar"_s, u"Modificar"_s, QStyle::SP_FileDialogDetailedView, true},
        {u"Eliminar"_s, u"Eliminar"_s, QStyle::SP_TrashIcon},
        {u"Guardar"_s, u"Guardar"_s, QStyle::SP_DialogSaveButton},
        {u"GuardarImpr"_s, u"Guardar e Imprimir"_s, QStyle::SP_DriveFDIcon},
        {u"Cancelar"_s, u"Cancelar"_s, QStyle::SP_DialogCancelButton},
        {},
        {u"Importar"_s, u"Importar"_s, sinImagen},
        {u"Exportar"_s, u"Exportar"_s, sinImagen},
        {},
        {u"Buscar"_s, u"Busqueda Rápida"_s, QStyle::SP_FileDialogContentsView},
        {},
        {u"Productos"_s, u"Catálago de Productos"_s, QStyle::SP_DirIcon},
        {u"Clientes"_s, u"Catálago de Clientes"_s, QStyle::SP_DirHomeIcon},
        {u"Proveedores"_s, u"Catálago de Proveedores"_s, QStyle::SP_DriveNetIcon},
        {},
        {u"Ventas"_s, u"Ventas"_s, QStyle::SP_ArrowUp},
        {u"Compras"_s, u"Compras"_s, QStyle::SP_ArrowDown},
        {u"Reportes"_s, u"Creación de Reportes"_s, QStyle::SP_FileDialogListView},
        {},
        {},
        {u"CerrarSesion"_s, u"Cerrar Sesión"_s, QStyle::SP_DialogCloseButton},
    };
    return botones;
}

// A stored number, or the default when the text is none.
int LeerNumero(const Registro& registro, const Ajuste& ajuste)
{
    // A stored "abc" for MainLeft gives 1000, the default; " 250 " gives 250, since blanks are
    // trimmed first.
    bool valido = false;
    const int valor = registro.GetSetting(ajuste).trimmed().toInt(&valido);
    return valido ? valor : ajuste.porDefecto.toInt();
}

// Null means that the widget is not a child of this area, which is how eventFilter tells children
// from the viewport it also watches.
QMdiSubWindow* MarcoDe(const QMdiArea* area, const QWidget* ventana)
{
    for (QMdiSubWindow* marco : area->subWindowList())
        if (marco->widget() == ventana)
            return marco;
    return nullptr;
}

// A child is open while its frame shows and it has not closed itself (a minimised frame hides
// its child).
bool Abierta(const QMdiSubWindow* marco)
{
    // A frame that shows while its child is hidden and not minimised holds a child that closed
    // itself. eventFilter looks for that very state before it removes the frame.
    return !marco->isHidden() && marco->widget()
        && (!marco->widget()->isHidden() || marco->isMinimized());
}

// A child window being built: not shown yet and not in the frame, as a window is while its
// constructor writes its folio, before its opener adds it.
QWidget* HijaEnConstruccion()
{
    // Qt sets this attribute at the first explicit show or hide, so a window without it has never
    // been shown. The cast keeps out other parentless windows that do not take the frame's
    // commands.
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (!ventana->parentWidget() && !ventana->testAttribute(Qt::WA_WState_ExplicitShowHide)
            && dynamic_cast<ComandosVentana*>(ventana))
            return ventana;
    return nullptr;
}

// The child windows a tiling arranges: open and not minimised.
QList<QMdiSubWindow*> Acomodables(const QMdiArea* area)
{
    QList<QMdiSubWindow*> marcos;
    for (QMdiSubWindow* marco : area->subWindowList())
        if (Abierta(marco) && !marco->isMinimized())
            marcos.append(marco);
    return marcos;
}

} // namespace

FrmPrincipal::FrmPrincipal(const ImpresorasSistema& impresoras, QWidget* parent)
    : QMainWindow(parent)
{
    // LlenarImpresoras, further down, asks for the current and the installed printers, so the
    // printer functions have to be in place before it.
    Impresoras::Poner(impresoras);
    Terminar = [] { QCoreApplication::exit(0); };
    setObjectName(u"FrmPrincipal"_s);
    setWindowTitle(TituloAplicacion);
    MdiArea = new QMdiArea(this);
    setCentralWidget(MdiArea);
    // Mouse moves over the empty client area drive the dashboard.
    MdiArea->viewport()->setMouseTracking(true);
    MdiArea->viewport()->installEventFilter(this);

    // HijaActiva gives null while no child is open, so the null key holds the text to show then.
    m_folios.insert(nullptr, modModulo::Principal.Panel(2));
    ConstruirMenus();
    ConstruirBarras();
    ConstruirBarraEstado();
    // Needs the bars, since two menu items are tied to tbToolBar and sbStatusBar, and the filled
    // action table. It also makes m_comandos, which ActualizarComandos uses without a check.
    ConectarMenus();
    ImgMenu = new Tablero(*this, MdiArea->viewport());
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &FrmPrincipal::ActualizarComandos);
    ActualizarComandos();

    // Opening: each step stands alone, and a failing one leaves the next to run.
    CargarColocacion();
    LlenarImpresoras();
    LlenarCopias();
    PulsarEstilo();
    PonerTitulo();
    ReducirMenus();
    (new Mensajeria(this))->Escuchar();
    // 8. The network text-printer mapping (`DOC`, `ActualizarImpresora`) runs here.
    // 9. The dynamic-DNS request (`DNS`, `ActualizarDns`) is sent here.

    Servicio<MarcoPrincipal>::Instalar(this);
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, this);
}

FrmPrincipal::~FrmPrincipal()
{
    // The children go after this part of the window: their activations must not reach it.
    disconnect(MdiArea, nullptr, this, nullptr);
    // The base class deletes the children after this object's own members are gone. The handler
    // tied to each child's destroyed signal would then still write to m_folios and m_hijaMostrada.
    for (QMdiSubWindow* marco : MdiArea->subWindowList())
        if (marco->widget())
            disconnect(marco->widget(), nullptr, this, nullptr);
    // The entry is cleared only if it is this window's own; a frame installed later stays in
    // place.
    if (Servicio<MarcoPrincipal>::Actual() == static_cast<MarcoPrincipal*>(this))
        Servicio<MarcoPrincipal>::Instalar(nullptr);
    if (BarrasImpresion::De(BarrasImpresion::VentanaPrincipal)
        == static_cast<BarrasImpresion*>(this))
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
    // The callback holds this window's pointer, so it has to go before the window does.
    modModulo::Principal.AlCambiar = nullptr;
}

// An unknown name gives null; callers that use the result directly depend on the name being in the
// menu table.
QAction* FrmPrincipal::Menu(const QString& nombre) const
{
    return m_acciones.value(nombre);
}

QMenu* FrmPrincipal::Submenu(const QString& nombre) const
{
    return m_menus.value(nombre);
}

// Null both when no frame is installed and when the installed one is of another class.
FrmPrincipal* FrmPrincipal::Actual()
{
    return dynamic_cast<FrmPrincipal*>(Servicio<MarcoPrincipal>::Actual());
}

// Positions start at 1 and count separators and hidden buttons: the hidden "Modificar" is 2,
// "Eliminar" is 3, and 7 is the first separator. Outside the range the result is null.
QAction* FrmPrincipal::Boton(int posicion) const
{
    const QList<QAction*> botones = tbToolBar->actions();
    return posicion >= 1 && posicion <= botones.size() ? botones.at(posicion - 1) : nullptr;
}

void FrmPrincipal::HabilitarComando(Comando comando, bool habilitado)
{
    if (comando != Comando::Nuevo && comando != Comando::Eliminar && comando != Comando::Guardar)
        return;
    // The flag is passed inverted: `habilitado` false reaches Apagar as true. Commands other than
    // these three never get here.
    m_comandos->Apagar(comando, !habilitado);
    ActualizarComandos();
}

void FrmPrincipal::ActualizarComandos()
{
    // The menu item, its button and its dashboard pictures follow one rule.
    m_comandos->ActualizarHabilitados();
    if (ImgMenu)
        ImgMenu->HabilitarBotones();
    SeguirHijaActiva();
}

void FrmPrincipal::SeguirHijaActiva()
{
    QWidget* activa = HijaActiva();
    // Refreshes are frequent and mostly find the same child; without this return each one would
    // write the panel again.
    if (activa == m_hijaMostrada)
        return;
    m_hijaMostrada = activa;
    {
        // While this is true MostrarPanel does not store panel 2, so a text put back here is not
        // taken for one a child has just written. The rollback resets it at the end of the block.
        const QScopedValueRollback reponiendo(m_reponiendoFolio, true);
        // A child that never wrote a folio has no entry and gets an empty panel.
        modModulo::Principal.PonerPanel(2, m_folios.value(activa));
    }
    // The last child gone, the dashboard is back.
    if (ImgMenu)
        ActualizarTablero();
}

QMenu* FrmPrincipal::MenuEdicion() const
{
    return Submenu(u"MnuEdicion"_s);
}

void FrmPrincipal::ConstruirMenus()
{
    // Index is level. An entry of level 2 hangs from abiertos[1]; the list is then cut to two
    // menus, and if the entry is itself a menu it is appended at index 2, ready to be the parent
    // of level 3.
    QList<QMenu*> abiertos; // the menu open at each level
    for (const ElementoMenu& elemento : MenusPrincipal()) {
        if (elemento.nivel == 0) {
            QMenu* menu = menuBar()->addMenu(elemento.texto);
            menu->setObjectName(elemento.nombre);
            menu->menuAction()->setObjectName(elemento.nombre);
            menu->menuAction()->setVisible(!elemento.oculto);
            m_menus.insert(elemento.nombre, menu);
            // A menu goes into both tables, because Qt shows or hides a menu's title through its
            // action and not through the menu.
            m_acciones.insert(elemento.nombre, menu->menuAction());
            abiertos = {menu};
            continue;
        }
        // value() gives null past the end, so an entry that skips a level is left out instead of
        // being hung in the wrong place.
        QMenu* padre = abiertos.value(elemento.nivel - 1);
        if (!padre)
            continue;
        // With a parent found the list already holds at least `nivel` menus, so this only drops
        // deeper ones left from earlier branches.
        abiertos.resize(elemento.nivel);
        switch (elemento.clase) {
        case ClaseMenu::Separador: padre->addSeparator(); break;
        case ClaseMenu::Menu: {
            QMenu* menu = padre->addMenu(elemento.texto);
            menu->setObjectName(elemento.nombre);
            menu->menuAction()->setObjectName(elemento.nombre);
            menu->menuAction()->setVisible(!elemento.oculto);
            m_menus.insert(elemento.nombre, menu);
            m_acciones.insert(elemento.nombre, menu->menuAction());
            abiertos.append(menu);
            break;
        }
        case ClaseMenu::Elemento: {
            QAction* accion = padre->addAction(elemento.texto);
            accion->setObjectName(elemento.nombre);
            if (!elemento.atajo.isEmpty())
                accion->setShortcut(QKeySequence(elemento.atajo, QKeySequence::PortableText));
            // A hidden action's key is not active: Qt turns it off with the action.
            accion->setVisible(!elemento.oculto);
            m_acciones.insert(elemento.nombre, accion);
            break;
        }
        }
    }
    // Both are checked before ConectarMenus ties them to the bars, so they start in step with bars
    // that are visible from the outset.
    for (const QString& nombre : {u"mnuVerBarraHerramientas"_s, u"mnuVerBarraEstado"_s}) {
        m_acciones.value(nombre)->setCheckable(true);
        m_acciones.value(nombre)->setChecked(true);
    }
}

void FrmPrincipal::ConstruirBarras()
{
    tbToolBar = addToolBar(u"tbToolBar"_s);
    tbToolBar->setObjectName(u"tbToolBar"_s);
    // Small pictures keep the three bands of the cool bar on one row.
    tbToolBar->setIconSize(QSize(16, 16));
    for (const BotonComando& boton : BotonesComando()) {
        if (boton.clave.isEmpty()) {
            tbToolBar->addSeparator();
            continue;
        }
        QAction* accion = boton.imagen == QStyle::SP_CustomBase
            ? tbToolBar->addAction(boton.clave)
            : tbToolBar->addAction(style()->standardIcon(boton.imagen), boton.clave);
        accion->setObjectName(u"tb"_s + boton.clave);
        // The data holds the bare key, "Nuevo", while the object name has a prefix, "tbNuevo".
        accion->setData(boton.clave);
        accion->setToolTip(boton.tip);
        accion->setVisible(!boton.oculto);
    }

    Toolbar1 = addToolBar(u"Toolbar1"_s);
    Toolbar1->setObjectName(u"Toolbar1"_s);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_grupoEstilo = new QActionGroup(this);
    m_grupoEstilo->setExclusive(true);
    // The order here is the print style's number: Ticket 0, Nota A 1, Nota B 2. PulsarEstilo,
    // PonerEstilo and EstiloPulsado go by the position in the group, so reordering the entries
    // would change what a stored style means.
    const struct
    {
        QString texto, clave, tip;
    } estilos[] = {
        {u"Ticket"_s, u"Ticket"_s, u"Imprimir en forma de Ticket"_s},
        {u"Nota A"_s, u"NotaA"_s, u"Imprimir en Forma de Nota A"_s},
        {u"Nota B"_s, u"NotaB"_s, u"Imprimir en Forma de Nota B"_s},
    };
    for (const auto& estilo : estilos) {
        QAction* accion = Toolbar1->addAction(estilo.texto);
        accion->setObjectName(estilo.clave);
        accion->setData(estilo.clave);
        accion->setToolTip(estilo.tip);
        accion->setCheckable(true);
        m_grupoEstilo->addAction(accion);
        // Tied to triggered and not to toggled: checking a button from code raises no triggered,
        // so PulsarEstilo and PonerEstilo do not write the style or run the print command again.
        connect(accion, &QAction::triggered, this,
                [this, clave = estilo.clave] { ElegirEstilo(clave); });
    }
    Toolbar1->addSeparator();
    m_botonCopias = new QToolButton(Toolbar1);
    m_botonCopias->setObjectName(u"Copias"_s);
    m_botonCopias->setText(u"Cop."_s);
    m_botonCopias->setToolTip(u"No. de Copias a Imprimir"_s);
    m_botonCopias->setPopupMode(QToolButton::MenuButtonPopup);
    m_botonCopias->setMenu(new QMenu(m_botonCopias));
    // With MenuButtonPopup the arrow opens the list of numbers, while a press on the button's face
    // raises this signal.
    connect(m_botonCopias, &QToolButton::clicked, this, [this] { ElegirEstilo(u"Copias"_s); });
    Toolbar1->addWidget(m_botonCopias);

    Toolbar2 = addToolBar(u"Toolbar2"_s);
    Toolbar2->setObjectName(u"Toolbar2"_s);
    Toolbar2->setIconSize(QSize(16, 16));
    m_botonImpresora = new QToolButton(Toolbar2);
    m_botonImpresora->setObjectName(u"Impresora"_s);
    m_botonImpresora->setToolTip(u"Elige la Impresora deseada"_s);
    m_botonImpresora->setPopupMode(QToolButton::InstantPopup);
    m_botonImpresora->setMenu(new QMenu(m_botonImpresora));
    m_botonImpresora->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonImpresora->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    Toolbar2->addWidget(m_botonImpresora);
}

void FrmPrincipal::ConstruirBarraEstado()
{
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(u"sbStatusBar"_s);
    // Panels are numbered from 1 but kept in an array from 0, hence the `panel - 1`. The first one
    // gets the stretch and takes up the spare width.
    for (int panel = 1; panel <= EstadoPrincipal::NumeroPaneles; ++panel) {
        auto* etiqueta = new QLabel(sbStatusBar);
        etiqueta->setObjectName(u"Panel%1"_s.arg(panel));
        etiqueta->setToolTip(EstadoPrincipal::TipPanel(panel));
        etiqueta->setFrameShape(QFrame::Panel);
        etiqueta->setFrameShadow(QFrame::Sunken);
        Paneles[panel - 1] = etiqueta;
        sbStatusBar->addWidget(etiqueta, panel == 1 ? 1 : 0);
    }
    // Set once the labels exist, because MostrarPanel writes to them directly.
    modModulo::Principal.AlCambiar = [this](int panel) { MostrarPanel(panel); };
    for (int panel = 1; panel <= 5; ++panel)
        MostrarPanel(panel);
    // Date and time are kept current by the status bar itself.
    m_reloj = new QTimer(this);
    m_reloj->setInterval(1000);
    connect(m_reloj, &QTimer::timeout, this, &FrmPrincipal::MostrarFechaHora);
    m_reloj->start();
    // The timer's first tick comes a second later; without this call the two panels would start
    // empty.
    MostrarFechaHora();
}

void FrmPrincipal::ConectarMenus()
{
    // Names have to match the menu table: for a missing one Menu gives null, and Qt then prints a
    // warning and makes no connection.
    connect(Menu(u"mnuSalir"_s), &QAction::triggered, this, &FrmPrincipal::Salir);
    connect(Menu(u"mnuVerBarraHerramientas"_s), &QAction::toggled, tbToolBar,
            &QToolBar::setVisible);
    connect(Menu(u"mnuVerBarraEstado"_s), &QAction::toggled, sbStatusBar, &QStatusBar::setVisible);
    connect(Menu(u"mnuVentanaCascada"_s), &QAction::triggered, MdiArea,
            &QMdiArea::cascadeSubWindows);
    connect(Menu(u"mnuVentanaMosaicoHorizontal"_s), &QAction::triggered, this,
            &FrmPrincipal::MosaicoHorizontal);
    connect(Menu(u"mnuVentanaMosaicoVertical"_s), &QAction::triggered, this,
            &FrmPrincipal::MosaicoVertical);
    connect(Menu(u"mnuVentanaOrganizarIconos"_s), &QAction::triggered, this,
            &FrmPrincipal::OrganizarIconos);
    // The list is rebuilt at each opening, so windows opened, closed or retitled since then are
    // right.
    connect(Submenu(u"mnuVentana"_s), &QMenu::aboutToShow, this, &FrmPrincipal::ListarVentanas);
    const auto sinAyuda = [this] {
        MsgBox(ayudaNoDisponible, Botones::Aceptar, Icono::Informacion, windowTitle());
    };
    connect(Menu(u"mnuAyudaContenido"_s), &QAction::triggered, this, sinAyuda);
    connect(Menu(u"mnuAyudaBusqueda"_s), &QAction::triggered, this, sinAyuda);
    connect(Menu(u"mnuAyudaAcercaDe"_s), &QAction::triggered, this,
            [] { MsgBox(TextoVersion(), Botones::Aceptar, Icono::Ninguno, TituloAplicacion); });
    // Every other visible item and the command toolbar.
    m_comandos = new ComandosPrincipal(*this, m_acciones, tbToolBar, this);
}

void FrmPrincipal::CargarColocacion()
{
    const Registro registro;
    // At 96 dpi the defaults come to about 67 pixels for each position and 433 for each side.
    // setGeometry leaves out the title bar, just as normalGeometry does when the placement is
    // saved, so the window does not creep from one run to the next.
    setGeometry(TwipsAPixelesX(*this, LeerNumero(registro, mainLeft)),
                TwipsAPixelesY(*this, LeerNumero(registro, mainTop)),
                TwipsAPixelesX(*this, LeerNumero(registro, mainWidth)),
                TwipsAPixelesY(*this, LeerNumero(registro, mainHeight)));
}

void FrmPrincipal::LlenarImpresoras()
{
    m_botonImpresora->setText(Impresoras::Actual());
    QMenu* menu = m_botonImpresora->menu();
    for (const QString& nombre : Impresoras::Instaladas()) {
        QAction* accion = menu->addAction(nombre);
        // The name is captured by copy, since the loop's reference is gone by the time the user
        // picks a printer.
        connect(accion, &QAction::triggered, this, [this, nombre] { ElegirImpresora(nombre); });
    }
}

void FrmPrincipal::LlenarCopias()
{
    QMenu* menu = m_botonCopias->menu();
    for (int copias = 1; copias <= 5; ++copias) {
        const QString texto = QString::number(copias);
        QAction* accion = menu->addAction(texto);
        // Picking a number only changes the caption; the print command runs when the button itself
        // is pressed.
        connect(accion, &QAction::triggered, this,
                [this, texto] { m_botonCopias->setText(texto); });
    }
}

void FrmPrincipal::PulsarEstilo()
{
    bool valido = false;
    // " 2 " gives 2 and presses Nota B; "7" or an empty text gives 0 and presses Ticket.
    const int estilo = modModulo::Estacion.EstiloImpresion.trimmed().toInt(&valido);
    // Anything but "0", "1" or "2" prints as a ticket, so one button is always pressed.
    const int posicion = valido && estilo >= 0 && estilo <= 2 ? estilo : 0;
    m_grupoEstilo->actions().at(posicion)->setChecked(true);
}

void FrmPrincipal::PonerTitulo()
{
    const quint8 actual = modModulo::ConexionActual;
    // Index 0 or one past the list leaves the title as it is.
    if (actual < 1 || actual >= modModulo::Conexiones.size())
        return;
    modModulo::Principal.PonerTitulo(modModulo::Conexiones[actual].Descripcion);
}

// Runs after ConstruirMenus and overrides the visibility set there. Each name is used without a
// check, so removing one from the menu table means removing it here too.
void FrmPrincipal::ReducirMenus()
{
    if (modModulo::Estacion.SegundosConexiones == 254)
        for (const QString& nombre : {u"mnuPagos"_s, u"MnuProveedores"_s})
            Menu(nombre)->setVisible(false);
    // Hidden in every mode.
    for (const QString& nombre : {u"MnuTraspasos"_s, u"MnuDistribucion"_s, u"MnuConsultaCompras"_s,
                                  u"MnuConsultaFacturacion"_s, u"MnuConsultaPagos"_s})
        Menu(nombre)->setVisible(false);
}

void FrmPrincipal::MostrarPanel(int panel)
{
    // Number 0 stands for the window title, not for a panel.
    if (panel == 0) {
        setWindowTitle(modModulo::Principal.Titulo());
        return;
    }
    // Panels 6 and 7 are left to MostrarFechaHora, which writes them straight to their labels.
    if (panel >= 1 && panel <= 5)
        Paneles[panel - 1]->setText(modModulo::Principal.Panel(panel));
    // Each child's folio is kept for when it is active again; a window being built writes
    // its own before its opener adds it.
    if (panel == 2 && !m_reponiendoFolio) {
        // The owner of the text is sought in this order: a window still in its constructor, the
        // one AgregarHija is adding now, then the active child. With none of them the key is null,
        // the frame's own entry. Asking for the active child first would give a new window's folio
        // to the one behind it.
        QWidget* duena = HijaEnConstruccion();
        if (!duena)
            duena = m_agregada ? m_agregada : HijaActiva();
        m_folios.insert(duena, modModulo::Principal.Panel(2));
    }
}

void FrmPrincipal::MostrarFechaHora()
{
    // In the shop's own form, whatever the machine's locale.
    const QDateTime ahora = QDateTime::currentDateTime();
    const QLocale mexico(QLocale::Spanish, QLocale::Mexico);
    Paneles[5]->setText(mexico.toString(ahora.date(), u"dd/MM/yyyy"_s));
    Paneles[6]->setText(mexico.toString(ahora.time(), QLocale::ShortFormat));
}

// Counts from 1, unlike the stored style: Ticket is 1 here and "0" in EstiloImpresion. With no
// button pressed indexOf gives -1, so the result is 0.
int FrmPrincipal::EstiloPulsado() const
{
    return int(m_grupoEstilo->actions().indexOf(m_grupoEstilo->checkedAction())) + 1;
}

// The button's text is where this class keeps the number; until one is picked or put it reads
// "Cop.", so callers cannot count on a number.
QString FrmPrincipal::CaptionCopias() const
{
    return m_botonCopias->text();
}

QString FrmPrincipal::CaptionImpresora() const
{
    return m_botonImpresora->text();
}

// A key that is none of the three, such as "Copias", leaves the style alone and still runs the
// command.
void FrmPrincipal::ElegirEstilo(const QString& clave)
{
    if (clave == u"Ticket"_s)
        modModulo::Estacion.EstiloImpresion = u"0"_s;
    else if (clave == u"NotaA"_s)
        modModulo::Estacion.EstiloImpresion = u"1"_s;
    else if (clave == u"NotaB"_s)
        modModulo::Estacion.EstiloImpresion = u"2"_s;
    // The active child reads the toolbars again.
    m_comandos->EjecutarComando(Comando::PropiedadesImpresion);
}

// Takes the positions EstiloPulsado gives, 1 to 3, and ignores others. Only the button changes;
// EstiloImpresion keeps its value.
void FrmPrincipal::PonerEstilo(int posicion)
{
    if (posicion >= 1 && posicion <= 3)
        m_grupoEstilo->actions().at(posicion - 1)->setChecked(true);
}

void FrmPrincipal::PonerCopias(const QString& copias)
{
    m_botonCopias->setText(copias);
}

void FrmPrincipal::PonerImpresora(const QString& nombre)
{
    m_botonImpresora->setText(nombre);
    // A printer no longer installed is named on the caption but not made current.
    Impresoras::HacerActual(nombre);
}

void FrmPrincipal::ElegirImpresora(const QString& nombre)
{
    PonerImpresora(nombre);
    // With a child open the choice changes the current printer but is not stored as the frame's
    // own.
    if (!HijaActiva())
        Registro().SaveSetting(impresoraPrincipal, nombre);
}

void FrmPrincipal::AgregarHija(QWidget* ventana)
{
    if (!ventana)
        return;
    // What it writes while it is shown and comes forward is its own.
    const QScopedValueRollback agregada(m_agregada, ventana);
    QMdiSubWindow* marco = MdiArea->addSubWindow(ventana);
    // Closing the frame deletes it together with the child inside, which raises the destroyed
    // signal handled below.
    marco->setAttribute(Qt::WA_DeleteOnClose);
    // A child that closes itself would leave its empty frame behind.
    ventana->installEventFilter(this);
    // When this runs the child is already mostly destroyed, so its pointer serves only as a key
    // and for comparison and must not be called through.
    connect(ventana, &QObject::destroyed, this, [this, ventana] {
        m_folios.remove(ventana);
        // The frame is never its own child, so this value differs from any active child and from
        // null, and the next SeguirHijaActiva has to refresh. Null would look the same as "no
        // child open" and leave the closed window's folio in the panel; the old address could
        // match a new child made there.
        if (m_hijaMostrada == ventana)
            m_hijaMostrada = this;
        // The child is still being taken apart here, so the refresh waits for the event loop, when
        // the area's list is settled.
        QTimer::singleShot(0, this, &FrmPrincipal::ActualizarComandos);
    });
    marco->show();
    MdiArea->setActiveSubWindow(marco);
    ventana->setFocus();
    ActualizarTablero();
    ActualizarComandos();
}

QWidget* FrmPrincipal::HijaActiva() const
{
    // The current child stays the target while another top-level window has the focus.
    QMdiSubWindow* marco = MdiArea->currentSubWindow();
    // A frame whose child closed itself counts as no child, even before eventFilter's timer
    // removes it.
    return marco && Abierta(marco) ? marco->widget() : nullptr;
}

QList<QWidget*> FrmPrincipal::Hijas() const
{
    QList<QWidget*> hijas;
    // Creation order keeps each child's place in the list whichever one is in front.
    for (QMdiSubWindow* marco : MdiArea->subWindowList(QMdiArea::CreationOrder))
        if (Abierta(marco))
            hijas.append(marco->widget());
    return hijas;
}

void FrmPrincipal::ActivarHija(QWidget* ventana)
{
    QMdiSubWindow* marco = MarcoDe(MdiArea, ventana);
    if (!marco)
        return;
    // Activating alone would leave the frame an icon.
    if (marco->isMinimized())
        marco->showNormal();
    MdiArea->setActiveSubWindow(marco);
    ventana->setFocus();
}

void FrmPrincipal::AbrirCompartida(const QString& nombre)
{
    m_comandos->AbrirCompartida(nombre);
}

void FrmPrincipal::closeEvent(QCloseEvent* evento)
{
    // Each child closes through its own handler; one that refuses keeps the program open.
    MdiArea->closeAllSubWindows();
    const QList<QMdiSubWindow*> marcos = MdiArea->subWindowList();
    // The list may still hold closed frames, since their deletion waits for the event loop, so the
    // test is whether one is open and not whether the list is empty.
    if (std::any_of(marcos.begin(), marcos.end(), Abierta)) {
        evento->ignore();
        return;
    }
    // Saved only when no child has refused, so a cancelled close stores nothing.
    GuardarColocacion();
    if (Mensajeria* chat = findChild<Mensajeria*>())
        chat->DescargarPrimera();
    evento->accept();
}

void FrmPrincipal::GuardarColocacion()
{
    // Nothing is stored while minimised, and the placement saved before stays.
    if (isMinimized())
        return;
    // The normal placement, as opening applies it, also while maximised.
    const QRect colocacion = normalGeometry();
    Registro registro;
    registro.SaveSetting(mainLeft, QString::number(PixelesATwipsX(*this, colocacion.x())));
    registro.SaveSetting(mainTop, QString::number(PixelesATwipsY(*this, colocacion.y())));
    registro.SaveSetting(mainWidth, QString::number(PixelesATwipsX(*this, colocacion.width())));
    registro.SaveSetting(mainHeight, QString::number(PixelesATwipsY(*this, colocacion.height())));
}

void FrmPrincipal::changeEvent(QEvent* evento)
{
    QMainWindow::changeEvent(evento);
    // Only gaining activation matters; the same event also comes when the window loses it.
    if (evento->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    ActualizarTablero();
    // Coming back to the front with a child open, the frame writes panel 4 again, empty when there
    // is no current user.
    if (HijaActiva())
        modModulo::Principal.PonerPanel(
            4, modModulo::UsuarioActual ? modModulo::UsuarioActual->Usuario : QString());
}

bool FrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == MdiArea->viewport() && evento->type() == QEvent::MouseMove)
        ActualizarTablero();
    // The filter sees the event before the child does, so nothing can be decided yet. The frame is
    // the timer's context: if it is deleted first, the call is dropped and its pointer is never
    // used.
    if (evento->type() == QEvent::Close && objeto->isWidgetType()) {
        auto* ventana = static_cast<QWidget*>(objeto);
        if (QMdiSubWindow* marco = MarcoDe(MdiArea, ventana)) {
            // Whether the child accepted shows only after its handler: look once it ran.
            QTimer::singleShot(0, marco, [this, marco] {
                // Still shown but no longer open means that the child accepted and hid itself. One
                // that refused is still visible, so its frame stays.
                if (!marco->isHidden() && !Abierta(marco)) {
                    // Hidden first, because the deletion waits for the event loop and the refresh
                    // below must already find the frame closed.
                    marco->hide();
                    marco->deleteLater();
                    ActualizarComandos();
                }
            });
        }
    }
    // The filter only watches; events go on to their target unless the base class stops them.
    return QMainWindow::eventFilter(objeto, evento);
}

void FrmPrincipal::ActualizarTablero()
{
    if (ImgMenu)
        ImgMenu->MostrarTablero(!HijaActiva());
}

void FrmPrincipal::MosaicoHorizontal()
{
    const QList<QMdiSubWindow*> marcos = Acomodables(MdiArea);
    // Also keeps the division below from dividing by zero.
    if (marcos.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    // Whole pixels only: 800 high with three children gives 266 each and leaves 2 unused at the
    // bottom.
    const int alto = area.height() / int(marcos.size());
    for (int i = 0; i < marcos.size(); ++i) {
        // A maximised frame has to return to its normal state before it can take the new geometry.
        marcos[i]->showNormal();
        marcos[i]->setGeometry(0, i * alto, area.width(), alto);
    }
}

void FrmPrincipal::MosaicoVertical()
{
    const QList<QMdiSubWindow*> marcos = Acomodables(MdiArea);
    if (marcos.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    // Columns instead of rows: 1000 wide with three children puts them at 0, 333 and 666.
    const int ancho = area.width() / int(marcos.size());
    for (int i = 0; i < marcos.size(); ++i) {
        marcos[i]->showNormal();
        marcos[i]->setGeometry(i * ancho, 0, ancho, area.height());
    }
}

void FrmPrincipal::OrganizarIconos()
{
    const QRect area = MdiArea->viewport()->rect();
    int x = 0;
    // Minimised frames go side by side along the bottom edge, oldest first: with a width of 160
    // they stand at 0, 160 and 320.
    for (QMdiSubWindow* marco : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!Abierta(marco) || !marco->isMinimized())
            continue;
        marco->move(x, area.height() - marco->height());
        x += marco->width();
    }
}

void FrmPrincipal::ListarVentanas()
{
    QMenu* menu = Submenu(u"mnuVentana"_s);
    // Deleting an action also takes it out of the menu, so only the entries of the last opening go
    // and the fixed items stay. The list is cleared at once, since its pointers are dead.
    qDeleteAll(m_listaVentanas);
    m_listaVentanas.clear();
    const QList<QMdiSubWindow*> marcos = MdiArea->subWindowList(QMdiArea::CreationOrder);
    int numero = 0;
    for (QMdiSubWindow* marco : marcos) {
        if (!Abierta(marco))
            continue;
        // The separator comes with the first open child, so with none the menu ends without a
        // stray line.
        if (numero == 0)
            m_listaVentanas.append(menu->addSeparator());
        // The number is also the access key: a second window titled "Ventas" is listed as "&2
        // Ventas" and opens with 2.
        QAction* accion = menu->addAction(u"&%1 %2"_s.arg(++numero).arg(marco->windowTitle()));
        accion->setCheckable(true);
        accion->setChecked(marco == MdiArea->currentSubWindow());
        connect(accion, &QAction::triggered, this,
                [this, marco] { MdiArea->setActiveSubWindow(marco); });
        m_listaVentanas.append(accion);
    }
}

// Ends through the function in Terminar, which the constructor sets to leave the event loop with
// code 0; when it is empty, nothing happens.
void FrmPrincipal::Salir()
{
    // At once: no child is asked, no window closed, nothing stored.
    if (Terminar)
        Terminar();
}
