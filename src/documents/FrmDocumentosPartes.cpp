// The document window's party selection, payment condition and price level.

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/Plumeta.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/Twips.h"
#include "documents/BusquedaEmpresas.h"
#include "documents/ColumnasEmpresas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"

using namespace Qt::StringLiterals;

namespace {

// Placed in EstadoDialogo before a dialog opens. It only has to differ from 1, the value tested
// afterwards as acceptance, so that a 1 left by an earlier dialog is not taken for this one's
// answer.
constexpr int modoDialogo = 42;
// Rows are made current on this column. The party's code is read from column 0, whichever column
// is current.
constexpr int primeraColumnaVisible = 4;
constexpr int anchoMinimoVisible = 100;
const QString seccionColumnas = u"AnchoCol_BCL"_s;
// Both the text shown as the last entry of the condition list and the value compared to recognise
// it.
const QString entradaCatalogo = u"Mostrar Condiciones de Pago"_s;
const QString tituloAviso = u"Aviso"_s;
const QString formaSinDato = u"99 Otros"_s;
// The value in the note has its bytes in blue, green, red order: FE is the blue part and the two
// ED are green and red.
const QColor fondoBusqueda(0xED, 0xED, 0xFE); // &HFEEDED

const QStringList formasPago{u"01 Efectivo"_s,
                             u"02 Cheque Nominativo"_s,
                             u"03 Transferencia Electronica de Fondos"_s,
                             u"04 Tarjeta de Credito"_s,
                             u"05 Monedero Electronico"_s,
                             u"06 Dinero Electronico"_s,
                             u"08 Vales de Despensa"_s,
                             u"28 Tarjeta de Debito"_s,
                             u"29 Tarjeta de Servicio"_s,
                             u"99 Otros"_s,
                             u"NA No Aplica"_s};

/// Hands the events of the watched objects to the window.
class FiltroEventos : public QObject
{
public:
    // The callback's result is the filter's: true stops the event there, false lets it go on to
    // its object.
    explicit FiltroEventos(std::function<bool(QObject*, QEvent*)> filtro)
        : m_filtro(std::move(filtro))
    { }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override { return m_filtro(objeto, evento); }

private:
    std::function<bool(QObject*, QEvent*)> m_filtro;
};

// The pick grid's own width changes are not the user's.
bool ajustandoColumnas = false;

// Any answer other than Si counts as no, so closing the question without choosing changes nothing.
bool PreguntaSiNo(const QString& texto)
{
    return Dialogos::Actual().Mensaje(texto, Botones::SiNo, Icono::Pregunta, tituloAviso,
                                      Respuesta::No)
        == Respuesta::Si;
}

} // namespace

