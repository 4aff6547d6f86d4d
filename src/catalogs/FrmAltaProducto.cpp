/*
 * Builds a five-tab form for a new product and saves it with its picture through `m_campos`, which
 * makes many of the boxes and holds the rules for them. The table `campos` drives both the layout
 * in `ConstruirControles` and the starting texts in `Abrir`, so the controls must exist before
 * `Abrir` runs. The mode found in `EstadoDialogo` on entry is kept in `m_modo` and decides what
 * follows a save: mode 11 stays open for the next product, the others close. Results go back to
 * the caller through `modModulo`.
 */
#include "catalogs/FrmAltaProducto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "catalogs/ControlesCatalogo.h"
#include "catalogs/EstiloCeros.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/SiguienteCodigo.h"
#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
const QString textoAgregar = u"Se agregará este producto nuevo, ¿deseas continuar?"_s;

// In this mode `CmdAceptar_Click` keeps the dialog open after a save. Like 18, it is also replaced
// by 0 for the picture windows.
constexpr int modoCatalogo = 11;
constexpr int modoClientes = 18;
constexpr int tabGeneral = 1;
constexpr int tabPrecios = 2;

// Which starting text `Abrir` writes into a box; the decimals come from the program's settings at
// that moment.
enum class Inicial
{
    Vacio,
    Cantidad0, // 0 with `DecCant`
    Cantidad1, // 1 with `DecCant`
    Dinero,    // 0 with `DecMoneda`
    Porcentaje,
    Cero, // "0" unformatted
};

// One row of the table below: `indice` is the box number in `Dato`, `tab` its page from 1, and a
// `limite` of 0 marks a box without a length of its own here.
struct CampoAlta
{
    int indice;
    int tab;
    QString etiqueta;
    int limite;
    Inicial inicial;
};

// The order matters. A percentage must come right after its price, as 8 after 9, because it joins
// the row laid last; entries 3, 5 and 25 are also followed by extra rows. Moving an entry moves
// those controls too.
const CampoAlta campos[] = {
    {0, 1, u"Cod. de Barras:"_s, 18, Inicial::Vacio},
    {1, 1, u"Nombre:"_s, 70, Inicial::Vacio},
    {2, 1, u"Existencias:"_s, 0, Inicial::Cantidad0},
    {3, 1, u"Exist. :"_s, 0, Inicial::Cantidad0},
    {5, 1, u"Precio 5:  $"_s, 0, Inicial::Dinero},
    {7, 2, u"Precio 1 (Costo):       $"_s, 0, Inicial::Dinero},
    {9, 2, u"Precio 2:                   $"_s, 0, Inicial::Dinero},
    {8, 2, u"%"_s, 0, Inicial::Porcentaje},
    {11, 2, u"Precio 3:                   $"_s, 0, Inicial::Dinero},
    {10, 2, u"%"_s, 0, Inicial::Porcentaje},
    {13, 2, u"Precio 4:                   $"_s, 0, Inicial::Dinero},
    {12, 2, u"%"_s, 0, Inicial::Porcentaje},
    {15, 2, u"Precio 5:                   $"_s, 0, Inicial::Dinero},
    {14, 2, u"%"_s, 0, Inicial::Porcentaje},
    {4, 4, u"U. Medida :"_s, 0, Inicial::Cantidad1},
    {6, 4, u"Cont. / Unid. :"_s, 0, Inicial::Cantidad1},
    {16, 4, u"Tipo de Unid. :"_s, 0, Inicial::Vacio},
    {17, 4, u"Ubicación :"_s, 0, Inicial::Vacio},
    {18, 4, u"Min. Seguridad :"_s, 0, Inicial::Cantidad1},
    {23, 4, u"Maximos:"_s, 0, Inicial::Cantidad1},
    {24, 4, u"Punto Reorden :"_s, 0, Inicial::Cantidad1},
    {25, 4, u"Min. Compra :"_s, 0, Inicial::Cantidad1},
    {19, 4, u"Desc. %"_s, 0, Inicial::Porcentaje},
    {20, 4, u"Puntos :"_s, 0, Inicial::Cero},
};

