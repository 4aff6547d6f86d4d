/*
 * Runs a modal search for saved documents, with a main list, a grid below it for the lines of the
 * current document and, in the modes that gather notes, a side list of folios. The constructor
 * takes its mode from the dialog globals, builds the controls and menus, and loads last, since
 * loading needs the grids to exist. m_sentencia holds the statement that ActualizarLista runs, and
 * MostrarTodos replaces it with one carrying the conditions of the filter bar. m_enFila decides
 * whether Enter chooses the current row or acts on the filter text. Seleccionar writes the choice
 * to the globals and accepts, while Cancelar empties ParametroDialogo1 and rejects.
 */
#include "documents/FrmBuscaDocumento.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/db/Conexion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"
#include "documents/ListaNotasFactura.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
constexpr int anchoVentana = 13500;
constexpr int altoVentana = 8205;
constexpr int anchoFolios = 2700;
// These sizes are twips, 1440 to the inch, turned into pixels where they are used. At 96 pixels to
// the inch the window is 900 wide, the notes list 180 and the documents beside it 705, so both fit
// with 15 to spare.
constexpr int anchoDocumentosConNotas = 10575;
// Columns 0 to 3 are hidden in the main list through ocultasPorPosicion, so the current cell is
// steered to column 4 or later. A change to the leading columns has to be made in both places.
constexpr int primeraVisible =
    4; // Tabla_Documento, Control_Documento, Estado_Documento, No_Documento

// One entry of the CFDI menu: the object name given to its action and the caption. A null caption
// marks a separator.
struct ElementoMenu
{
    const char16_t* nombre;
    const char16_t* texto;
};

// The order here is the order in the menu, because ConstruirMenus walks the table from start to
// end.
const ElementoMenu elementosCFDI[] = {
    {u"MnuTimbrar", u"&1 - Timbrar"},
    {u"MnuImprimir", u"&2 - Imprimir CFDI"},
    {u"MnuVerPDF", u"&3 - Ver PDF"},
    {u"MnuVerXML", u"&4 - Ver XML"},
    {u"MnuEnviarPorCorreo", u"&5 - Enviar por correo"},
    {u"MnuActualizarCFDI", u"&6 - Actualizar CFDI"},
    {u"MnuSeparador", nullptr},
    {u"MnuCancelarCFDI", u"&7 - Cancelar CFDI"},
};

// Qt reports the main Enter key and the one on the keypad as different keys; both count here.
bool EsEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// The menu owns the action it creates, so callers only connect the returned pointer and must not
// delete it.
QAction* Elemento(QMenu* menu, const QString& nombre, const QString& texto)
{
    QAction* accion = menu->addAction(texto);
    accion->setObjectName(nombre);
    return accion;
}

// The search reads through connections of its own, never the shared one.
std::unique_ptr<Conexion> AbrirConexionPropia(QString& error)
{
    // An empty string means failure, and the text for the user is then whatever CadenaDriver put
    // in error.
    const QString cadena = CadenaDriver(modModulo::CadenaConexion, &error);
    if (cadena.isEmpty())
        return nullptr;
    auto conexion = std::make_unique<Conexion>();
    if (!conexion->Abrir(cadena)) {
        // The message is copied out before the return destroys the connection that holds it.
        error = conexion->UltimoError().Mensaje;
        return nullptr;
    }
    return conexion;
}

} // namespace

