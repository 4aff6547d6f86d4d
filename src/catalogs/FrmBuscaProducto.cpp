/*
 * Runs the modal product search and returns the chosen code in ParametroDialogo1, with
 * EstadoDialogo at 1 for a choice and 0 otherwise. One dialog is kept and reused: the buttons and
 * a double click only hide it, while Enter on the list or the window's close button marks it as
 * finished, and Mostrar then deletes it. Stock and prices shown depend on the user's permissions
 * and on the one-price mode, which Crear settles before the first listing. Filtrar and
 * ListarProductos refill the grid, and choosing a row records its code and may load its picture.
 */
#include "catalogs/FrmBuscaProducto.h"

#include <cmath>

#include <sql.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogs/CajasBusqueda.h"
#include "catalogs/ListaBusqueda.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/ResaltarFoco.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"
#include "documents/EntradaProductos.h"

using namespace Qt::StringLiterals;

namespace {

// Registry section of the widths, with keys "Col1" to "Col8"; the description column has no stored
// width.
const QString seccionAnchos = u"AnchoCol_BPR"_s;
const Ajuste mostrarImagen{u"MostrarImg_BPR"_s, u"Valor"_s, u"0"_s};

// The fields are read by position: 0 code, 1 name, 2 and 3 the two stock figures, 4 to 8 the
// prices, 9 the description. Reordering them breaks Existencia, Precio and ListarProductos.
const QString columnasConsulta =
    u"SELECT Codigo_producto,Nombre_producto,Existencias_producto,Verificador_producto,"
    "P1_producto,P2_producto,P3_producto,P4_producto,P5_producto,DescripcionAvanzada "
    "FROM producto"_s;

// The list's columns 1 to 9 as the model holds them (0 to 8); column 0, the row number, is
// the grid's fixed first column.
constexpr int columnaCodigo = 0;
// Turns a list column into a model column: the name is column 2 in the list and in the registry,
// and 1 in the model.
int Modelo(int columna)
{
    return columna - 1;
}

// Widths, in twips, of columns 1 to 9 before the registry says otherwise.
constexpr double anchosIniciales[] = {1500, 3900, 800, 1100, 1100, 1100, 1100, 1100, 3000};

// Holds the one dialog between showings and becomes null by itself when that dialog is destroyed.
QPointer<FrmBuscaProducto>& Unico()
{
    static QPointer<FrmBuscaProducto> unico;
    return unico;
}

// Decides whether the first price level may be seen. With no current user the answer is no.
bool VeCostos()
{
    return modModulo::UsuarioActual && modModulo::UsuarioActual->Costos != 0;
}

quint8 ExistenciasUsuario()
{
    return modModulo::UsuarioActual ? modModulo::UsuarioActual->Existencias : 0;
}

// The user's setting picks the figure: 1 gives the second stock field, 2 the sum of both, any
// other value the first. In the sum 5 and 3 give 8, but a null on either side gives an empty cell,
// not a partial total.
QVariant Existencia(const ConjuntoDatos& rs)
{
    switch (ExistenciasUsuario()) {
    case 1: return rs.Campo(3);
    case 2: {
        const QVariant primera = rs.Campo(2);
        const QVariant segunda = rs.Campo(3);
        if (primera.isNull() || segunda.isNull())
            return QVariant();
        return primera.toDouble() + segunda.toDouble();
    }
    default: return rs.Campo(2);
    }
}

// `nivel` is 1 to 5, so level 1 reads field 4 and level 5 reads field 8. A null price stays an
// empty cell instead of being formatted as zero.
QVariant Precio(const ConjuntoDatos& rs, int nivel)
{
    const QVariant valor = rs.Campo(3 + nivel);
    if (valor.isNull())
        return QVariant();
    return FormatoMoneda(valor.toDouble());
}

Columna ColumnaLista(const QString& titulo, bool numero)
{
    Columna columna;
    columna.nombre = titulo;
    columna.tipoSql = numero ? SQL_DOUBLE : SQL_VARCHAR;
    return columna;
}

QList<Columna> ColumnasLista()
{
    QList<Columna> columnas{ColumnaLista(u"Código"_s, false), ColumnaLista(u"Nombre"_s, false),
                            ColumnaLista(u"Exist."_s, true)};
    // The price headings are read from the program's settings at each call. The order must match
    // the cells filled in ListarProductos.
    for (const QString* nivel :
         {&modModulo::P1, &modModulo::P2, &modModulo::P3, &modModulo::P4, &modModulo::P5})
        columnas.append(ColumnaLista(*nivel, true));
    columnas.append(ColumnaLista(QString(), false));
    return columnas;
}

} // namespace

