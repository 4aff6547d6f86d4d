/*
 * Lists the concluded closings of `cortecaja`, sums those in view and reprints the chosen one. The
 * constructor builds the controls and then `Form_Load` restores printer, style and copies from the
 * settings and loads the list. The buttons themselves hold the current choices: style is the
 * checked action, copies and printer are button texts, and `done` writes them back on closing.
 * Keys reach `eventFilter` through the application and the table, and it leads them to the same
 * methods as the menu.
 */
#include "sales/FrmBuscaCorteCaja.h"

#include <cmath>

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/TeclasNavegacion.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"
#include "sales/ImpresionCorte.h"

using namespace Qt::StringLiterals;

namespace {

// The three settings are read in `Form_Load` and written in `done`.
const QString seccion = u"CorteCaja"_s;
const Ajuste impresora{seccion, u"Impresora"_s, QString()};
const Ajuste impresion{seccion, u"Impresion"_s, u"1"_s};
const Ajuste copias{seccion, u"Copias"_s, u"1"_s};
const QString titulo = u"Aviso"_s;

/// `FilasCorteCaja` as a 16-bit signed number; 0 when missing or not such a number.
int FilasListadas()
{
    // The result becomes the LIMIT of `CargarCortes`, so a missing or unusable value lists no
    // closings.
    const std::optional<QString> valor = BuscarDato(u"FilasCorteCaja"_s);
    if (!valor)
        return 0;
    bool numero = false;
    const double leido = valor->trimmed().toDouble(&numero);
    if (!numero)
        return 0;
    // A fraction rounds to the nearest, a half to the even one.
    const double redondo = std::nearbyint(leido);
    // Checked while still a double, because converting an out-of-range value to `int` is
    // undefined.
    if (redondo < -32768 || redondo > 32767)
        return 0;
    return int(redondo);
}

} // namespace

FrmBuscaCorteCaja::FrmBuscaCorteCaja(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"FrmBuscaCorteCaja"_s);
    setWindowTitle(u"Consultar Corte de Caja"_s);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
    ComoDialogo(this, parent);
    setFixedSize(TwipsAPixelesX(*this, 13530), TwipsAPixelesY(*this, 8775));
    // The controls must exist before `Form_Load`, which fills their menus and texts.
    ConstruirControles();
    Form_Load();
}

// `Grilla` is a child and is deleted by the base destructor after this body, so the pointer is
// still valid here. Removing the filters first keeps key events out while the window is torn down.
FrmBuscaCorteCaja::~FrmBuscaCorteCaja()
{
    qApp->removeEventFilter(this);
    Grilla->Tabla()->removeEventFilter(this);
}