// Members are initialised in the order the class declares them, so m_ajustes must stay declared
// before m_busqueda, which takes camposDocumentos from it. The globals are read here, before
// Seleccionar or Cancelar can write to them.
FrmBuscaDocumento::FrmBuscaDocumento(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_ajustes(BusquedaDocumentos::LeerAjustes())
    , m_busqueda(modModulo::EstadoDialogo == BusquedaDocumentos::estadoConsulta,
                 modModulo::ParametroDialogo1, m_ajustes.camposDocumentos)
{
    ComoDialogo(this, parent);
    setObjectName(u"FrmBuscaDocumento"_s);
    setModal(true);
    ConstruirControles();
    ConstruirMenus();
    Cargar();
}

// Defaulted here and not in the header because the unique_ptr members need the complete types of
// Conexion and ListaNotasFactura to delete them. m_lista is declared after DataFolios and is
// therefore destroyed before the connection it was built on.
FrmBuscaDocumento::~FrmBuscaDocumento() = default;

void FrmBuscaDocumento::ConstruirControles()
{
    setFixedSize(TwipsAPixelesX(*this, anchoVentana), TwipsAPixelesY(*this, altoVentana));
    // Centres on the part of the screen left free by taskbars; without a screen the position is
    // left to the window system.
    if (const QScreen* pantalla = screen()) {
        QRect marco = rect();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }

    ConfiguracionGrilla lista;
    lista.seccionAnchos = u"AnchoCol_BuscaDocumento"_s;
    lista.ocultasPorPosicion = {0, 1, 2, 3};
    lista.reglas.comodinesLike = true;
    lista.reglas.fechaCompletaEnTexto = true;
    lista.detenerConUnaFila = true;
    lista.disenoTrasOrden = true;
    lista.recargaConserva = true;
    lista.totales = [this] { MostrarEstadoBusqueda(); };
    Grilla = new GrillaLista(std::move(lista), this);
    Grilla->setObjectName(u"Grilla"_s);

    ConfiguracionGrilla lineas;
    lineas.seccionAnchos = u"AnchoCol_BuscaDocumento2"_s;
    lineas.barraFiltro = false;
    lineas.ordenarPorEncabezado = false;
    Grilla2 = new GrillaLista(std::move(lineas), this);
    Grilla2->setObjectName(u"Grilla2"_s);

    ConfiguracionGrilla folios;
    folios.seccionAnchos = u"AnchoCol_GrillaFolios"_s;
    // The hidden first column is Numero, which QuitarNotaFolios still reads by name to know which
    // note to remove.
    folios.ocultasPorPosicion = {0};
    // The filter bar of this grid serves as an input box: AgregarIntervaloFolios reads the folio
    // or range typed there.
    folios.filtroSoloEntrada = true;
    folios.ordenarPorEncabezado = false;
    GrillaFolios = new GrillaLista(std::move(folios), this);
    GrillaFolios->setObjectName(u"GrillaFolios"_s);
    GrillaFolios->setFixedWidth(TwipsAPixelesX(*this, anchoFolios));
    GrillaFolios->setToolTip(u"Arrastra las notas que quieras facturar hasta esta lista. "
                             "Tambien puedes escribir los folios de las notas o "
                             "intervalos de folios, como por ejemplo: 1120-1140"_s);

    auto* documentos = new QSplitter(Qt::Vertical, this);
    documentos->addWidget(Grilla);
    documentos->addWidget(Grilla2);
    documentos->setStretchFactor(0, 3);
    documentos->setStretchFactor(1, 1);
    // Neither grid can be dragged shut, so the lines opened by AbrirLineas have somewhere to
    // appear.
    documentos->setChildrenCollapsible(false);
    // A box around the splitter, whose own size rules would undo a fixed width.
    m_documentos = new QWidget(this);
    auto* caja = new QVBoxLayout(m_documentos);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(documentos);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(u"sbStatusBar"_s);
    sbStatusBar->setSizeGripEnabled(false);
    // One tool tip for each panel in order; the null entry leaves the second panel without one.
    const char16_t* consejos[5] = {u"Filtro Aplicado", nullptr, u"Número de Documentos",
                                   u"Articulos en la lista de Facturación", u"No articulos"};
    for (int i = 0; i < 5; ++i) {
        Panel[i] = new QLabel(sbStatusBar);
        // Object names count from 1 and the array from 0, so Panel[0] is named Panel1 and Panel[4]
        // is named Panel5.
        Panel[i]->setObjectName(u"Panel%1"_s.arg(i + 1));
        if (consejos[i])
            Panel[i]->setToolTip(QString::fromUtf16(consejos[i]));
        Panel[i]->setFrameShape(QFrame::StyledPanel);
        // The filter text takes what the counts leave, however long it is; each count keeps
        // the width of its whole text.
        Panel[i]->setSizePolicy(i == 0 ? QSizePolicy::Ignored : QSizePolicy::Minimum,
                                QSizePolicy::Preferred);
        sbStatusBar->addWidget(Panel[i], i == 0 ? 1 : 0);
    }
    // Without a size grip the last panel would end on the window's edge, its frame cut.
    sbStatusBar->setContentsMargins(0, 0, 2, 0);
    // Indexes 1 and 3 hold fixed captions. The figures beside them go to index 2 in
    // MostrarEstadoBusqueda and to index 4 in ActualizarListaFolios.
    Panel[1]->setText(u"Documentos:"_s);
    Panel[3]->setText(u"Articulos:"_s);

    auto* centro = new QHBoxLayout;
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(m_documentos, 1);
    centro->addWidget(GrillaFolios);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addLayout(centro, 1);
    disposicion->addWidget(sbStatusBar);

    // eventFilter dereferences all three grids, so the filters go on only once all of them exist.
    Grilla->Tabla()->installEventFilter(this);
    Grilla2->Tabla()->installEventFilter(this);
    GrillaFolios->Tabla()->installEventFilter(this);
    // Item views receive their mouse events on the viewport, so the drag needs a filter there
    // besides the one on the table, which sees the keys.
    Grilla->Tabla()->viewport()->installEventFilter(this);
    // With tracking on, moves arrive without a pressed button too, which lets ArrastrarDesdeGrilla
    // end a drag whose release it never saw.
    Grilla->Tabla()->viewport()->setMouseTracking(true);
    connect(Grilla->Tabla(), &QAbstractItemView::doubleClicked, this,
            &FrmBuscaDocumento::AbrirLineas);
    // The row's button at its left edge opens its lines, as the expand button of a row does.
    connect(Grilla->Tabla()->verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int fila) {
                QTableView* tabla = Grilla->Tabla();
                // Keeps the column the user was in but never a hidden one: with no current cell
                // the column is -1 and becomes 4, while column 6 stays 6.
                const int columna = std::max(tabla->currentIndex().column(), primeraVisible);
                if (columna < Grilla->Modelo().columnCount())
                    tabla->setCurrentIndex(Grilla->Modelo().index(fila, columna));
                AbrirLineas();
            });
    // A double click in the lines leads back to the document list, as Enter and Escape do there.
    connect(Grilla2->Tabla(), &QAbstractItemView::doubleClicked, this,
            [this] { Grilla->Tabla()->setFocus(); });
    Grilla->AlEnterEnFiltro = [this] { Enter(); };
    // Once a filter is edited the next Enter must search again and not choose the row that was
    // current before.
    Grilla->AlCambiarFiltro = [this] { m_enFila = false; };
    GrillaFolios->AlCambiarFiltro = [this] { m_enFila = false; };
    GrillaFolios->AlEnterEnFiltro = [this] { EnterEnFolios(); };
    // Only the user's own moves in the rows make Enter choose, not a filter's or a refresh's.
    for (GrillaLista* grilla : {Grilla, GrillaFolios})
        connect(grilla->Tabla()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grilla](const QModelIndex& actual) {
                    // focusWidget() is the child holding the focus within this dialog, so an index
                    // set by code while the user types in a filter cell leaves m_enFila alone. The
                    // connection belongs to the selection model of this moment; a later setModel
                    // on the table would bring a new one and silence it.
                    if (actual.isValid() && focusWidget() == grilla->Tabla())
                        m_enFila = true;
                });
}