// The box handler needs the boxes and the grid, and must exist before Crear, whose first listing
// uses it when no product is found.
FrmBuscaProducto::FrmBuscaProducto(QWidget* parent)
    : QDialog(parent)
{
    ComoDialogo(this, parent);
    ConstruirControles();
    m_cajas = std::make_unique<CajasBusqueda>(Dato, Grid->Tabla(),
                                              [this](int indice) { return Filtrar(indice); });
    Crear();
}

FrmBuscaProducto::~FrmBuscaProducto() = default;

void FrmBuscaProducto::ConstruirControles()
{
    setObjectName(u"FrmBuscaProducto"_s);
    setWindowTitle(u"Busqueda De Productos"_s);

    auto* especificacion = new QGroupBox(u"Especificación del Producto"_s, this);
    auto* campos = new QGridLayout(especificacion);
    const QString etiquetas[] = {u"Nombre:"_s, u"Grupo:"_s, u"Tipo:"_s, u"Clase:"_s};
    for (int i = 0; i < 4; ++i) {
        Dato[i] = new QLineEdit(especificacion);
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        campos->addWidget(new QLabel(etiquetas[i], especificacion), i, 0);
        campos->addWidget(Dato[i], i, 1);
        ResaltarAlEnfocar(Dato[i]);
        Dato[i]->installEventFilter(this);
    }
    ChkMostrar = new QCheckBox(u"Mostrar Imagen"_s, especificacion);
    ChkMostrar->setObjectName(u"ChkMostrar"_s);
    campos->addWidget(ChkMostrar, 4, 1);

    Boton0 = new QLabel(this);
    Boton0->setObjectName(u"Boton0"_s);
    Boton0->setFrameShape(QFrame::Box);
    Boton0->setAlignment(Qt::AlignCenter);
    Boton0->setFixedSize(TwipsAPixelesX(*this, 2400), TwipsAPixelesY(*this, 2100));

    ListaBusqueda::Acciones acciones;
    acciones.elegir = [this](int fila) { Resaltar(fila); };
    // Enter marks the dialog as finished before hiding it, so Mostrar deletes it. A double click
    // only hides it, and the next showing finds the same list.
    acciones.alEnter = [this] {
        CerrarDefinitivamente();
        hide();
    };
    acciones.alDobleClic = [this] { hide(); };
    m_lista = new ListaBusqueda(*this, 450, std::move(acciones));
    Grid = m_lista->Grid();

    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    // Buttons in a QDialog are auto-default, so without this Enter in a box would press one of
    // them.
    for (QPushButton* boton : {CmdAceptar, CmdCancelar}) {
        boton->setAutoDefault(false);
        boton->setDefault(false);
    }

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(especificacion, 1);
    arriba->addWidget(Boton0);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addLayout(arriba);
    disposicion->addWidget(Grid, 1);
    disposicion->addLayout(botones);
    resize(TwipsAPixelesX(*this, 11500), TwipsAPixelesY(*this, 7800));

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmBuscaProducto::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmBuscaProducto::CmdCancelar_Click);
}

void FrmBuscaProducto::Crear()
{
    // The columns first, so widths can be given before any product is read.
    Grid->Mostrar(ConjuntoDatos::Desde(ColumnasLista(), {}));
    Registro registro;
    // Column 9 is left out of the loop because its width is never stored; it starts at its default
    // each time the dialog is made.
    for (int columna = 1; columna <= 8; ++columna)
        Grid->PonerAnchoColumna(Modelo(columna),
                                ListaBusqueda::AnchoGuardado(seccionAnchos, columna)
                                    .value_or(anchosIniciales[columna - 1]));
    Grid->PonerAnchoColumna(Modelo(9), anchosIniciales[8]);
    ChkMostrar->setChecked(registro.GetSetting(mostrarImagen) == u"1"_s);

    // Stays empty when the setting is missing or is not a number, which is different from a width
    // of 0.
    std::optional<double> anchoPrecio;
    if (const std::optional<QString> valor = BuscarDato(u"BPAnchoPrecio"_s)) {
        bool ok = false;
        const double ancho = valor->trimmed().toDouble(&ok);
        if (ok)
            anchoPrecio = ancho;
    }
    // Copied once, so later listings and the saving of widths use the same mode as the columns
    // prepared here.
    AuxMostrar1Precio = modModulo::MostrarSolo1Precio;
    const bool costos = VeCostos();
    if (AuxMostrar1Precio == 1) {
        // A reference, so the correction also changes the global: a level of 0 or 7 becomes 5
        // there too.
        double& nivel = modModulo::ValorDialogo;
        if (nivel < 1 || nivel > 5)
            nivel = 5;
        // Zero means that no price is shown. Level 2 gives 2, while 2.5 gives 0, as does level 1
        // for a user without the cost permission. With 0, the loop below matches no level column,
        // since 3 + 0 is the stock column, and it hides all five prices.
        m_nivel = nivel == std::floor(nivel) ? int(nivel) : 0;
        if (m_nivel == 1 && !costos)
            m_nivel = 0;
        // Without a width to give it, the level's column keeps the one it has.
        for (int columna = 4; columna <= 8; ++columna)
            if (columna != 3 + m_nivel || anchoPrecio)
                Grid->PonerAnchoColumna(Modelo(columna), 0);
        if (m_nivel && anchoPrecio)
            Grid->PonerAnchoColumna(Modelo(3 + m_nivel), std::round(*anchoPrecio));
    } else if (!costos) {
        // When all the levels are shown, a user without the cost permission loses only the first
        // one.
        Grid->PonerAnchoColumna(Modelo(4), 0);
    }
    Grid->AplicarDisenoGrilla();

    // Must follow the choice of mode and level, which decide the price cells that get filled.
    ListarProductos(columnasConsulta + u" ORDER BY Nombre_producto LIMIT 50"_s);
    modModulo::ParametroDialogo1 = QString();
}