// Builds the window from top to bottom, then connects the actions, and installs the application
// filter last, when the controls it reads exist.
void FrmBuscaCorteCaja::ConstruirControles()
{
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);

    // The captions show the keys, but the keys act through the list's own handling.
    auto* barraMenus = new QMenuBar(this);
    MnuAcciones = barraMenus->addMenu(u"&1 - Acciones"_s);
    MnuAcciones->setObjectName(u"MnuAcciones"_s);
    MnuActualizar = MnuAcciones->addAction(u"&2 - Actualizar                  F5"_s);
    MnuReimprimir = MnuAcciones->addAction(u"&5 - Reimprimir Corte     Ctrl+P"_s);
    MnuCancelar = MnuAcciones->addAction(u"&6 - Cancelar                   Esc"_s);
    MnuEdicion = barraMenus->addMenu(u"&2 - Edicion"_s);
    MnuEdicion->setObjectName(u"MnuEdicion"_s);
    MnuCopiar = MnuEdicion->addAction(u"&1 - Copiar                      Ctrl+C"_s);
    disposicion->setMenuBar(barraMenus);

    auto* barras = new QHBoxLayout;
    barras->setSpacing(0);
    ToolImpresion = new QToolBar(this);
    ToolImpresion->setObjectName(u"ToolImpresion"_s);
    ToolImpresion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_grupoEstilo = new QActionGroup(this);
    // At most one style is checked, which `Estilo` relies on. None is until `PonerEstilo` runs.
    m_grupoEstilo->setExclusive(true);
    const QString estilos[3] = {u"Ticket"_s, u"Nota A"_s, u"Nota B"_s};
    const QString ayudas[3] = {u"Imprimir en forma de Ticket"_s, u"Imprimir en Forma de Nota A"_s,
                               u"Imprimir en Forma de Nota B"_s};
    for (int i = 0; i < 3; ++i) {
        BotonEstilo[i] = ToolImpresion->addAction(estilos[i]);
        BotonEstilo[i]->setCheckable(true);
        BotonEstilo[i]->setToolTip(ayudas[i]);
        m_grupoEstilo->addAction(BotonEstilo[i]);
    }
    ToolImpresion->addSeparator();
    BotonCopias = new QToolButton(ToolImpresion);
    BotonCopias->setObjectName(u"BotonCopias"_s);
    BotonCopias->setToolTip(u"No. de Copias a Imprimir"_s);
    BotonCopias->setPopupMode(QToolButton::InstantPopup);
    auto* menuCopias = new QMenu(BotonCopias);
    BotonCopias->setMenu(menuCopias);
    ToolImpresion->addWidget(BotonCopias);
    // The button's text is the sole place the number of copies is kept, so choosing one just
    // changes the caption.
    connect(menuCopias, &QMenu::triggered, this,
            [this](QAction* accion) { BotonCopias->setText(accion->text()); });

    ToolImpresora = new QToolBar(this);
    ToolImpresora->setObjectName(u"ToolImpresora"_s);
    BotonImpresora = new QToolButton(ToolImpresora);
    BotonImpresora->setObjectName(u"BotonImpresora"_s);
    BotonImpresora->setToolTip(u"Elige la Impresora deseada"_s);
    BotonImpresora->setPopupMode(QToolButton::InstantPopup);
    auto* menuImpresoras = new QMenu(BotonImpresora);
    BotonImpresora->setMenu(menuImpresoras);
    ToolImpresora->addWidget(BotonImpresora);
    // Unlike the copies, a chosen printer also has to become the current one, hence the separate
    // method.
    connect(menuImpresoras, &QMenu::triggered, this,
            [this](QAction* accion) { ElegirImpresora(accion->text()); });
    barras->addWidget(ToolImpresion);
    barras->addWidget(ToolImpresora, 1);
    disposicion->addLayout(barras);

    ConfiguracionGrilla configuracion;
    configuracion.seccionAnchos = u"AnchoCol_CorteCaja"_s;
    configuracion.reglas.fechaEnTexto = true;
    configuracion.detenerConUnaFila = true;
    configuracion.disenoTrasOrden = true;
    // `SumarCortes` reads `Grilla` and the panels, which are assigned further down, so this must
    // not be called before the construction is over.
    configuracion.totales = [this] { SumarCortes(); };
    Grilla = new GrillaLista(std::move(configuracion), this);
    Grilla->setObjectName(u"Grilla"_s);
    Grilla->PonerMenu(MnuEdicion);
    // Tab leaves the list for the next control, as Down does.
    Grilla->Tabla()->setTabKeyNavigation(false);
    // The table is watched directly as well as through the application. A key handled in the first
    // pass returns true and does not come back a second time.
    Grilla->Tabla()->installEventFilter(this);
    // A column dragged below 100 twips is how the user hides it from the next load on.
    Grilla->Tabla()->horizontalHeader()->setMinimumSectionSize(1);
    disposicion->addWidget(Grilla, 1);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(u"sbStatusBar"_s);
    sbStatusBar->setSizeGripEnabled(false);
    // Panels 2 and 4 are fixed captions; `SumarCortes` rewrites the other three at indexes 0, 2
    // and 4. The first one stretches to show the filter.
    const QString textos[5] = {QString(), u"Documentos:"_s, QString(), u"Total:"_s, QString()};
    const QString consejos[5] = {u"Filtro Aplicado"_s, QString(), u"Número de Documentos"_s,
                                 QString(), u"Totales"_s};
    for (int i = 0; i < 5; ++i) {
        Panel[i] = new QLabel(textos[i], sbStatusBar);
        Panel[i]->setObjectName(u"Panel%1"_s.arg(i + 1));
        Panel[i]->setToolTip(consejos[i]);
        Panel[i]->setFrameShape(QFrame::Panel);
        Panel[i]->setFrameShadow(QFrame::Sunken);
        sbStatusBar->addPermanentWidget(Panel[i], i == 0 ? 1 : 0);
    }
    Panel[2]->setMinimumWidth(TwipsAPixelesX(*this, 900));
    Panel[4]->setMinimumWidth(TwipsAPixelesX(*this, 1800));
    disposicion->addWidget(sbStatusBar);

    connect(MnuActualizar, &QAction::triggered, this, &FrmBuscaCorteCaja::CargarCortes);
    connect(MnuReimprimir, &QAction::triggered, this, &FrmBuscaCorteCaja::ReimprimirCorte);
    connect(MnuCancelar, &QAction::triggered, this, &QDialog::reject);
    connect(MnuCopiar, &QAction::triggered, this,
            [this] { GrillaLista::CopiarSeleccion({Grilla}); });

    // Down and Up move the focus as Tab and Shift+Tab; Enter is taken first by our own filter.
    new TeclasNavegacion(this, {});
    // Qt calls the filter installed last first, so this stays after the navigation object.
    qApp->installEventFilter(this);
}