void FrmBuscaDocumento::ConstruirMenus()
{
    auto* barra = new QMenuBar(this);
    layout()->setMenuBar(barra);
    MnuAcciones = barra->addMenu(u"&1 - Acciones"_s);
    MnuAcciones->setObjectName(u"MnuAcciones"_s);
    // The key names after the spaces are only caption text. No shortcut is set on these actions,
    // so editing a caption changes no key.
    connect(Elemento(MnuAcciones, u"MnuSeleccionar"_s, u"&1 - Seleccionar              Enter"_s),
            &QAction::triggered, this, &FrmBuscaDocumento::Seleccionar);
    connect(Elemento(MnuAcciones, u"MnuActualizar"_s, u"&2 - Actualizar                F5"_s),
            &QAction::triggered, this, &FrmBuscaDocumento::ActualizarLista);
    connect(Elemento(MnuAcciones, u"MnuMostrarTodos"_s, u"&3 - Mostrar Todos         F4"_s),
            &QAction::triggered, this, &FrmBuscaDocumento::MostrarTodos);
    connect(Elemento(MnuAcciones, u"MnuCancelar"_s, u"&4 - Cancelar                  Esc"_s),
            &QAction::triggered, this, &FrmBuscaDocumento::Cancelar);

    MnuEdicion = barra->addMenu(u"&2 - Edicion"_s);
    MnuEdicion->setObjectName(u"MnuEdicion"_s);
    connect(Elemento(MnuEdicion, u"MnuCopiar"_s, u"&1 - Copiar                   Ctrl+C"_s),
            &QAction::triggered, this, &FrmBuscaDocumento::Copiar);
    Grilla->PonerMenu(MnuEdicion);
    Grilla2->PonerMenu(MnuEdicion);

    MnuCFDI = barra->addMenu(u"&3 - CFDI"_s);
    MnuCFDI->setObjectName(u"MnuCFDI"_s);
    for (const ElementoMenu& elemento : elementosCFDI) {
        // addSeparator returns an action without a name, which is why the name is set below for
        // both kinds of entry.
        QAction* accion = elemento.texto ? Elemento(MnuCFDI, QString::fromUtf16(elemento.nombre),
                                                    QString::fromUtf16(elemento.texto))
                                         : MnuCFDI->addSeparator();
        accion->setObjectName(QString::fromUtf16(elemento.nombre));
        // Their stamping work comes with the e-invoicing client: until then they do nothing.
        accion->setEnabled(false);
    }
}

