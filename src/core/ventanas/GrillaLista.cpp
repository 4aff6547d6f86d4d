/*
 * Shows the rows of a query in a table with a strip of filter cells above it, and keeps column
 * widths and row height in the registry in twips. Data enters through Cargar or Mostrar, which
 * hand it to the model and then put the layout back. Header clicks and filter text also go to the
 * model, so the column layout is read before such a change and restored after it. Selected rows
 * are remembered as bookmarks, their places in the stored data, so copying does not depend on what
 * is on screen. While code resizes sections it raises m_aplicando, which keeps the resulting
 * signals from being saved as the user's choice.
 */
#include "core/ventanas/GrillaLista.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/IdentificadorValido.h"
#include "core/Registro.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

namespace {

// Columns are keyed by position from zero, so the first one is "Col0". A query that changes the
// order of its columns therefore hands stored widths to other columns.
QString ClaveColumna(int columna)
{
    return u"Col"_s + QString::number(columna);
}

const QString claveFila = u"Fila"_s;

// The registry's text of a single-precision number: "1440", "2475.5".
QString TextoTwips(double twips)
{
    // Going through float first drops digits a single cannot hold, and seven significant digits
    // then give the short form back: 99.9 is written "99.9", not a long tail of decimals.
    return QString::number(double(float(twips)), 'g', 7);
}

// Empty or unreadable text gives nothing instead of 0, so the caller can tell a missing setting
// from a real width and keep the current one. The decimal sign is a dot whatever the user's
// locale, matching what TextoTwips writes.
std::optional<double> LeerTwips(const QString& texto)
{
    bool ok = false;
    const double twips = texto.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return twips;
}

// Puts the name between backticks exactly as given, with no escaping inside. EscribirCelda checks
// each name with IdentificadorValido before it reaches here; a new caller has to do the same.
QString Citado(const QString& nombre)
{
    return u"`"_s + nombre + u"`"_s;
}

} // namespace

GrillaLista::GrillaLista(ConfiguracionGrilla configuracion, QWidget* parent)
    : QWidget(parent)
    , m_config(std::move(configuracion))
{
    m_modelo = new ModeloGrilla(this);
    m_modelo->PonerEditable(m_config.editable);
    // The model calls this before it stores an edited value. A false result makes it keep the old
    // value, so the cell never shows something the database refused.
    m_modelo->Escribir = [this](int marcador, int columna, const QVariant& nuevo) {
        return EscribirCelda(marcador, columna, nuevo);
    };

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    m_barra = new QWidget(this);
    m_barra->setVisible(m_config.barraFiltro);
    disposicion->addWidget(m_barra);
    m_tabla = new QTableView(this);
    m_tabla->setModel(m_modelo);
    m_tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tabla->setEditTriggers(m_config.editable ? QAbstractItemView::DoubleClicked
                                     | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed
                                               : QAbstractItemView::NoEditTriggers);
    m_tabla->horizontalHeader()->setSectionsMovable(false);
    m_tabla->horizontalHeader()->setSectionsClickable(true);
    m_tabla->horizontalHeader()->setHighlightSections(false);
    m_tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // 255 twips are 17 pixels at 96 dots per inch. The default sizes are set before the
    // sectionResized connections below exist, so they are not mistaken for a resize and written to
    // the registry.
    m_tabla->verticalHeader()->setDefaultSectionSize(TwipsAPixelesY(*this, 255));
    // Mouse events of a scrolling view arrive at its viewport, not at the table itself, so the
    // right-button handling in eventFilter has to listen there.
    m_tabla->viewport()->installEventFilter(this);
    if (m_config.anchoNumeros > 0)
        m_tabla->verticalHeader()->setFixedWidth(TwipsAPixelesX(*this, m_config.anchoNumeros));
    if (!m_config.tituloNumeros.isEmpty()) {
        // Qt's corner button draws no text of its own.
        m_esquina = m_tabla->findChild<QAbstractButton*>();
        if (m_esquina)
            m_esquina->installEventFilter(this);
    }
    disposicion->addWidget(m_tabla, 1);

    // The filter cells follow the header during the drag whoever caused the resize, but the width
    // is stored only when m_aplicando is down.
    connect(m_tabla->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int columna, int, int) {
                ColocarCeldas();
                if (!m_aplicando)
                    GuardarAnchoColumna(columna);
            });
    connect(m_tabla->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int fila, int, int alto) {
                // The two calls below emit sectionResized again for the rows they change. The flag
                // makes those nested calls return here, and it is lowered before GuardarAltoFila
                // reads the new default height.
                if (m_aplicando)
                    return;
                // One height for every row, as the grid keeps it.
                m_aplicando = true;
                m_tabla->verticalHeader()->setDefaultSectionSize(alto);
                m_tabla->verticalHeader()->resizeSection(fila, alto);
                m_aplicando = false;
                GuardarAltoFila();
            });
    connect(m_tabla->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        if (m_config.ordenarPorEncabezado)
            OrdenarGrilla(columna);
    });
    connect(m_tabla->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            &GrillaLista::ColocarCeldas);
    connect(m_tabla->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &GrillaLista::ColocarCeldas);
    // A reset empties the selection model without a selectionChanged signal, so the bookmarks have
    // to be dropped by hand. They would otherwise point into data that may have been replaced.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { m_seleccion.clear(); });
    // Keeps m_seleccion in the order rows were picked, which the selection model does not record.
    // Cells are selected singly, so one row can arrive several times; the contains test lists it
    // once, at its first place.
    connect(m_tabla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& elegidas, const QItemSelection& dejadas) {
                QItemSelectionModel* seleccion = m_tabla->selectionModel();
                for (const QModelIndex& i : elegidas.indexes()) {
                    const int marcador = m_modelo->Marcador(i.row());
                    if (!m_seleccion.contains(marcador))
                        m_seleccion.append(marcador);
                }
                // A row leaves the list when its last selected cell goes. With columns 1 and 2 of
                // a row selected, dropping column 2 keeps its bookmark because the row still meets
                // the selection.
                for (const QModelIndex& i : dejadas.indexes())
                    if (!seleccion->rowIntersectsSelection(i.row()))
                        m_seleccion.removeAll(m_modelo->Marcador(i.row()));
            });
}

