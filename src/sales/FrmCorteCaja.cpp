/*
 * Runs the till's closing as a two-page wizard. The constructor builds both pages and takes the
 * till's open period, or joins a closing already under way. Page 0 collects the counts,
 * CalcularPagina1 sets them against the period's sales on page 1, and GuardarCorte stores the
 * closing in one transaction before offering the printout. The figures under review live in the
 * read-only boxes and are read back from them when saving. Closing by button, Escape or title bar
 * ends in done(), where PuedeCerrar reopens a period still in process. Dialog modes, the user, the
 * station and the connection come from modModulo.
 */
#include "sales/FrmCorteCaja.h"

#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"
#include "sales/ConteoEfectivo.h"
#include "sales/ImpresionCorte.h"

using namespace Qt::StringLiterals;

namespace {

// Registry entry of the closing's own printer, kept apart from the one shown in the main window's
// toolbar.
const Ajuste impresoraCorte{u"CorteCaja"_s, u"Impresora"_s, QString()};

// Put in modModulo::EstadoDialogo just before FrmFormaPago is asked how much cash stays in the
// till.
constexpr int modoCaja = 35;
// The states as CorteCaja::Estado returns them: saving goes on from enProceso alone, and
// PuedeCerrar reopens a closing in that same state.
constexpr int concluido = 1;
constexpr int enProceso = 2;
constexpr int maximoObservaciones = 100; // `cortecaja`.`Observaciones`

// Pages stand at left 120 twips when shown, 12000 (outside the window) when not.
constexpr int paginaVisible = 120;
constexpr int paginaOculta = 12000;
constexpr int topePagina = 120;
constexpr int altoPagina = 5880;
// The frames of both pages start at this height within the page; the review's "Total vendido"
// two rows higher, so that its Efectivo row lines up with the other columns'.
constexpr int topeMarcos = 92;
// Horizontal step between the three columns, in pixels: one frame plus a gap of 10. The second
// column starts at columna and the third at 2 * columna.
constexpr int columna = ConteoEfectivo::AnchoMarco + 10;

// These captions also hold state: CmdSiguiente_Click compares the button's text with
// textoFinalizar to choose between advancing and saving. Change a caption here, not at the button.
const QString textoSiguiente = u"&Siguiente"_s;
const QString textoFinalizar = u"&Finalizar"_s;
const QColor azulInstrucciones(0x00, 0x00, 0xC0);

// Takes a pointer to member so that one function can read different permissions of CorteCaja.
// Without a user the value is 0, which still goes through VerificarPermiso; a result other than 1
// counts as a refusal.
bool Permitido(quint8 clsPermisosDocumentos::*permiso, const QString& columna)
{
    const quint8 valor =
        modModulo::UsuarioActual ? modModulo::UsuarioActual->CorteCaja.*permiso : quint8(0);
    return VerificarPermiso(valor, columna) == 1;
}

// Guards more than printing: the same permission is asked for to join a closing in process, to go
// back to the counts and to leave the wizard before the closing is finished.
bool PuedeReimprimir()
{
    return Permitido(&clsPermisosDocumentos::Reimprimir, u"CorteCajaReimprimir"_s);
}

// The colour is set through the palette, and long texts wrap within the width the caller gives.
QLabel* Instruccion(const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::WindowText, azulInstrucciones);
    etiqueta->setPalette(paleta);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

// Starts at "0", so that LeerRevision finds a readable number in the boxes before the first
// calculation fills them.
QLineEdit* Lectura(QWidget* padre, const QString& nombre)
{
    auto* caja = new QLineEdit(u"0"_s, padre);
    caja->setObjectName(nombre);
    caja->setReadOnly(true);
    caja->setAlignment(Qt::AlignRight);
    return caja;
}

// Text that cannot be read as a number counts as 0.
double Numero(const QLineEdit* caja)
{
    return LeerNumero(caja->text()).value_or(0);
}

} // namespace

// modModulo::Conexion must be set before the dialog is built, because m_corte is bound to it here.
// The order below matters too: ConstruirControles measures from width() and height(), so the fixed
// size comes first, and Form_Load writes into the boxes, so the controls must exist.
FrmCorteCaja::FrmCorteCaja(QWidget* parent)
    : QDialog(parent)
    , m_corte(*modModulo::Conexion)
{
    setWindowTitle(u"Corte de Caja"_s);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
    ComoDialogo(this, parent);
    setFixedSize(TwipsAPixelesX(*this, 9120), TwipsAPixelesY(*this, 6960));
    ConstruirControles();
    Form_Load();
}

