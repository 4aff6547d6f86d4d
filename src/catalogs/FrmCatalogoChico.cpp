/*
 * Drives a small catalogue window whose table, texts, widths and closing rules come from a
 * `DisenoCatalogoChico`; sellers, routes and payment conditions differ by that data and by the
 * `condiciones` branches. Typing reaches `Dato_Change`, which narrows the list through
 * `LlenarGrid`; a single match is loaded, or remembered until Enter. `m_click` is raised while
 * code writes to the boxes, so that this is not taken for typing, and `m_modificando` marks a
 * record loaded for editing. The buttons write through `m_catalogo` and then refill the list with
 * `Borrar_datos`. Closing ends in `Terminar`, which reports through `EstadoDialogo`.
 */
#include "catalogs/FrmCatalogoChico.h"

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogs/EdicionCatalogo.h"
#include "core/Dialogos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

// Positions in `Dato` and also in `tabla.columnas`, so a design must list its columns in this
// order. The last three are used only when `condiciones` is set.
constexpr int codigo = 0;
constexpr int nombre = 1;
constexpr int dias = 2;
constexpr int interes = 3;
constexpr int descuento = 4;
constexpr int aceptado = 1;

const QString textoExiste = u"El Código ya existe, elige otro"_s;
const QString textoNumerico = u"Este campo debe ser numérico"_s;
const QString textoSinPrecio =
    u"No especificaste un Precio de Venta para la Condición, debes indicarlo"_s;
const QString textoNoAgregado = u"No se pudo agregar el registro; no se guardó nada."_s;
const QString textoNoGuardado = u"No se pudo guardar el registro; no se cambió nada."_s;
const QString textoNoEliminado = u"No se pudo eliminar el registro."_s;

FrmCatalogoChico* abierto = nullptr;

} // namespace

// `anchos` has one width more than there are columns, because the list begins with a row number:
// 600 twips for that number, then 1000 and 3000 for code and name. `cierranAlCrear` and
// `cierranAlCancelar` list the opening modes in which the window closes itself after that action;
// in other modes it stays open for the next record.
DisenoCatalogoChico DisenoVendedores()
{
    DisenoCatalogoChico d;
    d.nombre = u"FrmVendedores"_s;
    d.titulo = u"Catálago de Vendedores"_s;
    d.marco = u"Especificación de la Clase"_s;
    d.tabla = {u"vendedor"_s, {u"Codigo_Vendedor"_s, u"Nombre_Vendedor"_s}, 17};
    d.etiquetas = {u"Código:"_s, u"Nombre:"_s};
    d.largos = {10, 40};
    d.encabezados = {u"Código"_s, u"Nombre"_s};
    d.anchos = {600, 1000, 3000};
    d.textoCuenta = u"Vendedores: "_s;
    d.sinCodigo = u"No especificaste un Código para el Vendedor, debes indicarlo"_s;
    d.sinNombre = u"No especificaste un Nombre para el Vendedor, debes indicarlo"_s;
    d.confirmar = u"Se agregará un Vendedor nuevo"_s;
    d.noExiste = u"El Vendedor no se puede eliminar porque no existe"_s;
    d.cancelarEdicion =
        u"No se guardarán los cambios que realizaste al Vendedor, ¿deseas continuar?"_s;
    d.cancelarLibre = u"No has guardado cambios del Vendedor nuevo, ¿deseas continuar?"_s;
    d.cerrarEdicion =
        u"No se guardaran los cambios que realizaste al Vendedor, ¿deseas continuar?"_s;
    d.cierranAlCrear = {18};
    d.cierranAlCancelar = {18};
    return d;
}