// A failed connection is reported but does not close the window: DataBusqueda stays null and
// CargarLista then returns at once without a second message.
void FrmBuscaDocumento::Cargar()
{
    QString error;
    DataBusqueda = AbrirConexionPropia(error);
    if (!DataBusqueda)
        MsgBox(u"No se pudo conectar con la base de datos para buscar documentos:\r\n"_s + error,
               Botones::Aceptar, Icono::Advertencia, tituloAviso);
    m_usuarioCFDI = Registro().GetSetting(u"CFDI"_s, u"UsuarioCFDI"_s, QString());
    setWindowTitle(m_busqueda.Titulo());
    // The invoice-notes list plays a part only where notes are gathered.
    GrillaFolios->setVisible(m_busqueda.ConListaDeNotas());
    if (m_busqueda.ConListaDeNotas())
        CrearListaFolios();
    // The first statement is limited by the row setting. It stays in m_sentencia, so a refresh
    // repeats it until MostrarTodos puts another in its place.
    m_sentencia = m_busqueda.Lista(m_ajustes.filas);
    ActualizarLista();
    // The list opens on its first row, so Enter chooses it.
    Grilla->Tabla()->setFocus();
    // Set by hand because the row became current before the table was given the focus, so the
    // currentChanged handler cannot be relied on for it. With an empty list it is false and Enter
    // searches.
    m_enFila = Grilla->Tabla()->currentIndex().isValid();
}