FrmCorteCaja::~FrmCorteCaja() = default;

// The window and the pages are measured in twips and converted, while the controls inside the
// pages are placed in pixels.
void FrmCorteCaja::ConstruirControles()
{
    const int izquierda = TwipsAPixelesX(*this, paginaVisible);
    const int tope = TwipsAPixelesY(*this, topePagina);
    const int ancho = width() - 2 * izquierda;
    // Both pages are created at the same place; MostrarPagina later moves one of them out of
    // sight.
    for (int i = 0; i < 2; ++i) {
        picOptions[i] = new QWidget(this);
        picOptions[i]->setObjectName(u"picOptions(%1)"_s.arg(i));
        picOptions[i]->setGeometry(izquierda, tope, ancho, TwipsAPixelesY(*this, altoPagina));
    }

    // Page 0.
    QWidget* p0 = picOptions[0];
    auto* anterior =
        new QGroupBox(u"1. Separa el dinero que dejaste en el corte de caja anterior"_s, p0);
    anterior->setGeometry(0, 0, ancho, 52);
    QPalette azul = anterior->palette();
    azul.setColor(QPalette::WindowText, azulInstrucciones);
    anterior->setPalette(azul);
    auto* separa = new QLabel(u"La cantidad que debes separar es de  $"_s, anterior);
    separa->setGeometry(10, 22, 260, 22);
    TxtAnteriorEnCaja = Lectura(anterior, u"TxtAnteriorEnCaja"_s);
    TxtAnteriorEnCaja->setText(u"0.00"_s);
    TxtAnteriorEnCaja->setGeometry(272, 20, 110, 22);
    Instruccion(u"2. Cuenta el Efectivo que tienes"_s, p0)
        ->setGeometry(0, topeMarcos - 22, columna - 4, 20);
    Instruccion(u"3. Indica si recibiste dinero en otras formas"_s, p0)
        ->setGeometry(columna, topeMarcos - 24, ancho - columna, 22);

    // The cash frame is placed in page coordinates, but the money frame is offset by izquierda and
    // tope, in window coordinates. It stays in place when the pages change, so the counts can be
    // seen beside the review.
    Conteo = new ConteoEfectivo(p0, this);
    Conteo->MarcoEfectivo()->move(0, topeMarcos);
    m_dineroEnCaja = Conteo->DineroEnCaja();
    m_dineroEnCaja->move(izquierda + columna, tope + topeMarcos);

    // Page 1.
    QWidget* p1 = picOptions[1];
    Instruccion(u"4. Revisa que el Total vendido sea igual al Dinero en Caja, el recuadro de "
                "Diferencias debe ser cero."_s,
                p1)
        ->setGeometry(0, 0, ancho, 34);
    auto* vendido = new QGroupBox(u"Total vendido"_s, p1);
    constexpr int fila = ConteoEfectivo::AltoFila;
    // Ten rows, starting two above the other frames. The bottoms still meet: topeMarcos - 2 * fila
    // plus ten rows equals topeMarcos plus the eight rows of the differences frame.
    vendido->setGeometry(0, topeMarcos - 2 * fila, ConteoEfectivo::AnchoMarco,
                         ConteoEfectivo::PrimeraFila + 10 * fila + 8);
    // Adds one caption and its read-only box at row f of the frame.
    const auto columnaVendido = [&](int f, const QString& etiqueta, const QString& nombre) {
        QLineEdit* caja = Lectura(vendido, nombre);
        ConteoEfectivo::Colocar(f, new QLabel(etiqueta, vendido), caja);
        return caja;
    };
    TxtVentaEfectivo = columnaVendido(0, u"Ventas Efec."_s, u"TxtVentaEfectivo"_s);
    TxtGastosEnCaja = columnaVendido(1, u"Pagos:"_s, u"TxtGastosEnCaja"_s);
    QPalette rojo = TxtGastosEnCaja->palette();
    rojo.setColor(QPalette::Text, Qt::red);
    TxtGastosEnCaja->setPalette(rojo);
    TxtEfectivo = columnaVendido(2, u"Efectivo:"_s, u"TxtEfectivo"_s);
    TxtVentaVale = columnaVendido(3, u"Vale:"_s, u"TxtVentaVale"_s);
    TxtVentaTarjeta = columnaVendido(4, u"Tarjeta:"_s, u"TxtVentaTarjeta"_s);
    TxtVentaCheque = columnaVendido(5, u"Cheque:"_s, u"TxtVentaCheque"_s);
    TxtVentaDeposito = columnaVendido(6, u"Depósitos:"_s, u"TxtVentaDeposito"_s);
    TxtVentaDineroDolar = columnaVendido(7, u"Dolar:"_s, u"TxtVentaDineroDolar"_s);
    // Row 8 is left empty to set the total apart from the amounts.
    TxtDineroTotal = columnaVendido(9, u"Total:"_s, u"TxtDineroTotal"_s);

    auto* diferencias = new QGroupBox(u"Diferencias"_s, p1);
    diferencias->setGeometry(2 * columna, topeMarcos, ConteoEfectivo::AnchoMarco,
                             ConteoEfectivo::PrimeraFila + 8 * fila + 8);
    // Same rows as the sold column without its first two, so each difference lines up with its
    // sold amount; row 6 stays empty above the total.
    const auto columnaDiferencia = [&](int f, const QString& etiqueta, const QString& nombre) {
        QLineEdit* caja = Lectura(diferencias, nombre);
        ConteoEfectivo::Colocar(f, new QLabel(etiqueta, diferencias), caja);
        return caja;
    };
    TxtDiferenciaEfectivo = columnaDiferencia(0, u"Efectivo:"_s, u"TxtDiferenciaEfectivo"_s);
    TxtDiferenciaVale = columnaDiferencia(1, u"Vale:"_s, u"TxtDiferenciaVale"_s);
    TxtDiferenciaTarjeta = columnaDiferencia(2, u"Tarjeta:"_s, u"TxtDiferenciaTarjeta"_s);
    TxtDiferenciaCheque = columnaDiferencia(3, u"Cheque:"_s, u"TxtDiferenciaCheque"_s);
    TxtDiferenciaDeposito = columnaDiferencia(4, u"Depósitos:"_s, u"TxtDiferenciaDeposito"_s);
    TxtDiferenciaDolar = columnaDiferencia(5, u"Dolar:"_s, u"TxtDiferenciaDolar"_s);
    TxtDiferenciaTotal = columnaDiferencia(7, u"Total:"_s, u"TxtDiferenciaTotal"_s);

    // The frames end at topeMarcos + PrimeraFila + 8 * fila + 8, so the 14 here leaves 6 pixels
    // below them.
    const int bajoMarcos = topeMarcos + ConteoEfectivo::PrimeraFila + 8 * fila + 14;
    Instruccion(u"5. Indica alguna observación en caso de tener diferencias en tu corte:"_s, p1)
        ->setGeometry(0, bajoMarcos, ancho, 20);
    TxtObservaciones = new QLineEdit(p1);
    TxtObservaciones->setObjectName(u"TxtObservaciones"_s);
    // GuardarCorte cuts the text to the same limit again, so a text set by other means still fits
    // the column.
    TxtObservaciones->setMaxLength(maximoObservaciones);
    TxtObservaciones->setGeometry(0, bajoMarcos + 20, ancho, 22);
    Instruccion(u"6. Da click al boton Finalizar para concluir tu corte de caja."_s, p1)
        ->setGeometry(0, bajoMarcos + 46, ancho, 20);

    // The buttons, bottom right.
    const int altoBoton = 28;
    const int anchoBoton = 88;
    const int y = height() - altoBoton - 12;
    CmdAtras = new QPushButton(u"&Atrás"_s, this);
    CmdSiguiente = new QPushButton(textoSiguiente, this);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdAtras->setObjectName(u"CmdAtras"_s);
    CmdSiguiente->setObjectName(u"CmdSiguiente"_s);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    // Placed from right to left, each button measured from the one before it with 6 pixels
    // between.
    CmdCancelar->setGeometry(width() - izquierda - anchoBoton, y, anchoBoton, altoBoton);
    CmdSiguiente->setGeometry(CmdCancelar->x() - anchoBoton - 6, y, anchoBoton, altoBoton);
    CmdAtras->setGeometry(CmdSiguiente->x() - anchoBoton - 6, y, anchoBoton, altoBoton);
    CmdAtras->setEnabled(false);
    // With autoDefault off on all three buttons, moving the focus to Atrás or Cancelar does not
    // make that one the default.
    CmdSiguiente->setDefault(true);
    CmdSiguiente->setAutoDefault(false);
    CmdAtras->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);
    connect(CmdSiguiente, &QPushButton::clicked, this, &FrmCorteCaja::CmdSiguiente_Click);
    connect(CmdAtras, &QPushButton::clicked, this, &FrmCorteCaja::CmdAtras_Click);
    // reject() reaches the overridden done(), so cancelling also passes through PuedeCerrar.
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Without this the page, which spans the full width, could cover the money frame.
    m_dineroEnCaja->raise();
    MostrarPagina(0);
    // The window sees the keys before its controls.
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// Finds the period to close. It runs inside the constructor, where the dialog cannot be rejected
// yet, so a failure sets CerrarAlActivar and leaves it to showEvent to close the window. IdCorte
// is still 0 in that case, and PuedeCerrar then lets the window go without touching a closing.
void FrmCorteCaja::Form_Load()
{
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    CerrarAlActivar = 0;
    IdCorte = 0;
    const QString caja = modModulo::Estacion.CajaEstacion;
    PeriodoCaja periodo;
    // Tomada means this wizard got the open period. Fallo is a database error. EnCurso means there
    // was no open period to take, so the till is searched for a closing in process.
    switch (m_corte.TomarAbierto(caja, periodo)) {
    case CorteCaja::Toma::Tomada: TomarPeriodo(periodo); break;
    case CorteCaja::Toma::Fallo:
        MsgBox(u"No se pudo abrir el corte de caja: "_s + m_corte.UltimoError().Mensaje);
        CerrarAlActivar = 1;
        return;
    case CorteCaja::Toma::EnCurso: {
        // No open period: a closing of this till is under way here or on another station.
        if (!m_corte.EnCurso(caja)) {
            MsgBox(u"No hay corte pendiente o lo esta realizando otro usuario"_s);
            CerrarAlActivar = 1;
            return;
        }
        if (!PuedeReimprimir()) {
            CerrarAlActivar = 1;
            return;
        }
        // Read a second time because the permission check may wait for an answer, and the closing
        // can be finished elsewhere meanwhile.
        const std::optional<PeriodoCaja> enCurso = m_corte.EnCurso(caja);
        if (!enCurso) {
            MsgBox(u"No hay corte pendiente o lo esta realizando otro usuario"_s);
            CerrarAlActivar = 1;
            return;
        }
        // From here this wizard works on the closing that was already in process.
        TomarPeriodo(*enCurso);
        break;
    }
    }
    setWindowTitle(u"Corte de Caja (Estacion: "_s + caja + u")"_s);
    ElegirImpresora();
}

