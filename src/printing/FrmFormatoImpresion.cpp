/*
 * Lists the rows of one print format and starts the changes to single rows. Choosing a document or
 * a format runs `CargarFormato`, which queries over the window's own connection `DataBusqueda`,
 * and then saves the choice, which the constructor reads back at the next opening. Adding and
 * changing talk to the row editor through the `modModulo` globals, while deleting goes straight to
 * `m_renglones`. The list is queried again after a saved edit and after a confirmed deletion.
 */
#include "printing/FrmFormatoImpresion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/estacion/CadenaDriver.h"
#include "core/impresion/LectorImpresion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/VentanaDialogo.h"
#include "printing/FrmCampoImpresion.h"
#include "printing/ImagenesFormato.h"

using namespace Qt::StringLiterals;

namespace {

const Ajuste documentoElegido{u"Formulario_FIM"_s, u"Documento"_s, QString()};
const Ajuste formatoElegido{u"Formulario_FIM"_s, u"Formato"_s, QString()};
const QString idNuevo = u"IdNuevo"_s;
constexpr int aceptado = 1;
// Positions the list comes back to: a row from 1, a column from 0.
constexpr int posicionMaxima = 255;

const QStringList documentos{
    u"caja"_s,    u"cobro"_s,      u"codigobarra"_s, u"compra"_s,      u"cotizacion"_s,
    u"credito"_s, u"devolucion"_s, u"entrada"_s,     u"factura"_s,     u"fechaentrega"_s,
    u"pago"_s,    u"pedido"_s,     u"rechazo"_s,     u"requisicion"_s, u"saldofavor"_s,
    u"salida"_s,  u"venta"_s,
};
// The position is the format number used in the query, in the saved setting and in what the editor
// receives. The editor turns it back into a name with a list of its own, so both must keep the
// same order.
const QStringList formatos{u"F0"_s, u"Ticket"_s, u"Nota A"_s, u"Nota B"_s, u"F4"_s,
                           u"F5"_s, u"F6"_s,     u"F7"_s,     u"F8"_s,     u"F9"_s};

QPushButton* BotonImagen(const QString& nombre, const QIcon& icono, QWidget* padre)
{
    auto* boton = new QPushButton(padre);
    boton->setObjectName(nombre);
    boton->setIcon(icono);
    boton->setIconSize(QSize(32, 32));
    boton->setFixedSize(48, 48);
    // Enter belongs to the list, never to a button.
    boton->setAutoDefault(false);
    return boton;
}

} // namespace

FrmFormatoImpresion::FrmFormatoImpresion(QWidget* parent)
    : QDialog(parent)
    , m_renglones(*modModulo::Conexion)
{
    ConstruirControles();
    // Each failing step of the opening is skipped.
    DataBusqueda.Abrir(CadenaDriver(modModulo::CadenaConexion));
    const Registro registro;
    // The document text has to be in place, and the connection open, before the format step below
    // runs the query with both.
    CmbDocumento->setEditText(registro.GetSetting(documentoElegido));
    bool esNumero = false;
    const int forma = registro.GetSetting(formatoElegido).toInt(&esNumero);
    // A saved value that is no number from 0 to 9 leaves the format unchosen and the list
    // unqueried until the user picks something.
    if (esNumero && forma >= 0 && forma < formatos.size()) {
        CmbFormato->setCurrentIndex(forma);
        // `setCurrentIndex` does not emit `activated`, so the handler is called by hand to load
        // the list.
        CmbFormato_Click();
    }
}

FrmFormatoImpresion::~FrmFormatoImpresion()
{
    // Closing a shown dialog moves the focus out of an edited box, and the box then reports
    // a choice to a window already half destroyed.
    CmbDocumento->disconnect(this);
    CmbFormato->disconnect(this);
}

