/*
 * Drives the result list of a search dialog: it fills the grid, tracks the highlighted cell and
 * reports the chosen row through the callbacks in Acciones. A choice comes from moving to another
 * cell or from the grid taking the focus, and sets EstadoDialogo to 1; filling the list resets it
 * to 0. While Mostrar runs, m_llenando keeps the grid's own signals from passing as choices.
 * Condicion and AnchoGuardado are helpers for building the query and restoring column widths.
 */
#include "catalogs/ListaBusqueda.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "catalogs/CajasBusqueda.h"
#include "catalogs/DelegadoResaltado.h"
#include "core/Registro.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"

using namespace Qt::StringLiterals;

ListaBusqueda::ListaBusqueda(QWidget& dialogo, double anchoNumeros, Acciones acciones)
    : QObject(&dialogo)
    , m_acciones(std::move(acciones))
{
    ConfiguracionGrilla configuracion;
    configuracion.tituloNumeros = u"No."_s;
    configuracion.anchoNumeros = anchoNumeros;
    configuracion.barraFiltro = false;
    configuracion.ordenarPorEncabezado = false;
    m_grid = new GrillaLista(std::move(configuracion), &dialogo);
    m_grid->setObjectName(u"Grid"_s);
    QTableView* tabla = m_grid->Tabla();
    tabla->setItemDelegate(new DelegadoResaltado(m_resaltada, tabla));
    // Focus and Enter on the table are handled in eventFilter.
    tabla->installEventFilter(this);

    connect(tabla->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // The cell left goes back to the window's colour.
        m_resaltada = QPersistentModelIndex();
        m_grid->Tabla()->viewport()->update();
        if (!m_llenando)
            Elegir();
    });
    connect(tabla, &QAbstractItemView::doubleClicked, this, [this] {
        if (FilaListada() && m_acciones.alDobleClic)
            m_acciones.alDobleClic();
    });
    // The current index reaches the corner a selection is drawn to only after the selection
    // changed, so the block is copied once both have settled.
    const auto copiar = [this] {
        // One click can raise both selection signals; the pending flag folds them into a single
        // copy, made when control returns to the event loop.
        if (m_llenando || m_copiaPendiente)
            return;
        m_copiaPendiente = true;
        QTimer::singleShot(0, this, [this] {
            m_copiaPendiente = false;
            m_grid->CopiarAnclado();
        });
    };
    connect(tabla->selectionModel(), &QItemSelectionModel::selectionChanged, this, copiar);
    connect(tabla->selectionModel(), &QItemSelectionModel::currentChanged, this, copiar);
    // Pressing the cell that is already current and selected changes neither, so only this signal
    // can repeat the copy.
    if (m_acciones.copiarAlPulsar)
        connect(tabla, &QAbstractItemView::pressed, this, copiar);
}

std::optional<ConjuntoDatos> ListaBusqueda::Consultar(const QString& sql,
                                                      const QVariantList& valores)
{
    ConjuntoDatos rs = ConsultarDatos(sql, valores);
    // A failed query and one without rows give the same empty result.
    if (!rs.Abierto() || rs.NumeroRegistros() == 0)
        return std::nullopt;
    return rs;
}

void ListaBusqueda::Mostrar(const QList<Columna>& columnas, QList<QVariantList> filas)
{
    m_llenando = true;
    m_grid->Mostrar(ConjuntoDatos::Desde(columnas, std::move(filas)));
    // The first row becomes current but not chosen, since m_llenando is set. It is chosen once the
    // grid takes the focus. With no rows the index is invalid and nothing is current.
    m_grid->Tabla()->setCurrentIndex(m_grid->Modelo().index(0, 0));
    m_llenando = false;
    modModulo::EstadoDialogo = 0;
}

bool ListaBusqueda::FilaListada() const
{
    return m_grid->Tabla()->currentIndex().isValid();
}

QString ListaBusqueda::Texto(int fila, int columna) const
{
    const ModeloGrilla& modelo = m_grid->Modelo();
    // The position on screen is translated to the model's row marker first.
    return TextoValor(modelo.Valor(modelo.Marcador(fila), columna));
}

int ListaBusqueda::Filas() const
{
    return m_grid->Modelo().rowCount();
}

void ListaBusqueda::Elegir()
{
    const QModelIndex actual = m_grid->Tabla()->currentIndex();
    // An empty list has no current cell, so the state stays at "nothing chosen".
    if (!actual.isValid())
        return;
    m_resaltada = actual;
    m_grid->Tabla()->viewport()->update();
    modModulo::EstadoDialogo = 1;
    if (m_acciones.elegir)
        m_acciones.elegir(actual.row());
}

bool ListaBusqueda::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_grid->Tabla())
        return false;
    // Focus can arrive without the current cell changing, as after Mostrar, so currentChanged
    // alone would miss this choice. The event still goes on to the table.
    if (evento->type() == QEvent::FocusIn)
        Elegir();
    if (CajasBusqueda::EsEnter(evento)) {
        if (FilaListada() && m_acciones.alEnter)
            m_acciones.alEnter();
        // Enter is consumed even when no row is listed, so the table never handles it itself.
        return true;
    }
    return false;
}

std::optional<QString> ListaBusqueda::Condicion(const std::array<QLineEdit*, 4>& cajas, int indice,
                                                const std::array<QStringList, 4>& columnas,
                                                bool comodines, QVariantList& valores)
{
    // The box at `indice` decides whether there is a condition at all; when it is empty, `valores`
    // is left untouched even if other boxes have text.
    if (cajas[indice]->text().isEmpty())
        return std::nullopt;
    QStringList condiciones;
    for (int i = 0; i < 4; ++i) {
        const QString texto = cajas[i]->text();
        if (texto.isEmpty())
            continue;
        QStringList alternativas;
        // One value is appended for each column, in the order the columns enter the text, so
        // values and comparisons stay paired. Text in box 0 with column A and in box 2 with
        // columns B and C gives A AND (B OR C) and three values. The parentheses are needed
        // because AND binds tighter than OR.
        for (const QString& columna : columnas[i]) {
            alternativas.append(columna + FormaLike);
            valores.append(PatronContiene(texto, comodines));
        }
        condiciones.append(alternativas.size() == 1
                               ? alternativas.front()
                               : u"("_s + alternativas.join(u" OR "_s) + u")"_s);
    }
    return condiciones.join(u" AND "_s);
}

std::optional<double> ListaBusqueda::AnchoGuardado(const QString& seccion, int columna)
{
    bool ok = false;
    const double ancho =
        Registro().GetSetting(seccion, u"Col"_s + QString::number(columna)).trimmed().toDouble(&ok);
    // Column 3 is read from the entry "Col3". Text that is not a number, blank included, gives no
    // width instead of 0.
    return ok ? std::optional<double>(ancho) : std::nullopt;
}
