// The document window's product entry: the typed code road, the pick list `Grilla2` and the
// product picture.

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/ventanas/Twips.h"
#include "documents/ConjuntoLineas.h"
#include "documents/EntradaProductos.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ListaProductos.h"
#include "documents/ModeloLineas.h"

using namespace Qt::StringLiterals;

namespace {

// Column positions in the lines model. Column 0 lies before them, and `CeldaCambiada` moves the
// cursor off it.
constexpr int columnaCodigo = 1;
constexpr int columnaDescripcion = 2;
constexpr int columnaCantidad = 3;
const QString seccionLista = u"AnchoCol_FIL"_s;
// The commands `ValidarCodigoLinea` leaves in `AccionCodigo`. Any other text there is shown to the
// user as a message, so no message may equal one of these three words.
const QString agregar = u"Agregar"_s;
const QString modificar = u"Modificar"_s;
const QString buscar = u"Buscar"_s;

/// The lines grid's editor: every keystroke is reported, and a code typed into the code cell
/// goes to the window instead of being written to the line.
class DelegadoLineas : public QStyledItemDelegate
{
public:
    // The delegate belongs to the grid passed as `padre`; `filtro` is only borrowed and must
    // outlive the editors.
    DelegadoLineas(QObject* padre, QObject* filtro, std::function<void(const QString&)> cambio,
                   std::function<void(int, const QString&)> codigo)
        : QStyledItemDelegate(padre)
        , m_filtro(filtro)
        , m_cambio(std::move(cambio))
        , m_codigo(std::move(codigo))
    { }

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(padre, opcion, indice);
        if (auto* caja = qobject_cast<QLineEdit*>(editor)) {
            // `textEdited` fires for the user's typing but not for `setText`, so `ReabrirCodigo`
            // can put a text back without starting a query. With the editor as context, the
            // connection ends when the editor is deleted.
            QObject::connect(caja, &QLineEdit::textEdited, caja, m_cambio);
            // The view adds the delegate as a filter after this one, and Qt calls the latest
            // filter first, so a key reaches the delegate's `eventFilter` before the window's.
            caja->installEventFilter(m_filtro);
            if (indice.column() == columnaCodigo)
                m_editorCodigo = caja;
        }
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo,
                      const QModelIndex& indice) const override
    {
        auto* caja = qobject_cast<QLineEdit*>(editor);
        // Other columns, and editors that are not line edits, take Qt's usual write to the model.
        if (indice.column() != columnaCodigo || !caja) {
            QStyledItemDelegate::setModelData(editor, modelo, indice);
            return;
        }
        // The new row keeps what was typed; a line changes only when a product fills it.
        if (auto* lineas = qobject_cast<ModeloLineas*>(modelo);
            lineas && lineas->EsFilaNueva(indice.row()))
            lineas->setData(indice, caja->text());
        // Reported for new rows and existing lines alike; `CodigoEscrito` decides later whether a
        // line is added or changed.
        m_codigo(indice.row(), caja->text());
    }

    QLineEdit* EditorCodigo() const { return m_editorCodigo; }

protected:
    bool eventFilter(QObject* editor, QEvent* evento) override
    {
        // Enter belongs to the grid's key table, which the window's filter applies next.
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Returning false also keeps the base class from committing and closing the editor on
            // Enter.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
                return false;
        }
        return QStyledItemDelegate::eventFilter(editor, evento);
    }

private:
    QObject* m_filtro;
    std::function<void(const QString&)> m_cambio;
    std::function<void(int, const QString&)> m_codigo;
    // Mutable because `createEditor` is const. The `QPointer` turns null once the editor is
    // deleted, but a closed editor may linger until then, so a caller that needs an open one
    // checks its visibility.
    mutable QPointer<QLineEdit> m_editorCodigo;
};

void Avisar(const QString& texto)
{
    Dialogos::Actual().Mensaje(texto, Botones::Aceptar, Icono::Advertencia, TituloAviso,
                               std::nullopt);
}

} // namespace

