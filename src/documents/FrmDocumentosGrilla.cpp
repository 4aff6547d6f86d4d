// The document window's lines grid: what an accepted cell value does, the cells' locks and
// entry text, the grid's keys, sizes, data errors and focus mark, and the line commands.

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/ventanas/Twips.h"
#include "documents/ComandosLinea.h"
#include "documents/ConjuntoLineas.h"
#include "documents/DisenoGrilla.h"
#include "documents/EntradaProductos.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int columnaCodigo = 1;
constexpr int columnaDescripcion = ColumnaDescripcion;
constexpr int columnaCantidad = 3;
constexpr int columnaPrecio = 4;
constexpr int columnaDescuento = 5;
constexpr int intervaloRelectura = 100;
const QString tipoFechaEntrega = u"fechaentrega"_s;

/// The open cell editor of `grilla`, a widget of its viewport's own.
QWidget* EditorAbierto(const QTableView& grilla)
{
    for (QWidget* editor : grilla.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisible())
            return editor;
    return nullptr;
}

} // namespace

void FrmDocumentos::ConstruirGrillaLineas()
{
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::RegistrarSeries, VentanaSeries, [this] { RegistrarSeries(); });
    DefinirComando(Comando::RegistrarPedimentos, VentanaPedimentos,
                   [this] { RegistrarPedimentos(); });
    DefinirComando(Comando::PresentarArticulos, [this] { PresentarArticulos(); });

    // A column narrowed to nearly nothing is hidden at the next refresh: let the user do it.
    Grilla->horizontalHeader()->setMinimumSectionSize(1);
    // Rows are one line high: a wrapped description would lose its second line.
    Grilla->setWordWrap(false);
    m_focoCambiado = connect(qApp, &QApplication::focusChanged, this, &FrmDocumentos::FocoCambiado);
    connect(Grilla->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int indice, int, int ancho) {
                if (m_disenandoGrilla || ancho <= 0 || m_documento.TipoDocumento.isEmpty())
                    return;
                Registro().SaveSetting(u"AnchoCol_"_s + m_documento.TipoDocumento,
                                       u"Col"_s + QString::number(indice),
                                       QString::number(float(PixelesATwipsX(*Grilla, ancho))));
                // The user narrows the description as he likes; another column's new width
                // gives it what is left.
                if (indice == columnaDescripcion)
                    m_anchoDescripcion = ancho;
                else
                    EstirarDescripcion();
            });
    connect(Grilla->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int, int, int alto) {
                if (m_disenandoGrilla || alto <= 0 || m_documento.TipoDocumento.isEmpty())
                    return;
                {
                    // The grid has one row height: every row takes the one the user gave.
                    const QScopedValueRollback disenando(m_disenandoGrilla, true);
                    Grilla->verticalHeader()->setDefaultSectionSize(alto);
                }
                Registro().SaveSetting(u"AltoFila_"_s + m_documento.TipoDocumento, u"Fila"_s,
                                       QString::number(float(PixelesATwipsY(*Grilla, alto))));
            });
}

void FrmDocumentos::ConectarModeloLineas()
{
    connect(DataProductos, &ModeloLineas::CeldaEscrita, this, &FrmDocumentos::CeldaAceptada);
    connect(DataProductos, &ModeloLineas::ErrorDatos, this, &FrmDocumentos::ErrorDatosGrilla);
    connect(DataProductos, &ModeloLineas::ValorRechazado, this, [](const QString& mensaje) {
        MsgBox(mensaje, Botones::Aceptar, Icono::Advertencia, TituloAviso);
    });
    connect(Grilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                SalirDeCelda(anterior);
                EntrarEnCelda(actual);
            });
}

QString FrmDocumentos::ValorLinea(int fila, int columna) const
{
    if (!DataProductos)
        return {};
    return DataProductos->data(DataProductos->index(fila, columna), Qt::EditRole).toString();
}

bool FrmDocumentos::EnGrillaLineas(const QObject* objeto) const
{
    if (objeto == Grilla)
        return true;
    const auto* control = qobject_cast<const QWidget*>(objeto);
    return control && Grilla->viewport()->isAncestorOf(control);
}

void FrmDocumentos::SalirDeCelda(const QModelIndex& anterior)
{
    if (DataProductos && anterior.isValid() && anterior.column() == columnaDescripcion)
        DataProductos->Bloquear(columnaDescripcion, true);
}

void FrmDocumentos::EntrarEnCelda(const QModelIndex& actual)
{
    // Only the free-text article's description is typed.
    if (DataProductos && actual.isValid() && actual.column() == columnaDescripcion
        && ValorLinea(actual.row(), columnaCodigo) == u"/"_s
        && !DataProductos->EsFilaNueva(actual.row()))
        DataProductos->Bloquear(columnaDescripcion, false);
}

