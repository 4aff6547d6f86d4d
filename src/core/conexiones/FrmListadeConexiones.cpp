/*
 * Shows the stored connections as rows of descriptions and lets the user either choose one or
 * maintain the list. Rows carry no index: a row is tied to its record by its text alone, which
 * IndiceConexion looks up, so the text must stay equal to the stored description. Selecting a row
 * enables the buttons and stops the time limit. Additions and edits go through FrmDatosdeConexion,
 * and a row changes only after the record has been written. Moves touch just the rows until
 * Aceptar saves the order, and EstadoDialogo carries the mode in and the result out.
 */
#include "core/conexiones/FrmListadeConexiones.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/conexiones/FrmDatosdeConexion.h"
#include "core/conexiones/ListaDeConexiones.h"
#include "core/modModulo.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoEleccion = 38;
constexpr int modoEditor = 37;

const QString tituloAviso = u"Aviso"_s;

} // namespace

// The mode is copied into m_eleccion once, because the editor and Aceptar overwrite EstadoDialogo
// later. It must therefore be set before the object is built, as Mostrar does.
FrmListadeConexiones::FrmListadeConexiones(QWidget* parent)
    : QDialog(parent)
    , m_eleccion(modModulo::EstadoDialogo == modoEleccion)
{
    ComoDialogo(this, parent);
    ConstruirControles();
    LlenarLista();
    const int segundos = modModulo::Estacion.SegundosConexiones;
    // With 0 seconds or fewer the list waits without limit. The timer counts milliseconds, so 15
    // seconds become 15000.
    if (m_eleccion && segundos > 0) {
        Timer1->setInterval(segundos * 1000);
        Timer1->start();
    }
    CmdPosicion->setEnabled(modModulo::NumeroConexiones > 1);
    if (m_eleccion)
        CmdAnadir->setEnabled(false);
}

int FrmListadeConexiones::Mostrar(int modo, QWidget* parent)
{
    modModulo::EstadoDialogo = modo;
    FrmListadeConexiones lista(parent);
    // exec() returns only after done() has reduced EstadoDialogo to 1 or 0, so the value returned
    // below is never the mode number.
    lista.exec();
    return modModulo::EstadoDialogo;
}

