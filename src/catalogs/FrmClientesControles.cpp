/*
 * Lays out the customer window's widgets and drives its strip of three tabs while it is in use.
 * ConstruirControles works in a fixed order: boxes, combos and the list grid come first and are
 * kept in Dato and the named members, and the Enter chain and the tab order are then built from
 * those pointers. m_ordenTab holds the tab order without the strip, and OrdenTab inserts the strip
 * at one of two places. TabStrip2_Click swaps the pages, while eventFilter sends keys typed on the
 * strip into the page and moves the strip's place when it loses the focus.
 */
#include "catalogs/FrmClientes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include "catalogs/RanurasImagen.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/Twips.h"

// The customer window's controls: where they stand, the tab strip and its pages, the Enter
// chain and the tab order.

using namespace Qt::StringLiterals;

namespace {

using enum FrmClientes::IndiceDato;

// The tab strip's places in the tab order: chosen first tab, and after leaving it.
constexpr int lugarPrimerTab = 15;
// Both are positions, counted from 0, in the 32 controls of m_ordenTab: 15 puts the strip between
// TxtNoCuenta and CmdCapturaHuella, 25 puts it between the puntos field and Fecha. Adding a
// control to that list shifts them.
constexpr int lugarFueraTab = 25;

// One labelled text box. `indice` is at once the slot in Dato, the number in the object name and
// the key given to m_enlace, so two rows must not share one.
struct DefinicionCampo
{
    int indice;
    const char16_t* rotulo;
    int limite; // 0: none
};

// The general frame's fields, in their order on the window.
const DefinicionCampo camposGenerales[] = {
    {codigo, u"Código:", 20},      {nombre, u"Nombre:", 70},
    {calle, u"Domicilio:", 70},    {numero, u"No. :", 0},
    {interior, u"Int. :", 5},      {entreCalles, u"Entre Calles:", 80},
    {colonia, u"Colonia:", 30},    {delegacion, u"Delegación:", 30},
    {cp, u"C. P. :", 5},           {correo, u"Correo E. :", 50},
    {ciudad, u"Ciudad:", 30},      {estado, u"Estado. :", 20},
    {telefono, u"Telefono:", 15},  {rfc, u"R. F. C. :", 15},
    {regIeps, u"Reg. Ieps :", 15},
};
// Table order is row order. Fecha gets the row after these by hand, being a date box and not a
// line edit.
const DefinicionCampo camposEstadisticas[] = {
    {credito, u"Crédito :  $", 0},
    {ejercido, u"Ejercido :  $", 0},
    {record, u"Record :  $", 0},
    {puntos, u"Puntos :", 0},
};
const DefinicionCampo camposProduccion[] = {
    {aumento, u"Porcentaje de aumento sugerido en un Pedido:", 0},
    {ventas, u"Porcentaje de Venta Efectiva para conceder aumento sugerido:", 0},
};

QGroupBox* Marco(const QString& titulo, QWidget* padre, const QString& nombre)
{
    auto* marco = new QGroupBox(titulo, padre);
    marco->setObjectName(nombre);
    marco->setStyleSheet(u"QGroupBox { color: #0000C0; }"_s);
    return marco;
}

QLabel* Rotulo(const QString& texto)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return etiqueta;
}

} // namespace