bool FrmBuscaProducto::ListarProductos(const QString& sql, const QVariantList& valores)
{
    std::optional<ConjuntoDatos> consulta = ListaBusqueda::Consultar(sql, valores);
    // Nothing found: the grid keeps its earlier rows, the handler is told to go back to the name
    // box, and false reports the failure to Filtrar.
    if (!consulta) {
        m_cajas->VolverANombre();
        return false;
    }
    ConjuntoDatos& rs = *consulta;
    const bool costos = VeCostos();
    QList<QVariantList> filas;
    filas.reserve(rs.NumeroRegistros());
    for (rs.MoverPrimero(); !rs.Eof(); rs.MoverSiguiente()) {
        // Cells not filled below stay null. A price the user may not see is therefore absent from
        // the model, not merely in a column of width 0 that could be widened.
        QVariantList fila(9);
        fila[Modelo(1)] = rs.Campo(0);
        fila[Modelo(2)] = rs.Campo(1);
        fila[Modelo(3)] = Existencia(rs);
        if (AuxMostrar1Precio == 1) {
            if (m_nivel)
                fila[Modelo(3 + m_nivel)] = Precio(rs, m_nivel);
        } else {
            // Starts at level 2 without the cost permission, leaving the cell of level 1 empty.
            for (int nivel = costos ? 1 : 2; nivel <= 5; ++nivel)
                fila[Modelo(3 + nivel)] = Precio(rs, nivel);
        }
        fila[Modelo(9)] = rs.Campo(9);
        filas.append(std::move(fila));
    }
    // The grid keeps its current cell on the first product, without highlighting it.
    m_lista->Mostrar(ColumnasLista(), std::move(filas));
    return true;
}

bool FrmBuscaProducto::Filtrar(int indice)
{
    // One entry for each box, in the order of the boxes. A text in the first is looked for in the
    // name, the code, the barcode and the description; the others search one column each.
    static const std::array<QStringList, 4> campos{
        QStringList{u"Nombre_producto"_s, u"Codigo_producto"_s, u"C_barras_producto"_s,
                    u"DescripcionAvanzada"_s},
        QStringList{u"Grupo_producto"_s},
        QStringList{u"Tipo_producto"_s},
        QStringList{u"Clase_producto"_s},
    };
    QVariantList valores;
    const std::optional<QString> condicion =
        ListaBusqueda::Condicion(Dato, indice, campos, false, valores);
    // With no condition to apply, the current list stays and the departure from the box is
    // accepted.
    if (!condicion)
        return true;
    return ListarProductos(
        columnasConsulta + u" WHERE "_s + *condicion + u" ORDER BY Nombre_producto"_s, valores);
}

QModelIndex FrmBuscaProducto::CeldaResaltada() const
{
    return m_lista->CeldaResaltada();
}

void FrmBuscaProducto::Resaltar(int fila)
{
    const QString codigo = m_lista->Texto(fila, columnaCodigo);
    modModulo::ParametroDialogo1 = codigo;
    // Cleared before anything is loaded, so a product without a picture does not keep the previous
    // one's.
    Boton0->clear();
    if (!ChkMostrar->isChecked())
        return;
    MostrarImagen(codigo);
}