// Sets up the pick grid, the condition and price boxes, the two event filters and the two
// commands. The order matters in places: the condition box must be editable before its line edit
// can be watched, and the key filter goes in after the window's key preview.
void FrmDocumentos::ConectarPartes()
{
    DataBusqueda = new ModeloEmpresas(this);
    GrillaBusqueda->setModel(DataBusqueda);
    GrillaBusqueda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrillaBusqueda->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrillaBusqueda->setSelectionMode(QAbstractItemView::SingleSelection);
    GrillaBusqueda->setTabKeyNavigation(false);
    connect(GrillaBusqueda, &QTableView::doubleClicked, this, [this] { CargarEmpresa(); });
    // Widths are stored in twips, one entry for each column number, such as Col4. The flag keeps
    // out the widths that the code itself sets after a query.
    connect(GrillaBusqueda->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int columna, int, int ancho) {
                if (!ajustandoColumnas)
                    Registro().SaveSetting(seccionColumnas, u"Col"_s + QString::number(columna),
                                           QString::number(PixelesATwipsX(*GrillaBusqueda, ancho)));
            });
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { BuscarEmpresas(); });

    CmbCond->setEditable(true);
    CmbCond->setInsertPolicy(QComboBox::NoInsert);
    // A code typed key by key is seen as typed, never completed from the list.
    CmbCond->setCompleter(nullptr);
    // Typing and choosing can both report the same change. The second call finds the text equal to
    // CondicionAnterior and ends there.
    connect(CmbCond, &QComboBox::editTextChanged, this, [this] { CambiarCondicion(); });
    connect(CmbCond, &QComboBox::activated, this, [this] { CambiarCondicion(); });
    // Filling the list selects nothing; code that sets the level runs the change itself.
    connect(CmbPrecio, &QComboBox::activated, this, [this] { CambiarNivelPrecio(); });
    if (CmbFormaPago->count() == 0) {
        // Adding entries to an empty box selects the first one. The signals stay blocked until the
        // selection is removed, so that payment form is never reported as chosen.
        const QSignalBlocker bloqueo(CmbFormaPago);
        CmbFormaPago->addItems(formasPago);
        CmbFormaPago->setCurrentIndex(-1);
    }

    // The default party is remembered for each document type, at each change of the box. Without a
    // type there is no section to save it under.
    connect(Dato[15], &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (!m_documento.TipoDocumento.isEmpty())
            Registro().SaveSetting(m_documento.TipoDocumento, u"ClientePredeterminado"_s, texto);
    });

    // Two filters share FiltrarPartes. This one sits on the watched widgets and leaves key presses
    // out; the one on the application takes key presses alone. Without that split a key press in
    // the search box would be handled twice.
    m_filtroPartes = std::make_unique<FiltroEventos>([this](QObject* objeto, QEvent* evento) {
        return evento->type() != QEvent::KeyPress && FiltrarPartes(objeto, evento);
    });
    QObject* filtro = m_filtroPartes.get();
    for (QLineEdit* caja : Dato) {
        ResaltarAlEnfocar(caja);
        // Without tracking, a mouse move arrives only while a button is held, and the name's hint
        // would not appear on a simple pass of the mouse.
        caja->setMouseTracking(true);
        caja->installEventFilter(filtro);
    }
    // The editable condition box and its inner line edit are separate objects, so both are watched
    // for the focus.
    for (QObject* objeto :
         std::initializer_list<QObject*>{TxtBuscar, GrillaBusqueda, CmbCond, CmbCond->lineEdit()})
        objeto->installEventFilter(filtro);
    // Installed after the key preview, so it sees Enter in the search box and the pick grid
    // before the preview turns it into a move of the focus.
    m_teclasPartes = std::make_unique<FiltroEventos>([this](QObject* objeto, QEvent* evento) {
        return evento->type() == QEvent::KeyPress && FiltrarPartes(objeto, evento);
    });
    // Qt runs the filters of the application before those of the object, and the last one
    // installed first. It receives the key presses of every widget, which is why FiltrarPartes
    // checks the object before anything else.
    qApp->installEventFilter(m_teclasPartes.get());

    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    DefinirComando(Comando::Registro, [this] { RegistroEmpresa(); });
}

// Returns true only for the keys it has fully handled: Enter in the search box, Enter and F5 in
// the pick grid. All other events are observed and passed on, so the widgets still do their own
// work with them.
bool FrmDocumentos::FiltrarPartes(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress) {
        if (objeto != TxtBuscar && objeto != GrillaBusqueda)
            return false;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        if (objeto == TxtBuscar && enter) {
            BuscarEmpresas();
            return true;
        }
        if (objeto == GrillaBusqueda && enter) {
            CargarEmpresa();
            return true;
        }
        if (objeto == GrillaBusqueda && tecla == Qt::Key_F5) {
            // Repeats the query stored with the rows now listed. Moving the focus to the search
            // box then hides the grid through its FocusOut.
            ConsultarEmpresas(DataBusqueda->consulta);
            TxtBuscar->setFocus();
            return true;
        }
        return false;
    }
    if (objeto == TxtBuscar) {
        if (tipo == QEvent::FocusIn) {
            // Only the background colour is changed in a copy of the palette; on leaving, an empty
            // palette gives the box back its inherited colours.
            QPalette paleta = TxtBuscar->palette();
            paleta.setColor(QPalette::Base, fondoBusqueda);
            TxtBuscar->setPalette(paleta);
            TxtBuscar->selectAll();
        } else if (tipo == QEvent::FocusOut) {
            TxtBuscar->setPalette(QPalette());
        } else if (tipo == QEvent::MouseButtonDblClick) {
            BuscarEmpresas();
        }
        return false;
    }
    if (objeto == GrillaBusqueda) {
        // The pick grid lives only while it has the focus, so whatever shows it must also focus
        // it.
        if (tipo == QEvent::FocusOut)
            GrillaBusqueda->hide();
        return false;
    }
    if (objeto == CmbCond || objeto == CmbCond->lineEdit()) {
        // Keeps the condition in force on entry. CambiarCondicion compares against it and puts it
        // back when a change is refused or the catalogue gives nothing.
        if (tipo == QEvent::FocusIn)
            CondicionAnterior = CmbCond->currentText();
        return false;
    }
    for (QLineEdit* caja : Dato) {
        if (objeto != caja)
            continue;
        // Decided again each time one of these boxes gets the focus: entering the name with code
        // 000 in the search box unlocks it, and entering another box locks it again.
        if (tipo == QEvent::FocusIn)
            // Only the generic party has its name typed on the document.
            Dato[1]->setReadOnly(!(caja == Dato[1] && TxtBuscar->text() == u"000"_s));
        else if (tipo == QEvent::MouseMove && ToolTipMostrado == 0) {
            // Mouse moves come in streams; the flag keeps the hint from being asked for at each
            // one.
            ToolTipMostrado = 1;
            if (caja == Dato[1])
                MostrarToolTipNombre();
        }
        return false;
    }
    return false;
}