GrillaLista::~GrillaLista()
{
    // The view outlives this part of the object while QWidget closes it.
    m_tabla->horizontalHeader()->disconnect(this);
    m_tabla->verticalHeader()->disconnect(this);
    m_tabla->horizontalScrollBar()->disconnect(this);
    m_tabla->selectionModel()->disconnect(this);
    m_modelo->disconnect(this);
    m_tabla->viewport()->removeEventFilter(this);
    if (m_esquina)
        m_esquina->removeEventFilter(this);
}

int GrillaLista::NumeroColumnas() const
{
    return m_modelo->columnCount();
}

// A failed query returns before the model is touched, so the old rows, layout and connection stay
// and only m_error changes.
bool GrillaLista::Cargar(Conexion& conexion, const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos datos;
    if (!datos.Abrir(conexion, sql, valores)) {
        m_error = datos.UltimoError();
        return false;
    }
    // Kept as a plain pointer for EscribirCelda, so the connection must live as long as cells can
    // be edited. Mostrar called on its own leaves it as it was.
    m_conexion = &conexion;
    m_error = ErrorBd();
    Mostrar(std::move(datos));
    return true;
}

void GrillaLista::Mostrar(ConjuntoDatos&& datos)
{
    // Both facts are taken first: the widths before the model resets, and the column count before
    // datos is moved away. Only the count is compared, not the names, so a different query with as
    // many columns inherits the present widths and hidden columns.
    const Columnas antes = Retener();
    const bool mismas = datos.Columnas().size() == NumeroColumnas();
    m_modelo->Reemplazar(std::move(datos), m_config.recargaConserva);
    // With another number of columns the old layout has no meaning: widths start from what the
    // view now shows, and the filter cells are made anew and empty. With the same number the cells
    // stay, with their text.
    if (!mismas) {
        m_anchos.clear();
        for (int i = 0; i < NumeroColumnas(); ++i)
            m_anchos.append(PixelesATwipsX(*this, m_tabla->columnWidth(i)));
        CrearCeldas();
    } else {
        Devolver(antes);
    }
    MostrarMarcas();
    // Runs last so that widths stored in the registry win over those just put back by Devolver.
    AplicarDisenoGrilla();
}

void GrillaLista::CrearCeldas()
{
    qDeleteAll(m_celdas);
    m_celdas.clear();
    for (int i = 0; i < NumeroColumnas(); ++i) {
        auto* celda = new QLineEdit(m_barra);
        celda->setFrame(true);
        connect(celda, &QLineEdit::textChanged, this, &GrillaLista::AplicarFiltroGrilla);
        // The callback is looked up when Enter is pressed, not when the cell is made, so a window
        // may assign it after loading.
        connect(celda, &QLineEdit::returnPressed, this, [this] {
            if (AlEnterEnFiltro)
                AlEnterEnFiltro();
        });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        celda->show();
        m_celdas.append(celda);
    }
    m_barra->setFixedHeight(m_celdas.isEmpty() ? 0 : m_celdas.first()->sizeHint().height());
    ColocarCeldas();
}