// The route's name is the key here: it sits in the code box, and the name box holds `Repartidor`.
// The checks for empty boxes and for existing codes work on those two columns.
DisenoCatalogoChico DisenoRutas()
{
    DisenoCatalogoChico d;
    d.nombre = u"FrmRutas"_s;
    d.titulo = u"Catálago de Rutas"_s;
    d.marco = u"Especificación de la Ruta"_s;
    d.tabla = {u"ruta"_s, {u"Nombre_ruta"_s, u"Repartidor"_s}, 19};
    d.etiquetas = {u"Ruta:"_s, u"Repartidor:"_s};
    d.largos = {20, 40};
    d.encabezados = {u"Ruta"_s, u"Repartidor"_s};
    d.anchos = {600, 1000, 3000};
    d.textoCuenta = u"Rutas: "_s;
    d.sinCodigo = u"No especificaste un Código para la Ruta, debes indicarlo"_s;
    d.sinNombre = u"No especificaste un Nombre para la Ruta, debes indicarlo"_s;
    d.confirmar = u"Se agregará una Ruta nueva"_s;
    d.noExiste = u"La Ruta no se puede eliminar porque no existe"_s;
    d.cancelarEdicion =
        u"No se guardaran los cambios que realizaste a la Ruta, ¿deseas continuar?"_s;
    d.cancelarLibre = u"No has guardado cambios de la Ruta nueva, ¿deseas continuar?"_s;
    d.cerrarEdicion = u"No se guardaran los cambios que realizaste a la Ruta, ¿deseas continuar?"_s;
    d.cierranAlCrear = {18};
    d.cierranAlCancelar = {18};
    return d;
}

// Six columns but five boxes: `PrecioVenta` is chosen in `CmbPrecio`, so it has a heading and a
// width but no label or length. Mode 27 is only in the first closing list: a creation closes the
// window, while a cancel clears it and leaves it open.
DisenoCatalogoChico DisenoCondPago()
{
    DisenoCatalogoChico d;
    d.nombre = u"FrmCondPago"_s;
    d.titulo = u"Condiciones de Pago"_s;
    d.marco = u"Especificación de la Condición de Pago"_s;
    d.tabla = {u"CondPago"_s,
               {u"Codigo_cond"_s, u"Nombre_cond"_s, u"Dias"_s, u"Interes"_s, u"Descuento"_s,
                u"PrecioVenta"_s},
               16};
    d.etiquetas = {u"Código:"_s, u"Nombre:"_s, u"Dias de Crédito :"_s, u"% Interés :"_s,
                   u"% Descuento :"_s};
    d.largos = {5, 15, 15, 15, 15};
    d.encabezados = {u"Código"_s,    u"Nombre"_s,      u"Dias"_s,
                     u"% Interés"_s, u"% Descuento"_s, u"Prec.Venta"_s};
    d.anchos = {400, 700, 2000, 800, 950, 950, 1000};
    d.textoCuenta = u"Cond. Pago: "_s;
    d.sinCodigo = u"No especificaste un Código para la Condición, debes indicarlo"_s;
    d.sinNombre = u"No especificaste un Nombre para la Condición, debes indicarlo"_s;
    d.confirmar = u"Se agregará una Condicíon nueva"_s;
    d.noExiste = u"La Condición no se puede eliminar porque no existe"_s;
    d.cancelarEdicion =
        u"No se guardaran los cambios que realizaste a la Condición, ¿deseas continuar?"_s;
    d.cancelarLibre = u"No has guardado cambios de la Condición nueva, ¿deseas continuar?"_s;
    d.cerrarEdicion =
        u"No se guardaran los cambios que realizaste a la  Condición, ¿deseas continuar?"_s;
    d.cierranAlCrear = {18, 27, 42};
    d.cierranAlCancelar = {18, 42};
    d.condiciones = true;
    return d;
}