void FrmDocumentos::FocoCambiado(QWidget* antes, QWidget* ahora)
{
    const auto enGrilla = [this](const QWidget* control) {
        return control && (control == Grilla || Grilla->isAncestorOf(control));
    };
    // Its own cell editor keeps the mark: the grid still has the focus for the user.
    if (enGrilla(antes) || enGrilla(ahora))
        GrillaActiva = enGrilla(ahora) ? 1 : 0;
}

void FrmDocumentos::TerminarEdicion(bool guardar)
{
    QWidget* editor = EditorAbierto(*Grilla);
    if (!editor)
        return;
    QAbstractItemDelegate* delegado = Grilla->itemDelegate();
    if (guardar)
        emit delegado->commitData(editor);
    if (editor->isVisible())
        emit delegado->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FrmDocumentos::CeldaAceptada(qint64 numero, int columna, bool ok)
{
    // After the editor has closed: the recalculations read the set again under it.
    QTimer::singleShot(0, this, [this, numero, columna, ok] {
        if (!DataProductos)
            return;
        const auto quedarse = [this, numero, columna] {
            // The set was read again under the cursor: back to the cell it stood in.
            for (int fila = 0; fila < DataProductos->Lineas(); ++fila)
                if (DataProductos->NumeroDe(fila) == numero) {
                    Grilla->setCurrentIndex(DataProductos->index(fila, columna));
                    return;
                }
        };
        if (!ok) {
            TerminarEdicion(false);
            MostrarTotales();
            quedarse();
            return;
        }
        const bool fechas = m_documento.TipoDocumento == tipoFechaEntrega;
        ImpuestosDocumento impuestos(m_conexion);
        if (!fechas && (columna == columnaCantidad || columna == columnaPrecio)) {
            impuestos.RecalcularLinea(OpcionesTotales(), numero, columna == columnaPrecio);
            FormatearGrillaLineas();
        } else if (!fechas && columna == columnaDescuento) {
            impuestos.CalcularImpuestosLinea(OpcionesTotales());
            FormatearGrillaLineas();
        }
        // Whatever was posted is a change of the document, a description as well.
        m_documento.DocumentoModificado = true;
        quedarse();
        if (GrillaActiva)
            AbrirFilaNueva();
    });
}

void FrmDocumentos::ErrorDatosGrilla(int fila, int columna, const QString& texto)
{
    Q_UNUSED(fila);
    if (!Cargando) {
        // Silent: the stored value shows again when the lines are read.
        Timer1->start(intervaloRelectura);
        return;
    }
    const QString nombre =
        DataProductos ? DataProductos->headerData(columna, Qt::Horizontal).toString() : QString();
    Dialogos::Actual().Mensaje(
        u"El valor \"%1\" no es válido para la columna %2."_s.arg(texto, nombre), Botones::Aceptar,
        Icono::Advertencia, TituloAviso, std::nullopt);
}

void FrmDocumentos::IrAUltimaLinea()
{
    if (!DataProductos || DataProductos->Lineas() == 0)
        return;
    Grilla->selectionModel()->setCurrentIndex(
        DataProductos->index(DataProductos->Lineas() - 1, columnaCodigo),
        QItemSelectionModel::NoUpdate);
    Grilla->clearSelection();
}

void FrmDocumentos::EnterEnGrilla(QObject* objeto, QKeyEvent* tecla)
{
    Q_UNUSED(tecla);
    if (!ChkModoLector->isChecked()) {
        // To the next cell of the row, as Tab goes, without editing it yet.
        if (objeto != Grilla)
            TerminarEdicion(true);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(Grilla, &tab);
        return;
    }
    // Reader mode: back to the code column, then down to the next row, once whatever the
    // accepted value set off (a product added, a line recomputed) is done.
    const int desde = Grilla->currentIndex().column();
    TerminarEdicion(true);
    QTimer::singleShot(0, this, [this, desde] {
        if (!DataProductos || EditorAbierto(*Grilla))
            return;
        const QModelIndex actual = Grilla->currentIndex();
        if (!actual.isValid())
            return;
        // A "/" code just accepted: its description is typed next.
        if (desde == columnaCodigo && actual.column() == columnaDescripcion
            && ValorLinea(actual.row(), columnaCodigo) == u"/"_s)
            return;
        const int fila =
            actual.row() + 1 < DataProductos->rowCount() ? actual.row() + 1 : actual.row();
        Grilla->setCurrentIndex(DataProductos->index(fila, columnaCodigo));
    });
}

void FrmDocumentos::EstirarDescripcion()
{
    if (!DataProductos || columnaDescripcion >= DataProductos->columnCount()
        || Grilla->isColumnHidden(columnaDescripcion))
        return;
    int otras = 0;
    for (int i = 0; i < DataProductos->columnCount(); ++i)
        if (i != columnaDescripcion && !Grilla->isColumnHidden(i))
            otras += Grilla->columnWidth(i);
    const int ancho = qMax(m_anchoDescripcion, Grilla->viewport()->width() - otras);
    if (ancho == Grilla->columnWidth(columnaDescripcion))
        return;
    const QScopedValueRollback disenando(m_disenandoGrilla, true);
    Grilla->setColumnWidth(columnaDescripcion, ancho);
}

bool FrmDocumentos::EventoGrillaLineas(QObject* objeto, QEvent* evento)
{
    if (Grilla && objeto == Grilla->viewport() && evento->type() == QEvent::Resize)
        EstirarDescripcion();
    if (!Grilla || evento->type() != QEvent::KeyPress || !EnGrillaLineas(objeto))
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    const int clave = tecla->key();
    const bool tabla = clave == Qt::Key_Return || clave == Qt::Key_Enter || clave == Qt::Key_F4
        || clave == Qt::Key_F5 || clave == Qt::Key_Delete || clave == Qt::Key_F6;
    if (!tabla)
        return false;
    // With Shift the key is the window's alone (its key preview has seen it already).
    if (tecla->modifiers().testFlag(Qt::ShiftModifier))
        return true;
    const bool editando = objeto != Grilla;
    switch (clave) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EnterEnGrilla(objeto, tecla); return true;
    case Qt::Key_F5:
        TerminarEdicion(false);
        FormatearGrillaLineas();
        IrAUltimaLinea();
        return true;
    case Qt::Key_Delete:
        // Inside a cell editor Delete erases text.
        if (editando)
            return false;
        FormatearGrillaLineas();
        return true;
    case Qt::Key_F6:
        if (tecla->modifiers() != Qt::ControlModifier)
            return false;
        PresentarArticulos();
        return true;
    default: return false; // F4: the pick list's own handling
    }
}