// On failure m_lista stays null and m_tablaFolios empty; the other methods of the notes list test
// m_lista and then do nothing.
void FrmBuscaDocumento::CrearListaFolios()
{
    // So that the list fits beside it, whether or not a table could be made.
    m_documentos->setFixedWidth(TwipsAPixelesX(*this, anchoDocumentosConNotas));
    // Any failure here leaves an empty list and no message.
    QString error;
    DataFolios = AbrirConexionPropia(error);
    if (!DataFolios)
        return;
    const QString tabla = ListaNotasFactura::Crear(*DataFolios, modModulo::NombreEquipo());
    if (tabla.isEmpty())
        return;
    // Stored only after the table was made, so Seleccionar cannot hand back the name of a table
    // that failed to be created.
    m_tablaFolios = tabla;
    m_lista = std::make_unique<ListaNotasFactura>(*DataFolios, tabla);
    ActualizarListaFolios();
}

bool FrmBuscaDocumento::CargarLista(const SentenciaBusqueda& sentencia)
{
    if (!DataBusqueda)
        return false;
    // A column setting that could carry more than columns is never sent.
    if (sentencia.sql.isEmpty()) {
        MsgBox(BusquedaDocumentos::TextoCamposDocumentos(), Botones::Aceptar, Icono::Advertencia,
               tituloAviso);
        return false;
    }
    if (Grilla->Cargar(*DataBusqueda, sentencia.sql, sentencia.valores))
        return true;
    const ErrorBd& error = Grilla->UltimoError();
    // A lost server says nothing about the statement, so only other errors point the user to the
    // column setting.
    if (error.EsServidorPerdido())
        MsgBox(u"Se perdió la conexión con el servidor; la lista de documentos no se actualizó."_s,
               Botones::Aceptar, Icono::Advertencia, tituloAviso);
    else
        MsgBox(u"No se pudo leer la lista de documentos. Revisa las columnas del ajuste "
               "CamposBusquedaDocumentos:\r\n"_s
                   + error.Mensaje,
               Botones::Aceptar, Icono::Advertencia, tituloAviso);
    return false;
}

// Runs m_sentencia again and returns to the same document. The document is remembered by its
// number together with its table, because equal numbers can occur in different tables; when it is
// no longer listed, or nothing was current, the first row becomes current.
void FrmBuscaDocumento::ActualizarLista()
{
    QTableView* tabla = Grilla->Tabla();
    ModeloGrilla& modelo = Grilla->Modelo();
    const int colNo = modelo.Datos().IndiceColumna(u"No_Documento"_s);
    const int colTabla = modelo.Datos().IndiceColumna(u"Tabla_Documento"_s);
    QVariant no;
    QVariant tablaActual;
    int columna = tabla->currentIndex().column();
    if (tabla->currentIndex().isValid() && colNo >= 0 && colTabla >= 0) {
        // Marcador turns a row of the view into the record it shows, which Valor expects. The two
        // differ once the list is filtered or sorted.
        const int marcador = modelo.Marcador(tabla->currentIndex().row());
        no = modelo.Valor(marcador, colNo);
        tablaActual = modelo.Valor(marcador, colTabla);
    }
    CargarLista(m_sentencia);
    if (columna < primeraVisible)
        columna = primeraVisible;
    // No current cell gives -1, raised to 4 above and then held to the last column. A model
    // without columns brings it back to -1, and the check further down then sets no current cell.
    columna = std::min(columna, modelo.columnCount() - 1);
    int fila = 0;
    // Looked up again after the load, since the new statement may place its columns differently
    // from the old one.
    const int nuevaNo = modelo.Datos().IndiceColumna(u"No_Documento"_s);
    const int nuevaTabla = modelo.Datos().IndiceColumna(u"Tabla_Documento"_s);
    if (!no.isNull() && nuevaNo >= 0 && nuevaTabla >= 0)
        for (int f = 0; f < modelo.FilasEnVista(); ++f) {
            const int m = modelo.Marcador(f);
            if (modelo.Valor(m, nuevaNo) == no && modelo.Valor(m, nuevaTabla) == tablaActual) {
                fila = f;
                break;
            }
        }
    if (modelo.FilasEnVista() > 0 && columna >= 0)
        tabla->setCurrentIndex(modelo.index(fila, columna));
    MostrarEstadoBusqueda();
}

