/*
 * Runs one chat conversation over a socket: a typed line is added to the transcript and sent, and
 * arriving text is added the same way and starts the attention signal when the window is not
 * active. A conversation begins with Conectar, which dials the address in IpRemota, or with
 * Aceptar, which takes a pending call. The signal reaches the timer, the caption and the beep
 * through callbacks given in the constructor, and Timer feeds its ticks back. Closing stores the
 * sound setting, stops the timer and closes the socket once.
 */
#include "shell/FrmConversar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/Windows1252.h"
#include "core/modModulo.h"
#include "core/ventanas/Twips.h"
#include "platform/Winsock.h"

using namespace Qt::StringLiterals;

namespace {

const Ajuste activarSonido{u"Mensajes"_s, u"ActivarSonido"_s, u"0"_s};

const QString desconectado = u"Desconectado"_s;
const QString finDeLinea = u"\r\n"_s;

// Text that is no number, 0 or a value above 65535 counts as no port. The range check comes before
// the cast because a cast to 16 bits wraps: 70000 would turn into 4464.
std::optional<quint16> PuertoMensajeria()
{
    const std::optional<QString> valor = BuscarDato(u"PuertoMensajeria"_s);
    if (!valor)
        return std::nullopt;
    bool bien = false;
    const uint puerto = valor->trimmed().toUInt(&bien);
    if (!bien || puerto == 0 || puerto > 65535)
        return std::nullopt;
    return quint16(puerto);
}

// An index past the end of the list gives an empty code, so the line sent then starts with "->".
QString CodigoConexionActual()
{
    const int actual = modModulo::ConexionActual;
    return actual < modModulo::Conexiones.size() ? modModulo::Conexiones[actual].Codigo : QString();
}

} // namespace

// The callbacks look at Timer and ChkSonido when they run, not when they are made, so both may
// still be null here; ConstruirControles has to finish before any of them is called.
FrmConversar::FrmConversar(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_atencion({
          .Programar =
              [this](int milisegundos) {
                  // QTimer::start(0) would fire on every pass of the event loop, so zero has to
                  // stop the timer.
                  if (milisegundos == 0)
                      Timer->stop();
                  else
                      Timer->start(milisegundos);
              },
          .Invertir = [this] { InvertirCaption(); },
          .Pitar = [] { QApplication::beep(); },
          .Activa = [this] { return m_ventanaActiva; },
          .Sonido = [this] { return ChkSonido->isChecked(); },
      })
{
    setAttribute(Qt::WA_DeleteOnClose);
    ConstruirControles();
    PonerCaption(desconectado);

    // At 96 dpi a pixel is 15 twips, which makes this 351 by 278 pixels. The size comes before the
    // move, because centring reads rect().
    resize(TwipsAPixelesX(*this, 5265), TwipsAPixelesY(*this, 4170));
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());

    // Entry 0 is skipped, and the list's size bounds the loop too, so a larger count reads nothing
    // past the end.
    for (int i = 1; i <= modModulo::NumeroConexiones && i < modModulo::Conexiones.size(); ++i)
        IpRemota->addItem(modModulo::Conexiones[i].Servidor);
    // A combo box selects the first item added to it; -1 leaves the address blank.
    IpRemota->setCurrentIndex(-1);
    ChkSonido->setChecked(Registro().GetSetting(activarSonido) == u"1"_s);
}

FrmConversar::~FrmConversar() = default;

void FrmConversar::ConstruirControles()
{
    auto* etiqueta = new QLabel(u"Conectar con :"_s, this);
    IpRemota = new QComboBox(this);
    IpRemota->setEditable(true);
    // Enter must not add the typed address to the list; it calls Conectar instead.
    IpRemota->setInsertPolicy(QComboBox::NoInsert);
    ChkSonido = new QCheckBox(u"Sonido"_s, this);
    Mensajes = new QPlainTextEdit(this);
    Mensajes->setReadOnly(true);
    Texto = new QLineEdit(this);
    Enviar = new QPushButton(u"Enviar"_s, this);
    CmdCerrar = new QPushButton(u"Cerrar"_s, this);
    Sock1 = new Winsock(this);
    // Windows-1252 uses one byte per character, so a read that stops at any byte splits none.
    Sock1->Codec(&Windows1252::Codificar, &Windows1252::Decodificar);
    // A peer that floods waits on its own side instead of filling this station's memory.
    Sock1->LimiteLectura(4 * LecturaMaxima);
    Timer = new QTimer(this);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(etiqueta, 0, 0);
    rejilla->addWidget(IpRemota, 0, 1);
    rejilla->addWidget(ChkSonido, 0, 2);
    rejilla->addWidget(Mensajes, 1, 0, 1, 3);
    rejilla->addWidget(Texto, 2, 0, 1, 2);
    rejilla->addWidget(Enviar, 2, 2);
    rejilla->addWidget(CmdCerrar, 3, 2);

    connect(IpRemota->lineEdit(), &QLineEdit::returnPressed, this, &FrmConversar::Conectar);
    connect(Texto, &QLineEdit::returnPressed, this, &FrmConversar::EnviarTexto);
    connect(Enviar, &QPushButton::clicked, this, &FrmConversar::EnviarTexto);
    connect(CmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, CmdCerrar, &QPushButton::click);

    connect(Sock1, &Winsock::ConnectEvent, this,
            [this] { PonerCaption(u"("_s + IpRemota->currentText() + u")"_s); });
    connect(Sock1, &Winsock::DataArrival, this, &FrmConversar::Recibir);
    connect(Sock1, &Winsock::CloseEvent, this, &FrmConversar::CerroElOtro);
    connect(Timer, &QTimer::timeout, this, [this] { m_atencion.Tick(); });
}

