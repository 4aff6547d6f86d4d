/*
 * Runs a modal search over one table, customers or suppliers, and hands the chosen code and name
 * back through the globals of modModulo. Construction builds the controls, then the handler of the
 * four boxes, and then lists the first 50 rows. Leaving a box leads to Filtrar, which turns the
 * texts into a condition, and Listar maps the rows found to five fixed columns. Choosing a row
 * writes the results at once, so closing only has to save the column widths and settle
 * EstadoDialogo at 1 or 0. The buttons, Escape, the close box and the grid all end in Descargar.
 */
#include "catalogs/FrmBuscaParte.h"

#include <sql.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "catalogs/CajasBusqueda.h"
#include "catalogs/ListaBusqueda.h"
#include "core/Registro.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

// Positions in the rows that Listar builds, not in the table: they must follow the order of
// ColumnasLista.
constexpr int columnaCodigo = 0;
constexpr int columnaNombre = 1;

// Widths in twips of "No." and the five listed columns before the user changes them.
constexpr double anchosIniciales[6] = {450, 1100, 3000, 2000, 1000, 900};

// The pointer clears itself when the dialog is destroyed, so Abierto gives nullptr afterwards
// without anyone resetting it.
QPointer<FrmBuscaParte>& Actual()
{
    static QPointer<FrmBuscaParte> actual;
    return actual;
}

// The order here is the order in which Listar fills each row; change both together. Only the last
// heading depends on the design.
QList<Columna> ColumnasLista(const DisenoBusquedaParte& diseno)
{
    QList<Columna> columnas;
    for (const QString& titulo :
         {u"Código"_s, u"Nombre"_s, u"Domicilio"_s, u"Ciudad"_s, diseno.encabezadoAgente}) {
        Columna columna;
        columna.nombre = titulo;
        columna.tipoSql = SQL_VARCHAR;
        columnas.append(columna);
    }
    return columnas;
}

QString ClaveColumna(int columna)
{
    return u"Col"_s + QString::number(columna);
}

// The stored width of `columna`; a width that is not a number, or below 0, keeps the default.
double Ancho(const QString& seccion, int columna)
{
    // `columna` must be 0 to 5, with 0 for the row numbers. A stored 0 is accepted as a width,
    // while -1 gives the default, which is 3000 for column 2.
    const std::optional<double> leido = ListaBusqueda::AnchoGuardado(seccion, columna);
    return leido && *leido >= 0 ? *leido : anchosIniciales[columna];
}

QRect Lugar(const QWidget& ventana, int x, int y, int ancho, int alto)
{
    return {TwipsAPixelesX(ventana, x), TwipsAPixelesY(ventana, y), TwipsAPixelesX(ventana, ancho),
            TwipsAPixelesY(ventana, alto)};
}

} // namespace

const DisenoBusquedaParte& DisenoBuscaCliente()
{
    // The members are set by position, so these entries must stay in the order of
    // DisenoBusquedaParte. The object is static because the dialog keeps a reference to it.
    static const DisenoBusquedaParte diseno{
        u"FrmBuscaCliente"_s,
        u"Busqueda De Clientes"_s,
        u"Especificación del Cliente"_s,
        u"Vendedor:"_s,
        u"Vendedor"_s,
        u"cliente"_s,
        u"Codigo_cliente"_s,
        u"Nombre_cliente"_s,
        u"Calle"_s,
        QString(),
        u"Ciudad"_s,
        u"Vendedor"_s,
        u"AnchoCol_BCL"_s,
    };
    return diseno;
}

const DisenoBusquedaParte& DisenoBuscaProveedor()
{
    // Unlike customers, suppliers have their street number in a column of its own, which Listar
    // joins to the street.
    static const DisenoBusquedaParte diseno{
        u"FrmBuscaProveedor"_s,
        u"Busqueda De Proveedores"_s,
        u"Especificación del Proveedor"_s,
        u"Agente:"_s,
        u"Agente"_s,
        u"proveedor"_s,
        u"Codigo_proveedor"_s,
        u"Nombre_proveedor"_s,
        u"Calle_proveedor"_s,
        u"Num_proveedor"_s,
        u"Ciudad_proveedor"_s,
        u"Agente_proveedor"_s,
        u"AnchoCol_BPV"_s,
    };
    return diseno;
}