// Loads the period into the form. IdCobroFinal starts one below the first charge, which denotes an
// empty range: with IdCobroInicial 501 it is 500. CalcularPagina1 replaces it with the last charge
// of the review.
void FrmCorteCaja::TomarPeriodo(const PeriodoCaja& periodo)
{
    IdCorte = periodo.Id;
    IdCobroInicial = periodo.IdCobroInicial;
    IdCobroFinal = IdCobroInicial - 1;
    Conteo->PonerTipoCambio(periodo.TipoCambio);
    TxtGastosEnCaja->setText(FormatoMoneda(periodo.GastosEnCaja));
    TxtAnteriorEnCaja->setText(FormatoMoneda(periodo.AnteriorEnCaja));
}

// Makes the closing's stored printer current, unless the main toolbar already shows that one.
void FrmCorteCaja::ElegirImpresora()
{
    ImpresoraDefault = Registro().GetSetting(impresoraCorte);
    BarrasImpresion* barras = BarrasImpresion::De(BarrasImpresion::VentanaPrincipal);
    if (barras && ImpresoraDefault == barras->Impresora())
        return;
    // A stored printer no longer installed leaves the current one.
    Impresoras::HacerActual(ImpresoraDefault);
    // Read back rather than taken from the registry, so that the toolbar shows the printer really
    // in use.
    ImpresoraDefault = Impresoras::Actual();
    if (barras)
        barras->PonerImpresora(ImpresoraDefault);
}

