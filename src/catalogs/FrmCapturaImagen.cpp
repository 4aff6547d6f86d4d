/*
 * Runs a modal camera window that fills marked picture slots with frames. The constructor connects
 * to the device at once; `CapturarImagen` then takes one frame or starts `Timer1`, and both ways
 * go through `UnaCaptura`. The pace and the number of frames come from the globals `ValorDialogo`
 * and `ValorDialogo2`. `CamaraConectada` becomes -1 only after `Conectar` succeeds, so code behind
 * that test may use `m_camara`, which is otherwise allowed to be null. Closing goes through
 * `done`, which calls `Detener` to release the device.
 */
#include "catalogs/FrmCapturaImagen.h"

#include <climits>
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogs/RanurasImagen.h"
#include "core/CarpetaPrograma.h"
#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "platform/Camara.h"

using namespace Qt::StringLiterals;

// The widgets and menu entries must exist before the final call to `Iniciar`, which hands
// `Picture1` to the device and enables entries by the result. With no camera the message box
// appears while the window is still being built, and the window opens all the same.
FrmCapturaImagen::FrmCapturaImagen(RanurasImagen& ranuras, Camara* camara, QWidget* parent)
    : QDialog(parent)
    , m_ranuras(ranuras)
    , m_camara(camara)
{
    setObjectName(u"FrmCapturaImagen"_s);
    setWindowTitle(u"Captura de Imagenes"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    auto* barra = new QMenuBar(this);
    QMenu* captura = barra->addMenu(u"&Captura"_s);
    const auto accion = [&](QMenu* menu, const QString& texto, const QKeySequence& tecla) {
        QAction* a = menu->addAction(texto);
        a->setShortcut(tecla);
        return a;
    };
    MnuCapturarImagen = accion(captura, u"&Capturar Imagen"_s, u"Ctrl+C"_s);
    captura->addSeparator();
    MnuRecurso = accion(captura, u"&Recurso"_s, u"Ctrl+R"_s);
    MnuFormato = accion(captura, u"&Formato"_s, u"Ctrl+F"_s);
    MnuCompresion = accion(captura, u"&Compresion"_s, u"Ctrl+S"_s);
    MnuIniciarCaptura = accion(captura, u"&Iniciar Captura"_s, u"Ctrl+E"_s);
    MnuCapturarCuadros = accion(captura, u"&Capturar Cuadros"_s, u"Ctrl+B"_s);
    captura->addSeparator();
    MnuIniciar = accion(captura, u"&Iniciar"_s, u"Ctrl+I"_s);
    MnuDetener = accion(captura, u"&Detener"_s, u"Ctrl+D"_s);
    // The back end has no driver dialogs.
    MnuRecurso->setEnabled(false);
    MnuCompresion->setEnabled(false);

    // Hidden menus: a hidden action's key is not active.
    QMenu* fila = barra->addMenu(u"&Fila"_s);
    QAction* espacio = fila->addAction(u"&Espacio"_s);
    QAction* salir = accion(fila, u"&Salir"_s, u"Ctrl+F4"_s);
    QMenu* edicion = barra->addMenu(u"&Edicion"_s);
    QMenu* ayuda = barra->addMenu(u"&Ayuda"_s);
    QAction* acerca = accion(ayuda, u"&Acerca de..."_s, Qt::Key_F1);
    for (QAction* oculta : {espacio, salir, acerca})
        oculta->setVisible(false);
    for (QMenu* menu : {fila, edicion, ayuda})
        menu->menuAction()->setVisible(false);
    connect(salir, &QAction::triggered, this, [this] {
        Detener();
        QApplication::quit();
    });

    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setFixedSize(TwipsAPixelesX(*this, 4815), TwipsAPixelesY(*this, 3615));
    Picture1->setLayout(new QVBoxLayout);
    Picture1->layout()->setContentsMargins(0, 0, 0, 0);
    Picture2 = new QLabel(this);
    Picture2->setObjectName(u"Picture2"_s);
    Picture2->setFixedSize(Picture1->size());
    // A frame of another resolution is stretched to the size of the live picture instead of
    // changing the window.
    Picture2->setScaledContents(true);
    auto* columna = new QVBoxLayout(this);
    columna->setMenuBar(barra);
    columna->addWidget(Picture1);
    columna->addWidget(Picture2);
    // Fixed border: as large as the two pictures and the menu need.
    columna->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { UnaCaptura(); });
    connect(MnuCapturarImagen, &QAction::triggered, this, [this] { CapturarImagen(); });
    connect(MnuFormato, &QAction::triggered, this, [this] { Formato(); });
    connect(MnuIniciarCaptura, &QAction::triggered, this, [this] { IniciarCaptura(); });
    connect(MnuIniciar, &QAction::triggered, this, [this] { Iniciar(); });
    connect(MnuDetener, &QAction::triggered, this, [this] { Detener(); });

    Iniciar();
}

FrmCapturaImagen::~FrmCapturaImagen()
{
    // Covers a window destroyed without passing through `done`; after `done` the device is already
    // released and is not touched again.
    Detener();
}