void GrillaLista::ColocarCeldas()
{
    // The constructor connects header and scroll bar signals to this method before a first load
    // creates the cells.
    if (m_celdas.isEmpty())
        return;
    const QHeaderView* encabezado = m_tabla->horizontalHeader();
    // Section positions count from the header's viewport, while the cells sit in the bar, so the
    // table frame and the row-number column are added. With a frame of 1, row numbers 40 wide and
    // a section at 120, the cell starts at 161. The viewport position already includes horizontal
    // scrolling, so cells slide along with their columns.
    const int origen = m_tabla->frameWidth() + m_tabla->verticalHeader()->width();
    const int alto = m_barra->height();
    for (int i = 0; i < m_celdas.size(); ++i) {
        QLineEdit* celda = m_celdas[i];
        if (encabezado->isSectionHidden(i)) {
            celda->hide();
            continue;
        }
        celda->setGeometry(origen + encabezado->sectionViewportPosition(i), 0,
                           encabezado->sectionSize(i), alto);
        celda->show();
    }
}

// Widths are in pixels here, unlike m_anchos. A hidden column reports a width of 0, which is why
// its hidden state is recorded beside it.
GrillaLista::Columnas GrillaLista::Retener() const
{
    Columnas columnas;
    for (int i = 0; i < NumeroColumnas(); ++i) {
        columnas.anchos.append(m_tabla->columnWidth(i));
        columnas.ocultas.append(m_tabla->isColumnHidden(i));
    }
    return columnas;
}

void GrillaLista::Devolver(const Columnas& columnas)
{
    m_aplicando = true;
    for (int i = 0; i < columnas.anchos.size() && i < NumeroColumnas(); ++i) {
        // The recorded 0 of a hidden column is not a real width. Setting it would leave the column
        // with no width once it is shown again.
        if (m_tabla->columnWidth(i) != columnas.anchos[i] && !columnas.ocultas[i])
            m_tabla->setColumnWidth(i, columnas.anchos[i]);
        m_tabla->setColumnHidden(i, columnas.ocultas[i]);
    }
    m_aplicando = false;
    ColocarCeldas();
}

void GrillaLista::AplicarDisenoGrilla()
{
    Registro registro;
    m_aplicando = true;
    for (int i = 0; i < NumeroColumnas(); ++i) {
        // Starts from the width in force; a stored one replaces it only if it can be read as a
        // number. On a first run, with nothing stored, the columns stay as they are.
        double twips = AnchoColumna(i);
        if (!m_config.seccionAnchos.isEmpty()) {
            const QString guardado =
                registro.GetSetting(m_config.seccionAnchos, ClaveColumna(i), QString());
            if (const std::optional<double> leido = LeerTwips(guardado))
                twips = *leido;
        }
        // The test after this uses the twips, not the pixels they became: a stored 99.9 hides the
        // column, while 100 leaves it visible.
        PonerAnchoColumna(i, twips);
        // Only hides: a restore never shows a hidden column again.
        if (twips < 100 || m_config.ocultasPorPosicion.contains(i))
            m_tabla->setColumnHidden(i, true);
    }
    if (!m_config.seccionAlto.isEmpty()) {
        const std::optional<double> alto =
            LeerTwips(registro.GetSetting(m_config.seccionAlto, claveFila, QString()));
        // A missing, unreadable, zero or negative height leaves the present one. The lower bound
        // of one pixel keeps a very small stored value from making rows vanish.
        if (alto && *alto > 0) {
            const int pixeles = std::max(1, TwipsAPixelesY(*this, *alto));
            m_tabla->verticalHeader()->setDefaultSectionSize(pixeles);
        }
    }
    // Lowered before the window's own settings run. That callback must not call
    // AplicarDisenoGrilla or Mostrar, since both lead back here and would recurse without end.
    m_aplicando = false;
    ColocarCeldas();
    if (m_config.ajustesPropios)
        m_config.ajustesPropios(*this);
}