// Copies the toolbar's choices into the fields the printout reads. Without the main window's
// toolbars the earlier values stand, at first style 3 and one copy.
void FrmCorteCaja::PropiedadesImpresion()
{
    BarrasImpresion* barras = BarrasImpresion::De(BarrasImpresion::VentanaPrincipal);
    if (!barras)
        return;
    const int estilo = barras->Estilo();
    // Styles 1 and 2 pass unchanged; another value, such as 0, becomes 3.
    ImpresionDefault = estilo == 1 ? 1 : estilo == 2 ? 2 : 3;
    bool numero = false;
    const int copias = barras->Copias().trimmed().toInt(&numero);
    // NoCopias is a quint8, so a count outside 0 to 255 would wrap. "300" or a text that is not a
    // number keeps the previous count.
    if (numero && copias >= 0 && copias <= 255)
        NoCopias = quint8(copias);
    ImpresoraDefault = barras->Impresora();
    Impresoras::HacerActual(ImpresoraDefault);
}

// The zero timer puts off reject() until the event loop runs again, after the show is complete.
void FrmCorteCaja::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (CerrarAlActivar == 1)
        QTimer::singleShot(0, this, [this] { reject(); });
}

// Pages are moved instead of hidden. The one outside the window must also be disabled, or Tab
// could still reach its fields.
void FrmCorteCaja::MostrarPagina(int pagina)
{
    for (int i = 0; i < 2; ++i) {
        const bool visible = i == pagina;
        picOptions[i]->move(TwipsAPixelesX(*this, visible ? paginaVisible : paginaOculta),
                            picOptions[i]->y());
        picOptions[i]->setEnabled(visible);
    }
}