// When the call is gone, it returns before the caption, the address or m_entrante is touched.
bool FrmConversar::Aceptar(WinsockEscucha& escucha, quint32 solicitud)
{
    if (!Sock1->Accept(escucha, solicitud))
        return false;
    m_entrante = true;
    const QString direccion = Sock1->RemoteHostIP();
    // Recibir puts this field's text before incoming text, so the caller's address has to stand
    // here.
    IpRemota->setEditText(direccion);
    PonerCaption(u"("_s + direccion + u")"_s);
    return true;
}

// A conversation already open is closed first, also when no port is found afterwards.
void FrmConversar::Conectar()
{
    if (Sock1->State() != Winsock::sckClosed)
        Sock1->Close();
    // Without a known port there is nobody to call; like a refused call, nothing is said.
    const std::optional<quint16> puerto = PuertoMensajeria();
    if (!puerto)
        return;
    Sock1->Connect(IpRemota->currentText(), *puerto);
}

// The line enters the transcript before the send is tried and stays there if it fails; Texto is
// cleared only after success, so the text can be sent again.
void FrmConversar::EnviarTexto()
{
    const QString texto = Texto->text();
    Agregar(CodigoConexionActual() + u"->"_s + texto + finDeLinea);
    if (!Sock1->SendData(texto + finDeLinea)) {
        MsgBox(u"Error de Conexión al otro PC, elige otro."_s + finDeLinea
                   + Sock1->ErrorDescription(),
               Botones::Aceptar, Icono::Informacion, u"Error de Conexion"_s);
        return;
    }
    Texto->clear();
    Mensajes->setFocus();
    Texto->setFocus();
}

// Each call adds the address prefix once, so a message read in two pieces shows it twice.
void FrmConversar::Recibir()
{
    // Shown as plain text only, and never more than one bounded piece per event.
    const QString texto = Sock1->GetDataText(LecturaMaxima);
    if (texto.isEmpty())
        return;
    Agregar(IpRemota->currentText() + u"->"_s + texto);
    if (!m_ventanaActiva)
        m_atencion.Iniciar();
    // Aceptar does not show the window, so the first text may have to.
    if (!isVisible())
        show();
}

void FrmConversar::Agregar(const QString& texto)
{
    // The transcript keeps CR LF; only the displayed copy gets plain line feeds.
    m_transcripcion += texto;
    QString mostrado = texto;
    mostrado.replace(finDeLinea, u"\n"_s);
    // Text is inserted at the cursor and replaces a selection, so the cursor first leaves wherever
    // the user clicked.
    Mensajes->moveCursor(QTextCursor::End);
    Mensajes->insertPlainText(mostrado);
    Mensajes->moveCursor(QTextCursor::End);
}

void FrmConversar::CerroElOtro()
{
    MsgBox(u"El otro PC cerro la conexion"_s, Botones::Aceptar, Icono::Informacion,
           u"Cierre de Conexion"_s);
    // This goes through closeEvent, which stores the setting and closes the socket on this path
    // too.
    close();
}

void FrmConversar::PonerCaption(const QString& caption)
{
    m_caption = caption;
    m_invertido = false;
    setWindowTitle(caption);
}

// Each call swaps the two forms, "Desconectado" and "» Desconectado «"; m_caption itself keeps the
// plain one.
void FrmConversar::InvertirCaption()
{
    m_invertido = !m_invertido;
    // Linux has no caption flash of its own: the task bar's alert plus a marked caption.
    if (m_invertido)
        QApplication::alert(this);
    setWindowTitle(m_invertido ? u"» "_s + m_caption + u" «"_s : m_caption);
}

void FrmConversar::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::ActivationChange) {
        // Recibir and the signal's callback both read this copy of the state.
        m_ventanaActiva = isActiveWindow();
        // Activation ends a flash, as the system's own does.
        if (m_ventanaActiva && m_invertido)
            PonerCaption(m_caption);
    }
    QWidget::changeEvent(evento);
}

void FrmConversar::closeEvent(QCloseEvent* evento)
{
    // A window can receive several close events; the unloading work runs for the first.
    if (!m_descargada) {
        m_descargada = true;
        Registro().SaveSetting(activarSonido, ChkSonido->isChecked() ? u"1"_s : u"0"_s);
        Timer->stop();
        Sock1->Close();
    }
    evento->accept();
}