void FrmDocumentos::ConstruirEntradaProductos()
{
    Grilla2 = new QTableView(this);
    Grilla2->setObjectName(u"Grilla2"_s);
    Grilla2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grilla2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grilla2->setSelectionMode(QAbstractItemView::SingleSelection);
    Grilla2->hide();
    DataProducto = new ListaProductos(m_conexion, this);
    Grilla2->setModel(DataProducto);
    Grilla2->installEventFilter(this);
    connect(Grilla2, &QTableView::doubleClicked, this, [this] { ElegirDeLista(); });
    // Widths the user drags are kept per column; those set by `AnchosListaProductos` are skipped
    // through `m_ajustandoLista`.
    connect(Grilla2->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int indice, int, int ancho) {
                if (m_ajustandoLista)
                    return;
                // The width is stored in twips rather than pixels, one key for each column: column
                // 3 goes under `Col3`.
                Registro().SaveSetting(seccionLista, u"Col"_s + QString::number(indice),
                                       QString::number(float(PixelesATwipsX(*Grilla2, ancho))));
            });

    // Both objects are watched because keys and focus reach the grid itself, while mouse double
    // clicks reach its viewport.
    Grilla->installEventFilter(this);
    Grilla->viewport()->installEventFilter(this);
    Grilla->setItemDelegate(new DelegadoLineas(
        Grilla, this, [this](const QString& texto) { TextoCeldaCambiado(texto); },
        [this](int fila, const QString& texto) {
            // After the editor has closed: the road re-reads the lines the editor stands on.
            QTimer::singleShot(0, this, [this, fila, texto] { CodigoEscrito(fila, texto); });
        }));
}

// Must run after the grid gets its model: `setModel` puts in a new selection model, and a
// connection to the former one would not hear the cursor move.
void FrmDocumentos::ConectarGrillaLineas()
{
    connect(Grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { CeldaCambiada(); });
    ConectarModeloLineas();
}

OpcionesEntrada FrmDocumentos::OpcionesDeEntrada() const
{
    OpcionesEntrada opciones;
    // The index is -1 when the box has no selection, and it is passed on as it is. With no
    // breakdown button chosen, `OptDesglose` keeps the default of `OpcionesEntrada`.
    opciones.IndicePrecio = CmbPrecio->currentIndex();
    for (int i = 0; i < 3; ++i)
        if (OptDesglose[i]->isChecked())
            opciones.OptDesglose = i;
    opciones.TipoDocumento = m_documento.TipoDocumento;
    opciones.Equipo = modModulo::NombreEquipo();
    return opciones;
}

void FrmDocumentos::CeldaCambiada()
{
    const QModelIndex actual = Grilla->currentIndex();
    if (!actual.isValid() || !DataProductos) {
        TextoEntrada.clear();
        return;
    }
    if (actual.column() == 0) {
        // Moving the cursor fires `currentChanged` again, and that second run, now on column 1,
        // fills `TextoEntrada`; hence the return.
        Grilla->setCurrentIndex(DataProductos->index(actual.row(), columnaCodigo));
        return;
    }
    // The cell's value before editing. `ValidarCodigoLinea` compares the typed text with it to
    // tell whether anything changed.
    TextoEntrada = DataProductos->data(actual, Qt::EditRole).toString();
    MostrarImagenProducto();
}

// The query follows the typing even while the list is hidden, so F4 can show it at once without
// asking again.
void FrmDocumentos::TextoCeldaCambiado(const QString& texto)
{
    if (DataProductos && !DataProductos->Bloqueada(columnaCodigo))
        ConsultaProductos(texto);
}

void FrmDocumentos::CodigoEscrito(int fila, const QString& texto)
{
    if (!DataProductos)
        return;
    // Number 0 marks a row that is not stored yet. It goes on as an empty text, which
    // `ValidarCodigoLinea` takes as a line to add rather than one to change.
    const qint64 numero = DataProductos->NumeroDe(fila);
    const QString linea = numero != 0 ? QString::number(numero) : QString();
    // The verdict comes back in `AccionCodigo`. An empty one, for an unchanged text or a failed
    // lookup, does nothing here.
    ValidarCodigoLinea(linea, TextoEntrada, texto);
    if (AccionCodigo == agregar) {
        InsertarLinea();
    } else if (AccionCodigo == modificar) {
        CambiarProductoLinea(linea);
        IrALineaAgregada(numero);
    } else if (AccionCodigo == buscar) {
        ReabrirCodigo(fila, texto);
    } else if (!AccionCodigo.isEmpty()) {
        // `AccionCodigo` holds the message itself in this branch. The cell is opened again with
        // the typed text so the user can correct it.
        Avisar(AccionCodigo);
        Grilla->setFocus();
        ReabrirCodigo(fila, texto);
    }
}