// Shift+Enter does not count and takes the normal path.
bool EsEnter(const QKeyEvent* tecla)
{
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
        && !tecla->modifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

// `m_modo` copies `EstadoDialogo` before any control is built, because the global is shared with
// other windows and is overwritten when this one ends.
FrmAltaProducto::FrmAltaProducto(Conexion& conexion, QWidget* parent)
    : QDialog(parent)
    , m_conexion(conexion)
    , m_modo(modModulo::EstadoDialogo)
{
    ComoDialogo(this, parent);
    setObjectName(u"FrmAltaProducto"_s);
    setWindowTitle(u"Registro Rápido de Productos"_s);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    ConstruirControles();
    // Needs the finished boxes, so it stands between building and filling them.
    m_campos->LimitarCajas();
    Abrir();
}

FrmAltaProducto::~FrmAltaProducto() = default;

void FrmAltaProducto::Mostrar()
{
    // Without an open connection no dialog is made and the globals are untouched.
    if (!modModulo::Conexion)
        return;
    FrmAltaProducto dialogo(*modModulo::Conexion, DuenoDeDialogos());
    dialogo.exec();
}

void FrmAltaProducto::ConstruirControles()
{
    // Comes first because the steps below create their boxes through `m_campos`. `m_enlace` points
    // to the binder inside it and is valid only as long as that object is.
    m_campos.emplace(*this, *this, m_conexion, ReglasProducto::Perfil::RegistroRapido, m_omitir,
                     [this](int tab) { MostrarMarco(tab); });
    m_enlace = &m_campos->Enlace();

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(u"TabStrip1"_s);
    for (const QString& tab :
         {u"General"_s, u"Precios"_s, u"Clasificaciones"_s, u"Especificaciones"_s, u"Imagenes"_s})
        TabStrip1->addTab(tab);
    TabStrip1->setFocusPolicy(Qt::NoFocus);
    // Connected once the tabs exist: adding the first one emits `currentChanged`, and the frames
    // are still null at that point.
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this](int indice) { MostrarMarco(indice + 1); });

    const QString titulos[] = {u"Datos Generales del Producto"_s, u"Precios del Producto"_s,
                               u"Clasificacion del Producto"_s, u"Especificaciones del Producto"_s,
                               u"Imagenes del Producto"_s};
    std::array<QGridLayout*, 6> rejillas{};
    std::array<int, 6> filas{};
    auto* pila = new QWidget(this);
    auto* capas = new QGridLayout(pila);
    capas->setContentsMargins(0, 0, 0, 0);
    for (int tab = 1; tab <= 5; ++tab) {
        Frame1[tab] = new QGroupBox(titulos[tab - 1], pila);
        Frame1[tab]->setObjectName(u"Frame1_%1"_s.arg(tab));
        rejillas[tab] = new QGridLayout(Frame1[tab]);
        rejillas[tab]->setVerticalSpacing(3);
        // The five pages share one grid cell and lie on top of each other; `MostrarMarco` decides
        // which is seen.
        capas->addWidget(Frame1[tab], 0, 0);
    }

    // Adds a labelled row and returns the label, so that a box and its caption can later be hidden
    // together. The control spans three columns, the room a price row needs for its percentage.
    const auto fila = [&](int tab, const QString& etiqueta, QWidget* control) {
        auto* rotulo = new QLabel(etiqueta, Frame1[tab]);
        control->setParent(Frame1[tab]);
        rejillas[tab]->addWidget(rotulo, filas[tab], 0);
        rejillas[tab]->addWidget(control, filas[tab], 1, 1, 3);
        ++filas[tab];
        return rotulo;
    };
    // Wraps `fila` for one tab, in the form the builders of `m_campos` call. It refers to a local
    // of this method, so it must not be kept beyond it.
    const auto enTab = [&](int tab) {
        return [&fila, tab](const QString& etiqueta, QWidget* control) {
            fila(tab, etiqueta, control);
        };
    };

    CmbCodigo = ListaCatalogo(this, u"CmbCodigo"_s, true);
    fila(1, u"Código:"_s, CmbCodigo);
    m_enlace->AgregarControl(ReglasProducto::CmbCodigo, CmbCodigo);
    // After the binder's filter, so this one sees Enter first, wherever the key arrives.
    CmbCodigo->installEventFilter(this);
    CmbCodigo->lineEdit()->installEventFilter(this);

    for (const CampoAlta& campo : campos) {
        QWidget* caja =
            m_campos->CrearDato(campo.indice, campo.limite, fontMetrics().lineSpacing() * 3);

        // On the price tab the even boxes 8, 10, 12 and 14 are percentages, each belonging to the
        // price numbered one higher.
        const bool porcentaje =
            campo.tab == tabPrecios && campo.indice % 2 == 0 && campo.indice != 0;
        if (porcentaje) {
            // Beside its price: the markup, "%", and for prices 2 to 4 the threshold.
            const int renglon = filas[tabPrecios] - 1;
            caja->setParent(Frame1[tabPrecios]);
            // The price was laid across three columns; it is taken out and put back in one, which
            // frees columns 2 to 4 for the percentage, its sign and the threshold.
            rejillas[tabPrecios]->removeWidget(Dato[campo.indice + 1]);
            rejillas[tabPrecios]->addWidget(Dato[campo.indice + 1], renglon, 1);
            rejillas[tabPrecios]->addWidget(caja, renglon, 2);
            EtiquetaDato[campo.indice] = new QLabel(campo.etiqueta, Frame1[tabPrecios]);
            rejillas[tabPrecios]->addWidget(EtiquetaDato[campo.indice], renglon, 3);
            // Boxes 8, 10 and 12 give the threshold numbers 0, 1 and 2, as in 12 / 2 - 4 = 2. Box
            // 14 has none.
            if (campo.indice <= 12) {
                rejillas[tabPrecios]->addWidget(
                    m_campos->CrearOtorgar(campo.indice / 2 - 4, Frame1[tabPrecios]), renglon, 4);
            }
        } else {
            EtiquetaDato[campo.indice] = fila(campo.tab, campo.etiqueta, caja);
        }

        // These controls are not numbered boxes, so they are hung on the entry they must follow on
        // screen.
        if (campo.indice == 3)
            m_campos->CrearImpuestos(enTab(1));
        else if (campo.indice == 5)
            fila(1, QString(), m_campos->CrearFracciones());
        else if (campo.indice == 25)
            fila(4, u"Ofertado:"_s, m_campos->CrearOfertado());
    }
    fila(4, u"Descripcion Avanzada:"_s,
         m_campos->CrearDescripcion(fontMetrics().lineSpacing() * 4));

    CmbCategoria = ListaCatalogo(this, u"CmbCategoria"_s, true);
    fila(3, u"Categoria:"_s, CmbCategoria);
    m_campos->CrearClasificaciones(enTab(3));

    ConstruirImagenes(Frame1[5]);
    // `filas[tab]` is now the first unused row; stretching it keeps the rows above together at the
    // top.
    for (int tab = 1; tab <= 5; ++tab)
        rejillas[tab]->setRowStretch(filas[tab], 1);

    // Made after the boxes that use it, so it is deleted after them.
    m_estiloCeros = new EstiloCeros;
    // `QWidget::setStyle` does not take ownership, so the dialog has to own the style.
    m_estiloCeros->setParent(this);

    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    // Enter moves between the boxes: no button is the default one. Esc still cancels.
    for (QPushButton* boton : {CmdAceptar, CmdCancelar}) {
        boton->setAutoDefault(false);
        boton->setDefault(false);
    }
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmAltaProducto::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Every page in the same place, the strip and the pile as large as the largest page.
    QSize mayor;
    for (int tab = 1; tab <= 5; ++tab)
        mayor = mayor.expandedTo(Frame1[tab]->sizeHint());
    pila->setFixedSize(mayor);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* general = new QVBoxLayout(this);
    general->addWidget(TabStrip1);
    general->addWidget(pila);
    general->addLayout(botones);
    // The window follows the size its layout asks for and cannot be resized by hand.
    general->setSizeConstraint(QLayout::SetFixedSize);

    MostrarMarco(tabGeneral);
}

