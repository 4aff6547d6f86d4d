// The invoice-notes list of the search window: drag and drop, typed ranges, Delete.
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include "core/Dialogos.h"
#include "core/db/Conexion.h"
#include "core/ventanas/GrillaLista.h"
#include "documents/FrmBuscaDocumento.h"
#include "documents/ListaNotasFactura.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int colFolioLista = 1; // `Numero` is column 0, hidden

} // namespace

// Both pointers are null in the modes without notes, and m_lista also when the table could not be
// made, so callers need no check of their own.
void FrmBuscaDocumento::ActualizarListaFolios()
{
    if (!m_lista || !DataFolios)
        return;
    // Errors are passed over: the list shows what it showed.
    GrillaFolios->Cargar(*DataFolios, m_lista->Consulta());
    // Only this mode shows the number of lines. When the count cannot be read the panel keeps its
    // last figure.
    if (m_busqueda.Tipo() == u"factura"_s)
        if (const std::optional<qlonglong> lineas = m_lista->Lineas())
            Panel[4]->setText(QString::number(*lineas));
}

void FrmBuscaDocumento::AgregarIntervaloFolios()
{
    if (!m_lista)
        return;
    // The grid may have no filter cell for this column, hence the null test before its text is
    // read.
    const QLineEdit* celda = GrillaFolios->CeldaFiltro(colFolioLista);
    if (!celda || celda->text().trimmed().isEmpty())
        return;
    QString folio;
    // Only an ambiguous folio is reported, with the folio that caused it. Any other outcome shows
    // just in the refreshed list.
    if (m_lista->AgregarIntervalo(celda->text(), &folio) == ListaNotasFactura::Intervalo::Ambiguo)
        MsgBox(u"El folio "_s + folio
                   + u" corresponde a varias notas de venta; no se agregó ninguna nota."_s,
               Botones::Aceptar, Icono::Advertencia, u"Aviso"_s);
    // The typed text stays in the filter bar for the next range.
    ActualizarListaFolios();
}

// m_enFila is shared with the document list: after a move in the rows Enter accepts the current
// row of Grilla, and after typing it adds the range.
void FrmBuscaDocumento::EnterEnFolios()
{
    if (m_enFila)
        Seleccionar();
    else
        AgregarIntervaloFolios();
}

void FrmBuscaDocumento::QuitarNotaFolios()
{
    const QModelIndex actual = GrillaFolios->Tabla()->currentIndex();
    ModeloGrilla& modelo = GrillaFolios->Modelo();
    const int colNumero = modelo.Datos().IndiceColumna(u"Numero"_s);
    if (!m_lista || !actual.isValid() || actual.row() >= modelo.FilasEnVista() || colNumero < 0)
        return;
    m_lista->Quitar(modelo.Valor(modelo.Marcador(actual.row()), colNumero).toLongLong());
    ActualizarListaFolios();
}

// With mouse tracking on, this runs for each move without the left button. Leaving early when no
// drag was under way keeps the user's selection as it is; after a drag the whole-row selection
// shrinks to the current cell.
void FrmBuscaDocumento::RestablecerArrastre()
{
    m_pulsado = false;
    if (!m_arrastrando)
        return;
    m_arrastrando = false;
    for (GrillaLista* grilla : {Grilla, GrillaFolios}) {
        QTableView* tabla = grilla->Tabla();
        tabla->setSelectionBehavior(QAbstractItemView::SelectItems);
        if (tabla->currentIndex().isValid())
            tabla->selectionModel()->select(tabla->currentIndex(),
                                            QItemSelectionModel::ClearAndSelect);
    }
}

// A press on a row arms the drag, a move beyond the start distance begins it, and the release
// drops it. The press is passed on, so an ordinary click still selects.
bool FrmBuscaDocumento::ArrastrarDesdeGrilla(QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove
        && tipo != QEvent::MouseButtonRelease)
        return false;
    const auto* raton = static_cast<QMouseEvent*>(evento);
    QTableView* tabla = Grilla->Tabla();
    if (tipo == QEvent::MouseButtonPress) {
        m_pulsado = raton->button() == Qt::LeftButton && m_lista
            && tabla->indexAt(raton->position().toPoint()).isValid();
        m_inicioArrastre = raton->position().toPoint();
        return false;
    }
    if (tipo == QEvent::MouseMove && !(raton->buttons() & Qt::LeftButton)) {
        RestablecerArrastre();
        return false;
    }
    if (!m_pulsado)
        return false;
    const QPoint global = raton->globalPosition().toPoint();
    QTableView* destino = GrillaFolios->Tabla();
    // The pressed viewport keeps receiving the mouse during the drag, so positions over the notes
    // list have to go through global coordinates.
    const QPoint enDestino = destino->viewport()->mapFromGlobal(global);
    if (tipo == QEvent::MouseMove) {
        if (!m_arrastrando) {
            // Horizontal and vertical travel are added: with a start distance of 10, a move of 6
            // across and 5 down begins the drag, while 6 and 3 does not.
            if ((raton->position().toPoint() - m_inicioArrastre).manhattanLength()
                < QApplication::startDragDistance())
                return false;
            // The row pressed on is the one dragged, shown whole.
            const QModelIndex pulsada = tabla->indexAt(m_inicioArrastre);
            if (!pulsada.isValid())
                return false;
            m_arrastrando = true;
            // SoltarEnFolios takes the current row, so the row pressed on is made current even if
            // the pointer has already left it.
            tabla->setCurrentIndex(pulsada);
            tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
            tabla->selectRow(pulsada.row());
        }
        const QModelIndex bajo = destino->indexAt(enDestino);
        if (bajo.isValid())
            destino->setCurrentIndex(bajo);
        // Taking the move stops the table from stretching its own selection while a row is
        // dragged.
        return true;
    }
    // The button went up.
    const bool arrastraba = m_arrastrando;
    // The whole widget accepts the drop, its filter bar included, not just the rows.
    if (arrastraba && GrillaFolios->rect().contains(GrillaFolios->mapFromGlobal(global)))
        SoltarEnFolios();
    RestablecerArrastre();
    return arrastraba;
}

void FrmBuscaDocumento::SoltarEnFolios()
{
    const QModelIndex actual = Grilla->Tabla()->currentIndex();
    ModeloGrilla& modelo = Grilla->Modelo();
    const int colNo = modelo.Datos().IndiceColumna(u"No_Documento"_s);
    const int colFolio = modelo.Datos().IndiceColumna(u"Folio"_s);
    const int colTabla = modelo.Datos().IndiceColumna(u"Tabla_Documento"_s);
    if (!m_lista || !actual.isValid() || actual.row() >= modelo.FilasEnVista() || colNo < 0
        || colFolio < 0 || colTabla < 0)
        return;
    // The row comes from the document list, where ArrastrarDesdeGrilla made it current.
    const int marcador = modelo.Marcador(actual.row());
    // Only sale notes: another header's key would name some other note of documentoventa.
    if (modelo.Valor(marcador, colTabla).toString() != u"documentoventa"_s)
        return;
    m_lista->Agregar(modelo.Valor(marcador, colNo).toLongLong(),
                     modelo.Valor(marcador, colFolio).toString());
    ActualizarListaFolios();
}