void FrmDocumentos::ReabrirCodigo(int fila, const QString& texto)
{
    // The call arrives from a zero timer, after the editor has closed, so the model or the row may
    // be gone by then.
    if (!DataProductos || fila < 0 || fila >= DataProductos->rowCount())
        return;
    const QModelIndex celda = DataProductos->index(fila, columnaCodigo);
    Grilla->setCurrentIndex(celda);
    Grilla->edit(celda);
    // The cast holds because `ConstruirEntradaProductos` gives the grid a `DelegadoLineas`;
    // another delegate set on it would break this line.
    auto* delegado = static_cast<DelegadoLineas*>(Grilla->itemDelegate());
    if (QLineEdit* editor = delegado->EditorCodigo())
        editor->setText(texto);
}

// Only decides and changes no line: the action or message goes to `AccionCodigo`, and the
// product's code to `CodigoEncontrado`, from where `InsertarLinea` and `CambiarProductoLinea` take
// it.
void FrmDocumentos::ValidarCodigoLinea(const QString& numeroLinea, const QString& entrada,
                                       const QString& texto)
{
    AccionCodigo.clear();
    if (texto.isEmpty() || texto == entrada || !DataProductos)
        return;
    if (MaximoLineas < DataProductos->Lineas()) {
        AccionCodigo = TextoLimiteLineas(MaximoLineas);
        return;
    }
    EntradaProductos entradas(m_conexion);
    const std::optional<QString> codigo = entradas.BuscarCodigo(texto);
    // No value means the lookup gave no answer, and nothing is done. An empty code is an answer
    // too: no product matched, which the end of the method handles.
    if (!codigo)
        return;
    if (!codigo->isEmpty()) {
        CodigoEncontrado = *codigo;
        // Set "0" means the document has no set of its own yet, so there is nothing to count or
        // change and the code can only be added.
        if (m_documento.FolioTabla == u"0"_s) {
            AccionCodigo = agregar;
            return;
        }
        const std::optional<int> cuantas =
            entradas.ContarEnConjunto(m_documento.FolioTabla, texto, *codigo);
        if (!cuantas)
            return;
        // With `ChkAcumulado` ticked, a typed code that is already listed gets a message, even on
        // an existing line; picking it from the list adds to its line instead, in
        // `AgregarProducto`.
        if (*cuantas >= 1 && ChkAcumulado->isChecked())
            AccionCodigo = TextoProductoAgregado;
        else
            AccionCodigo = numeroLinea.isEmpty() ? agregar : modificar;
        return;
    }
    if (ChkModoLector->isChecked()) {
        AccionCodigo = TextoCodigoNoExiste;
        return;
    }
    // The list is filled before it is shown, and opened without focus, so that typing can go on in
    // the code cell.
    ConsultaProductos(texto);
    AbrirListaProductos(false);
    AccionCodigo = buscar;
}

// The taxes are computed through the connection first and the grid is formatted after, so it can
// show the new figures.
void FrmDocumentos::RecalcularImpuestosLineas()
{
    ImpuestosDocumento(m_conexion).CalcularImpuestosLinea(OpcionesTotales());
    FormatearGrillaLineas();
    m_documento.DocumentoModificado = true;
}

void FrmDocumentos::InsertarLinea()
{
    if (!DataProductos)
        return;
    const OpcionesEntrada opciones = OpcionesDeEntrada();
    EntradaProductos entradas(m_conexion);
    qint64 numero = 0;
    if (m_documento.FolioTabla == u"0"_s) {
        // The first line creates the set: `NuevoFolioTabla` offers a folio, the lambda inserts the
        // line under it and reports whether it got a number. `FolioTabla` changes only when a
        // folio comes back, so a failed start leaves the document on set "0".
        const QString folio = ConjuntoLineas(m_conexion).NuevoFolioTabla([&](const QString& f) {
            numero = entradas.InsertarLinea(opciones, CodigoEncontrado, f);
            return numero != 0;
        });
        if (folio.isEmpty())
            return;
        m_documento.FolioTabla = folio;
        DataProductos->Leer(m_documento.FolioTabla);
    } else {
        numero = entradas.InsertarLinea(opciones, CodigoEncontrado, m_documento.FolioTabla);
    }
    // The typed row goes before the lines are worked over, since the product now has a stored
    // line; a fresh row is opened at the end.
    DataProductos->DescartarFilaNueva();
    RecalcularImpuestosLineas();
    IrALineaAgregada(numero);
    AbrirFilaNueva();
}