void FrmDocumentos::MostrarToolTipNombre()
{
    Plumeta* tip = Servicio<Plumeta>::Actual();
    if (!tip)
        return;
    tip->MostrarToolTip(Dato[1], QString(14, u' ') + u"Nombre del "_s + m_documento.TablaEmpresa(),
                        u"\n"_s + QString(7, u' ') + u"Muestra a que "_s
                            + m_documento.TablaEmpresa() + u" se esta elaborando el documento."_s,
                        0, 100);
}

// Tries the text as a code first. Exactly one row with a code in it is loaded at once, without
// showing the list. No row, several rows or a failed query lead to the search by name, whose
// results are shown for the user to pick, even when there is a single one.
void FrmDocumentos::BuscarEmpresas()
{
    const QString texto = TxtBuscar->text();
    const BusquedaEmpresas busqueda(m_conexion, m_documento.TablaEmpresa());
    if (ConsultarEmpresas(busqueda.PorCodigo(texto)) && DataBusqueda->rowCount() == 1
        && !DataBusqueda->Valor(0, 0).isEmpty()) {
        // CargarEmpresa takes its party from the grid's current row, so that row must be set
        // before the call.
        GrillaBusqueda->setCurrentIndex(DataBusqueda->index(0, primeraColumnaVisible));
        CargarEmpresa();
        return;
    }
    ConsultarEmpresas(busqueda.PorNombre(texto, FilasFiltroDocumentos()));
    GrillaBusqueda->show();
    // The list lies over other widgets of the window, so it is brought to the front. The focus it
    // gets below makes Enter load the row and makes leaving it close it.
    GrillaBusqueda->raise();
    if (DataBusqueda->rowCount() > 0)
        GrillaBusqueda->setCurrentIndex(DataBusqueda->index(0, primeraColumnaVisible));
    GrillaBusqueda->setFocus();
}

// True means the query ran, not that it found something: callers check the row count themselves.
bool FrmDocumentos::ConsultarEmpresas(const ConsultaEmpresas& consulta)
{
    // A failed query leaves the list as it was.
    std::optional<QList<QVariantList>> filas =
        BusquedaEmpresas(m_conexion, m_documento.TablaEmpresa()).Consultar(consulta);
    if (!filas)
        return false;
    // The query is kept beside its rows so that F5 can repeat it.
    DataBusqueda->consulta = consulta;
    DataBusqueda->Poner(std::move(*filas));
    // Adjusting the columns emits sectionResized, and without the flag those widths would be saved
    // over the user's own.
    ajustandoColumnas = true;
    AjustarColumnasEmpresas(*GrillaBusqueda, seccionColumnas, primeraColumnaVisible,
                            anchoMinimoVisible);
    ajustandoColumnas = false;
    return true;
}