// Lays out the thumbnails, the large view and the source frame on the last page, and gives the
// slots their capture window.
void FrmAltaProducto::ConstruirImagenes(QGroupBox* marco)
{
    // The viewer and the capture window take any mode but 11 and 18 as this dialog's.
    const qint16 modoImagenes =
        m_modo == modoCatalogo || m_modo == modoClientes ? 0 : qint16(m_modo);
    // In mode 11 or 18 the slots receive 0; a mode of 5 would pass unchanged. The next call is
    // given the entry mode as it is.
    Imagenes = new RanurasImagen(marco, modoImagenes);
    Imagenes->PonerModoAlVolver(qint16(m_modo));
    Imagenes->PonerCaptura(
        [this](RanurasImagen& ranuras) { FrmCapturaImagen::Mostrar(ranuras, this); });

    auto* rejilla = qobject_cast<QGridLayout*>(marco->layout());
    auto* miniaturas = new QHBoxLayout;
    miniaturas->setSpacing(4);
    // The slots are numbered from 1 up to and including `ranuras`.
    for (int i = 1; i <= RanurasImagen::ranuras; ++i) {
        Imagenes->Img1[i]->setFixedSize(56, 56);
        miniaturas->addWidget(Imagenes->Img1[i]);
    }
    miniaturas->addStretch(1);
    rejilla->addLayout(miniaturas, 0, 0, 1, 2);
    Imagenes->Img2->setFixedSize(150, 170);
    Imagenes->Img2->setFrameStyle(QFrame::Box | QFrame::Plain);
    rejilla->addWidget(Imagenes->Img2, 1, 1, 2, 1);

    rejilla->addWidget(CamposProducto::MarcoAgregarImagen(*Imagenes, marco), 1, 0);
}