void FrmDocumentos::CambiarProductoLinea(const QString& numeroLinea)
{
    EntradaProductos(m_conexion)
        .CambiarProductoLinea(OpcionesDeEntrada(), numeroLinea.toLongLong(), CodigoEncontrado);
    // The position is noted before the recalculation, which may disturb the cursor, and put back
    // only if that row still exists.
    const QModelIndex actual = Grilla->currentIndex();
    RecalcularImpuestosLineas();
    if (actual.isValid() && DataProductos && actual.row() < DataProductos->rowCount())
        Grilla->setCurrentIndex(DataProductos->index(actual.row(), actual.column()));
}

void FrmDocumentos::IrALineaAgregada(qint64 numero)
{
    AccionCodigo.clear();
    if (!DataProductos)
        return;
    // Found by its number: positions are plain ints, whatever the size of the set.
    for (int fila = 0; fila < DataProductos->Lineas(); ++fila) {
        if (DataProductos->NumeroDe(fila) != numero)
            continue;
        const QString codigo =
            DataProductos->data(DataProductos->index(fila, columnaCodigo), Qt::EditRole).toString();
        // The code "/" is tested first, so it leads to the description whatever `ChkModoLector`
        // says. Otherwise a ticked `ChkModoLector` keeps the cursor in the code column, and
        // without it the quantity comes next.
        const int columna = codigo == u"/"_s ? columnaDescripcion
            : ChkModoLector->isChecked()     ? columnaCodigo
                                             : columnaCantidad;
        Grilla->setCurrentIndex(DataProductos->index(fila, columna));
        return;
    }
}

void FrmDocumentos::AbrirListaProductos(bool enfocar)
{
    const QRect lineas = Grilla->geometry();
    const QModelIndex actual = Grilla->currentIndex();
    const int fila = actual.isValid()
        ? Grilla->rowViewportPosition(actual.row()) + Grilla->rowHeight(actual.row())
        : 0;
    // The list starts under the current row. A row scrolled above the viewport gives a negative
    // edge, which `qMax` raises to 0, so the list never covers the header.
    const int arriba = lineas.top() + Grilla->horizontalHeader()->height() + qMax(fila, 0);
    // The list fills the rest of the grid but takes at least half its height. For a grid with top
    // 100, height 400 and bottom 499, a list starting at 450 has 49 left, so it gets 200 and
    // reaches below the grid.
    Grilla2->setGeometry(lineas.left(), arriba, lineas.width(),
                         qMax(lineas.bottom() - arriba, lineas.height() / 2));
    Grilla2->show();
    Grilla2->raise();
    if (enfocar)
        Grilla2->setFocus();
}

void FrmDocumentos::AbrirFilaNueva()
{
    // Where the next code is typed; not while the code column is locked.
    if (DataProductos && !DataProductos->Bloqueada(columnaCodigo))
        DataProductos->AbrirFilaNueva();
}

void FrmDocumentos::CerrarListaProductos()
{
    Grilla2->hide();
}

void FrmDocumentos::ConsultaProductos(const QString& texto)
{
    // A missing or non-numeric setting becomes 0 rows here; `ConsultaListaProductos` decides what
    // that means.
    const int filas = BuscarDato(u"FilasFiltroDocumentos"_s).value_or(QString()).toInt();
    const ConsultaLista consulta = ConsultaListaProductos(
        texto, BuscarDato(u"CamposFiltroDocumentos"_s).value_or(QString()), filas);
    if (!consulta.error.isEmpty()) {
        // The list is emptied so that rows of an earlier query cannot be picked under a failed
        // one.
        DataProducto->Consultar(QString(), {});
        // Once per value: the list is asked for at every keystroke.
        if (m_errorLista != consulta.error)
            Avisar(consulta.error);
        m_errorLista = consulta.error;
        return;
    }
    // Forgotten after a good query, so the same error is announced again if it returns later.
    m_errorLista.clear();
    DataProducto->Consultar(consulta.sql, consulta.valores);
    AnchosListaProductos();
}