// Turns the conditions of the filter bar into a new statement, so the server searches beyond the
// rows already loaded. As it replaces m_sentencia, later refreshes repeat this search.
void FrmBuscaDocumento::MostrarTodos()
{
    // Read again: the setting may have changed, and an unreadable limit lists nothing.
    const int filas = BusquedaDocumentos::LeerFilas().value_or(0);
    m_sentencia = m_busqueda.Todos(Grilla->Condicion(), filas);
    // The statement now carries the conditions; the loaded rows' own form would drop what
    // the server's form keeps (every time of a day).
    if (!Grilla->Condicion().Vacia())
        Grilla->Modelo().Filtrar(FiltroLista());
    ActualizarLista();
}

QString FrmBuscaDocumento::FiltroAplicado() const
{
    return Grilla->FiltroAplicado();
}

void FrmBuscaDocumento::MostrarEstadoBusqueda()
{
    Panel[0]->setText(FiltroAplicado());
    // Counts the rows left in view by the filter, not the records loaded.
    Panel[2]->setText(QString::number(Grilla->Modelo().FilasEnVista()));
}

// Reads the folio of the current row and fills the lower grid with its lines. Without a current
// row or a Folio column nothing changes.
void FrmBuscaDocumento::AbrirLineas()
{
    const QModelIndex actual = Grilla->Tabla()->currentIndex();
    ModeloGrilla& modelo = Grilla->Modelo();
    const int colFolio = modelo.Datos().IndiceColumna(u"Folio"_s);
    if (!actual.isValid() || colFolio < 0)
        return;
    const QString folio = modelo.Valor(modelo.Marcador(actual.row()), colFolio).toString();
    if (!DataProductos) {
        QString error;
        // Opened the first time lines are asked for and kept for later rows. If it fails, the
        // pointer stays null and the next call tries again.
        DataProductos = AbrirConexionPropia(error);
        if (!DataProductos)
            return;
    }
    // Emptied first, so a failing statement leaves no other document's lines in view.
    Grilla2->Cargar(*DataProductos, u"SELECT '' AS Folio LIMIT 0"_s);
    // An empty statement means the column setting was not accepted; the lower grid has already
    // been emptied by then.
    const SentenciaBusqueda lineas = BusquedaDocumentos::Lineas(m_ajustes.camposProductos, folio);
    if (lineas.sql.isEmpty()) {
        MsgBox(BusquedaDocumentos::TextoCamposProductos(), Botones::Aceptar, Icono::Advertencia,
               tituloAviso);
        return;
    }
    if (!Grilla2->Cargar(*DataProductos, lineas.sql, lineas.valores)
        && !Grilla2->UltimoError().EsServidorPerdido())
        MsgBox(u"No se pudieron leer las partidas del documento. Revisa las columnas del ajuste "
               "CamposBusquedaProductos:\r\n"_s
                   + Grilla2->UltimoError().Mensaje,
               Botones::Aceptar, Icono::Advertencia, tituloAviso);
}