// The design is held by reference and must outlive the dialog. The order of the calls matters: the
// box handler needs the boxes and the grid, and Form_Load needs the handler because Listar calls
// it when nothing is found.
FrmBuscaParte::FrmBuscaParte(const DisenoBusquedaParte& diseno, QWidget* parent)
    : QDialog(parent)
    , m_diseno(diseno)
{
    ComoDialogo(this, parent);
    ConstruirControles();
    m_cajas = std::make_unique<CajasBusqueda>(Dato, Grid->Tabla(),
                                              [this](int indice) { return Filtrar(indice); });
    Form_Load();
}

FrmBuscaParte::~FrmBuscaParte() = default;

void FrmBuscaParte::ConstruirControles()
{
    setObjectName(m_diseno.nombre);
    setWindowTitle(m_diseno.titulo);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    Frame1 = new QGroupBox(m_diseno.marco, this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setGeometry(Lugar(*this, 1920, 240, 4815, 1815));
    // Dark blue for the frame's caption only: its labels keep the window's text colour.
    const QColor texto = palette().color(QPalette::WindowText);
    // Child widgets inherit this palette, which is why the normal text colour was read before the
    // change and is put back on each label below.
    QPalette azul = Frame1->palette();
    azul.setColor(QPalette::WindowText, QColor::fromRgb(0, 0, 0xC0));
    Frame1->setPalette(azul);
    const QString etiquetas[] = {u"Nombre:"_s, u"Domicilio:"_s, u"Ciudad:"_s,
                                 m_diseno.etiquetaAgente};
    constexpr int anchos[] = {3495, 2295, 1455, 1335};
    for (int i = 0; i < 4; ++i) {
        // Rows are 360 twips apart: 360, 720, 1080 and 1440. The last box ends at 1725, inside the
        // frame's height of 1815.
        const int arriba = 360 + 360 * i;
        LblCampo[i] = new QLabel(etiquetas[i], Frame1);
        LblCampo[i]->setObjectName(u"LblCampo%1"_s.arg(i));
        LblCampo[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette negra = LblCampo[i]->palette();
        negra.setColor(QPalette::WindowText, texto);
        LblCampo[i]->setPalette(negra);
        // Reaching further left than the old 855 twips: this font is wider.
        LblCampo[i]->setGeometry(Lugar(*this, 0, arriba, 975, 255));
        Dato[i] = new QLineEdit(Frame1);
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        Dato[i]->setGeometry(Lugar(*this, 1080, arriba, anchos[i], 285));
        ResaltarAlEnfocar(Dato[i]);
        Dato[i]->installEventFilter(this);
    }

    // The fixed column's width is the grid's to set when it is made.
    m_anchoNumeros = Ancho(m_diseno.seccionAnchos, 0);
    // Moving to a row only records it; Enter and a double click close the dialog with what was
    // recorded.
    ListaBusqueda::Acciones acciones;
    acciones.elegir = [this](int fila) { Grid_EnterCell(fila); };
    acciones.alEnter = [this] { Descargar(); };
    acciones.alDobleClic = [this] { Descargar(); };
    acciones.copiarAlPulsar = true;
    m_lista = new ListaBusqueda(*this, m_anchoNumeros, std::move(acciones));
    Grid = m_lista->Grid();
    Grid->setGeometry(Lugar(*this, 120, 2400, 8535, 3735));
    QTableView* tabla = Grid->Tabla();

    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdAceptar->setGeometry(Lugar(*this, 3120, 6360, 1140, 360));
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    CmdCancelar->setGeometry(Lugar(*this, 4680, 6360, 1095, 375));
    for (QPushButton* boton : {CmdAceptar, CmdCancelar}) {
        // Enter belongs to the boxes and the grid.
        boton->setAutoDefault(false);
        boton->setDefault(false);
    }
    setFixedSize(TwipsAPixelesX(*this, 8820), TwipsAPixelesY(*this, 6885));

    // Tab goes through the boxes and the buttons before it reaches the grid, although the grid
    // stands above the buttons.
    setTabOrder(Dato[0], Dato[1]);
    setTabOrder(Dato[1], Dato[2]);
    setTabOrder(Dato[2], Dato[3]);
    setTabOrder(Dato[3], CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, tabla);

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmBuscaParte::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmBuscaParte::CmdCancelar_Click);
}

void FrmBuscaParte::Form_Load()
{
    // An empty listing creates the columns first, because the widths set next need columns to
    // apply to.
    Grid->Mostrar(ConjuntoDatos::Desde(ColumnasLista(m_diseno), {}));
    for (int columna = 1; columna <= 5; ++columna)
        Grid->PonerAnchoColumna(columna - 1, Ancho(m_diseno.seccionAnchos, columna));
    // The server's own order, unsorted, as the first listing has always been.
    Listar(u"SELECT * FROM "_s + m_diseno.tabla + u" LIMIT 50"_s);
    // Cleared after the first listing, so that a dialog closed without a choice returns no code or
    // name from an earlier search.
    modModulo::ParametroDialogo1 = QString();
    modModulo::ParametroDialogo2 = QString();
}

bool FrmBuscaParte::Listar(const QString& sql, const QVariantList& valores)
{
    std::optional<ConjuntoDatos> consulta = ListaBusqueda::Consultar(sql, valores);
    if (!consulta) {
        m_cajas->VolverANombre();
        return false;
    }
    ConjuntoDatos& rs = *consulta;
    // SELECT * leaves the column order to the table, so each field is found by name once, before
    // the loop.
    const int codigo = rs.IndiceColumna(m_diseno.columnaCodigo);
    const int nombre = rs.IndiceColumna(m_diseno.columnaNombre);
    const int calle = rs.IndiceColumna(m_diseno.columnaCalle);
    const int numero =
        m_diseno.columnaNumero.isEmpty() ? -1 : rs.IndiceColumna(m_diseno.columnaNumero);
    const int ciudad = rs.IndiceColumna(m_diseno.columnaCiudad);
    const int agente = rs.IndiceColumna(m_diseno.columnaAgente);
    // A negative index stands for an absent column and gives a null cell instead of a read outside
    // the row.
    const auto valor = [&rs](int indice) { return indice < 0 ? QVariant() : rs.Campo(indice); };
    QList<QVariantList> filas;
    filas.reserve(rs.NumeroRegistros());
    for (rs.MoverPrimero(); !rs.Eof(); rs.MoverSiguiente()) {
        // With a number column, "Hidalgo" and "12" become "Hidalgo # 12". Without one the street
        // passes through unchanged, and a null stays null.
        QVariant domicilio = valor(calle);
        if (numero >= 0)
            // A NULL part is empty text around the mark.
            domicilio = TextoValor(domicilio) + u" # "_s + TextoValor(valor(numero));
        filas.append({valor(codigo), valor(nombre), domicilio, valor(ciudad), valor(agente)});
    }
    m_lista->Mostrar(ColumnasLista(m_diseno), std::move(filas));
    return true;
}

// The four column lists match the boxes by position: name, street, city, agent. The typed texts
// travel in `valores` as bound values, apart from the SQL, while the table and column names come
// from the design.
bool FrmBuscaParte::Filtrar(int indice)
{
    QVariantList valores;
    // A typed "%" or "_" keeps its pattern meaning, as users of this search expect.
    const std::optional<QString> condicion = ListaBusqueda::Condicion(
        Dato, indice,
        {QStringList{m_diseno.columnaNombre}, QStringList{m_diseno.columnaCalle},
         QStringList{m_diseno.columnaCiudad}, QStringList{m_diseno.columnaAgente}},
        true, valores);
    // No condition means there is nothing to search: the grid stays as it is and the departure
    // from the box counts as successful.
    if (!condicion)
        return true;
    return Listar(u"SELECT * FROM "_s + m_diseno.tabla + u" WHERE "_s + *condicion + u" ORDER BY "_s
                      + m_diseno.columnaNombre,
                  valores);
}

// Writes the results but leaves EstadoDialogo alone, so callers that need the flag at 1 must set
// it themselves, as CmdAceptar_Click does.
void FrmBuscaParte::Grid_EnterCell(int fila)
{
    modModulo::ParametroDialogo1 = m_lista->Texto(fila, columnaCodigo);
    modModulo::ParametroDialogo2 = m_lista->Texto(fila, columnaNombre);
}

QModelIndex FrmBuscaParte::CeldaResaltada() const
{
    return m_lista->CeldaResaltada();
}

void FrmBuscaParte::CmdAceptar_Click()
{
    // A single row is taken even if the user never touched the grid. With none or several, the
    // results and the flag stay as the grid left them.
    if (m_lista->Filas() == 1) {
        Grid_EnterCell(0);
        modModulo::EstadoDialogo = 1;
    }
    Descargar();
}

void FrmBuscaParte::CmdCancelar_Click()
{
    // The code and name may still hold a row visited earlier; the 0 is what tells the caller to
    // ignore them.
    modModulo::EstadoDialogo = 0;
    Descargar();
}

// QDialog calls this on Escape, which therefore also clears the flag.
void FrmBuscaParte::reject()
{
    CmdCancelar_Click();
}

void FrmBuscaParte::Descargar()
{
    // Mostrar calls this again after the modal loop, so the guard keeps the saving to one time.
    if (!m_descargado) {
        m_descargado = true;
        Registro registro;
        registro.SaveSetting(m_diseno.seccionAnchos, ClaveColumna(0),
                             QString::number(qRound(m_anchoNumeros)));
        // Keys count the row numbers as 0 but the grid counts from its first data column: "Col3"
        // stores the width of grid column 2, the address.
        for (int columna = 1; columna <= 5; ++columna)
            registro.SaveSetting(m_diseno.seccionAnchos, ClaveColumna(columna),
                                 QString::number(qRound(Grid->AnchoColumna(columna - 1))));
        if (modModulo::EstadoDialogo != 1)
            modModulo::EstadoDialogo = 0;
    }
    // Ends the modal loop. A dialog already hidden has no loop to end.
    if (isVisible())
        done(QDialog::Accepted);
}

void FrmBuscaParte::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Dato[0]->setFocus(Qt::OtherFocusReason);
}

void FrmBuscaParte::closeEvent(QCloseEvent* evento)
{
    // The close box keeps a choice made in the grid.
    Descargar();
    evento->accept();
}

bool FrmBuscaParte::eventFilter(QObject* objeto, QEvent* evento)
{
    // Nor is a box left when the dialog closes.
    if (m_cajas)
        if (const std::optional<bool> tomado = m_cajas->Evento(objeto, evento, m_descargado))
            return *tomado;
    return QDialog::eventFilter(objeto, evento);
}

void FrmBuscaParte::Mostrar(const DisenoBusquedaParte& diseno)
{
    // The dialog has a parent that could destroy it while exec runs, so the pointer is tested
    // again before it is used or deleted.
    QPointer<FrmBuscaParte> dialogo = new FrmBuscaParte(diseno, DuenoDeDialogos());
    Actual() = dialogo;
    dialogo->exec();
    if (dialogo) {
        dialogo->Descargar();
        delete dialogo.data();
    }
}

FrmBuscaParte* FrmBuscaParte::Abierto()
{
    return Actual();
}