// Sets where Enter goes from each box. It uses pointers to the target controls, so they must all
// have been built.
void FrmAltaProducto::EncadenarEnter()
{
    const auto a = [this](int desde, QWidget* hacia) { m_enlace->Enter(Dato[desde], hacia); };
    // Boxes whose successor is the next number: 7 to 8 to 9 and on to 15 walks through prices and
    // percentages in turn. The gaps, such as 2, 4, 6 and 15, are linked separately below.
    for (int i : {0, 1, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 23, 24})
        a(i, Dato[i + 1]);
    const bool existencias = modModulo::UsuarioActual && modModulo::UsuarioActual->Existencias != 0;
    // Uses the same permission that makes `Abrir` hide box 3; without it Enter skips from 2
    // straight to the tax list, as a hidden box cannot take the focus.
    a(2, existencias ? Dato[3] : static_cast<QWidget*>(CmbIva));
    a(3, CmbIva);
    m_enlace->Enter(CmbIva, CmbIeps);
    m_enlace->Enter(CmbIeps, Dato[5]);
    a(4, Dato[6]);
    a(6, Dato[16]);
    a(25, CmbOfertado);
    m_enlace->Enter(CmbOfertado, Dato[19]);
    for (QWidget* desde : {Dato[5], Dato[15], Dato[20], static_cast<QWidget*>(CmbSubClase),
                           static_cast<QWidget*>(Imagenes->TxtIntervalo)})
        m_enlace->Enter(desde, CmdAceptar);
    m_enlace->Enter(CmbGrupo, CmbTipo);
    m_enlace->Enter(CmbTipo, CmbClase);
    m_enlace->Enter(CmbClase, CmbSubtipo);
    m_enlace->Enter(CmbSubtipo, CmbSubClase);
    m_enlace->Enter(Imagenes->CmbImagen, Imagenes->TxtIntervalo);
}