// Loads the party of the pick grid's current row, or of the first row when none is current; an
// empty list loads nothing. The row gives only the code, and the party's data is read afresh with
// it. With ofrecer false the party's pending documents are not offered.
void FrmDocumentos::CargarEmpresa(bool ofrecer)
{
    const QModelIndex actual = GrillaBusqueda->currentIndex();
    const int fila = actual.isValid() ? actual.row() : 0;
    if (fila >= DataBusqueda->rowCount())
        return;
    const QString codigo = DataBusqueda->Valor(fila, 0);
    TxtBuscar->setText(codigo);
    BusquedaEmpresas busqueda(m_conexion, m_documento.TablaEmpresa());
    const bool cliente = m_documento.TablaEmpresa() != u"proveedor"_s;
    if (const std::optional<DatosEmpresa> datos = busqueda.Leer(codigo)) {
        // What taxes, checks and saving read: the party loaded, not the pick list's row.
        m_documento.encabezado.CodigoEmpresa = datos->codigo;
        m_documento.encabezado.RegIepsEmpresa = datos->regIeps;
        TxtCodigo->setText(datos->codigo);
        Dato[1]->setText(datos->nombre);
        Dato[2]->setText(datos->calle);
        Dato[3]->setText(datos->telefono);
        // Each value goes into two boxes: postal code in 4 and 9, city in 5 and 10, state in 6 and
        // 11. The header is read from 9, 10 and 11, so the second box of each pair is the
        // document's own.
        for (const auto& [indices, valor] :
             {std::pair{std::pair{4, 9}, datos->cp}, std::pair{std::pair{5, 10}, datos->ciudad},
              std::pair{std::pair{6, 11}, datos->estado}}) {
            Dato[indices.first]->setText(valor);
            Dato[indices.second]->setText(valor);
        }
        Dato[7]->setText(datos->rfc);
        // Payment form and account are filled for customers only. A customer without a payment
        // form gets the fallback entry, so the box never keeps the previous party's.
        if (cliente) {
            CmbFormaPago->setEditText(datos->formaPago.isEmpty() ? formaSinDato : datos->formaPago);
            TxtNoCuenta->setText(datos->numeroCuenta);
        }
        // Only a document without a number takes seller, route and condition from the party. One
        // already saved keeps its own, which may differ from the party's present ones.
        if (m_documento.NoDocumento.isEmpty()) {
            Dato[13]->setText(datos->vendedor);
            if (cliente)
                Dato[14]->setText(datos->ruta);
            PonerCondicion(datos->condicion);
        }
    }
    if (cliente) {
        // Cleared before anything is read, so that a party without a photo, or with one that
        // cannot be decoded, does not show the previous party's.
        ImgProducto->clear();
        if (ChkMostrarImagen->isChecked()) {
            QPixmap imagen;
            const QByteArray bytes = busqueda.Foto(codigo);
            if (!bytes.isEmpty() && imagen.loadFromData(bytes))
                ImgProducto->setPixmap(imagen);
        }
    }
    // With a default party or the keep option the party is settled, so the work goes straight to
    // the product lines.
    if (Dato[15]->text().isEmpty() && !ChkConservarCliente->isChecked()) {
        // The focus moves on from the search box, as a Tab key there would move it.
        GrillaBusqueda->hide();
        // The Tab moves on from the widget that receives it, so the search box takes the focus
        // first. sendEvent returns once the event is handled, which lets the event live on the
        // stack.
        TxtBuscar->setFocus();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(TxtBuscar, &tab);
    } else {
        Grilla->setFocus();
    }
    if (ofrecer)
        RevisarPendientes();
}

// Leaves boxes 0, 8, 12 and 15 alone: loading a party does not fill them, and 15 holds the default
// party that EmpresaSiguiente needs next.
void FrmDocumentos::VaciarEmpresa()
{
    m_documento.encabezado.CodigoEmpresa.clear();
    m_documento.encabezado.RegIepsEmpresa.clear();
    TxtCodigo->clear();
    // What loading a party fills.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14})
        Dato[i]->clear();
    ImgProducto->clear();
    // The level goes with its party: the next party's condition sets it again, whatever the
    // price right, as the first level of a window is set.
    NivelPrecio = 0;
    // Emptied along with the box. If the old code stayed here, a next party with the same
    // condition would look like no change, and CambiarCondicion would end before setting its price
    // level.
    CondicionAnterior.clear();
    {
        const QSignalBlocker bloqueo(CmbCond);
        CmbCond->setCurrentIndex(-1);
        CmbCond->setEditText(QString());
    }
    {
        const QSignalBlocker bloqueo(CmbPrecio);
        CmbPrecio->setCurrentIndex(0);
    }
    // The two combo boxes were changed with their signals blocked, so the model has not yet seen
    // them empty.
    TomarEncabezado();
}