// Hands the choice back: ParametroDialogo1 gets the document number, ParametroDialogo3 its table
// and, where notes are gathered, ParametroDialogo2 the notes table. In consult mode EstadoDialogo
// keeps its value. Without a valid row or either key column nothing is written and the window
// stays open.
void FrmBuscaDocumento::Seleccionar()
{
    const QModelIndex actual = Grilla->Tabla()->currentIndex();
    ModeloGrilla& modelo = Grilla->Modelo();
    const int colNo = modelo.Datos().IndiceColumna(u"No_Documento"_s);
    const int colTabla = modelo.Datos().IndiceColumna(u"Tabla_Documento"_s);
    if (!actual.isValid() || actual.row() >= modelo.FilasEnVista() || colNo < 0 || colTabla < 0)
        return;
    const int marcador = modelo.Marcador(actual.row());
    if (!m_busqueda.Consulta())
        modModulo::EstadoDialogo = m_busqueda.EstadoAlSeleccionar();
    modModulo::ParametroDialogo1 = modelo.Valor(marcador, colNo).toString();
    modModulo::ParametroDialogo3 = modelo.Valor(marcador, colTabla).toString();
    if (m_busqueda.ConListaDeNotas()) {
        // The caller uses the list only when it gathers more than the chosen note.
        const qsizetype notas = GrillaFolios->Modelo().Datos().NumeroRegistros();
        // With one note gathered, the mode "Enviar" hands over the table but the others do not;
        // with two notes every mode that reaches this line does, and with none no mode does.
        const bool entrega = notas > 1 || (m_busqueda.Tipo() == u"Enviar"_s && notas > 0);
        modModulo::ParametroDialogo2 = entrega ? m_tablaFolios : QString();
    }
    // Accepting comes last, so the globals are complete when the modal call returns to the caller.
    accept();
}

// An empty ParametroDialogo1 is the mark of a cancelled search, so it is cleared before the window
// closes.
void FrmBuscaDocumento::Cancelar()
{
    modModulo::ParametroDialogo1.clear();
    QDialog::reject();
}

void FrmBuscaDocumento::Copiar()
{
    // Tested before the clipboard is cleared, so copying with nothing selected keeps what the user
    // had there.
    if (Grilla->FilasSeleccionadas().isEmpty())
        return;
    QClipboard* portapapeles = QApplication::clipboard();
    portapapeles->clear();
    portapapeles->setText(Grilla->TextoSeleccion());
}

void FrmBuscaDocumento::Enter()
{
    if (m_enFila)
        Seleccionar();
    else
        MostrarTodos();
}

// Mouse events of the main list go to the drag code first; after that only key presses matter.
// Returning true keeps the key from the table and from the dialog, so Escape in the lines grid
// goes back to the list instead of closing the window.
bool FrmBuscaDocumento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Grilla->Tabla()->viewport())
        return ArrastrarDesdeGrilla(evento) || QDialog::eventFilter(objeto, evento);
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == Grilla->Tabla()) {
        switch (tecla) {
        case Qt::Key_F5: ActualizarLista(); return true;
        case Qt::Key_F4: AbrirLineas(); return true;
        case Qt::Key_Escape: Cancelar(); return true;
        default:
            if (EsEnter(tecla)) {
                Enter();
                return true;
            }
        }
    } else if (objeto == GrillaFolios->Tabla()) {
        if (EsEnter(tecla)) {
            EnterEnFolios();
            return true;
        }
        if (tecla == Qt::Key_Delete) {
            QuitarNotaFolios();
            return true;
        }
    } else if (objeto == Grilla2->Tabla()) {
        if (EsEnter(tecla) || tecla == Qt::Key_Escape) {
            Grilla->Tabla()->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmBuscaDocumento::keyPressEvent(QKeyEvent* evento)
{
    // Keys the filter bar leaves to the window; the title bar's close stays a plain close.
    if (evento->key() == Qt::Key_Escape) {
        // QDialog's own handling of Escape would reject without emptying ParametroDialogo1, so the
        // key goes through Cancelar.
        Cancelar();
        return;
    }
    if (evento->key() == Qt::Key_F5) {
        ActualizarLista();
        return;
    }
    QDialog::keyPressEvent(evento);
}