// Serves as both Siguiente and Finalizar, told apart by the caption. Advancing takes Paso from 0
// to 1 and calculates the review before the page is shown.
void FrmCorteCaja::CmdSiguiente_Click()
{
    // A numeric field has just refused an entry.
    if (modModulo::OmitirComando)
        return;
    if (CmdSiguiente->text() == textoFinalizar) {
        // No is the preset answer, so a stray Enter does not start the save.
        if (MsgBox(u"¿Deseas Guardar el Corte de Caja?"_s, Botones::SiNo, Icono::Pregunta,
                   u"Aviso"_s, Respuesta::No)
            == Respuesta::Si)
            GuardarCorte();
        return;
    }
    ++Paso;
    if (Paso == 1)
        CalcularPagina1();
    MostrarPagina(Paso);
    modModulo::OmitirComando = false;
}

// Builds the review: reads the counts, fetches the sales from IdCobroInicial on, and has
// CalcularRevision combine them with the figures now on page 1. If the query fails, the message is
// shown and the calculation goes on with what it has.
void FrmCorteCaja::CalcularPagina1()
{
    // GuardarCorte reads the counts again, so they are locked during the review; otherwise the
    // stored amounts could differ from the ones reviewed.
    m_dineroEnCaja->setEnabled(false);
    const ConteoCorte conteo = Conteo->Leer();
    std::optional<VentasPeriodo> ventas;
    if (!m_corte.Ventas(modModulo::Estacion.CajaEstacion, IdCobroInicial, conteo.TipoCambio,
                        ventas))
        MsgBox(m_corte.UltimoError().Mensaje);
    ConteoCorte mostrado = conteo;
    // The payments belong to the period and come from the box TomarPeriodo filled, not from the
    // count controls.
    mostrado.GastosEnCaja = Numero(TxtGastosEnCaja);
    const RevisionCorte revision =
        CalcularRevision(ventas, mostrado, LeerRevision(), IdCobroInicial, modModulo::DecMoneda);
    MostrarRevision(revision);
    IdCobroFinal = revision.IdCobroFinal;
    // The closing is stored with this moment, when the sales were read, not with the moment of
    // saving. Going back and forward again renews it.
    FechaActual = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    CmdSiguiente->setText(textoFinalizar);
    CmdAtras->setEnabled(true);
}