void FrmDocumentos::AnchosListaProductos()
{
    // The global function of the same name resizes the columns, and each resize fires
    // `sectionResized`; the flag keeps those widths from being saved as the user's choice.
    m_ajustandoLista = true;
    ::AnchosListaProductos(*Grilla2);
    m_ajustandoLista = false;
}

void FrmDocumentos::ElegirDeLista()
{
    const QModelIndex elegida = Grilla2->currentIndex();
    const QString codigo = elegida.isValid()
        ? DataProducto->Valor(elegida.row(), u"Codigo_producto"_s).toString()
        : QString();
    if (!DataProductos) {
        Grilla->setFocus();
        return;
    }
    // The code cell of the current line receives the chosen code.
    QModelIndex actual = Grilla->currentIndex();
    if (!actual.isValid()) {
        // With no current cell, the product goes to a new row, taken to be the last one in the
        // model.
        DataProductos->AbrirFilaNueva();
        actual = DataProductos->index(DataProductos->rowCount() - 1, columnaCodigo);
        Grilla->setCurrentIndex(actual);
    }
    // Only a new row takes the code directly; on an existing line `AgregarProducto` puts the
    // product in through `LlenarLinea`.
    if (DataProductos->EsFilaNueva(actual.row()))
        DataProductos->setData(DataProductos->index(actual.row(), columnaCodigo), codigo);
    AgregarProducto();
}

void FrmDocumentos::AgregarProducto()
{
    const OpcionesEntrada opciones = OpcionesDeEntrada();
    const QModelIndex elegida = Grilla2->currentIndex();
    const QString codigo = elegida.isValid() && DataProductos
        ? DataProducto->Valor(elegida.row(), u"Codigo_producto"_s).toString()
        : QString();
    if (codigo.isEmpty()) {
        Grilla->setFocus();
        return;
    }
    if (MaximoLineas < DataProductos->Lineas()) {
        Avisar(TextoLimiteLineas(MaximoLineas));
        Grilla->setFocus();
        return;
    }
    EntradaProductos entradas(m_conexion);
    const QModelIndex actual = Grilla->currentIndex();
    // A number other than 0 means the current line is refilled with the chosen product; 0, from a
    // new row or no current cell, means a row has to be posted first.
    qint64 numero = actual.isValid() ? DataProductos->NumeroDe(actual.row()) : 0;

    if (ChkAcumulado->isChecked() && m_documento.FolioTabla != u"0"_s) {
        const std::optional<int> cuantas =
            entradas.ContarEnConjunto(m_documento.FolioTabla, codigo, codigo);
        // A count that could not be read is treated like a product not yet listed, and the normal
        // road goes on.
        if (cuantas && *cuantas >= 1) {
            // Already listed: its first line takes one more, whatever the number of lines, and
            // no half-filled row is left behind.
            entradas.Acumular(m_documento.FolioTabla, codigo);
            ActualizarDataProductos();
            // With `ChkModoLector` ticked the cursor rests on the last stored line; otherwise a
            // new row is opened and takes it.
            if (ChkModoLector->isChecked() || DataProductos->Lineas() == 0) {
                if (DataProductos->Lineas() > 0)
                    Grilla->setCurrentIndex(
                        DataProductos->index(DataProductos->Lineas() - 1, columnaCodigo));
            } else {
                DataProductos->AbrirFilaNueva();
                Grilla->setCurrentIndex(
                    DataProductos->index(DataProductos->rowCount() - 1, columnaCodigo));
            }
            m_documento.DocumentoModificado = true;
            CerrarListaProductos();
            Grilla->setFocus();
            return;
        }
    }

    if (numero == 0) {
        if (m_documento.FolioTabla == u"0"_s) {
            // As in `InsertarLinea`, the folio is kept only if a row could be posted under it. The
            // row is created bare here and filled further down.
            const QString folio = ConjuntoLineas(m_conexion).NuevoFolioTabla([&](const QString& f) {
                numero = entradas.PostearFila(f, codigo);
                return numero != 0;
            });
            if (!folio.isEmpty()) {
                m_documento.FolioTabla = folio;
                DataProductos->Leer(m_documento.FolioTabla);
            }
        } else {
            numero = entradas.PostearFila(m_documento.FolioTabla, codigo);
        }
        // No row was posted, so there is nothing to fill and the document is not marked as
        // modified.
        if (numero == 0) {
            Grilla->setFocus();
            return;
        }
    }
    // Existing lines and freshly posted rows meet here; both have a stored number by now.
    entradas.LlenarLinea(opciones, numero, codigo);
    ActualizarDataProductos();
    // The line can be found by its number only after the refresh above has read it into the model.
    IrALineaAgregada(numero);
    AbrirFilaNueva();
    m_documento.DocumentoModificado = true;
    CerrarListaProductos();
    Grilla->setFocus();
}