void FrmListadeConexiones::ConstruirControles()
{
    setWindowTitle(u"Lista de Conexiones Disponibles"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* marco = new QGroupBox(u"Lista de Conexiones disponibles"_s, this);
    ListaConexiones = new QListWidget(marco);
    ListaConexiones->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaConexiones->setMinimumSize(260, 180);

    CmdPosicion = new QWidget(marco);
    CmdPosicion->setToolTip(u"Modifica el orden de Conexión"_s);
    CmdPosicionArriba = new QToolButton(CmdPosicion);
    CmdPosicionArriba->setArrowType(Qt::UpArrow);
    CmdPosicionAbajo = new QToolButton(CmdPosicion);
    CmdPosicionAbajo->setArrowType(Qt::DownArrow);
    auto* flechas = new QVBoxLayout(CmdPosicion);
    flechas->setContentsMargins(0, 0, 0, 0);
    flechas->setSpacing(0);
    flechas->addStretch();
    flechas->addWidget(CmdPosicionArriba);
    flechas->addWidget(CmdPosicionAbajo);
    flechas->addStretch();
    auto* dentro = new QHBoxLayout(marco);
    dentro->addWidget(ListaConexiones);
    dentro->addWidget(CmdPosicion);

    CmdAnadir = new QPushButton(u"A&ñadir"_s, this);
    CmdModificar = new QPushButton(u"&Modificar"_s, this);
    CmdEliminar = new QPushButton(u"&Eliminar"_s, this);
    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    // These three wait for a selection; Seleccion enables them.
    CmdModificar->setEnabled(false);
    CmdEliminar->setEnabled(false);
    CmdAceptar->setEnabled(false);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from CmdAceptar.
    for (QPushButton* boton : {CmdAnadir, CmdModificar, CmdEliminar, CmdCancelar})
        boton->setAutoDefault(false);
    CmdAceptar->setDefault(true);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);

    // Clicking a row that is already selected does not change the selection, hence this signal
    // besides the next one. The next one also covers the keyboard, and its test ignores the signal
    // sent when Mover clears the selection.
    connect(ListaConexiones, &QListWidget::itemClicked, this, [this] { Seleccion(); });
    connect(ListaConexiones, &QListWidget::itemSelectionChanged, this, [this] {
        if (!ListaConexiones->selectedItems().isEmpty())
            Seleccion();
    });
    connect(ListaConexiones, &QListWidget::itemDoubleClicked, this, &FrmListadeConexiones::Aceptar);
    connect(CmdAnadir, &QPushButton::clicked, this, &FrmListadeConexiones::Anadir);
    connect(CmdModificar, &QPushButton::clicked, this, &FrmListadeConexiones::Modificar);
    connect(CmdEliminar, &QPushButton::clicked, this, &FrmListadeConexiones::Eliminar);
    connect(CmdPosicionArriba, &QToolButton::clicked, this, &FrmListadeConexiones::MoverArriba);
    connect(CmdPosicionAbajo, &QToolButton::clicked, this, &FrmListadeConexiones::MoverAbajo);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmListadeConexiones::Aceptar);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The time limit closes the list as cancelled: the station keeps its connection.
    connect(Timer1, &QTimer::timeout, this, &QDialog::reject);

    auto* botones = new QVBoxLayout;
    for (QPushButton* boton : {CmdAnadir, CmdModificar, CmdEliminar})
        botones->addWidget(boton);
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* principal = new QHBoxLayout(this);
    principal->addWidget(marco);
    principal->addLayout(botones);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmListadeConexiones::LlenarLista()
{
    ListaConexiones->clear();
    // The order comes from the Posicion of the records, so a row number is not a record index.
    ListaConexiones->addItems(FilasConexiones(modModulo::Conexiones, modModulo::NumeroConexiones));
}

void FrmListadeConexiones::Seleccion()
{
    if (ListaConexiones->count() > 0) {
        CmdModificar->setEnabled(true);
        CmdEliminar->setEnabled(true);
        CmdAceptar->setEnabled(true);
    }
    // Moving needs at least two rows; this is worked out again here because rows may have been
    // added or deleted since.
    CmdPosicion->setEnabled(ListaConexiones->count() > 1);
    // Once the user chose, the list waits for them.
    Timer1->stop();
}

// Gives the rows from top to bottom as they now stand. GuardarOrdenConexiones turns each place in
// this list into a Posicion.
QStringList FrmListadeConexiones::Filas() const
{
    QStringList filas;
    for (int i = 0; i < ListaConexiones->count(); ++i)
        filas.append(ListaConexiones->item(i)->text());
    return filas;
}

int FrmListadeConexiones::RegistroSeleccionado() const
{
    const QList<QListWidgetItem*> elegidas = ListaConexiones->selectedItems();
    // Only one row can be selected, so the first is the one meant.
    return elegidas.isEmpty() ? 0 : IndiceConexion(elegidas.front()->text());
}

void FrmListadeConexiones::Aceptar()
{
    if (m_eleccion) {
        // Without a selection the first row counts as the choice. An empty list is accepted too
        // and leaves ConexionActual as it was.
        if (ListaConexiones->selectedItems().isEmpty() && ListaConexiones->count() > 0)
            ListaConexiones->item(0)->setSelected(true);
        if (const int indice = RegistroSeleccionado(); indice > 0)
            modModulo::ConexionActual = quint8(indice);
    } else if (CambioPreferencia == 1) {
        QString error;
        // The order is written only if a row was moved. A failed write keeps the dialog open with
        // CambioPreferencia still 1, so accepting again repeats the attempt.
        if (!GuardarOrdenConexiones(Filas(), &error)) {
            MsgBox(error, Botones::Aceptar, Icono::Advertencia, tituloAviso);
            return;
        }
    }
    // Must precede accept(), since done() resets a state other than 1 to 0.
    modModulo::EstadoDialogo = 1;
    accept();
}