// Each early return leaves the label blank: no connection, no stored picture, empty data, or bytes
// that QPixmap cannot decode.
void FrmBuscaProducto::MostrarImagen(const QString& codigo)
{
    if (!modModulo::Conexion)
        return;
    // Shown from memory: no work file another window or copy of the program could read
    // half-written.
    const std::optional<QByteArray> imagen = EntradaProductos(*modModulo::Conexion).Imagen(codigo);
    if (!imagen || imagen->isEmpty())
        return;
    QPixmap foto;
    if (!foto.loadFromData(*imagen))
        return;
    // Only larger pictures are scaled, keeping their proportions: 320 by 140 in a label of 160 by
    // 140 becomes 160 by 70. Smaller ones keep their size.
    if (foto.width() > Boton0->width() || foto.height() > Boton0->height())
        foto = foto.scaled(Boton0->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Boton0->setPixmap(foto);
}

void FrmBuscaProducto::CmdAceptar_Click()
{
    // A single product is taken without being selected. Otherwise the code and the flag stay as
    // they were, and hideEvent turns a flag other than 1 into 0.
    if (m_lista->Filas() == 1) {
        modModulo::ParametroDialogo1 = m_lista->Texto(0, columnaCodigo);
        modModulo::EstadoDialogo = 1;
    }
    hide();
}

void FrmBuscaProducto::CmdCancelar_Click()
{
    // ParametroDialogo1 may still hold a visited product, so the caller has to look at the flag
    // first.
    modModulo::EstadoDialogo = 0;
    hide();
}

void FrmBuscaProducto::reject()
{
    CmdCancelar_Click();
}

// Saves the settings and marks the dialog as finished, but neither hides nor deletes it; that is
// left to the callers and to Mostrar. A second call does nothing.
void FrmBuscaProducto::CerrarDefinitivamente()
{
    if (m_descargado)
        return;
    m_descargado = true;
    // Columns hidden by the price mode or by the user's permission keep the widths the user
    // gave them: a zero stored here would hide them from every later user of the station.
    Registro registro;
    const bool costos = VeCostos();
    // In one-price mode only the code, name and stock widths are saved, because Crear set the
    // price columns to widths that are not the user's.
    const int ultima = AuxMostrar1Precio == 1 ? 3 : 8;
    for (int columna = 1; columna <= ultima; ++columna) {
        if (columna == 4 && !costos)
            continue;
        registro.SaveSetting(seccionAnchos, u"Col"_s + QString::number(columna),
                             QString::number(qRound(Grid->AnchoColumna(Modelo(columna)))));
    }
    registro.SaveSetting(mostrarImagen, ChkMostrar->isChecked() ? u"1"_s : u"0"_s);
    if (modModulo::EstadoDialogo != 1)
        modModulo::EstadoDialogo = 0;
}

void FrmBuscaProducto::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    Dato[0]->setFocus(Qt::OtherFocusReason);
}

// Runs for every way of hiding the dialog, so the flag is settled even when it is kept for reuse.
void FrmBuscaProducto::hideEvent(QHideEvent* evento)
{
    if (modModulo::EstadoDialogo != 1)
        modModulo::EstadoDialogo = 0;
    QDialog::hideEvent(evento);
}

void FrmBuscaProducto::closeEvent(QCloseEvent* evento)
{
    // The window's close button unloads it, as Enter on the list does.
    CerrarDefinitivamente();
    // Hiding the dialog ends the loop of exec, after which Mostrar sees the mark and deletes it.
    evento->accept();
    hide();
}

bool FrmBuscaProducto::eventFilter(QObject* objeto, QEvent* evento)
{
    // The filter is installed on the boxes before the handler is created, so events can arrive
    // while it is still null.
    if (m_cajas)
        if (const std::optional<bool> tomado = m_cajas->Evento(objeto, evento))
            return *tomado;
    return QDialog::eventFilter(objeto, evento);
}

void FrmBuscaProducto::Mostrar()
{
    // A reference to the shared pointer: a deletion during or after the loop empties it, and the
    // next call makes a new dialog. A reused one keeps its boxes, its list and the price mode it
    // was made with.
    QPointer<FrmBuscaProducto>& unico = Unico();
    if (!unico)
        unico = new FrmBuscaProducto(DuenoDeDialogos());
    else
        ComoDialogo(unico);
    unico->exec();
    if (unico && unico->m_descargado)
        delete unico.data();
}

FrmBuscaProducto* FrmBuscaProducto::Abierto()
{
    return Unico();
}

void FrmBuscaProducto::Descargar()
{
    QPointer<FrmBuscaProducto>& unico = Unico();
    if (!unico)
        return;
    unico->CerrarDefinitivamente();
    // Deleting a visible dialog here would destroy it while its own exec is still running.
    if (unico->isVisible())
        unico->hide(); // `Mostrar` lets it go once its modal loop has ended
    else
        delete unico.data();
}