// Prepares the party for the next document. With the keep option and a party loaded, that party
// stays. Otherwise the window is emptied and the default party loaded; without a default the focus
// waits in the search box.
void FrmDocumentos::EmpresaSiguiente()
{
    if (ChkConservarCliente->isChecked() && !TxtCodigo->text().isEmpty()) {
        TxtBuscar->setText(TxtCodigo->text());
        Grilla->setFocus();
        return;
    }
    const QString predeterminado = Dato[15]->text();
    VaciarEmpresa();
    TxtBuscar->setText(predeterminado);
    if (predeterminado.isEmpty()) {
        TxtBuscar->setFocus();
        return;
    }
    // Loaded as a typed code loads it; the document is not the user's choice of party, so
    // it brings no offer of the party's pending documents.
    const BusquedaEmpresas busqueda(m_conexion, m_documento.TablaEmpresa());
    // The default must match exactly one party, as a typed code must. If it does not, no list
    // opens: the code stays in the search box and the focus goes to the lines.
    if (ConsultarEmpresas(busqueda.PorCodigo(predeterminado)) && DataBusqueda->rowCount() == 1
        && !DataBusqueda->Valor(0, 0).isEmpty()) {
        GrillaBusqueda->setCurrentIndex(DataBusqueda->index(0, primeraColumnaVisible));
        CargarEmpresa(false);
    } else {
        Grilla->setFocus();
    }
}

// Offers a pending document of the party just loaded, for new documents only. m_cargandoOferta
// stays set while the accepted one loads, so a call made during that load cannot ask a second
// time.
void FrmDocumentos::RevisarPendientes()
{
    if (!m_documento.NoDocumento.isEmpty() || m_cargandoOferta)
        return;
    const std::optional<OfertaPendiente> oferta =
        BusquedaEmpresas(m_conexion, m_documento.TablaEmpresa())
            .Pendiente(m_documento.TipoDocumento, TxtBuscar->text(), m_documento.TablaEmpresa());
    if (!oferta || !PreguntaSiNo(oferta->pregunta))
        return;
    m_cargandoOferta = true;
    // A saved document is continued under its own number. Otherwise this document stays new and
    // only records where its content comes from, before that content is loaded.
    if (oferta->abrirGuardado) {
        m_documento.NoDocumento = oferta->noDocumento;
    } else {
        m_documento.origen.FolioOrigen = oferta->folio;
        m_documento.origen.DocumentoOrigen = oferta->tipoOrigen;
        m_documento.origen.TablaOrigen = oferta->tablaOrigen;
        // The control number is recorded only when the source is a table other than documento.
        if (oferta->tablaOrigen != u"documento"_s)
            m_documento.origen.NumeroControl = oferta->control;
    }
    CargarDocumento(oferta->noDocumento, oferta->tablaOrigen);
    m_cargandoOferta = false;
}

// GrillaActiva decides what is searched: products when it is set, otherwise the document's kind of
// party. The dialogs answer through the shared modModulo values, which must be read before another
// dialog overwrites them.
void FrmDocumentos::Busqueda()
{
    modModulo::EstadoDialogo = modoDialogo;
    if (GrillaActiva) {
        // Hands the current price level to the product search.
        modModulo::ValorDialogo = CmbPrecio->currentIndex();
        RegistroVentanas::Abrir(u"FrmBuscaProducto"_s);
        Grilla->setFocus();
        GrillaActiva = 1;
        if (modModulo::EstadoDialogo != 1 || !DataProductos)
            return;
        const QModelIndex actual = Grilla->currentIndex();
        if (!actual.isValid())
            return;
        // The column is found by its heading, so the code lands in the right cell wherever that
        // column stands.
        for (int i = 0; i < DataProductos->columnCount(); ++i)
            if (DataProductos->headerData(i, Qt::Horizontal).toString() == u"Codigo"_s)
                DataProductos->setData(DataProductos->index(actual.row(), i),
                                       modModulo::ParametroDialogo1);
        return;
    }
    const bool cliente = m_documento.TablaEmpresa() != u"proveedor"_s;
    RegistroVentanas::Abrir(cliente ? u"FrmBuscaCliente"_s : u"FrmBuscaProveedor"_s);
    if (modModulo::EstadoDialogo != 1)
        return;
    // The two search windows return the code in different parameters, the customer's in the first
    // and the supplier's in the second. The code is only written into the box here; the party is
    // loaded when the search is run.
    TxtBuscar->setText(cliente ? modModulo::ParametroDialogo1 : modModulo::ParametroDialogo2);
    TxtBuscar->setFocus();
}