// `m_catalogo` is built from `m_diseno`, not from the parameter, which has been moved from;
// `m_diseno` must therefore stay declared before it in the class. `m_modo` keeps the opening value
// of `EstadoDialogo`, which `Eliminar` overwrites later.
FrmCatalogoChico::FrmCatalogoChico(DisenoCatalogoChico diseno, QWidget* parent)
    : QDialog(parent)
    , m_diseno(std::move(diseno))
    , m_catalogo(m_diseno.tabla)
    , m_modo(modModulo::EstadoDialogo)
{
    setObjectName(m_diseno.nombre);
    setWindowTitle(m_diseno.titulo);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComoDialogo(this, parent);
    ConstruirControles();
    abierto = this;
    // Form_Load
    Borrar_datos();
    // As wide as the list's whole columns.
    int ancho = 2 * Grid->frameWidth() + Grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Grid->columnCount(); ++c)
        ancho += Grid->columnWidth(c);
    const QMargins margenes = layout()->contentsMargins();
    ancho += margenes.left() + margenes.right();
    if (ancho > width())
        resize(ancho, height());
    if (m_diseno.condiciones) {
        // The code handed over by the opener goes in after `Borrar_datos`, which would have
        // cleared it. The parameter is then emptied so that a later opening does not pick it up
        // again.
        m_click = 1;
        Dato[codigo]->setText(modModulo::ParametroDialogo1);
        m_click = 0;
        modModulo::ParametroDialogo1.clear();
    }
}

FrmCatalogoChico::~FrmCatalogoChico()
{
    if (abierto == this)
        abierto = nullptr;
}

// Without a database connection it returns with no window and leaves `EstadoDialogo` as it was.
// Otherwise it blocks until the dialog closes; the window lives on the stack, so `Abierto` gives
// nullptr once this has returned.
void FrmCatalogoChico::Mostrar(const DisenoCatalogoChico& diseno)
{
    if (!modModulo::Conexion)
        return;
    FrmCatalogoChico ventana(diseno, QApplication::activeWindow());
    ventana.exec();
}

FrmCatalogoChico* FrmCatalogoChico::Abierto()
{
    return abierto;
}

