/*
 * Collects how an amount is paid across eleven text boxes, keeps their total and balance in step,
 * and turns an accepted answer into values for the caller. `Cargar` copies the request out of the
 * `modModulo` globals into members, because the windows opened from here and the acceptance itself
 * reuse those globals. From then on the boxes' text is the store of the amounts: the event filter
 * runs `EntrarCampo` and `SalirCampo` as the focus moves, and `textChanged` runs `CambioCampo`,
 * for text set by code too. `AceptarPago` checks the boxes, leaves the results in `modModulo` and
 * `m_datos`, and must set `EstadoDialogo` to 1 before closing, or `done` turns the acceptance into
 * a rejection. `PedirYAplicar` opens its transaction only once the dialog has closed.
 */
#include "core/formapago/FrmFormaPago.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/imagenes/ImagenesPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

// Twips per pixel, used as a divisor: 1440 / 96 = 15, so the two widths below come to exactly 380
// and 806 pixels.
constexpr int PuntosPorTwip = 15; // 1440 twips per inch at 96 dots per inch
constexpr int AnchoSinTeclado = 5700 / PuntosPorTwip;
constexpr int AnchoConTeclado = 12090 / PuntosPorTwip;

const QString textoNoNumerico = u"Este campo debe ser numérico"_s;
// Shown by both refusals of a short payment in `AceptarPago`: no credit for the default customer,
// and a fingerprint that was not verified.
const QString textoNoCubre =
    u"Esta cantidad no cubre el total de la nota, en el Módulo de ABONOS podrás ingresar el "
    "respectivo abono de la nota."_s;
const QString tituloAviso = u"Aviso"_s;

const Ajuste clientePredeterminado{u"venta"_s, u"ClientePredeterminado"_s, u"000"_s};

// One row of the form. The place in the table gives the row on screen, while `indice` gives the
// box, so rows can be reordered without touching the arithmetic.
struct CampoPago
{
    // Index into `Dato` and suffix of the object names. 0 to 9 are also the positions in
    // `importes`; 10, the balance, exists on screen only.
    int indice;
    const char16_t* titulo;
};

// In the window's order, top to bottom.
constexpr CampoPago Campos[] = {
    {0, u"Efectivo :"},  {7, u"Puntos Disp.:"}, {1, u"Vale :"},   {2, u"Tarjeta :"},
    {3, u"Cheque :"},    {9, u"Depósito :"},    {4, u"Dolar :"},  {5, u"Paridad :"},
    {8, u"Descuento :"}, {6, u"Total :"},       {10, u"Saldo :"},
};

// A value read from the settings table through the executor, as loading reads it.
std::optional<QString> DatoConsultado(const QString& clave)
{
    const ConjuntoDatos rs = ConsultarDatos(u"SELECT Valor FROM dato WHERE Dato=?"_s, {clave});
    // A missing row is told apart from an empty value, so that `Cargar` can leave its defaults
    // alone: box 5 stays empty and `m_valorPuntos` stays 0.
    if (rs.Eof())
        return std::nullopt;
    return rs.Campo(0).toString();
}

// The yellow background doubles as a flag: `EntrarCampo` sets it and `SalirCampo` removes it, so a
// yellow box is one whose entry has already been handled. Changing the colour in one place only
// would break the checks that follow each `setFocus`.
bool EsAmarillo(const QLineEdit* campo)
{
    return campo->palette().color(QPalette::Base) == QColor(255, 255, 128);
}

} // namespace

FrmFormaPago::FrmFormaPago(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    ComoDialogo(this, parent);
    setObjectName(u"FrmFormaPago"_s);
    setWindowTitle(u"Forma de Pago"_s);
    // The controls come first because `Cargar` writes into them, and their signals are already
    // connected by then, so loading sets off `CambioCampo` as typing does.
    ConstruirControles();
    Cargar();
}