void GrillaLista::GuardarAnchoColumna(int columna)
{
    if (columna < 0 || columna >= NumeroColumnas())
        return;
    // After a resize the pixel width is the truth, so the exact twips held so far are replaced.
    // m_anchos is updated even when no registry section is configured.
    const double twips = PixelesATwipsX(*this, m_tabla->columnWidth(columna));
    if (columna < m_anchos.size())
        m_anchos[columna] = twips;
    if (!m_config.seccionAnchos.isEmpty())
        Registro().SaveSetting(m_config.seccionAnchos, ClaveColumna(columna), TextoTwips(twips));
}

void GrillaLista::GuardarAltoFila()
{
    if (m_config.seccionAlto.isEmpty() || !m_config.altoEscribible)
        return;
    Registro().SaveSetting(m_config.seccionAlto, claveFila, TextoTwips(AltoFila()));
}

// Prefers the remembered twips because whole pixels lose precision: at 96 dots per inch a pixel is
// 15 twips, so 99.9 would come back as 90 or 105 and could cross the hiding limit of 100.
double GrillaLista::AnchoColumna(int columna) const
{
    if (columna >= 0 && columna < m_anchos.size())
        return m_anchos[columna];
    return PixelesATwipsX(*this, m_tabla->columnWidth(columna));
}

void GrillaLista::PonerAnchoColumna(int columna, double twips)
{
    if (columna < 0 || columna >= NumeroColumnas())
        return;
    // The earlier state is restored instead of a plain false, because AplicarDisenoGrilla calls
    // this inside its loop with the flag already raised and needs it to stay so.
    const bool antes = m_aplicando;
    m_aplicando = true;
    if (columna < m_anchos.size())
        m_anchos[columna] = twips;
    m_tabla->setColumnWidth(columna, std::max(0, TwipsAPixelesX(*this, twips)));
    m_aplicando = antes;
}

double GrillaLista::AltoFila() const
{
    return PixelesATwipsY(*this, m_tabla->verticalHeader()->defaultSectionSize());
}

bool GrillaLista::ColumnaVisible(int columna) const
{
    return !m_tabla->isColumnHidden(columna);
}

void GrillaLista::PonerColumnaVisible(int columna, bool visible)
{
    m_tabla->setColumnHidden(columna, !visible);
    ColocarCeldas();
}

void GrillaLista::BloquearColumna(int columna, bool bloqueada)
{
    m_modelo->PonerBloqueada(columna, bloqueada);
}

void GrillaLista::MostrarComoCasilla(int columna, bool casilla)
{
    m_modelo->PonerCasilla(columna, casilla);
}

// The sort keeps its keys by column name and the model keeps its marks by position; this
// translates between them. It has to run after each change of order or of data.
void GrillaLista::MostrarMarcas()
{
    for (int i = 0; i < NumeroColumnas(); ++i)
        m_modelo->PonerMarca(i, m_modelo->Orden().Marca(m_modelo->Columnas().at(i).nombre));
}

void GrillaLista::OrdenarGrilla(int columna)
{
    if (columna < 0 || columna >= NumeroColumnas())
        return;
    // The click is applied to a copy. The model's own order changes in Ordenar, together with the
    // rows, so the two never disagree.
    OrdenGrilla orden = m_modelo->Orden();
    orden.Clic(m_modelo->Columnas().at(columna).nombre);
    // Selected rows would not follow their rows to their new places.
    m_tabla->clearSelection();
    m_seleccion.clear();
    const Columnas antes = Retener();
    m_modelo->Ordenar(orden);
    Devolver(antes);
    MostrarMarcas();
    if (m_config.disenoTrasOrden)
        AplicarDisenoGrilla();
}

void GrillaLista::AplicarFiltroGrilla()
{
    if (AlCambiarFiltro)
        AlCambiarFiltro();
    if (m_config.filtroSoloEntrada)
        return;
    QStringList textos;
    for (const QLineEdit* celda : m_celdas)
        textos.append(celda->text());
    // Noted now because the reset inside Filtrar invalidates the current index. Afterwards the
    // first row becomes current in this column, and setCurrentIndex also selects that cell, so its
    // bookmark enters m_seleccion. With no current cell the value is -1 and nothing is selected.
    const int actual = m_tabla->currentIndex().column();
    const Columnas antes = Retener();
    const FiltroLista filtro = FiltroLista::Construir(m_modelo->Columnas(), textos, m_config.reglas,
                                                      m_config.condicionesFijas);
    // The condition for the window's query is replaced before the early returns below, so it
    // follows the filter text even when the listed rows do not.
    m_condicion = CondicionFiltro::De(filtro);
    // The count is of rows under the previous filter, not the new one.
    if (m_config.detenerConUnaFila && m_modelo->FilasEnVista() == 1)
        return;
    // A refused filter leaves the model as it was: text that is no number, compared with a number
    // column, keeps the rows listed before.
    if (!m_modelo->Filtrar(filtro)) {
        if (m_config.avisarErrorFiltro)
            Dialogos::Actual().Mensaje(
                u"Filtro:\r\nEl texto escrito no es un valor de su columna."_s, Botones::Aceptar,
                Icono::Ninguno, u"Korvatel"_s, std::nullopt);
        if (!m_config.restaurarTrasError)
            return;
    } else {
        Devolver(antes);
        if (m_config.panelArticulos)
            modModulo::Principal.PonerPanel(
                2, u"Articulos: "_s + QString::number(m_modelo->FilasEnVista()));
        if (m_config.totales)
            m_config.totales();
    }
    // The rows changed under the view: the current column and the cell typed in stay.
    if (actual >= 0 && m_modelo->rowCount() > 0)
        m_tabla->setCurrentIndex(m_modelo->index(0, actual));
}