void FrmClientes::ConstruirControles()
{
    const auto twx = [this](double t) { return TwipsAPixelesX(*this, t); };
    const auto twy = [this](double t) { return TwipsAPixelesY(*this, t); };
    // All four measures are in twips and relative to the control's parent, so a page's contents
    // count from the page's corner and not the window's.
    const auto lugar = [&](QWidget* control, int x, int y, int ancho, int alto) {
        control->setGeometry(twx(x), twy(y), twx(ancho), twy(alto));
    };
    // A limit of 0 leaves Qt's own maximum length. The box is born without a parent; the layout it
    // is then added to gives it one, and with it an owner.
    const auto crear = [this](const DefinicionCampo& campo) {
        auto* caja = new QLineEdit;
        caja->setObjectName(u"Dato%1"_s.arg(campo.indice));
        if (campo.limite > 0)
            caja->setMaxLength(campo.limite);
        Dato[campo.indice] = caja;
        m_enlace->AgregarDato(campo.indice, caja);
        return caja;
    };
    // NoInsert keeps a text typed into an editable combo from becoming a new entry of its list.
    const auto combo = [](const QString& nombre, bool editable) {
        auto* caja = new QComboBox;
        caja->setObjectName(nombre);
        caja->setEditable(editable);
        caja->setInsertPolicy(QComboBox::NoInsert);
        return caja;
    };

    QGroupBox* general = Marco(u"Datos Generales del Cliente"_s, this, u"Frame1"_s);
    lugar(general, 1920, 120, 5535, 4935);
    auto* rejilla = new QGridLayout(general);
    rejilla->setVerticalSpacing(1);
    int fila = 0;
    // Label and box share a row, so `fila` goes up with the box, after the label has used it.
    for (const DefinicionCampo& campo : camposGenerales) {
        QLineEdit* caja = crear(campo);
        QLabel* etiqueta = Rotulo(QString::fromUtf16(campo.rotulo));
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(caja, fila++, 1);
        if (campo.indice == numero || campo.indice == interior) {
            // Kept for the grid's address, never shown.
            caja->hide();
            etiqueta->hide();
        }
    }
    // Editable, so a text outside the entries of FormasPago can be typed.
    CmbFormaPago = combo(u"CmbFormaPago"_s, true);
    CmbFormaPago->addItems(FormasPago());
    rejilla->addWidget(CmbFormaPago, fila++, 1);
    TxtNoCuenta = new QLineEdit;
    TxtNoCuenta->setObjectName(u"TxtNoCuenta"_s);
    TxtNoCuenta->setMaxLength(15);
    rejilla->addWidget(Rotulo(u"No. Cuenta:"_s), fila, 0);
    rejilla->addWidget(TxtNoCuenta, fila++, 1);
    CmdCapturaHuella = new QPushButton(u"Capturar Huella"_s);
    CmdCapturaHuella->setObjectName(u"CmdCapturaHuella"_s);
    CmdCapturaHuella->setAutoDefault(false);
    rejilla->addWidget(CmdCapturaHuella, fila++, 1, Qt::AlignRight);
    // `fila` is now the empty row under the button; it takes the spare height and keeps the rows
    // above packed together.
    rejilla->setRowStretch(fila, 1);

    // A QTabBar has no pages of its own. Pagina holds three siblings laid over one another, and
    // TabStrip2_Click decides which of them shows.
    TabStrip2 = new QTabBar(this);
    TabStrip2->setObjectName(u"TabStrip2"_s);
    for (const QString& tab : {u"Clasificacion"_s, u"Imagenes"_s, u"Distribucion"_s})
        TabStrip2->addTab(tab);
    lugar(TabStrip2, 7560, 120, 6015, 360);
    TabStrip2->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        // The first page is a plain widget because it carries two frames itself; the others are
        // frames, named Frame1_2 and Frame1_3.
        Pagina[i] = i == 0 ? new QWidget(this)
                           : Marco(i == 1 ? u"Imagenes del Cliente"_s : u"Opciones de Produccion"_s,
                                   this, u"Frame1_%1"_s.arg(i + 1));
        lugar(Pagina[i], 7680, 480, 5775, 4455);
    }

    // Page 1: classification above, statistics below.
    QGroupBox* clasificacion = Marco(u"Clasificación del Cliente"_s, Pagina[0], u"Frame2"_s);
    QGroupBox* estadisticas = Marco(u"Estadísticas del Cliente"_s, Pagina[0], u"Frame3"_s);
    // The two frames fill the page's 4455 twips: 2295 for the upper one, a gap of 45, and 2115
    // from 2340 down.
    clasificacion->setGeometry(0, 0, twx(5775), twy(2295));
    estadisticas->setGeometry(0, twy(2340), twx(5775), twy(2115));
    auto* rejillaClas = new QGridLayout(clasificacion);
    rejillaClas->setVerticalSpacing(1);
    CmbVendedor = combo(u"CmbVendedor"_s, false);
    CmbRuta = combo(u"CmbRuta"_s, false);
    CmbCondPago = combo(u"CmbCondPago"_s, false);
    CmbStatus = combo(u"CmbStatus"_s, false);
    CmbStatus->addItems(EntradasActividad());
    fila = 0;
    for (const auto& [rotulo, lista] :
         {std::pair{u"Vendedor :"_s, CmbVendedor}, std::pair{u"Ruta :"_s, CmbRuta},
          std::pair{u"Cond. Pago :"_s, CmbCondPago}, std::pair{u"Status :"_s, CmbStatus}}) {
        rejillaClas->addWidget(Rotulo(rotulo), fila, 0);
        rejillaClas->addWidget(lista, fila++, 1);
    }
    rejillaClas->addWidget(Rotulo(u"Observaciones:"_s), fila, 0);
    // The label is already placed, hence the empty text here; going through crear still gives the
    // box its Dato slot and its link to m_enlace.
    rejillaClas->addWidget(crear({observaciones, u"", 0}), fila, 1);
    auto* rejillaEst = new QGridLayout(estadisticas);
    rejillaEst->setVerticalSpacing(1);
    fila = 0;
    for (const DefinicionCampo& campo : camposEstadisticas) {
        QLineEdit* caja = crear(campo);
        caja->setAlignment(Qt::AlignRight);
        rejillaEst->addWidget(Rotulo(QString::fromUtf16(campo.rotulo)), fila, 0);
        rejillaEst->addWidget(caja, fila++, 1);
    }
    Fecha = new QDateEdit;
    Fecha->setObjectName(u"Fecha"_s);
    Fecha->setCalendarPopup(true);
    rejillaEst->addWidget(Rotulo(u"Fecha Ult. Compra:"_s), fila, 0);
    rejillaEst->addWidget(Fecha, fila, 1);

    // The cast holds because page 1 was made by Marco. The call must come before the chains below,
    // which read the controls it puts in Imagenes.
    ConstruirImagenes(static_cast<QGroupBox*>(Pagina[1]));

    auto* rejillaProd = new QGridLayout(Pagina[2]);
    fila = 0;
    for (const DefinicionCampo& campo : camposProduccion) {
        QLineEdit* caja = crear(campo);
        caja->setAlignment(Qt::AlignRight);
        caja->setText(u"1"_s);
        auto* etiqueta = new QLabel(QString::fromUtf16(campo.rotulo));
        etiqueta->setWordWrap(true);
        rejillaProd->addWidget(etiqueta, fila, 0);
        rejillaProd->addWidget(caja, fila++, 1);
    }
    rejillaProd->setRowStretch(fila, 1);

    // The code has to stay in column 1: the row handler set in CrearLista reads it from there.
    CrearLista({QString(), u"Código"_s, u"Nombre"_s, u"Domicilio"_s, u"Teléfono"_s, u"Ciudad"_s,
                u"Vendedor"_s, u"R.F.C."_s});

    // Pointers are copied here, so whatever is listed must already exist. The order matters twice:
    // for Enter, and for the slices that make up m_ordenTab.
    const std::array<QWidget*, 24> arreglo{
        Dato[codigo],  Dato[nombre],        Dato[calle],    Dato[entreCalles],
        Dato[colonia], Dato[delegacion],    Dato[cp],       Dato[correo],
        Dato[ciudad],  Dato[estado],        Dato[telefono], Dato[rfc],
        Dato[regIeps], CmbVendedor,         CmbRuta,        CmbCondPago,
        CmbStatus,     Dato[observaciones], Dato[credito],  Dato[ejercido],
        Dato[record],  Dato[puntos],        Fecha,          Grid};
    const QList<QWidget*> cadena(arreglo.begin(), arreglo.end());
    // Enter goes from regIeps straight to CmbVendedor; the payment combo, the account box and the
    // fingerprint button are reached by Tab but are not in this chain.
    Encadenar(cadena);
    m_enlace->Enter(Dato[aumento], Dato[ventas]);
    m_enlace->Enter(Dato[ventas], Grid);
    m_enlace->Enter(Imagenes->CmbImagen, Imagenes->TxtIntervalo);
    m_enlace->Enter(Imagenes->TxtIntervalo, Imagenes->CmdEliminar);
    m_enlace->PonerRegla([this](int indice) { return Dato_LostFocus(indice); });
    // Marks which figures were edited by hand. While m_click is set, changes are not counted as
    // edits; Fecha follows the same rule below.
    m_enlace->PonerCambio([this](int indice) {
        if (m_click)
            return;
        if (indice == ejercido)
            m_editadas.Ejercido = true;
        else if (indice == puntos)
            m_editadas.Puntos = true;
    });
    connect(Fecha, &QDateEdit::dateChanged, this, [this] {
        if (!m_click)
            m_editadas.Ult_compra = true;
    });

    // The tab order follows the chain, the general frame's last controls after its fields.
    m_ordenTab = cadena.mid(0, 13);
    m_ordenTab << CmbFormaPago << TxtNoCuenta << CmdCapturaHuella;
    m_ordenTab.append(cadena.mid(13, 10));
    m_ordenTab << Imagenes->CmbImagen << Imagenes->TxtIntervalo << Imagenes->CmdEliminar
               << Dato[aumento] << Dato[ventas] << Grid;
    OrdenTab(lugarPrimerTab);

    // Connected this late because QTabBar already signals a change when its first tab is added,
    // before the pages exist. The first page therefore has to be chosen by an explicit call.
    connect(TabStrip2, &QTabBar::currentChanged, this, &FrmClientes::TabStrip2_Click);
    TabStrip2_Click(0);
    // `activated` fires on a user's choice and not on setCurrentIndex, so filling or resetting a
    // combo from code does not reach CrearEntrada.
    connect(CmbVendedor, &QComboBox::activated, this,
            [this](int indice) { CrearEntrada(vendedores, indice); });
    connect(CmbRuta, &QComboBox::activated, this,
            [this](int indice) { CrearEntrada(rutas, indice); });
    connect(CmbCondPago, &QComboBox::activated, this,
            [this](int indice) { CrearEntrada(condiciones, indice); });
    connect(CmdCapturaHuella, &QPushButton::clicked, this, &FrmClientes::CmdCapturaHuella_Click);
}