// Rebuilds the review from the boxes, so the save works with the amounts as displayed.
// IdCobroFinal has no box and comes from the member.
RevisionCorte FrmCorteCaja::LeerRevision() const
{
    RevisionCorte r;
    r.VentaEfectivo = Numero(TxtVentaEfectivo);
    r.Efectivo = Numero(TxtEfectivo);
    r.VentaVale = Numero(TxtVentaVale);
    r.VentaTarjeta = Numero(TxtVentaTarjeta);
    r.VentaCheque = Numero(TxtVentaCheque);
    r.VentaDeposito = Numero(TxtVentaDeposito);
    r.VentaDineroDolar = Numero(TxtVentaDineroDolar);
    r.DineroTotal = Numero(TxtDineroTotal);
    // The order must match the array in MostrarRevision, since Diferencias is addressed by
    // position: index 2 is the card in both.
    const std::array<QLineEdit*, 6> diferencias{TxtDiferenciaEfectivo, TxtDiferenciaVale,
                                                TxtDiferenciaTarjeta,  TxtDiferenciaCheque,
                                                TxtDiferenciaDeposito, TxtDiferenciaDolar};
    for (size_t i = 0; i < diferencias.size(); ++i)
        r.Diferencias[i] = Numero(diferencias[i]);
    r.DiferenciaTotal = Numero(TxtDiferenciaTotal);
    r.IdCobroFinal = IdCobroFinal;
    return r;
}

// The counterpart of LeerRevision. It leaves IdCobroFinal out; the caller stores that one itself.
void FrmCorteCaja::MostrarRevision(const RevisionCorte& r)
{
    TxtVentaEfectivo->setText(FormatoMoneda(r.VentaEfectivo));
    TxtEfectivo->setText(FormatoMoneda(r.Efectivo));
    TxtVentaVale->setText(FormatoMoneda(r.VentaVale));
    TxtVentaTarjeta->setText(FormatoMoneda(r.VentaTarjeta));
    TxtVentaCheque->setText(FormatoMoneda(r.VentaCheque));
    TxtVentaDeposito->setText(FormatoMoneda(r.VentaDeposito));
    TxtVentaDineroDolar->setText(FormatoMoneda(r.VentaDineroDolar));
    TxtDineroTotal->setText(FormatoMoneda(r.DineroTotal));
    const std::array<QLineEdit*, 6> diferencias{TxtDiferenciaEfectivo, TxtDiferenciaVale,
                                                TxtDiferenciaTarjeta,  TxtDiferenciaCheque,
                                                TxtDiferenciaDeposito, TxtDiferenciaDolar};
    for (size_t i = 0; i < diferencias.size(); ++i)
        diferencias[i]->setText(FormatoMoneda(r.Diferencias[i]));
    TxtDiferenciaTotal->setText(FormatoMoneda(r.DiferenciaTotal));
}

// The button is disabled while page 0 is shown, which keeps the unsigned Paso from wrapping from 0
// to 255.
void FrmCorteCaja::CmdAtras_Click()
{
    if (!PuedeReimprimir())
        return;
    --Paso;
    MostrarPagina(Paso);
    // Undoes what CalcularPagina1 switched: the caption, the Atrás button and the lock on the
    // counts. Siguiente then calculates afresh.
    if (Paso == 0) {
        CmdSiguiente->setText(textoSiguiente);
        CmdAtras->setEnabled(false);
        m_dineroEnCaja->setEnabled(true);
    }
}