// The result spans from the leftmost to the rightmost selected cell over all rows. Cells in
// columns 2 and 4 give {2, 4}, so column 3 is copied too. A single row that is only partly
// selected is enough to get a range; otherwise the caller takes it as every column.
std::optional<std::pair<int, int>> GrillaLista::RangoColumnas() const
{
    const QModelIndexList elegidas = m_tabla->selectionModel()->selectedIndexes();
    if (elegidas.isEmpty())
        return std::nullopt;
    bool filasEnteras = true;
    int primera = NumeroColumnas();
    int ultima = -1;
    for (const QModelIndex& i : elegidas) {
        primera = std::min(primera, i.column());
        ultima = std::max(ultima, i.column());
        if (filasEnteras && !m_tabla->selectionModel()->isRowSelected(i.row()))
            filasEnteras = false;
    }
    if (filasEnteras)
        return std::nullopt;
    return std::pair{primera, ultima};
}

bool GrillaLista::EnUso() const
{
    // The window's own focus widget: it stays while the edit menu pops up over it.
    const QWidget* foco = window()->focusWidget();
    return foco && (foco == this || isAncestorOf(foco));
}

QString GrillaLista::TextoSeleccion() const
{
    // Read from the stored rows by bookmark, so the grid's current row never moves.
    const auto rango = RangoColumnas();
    const int primera = rango ? rango->first : 0;
    const int ultima = rango ? rango->second : NumeroColumnas() - 1;
    QString texto;
    // Rows come out in the order they were picked, not in screen order. A tab follows each value,
    // the last one included, so 7 and Ana give 7, tab, Ana, tab and a line end. Hidden columns
    // inside the range are copied as well.
    for (const int marcador : m_seleccion) {
        for (int c = primera; c <= ultima; ++c) {
            texto += TextoValor(m_modelo->Valor(marcador, c));
            texto += u'\t';
        }
        texto += u"\r\n"_s;
    }
    return texto;
}

QString GrillaLista::TextoAnclado() const
{
    // An empty grid has no current cell, so this prefix is then the whole text.
    const QString prefijo =
        m_config.avisoSinRegistros && m_modelo->rowCount() == 0 ? TextoSinRegistros : QString();
    const QModelIndex actual = m_tabla->currentIndex();
    if (!actual.isValid())
        return prefijo;
    const QItemSelection seleccion = m_tabla->selectionModel()->selection();
    // Example: with rows 2 to 5 and columns 1 to 3 selected and the current cell at (5, 3), the
    // anchor is (2, 1) and the loops copy the block. With the current cell at (2, 1) the anchor is
    // (5, 3), so the row loop has nothing to run over.
    QModelIndex ancla;
    for (const QItemSelectionRange& rango : seleccion)
        if (rango.contains(actual)) {
            // The start is the corner across from the one the selection was drawn to.
            const int fila = actual.row() == rango.top() ? rango.bottom() : rango.top();
            const int columna = actual.column() == rango.left() ? rango.right() : rango.left();
            ancla = m_modelo->index(fila, columna);
        }
    // The current cell can lie outside every selected range, for example after it was deselected;
    // there is no block to copy then.
    if (!ancla.isValid())
        return prefijo;
    QString texto;
    for (int f = ancla.row(); f <= actual.row(); ++f) {
        const int marcador = m_modelo->Marcador(f);
        for (int c = ancla.column(); c <= actual.column(); ++c) {
            texto += TextoValor(m_modelo->Valor(marcador, c));
            texto += u'\t';
        }
        texto += u'\r';
    }
    return prefijo + texto;
}

