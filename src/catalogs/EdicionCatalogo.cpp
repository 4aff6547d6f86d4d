/*
 * Keeps a catalogue window's browse or edit state in step with the main window's commands and
 * status bar, and fills and maintains its list grid. One flag, set on entering the edit state and
 * cleared on return, decides which question is asked on closing or cancelling and whether a cell
 * entered in the grid loads its record. Rows travel from a query through a caller's function into
 * the table model as texts, numbered in column 0 and found again by the code in column 1. The
 * model announces each change to the view, and the columns are then widened where the new texts
 * need it.
 */
#include "catalogs/EdicionCatalogo.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include "core/Dialogos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

EdicionCatalogo::EdicionCatalogo(QString textoEdicion, QString textoCuenta)
    : m_textoEdicion(std::move(textoEdicion))
    , m_textoCuenta(std::move(textoCuenta))
{ }

// The panel and the flag are set even when there is no main window; only the commands depend on
// one.
void EdicionCatalogo::EntrarEdicion(const QString& codigo)
{
    if (MarcoPrincipal* principal = Servicio<MarcoPrincipal>::Actual()) {
        principal->HabilitarComando(Comando::Nuevo, false);
        principal->HabilitarComando(Comando::Eliminar, false);
        principal->HabilitarComando(Comando::Guardar, true);
    }
    modModulo::Principal.PonerPanel(1, m_textoEdicion + codigo);
    m_modificando = true;
}

// "Guardar" is not touched here, so it also keeps its state when `VolverAConsulta` goes through
// this method.
void EdicionCatalogo::HabilitarAlta()
{
    if (MarcoPrincipal* principal = Servicio<MarcoPrincipal>::Actual()) {
        principal->HabilitarComando(Comando::Nuevo, true);
        principal->HabilitarComando(Comando::Eliminar, true);
    }
}

void EdicionCatalogo::VolverAConsulta()
{
    m_modificando = false;
    HabilitarAlta();
    modModulo::RestablecerBarraEstado();
}

void EdicionCatalogo::PonerCuenta(int filas) const
{
    modModulo::Principal.PonerPanel(2, m_textoCuenta + QString::number(filas));
}

void EdicionCatalogo::Agregar(QTableView& grid, ModeloCatalogo& modelo,
                              const QStringList& valores) const
{
    modelo.InsertarArriba(valores);
    ColumnasEnteras(grid);
    PonerCuenta(modelo.rowCount());
}

void EdicionCatalogo::Refrescar(QTableView& grid, ModeloCatalogo& modelo, const QString& codigo,
                                const QStringList& valores)
{
    modelo.RefrescarFila(codigo, valores);
    ColumnasEnteras(grid);
}

// The present width takes part in the maximum, so a column never shrinks: at 80 pixels with a
// heading of 95 and texts of 60 it becomes 95, and shorter texts listed later leave it there.
void EdicionCatalogo::ColumnasEnteras(QTableView& grid)
{
    const QAbstractItemView& vista = grid; // where the content's width is public
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        const int ancho =
            std::max({grid.columnWidth(c), grid.horizontalHeader()->sectionSizeHint(c),
                      vista.sizeHintForColumn(c)});
        if (ancho != grid.columnWidth(c))
            grid.setColumnWidth(c, ancho);
    }
}

void EdicionCatalogo::Quitar(ModeloCatalogo& modelo, const QString& codigo) const
{
    const int antes = modelo.rowCount();
    modelo.QuitarCodigo(codigo);
    // The count stays the same when the code is not listed or its row is the only one; panel 2
    // then keeps its text.
    if (modelo.rowCount() != antes)
        PonerCuenta(modelo.rowCount());
}

void EdicionCatalogo::Listar(
    QTableView& grid, ModeloCatalogo& modelo, ConjuntoDatos& filas,
    const std::function<QStringList(const TextoColumna& texto)>& celdas) const
{
    QList<QStringList> listadas;
    listadas.reserve(filas.NumeroRegistros());
    // Reads whichever row `filas` stands on, so `celdas` must take its texts during the call and
    // not keep the function for later.
    const TextoColumna texto = [&](int columna) {
        const QVariant valor = filas.Campo(columna);
        return valor.isNull() ? QString() : valor.toString();
    };
    for (filas.MoverPrimero(); !filas.Eof(); filas.MoverSiguiente())
        listadas.append(QStringList{QString::number(listadas.size() + 1)} + celdas(texto));
    // Counted before the list is moved into the model, after which `listadas` can no longer be
    // relied on.
    const int n = int(listadas.size());
    {
        // With the selection model silent during the reset, the handlers connected in `CrearGrid`
        // neither load a record nor overwrite the clipboard.
        const QSignalBlocker bloqueo(grid.selectionModel());
        modelo.Reemplazar(std::move(listadas));
    }
    ColumnasEnteras(grid);
    PonerCuenta(n);
}