// Prepares the built form for one session: permissions, starting texts, lists, proposed code and
// cleared results, in that order.
void FrmAltaProducto::Abrir()
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    // 1.
    if (!usuario || usuario->Existencias == 0) {
        // Hidden together with its label when there is no user or the user lacks the stock
        // permission. The box still exists and gets its starting 0 below.
        Dato[3]->hide();
        EtiquetaDato[3]->hide();
    }
    EncadenarEnter();
    // 2 and 3.
    const int cant = modModulo::DecCant;
    for (const CampoAlta& campo : campos) {
        QString texto;
        switch (campo.inicial) {
        case Inicial::Vacio: break;
        case Inicial::Cantidad0: texto = FormatoNumero(0, cant); break;
        case Inicial::Cantidad1: texto = FormatoNumero(1, cant); break;
        case Inicial::Dinero: texto = FormatoNumero(0, modModulo::DecMoneda); break;
        case Inicial::Porcentaje: texto = FormatoNumero(0, modModulo::DecPorc); break;
        case Inicial::Cero: texto = u"0"_s; break;
        }
        // Written through the binder by box number, so this loop need not know which kind of
        // widget each box is.
        m_enlace->PonerTexto(campo.indice, texto);
    }
    // Must follow the loop, which has just emptied box 1; the caller's text is the name to start
    // with.
    m_enlace->PonerTexto(1, modModulo::ParametroDialogo2);
    for (QLineEdit* otorgar : TxtOtorgar)
        otorgar->setText(FormatoNumero(0, cant));
    CmbIva->setEditText(modModulo::Iva);
    CmbIeps->setEditText(modModulo::Ieps);
    if (!usuario || usuario->Costos == 0) {
        // Masked, the box keeps its true text, so the product gets the cost as typed.
        auto* costo = static_cast<QLineEdit*>(Dato[7]);
        // Box 7 was cast without a check, so it has to remain a `QLineEdit`.
        costo->setStyle(m_estiloCeros);
        costo->setEchoMode(QLineEdit::Password);
    }
    // 4.
    for (int selector = 1; selector <= 6; ++selector)
        ListarClasificaciones(selector);
    CmbCategoria->setCurrentIndex(0);
    // 5.
    ListarCodigos(u"SELECT Codigo_producto FROM producto ORDER BY Codigo_producto DESC LIMIT 1"_s);
    // `ListarCodigos` has left the highest code as the one entry with no selection. It is replaced
    // by its successor, which is then selected and so becomes the text. With no products the code
    // stays empty.
    if (CmbCodigo->count() > 0) {
        CmbCodigo->setItemText(0, SiguienteCodigo(CmbCodigo->itemText(0)));
        CmbCodigo->setCurrentIndex(0);
    }
    // 6.
    CmbOfertado->setCurrentIndex(0);
    if (const std::optional<QString> intervalo = BuscarDato(u"IntervaloFotos"_s))
        Imagenes->TxtIntervalo->setText(*intervalo);
    // 7.
    modModulo::ValorDialogo2 = 0;
    modModulo::ParametroDialogo1.clear();
    // Stands last, after the starting texts have been put in.
    m_enlace->DejarDeEscribir();
}

// Fills the code list from the first column of `sql` without touching what the user typed. A
// failed query or one without rows returns early and leaves the earlier entries in place.
void FrmAltaProducto::ListarCodigos(const QString& sql, const QVariantList& valores)
{
    const bool bien = EjecutarConsulta(m_conexion, m_rs, sql, valores);
    if (!bien || m_rs.Eof()) {
        m_rs.Cerrar();
        return;
    }
    QStringList codigos;
    for (const QVariantList& fila : m_rs.Filas())
        codigos << fila.value(0).toString();
    // The codes are already copied, so the shared recordset can be closed before the list is
    // rebuilt.
    m_rs.Cerrar();
    const QString texto = CmbCodigo->currentText();
    // Clearing and filling would otherwise emit a run of changes for a text that ends up the same.
    const QSignalBlocker bloqueo(CmbCodigo);
    CmbCodigo->clear();
    CmbCodigo->addItems(codigos);
    // Adding entries to an empty list can select the first one; the selection is dropped and then
    // the saved text put back.
    CmbCodigo->setCurrentIndex(-1);
    CmbCodigo->setEditText(texto);
}