void FrmFormatoImpresion::ConstruirControles()
{
    setWindowTitle(u"Formato de Impresion"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    ComoDialogo(this, parentWidget());
    setModal(true);

    CmbDocumento = new QComboBox(this);
    CmbDocumento->setObjectName(u"CmbDocumento"_s);
    CmbDocumento->setEditable(true);
    CmbDocumento->setInsertPolicy(QComboBox::NoInsert);
    // A typed key is used as typed, never completed to an entry.
    CmbDocumento->setCompleter(nullptr);
    CmbDocumento->addItems(documentos);
    CmbDocumento->setCurrentIndex(-1);
    CmbDocumento->setMinimumWidth(160);
    CmbFormato = new QComboBox(this);
    CmbFormato->setObjectName(u"CmbFormato"_s);
    CmbFormato->addItems(formatos);
    // Undoes the automatic choice of the first entry, so that no format counts as chosen until the
    // settings or the user name one.
    CmbFormato->setCurrentIndex(-1);
    CmbFormato->setMinimumWidth(120);

    ConfiguracionGrilla configuracion;
    configuracion.seccionAnchos = u"AnchoCol_FIM"_s;
    configuracion.barraFiltro = false;
    configuracion.ordenarPorEncabezado = false;
    GrillaBusqueda = new GrillaLista(std::move(configuracion), this);
    GrillaBusqueda->setObjectName(u"GrillaBusqueda"_s);
    // Keys typed in the list arrive at the table and not at this window, so Enter and F5 have to
    // be caught there.
    GrillaBusqueda->Tabla()->installEventFilter(this);
    // A column dragged narrower than 100 twips is how the user hides it.
    GrillaBusqueda->Tabla()->horizontalHeader()->setMinimumSectionSize(1);

    CmdAgregar = BotonImagen(u"CmdAgregar"_s, IconoAgregar(), this);
    CmdModificar = BotonImagen(u"CmdModificar"_s, IconoModificar(), this);
    CmdEliminar = BotonImagen(u"CmdEliminar"_s, IconoEliminar(), this);
    CmdImportar = BotonImagen(u"CmdImportar"_s, IconoImportar(), this);
    CmdExportar = BotonImagen(u"CmdExportar"_s, IconoExportar(), this);
    // The transfer files of a format come with their own commands; until then these two
    // buttons have nothing to run.
    CmdImportar->setEnabled(false);
    CmdExportar->setEnabled(false);

    auto* elecciones = new QHBoxLayout;
    auto* rotuloDocumento = new QLabel(u"Documento:"_s, this);
    rotuloDocumento->setBuddy(CmbDocumento);
    auto* rotuloFormato = new QLabel(u"Formato:"_s, this);
    rotuloFormato->setBuddy(CmbFormato);
    elecciones->addWidget(rotuloDocumento);
    elecciones->addWidget(CmbDocumento);
    elecciones->addSpacing(16);
    elecciones->addWidget(rotuloFormato);
    elecciones->addWidget(CmbFormato);
    elecciones->addStretch();
    auto* botones = new QVBoxLayout;
    for (QPushButton* boton : {CmdAgregar, CmdModificar, CmdEliminar, CmdImportar, CmdExportar})
        botones->addWidget(boton);
    botones->addStretch();
    auto* lista = new QHBoxLayout;
    lista->addWidget(GrillaBusqueda, 1);
    lista->addLayout(botones);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(elecciones);
    principal->addLayout(lista, 1);

    connect(CmbDocumento, &QComboBox::activated, this, &FrmFormatoImpresion::CmbDocumento_Click);
    connect(CmbFormato, &QComboBox::activated, this, &FrmFormatoImpresion::CmbFormato_Click);
    connect(CmdAgregar, &QPushButton::clicked, this, [this] { EditarRenglon(true); });
    connect(CmdModificar, &QPushButton::clicked, this, [this] { EditarRenglon(false); });
    connect(CmdEliminar, &QPushButton::clicked, this, &FrmFormatoImpresion::EliminarRenglon);
    connect(GrillaBusqueda->Tabla(), &QTableView::doubleClicked, this,
            [this] { EditarRenglon(false); });

    setFixedSize(760, 460);
    if (const QScreen* pantalla = screen()) {
        QRect area = frameGeometry();
        area.moveCenter(pantalla->availableGeometry().center());
        move(area.topLeft());
    }
}

int FrmFormatoImpresion::FormatoElegido() const
{
    // This box is not editable, so the index always agrees with the text shown; the row editor has
    // to search for its text instead.
    return CmbFormato->currentIndex();
}

void FrmFormatoImpresion::CmbDocumento_Click()
{
    CargarFormato();
    Registro().SaveSetting(documentoElegido, CmbDocumento->currentText());
}

void FrmFormatoImpresion::CmbFormato_Click()
{
    CargarFormato();
    // Saved as the position, for example "1" for "Ticket", which the constructor checks against
    // the list when it reads it back.
    Registro().SaveSetting(formatoElegido, QString::number(FormatoElegido()));
}

// Runs the query for the chosen document and format and then puts the cursor back where it was.
// The position is noted first, because the reload may replace the rows it refers to.
void FrmFormatoImpresion::CargarFormato()
{
    QTableView* tabla = GrillaBusqueda->Tabla();
    const QModelIndex actual = tabla->currentIndex();
    std::optional<int> fila;
    std::optional<int> columna;
    // Rows are counted from 1 here, so index 254 is remembered as 255, while index 255 is past the
    // limit and the list returns to its first row.
    if (actual.isValid() && actual.row() + 1 <= posicionMaxima)
        fila = actual.row() + 1;
    if (actual.isValid() && actual.column() <= posicionMaxima)
        columna = actual.column();

    // A failed query keeps the rows shown; the layout and the position are still restored.
    if (!GrillaBusqueda->Cargar(DataBusqueda, LectorImpresion::ConsultaDisenador(),
                                {CmbDocumento->currentText(), FormatoElegido()}))
        GrillaBusqueda->AplicarDisenoGrilla();

    const int filas = GrillaBusqueda->Modelo().rowCount();
    if (filas == 0)
        return;
    // A remembered row that no longer exists falls back to the first: row 5 of 5 gives index 4,
    // but with only 4 rows left it gives index 0.
    const int destino = fila && *fila <= filas ? *fila - 1 : 0;
    const int columnas = GrillaBusqueda->NumeroColumnas();
    tabla->setCurrentIndex(
        GrillaBusqueda->Modelo().index(destino, columna && *columna < columnas ? *columna : 0));
}

std::optional<QVariant> FrmFormatoImpresion::NoActual() const
{
    const QModelIndex actual = GrillaBusqueda->Tabla()->currentIndex();
    const ModeloGrilla& modelo = GrillaBusqueda->Modelo();
    // The column is looked up by name, so its place in the query may change as long as it is still
    // called `No`. Without it there is no key, and the callers do nothing.
    const int columnaNo = modelo.Datos().IndiceColumna(u"No"_s);
    if (!actual.isValid() || columnaNo < 0)
        return std::nullopt;
    return modelo.Valor(modelo.Marcador(actual.row()), columnaNo);
}

// Runs the row editor and refreshes only if it wrote something. The parameters must be set before
// the editor is created, since its constructor reads them.
void FrmFormatoImpresion::EditarRenglon(bool nuevo)
{
    if (nuevo) {
        modModulo::ParametroDialogo1 = idNuevo;
        modModulo::ParametroDialogo2 = CmbDocumento->currentText();
        // "-1" when no format is chosen; the editor then opens with its format box empty.
        modModulo::ParametroDialogo3 = QString::number(FormatoElegido());
    } else {
        const std::optional<QVariant> no = NoActual();
        if (!no)
            return; // an empty list has no row to change
        // The other two parameters may keep old values: the editor reads them only for a new row.
        modModulo::ParametroDialogo1 = no->toString();
    }
    // Cleared first, so a 1 left by an earlier dialog cannot be taken for a save.
    modModulo::EstadoDialogo = 0;
    {
        // The inner block destroys the editor before the list is loaded again.
        FrmCampoImpresion editor(this);
        editor.exec();
    }
    if (modModulo::EstadoDialogo == aceptado)
        CargarFormato();
}

void FrmFormatoImpresion::EliminarRenglon()
{
    const std::optional<QVariant> no = NoActual();
    if (!no)
        return; // an empty list has no row to delete
    // Any answer other than yes, closing the question included, leaves the row alone.
    if (MsgBox(u"Deseas eliminar este registro"_s, Botones::SiNo, Icono::Ninguno, u"Aviso"_s)
        != Respuesta::Si)
        return;
    m_renglones.Eliminar(*no);
    // The row number is kept, so after deleting row 3 of 5 the cursor stands on the row that
    // followed it; after deleting the last one it goes to the first.
    CargarFormato();
}

bool FrmFormatoImpresion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == GrillaBusqueda->Tabla() && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F5) {
            CargarFormato();
            // Consumes the key, so the table does not act on it as well.
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            EditarRenglon(false);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