void FrmClientes::ConstruirImagenes(QGroupBox* pagina)
{
    // The builder makes the image controls on the page; three of them are then moved into a frame
    // of their own, where the grid layout takes over their placing.
    Imagenes = ConstruirImagenesCliente(pagina, DisenoImagenesCliente::Catalogo, ModoDialogo);
    QGroupBox* fuente = Marco(u"Agregar o Cambiar Imagen"_s, pagina, u"Frame1_4"_s);
    fuente->setGeometry(TwipsAPixelesX(*this, 1080), TwipsAPixelesY(*this, 3660),
                        TwipsAPixelesX(*this, 3615), TwipsAPixelesY(*this, 720));
    auto* rejilla = new QGridLayout(fuente);
    rejilla->setContentsMargins(4, 2, 4, 2);
    Imagenes->CmbImagen->setParent(fuente);
    Imagenes->TxtIntervalo->setParent(fuente);
    Imagenes->CmdEliminar->setParent(fuente);
    Imagenes->TxtIntervalo->setText(u"1"_s);
    rejilla->addWidget(Imagenes->CmbImagen, 0, 0);
    rejilla->addWidget(Rotulo(u"Intervalo :"_s), 0, 1);
    rejilla->addWidget(Imagenes->TxtIntervalo, 0, 2);
    rejilla->addWidget(Imagenes->CmdEliminar, 0, 3);
    rejilla->setColumnStretch(0, 1);
}