void FrmBuscaCorteCaja::Form_Load()
{
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());

    QMenu* menuImpresoras = BotonImpresora->menu();
    // The button shows the current printer before the settings are read, since the comparison
    // further down needs it.
    BotonImpresora->setText(Impresoras::Actual());
    for (const QString& nombre : Impresoras::Instaladas())
        menuImpresoras->addAction(nombre);
    for (int i = 1; i <= 5; ++i)
        BotonCopias->menu()->addAction(QString::number(i));

    Registro registro;
    ImpresoraDefault = registro.GetSetting(impresora);
    bool numero = false;
    const int estilo = registro.GetSetting(impresion).trimmed().toInt(&numero);
    // A stored style that is no byte leaves the style as it was.
    if (numero && estilo >= 0 && estilo <= 255) {
        // A byte outside 1 to 3 is remembered here but checks no button.
        ImpresionDefault = quint8(estilo);
        PonerEstilo(ImpresionDefault);
    }
    BotonCopias->setText(registro.GetSetting(copias));

    if (ImpresoraDefault != BotonImpresora->text()) {
        // A remembered printer no longer installed gives way to the current one.
        Impresoras::HacerActual(ImpresoraDefault);
        BotonImpresora->setText(Impresoras::Actual());
        // Read back from `Impresoras` instead of trusting the request, so button and default show
        // the printer that is really in effect.
        ImpresoraDefault = Impresoras::Actual();
    }
    CargarCortes();
}

// Reloads the list, also for F5, Delete and the menu. Without a connection the rows stay, but
// totals and focus are still renewed.
void FrmBuscaCorteCaja::CargarCortes()
{
    QTableView* tabla = Grilla->Tabla();
    // Taken before the load, from the index the list has now, to return to a column on the first
    // row afterwards.
    const int columna = std::max(0, tabla->currentIndex().column() - 1);
    const int filas = FilasListadas();
    if (modModulo::Conexion)
        // A failed query leaves the list as it was.
        Grilla->Cargar(*modModulo::Conexion,
                       u"SELECT * FROM cortecaja WHERE CorteRealizado = 1 ORDER BY Id DESC LIMIT "_s
                           + QString::number(filas));
    SumarCortes();
    // An empty list, or one with fewer columns than before, leaves the current cell alone.
    if (Grilla->Modelo().rowCount() > 0 && columna < Grilla->NumeroColumnas())
        tabla->setCurrentIndex(Grilla->Modelo().index(0, columna));
    tabla->setFocus(Qt::OtherFocusReason);
}

// Adds up the rows in view, so a filter changes both the count and the total. `Marcador` turns a
// position in the view into the row that `Valor` reads.
void FrmBuscaCorteCaja::SumarCortes()
{
    const ModeloGrilla& modelo = Grilla->Modelo();
    const int total = modelo.Datos().IndiceColumna(u"TotalEnCaja"_s);
    double suma = 0;
    // Without a `TotalEnCaja` column the sum stays 0.
    if (total >= 0)
        for (int fila = 0; fila < modelo.FilasEnVista(); ++fila)
            suma += modelo.Valor(modelo.Marcador(fila), total).toDouble();
    QString filtro = Grilla->FiltroAplicado();
    // The filter arrives as an SQL piece; " HAVING Id > 5" is shown as "Id > 5".
    Panel[0]->setText(filtro.remove(u" HAVING "_s));
    Panel[2]->setText(QString::number(modelo.FilasEnVista()));
    Panel[4]->setText(FormatoDinero(suma));
}

// Copies the choices from the bars into the defaults and makes the printer current, which has to
// happen before printing. No checked style counts as 3.
void FrmBuscaCorteCaja::PropiedadesImpresion()
{
    const int estilo = Estilo();
    ImpresionDefault = estilo == 1 ? 1 : estilo == 2 ? 2 : 3;
    ImpresoraDefault = BotonImpresora->text();
    Impresoras::HacerActual(ImpresoraDefault);
}