// Registers a product or a customer, chosen by GrillaActiva as in Busqueda. With no current user
// the right passed on is 0, and a result of 0 from VerificarPermiso ends the command before its
// window opens.
void FrmDocumentos::RegistroEmpresa()
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    if (GrillaActiva) {
        modModulo::EstadoDialogo = modoDialogo;
        if (VerificarPermiso(usuario ? usuario->Producto.Crear : 0, u"ProductoCrear"_s) == 0)
            return;
        RegistroVentanas::Abrir(u"FrmAltaProducto"_s);
        if (modModulo::EstadoDialogo == 1)
            ConsultaProductos(TextoEntrada);
        GrillaActiva = 1;
        return;
    }
    // A customer's code is no supplier's: a supplier window registers no party here.
    if (m_documento.TablaEmpresa() == u"proveedor"_s)
        return;
    modModulo::EstadoDialogo = modoDialogo;
    if (VerificarPermiso(usuario ? usuario->Cliente.Crear : 0, u"ClienteCrear"_s) == 0)
        return;
    RegistroVentanas::Abrir(u"FrmAltaCliente"_s);
    if (modModulo::EstadoDialogo == 1) {
        TxtBuscar->setFocus();
        TxtBuscar->setText(modModulo::ParametroDialogo1);
    }
    GrillaActiva = 0;
}

// Refills the list with the codes and, after them, the catalogue entry: three codes give four
// entries, the catalogue at index 3. CambiarCondicion relies on it being last. With no codes or a
// failed query the list stays empty, without that entry. The text is saved first because clearing
// the list would lose it.
void FrmDocumentos::ListarCondiciones()
{
    const QString texto = CmbCond->currentText();
    const QSignalBlocker bloqueo(CmbCond);
    CmbCond->clear();
    const std::optional<QStringList> codigos = ListarCodigosCondicion(m_conexion);
    if (codigos && !codigos->isEmpty()) {
        CmbCond->addItems(*codigos);
        CmbCond->addItem(entradaCatalogo);
    }
    // Filling the list chooses nothing.
    CmbCond->setCurrentIndex(-1);
    CmbCond->setEditText(texto);
}