void FrmDocumentos::MostrarImagenProducto()
{
    if (!ChkMostrarImagen->isChecked() || !DataProductos)
        return;
    // Cleared before the lookup, so a product without a picture, or a failed read, does not leave
    // the former product's picture on show.
    ImgProducto->clear();
    const QModelIndex actual = Grilla->currentIndex();
    if (!actual.isValid())
        return;
    const QString codigo =
        DataProductos->data(DataProductos->index(actual.row(), columnaCodigo), Qt::EditRole)
            .toString();
    const std::optional<QByteArray> bytes = EntradaProductos(m_conexion).Imagen(codigo);
    if (!bytes || bytes->isEmpty())
        return;
    // Straight from memory: no shared file for another window to overwrite meanwhile.
    QPixmap imagen;
    if (imagen.loadFromData(*bytes))
        ImgProducto->setPixmap(imagen);
}

bool FrmDocumentos::EventoEntradaProductos(QObject* objeto, QEvent* evento)
{
    // Events can arrive before `ConstruirEntradaProductos` has made the list. Here and below, true
    // means the event is used up and false lets the widget handle it as usual.
    if (!Grilla2)
        return false;
    // Focus coming back to the lines ends the picking: the list closes and a row for the next code
    // is opened. The cursor goes to the last row only if it stood nowhere.
    if (objeto == Grilla && evento->type() == QEvent::FocusIn) {
        CerrarListaProductos();
        AbrirFilaNueva();
        if (DataProductos && !Grilla->currentIndex().isValid() && DataProductos->rowCount() > 0)
            Grilla->setCurrentIndex(DataProductos->index(DataProductos->rowCount() - 1, 1));
        return false;
    }
    if (objeto == Grilla->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
        if (DataProductos) {
            QModelIndex actual = Grilla->currentIndex();
            if (!actual.isValid()) {
                DataProductos->AbrirFilaNueva();
                actual = DataProductos->index(DataProductos->rowCount() - 1, columnaCodigo);
            }
            // The cursor moves to the code cell whichever column was clicked, because the list is
            // placed under the current row and its choice goes to that row.
            Grilla->setCurrentIndex(DataProductos->index(actual.row(), columnaCodigo));
        }
        AbrirListaProductos(true);
        return true;
    }
    if (evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (objeto == Grilla2) {
        if (tecla->modifiers().testFlag(Qt::ShiftModifier)) {
            // Shift combinations are handed to the window instead of the list's own handling.
            QCoreApplication::sendEvent(this, tecla);
            return true;
        }
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: ElegirDeLista(); return true;
        case Qt::Key_Escape:
            CerrarListaProductos();
            Grilla->setFocus();
            return true;
        case Qt::Key_F5:
            // The query is repeated with the text of the current cell before the list closes, so
            // the next opening shows fresh rows.
            ConsultaProductos(TextoEntrada);
            CerrarListaProductos();
            Grilla->setFocus();
            return true;
        default: return false;
        }
    }
    // F4 in the code cell, editing or not.
    const bool enLineas = objeto == Grilla || (objeto->parent() == Grilla->viewport());
    if (enLineas && tecla->key() == Qt::Key_F4
        && Grilla->currentIndex().column() == columnaCodigo) {
        // Editing ends without the typed road: the list already follows the typed text.
        auto* delegado = static_cast<DelegadoLineas*>(Grilla->itemDelegate());
        // Closing without a commit skips `setModelData`, so no `CodigoEscrito` is queued to act on
        // the half-typed code.
        if (QLineEdit* editor = delegado->EditorCodigo(); editor && editor->isVisible())
            emit delegado->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        AbrirListaProductos(true);
        return true;
    }
    return false;
}