// Checks that there is something to print, then the permission, then asks the user, and only then
// reads the row, so a refusal at any step changes nothing.
void FrmBuscaCorteCaja::ReimprimirCorte()
{
    const ModeloGrilla& modelo = Grilla->Modelo();
    if (modelo.FilasEnVista() == 0) {
        MsgBox(u"No se ha seleccionado un corte de caja para imprimir."_s, Botones::Aceptar,
               Icono::Informacion, titulo);
        return;
    }
    // With no user signed in the permission is 0.
    const quint8 permiso =
        modModulo::UsuarioActual ? modModulo::UsuarioActual->CorteCaja.Reimprimir : quint8(0);
    if (VerificarPermiso(permiso, u"CorteCajaReimprimir"_s) != 1)
        return;
    // No is the preset answer, and anything other than Yes cancels.
    if (Dialogos::Actual().Mensaje(u"¿Deseas Reimprimir este corte de caja?"_s, Botones::SiNo,
                                   Icono::Pregunta, titulo, Respuesta::No)
        != Respuesta::Si)
        return;
    // Without a current row the index is -1, which is raised to the first row.
    const int actual = std::max(0, Grilla->Tabla()->currentIndex().row());
    const int id = modelo.Datos().IndiceColumna(u"Id"_s);
    if (id < 0 || actual >= modelo.FilasEnVista())
        return;
    // The `Id` is read through `Marcador`, because the position in a sorted or filtered view need
    // not be the position in the data.
    IdCorteSeleccionado = modelo.Valor(modelo.Marcador(actual), id).toInt();
    PropiedadesImpresion();
    ImpresionCorte(AbrirLienzo).ImprimirCorte(u"Caja"_s, IdCorteSeleccionado, this);
}

// Gives the position counted from 1, or 0 when no style is checked; the callers turn that 0 into
// style 3.
int FrmBuscaCorteCaja::Estilo() const
{
    for (int i = 0; i < 3; ++i)
        if (BotonEstilo[i]->isChecked())
            return i + 1;
    return 0;
}

void FrmBuscaCorteCaja::PonerEstilo(int posicion)
{
    // Other positions are ignored and leave the checked style as it is.
    if (posicion >= 1 && posicion <= 3)
        BotonEstilo[posicion - 1]->setChecked(true);
}

QString FrmBuscaCorteCaja::Copias() const
{
    return BotonCopias->text();
}

void FrmBuscaCorteCaja::PonerCopias(const QString& texto)
{
    BotonCopias->setText(texto);
}

QString FrmBuscaCorteCaja::Impresora() const
{
    return BotonImpresora->text();
}

// Changes the button and the current printer but not `ImpresoraDefault`, which `ElegirImpresora`
// does update.
void FrmBuscaCorteCaja::PonerImpresora(const QString& nombre)
{
    BotonImpresora->setText(nombre);
    Impresoras::HacerActual(nombre);
}

void FrmBuscaCorteCaja::ElegirImpresora(const QString& nombre)
{
    BotonImpresora->setText(nombre);
    Impresoras::HacerActual(nombre);
    // Takes what `Impresoras` reports after the change, which need not be the name asked for.
    ImpresoraDefault = Impresoras::Actual();
}

// Accepting, rejecting and closing the window all end here in `QDialog`, so the choices are saved
// however it is closed. With no style checked, "3" is stored.
void FrmBuscaCorteCaja::done(int resultado)
{
    Registro registro;
    registro.SaveSetting(impresora, BotonImpresora->text());
    registro.SaveSetting(copias, BotonCopias->text());
    const int estilo = Estilo();
    registro.SaveSetting(impresion, estilo == 1 ? u"1"_s : estilo == 2 ? u"2"_s : u"3"_s);
    QDialog::done(resultado);
}

bool FrmBuscaCorteCaja::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    // The cast is valid because other event types have already left above.
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const int codigo = tecla->key();
    // Enter anywhere in the window does nothing, not even a default button; Escape closes
    // the window only from the list.
    auto* destino = qobject_cast<QWidget*>(objeto);
    // The application filter sees the keys of other windows too, so only the focused widget of
    // this window counts. Returning true swallows the key before a button or `QDialog` can act on
    // it.
    if (destino && destino == QApplication::focusWidget() && destino->window() == this
        && (codigo == Qt::Key_Return || codigo == Qt::Key_Enter
            || (codigo == Qt::Key_Escape && destino != Grilla->Tabla())))
        return true;
    if (objeto == Grilla->Tabla()) {
        // The mask drops other flags, such as the keypad's.
        const Qt::KeyboardModifiers mods =
            tecla->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        switch (codigo) {
        case Qt::Key_F5:
        case Qt::Key_Delete: CargarCortes(); return true;
        case Qt::Key_P:
            // P reprints with or without Ctrl or Shift; with Alt it passes on unhandled.
            if (mods.testFlag(Qt::AltModifier))
                return false;
            ReimprimirCorte();
            return true;
        // `reject` leads to `done`, so leaving by Escape saves the choices as well.
        case Qt::Key_Escape: reject(); return true;
        default: return false;
        }
    }
    // Other keys go on to the widget they were meant for.
    return false;
}