void FrmAltaProducto::ListarClasificaciones(int selector)
{
    m_campos->ListarClasificaciones(selector, 0, true, false);
}

// Lists the codes containing the typed text, then moves to the bar code and offers the code there.
// An empty code skips the search but not the move.
void FrmAltaProducto::CmbCodigo_Enter()
{
    const QString codigo = CmbCodigo->currentText();
    if (!codigo.isEmpty())
        ListarCodigos(u"SELECT Codigo_producto FROM producto WHERE Codigo_producto"_s + FormaLike
                          + u" ORDER BY Codigo_producto"_s,
                      {PatronContiene(codigo)});
    Dato[0]->setFocus(Qt::OtherFocusReason);
    // Replaces whatever box 0 held. The text is read again after the focus has moved, so a change
    // made on leaving the code box is taken too.
    m_enlace->PonerTexto(0, CmbCodigo->currentText());
}

// Shows and enables one page and hides and disables the rest, then matches the strip to it.
void FrmAltaProducto::MostrarMarco(int tab)
{
    for (int i = 1; i <= 5; ++i) {
        Frame1[i]->setVisible(i == tab);
        Frame1[i]->setEnabled(i == tab);
    }
    // Without the block, setting the tab would emit `currentChanged` and call this method a second
    // time.
    const QSignalBlocker bloqueo(TabStrip1);
    TabStrip1->setCurrentIndex(tab - 1);
}

QString FrmAltaProducto::TextoDato(int indice) const
{
    return m_enlace->Texto(indice);
}

// Checks, asks, saves and then either stays open or closes. Each early return leaves the form as
// the user filled it.
void FrmAltaProducto::CmdAceptar_Click()
{
    // Read at the start because it is published after the save and, in mode 11, serves to derive
    // the next code.
    const QString codigo = CmbCodigo->currentText();
    // 1 and 2.
    if (!m_campos->CodigoYBarrasLibres() || !m_campos->PorcentajesAscendentes())
        return;
    // 3.
    if (MsgBox(textoAgregar, Botones::SiNo, Icono::Pregunta, tituloAviso) != Respuesta::Si)
        return;
    // 4 and 5: the product and its picture, all or nothing.
    // Without a picture, or one that could not be made, no picture row is written.
    std::optional<QByteArray> foto = Imagenes->BytesParaGuardar(true);
    // Empty bytes and no bytes are made the same here, so `Crear` sees a value only when there is
    // a picture to store.
    if (foto && foto->isEmpty())
        foto.reset();
    if (!m_campos->Crear(m_campos->LeerCampos(), false, foto))
        return;
    // 6.
    modModulo::ParametroDialogo1 = codigo;
    // The name passed in has been used; left in place, it would fill the name box at the next
    // opening.
    modModulo::ParametroDialogo2.clear();
    m_campos->Reglas().Registrado();
    // 7.
    if (m_modo == modoCatalogo) {
        // Ready for the next product: this branch changes only the code, which becomes the
        // successor of the one just saved. `EstadoDialogo` is not set to 1 here.
        MostrarMarco(tabGeneral);
        CmbCodigo->setEditText(SiguienteCodigo(codigo));
        EnfocarCampo(CmbCodigo);
        return;
    }
    // Set before `accept()`, since that calls `done`, which turns values other than 1 into 0.
    modModulo::EstadoDialogo = 1;
    accept();
}

void FrmAltaProducto::done(int resultado)
{
    // The entry mode, such as 11, is thus not left behind for the caller.
    if (modModulo::EstadoDialogo != 1)
        modModulo::EstadoDialogo = 0;
    QDialog::done(resultado);
}

bool FrmAltaProducto::eventFilter(QObject* objeto, QEvent* evento)
{
    if ((objeto == CmbCodigo || objeto == CmbCodigo->lineEdit())
        && evento->type() == QEvent::KeyPress && EsEnter(static_cast<QKeyEvent*>(evento))) {
        CmbCodigo_Enter();
        // The key ends here, so the binder does not also move the focus for the same Enter.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