void FrmListadeConexiones::Anadir()
{
    if (m_eleccion)
        return;
    // Checked before the editor opens, so that nobody fills in a record that could not be stored.
    if (modModulo::NumeroConexiones >= MaximoConexiones) {
        MsgBox(
            u"La lista ya tiene %1 conexiones; no se pueden agregar más."_s.arg(MaximoConexiones),
            Botones::Aceptar, Icono::Advertencia, tituloAviso);
        return;
    }
    modModulo::EstadoDialogo = modoEditor;
    // An empty description is what makes the editor start a new record; one left from an earlier
    // edit would open that record instead.
    modModulo::ParametroDialogo1.clear();
    FrmDatosdeConexion editor(this);
    editor.exec();
    if (modModulo::EstadoDialogo != 1)
        return;
    // The editor has already stored the record as the last one, and leaves its description in
    // ParametroDialogo1.
    ListaConexiones->addItem(modModulo::ParametroDialogo1);
    CmdPosicion->setEnabled(ListaConexiones->count() > 1);
}

void FrmListadeConexiones::Modificar()
{
    const QList<QListWidgetItem*> elegidas = ListaConexiones->selectedItems();
    // The mode is tested here because Seleccion enables the button in choice mode as well. The
    // selection may also be empty while the button is enabled, as after a move.
    if (m_eleccion || elegidas.isEmpty())
        return;
    modModulo::EstadoDialogo = modoEditor;
    modModulo::ParametroDialogo1 = elegidas.front()->text();
    FrmDatosdeConexion editor(this);
    editor.exec();
    if (modModulo::EstadoDialogo != 1)
        return;
    // The description may have been edited, and a row with the old text would no longer find its
    // record.
    elegidas.front()->setText(modModulo::ParametroDialogo1);
}

void FrmListadeConexiones::Eliminar()
{
    const QList<QListWidgetItem*> elegidas = ListaConexiones->selectedItems();
    if (m_eleccion || elegidas.isEmpty())
        return;
    if (MsgBox(u"¿Deseas Eliminar esta conexion?"_s, Botones::SiNo, Icono::Informacion, tituloAviso)
        != Respuesta::Si)
        return;
    QString error;
    // The record goes first and the row after it. A refusal, such as for the connection in use,
    // leaves both in place.
    if (!EliminarConexion(IndiceConexion(elegidas.front()->text()), &error)) {
        MsgBox(error, Botones::Aceptar, Icono::Advertencia, tituloAviso);
        return;
    }
    // Deleting a QListWidgetItem also removes it from its list.
    delete elegidas.front();
}

void FrmListadeConexiones::MoverArriba()
{
    Mover(-1);
}

void FrmListadeConexiones::MoverAbajo()
{
    Mover(1);
}

// Moves the selected row by one place: -1 is up, 1 is down. At either end of the list nothing
// happens and no change is noted.
void FrmListadeConexiones::Mover(int desplazamiento)
{
    const QList<QListWidgetItem*> elegidas = ListaConexiones->selectedItems();
    if (m_eleccion || elegidas.isEmpty())
        return;
    const int fila = ListaConexiones->row(elegidas.front());
    const int destino = fila + desplazamiento;
    if (destino < 0 || destino >= ListaConexiones->count())
        return;
    QListWidgetItem* movida = ListaConexiones->takeItem(fila);
    // The target holds in both directions although taking the row out shifts those below it: with
    // A, B, C, moving A down takes row 0, leaves B, C and inserts at 1, giving B, A, C.
    ListaConexiones->insertItem(destino, movida);
    // After a move no row is selected, so a further move needs a new selection.
    ListaConexiones->clearSelection();
    CambioPreferencia = 1;
}

void FrmListadeConexiones::done(int resultado)
{
    // The time limit may still be running when the user closes the list. A state of 1 left by an
    // accepted editor passes through unchanged, even if the list itself is cancelled.
    Timer1->stop();
    if (modModulo::EstadoDialogo != 1)
        modModulo::EstadoDialogo = 0;
    QDialog::done(resultado);
}