void FrmFormaPago::ConstruirControles()
{
    auto* fila = new QHBoxLayout(this);
    auto* izquierda = new QWidget(this);
    auto* rejilla = new QGridLayout(izquierda);
    rejilla->setContentsMargins(0, 0, 0, 0);
    LblMensaje = new QLabel(u"Indique la forma de Pago del Cliente :"_s, izquierda);
    LblMensaje->setObjectName(u"LblMensaje"_s);
    rejilla->addWidget(LblMensaje, 0, 0, 1, 3);
    int renglon = 1;
    for (const CampoPago& campo : Campos) {
        const int i = campo.indice;
        auto* titulo = new QLabel(QString::fromUtf16(campo.titulo), izquierda);
        titulo->setObjectName(u"Titulo%1"_s.arg(i));
        Dato[i] = new QLineEdit(izquierda);
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        Dato[i]->setAlignment(Qt::AlignRight);
        rejilla->addWidget(titulo, renglon, 0);
        rejilla->addWidget(Dato[i], renglon, 1);
        if (i == 0) {
            ChkUsar = new QCheckBox(u"Usar Puntos"_s, izquierda);
            ChkUsar->setObjectName(u"ChkUsar"_s);
            rejilla->addWidget(ChkUsar, renglon, 2);
        } else if (i == 7) {
            // "Puntos al ...%" beside the points box.
            LblPuntos = new QLabel(izquierda);
            LblPuntos->setObjectName(u"LblCampo8"_s);
            rejilla->addWidget(LblPuntos, renglon, 2);
        }
        ++renglon;
    }
    // Both are results: `CalcularPago` writes box 6, and the change of box 6 makes `CambioCampo`
    // write box 10.
    Dato[6]->setReadOnly(true);
    Dato[10]->setReadOnly(true);
    QPalette rojo = Dato[8]->palette();
    rojo.setColor(QPalette::Text, Qt::red);
    Dato[8]->setPalette(rojo);

    CmdCredito = new QPushButton(u"Nota Credito"_s, izquierda);
    CmdCredito->setObjectName(u"CmdCredito"_s);
    CmdCancelar = new QPushButton(u"Cancelar"_s, izquierda);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    CmdAceptar = new QPushButton(u"Aceptar"_s, izquierda);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdAceptar->setIcon(IconoAceptar());
    CmdCancelar->setIcon(IconoCancelar());
    rejilla->addWidget(CmdCredito, renglon, 2);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdCancelar);
    botones->addWidget(CmdAceptar);
    rejilla->addLayout(botones, renglon + 1, 0, 1, 3);
    fila->addWidget(izquierda);

    m_teclado = new QFrame(this);
    m_teclado->setObjectName(u"Teclado"_s);
    m_teclado->setFrameShape(QFrame::StyledPanel);
    auto* teclas = new QGridLayout(m_teclado);
    // Laid out like a numeric keypad, with 7 8 9 on top: 7 gives row 2 - 6/3 = 0, column 0; 1
    // gives row 2, column 0; 0 goes below them in row 3.
    for (int d = 0; d < 10; ++d) {
        CmdNumero[d] = new QPushButton(QString::number(d), m_teclado);
        CmdNumero[d]->setObjectName(u"CmdNumero%1"_s.arg(d));
        CmdNumero[d]->setMinimumSize(60, 48);
        if (d == 0)
            teclas->addWidget(CmdNumero[d], 3, 0);
        else
            teclas->addWidget(CmdNumero[d], 2 - (d - 1) / 3, (d - 1) % 3);
        connect(CmdNumero[d], &QPushButton::clicked, this,
                [this, d] { Tecla(QString::number(d)); });
    }
    CmdPunto = new QPushButton(u"."_s, m_teclado);
    CmdPunto->setObjectName(u"CmdPunto"_s);
    CmdSuprimir = new QPushButton(u"Supr"_s, m_teclado);
    CmdSuprimir->setObjectName(u"CmdSuprimir"_s);
    CmdPunto->setMinimumSize(60, 48);
    CmdSuprimir->setMinimumSize(60, 48);
    teclas->addWidget(CmdPunto, 3, 1);
    teclas->addWidget(CmdSuprimir, 3, 2);
    connect(CmdPunto, &QPushButton::clicked, this, [this] { Tecla(u"."_s); });
    // The empty string stands for delete in `Tecla`.
    connect(CmdSuprimir, &QPushButton::clicked, this, [this] { Tecla(QString()); });
    fila->addWidget(m_teclado);
    m_teclado->hide();

    // Tab order as the window gives it.
    QList<QWidget*> orden{Dato[0], ChkUsar, Dato[7], Dato[1], Dato[2],    Dato[3],
                          Dato[9], Dato[4], Dato[5], Dato[8], CmdCredito, Dato[6]};
    for (QPushButton* tecla : CmdNumero)
        orden << tecla;
    orden << CmdPunto << CmdSuprimir << CmdCancelar << CmdAceptar << Dato[10];
    // Each call only places one widget after another, so the pairs must be chained from the front
    // of the list to give the whole order.
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // Enter is the window's own key (it moves to accept), never a default button's.
    for (QPushButton* boton : findChildren<QPushButton*>()) {
        boton->setAutoDefault(false);
        boton->setDefault(false);
    }
    // Runs after the last control is built, since `findChildren` sees only what exists now; a
    // control added later would miss the arrow, Enter and Escape handling.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
    // `textChanged` also fires for `setText`, which is what lets one box update another. It stays
    // silent when the text is the same, and that ends the chains in which a handler rewrites its
    // own box.
    for (int i = 0; i < 11; ++i)
        connect(Dato[i], &QLineEdit::textChanged, this, [this, i] { CambioCampo(i); });
    connect(ChkUsar, &QCheckBox::clicked, this, [this] { UsarPuntos(); });
    connect(CmdCredito, &QPushButton::clicked, this, [this] { NotaCredito(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { AceptarPago(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

void FrmFormaPago::Cargar()
{
    m_cargando = true;
    m_nota.clear();
    m_saldoNota = 0;
    m_modo = modModulo::EstadoDialogo;
    // Kept apart because `AceptarPago` overwrites `ValorDialogo` with the amount paid.
    m_debido = modModulo::ValorDialogo;
    m_tipoNota = modModulo::ParametroDialogo3;
    m_folioPagado = modModulo::ParametroDialogo2;
    m_ventana = m_modo == 42 ? u"Principal"_s : u"Finanzas"_s;

    // Without a readable rate box 5 stays empty and counts as 0, so dollars add nothing to the
    // total until a rate is entered.
    if (const std::optional<QString> dolar = DatoConsultado(u"Dolar"_s))
        if (const std::optional<double> valor = LeerNumero(*dolar))
            Poner(5, *valor);
    // Needs `m_debido` set already: the change of box 8 reaches `CambioCampo`, which puts the
    // amount due less the discount into cash.
    for (int i : {1, 2, 3, 4, 8, 9})
        Poner(i, 0);

    if (const std::optional<QString> puntos = DatoConsultado(u"ValorPuntos"_s)) {
        m_valorPuntos = LeerNumero(*puntos).value_or(0);
        LblPuntos->setText(u"Puntos al "_s + *puntos + u"%"_s);
    }
    // Points become money at a percentage: 500 points at 10 are worth 500 * 10 / 100 = 50.
    // `AceptarPago` converts back the other way.
    m_puntosDisponibles = modModulo::ValorDialogo2 * m_valorPuntos / 100;
    Poner(7, m_puntosDisponibles);
    CalcularPago();

    // The exchange rate can be edited only by a user with `Configuraciones` set; with no current
    // user it is read-only.
    const bool configura =
        modModulo::UsuarioActual && modModulo::UsuarioActual->Configuraciones != 0;
    Dato[5]->setReadOnly(!configura);

    const bool teclado = BuscarDato(u"VMBotonesVisible"_s) == u"1"_s;
    m_teclado->setVisible(teclado);
    setFixedWidth(teclado ? AnchoConTeclado : AnchoSinTeclado);

    Dato[7]->setEnabled(false);
    if (m_modo == 35) {
        LblMensaje->setText(modModulo::ParametroDialogo1);
        setWindowTitle(u"En Caja:"_s);
    }
    // The Part never charges a note in these modes: one note must not pay twice.
    CmdCredito->setEnabled(m_modo != 34 && m_modo != 35 && m_modo != 423);

    m_cargando = false;
    // Set last, so that the first box entered receives the amount due. The first key or keypad
    // entry in a box turns it off, and nothing turns it on again.
    m_autoLlenado = true;
    Dato[0]->setFocus();
}

double FrmFormaPago::Valor(int indice) const
{
    // Sums therefore work with the amounts as displayed, at the precision `FormatoMoneda` leaves
    // in the text.
    return LeerNumero(Dato[indice]->text()).value_or(0);
}

void FrmFormaPago::Poner(int indice, double valor)
{
    Dato[indice]->setText(FormatoMoneda(valor));
}

int FrmFormaPago::IndiceDe(QObject* objeto) const
{
    for (int i = 0; i < 11; ++i)
        if (Dato[i] == objeto)
            return i;
    // Tells the event filter that the object is not an amount box, so focus and typing there need
    // no handling.
    return -1;
}

bool FrmFormaPago::eventFilter(QObject* objeto, QEvent* evento)
{
    const int indice = IndiceDe(objeto);
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (indice >= 0)
            EntrarCampo(indice);
        break;
    case QEvent::FocusOut:
        // While a refusal's message is up the focus moves by itself; without the guard the same
        // bad text would be refused again from inside the first refusal.
        if (indice >= 0 && !m_validando)
            SalirCampo(indice);
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
        case Qt::Key_Down: focusNextPrevChild(true); return true;
        case Qt::Key_Up: focusNextPrevChild(false); return true;
        // Enter outside the accept button only moves the focus there, which makes the box left run
        // `SalirCampo` first; a second Enter then accepts. Returning true keeps the key from the
        // control.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (objeto == CmdAceptar)
                CmdAceptar->click();
            else
                CmdAceptar->setFocus();
            return true;
        case Qt::Key_Escape: reject(); return true;
        default:
            // Only keys that carry text count. The arrows returned above, so moving with them
            // keeps the automatic filling and the amount follows the focus.
            if (indice >= 0 && !tecla->text().isEmpty() && !Dato[indice]->isReadOnly()) {
                m_autoLlenado = false;
                if (indice == 0)
                    m_efectivoTecleado = true;
            }
            break;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// While automatic filling lasts, the whole amount moves to the tender entered: with 100 due, going
// from cash to card clears cash and puts 100 in card. With points worth 30 in the voucher box and
// no discount, the box entered gets 70. The total is not recomputed here but on leaving the box.
void FrmFormaPago::EntrarCampo(int indice)
{
    const bool llenable = indice <= 4 || indice == 9;
    if (m_autoLlenado && llenable) {
        for (int i : {0, 2, 3, 4, 9})
            Poner(i, 0);
        if (!ChkUsar->isChecked())
            Poner(1, 0);
        if (m_nota.isEmpty()) {
            // With points in use the voucher already carries them: the box gets the rest
            // only, never the whole amount again.
            const double resto =
                ChkUsar->isChecked() ? std::max(m_debido - Valor(1) - Valor(8), 0.0) : m_debido;
            Poner(indice, resto);
        } else if (indice == 0) {
            // With a credit note chosen nothing is filled with the amount due; entering cash only
            // puts the note's balance back in the voucher box.
            Poner(1, m_saldoNota);
        }
    }
    // The next keypad key replaces the content instead of adding to it, as typing over the
    // selection would.
    m_reemplazar = true;
    QPalette amarillo = Dato[indice]->palette();
    amarillo.setColor(QPalette::Base, QColor(255, 255, 128));
    Dato[indice]->setPalette(amarillo);
    Dato[indice]->selectAll();
}

bool FrmFormaPago::SalirCampo(int indice)
{
    QPalette normal = Dato[indice]->palette();
    normal.setColor(QPalette::Base, palette().color(QPalette::Base));
    Dato[indice]->setPalette(normal);
    // Tapping a keypad button takes the focus from the box, so the box last left is remembered as
    // the one `Tecla` writes to.
    m_destinoTeclado = indice;
    const QString texto = Dato[indice]->text().trimmed();
    if (texto.isEmpty()) {
        Poner(indice, 0);
        return true;
    }
    const std::optional<double> valor = LeerNumero(texto);
    // A negative amount is refused like a word: no tender, rate or discount is below 0.
    if (valor && *valor >= 0) {
        Poner(indice, *valor);
        CalcularPago();
        modModulo::OmitirComando = false;
        return true;
    }
    m_validando = true;
    MsgBox(textoNoNumerico, Botones::Aceptar, Icono::Advertencia, tituloAviso);
    // The focus may have been lost to a click on accept, and that click can still arrive after the
    // message; the flag makes `AceptarPago` swallow it. A later valid box clears it.
    modModulo::OmitirComando = true;
    Dato[indice]->setFocus();
    m_validando = false;
    // `setFocus` raises no FocusIn when the focus does not really move; the missing yellow shows
    // that, and the entry is then done by hand.
    if (!EsAmarillo(Dato[indice]))
        EntrarCampo(indice);
    return false;
}

// Carries a change in one box to those that depend on it. Only points, discount and total have
// dependents; the other tenders reach the total through `SalirCampo` or `AceptarPago`.
void FrmFormaPago::CambioCampo(int indice)
{
    switch (indice) {
    case 7:
        // Points in use are paid through the voucher box and cash takes the rest. With 200 due, 50
        // available and 80 typed, box 7 falls back to 50, the voucher gets 50 and cash 150.
        if (ChkUsar->isChecked()) {
            double valor = Valor(7);
            if (valor > m_puntosDisponibles) {
                Poner(7, m_puntosDisponibles);
                valor = m_puntosDisponibles;
            }
            Poner(1, valor);
            Poner(0, m_debido - valor - Valor(8));
            CalcularPago();
        }
        break;
    case 8:
        // The discount lowers cash only until cash has been entered by hand: 100 due with a
        // discount of 10 gives 90. A discount above the amount due is cut to it, leaving cash at
        // 0.
        if (!m_efectivoTecleado) {
            double descuento = Valor(8);
            if (descuento > m_debido) {
                Poner(8, m_debido);
                descuento = m_debido;
            }
            Poner(0, m_debido - descuento);
            CalcularPago();
        }
        break;
    case 6: Poner(10, std::max(m_debido - Valor(6), 0.0)); break;
    default: break;
    }
}

void FrmFormaPago::CalcularPago()
{
    // Dollars count at the rate, and the discount counts as if it were paid: 50 cash, 10 dollars
    // at 18 and a discount of 20 make 250. Box 7 is left out because its amount is already in the
    // voucher box. Writing box 6 also refreshes the balance.
    Poner(6, Valor(0) + Valor(1) + Valor(2) + Valor(3) + Valor(4) * Valor(5) + Valor(8) + Valor(9));
}

void FrmFormaPago::UsarPuntos()
{
    const double puntos = Valor(7);
    if (ChkUsar->isChecked()) {
        Dato[7]->setEnabled(true);
        // The discount is locked while points are in use, because its handler sets cash to the
        // amount due less the discount and would ignore the points.
        Dato[8]->setEnabled(false);
        // If the points fit, they move from cash to voucher. If not, box 7 is cut and its change
        // handler makes the split: 30 due against 50 in points leaves 30 in box 7, 30 in the
        // voucher box and 0 in cash.
        if (m_debido - Valor(8) >= puntos) {
            Poner(1, Valor(1) + puntos);
            Poner(0, Valor(0) - puntos);
        } else {
            Poner(7, m_debido - Valor(8));
        }
    } else {
        Dato[7]->setEnabled(false);
        Dato[8]->setEnabled(true);
        Poner(1, Valor(1) - puntos);
        Poner(0, Valor(0) + puntos);
    }
    CalcularPago();
    Dato[0]->setFocus();
    // Covers the case where `setFocus` brought no FocusIn, such as an inactive window; a yellow
    // box that has the focus was already handled.
    if (!EsAmarillo(Dato[0]) || !Dato[0]->hasFocus())
        EntrarCampo(0);
}

void FrmFormaPago::NotaCredito()
{
    // The search window takes its mode and note type from the globals and answers in
    // `ParametroDialogo1`. Mode and folio are put back at once, before the early returns, so that
    // a search without a choice leaves them as they were.
    modModulo::EstadoDialogo = 45;
    modModulo::ParametroDialogo1 = m_tipoNota;
    RegistroVentanas::Abrir(u"FrmBuscaDocumento"_s);
    modModulo::EstadoDialogo = m_modo;
    modModulo::ParametroDialogo2 = m_folioPagado;
    const QString elegida = modModulo::ParametroDialogo1;
    // An answer that is empty or still the note type sent means that nothing was chosen; the note
    // chosen earlier, if there is one, then stays.
    if (elegida.isEmpty() || elegida == m_tipoNota || elegida == modModulo::ParametroDialogo3)
        return;
    const ConjuntoDatos rs =
        ConsultarDatos(u"SELECT Saldo_documento, Observaciones_documento FROM documento "
                       "WHERE No_documento=?"_s,
                       {elegida});
    if (rs.Eof())
        return; // no such note: nothing chosen
    m_nota = elegida;
    m_saldoNota = rs.Campo(0).toDouble();
    if (m_saldoNota <= 0)
        MsgBox(u"Esta nota de crédito ya fue aplicada en los Folios: "_s + rs.Campo(1).toString(),
               Botones::Aceptar, Icono::Advertencia, tituloAviso);
    Poner(1, m_saldoNota);
    Dato[0]->setFocus();
    if (!EsAmarillo(Dato[0]) || !Dato[0]->hasFocus())
        EntrarCampo(0);
}

// After entering a box, the keys 1, 2 and delete give "1", "12" and "1"; a delete pressed first
// empties the box. The text is set after the box has lost the focus, so `SalirCampo` does not
// check it and `AceptarPago` must.
void FrmFormaPago::Tecla(const QString& tecla)
{
    QLineEdit* destino = Dato[m_destinoTeclado];
    if (m_reemplazar) {
        destino->setText(tecla);
        m_reemplazar = false;
    } else if (tecla.isEmpty()) {
        QString texto = destino->text();
        texto.chop(1);
        destino->setText(texto);
    } else {
        destino->setText(destino->text() + tecla);
    }
    m_autoLlenado = false;
    // From here on a change of the discount no longer overwrites the cash entered.
    if (m_destinoTeclado == 0)
        m_efectivoTecleado = true;
}

// Returns the lowest box index with a bad amount, or -1. Empty boxes pass and count as 0; box 10
// is skipped because it is computed and never below 0.
int FrmFormaPago::PrimerCampoInvalido() const
{
    for (int i = 0; i < 10; ++i) {
        const QString texto = Dato[i]->text().trimmed();
        if (texto.isEmpty())
            continue;
        const std::optional<double> valor = LeerNumero(texto);
        if (!valor || *valor < 0)
            return i;
    }
    return -1;
}

void FrmFormaPago::AceptarPago()
{
    // Swallows a single click, the one that came with a refusal in `SalirCampo`; the next one is
    // taken normally.
    if (modModulo::OmitirComando) {
        modModulo::OmitirComando = false;
        return;
    }
    if (const int invalido = PrimerCampoInvalido(); invalido >= 0) {
        MsgBox(textoNoNumerico, Botones::Aceptar, Icono::Advertencia, tituloAviso);
        Dato[invalido]->setFocus();
        return;
    }
    // Keypad entries may not be in the total yet, so it is rebuilt before the amounts are read.
    CalcularPago();
    std::array<double, 10> importes{};
    for (int i = 0; i < 10; ++i)
        importes[i] = Valor(i);
    modModulo::ImportesPago = importes;
    const double debido = m_debido;
    const double total = importes[6];

    // With counter credit set to 0, the default customer must cover the whole amount. The discount
    // counts: 80 in cash and 20 of discount pass for 100 due, 80 alone does not. Mode 35 is
    // exempt.
    if (m_modo != 35 && BuscarDato(u"CreditoEnMostrador"_s) == u"0"_s
        && modModulo::ParametroDialogo4 == Registro().GetSetting(clientePredeterminado)
        && total < debido) {
        MsgBox(textoNoCubre, Botones::Aceptar, Icono::Informacion, tituloAviso);
        Dato[0]->setFocus();
        return;
    }
    if (m_modo == 42 && total < debido && BuscarDato(u"CreditoConHuella"_s) == u"1"_s) {
        // The fingerprint window uses the same two parameters for its question and its answer, so
        // they are saved, lent and restored, and the answer is read before the restore overwrites
        // it.
        const QString parametro1 = modModulo::ParametroDialogo1;
        const QString parametro2 = modModulo::ParametroDialogo2;
        modModulo::ParametroDialogo1 = modModulo::ParametroDialogo4;
        modModulo::ParametroDialogo2 = u"cliente"_s;
        // Without the fingerprint window nobody can approve: the credit is refused.
        RegistroVentanas::Abrir(u"FrmLeeHuella"_s);
        const bool verificado = modModulo::ParametroDialogo1 == u"Verificado"_s;
        modModulo::ParametroDialogo1 = parametro1;
        modModulo::ParametroDialogo2 = parametro2;
        if (!verificado) {
            MsgBox(textoNoCubre, Botones::Aceptar, Icono::Informacion, tituloAviso);
            Dato[0]->setFocus();
            return;
        }
    }

    // Negative when the payment falls short; the branches below bring it to 0 or more before
    // handing it on.
    double cambio = total - debido;
    DatosFormaPago datos;
    datos.modo = m_modo;
    datos.debido = debido;
    datos.folioPagado = m_folioPagado;
    datos.ventana = m_ventana;
    datos.cajaEstacion = modModulo::Estacion.CajaEstacion;
    datos.tipoCambio = importes[5];

    if (m_modo == 35) {
        // The amount in the box: the new period is written by `AplicarFormaPago`.
    } else if (m_modo == 34 || m_modo == 423) {
        modModulo::ParametroDialogo2 = u"0"_s;
        const Respuesta respuesta = MsgBox(u"¿Realizarás el pago de la Caja?"_s, Botones::SiNo,
                                           Icono::Pregunta, tituloAviso, Respuesta::No);
        if (respuesta == Respuesta::Si) {
            datos.pagoDeCaja = true;
            // Paid from the till there is no change, so only the discount remains in the figure
            // below. Otherwise change and discount are added: 80 in cash and 20 of discount
            // against 100 due give 0 + 20 = 20.
            cambio = 0;
        }
        modModulo::ValorDialogo = total;
        modModulo::ParametroDialogo1 = NumeroPlano(std::max(cambio + importes[8], 0.0));
    } else {
        cambio = std::max(cambio, 0.0);
        if (BuscarDato(u"DatosCheque"_s) == u"1"_s && (importes[3] > 0 || importes[9] > 0)) {
            // Tells the cheque window which kind to collect, 0 cheque or 1 deposit; with both
            // amounts present the cheque wins. The global is reused for the discount before
            // closing.
            modModulo::ValorDialogo3 = importes[3] > 0 ? 0 : 1;
            // Emptied before opening, so that a window closed without an answer cannot pass on an
            // earlier cheque.
            modModulo::ChequeCapturado.reset();
            RegistroVentanas::Abrir(u"FrmAltaCheque"_s);
            datos.cheque = modModulo::ChequeCapturado;
            modModulo::ChequeCapturado.reset();
        }
        if (!m_nota.isEmpty()) {
            // The amount applied is the smallest of the note's balance, the voucher box and the
            // amount due. A balance of 100 with 60 in the box applies 60 and asks for the reprint.
            // A balance and box of 500 against 300 due apply 300, cut the voucher to 300 and
            // report no change.
            double aplicado = m_saldoNota;
            if (importes[1] < aplicado) {
                aplicado = importes[1];
                datos.reimprimirNota = true;
            }
            if (debido < aplicado) {
                aplicado = debido;
                importes[1] = debido;
                modModulo::ImportesPago[1] = debido;
                modModulo::ParametroDialogo1 = u"0"_s;
                modModulo::ValorDialogo = debido;
            } else {
                modModulo::ParametroDialogo1 = NumeroPlano(cambio);
                modModulo::ValorDialogo = total;
            }
            datos.notaCredito = m_nota;
            datos.aplicadoNota = aplicado;
        } else {
            modModulo::ParametroDialogo1 = NumeroPlano(cambio);
            modModulo::ValorDialogo = total;
        }
        // `ValorDialogo2` arrives as the customer's points and leaves as the points used, so it is
        // read as the limit before being overwritten. 50 in money at 10 gives 50 / 10 * 100 = 500
        // points; a value of 0 per point skips the division, and 0 points are reported.
        double puntosUsados = 0;
        if (ChkUsar->isChecked() && m_valorPuntos > 0)
            // Never more points than the customer had.
            puntosUsados = std::min(Valor(7) / m_valorPuntos * 100, modModulo::ValorDialogo2);
        modModulo::ValorDialogo2 = puntosUsados;
    }
    // Copied only now because the note branch may have lowered the voucher amount.
    datos.importes = importes;
    m_datos = datos;
    modModulo::ValorDialogo3 = importes[8];
    modModulo::EstadoDialogo = 1;
    accept();
}

void FrmFormaPago::done(int resultado)
{
    // `accept` and `reject` both end here, so Escape, cancel and the window's close button leave
    // `EstadoDialogo` at 0 without code of their own.
    m_efectivoTecleado = false;
    if (resultado != QDialog::Accepted || modModulo::EstadoDialogo != 1) {
        modModulo::EstadoDialogo = 0;
        resultado = QDialog::Rejected;
    }
    QDialog::done(resultado);
}

std::optional<DatosFormaPago> FrmFormaPago::Pedir()
{
    // The constructor reads the request, so the caller must have set the `modModulo` values before
    // this. The answers are copied out before the dialog is destroyed.
    FrmFormaPago dialogo;
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.Datos();
}

bool FrmFormaPago::PedirYAplicar()
{
    const std::optional<DatosFormaPago> datos = Pedir();
    if (!datos || !modModulo::Conexion)
        return false;
    ResultadoFormaPago resultado;
    const ResultadoTransaccion hecho = EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        // The collection folio goes in empty, as this path has no collection of its own.
        return AplicarFormaPago(*modModulo::Conexion, *datos, QString(), &resultado);
    });
    if (!hecho) {
        // The accepted dialog left this at 1; it goes back to 0 so that a caller reading the
        // global does not take failed writes for a payment.
        modModulo::EstadoDialogo = 0;
        // The message from `AplicarFormaPago` comes first; the transaction's own error is shown
        // only when there is none.
        MsgBox(resultado.error.isEmpty()
                   ? u"No se pudo guardar la forma de pago: "_s + hecho.error.Mensaje
                   : resultado.error,
               Botones::Aceptar, Icono::Critico, tituloAviso);
        return false;
    }
    ConcluirFormaPago(*datos, resultado);
    return true;
}

void FrmFormaPago::paintEvent(QPaintEvent*)
{
    PintarFondoPago(*this);
}