void FrmDocumentos::Eliminar()
{
    if (DataProductos) {
        const QModelIndex actual = Grilla->currentIndex();
        if (actual.isValid() && DataProductos->NumeroDe(actual.row()) != 0)
            DataProductos->BorrarFila(actual.row());
    }
    m_documento.DocumentoModificado = true;
    if (!DataProductos || DataProductos->Lineas() == 0) {
        // A later set of the same number must not inherit this one's serial or customs rows.
        if (m_documento.FolioTabla != u"0"_s)
            ConjuntoLineas(m_conexion).LiberarSiVacio(m_documento.FolioTabla);
        m_documento.FolioTabla = u"0"_s;
        if (DataProductos)
            DataProductos->Leer(m_documento.FolioTabla);
    }
    Timer1->start(intervaloRelectura);
}

namespace {

LineaCaptura LineaDe(const FrmDocumentos& ventana, const ModeloLineas* lineas)
{
    LineaCaptura linea;
    const QModelIndex actual = ventana.Grilla->currentIndex();
    if (!lineas || !actual.isValid() || lineas->EsFilaNueva(actual.row()))
        return linea;
    const auto valor = [&](int columna) {
        return lineas->data(lineas->index(actual.row(), columna), Qt::EditRole);
    };
    linea.codigo = valor(columnaCodigo).toString();
    linea.descripcion = valor(columnaDescripcion).toString();
    linea.cantidad = valor(columnaCantidad).toDouble();
    return linea;
}

DocumentoCaptura DocumentoDe(const FrmDocumentos& ventana)
{
    const Documento& documento = ventana.Modelo();
    return {documento.TipoDocumento, documento.FolioTabla,
            documento.Nuevo() ? QString() : ventana.Folio_Documento->text()};
}

} // namespace

void FrmDocumentos::RegistrarSeries()
{
    if (AbrirCapturaSeries(DocumentoDe(*this), LineaDe(*this, DataProductos)))
        m_documento.DocumentoModificado = true;
}

void FrmDocumentos::RegistrarPedimentos()
{
    if (AbrirCapturaPedimentos(DocumentoDe(*this), LineaDe(*this, DataProductos)))
        m_documento.DocumentoModificado = true;
}

void FrmDocumentos::PresentarArticulos()
{
    EnlacePresentador::Publicar(m_documento.FolioTabla, CmbPrecio->currentIndex());
    // A presenter that cannot start shows nothing: the keys are written all the same.
    EnlacePresentador::Iniciar();
}
