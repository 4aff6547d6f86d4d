/*
 * Two fingerprint controls over the one installed reader: one passes each sample on for
 * verification, the other gathers several samples of a chosen finger into a template. Both start
 * the reader with a callback to `RecibirMuestra` and stop it when hidden. Their owner supplies the
 * event functions and reports failure through `EstadoHuella`. In enrolment, `m_dedo` and
 * `m_muestras` hold the capture under way and `m_mascara` the enrolled fingers; `Mostrar` redraws
 * the buttons and prompt from them.
 */
#include "login/ControlesHuella.h"

#include <bit>

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "login/Huellas.h"
#include "platform/LectorHuellas.h"

using namespace Qt::StringLiterals;

ControlVerificacion::ControlVerificacion(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFixedSize(48, 48);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

void ControlVerificacion::RecibirMuestra(const QByteArray& muestra)
{
    // Status starts at 0, so a sample with no handler set is marked as good.
    EstadoHuella estado;
    if (AlLeerMuestra)
        AlLeerMuestra(muestra, estado);
    m_fallida = estado.Status == 1;
    QPalette colores = palette();
    colores.setColor(QPalette::Window,
                     m_fallida ? QColor(0xf0, 0xb0, 0xb0) : QColor(0xb0, 0xe0, 0xb0));
    setPalette(colores);
}

void ControlVerificacion::TomarFoco()
{
    QTimer::singleShot(0, this, [this] {
        // Focusing a control that already has the focus raises no event, so that case notifies
        // directly. When the focus really arrives, `focusInEvent` notifies instead, and the
        // handler runs once.
        const bool tenia = hasFocus();
        setFocus(Qt::OtherFocusReason);
        // An inactive window gives no focus event; the notification is due all the same.
        if ((tenia || !hasFocus()) && AlRecibirFoco)
            AlRecibirFoco();
    });
}

void ControlVerificacion::showEvent(QShowEvent* evento)
{
    QFrame::showEvent(evento);
    if (LectorHuellas* lector = LectorInstalado()) {
        lector->Iniciar([this](const QByteArray& muestra) { RecibirMuestra(muestra); });
        // Remembered so that `hideEvent` stops the reader only if this control started it.
        m_escuchando = true;
    }
}

void ControlVerificacion::hideEvent(QHideEvent* evento)
{
    if (m_escuchando && LectorInstalado())
        LectorInstalado()->Detener();
    m_escuchando = false;
    QFrame::hideEvent(evento);
}

void ControlVerificacion::focusInEvent(QFocusEvent* evento)
{
    QFrame::focusInEvent(evento);
    if (AlRecibirFoco)
        AlRecibirFoco();
}

ControlInscripcion::ControlInscripcion(QWidget* parent)
    : QWidget(parent)
{
    auto* dedos = new QGridLayout;
    for (int i = 0; i < Dedos; ++i) {
        m_botones[i] = new QToolButton(this);
        m_botones[i]->setText(QString::number(i + 1));
        m_botones[i]->setCheckable(true);
        m_botones[i]->setMinimumSize(40, 56);
        // Left hand 1 to 5 on the top row, right hand 6 to 10 below.
        dedos->addWidget(m_botones[i], i / 5, i % 5);
        // A click toggles a checkable button by itself, before the finger is accepted, so
        // `ElegirDedo` ends its paths for valid fingers in `Mostrar` to put the true state back.
        connect(m_botones[i], &QToolButton::clicked, this, [this, i] { ElegirDedo(i + 1); });
    }
    m_indicacion = new QLabel(this);
    m_indicacion->setWordWrap(true);
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(dedos);
    capas->addWidget(m_indicacion);
    Mostrar();
}

bool ControlInscripcion::PonerLimite(int limite)
{
    if (limite < 1 || limite > Dedos)
        return false;
    m_limite = limite;
    return true;
}

bool ControlInscripcion::PonerMascara(int mascara)
{
    // Ten fingers allow masks 0 to 1023; a refused mask leaves the current one and the buttons as
    // they were.
    if (mascara < 0 || mascara >= (1 << Dedos))
        return false;
    m_mascara = mascara;
    Mostrar();
    return true;
}

void ControlInscripcion::ElegirDedo(int dedo)
{
    if (dedo < 1 || dedo > Dedos)
        return;
    // Finger 3 is bit 2, value 4.
    const int bit = 1 << (dedo - 1);
    if (m_mascara & bit) {
        // Ends any capture before the question opens, so no sample is taken while it waits for an
        // answer.
        Terminar();
        if (MsgBox(u"¿Eliminar la huella del dedo %1?"_s.arg(dedo), Botones::SiNo, Icono::Pregunta,
                   TituloAplicacion)
            == Respuesta::Si) {
            EstadoHuella estado;
            const int antes = m_mascara;
            // The bit is cleared before the event because the handler may read `Mascara()` to
            // store it; a failed deletion restores the earlier mask.
            m_mascara &= ~bit;
            if (AlEliminar)
                AlEliminar(dedo, estado);
            if (estado.Status == 1)
                m_mascara = antes;
        }
        Mostrar();
        return;
    }
    // At the limit no capture starts; deleting an enrolled finger is still possible, as that
    // branch comes first.
    if (std::popcount(unsigned(m_mascara)) >= m_limite) {
        Mostrar();
        return;
    }
    m_dedo = dedo;
    // Samples of a finger left half done must not mix with those of the new one.
    m_muestras.clear();
    if (LectorHuellas* lector = LectorInstalado())
        lector->Iniciar([this](const QByteArray& muestra) { RecibirMuestra(muestra); });
    Mostrar();
}

void ControlInscripcion::RecibirMuestra(const QByteArray& muestra)
{
    LectorHuellas* lector = LectorInstalado();
    if (m_dedo == 0 || !lector)
        return;
    m_muestras.append(muestra);
    // With a reader that needs 4 samples, the first 3 only advance the prompt and the fourth goes
    // on to build the template.
    if (m_muestras.size() < lector->MuestrasPorHuella()) {
        Mostrar();
        return;
    }
    const QByteArray plantilla = lector->CrearPlantilla(m_muestras);
    m_muestras.clear();
    if (plantilla.isEmpty()) {
        // The samples did not agree: the same finger starts again.
        m_indicacion->setText(
            u"Las muestras no coinciden; vuelva a posicionar el dedo %1."_s.arg(m_dedo));
        return;
    }
    // Copied first, because `Terminar` sets `m_dedo` back to 0.
    const int dedo = m_dedo;
    Terminar();
    EstadoHuella estado;
    // Set before the event so the handler sees the new mask, and taken out again if it reports
    // failure.
    m_mascara |= 1 << (dedo - 1);
    if (AlInscribir)
        AlInscribir(dedo, plantilla, estado);
    if (estado.Status == 1)
        m_mascara &= ~(1 << (dedo - 1));
    Mostrar();
}

void ControlInscripcion::hideEvent(QHideEvent* evento)
{
    Terminar();
    QWidget::hideEvent(evento);
}

void ControlInscripcion::Terminar()
{
    // A nonzero `m_dedo` marks a capture under way; with none, the reader is left alone and
    // calling this again is harmless.
    if (m_dedo != 0 && LectorInstalado())
        LectorInstalado()->Detener();
    m_dedo = 0;
    m_muestras.clear();
}

void ControlInscripcion::Mostrar()
{
    for (int i = 0; i < Dedos; ++i)
        m_botones[i]->setChecked((m_mascara & (1 << i)) != 0 || m_dedo == i + 1);
    if (m_dedo != 0) {
        const int pedidas = LectorInstalado() ? LectorInstalado()->MuestrasPorHuella() : 0;
        // Names the sample awaited, not those held: with 2 taken of 4 it reads "muestra 3 de 4".
        m_indicacion->setText(u"Posiciona el dedo %1 en el lector (muestra %2 de %3)."_s.arg(m_dedo)
                                  .arg(m_muestras.size() + 1)
                                  .arg(pedidas));
    } else {
        m_indicacion->setText(u"Elige un dedo para registrar su huella, o uno ya registrado "
                              "para eliminarla."_s);
    }
}