void FrmCapturaImagen::Mostrar(RanurasImagen& ranuras, QWidget* parent)
{
    FrmCapturaImagen ventana(ranuras, Servicio<Camara>::Actual(), parent);
    ventana.exec();
}

// While connected it leaves the device alone and only refreshes the two menu entries. A failed
// connection keeps `CamaraConectada` at 0, so the menu entry can try again.
void FrmCapturaImagen::Iniciar()
{
    if (CamaraConectada == 0) {
        if (!m_camara || !m_camara->Conectar(Picture1)) {
            MsgBox(u"No hay Camara Web"_s, Botones::Aceptar, Icono::Advertencia, u"Error"_s);
        } else {
            CamaraConectada = -1;
        }
    }
    const bool conectada = CamaraConectada == -1;
    MnuFormato->setEnabled(conectada);
    MnuIniciarCaptura->setEnabled(conectada && m_camara->PuedeGrabar());
}

void FrmCapturaImagen::Detener()
{
    Timer1->stop();
    if (CamaraConectada == -1) {
        // Recording has to end while the device is still connected.
        if (m_grabando)
            m_camara->DetenerGrabacion();
        m_grabando = false;
        m_camara->Desconectar();
    }
    CamaraConectada = 0;
    MnuFormato->setEnabled(false);
    MnuIniciarCaptura->setEnabled(false);
}

void FrmCapturaImagen::CapturarImagen()
{
    const double segundos = modModulo::ValorDialogo;
    // Zero, negative, infinite or not-a-number seconds mean a single capture now.
    if (segundos > 0 && std::isfinite(segundos)) {
        // Beyond the timer's range it waits its longest interval.
        const double ms = std::round(segundos * 1000);
        // 2.5 seconds give 2500 ms; 0.0002 seconds round to 0 and are raised to 1, since a zero
        // interval would fire on every pass of the event loop. The limit is tested before the
        // conversion to int, which larger values would overflow.
        Timer1->start(ms >= double(INT_MAX) ? INT_MAX : std::max(1, int(ms)));
    } else {
        UnaCaptura();
    }
}

void FrmCapturaImagen::UnaCaptura()
{
    // `PrimeraMarcada` gives 0 when no slot is marked; the window then closes, and `done` stops
    // the timer.
    const int ranura = m_ranuras.PrimeraMarcada();
    if (ranura == 0) {
        close();
        return;
    }
    // Without a device there is no frame: the slot waits (the clipboard is never read).
    if (CamaraConectada != -1)
        return;
    const QImage cuadro = m_camara->CuadroActual();
    if (cuadro.isNull())
        return;
    // The count falls only once a frame is in hand, so a tick without a picture costs nothing.
    // With `ValorDialogo2` at 2 and three marked slots, the second frame brings it to 0 and the
    // window closes with one slot still marked.
    modModulo::ValorDialogo2 -= 1;
    m_ranuras.PonerImagen(ranura, cuadro);
    Picture2->setPixmap(QPixmap::fromImage(cuadro));
    m_ranuras.Marcar(ranura, false);
    if (modModulo::ValorDialogo2 <= 0 || m_ranuras.PrimeraMarcada() == 0)
        close();
}

void FrmCapturaImagen::Formato()
{
    if (CamaraConectada != -1)
        return;
    const QStringList formatos = m_camara->Formatos();
    if (formatos.isEmpty())
        return;
    QString lista = u"Formatos del dispositivo:"_s;
    for (int i = 0; i < formatos.size(); ++i)
        lista += u"\n%1- %2"_s.arg(i + 1).arg(formatos[i]);
    const std::optional<QString> elegido = Dialogos::Actual().Entrada(lista, u"Formato"_s, u"1"_s);
    if (!elegido)
        return;
    bool numero = false;
    // The list shown starts at 1, so "2" selects index 1. Text that is no number, or a number
    // outside the list, leaves the format as it is.
    const int indice = elegido->trimmed().toInt(&numero) - 1;
    if (numero && indice >= 0 && indice < formatos.size())
        m_camara->ElegirFormato(indice);
}

void FrmCapturaImagen::IniciarCaptura()
{
    if (CamaraConectada != -1 || !m_camara->PuedeGrabar())
        return;
    const QString archivo = RutaPrograma(u"CAPTURE.AVI"_s);
    if (MsgBox(u"Seleccione Si para iniciar la captura\nde la secuencia de video\nen "_s + archivo,
               Botones::SiNo, Icono::Advertencia, QString(), Respuesta::No)
        != Respuesta::Si)
        return;
    m_grabando = m_camara->IniciarGrabacion(archivo);
}

void FrmCapturaImagen::keyPressEvent(QKeyEvent* evento)
{
    // Enter ends a running recording and goes no further, so the window stays open with its live
    // picture.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && m_grabando) {
        m_camara->DetenerGrabacion();
        m_grabando = false;
        return;
    }
    QDialog::keyPressEvent(evento); // Esc closes
}

void FrmCapturaImagen::done(int resultado)
{
    // Set whatever `resultado` is. The device is released before the base class hides the window
    // that holds its picture.
    modModulo::EstadoDialogo = 1;
    Detener();
    QDialog::done(resultado);
}