// Shows a condition and applies it once. With the signals blocked, the steps of selecting and
// writing do not each run the change.
void FrmDocumentos::PonerCondicion(const QString& condicion)
{
    {
        const QSignalBlocker bloqueo(CmbCond);
        const int indice = CmbCond->findText(condicion, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Selecting rewrites the text of an editable box, so the text comes after it. A code
        // missing from the list gives index -1 and is still shown.
        CmbCond->setCurrentIndex(indice);
        CmbCond->setEditText(condicion);
    }
    CambiarCondicion();
}

// Runs for typed, chosen and loaded conditions alike. It ends early when nothing changed, puts the
// old condition back when the price level may not change, and opens the catalogue for the last
// entry. Only then is the condition applied and remembered as the one to return to.
void FrmDocumentos::CambiarCondicion()
{
    const QString texto = CmbCond->currentText();
    if (texto == CondicionAnterior)
        return;
    // A condition brings its own price level, so once a level is set and ChkPrecios is unchecked
    // the condition is locked too. While NivelPrecio is 0 the first one is accepted regardless.
    if (NivelPrecio > 0 && ChkPrecios->checkState() == Qt::Unchecked) {
        const QSignalBlocker bloqueo(CmbCond);
        const int anterior =
            CmbCond->findText(CondicionAnterior, Qt::MatchExactly | Qt::MatchCaseSensitive);
        CmbCond->setCurrentIndex(anterior);
        CmbCond->setEditText(CondicionAnterior);
        return;
    }
    // The entry chosen is the one whose text the box holds; typed text matches none.
    const int indice = CmbCond->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // True for the last entry, the catalogue: with four entries its index is 3, and 3 + 1 is 4.
    // Typed text that is not listed has index -1 and gives 0, which matches only an empty list, so
    // there the catalogue opens as well.
    if (CmbCond->count() == indice + 1) {
        modModulo::EstadoDialogo = modoDialogo;
        RegistroVentanas::Abrir(u"FrmCondPago"_s);
        if (modModulo::EstadoDialogo == 1) {
            ListarCondiciones();
            modModulo::EstadoDialogo = 0;
            const QSignalBlocker bloqueo(CmbCond);
            // The catalogue entry is last, so the one before it is the last condition: index 3 of
            // five entries.
            CmbCond->setCurrentIndex(CmbCond->count() - 2);
        } else {
            const QSignalBlocker bloqueo(CmbCond);
            // With a single condition the second entry is the catalogue's own.
            CmbCond->setCurrentIndex(CmbCond->count() > 2 ? 1 : 0);
        }
        // Reached without a real condition, as when the list is still empty. The former text
        // returns and CondicionAnterior is left untouched.
        if (CmbCond->currentIndex() < 0 || CmbCond->currentText() == entradaCatalogo) {
            const QSignalBlocker bloqueo(CmbCond);
            CmbCond->setEditText(CondicionAnterior);
            return;
        }
    }
    AplicarCondicionPago();
    CondicionAnterior = CmbCond->currentText();
}

// Applies what the condition carries: discounts on the lines, price level and totals. A code that
// is not found ends it at once, which is what happens with the partial codes seen while one is
// being typed.
void FrmDocumentos::AplicarCondicionPago()
{
    const QString condicion = CmbCond->currentText();
    const std::optional<CondicionPago> datos = LeerCondicionPago(m_conexion, condicion);
    if (!datos)
        return;
    // Lines that already have discounts are changed only with the user's consent, and the question
    // is not asked when there are no lines or discounts are off.
    if (ChkDescuento->isChecked() && HayLineas()
        && PreguntaSiNo(u"¿Desea cambiar los valores de descuento actuales?"_s))
        ImpuestosDocumento(m_conexion).AplicarDescuentoCondicion(m_documento.FolioTabla, condicion);
    // A level outside the list would leave the selector empty: it is not applied.
    if (datos->precioVenta >= 0 && datos->precioVenta < CmbPrecio->count()) {
        CmbPrecio->setCurrentIndex(datos->precioVenta);
        CambiarNivelPrecio();
    }
    if (!m_documento.TipoDocumento.isEmpty())
        Registro().SaveSetting(m_documento.TipoDocumento, u"AplicarDescuento"_s,
                               ChkDescuento->isChecked() ? u"1"_s : u"0"_s);
    // Comes last, so the totals are worked out with the discounts and price level just applied.
    CalcularTotalesDocumento();
}

// Keeps the price box and NivelPrecio together. NivelPrecio is the level accepted last and 0 means
// none yet, so the first level passes without the check of ChkPrecios, and choosing the same level
// again does nothing.
void FrmDocumentos::CambiarNivelPrecio()
{
    const int indice = CmbPrecio->currentIndex();
    // Entry 0 is no level of its own: it is turned into 1 and the method runs once more with that,
    // so a condition whose level is 0 ends up at level 1.
    if (indice == 0) {
        CmbPrecio->setCurrentIndex(1);
        CambiarNivelPrecio();
        return;
    }
    if (indice < 0 || indice == NivelPrecio)
        return;
    if (NivelPrecio > 0 && ChkPrecios->checkState() == Qt::Unchecked) {
        // Puts the box back to the accepted level. Setting it from code does not emit activated,
        // so this method is not entered again.
        CmbPrecio->setCurrentIndex(static_cast<int>(NivelPrecio));
        return;
    }
    // Accepted before the question: answering no keeps the new level and leaves the lines already
    // listed at their prices.
    NivelPrecio = indice;
    if (!HayLineas())
        return;
    if (!PreguntaSiNo(
            u"¿Deseas establecer los productos listados al precio que acabas de elegir?"_s))
        return;
    // OpcionesTotales rereads the header first, so the lines are repriced with the level just
    // chosen.
    ImpuestosDocumento(m_conexion).CambiarNivelPrecio(OpcionesTotales());
    m_documento.DocumentoModificado = true;
    ActualizarDataProductos();
}
