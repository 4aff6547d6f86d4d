// The counter-sale window's events (lines grid, entry box, search grid, option pictures) and
// its small commands.

#include <functional>
#include <optional>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "documents/ComandosLinea.h"
#include "documents/ModeloLineas.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/LectorBascula.h"

using namespace Qt::StringLiterals;

namespace {

// Column positions in the lines model; the locks, the scale key and the line captures below depend
// on them.
constexpr int colCodigo = 1;
constexpr int colDescripcion = 2;
constexpr int colCantidad = 3;
constexpr int colPrecio = 4;
constexpr int colDescuento = 5;
constexpr int modoRegistro = 41;
constexpr int modoExistencias = 42;
const QString seccionBusqueda = u"AnchoCol_FIL"_s;

// Qt tells the main Return key from the keypad's Enter; both count here.
bool EsEnter(const QKeyEvent& tecla)
{
    return tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter;
}

// The cell editor of the lines grid: its keys go through the window's filter first, and
// the window can commit the edit still open.
class DelegadoLineas : public QStyledItemDelegate
{
public:
    DelegadoLineas(QObject* filtro, std::function<void()> alEditar, QObject* padre)
        : QStyledItemDelegate(padre)
        , m_filtro(filtro)
        , m_alEditar(std::move(alEditar))
    { }

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        // The base class may return no editor, and then there is nothing to watch.
        if (editor) {
            editor->installEventFilter(m_filtro);
            m_editor = editor;
            // A closed editor can be destroyed after the next one has been created. The comparison
            // keeps that late signal from clearing the pointer to the new editor.
            QObject::connect(editor, &QObject::destroyed, this, [this, editor] {
                if (m_editor == editor)
                    m_editor = nullptr;
            });
            // `textEdited` fires for typing but not for `setText`, so code that fills the editor
            // must mark the edit as pending itself.
            if (auto* linea = qobject_cast<QLineEdit*>(editor))
                QObject::connect(linea, &QLineEdit::textEdited, this, [this] { m_alEditar(); });
        }
        return editor;
    }

    QWidget* Editor() const { return m_editor; }

    // Asks the view to write the editor's value to the model and then to close it. The order
    // counts, since closing first would drop the value; with no open editor nothing happens.
    void Confirmar()
    {
        if (QWidget* editor = m_editor) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

private:
    QObject* m_filtro;
    std::function<void()> m_alEditar;
    mutable QWidget* m_editor = nullptr;
};

// The grid gets its delegate once the window connects its grids; events come before that.
DelegadoLineas* Delegado(QTableView* grilla)
{
    // The delegate class has no Q_OBJECT, so the type is tested with `dynamic_cast`. Null means
    // that the view still has another delegate.
    return dynamic_cast<DelegadoLineas*>(grilla->itemDelegate());
}

// Null both when no cell is being edited and when the window's delegate is not installed yet.
QWidget* EditorAbierto(QTableView* grilla)
{
    DelegadoLineas* delegado = Delegado(grilla);
    return delegado ? delegado->Editor() : nullptr;
}

void ConfirmarEditor(QTableView* grilla)
{
    if (DelegadoLineas* delegado = Delegado(grilla))
        delegado->Confirmar();
}

} // namespace

// Run this after the lines grid has its model: `selectionModel()` belongs to the current model,
// and a later `setModel` would replace it and lose the connection that locks cells.
void FrmVentasMostrador::ConectarGrillas()
{
    Grilla->setItemDelegate(new DelegadoLineas(
        this, [this] { m_estado.EdicionPendiente = 1; }, Grilla));
    // A cell written to the model marks the sale as edited, just as typing does; the flag is
    // consumed when the entry box next gets the focus.
    connect(DataArticulos, &ModeloLineas::CeldaEscrita, this,
            [this](qint64, int, bool) { m_estado.EdicionPendiente = 1; });
    connect(Grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual) { BloquearCelda(actual); });
    connect(Grilla->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int columna, int, int ancho) {
                // A stretched column follows the window, not the user.
                if (m_disenandoGrilla
                    || Grilla->horizontalHeader()->sectionResizeMode(columna)
                        != QHeaderView::Interactive)
                    return;
                ::Registro().SaveSetting(u"AnchoCol_"_s + m_estado.NombreDocumento(),
                                         u"Col"_s + QString::number(columna),
                                         QString::number(PixelesATwipsX(*Grilla, ancho)));
            });
    connect(GrillaBusqueda, &QAbstractItemView::doubleClicked, this,
            [this] { ElegirBusqueda(false); });
    connect(GrillaBusqueda->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int columna, int, int ancho) {
                // Widths set while the grid is hidden, such as those applied before it is first
                // shown, are not stored as the user's choice.
                if (!GrillaBusqueda->isVisible())
                    return;
                ::Registro().SaveSetting(seccionBusqueda, u"Col"_s + QString::number(columna),
                                         QString::number(PixelesATwipsX(*GrillaBusqueda, ancho)));
            });
}