bool EdicionCatalogo::Cerrar(const QString& pregunta)
{
    if (m_cerrada)
        return true;
    if (m_modificando
        && MsgBox(pregunta, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
            != Respuesta::Si)
        return false;
    // Set before the unload work, so a second close request returns true at once without asking or
    // resetting again.
    m_cerrada = true;
    // Form_Unload
    if (m_modificando)
        VolverAConsulta();
    else
        modModulo::RestablecerBarraEstado();
    return true;
}

bool EdicionCatalogo::ConfirmarCancelar(const QString& textoEdicion,
                                        const QString& textoNuevo) const
{
    return MsgBox(m_modificando ? textoEdicion : textoNuevo, Botones::SiNo, Icono::Pregunta,
                  u"Aviso"_s, Respuesta::No)
        == Respuesta::Si;
}

// The model must be set before the signals are connected, since setting it gives the grid the
// selection model they come from. The handler for a new current cell holds `this` and `modelo`, so
// both must exist for as long as the grid can report one.
QTableView* EdicionCatalogo::CrearGrid(QWidget& ventana, ModeloCatalogo* modelo,
                                       std::function<void(int fila)> entrar) const
{
    auto* grid = new QTableView(&ventana);
    grid->setObjectName(u"Grid"_s);
    grid->setModel(modelo);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    const std::array<int, 8> anchos{600, 800, 4000, 1200, 900, 900, 850, 1200};
    for (int c = 0; c < int(anchos.size()); ++c)
        grid->setColumnWidth(c, TwipsAPixelesX(ventana, anchos[c]));
    // The fixed widths above act as minimums, because this call can only widen them.
    ColumnasEnteras(*grid);
    grid->setGeometry(TwipsAPixelesX(ventana, 1920), TwipsAPixelesY(ventana, 5160),
                      TwipsAPixelesX(ventana, 11655), TwipsAPixelesY(ventana, 4455));
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, &ventana,
                     [this, modelo, entrar = std::move(entrar)](const QModelIndex& actual) {
                         // The old highlight goes first in every case, so no cell stays lit while
                         // a record is being edited or when the grid has no current cell.
                         modelo->Resaltar({});
                         if (m_modificando || !actual.isValid())
                             return;
                         modelo->Resaltar(actual);
                         entrar(actual.row());
                     });
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, &ventana,
                     [grid] { QApplication::clipboard()->setText(TextoSeleccion(*grid)); });
    return grid;
}

// When the window is too small to leave any room beyond the grid's corner and the margins, the
// grid keeps its previous size.
void EdicionCatalogo::AjustarGrid(const QWidget& ventana, QTableView& grid)
{
    const int ancho = ventana.width() - TwipsAPixelesX(ventana, 200) - grid.x();
    const int alto = ventana.height() - TwipsAPixelesY(ventana, 600) - grid.y();
    if (ancho > 0 && alto > 0)
        grid.resize(ancho, alto);
}

// If field 3 was refused and the focus passes through field 5 on its way back, the call with 5
// changes nothing; the call with 3 clears the skip flag, and its check may then refuse again. With
// -1, nothing refused, any field clears the flag.
void EdicionCatalogo::SalirDeCampo(int indice)
{
    if (m_rechazada < 0 || m_rechazada == indice) {
        modModulo::OmitirComando = false;
        m_rechazada = -1;
    }
}

// Accepts both the main key and the keypad one. Modifiers other than Shift do not matter, and the
// cast is valid only after the type check.
bool EdicionCatalogo::EsEnter(const QEvent& evento)
{
    if (evento.type() != QEvent::KeyPress)
        return false;
    const auto& tecla = static_cast<const QKeyEvent&>(evento);
    return (tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter)
        && !tecla.modifiers().testFlag(Qt::ShiftModifier);
}

void EdicionCatalogo::LlenarLista(QComboBox& lista, const QString& sql, const QString& crear)
{
    // Handlers of the list's signals must not take the refill for a choice by the user.
    const QSignalBlocker bloqueo(&lista);
    lista.clear();
    ConjuntoDatos filas = ConsultarDatos(sql);
    if (!filas.Abierto() || filas.NumeroRegistros() == 0)
        return;
    for (filas.MoverPrimero(); !filas.Eof(); filas.MoverSiguiente())
        lista.addItem(filas.Campo(0).toString());
    lista.addItem(crear);
    // Qt selects the first entry added to an empty list by itself, so the choice has to be undone
    // after filling.
    lista.setCurrentIndex(-1);
}