bool GrillaLista::CopiarAnclado() const
{
    if (!Tabla()->selectionModel()->hasSelection())
        return false;
    QClipboard* portapapeles = QApplication::clipboard();
    portapapeles->clear();
    portapapeles->setText(TextoAnclado());
    return true;
}

bool GrillaLista::CopiarSeleccion(const QList<GrillaLista*>& grillas)
{
    for (GrillaLista* grilla : grillas) {
        // Null entries are passed over. A focused grid with nothing selected still counts as the
        // one in use: the clipboard receives empty text and the result is true.
        if (!grilla || !grilla->EnUso())
            continue;
        QClipboard* portapapeles = QApplication::clipboard();
        portapapeles->clear();
        portapapeles->setText(grilla->TextoSeleccion());
        return true;
    }
    return false;
}

bool GrillaLista::EscribirCelda(int marcador, int columna, const QVariant& nuevo)
{
    // Without a connection or a table to write to, the edit lives in memory only; true lets the
    // model store it.
    if (!m_conexion || m_config.tablaEdicion.isEmpty())
        return true;
    // The result column's name is used as the table's field name, so an editable column must not
    // be renamed in the query.
    const QString campo = m_modelo->Columnas().at(columna).nombre;
    // The key has to be among the columns read, because the WHERE value is taken from the stored
    // row.
    const int llave = m_modelo->Datos().IndiceColumna(m_config.llaveEdicion);
    // Names cannot be bound as parameters like the values, so they are checked before they become
    // part of the statement.
    if (!IdentificadorValido(m_config.tablaEdicion) || !IdentificadorValido(campo)
        || !IdentificadorValido(m_config.llaveEdicion) || llave < 0) {
        if (AlFallarEscritura) {
            ErrorBd error;
            error.Mensaje = u"La columna no se puede modificar desde la lista."_s;
            AlFallarEscritura(error);
        }
        return false;
    }
    const QString sql = u"UPDATE "_s + Citado(m_config.tablaEdicion) + u" SET "_s + Citado(campo)
        + u" = ? WHERE "_s + Citado(m_config.llaveEdicion) + u" = ?"_s;
    // The model has not stored the new value yet, so this is still the old key even when the key
    // column itself is edited, and the row can be found.
    const QVariant valorLlave = m_modelo->Valor(marcador, llave);
    Conexion& conexion = *m_conexion;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(conexion, [&] {
        return conexion.Ejecutar(sql, {nuevo, valorLlave});
    });
    if (!resultado) {
        // The transaction's own message is preferred; when it is blank the connection's last error
        // is reported.
        if (AlFallarEscritura)
            AlFallarEscritura(resultado.error.Mensaje.isEmpty() ? conexion.UltimoError()
                                                                : resultado.error);
        return false;
    }
    return true;
}

// Runs from eventFilter during the button's paint event, which a painter on a widget needs. The
// corner is drawn as a header of one section, so it takes the style of the real headers.
void GrillaLista::PintarEsquina()
{
    QStyleOptionHeader opcion;
    opcion.initFrom(m_esquina);
    opcion.rect = m_esquina->rect();
    opcion.position = QStyleOptionHeader::OnlyOneSection;
    opcion.textAlignment = Qt::AlignCenter;
    opcion.text = m_config.tituloNumeros;
    QStylePainter pintor(m_esquina);
    pintor.drawControl(QStyle::CE_Header, opcion);
}

bool GrillaLista::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (objeto == m_esquina && tipo == QEvent::Paint) {
        // Returning true suppresses the button's own painting, which would otherwise cover the
        // caption.
        PintarEsquina();
        return true;
    }
    if (objeto == m_tabla->viewport()
        && (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton)
        return true; // the right button keeps the selection it is about to copy
    if (objeto == m_tabla->viewport() && tipo == QEvent::MouseButtonRelease) {
        const auto* raton = static_cast<QMouseEvent*>(evento);
        if (raton->button() == Qt::RightButton) {
            // The press was swallowed above, so the view did not take the focus by itself. Without
            // this EnUso could be false and CopiarSeleccion, called from the menu, would skip the
            // grid.
            m_tabla->setFocus(Qt::MouseFocusReason);
            if (AlClicDerecho)
                AlClicDerecho();
            // The guarded pointer turns null if the window deletes its menu first. popup returns
            // at once, so nothing here waits for the user's choice.
            if (m_menu)
                m_menu->popup(raton->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