// Each handler answers false for objects that are not its own, so the chain stops at the first one
// that consumes the event. True keeps the event from the control itself.
bool FrmVentasMostrador::eventFilter(QObject* objeto, QEvent* evento)
{
    if (EventoGrilla(objeto, evento) || EventoEntrada(objeto, evento)
        || EventoBusqueda(objeto, evento) || EventoBotones(objeto, evento))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

bool FrmVentasMostrador::EventoGrilla(QObject* objeto, QEvent* evento)
{
    const QWidget* editor = EditorAbierto(Grilla);
    const bool enEditor = editor && objeto == editor;
    if (objeto != Grilla && !enEditor)
        return false;
    // Focus puts the current cell in the quantity column of the same row, or of row 0 when there
    // was none (-1 becomes 0). The event still goes on to the grid.
    if (objeto == Grilla && evento->type() == QEvent::FocusIn) {
        const int fila = qMax(Grilla->currentIndex().row(), 0);
        if (DataArticulos->rowCount() > 0)
            Grilla->setCurrentIndex(DataArticulos->index(fila, colCantidad));
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (EsEnter(*tecla)) {
        // Commit before moving the focus: the entry box reacts to the focus by reading the lines
        // again, and the typed value must be in the model by then.
        if (enEditor)
            ConfirmarEditor(Grilla);
        TxtProducto->setFocus();
        return true;
    }
    // Consumed only in the quantity column; elsewhere an asterisk is ordinary text.
    if (tecla->text() == u"*"_s && Grilla->currentIndex().column() == colCantidad) {
        LeerBasculaEnCelda();
        return true;
    }
    return false;
}

void FrmVentasMostrador::LeerBasculaEnCelda()
{
    // The scale is read first, so without a reading no cell is opened and the focus stays put.
    const std::optional<QString> lectura = m_bascula->Leer();
    if (!lectura)
        return;
    const QModelIndex actual = Grilla->currentIndex();
    if (!actual.isValid())
        return;
    if (!EditorAbierto(Grilla))
        Grilla->edit(actual);
    // The cell may have refused to open, or its editor may not be a text box; the cast gives null
    // in both cases.
    if (auto* editor = qobject_cast<QLineEdit*>(EditorAbierto(Grilla)))
        editor->setText(*lectura);
    // `setText` does not report an edit, so the flag is set by hand. It must be set before the
    // focus moves, because the entry box commits the cell and reads the lines again only when it
    // finds the flag at 1.
    m_estado.EdicionPendiente = 1;
    TxtProducto->setFocus();
}

// Locks apply to a whole column, not to a cell, so they are set again whenever the current cell
// changes. A line with the code "/" is free: its description, price and discount can be edited.
void FrmVentasMostrador::BloquearCelda(const QModelIndex& actual)
{
    if (!actual.isValid() || actual.row() >= DataArticulos->Lineas())
        return;
    const bool libre =
        DataArticulos->index(actual.row(), colCodigo).data(Qt::EditRole).toString() == u"/"_s;
    if (actual.column() == colDescripcion) {
        DataArticulos->Bloquear(colDescripcion, !libre);
        return;
    }
    if (actual.column() != colPrecio && actual.column() != colDescuento)
        return;
    if (libre) {
        DataArticulos->Bloquear(colPrecio, false);
        DataArticulos->Bloquear(colDescuento, false);
        return;
    }
    // On an ordinary line the two settings work in opposite senses: a nonzero `ColumnaPrecios`
    // locks the price, while a zero `ModificarDescuentos` locks the discount.
    if (m_estado.ColumnaPrecios != 0)
        DataArticulos->Bloquear(colPrecio, true);
    if (m_estado.ModificarDescuentos == 0)
        DataArticulos->Bloquear(colDescuento, true);
}

void FrmVentasMostrador::AplicarEdicionPendiente()
{
    ConfirmarEditor(Grilla);
}

bool FrmVentasMostrador::EventoEntrada(QObject* objeto, QEvent* evento)
{
    if (objeto != TxtProducto)
        return false;
    switch (evento->type()) {
    case QEvent::FocusIn: {
        QPalette colores = TxtProducto->palette();
        colores.setColor(QPalette::Base, QColor(237, 237, 254));
        TxtProducto->setPalette(colores);
        // After the click that gave the focus, which would place the cursor.
        QTimer::singleShot(0, TxtProducto, [this] { TxtProducto->selectAll(); });
        if (m_estado.EdicionPendiente == 1) {
            // Committing writes the cell, which raises the flag again through `CeldaEscrita`. It
            // is therefore cleared after the commit, and the lines are read once the value is
            // written.
            AplicarEdicionPendiente();
            m_estado.EdicionPendiente = 0;
            ActualizarDataArticulos();
        }
        return false;
    }
    case QEvent::FocusOut: TxtProducto->setPalette(QPalette()); return false;
    case QEvent::ShortcutOverride: {
        // "R&egistro Rápido" is Ctrl+A: the box must not keep it for selecting its text.
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_A && tecla->modifiers() == Qt::ControlModifier) {
            // Leaving the event ignored lets Qt treat the key as a shortcut; returning true keeps
            // the line edit from claiming it first.
            evento->ignore();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        if (EsEnter(*static_cast<QKeyEvent*>(evento))) {
            CapturarProducto();
            return true;
        }
        return false;
    // F4 acts on release and Enter on press, so neither key captures twice.
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F4) {
            CapturarProducto();
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick: CapturarProducto(); return true;
    default: return false;
    }
}

void FrmVentasMostrador::PonerError(const QString& texto)
{
    EtiError->setText(texto);
    // An empty text is how the error is cleared, and it brings the picture back.
    ImgBotonArriba[1]->setVisible(texto.isEmpty());
}

bool FrmVentasMostrador::EventoBusqueda(QObject* objeto, QEvent* evento)
{
    if (objeto != GrillaBusqueda)
        return false;
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (EsEnter(*tecla)) {
            ElegirBusqueda(false);
            return true;
        }
        // Only the keypad's asterisk weighs the product; the one on the main keys is left to the
        // grid.
        if (tecla->key() == Qt::Key_Asterisk && tecla->modifiers().testFlag(Qt::KeypadModifier)) {
            ElegirBusqueda(true);
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            GrillaBusqueda->hide();
            TxtProducto->setFocus();
            return true;
        }
    } else if (evento->type() == QEvent::KeyRelease
               && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F5) {
        // Runs the last successful search again; after one that failed it changes nothing.
        ReleerBusqueda();
        TxtProducto->setFocus();
        return true;
    }
    return false;
}

// Adds the product of the current row, counting 1 or the weight on the scale, without going
// through the text grammar or the line limit of `CapturarProducto`.
void FrmVentasMostrador::ElegirBusqueda(bool conBascula)
{
    QAbstractItemModel* modelo = GrillaBusqueda->model();
    const QModelIndex actual = GrillaBusqueda->currentIndex();
    // The code column is found by its header because the columns shown come from a setting; -1
    // stands for a list without it.
    int columna = -1;
    if (modelo)
        for (int i = 0; i < modelo->columnCount(); ++i)
            if (modelo->headerData(i, Qt::Horizontal).toString() == u"Codigo_producto"_s)
                columna = i;
    if (!actual.isValid() || columna < 0) {
        TxtProducto->setFocus();
        return;
    }
    const QString codigo = modelo->index(actual.row(), columna).data().toString();
    TxtProducto->setText(codigo);
    double cantidad = 1;
    if (conBascula)
        if (const std::optional<QString> lectura = m_bascula->Leer()) {
            bool ok = false;
            const double peso = lectura->trimmed().toDouble(&ok);
            if (ok)
                cantidad = peso;
        }
    if (!AgregarArticulo(codigo, cantidad))
        TxtProducto->setFocus();
}

// Each option has a normal picture and a highlighted one laid over it. Movement over either brings
// up the highlight, and a click counts only on the highlight.
bool FrmVentasMostrador::EventoBotones(QObject* objeto, QEvent* evento)
{
    for (int i = 0; i < 2; ++i) {
        if (objeto != ImgBotonArriba[i] && objeto != ImgBotonSobre[i])
            continue;
        if (evento->type() == QEvent::MouseMove) {
            // Not on to the window, whose own movement puts the highlight out.
            ResaltarBoton(i);
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease && objeto == ImgBotonSobre[i]) {
            if (i == 0) {
                OpcionesVenta();
            } else {
                // `Registro` does nothing unless this panel is the active one.
                m_estado.PanelActivo = u"Articulos"_s;
                Registro();
            }
            return true;
        }
        return false;
    }
    return false;
}

void FrmVentasMostrador::ResaltarBoton(int i)
{
    // Movement arrives many times over the same picture; the last test stops it from being placed
    // again each time.
    if (i < 0 || i > 1 || i == m_estado.BotonResaltado)
        return;
    if (m_estado.BotonResaltado < 2)
        ImgBotonSobre[m_estado.BotonResaltado]->hide();
    QLabel* arriba = ImgBotonArriba[i];
    QLabel* sobre = ImgBotonSobre[i];
    // The highlight is moved in window coordinates, so the picture's corner is translated from its
    // own parent's.
    QPoint lugar = arriba->mapTo(this, QPoint(0, 0));
    // Half the normal picture's size is taken off, which centres a highlight twice as large. For a
    // 40x20 picture at (100, 50) the corner becomes (80, 40), and an 80x40 highlight shares its
    // centre at (120, 60).
    if (sobre->size() != arriba->size())
        lugar -= QPoint(arriba->width() / 2, arriba->height() / 2);
    sobre->move(lugar);
    sobre->show();
    sobre->raise();
    m_estado.BotonResaltado = static_cast<quint8>(i);
}

void FrmVentasMostrador::mouseMoveEvent(QMouseEvent* evento)
{
    if (m_estado.BotonResaltado < 2)
        ImgBotonSobre[m_estado.BotonResaltado]->hide();
    // Any value from 2 up means that nothing is highlighted. It also differs from both indexes, so
    // the next movement over a picture highlights it again.
    m_estado.BotonResaltado = 254;
    QWidget::mouseMoveEvent(evento);
}

void FrmVentasMostrador::ModificarExistencias()
{
    modModulo::EstadoDialogo = modoExistencias;
    // The dialog starts from whatever the entry box holds; nothing is read back afterwards.
    modModulo::ParametroDialogo1 = TxtProducto->text();
    RegistroVentanas::Abrir(u"FrmModificarExistencias"_s);
}

namespace {

// Takes the values by `EditRole`, as they would be edited rather than as displayed. Empty when
// there is no current row or when it lies beyond the sale's own lines.
std::optional<LineaCaptura> LineaActual(const QTableView& grilla, const ModeloLineas& modelo)
{
    const int fila = grilla.currentIndex().row();
    if (fila < 0 || fila >= modelo.Lineas())
        return std::nullopt;
    LineaCaptura linea;
    linea.codigo = modelo.index(fila, colCodigo).data(Qt::EditRole).toString();
    linea.descripcion = modelo.index(fila, colDescripcion).data(Qt::EditRole).toString();
    linea.cantidad = modelo.index(fila, colCantidad).data(Qt::EditRole).toDouble();
    return linea;
}

} // namespace

void FrmVentasMostrador::RegistrarSeries()
{
    // Without a current line the command ends quietly.
    if (const std::optional<LineaCaptura> linea = LineaActual(*Grilla, *DataArticulos))
        AbrirCapturaSeries({m_estado.NombreDocumento(), m_estado.FolioTabla(), QString()}, *linea);
}

void FrmVentasMostrador::RegistrarPedimentos()
{
    // Needs a current line, like the capture of series numbers, and hands over the same document
    // name and folio.
    if (const std::optional<LineaCaptura> linea = LineaActual(*Grilla, *DataArticulos))
        AbrirCapturaPedimentos({m_estado.NombreDocumento(), m_estado.FolioTabla(), QString()},
                               *linea);
}

// Opens the product form for a user allowed to create products, then enters the new code as if it
// had been typed, so the product joins the sale at once.
void FrmVentasMostrador::Registro()
{
    modModulo::EstadoDialogo = modoRegistro;
    if (m_estado.PanelActivo != u"Articulos"_s)
        return;
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    // With no current user the permission passed is 0, and `VerificarPermiso` decides; an answer
    // of 0 ends the command.
    if (VerificarPermiso(usuario ? usuario->Producto.Crear : 0, u"ProductoCrear"_s) == 0)
        return;
    // The gate leaves its supervisor's answer in the dialog mode.
    modModulo::EstadoDialogo = modoRegistro;
    RegistroVentanas::Abrir(u"FrmAltaProducto"_s);
    // Only 1 means that the form was accepted; after any other value the entry box is left as it
    // was.
    if (modModulo::EstadoDialogo != 1)
        return;
    TxtProducto->setText(modModulo::ParametroDialogo1);
    TxtProducto->setFocus();
    CapturarProducto();
}