ModeloCatalogo::ModeloCatalogo(QStringList encabezados, QObject* parent)
    : QAbstractTableModel(parent)
    , m_encabezados(std::move(encabezados))
{ }

int ModeloCatalogo::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

int ModeloCatalogo::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_encabezados.size());
}

QVariant ModeloCatalogo::data(const QModelIndex& indice, int rol) const
{
    if (!indice.isValid())
        return {};
    if (rol == Qt::DisplayRole)
        return Texto(indice.row(), indice.column());
    if (rol == Qt::BackgroundRole && indice == m_resaltada)
        return QColor(255, 255, 128);
    return {};
}

QVariant ModeloCatalogo::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole)
        return m_encabezados.value(seccion);
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

// The reset also invalidates the persistent index of the lit cell, so no highlight carries over to
// the new rows.
void ModeloCatalogo::Reemplazar(QList<QStringList> filas)
{
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

void ModeloCatalogo::InsertarArriba(const QStringList& valores)
{
    beginInsertRows({}, 0, 0);
    m_filas.prepend(QStringList{QString()} + valores);
    endInsertRows();
    // Numbering waits until the insertion is closed, because it emits a change signal for rows the
    // view must already know.
    Numerar(0);
}

// With index 2 removed from five rows, the call with 2 writes "3" and "4" into the two rows that
// moved up. After the last row is removed `desde` equals the row count, and nothing is announced.
void ModeloCatalogo::Numerar(int desde)
{
    for (qsizetype f = desde; f < m_filas.size(); ++f)
        m_filas[f][0] = QString::number(f + 1);
    if (desde < rowCount())
        emit dataChanged(index(desde, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

// Compares the whole code, upper and lower case distinct, row by row from the top; the callers
// treat -1 as nothing to do.
int ModeloCatalogo::BuscarFila(const QString& codigo) const
{
    for (qsizetype f = 0; f < m_filas.size(); ++f)
        if (m_filas[f].value(1) == codigo)
            return int(f);
    return -1;
}

void ModeloCatalogo::RefrescarFila(const QString& codigo, const QStringList& valores)
{
    const int fila = BuscarFila(codigo);
    if (fila < 0)
        return;
    m_filas[fila] = QStringList{m_filas[fila].value(0)} + valores;
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloCatalogo::QuitarFila(int fila)
{
    if (fila < 0 || fila >= rowCount())
        return;
    // Qt requires the removal to be announced before the data changes and closed after it; this
    // also moves persistent indexes such as the lit cell's.
    beginRemoveRows({}, fila, fila);
    m_filas.removeAt(fila);
    endRemoveRows();
    Numerar(fila);
}

void ModeloCatalogo::QuitarCodigo(const QString& codigo)
{
    const int fila = BuscarFila(codigo);
    if (fila >= 0 && rowCount() > 1)
        QuitarFila(fila);
}

QString ModeloCatalogo::Texto(int fila, int columna) const
{
    return fila >= 0 && fila < m_filas.size() ? m_filas[fila].value(columna) : QString();
}

// The old position is copied before it is replaced so that both cells are repainted. The stored
// index is persistent and follows its cell: lit in row 0, it is in row 1 after `InsertarArriba`.
void ModeloCatalogo::Resaltar(const QModelIndex& celda)
{
    const QModelIndex antes = m_resaltada;
    m_resaltada = celda;
    if (antes.isValid())
        emit dataChanged(antes, antes, {Qt::BackgroundRole});
    if (celda.isValid())
        emit dataChanged(celda, celda, {Qt::BackgroundRole});
}

QString EdicionCatalogo::TextoSeleccion(const QTableView& grid)
{
    const QAbstractItemModel* modelo = grid.model();
    QString texto = modelo->rowCount() < 1 ? TextoSinRegistros : QString();
    const QItemSelection seleccion = grid.selectionModel()->selection();
    const QModelIndex actual = grid.currentIndex();
    if (seleccion.isEmpty() || !actual.isValid())
        return texto;
    // Only the first range counts. With the current cell at its top left and two rows of two
    // cells, a b over c d, the text is a, tab, b, tab, return, c, tab, d, tab, return.
    const QItemSelectionRange& rango = seleccion.first();
    for (int f = actual.row(); f <= rango.bottom(); ++f) {
        for (int c = actual.column(); c <= rango.right(); ++c)
            texto += modelo->index(f, c).data().toString() + u'\t';
        texto += u'\r';
    }
    return texto;
}