// Saves in a fixed order: check the state, ask for the cash that stays, store in a transaction,
// then finish the payment, offer the printout and close. Leaving before the commit keeps the
// wizard open with its figures.
void FrmCorteCaja::GuardarCorte()
{
    // Another user may have finished this closing: stop before the drawer opens.
    std::optional<int> estado;
    if (!m_corte.Estado(IdCorte, estado)) {
        MsgBox(m_corte.UltimoError().Mensaje);
        return;
    }
    // A closing whose row is gone is treated like a finished one.
    if (!estado || *estado == concluido) {
        MsgBox(CorteConcluidoPorOtro);
        return;
    }
    if (*estado != enProceso) {
        MsgBox(CorteReabiertoPorOtro);
        return;
    }

    // The payment dialog takes its mode, starting value and question from these globals, so they
    // must be set before Pedir().
    modModulo::EstadoDialogo = modoCaja;
    modModulo::ValorDialogo = 0;
    modModulo::ParametroDialogo1 = u"¿Cuánto queda en Caja?"_s;
    const std::optional<DatosFormaPago> pago = FrmFormaPago::Pedir();
    // Cancelling the question stores nothing; the closing stays in process.
    if (!pago)
        return;

    const ConteoCorte conteo = Conteo->Leer();
    ConteoCorte mostrado = conteo;
    mostrado.GastosEnCaja = Numero(TxtGastosEnCaja);
    DatosCierre datos;
    datos.IdCorte = IdCorte;
    datos.NumeroCaja = modModulo::Estacion.CajaEstacion;
    datos.FechaCorte = FechaActual;
    datos.UsuarioCorte = modModulo::UsuarioActual ? modModulo::UsuarioActual->Usuario : QString();
    datos.IdCobroFinal = IdCobroFinal;
    datos.Observaciones = TxtObservaciones->text().left(maximoObservaciones);
    // Only the cash the dialog names stays in the till for the next period.
    datos.columnas =
        CalcularCierre(LeerRevision(), mostrado, pago->importes[0], modModulo::DecMoneda);
    datos.tipoCambio = conteo.TipoCambio;

    ResultadoFormaPago resultado;
    QString aviso;
    // Cerrar reports through resultado and aviso, captured by reference; both are read once the
    // transaction has ended.
    const ResultadoTransaccion hecho = EjecutarEnTransaccion(
        *modModulo::Conexion, [&] { return m_corte.Cerrar(datos, *pago, resultado, aviso); });
    // Three kinds of failure: a notice from Cerrar itself, a lost connection that leaves the
    // outcome unknown, and a plain error with its message.
    if (!hecho) {
        modModulo::EstadoDialogo = 0;
        if (!aviso.isEmpty())
            MsgBox(aviso);
        else if (hecho.Desconocida())
            MsgBox(u"Se perdió la conexión mientras se guardaba el Corte de Caja; no se sabe si "
                   "quedó guardado. Revisa los cortes de caja antes de intentarlo de nuevo."_s,
                   Botones::Aceptar, Icono::Critico);
        else
            MsgBox(u"No se pudo guardar el Corte de Caja: "_s + hecho.error.Mensaje,
                   Botones::Aceptar, Icono::Critico);
        // The wizard stays open, and another attempt goes through the state check at the top
        // again.
        return;
    }
    // After the commit, never inside it: the drawer opens.
    ConcluirFormaPago(*pago, resultado);
    if (MsgBox(u"¿Deseas imprimir este Corte de Caja?"_s, Botones::SiNo, Icono::Pregunta,
               u"Aviso"_s, Respuesta::No)
        == Respuesta::Si)
        ImprimirCorte(u"Caja"_s);
    Paso = 0;
    accept();
}

// The toolbar properties are taken first, because with an empty AbrirLienzo the printout goes to
// the current printer.
void FrmCorteCaja::ImprimirCorte(const QString& Formulario)
{
    PropiedadesImpresion();
    ImpresionCorte(AbrirLienzo)
        .ImprimirCorte(Formulario, IdCorte, BarrasImpresion::De(BarrasImpresion::VentanaPrincipal));
}

// Decides whether the window may go and hands an unfinished closing back. A refused permission
// returns false and keeps the wizard open.
bool FrmCorteCaja::PuedeCerrar()
{
    if (IdCorte <= 0)
        return true;
    // An empty optional also compares unequal to enProceso, so a missing row lets the window
    // close.
    std::optional<int> estado;
    // A row that cannot be read is left as it is: a later wizard takes it over.
    if (!m_corte.Estado(IdCorte, estado) || estado != enProceso)
        return true;
    if (!PuedeReimprimir())
        return false;
    // Closed meanwhile by another wizard: it stays closed.
    m_corte.Reabrir(IdCorte);
    return true;
}

// accept() and reject() both end here. Returning without calling the base keeps the dialog on
// screen.
void FrmCorteCaja::done(int resultado)
{
    if (!PuedeCerrar())
        return;
    Paso = 0;
    QDialog::done(resultado);
}

// Installed on the child widgets that exist when ConstruirControles ends; a control created later
// would need it as well. Enter advances even with the focus on Atrás or Cancelar, and returning
// true keeps the key from the focused control.
bool FrmCorteCaja::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // No field receives Enter; the default button still takes it.
            if (CmdSiguiente->isEnabled())
                CmdSiguiente->click();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            CmdCancelar->click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