// Works on a copy, so m_ordenTab stays free of the strip and repeated calls do not pile up
// entries. The whole order is linked again pair by pair, and qMin turns a place past the end into
// the last one.
void FrmClientes::OrdenTab(int lugar)
{
    QList<QWidget*> orden = m_ordenTab;
    orden.insert(qMin<qsizetype>(lugar, orden.size()), TabStrip2);
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

// Returning to the first tab also undoes the place the strip was given when it lost the focus.
void FrmClientes::TabStrip2_Click(int tab)
{
    // The page left goes out of sight and cannot take the focus; the chosen one comes back.
    for (int i = 0; i < int(Pagina.size()); ++i) {
        Pagina[i]->setVisible(i == tab);
        Pagina[i]->setEnabled(i == tab);
    }
    m_tabAnterior = tab;
    if (tab == 0)
        OrdenTab(lugarPrimerTab);
}

bool FrmClientes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TabStrip2) {
        if (evento->type() == QEvent::FocusOut)
            OrdenTab(lugarFueraTab);
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            // Arrow keys carry no text and Tab's is not printable, so both go on to their usual
            // handling: changing tab and moving the focus.
            const bool escribe = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter
                || (!tecla->text().isEmpty() && tecla->text().at(0).isPrint());
            if (escribe) {
                if (TabStrip2->currentIndex() == 0)
                    CmbVendedor->setFocus(Qt::TabFocusReason);
                else if (TabStrip2->currentIndex() == 1)
                    Imagenes->CmbImagen->setFocus(Qt::TabFocusReason);
                // The key is used up here: it moves the focus but is not typed into the control
                // that receives it.
                return true;
            }
        }
    }
    // The base filter must still run, since it handles Enter on the searching fields.
    return FrmPartes::eventFilter(objeto, evento);
}