void FrmCatalogoChico::ConstruirControles()
{
    auto* marco = new QGroupBox(m_diseno.marco);
    auto* rejilla = new QGridLayout(marco);
    m_enlace = new EnlaceCampos(this);
    for (int i = 0; i < Cajas(); ++i) {
        Dato[i] = new QLineEdit;
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        Dato[i]->setMaxLength(m_diseno.largos[i]);
        auto* etiqueta = new QLabel(m_diseno.etiquetas[i]);
        etiqueta->setObjectName(u"Etiqueta%1"_s.arg(i));
        // Conditions: code, name and price on the left; days, interest, discount on the right.
        const int fila = i < 2 ? i : (m_diseno.condiciones ? i - 2 : i);
        const int columna = (m_diseno.condiciones && i >= 2) ? 2 : 0;
        rejilla->addWidget(etiqueta, fila, columna);
        rejilla->addWidget(Dato[i], fila, columna + 1);
        m_enlace->AgregarDato(i, Dato[i]);
    }
    Grid = new QTableWidget(0, int(m_diseno.anchos.size()));
    Grid->setObjectName(u"Grid"_s);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    QStringList encabezados{QString()};
    encabezados.append(m_diseno.encabezados);
    Grid->setHorizontalHeaderLabels(encabezados);
    for (int i = 0; i < m_diseno.anchos.size(); ++i)
        Grid->setColumnWidth(i, TwipsAPixelesX(*this, m_diseno.anchos[i]));
    EdicionCatalogo::ColumnasEnteras(*Grid);
    if (m_diseno.condiciones) {
        CmbPrecio = new QComboBox;
        CmbPrecio->setObjectName(u"CmbPrecio"_s);
        CmbPrecio->addItems({u" "_s, u"P1 (Costo)"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s});
        // Adding items selects the first one, so the choice is taken back to none; `Nuevo` and
        // `CmdGuardar_Click` refuse -1 until a price is picked or loaded.
        CmbPrecio->setCurrentIndex(-1);
        rejilla->addWidget(new QLabel(u"Precio Pref. :"_s), 2, 0);
        rejilla->addWidget(CmbPrecio, 2, 1);
        m_enlace->AgregarControl(5, CmbPrecio);
        // The blank first item makes list positions equal to the stored price number: P3 is item
        // 3. Choosing the blank, or loading a stored 0, moves on to P1.
        connect(CmbPrecio, &QComboBox::currentIndexChanged, this, [this](int indice) {
            if (indice == 0)
                CmbPrecio->setCurrentIndex(1);
        });
        m_enlace->Enter(Dato[codigo], Dato[nombre]);
        m_enlace->Enter(Dato[nombre], CmbPrecio);
        m_enlace->Enter(CmbPrecio, Dato[dias]);
        m_enlace->Enter(Dato[dias], Dato[interes]);
        m_enlace->Enter(Dato[interes], Dato[descuento]);
        m_enlace->Enter(Dato[descuento], Grid);
        m_enlace->PonerRegla([this](int indice) { return Dato_LostFocus(indice); });
    } else {
        m_enlace->Enter(Dato[codigo], Dato[nombre]);
        m_enlace->Enter(Dato[nombre], Grid);
    }
    m_enlace->PonerCambio([this](int indice) { Dato_Change(indice); });
    // Installed after the binder's, so it sees Enter first.
    Dato[codigo]->installEventFilter(this);
    Dato[nombre]->installEventFilter(this);

    CmdEliminar = new QPushButton(u"&Eliminar"_s);
    CmdGuardar = new QPushButton(u"&Guardar"_s);
    CmdAceptar = new QPushButton(u"&Nuevo"_s);
    CmdCancelar = new QPushButton(u"&Cancelar"_s);
    CmdEliminar->setObjectName(u"CmdEliminar"_s);
    CmdGuardar->setObjectName(u"CmdGuardar"_s);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    // Enter in a box moves the focus on; "&Nuevo" takes Enter only while it has the focus.
    for (QPushButton* boton : {CmdEliminar, CmdGuardar, CmdCancelar})
        boton->setAutoDefault(false);
    CmdAceptar->setAutoDefault(true);
    CmdGuardar->setEnabled(false);
    auto* botones = new QHBoxLayout;
    for (QPushButton* boton : {CmdEliminar, CmdGuardar, CmdAceptar, CmdCancelar})
        botones->addWidget(boton);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(marco);
    disposicion->addWidget(Grid, 1);
    disposicion->addLayout(botones);
    resize(TwipsAPixelesX(*this, m_diseno.condiciones ? 7400 : 5400), TwipsAPixelesY(*this, 5600));

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCatalogoChico::Nuevo);
    connect(CmdEliminar, &QPushButton::clicked, this, &FrmCatalogoChico::Eliminar);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCatalogoChico::Cancelar);
    connect(CmdGuardar, &QPushButton::clicked, this, &FrmCatalogoChico::CmdGuardar_Click);
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int fila, int columna, int filaAnterior, int columnaAnterior) {
                // The old cell loses its colour even during an edit, but the new one loads its
                // record only outside an edit; otherwise moving through the list would overwrite
                // what is being changed. `item` gives nullptr for position -1, which stands for no
                // cell.
                if (QTableWidgetItem* anterior = Grid->item(filaAnterior, columnaAnterior))
                    anterior->setBackground(QBrush());
                if (m_modificando)
                    return;
                if (QTableWidgetItem* celda = Grid->item(fila, columna))
                    celda->setBackground(QColor(255, 255, 128));
                Grid_EnterCell(fila);
            });
    connect(Grid, &QTableWidget::itemSelectionChanged, this, &FrmCatalogoChico::CopiarSeleccion);
}

void FrmCatalogoChico::Avisar(const QString& texto)
{
    MsgBox(texto, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
}

// Empties the boxes with `m_click` raised, then reads the whole list again. The flag is lowered
// before `LlenarGrid`, which raises and lowers it for itself.
void FrmCatalogoChico::Borrar_datos()
{
    m_click = 1;
    Dato[codigo]->clear();
    Dato[nombre]->clear();
    if (m_diseno.condiciones) {
        Dato[dias]->setText(u"0"_s);
        Dato[interes]->setText(FormatoNumero(0, modModulo::DecPorc));
        Dato[descuento]->setText(FormatoNumero(0, modModulo::DecPorc));
    }
    CmdGuardar->setEnabled(false);
    m_click = 0;
    LlenarGrid(m_catalogo.ConsultaCompleta());
}

// Shows the rows of `sql` and treats a single row as the record wanted. An empty or failed result
// returns before the list is touched. `escrito` says that the query came from typing, in which
// case the boxes are overwritten only if the code is already complete.
void FrmCatalogoChico::LlenarGrid(const QString& sql, const QVariantList& valores, bool escrito)
{
    // A narrowing that finds nothing keeps the list, but what it shows is no longer a match.
    m_coincidencia.clear();
    ConjuntoDatos filas;
    if (m_diseno.condiciones) {
        filas = ConsultarDatos(sql, valores);
    } else if (!filas.Abrir(*modModulo::Conexion, sql, valores)) {
        // Read outside the executor: no retry, so say why and keep the list.
        Avisar(filas.UltimoError().Mensaje);
        return;
    }
    if (!filas.Abierto() || filas.NumeroRegistros() == 0)
        return;
    if (filas.NumeroRegistros() == 1) {
        filas.MoverPrimero();
        const QString clave = filas.Campo(0).toString();
        // What the user is typing stays: the one match is loaded on Enter, or at once when
        // the code box already holds its code (the server compares codes without case).
        if (escrito && Dato[codigo]->text().compare(clave, Qt::CaseInsensitive) != 0) {
            // Suppose A1 is the only match: with "a" typed it is just remembered here, while "a1"
            // equals the code without case and takes the other branch, loading the record at once.
            m_coincidencia = clave;
        } else {
            m_click = 1;
            MostrarRegistro(filas);
            m_click = 0;
            m_modificando = 1;
        }
    }
    // Emptying and refilling the table would signal cell and selection changes, which load a
    // record into the boxes and overwrite the clipboard; the blocker holds them back until the
    // method returns.
    const QSignalBlocker bloqueo(Grid);
    Grid->setRowCount(0);
    int n = 0;
    for (filas.MoverPrimero(); !filas.Eof(); filas.MoverSiguiente()) {
        Grid->setRowCount(++n);
        Grid->setItem(n - 1, 0, new QTableWidgetItem(QString::number(n)));
        // Shifted by one, since column 0 holds the row number; `Grid_EnterCell` relies on the code
        // being in column 1.
        for (int c = 0; c < m_diseno.tabla.columnas.size(); ++c)
            Grid->setItem(n - 1, c + 1, new QTableWidgetItem(filas.Campo(c).toString()));
    }
    EdicionCatalogo::ColumnasEnteras(*Grid);
    modModulo::Principal.PonerPanel(2, m_diseno.textoCuenta + QString::number(n));
}

void FrmCatalogoChico::MostrarRegistro(const ConjuntoDatos& filas)
{
    if (!filas.Abierto() || filas.Eof())
        return;
    for (int i = 0; i < Cajas(); ++i) {
        const QVariant valor = filas.Campo(m_diseno.tabla.columnas[i]);
        if (valor.isValid())
            Dato[i]->setText(valor.toString());
    }
    if (CmbPrecio) {
        bool leido = false;
        const int precio = filas.Campo(u"PrecioVenta"_s).toInt(&leido);
        // The stored number is the list position. One outside the list, such as 9 among the six
        // items, leaves the choice unchanged.
        if (leido && precio >= 0 && precio < CmbPrecio->count())
            CmbPrecio->setCurrentIndex(precio);
    }
}

// A code change starts a new search: it drops the editing state and turns saving off. A name
// change narrows the list only outside an edit, and enables saving when the code is already in the
// table. For conditions a code change does nothing, and the remaining boxes are ignored.
void FrmCatalogoChico::Dato_Change(int indice)
{
    if (m_click)
        return;
    const QVariantList filtro{Dato[codigo]->text(), Dato[nombre]->text()};
    if (indice == codigo && !m_diseno.condiciones) {
        m_modificando = 0;
        LlenarGrid(m_catalogo.ConsultaFiltrada(0), filtro, true);
        CmdGuardar->setEnabled(false);
        return;
    }
    if (indice != nombre)
        return;
    if (!m_modificando)
        LlenarGrid(m_catalogo.ConsultaFiltrada(1), filtro, true);
    if (m_catalogo.Existe(Dato[codigo]->text()).value_or(false))
        CmdGuardar->setEnabled(true);
}

// Loads the single match that typing left waiting. The remembered code is dropped whatever the
// read gives, so it is used once; if the record has gone meanwhile, the boxes stay as they are.
void FrmCatalogoChico::CargarCoincidencia()
{
    if (m_coincidencia.isEmpty() || m_modificando)
        return;
    const ConjuntoDatos uno = m_catalogo.Uno(m_coincidencia);
    m_coincidencia.clear();
    if (!uno.Abierto() || uno.Eof())
        return;
    m_click = 1;
    MostrarRegistro(uno);
    m_click = 0;
    m_modificando = 1;
}

bool FrmCatalogoChico::eventFilter(QObject* objeto, QEvent* evento)
{
    // Before the binder moves the focus on.
    if ((objeto == Dato[codigo] || objeto == Dato[nombre]) && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            CargarCoincidencia();
    }
    // The event is passed on, so the binder still moves the focus, now with the record loaded.
    return QDialog::eventFilter(objeto, evento);
}

void FrmCatalogoChico::Grid_EnterCell(int fila)
{
    const QTableWidgetItem* celda = Grid->item(fila, 1);
    if (!celda)
        return;
    // The record is shown without setting `m_modificando`, so walking through the list goes on
    // loading rows.
    m_click = 1;
    MostrarRegistro(m_catalogo.Uno(celda->text()));
    m_click = 0;
}

// Copies from the current cell to the bottom right corner of the first selected range, ending each
// cell with a tab and each row with a carriage return: A1 and Ana give A1, tab, Ana, tab, return.
// With nothing selected the clipboard receives an empty string, or `TextoSinRegistros` when the
// list has no rows.
void FrmCatalogoChico::CopiarSeleccion()
{
    QString texto = Grid->rowCount() < 1 ? TextoSinRegistros : QString();
    const QList<QTableWidgetSelectionRange> rangos = Grid->selectedRanges();
    if (!rangos.isEmpty()) {
        const QTableWidgetSelectionRange& rango = rangos.first();
        for (int f = Grid->currentRow(); f <= rango.bottomRow(); ++f) {
            for (int c = Grid->currentColumn(); c <= rango.rightColumn(); ++c) {
                const QTableWidgetItem* celda = Grid->item(f, c);
                texto += (celda ? celda->text() : QString()) + u'\t';
            }
            texto += u'\r';
        }
    }
    QApplication::clipboard()->setText(texto);
}

// Rule for leaving a box, installed for conditions only. Days, interest and discount must be
// numbers, and an empty box counts as 0. `m_rechazada` is the box last refused, negative when
// there is none; leaving that same box again lifts the refusal, unless its text is still no
// number.
std::optional<Rechazo> FrmCatalogoChico::Dato_LostFocus(int indice)
{
    // The box the focus passes through on its way back to a refused one keeps the refusal,
    // so the next command is still skipped.
    if (m_rechazada < 0 || m_rechazada == indice) {
        modModulo::OmitirComando = false;
        m_rechazada = -1;
    }
    if (indice < dias || indice > descuento)
        return std::nullopt;
    const QString texto = Dato[indice]->text().trimmed();
    const std::optional<double> numero = texto.isEmpty() ? 0.0 : LeerNumero(texto);
    if (!numero) {
        m_rechazada = indice;
        return Rechazo{textoNumerico, indice};
    }
    m_click = 1;
    // Days of 2.5 become 2 and 3.5 become 4, while the two percentages keep their fraction as far
    // as `FormatoNumero` shows it.
    if (indice == dias)
        // nearbyint rounds a half to the even neighbour, as the days box wants.
        Dato[indice]->setText(QString::number(qint64(std::nearbyint(*numero))));
    else
        Dato[indice]->setText(FormatoNumero(*numero, modModulo::DecPorc));
    m_click = 0;
    return std::nullopt;
}

// The values follow the order of `tabla.columnas`, since they are handed on without names. Numbers
// are read afresh from the boxes, and unreadable ones become 0. The price is the list position, so
// the callers rule out -1 beforehand.
QVariantList FrmCatalogoChico::Valores() const
{
    QVariantList valores{Dato[codigo]->text(), Dato[nombre]->text()};
    if (m_diseno.condiciones) {
        valores.append(qint64(std::nearbyint(LeerNumero(Dato[dias]->text()).value_or(0))));
        valores.append(LeerNumero(Dato[interes]->text()).value_or(0));
        valores.append(LeerNumero(Dato[descuento]->text()).value_or(0));
        valores.append(CmbPrecio->currentIndex());
    }
    return valores;
}

// Sellers and routes are let through without a check. On a refusal the pending skip is cleared, so
// the next command is not dropped because of an earlier entry error.
bool FrmCatalogoChico::Permitido(quint8 permiso, const QString& columna)
{
    if (!m_diseno.condiciones)
        return true;
    if (!VerificarPermiso(permiso, columna)) {
        modModulo::OmitirComando = false;
        return false;
    }
    return true;
}

void FrmCatalogoChico::Nuevo()
{
    const auto* usuario = modModulo::UsuarioActual.get();
    if (!Permitido(usuario ? usuario->Condicion.Crear : 0, u"CondicionCrear"_s))
        return;
    // A press that follows a refused box is skipped once; lowering the flag lets the next press
    // work.
    if (m_diseno.condiciones && modModulo::OmitirComando) {
        modModulo::OmitirComando = false;
        return;
    }
    const std::optional<bool> existe = m_catalogo.Existe(Dato[codigo]->text());
    if (!existe)
        return; // the executor has reported it
    if (*existe) {
        Avisar(textoExiste);
        Dato[codigo]->setFocus();
        Dato[codigo]->selectAll();
        return;
    }
    if (Dato[codigo]->text().isEmpty()) {
        Avisar(m_diseno.sinCodigo);
        Dato[codigo]->setFocus();
        return;
    }
    if (Dato[nombre]->text().isEmpty()) {
        Avisar(m_diseno.sinNombre);
        Dato[nombre]->setFocus();
        return;
    }
    if (CmbPrecio && CmbPrecio->currentIndex() < 0) {
        Avisar(textoSinPrecio);
        CmbPrecio->setFocus();
        return;
    }
    if (MsgBox(m_diseno.confirmar, Botones::SiNo, Icono::Ninguno, u"Aviso"_s) != Respuesta::Si)
        return;
    // The code was free when looked up, but another user may have inserted it during the question,
    // so a duplicate key gets the same message as the earlier check.
    const ResultadoTransaccion resultado = m_catalogo.Insertar(Valores());
    if (!resultado) {
        // Typed text stays, so the user can correct it and try again.
        if (resultado.error.EsLlaveDuplicada()) {
            Avisar(textoExiste);
            Dato[codigo]->setFocus();
            Dato[codigo]->selectAll();
        } else {
            Avisar(textoNoAgregado);
        }
        return;
    }
    Borrar_datos();
    Dato[codigo]->setFocus();
    if (m_diseno.cierranAlCrear.contains(m_modo)) {
        // `close` leads to `closeEvent`, and `Terminar` reads this flag to return 1 and Accepted
        // to the opener.
        m_creadoAlCerrar = true;
        close();
    }
}

void FrmCatalogoChico::CmdGuardar_Click()
{
    const auto* usuario = modModulo::UsuarioActual.get();
    if (!Permitido(usuario ? usuario->Condicion.Modificar : 0, u"CondicionModificar"_s))
        return;
    if (m_diseno.condiciones) {
        if (modModulo::OmitirComando) {
            modModulo::OmitirComando = false;
            return;
        }
        if (CmbPrecio->currentIndex() < 0) {
            Avisar(textoSinPrecio);
            CmbPrecio->setFocus();
            return;
        }
    }
    // A failed save keeps the boxes, so the typed values can be tried again.
    if (!m_catalogo.Guardar(Valores())) {
        Avisar(textoNoGuardado);
        return;
    }
    Borrar_datos();
}

void FrmCatalogoChico::Eliminar()
{
    const auto* usuario = modModulo::UsuarioActual.get();
    if (!Permitido(usuario ? usuario->Condicion.Eliminar : 0, u"CondicionEliminar"_s))
        return;
    const QString clave = Dato[codigo]->text();
    const std::optional<bool> existe = m_catalogo.Existe(clave);
    if (!existe)
        return;
    if (!*existe) {
        Avisar(m_diseno.noExiste);
        Borrar_datos();
        return;
    }
    // The globals carry the request to "FrmEliminar": the mode, the code to delete and an emptied
    // second parameter, so that nothing left from an earlier dialog is taken for its answer. The
    // deletion goes ahead only if the state comes back as 1.
    modModulo::EstadoDialogo = m_diseno.tabla.modoSustitucion;
    modModulo::ParametroDialogo1 = clave;
    modModulo::ParametroDialogo2.clear();
    RegistroVentanas::Abrir(u"FrmEliminar"_s);
    if (modModulo::EstadoDialogo == aceptado
        && !m_catalogo.Eliminar(clave, modModulo::ParametroDialogo2))
        Avisar(textoNoEliminado);
    // The exchange above overwrote the opening mode, so it is put back.
    modModulo::EstadoDialogo = m_modo;
    Borrar_datos();
}

void FrmCatalogoChico::Cancelar()
{
    const QString pregunta = m_modificando ? m_diseno.cancelarEdicion : m_diseno.cancelarLibre;
    if (MsgBox(pregunta, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
        != Respuesta::Si)
        return;
    Borrar_datos();
    // Lowered after `Borrar_datos`, whose refill can raise it, and before `close`, so that
    // `closeEvent` does not ask a second time.
    m_modificando = 0;
    modModulo::RestablecerBarraEstado();
    if (m_diseno.cierranAlCancelar.contains(m_modo))
        close();
}

// Esc arrives here, so it asks and clears like the button, and closes the window only in the modes
// of `cierranAlCancelar`.
void FrmCatalogoChico::reject()
{
    Cancelar();
}

// The base class is not called, as its handler would go through `reject` and so back to
// `Cancelar`. The question is asked only while a record is being edited.
void FrmCatalogoChico::closeEvent(QCloseEvent* evento)
{
    if (m_terminado) {
        evento->accept();
        return;
    }
    if (m_modificando
        && MsgBox(m_diseno.cerrarEdicion, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
            != Respuesta::Si) {
        // The window stays open, so a later close must not report the creation that led to this
        // one.
        m_creadoAlCerrar = false;
        evento->ignore();
        return;
    }
    evento->accept();
    Terminar();
}

// `m_terminado` is raised first, so that a close event caused by `QDialog::done` is accepted at
// once, without asking or finishing twice. The opener finds 1 in `EstadoDialogo` after a creation
// that closed the window, and 0 otherwise.
void FrmCatalogoChico::Terminar()
{
    // Form_Unload
    m_terminado = true;
    modModulo::RestablecerBarraEstado();
    m_modificando = 0;
    modModulo::EstadoDialogo = m_creadoAlCerrar ? aceptado : 0;
    QDialog::done(m_creadoAlCerrar ? QDialog::Accepted : QDialog::Rejected);
}
