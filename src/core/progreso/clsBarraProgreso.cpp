/*
 * Turns progress values into drawings in a borrowed window and keeps the owner disabled meanwhile.
 * `Init` must come first; each `Value` then clamps, draws and either repaints or runs events.
 * Closing the window, from here or by the user, arrives through its signal at `AlCerrar`, which
 * detaches it and gives the owner back.
 */
#include "core/progreso/clsBarraProgreso.h"

#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// Corners of the bar, in twips from the window's inner edges.
constexpr int margenInicio = 15;
constexpr int margenFin = 25;

} // namespace

clsBarraProgreso::clsBarraProgreso()
    : m_Caption(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
{ }

clsBarraProgreso::~clsBarraProgreso()
{
    // Closed while still connected, so `AlCerrar` runs; the lines below cover a window that was
    // never shown.
    if (m_Form && m_Form->isVisible())
        m_Form->close();
    Soltar();
    if (m_dueno)
        m_dueno->setEnabled(true);
}

void clsBarraProgreso::Init(QWidget* dueno, FrmProgreso* ventana)
{
    // Drops the connections of an earlier `Init`, or one close would be handled twice.
    Soltar();
    m_dueno = dueno;
    m_Form = ventana;
    if (!m_Form)
        return;
    m_alCerrar = QObject::connect(m_Form, &FrmProgreso::Cerrada, [this] { AlCerrar(); });
    m_alDestruir = QObject::connect(m_Form, &QObject::destroyed, [this] { AlCerrar(); });
    m_Form->setWindowTitle(m_Caption);
    m_Form->PonerFondo(m_BackColor);
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect marco = m_Form->frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        m_Form->move(marco.topLeft());
    }
}

void clsBarraProgreso::Terminar()
{
    if (m_Form && m_Form->isVisible())
        m_Form->close();
}

void clsBarraProgreso::Caption(const QString& texto)
{
    m_Caption = texto;
    if (m_Form)
        m_Form->setWindowTitle(texto);
}

void clsBarraProgreso::Value(int valor)
{
    if (!m_dueno || !m_Form)
        return;
    if (!m_Form->isVisible()) {
        m_dueno->setEnabled(false);
        m_Form->show();
    }
    m_Value = valor;
    Dibujar();
    if (m_soloPintar)
        m_Form->repaint();
    else
        QCoreApplication::processEvents();
    // The events just run may have closed the window and cleared `m_Form`, hence the second test.
    if (m_Form && m_Value >= m_Max)
        m_Form->close();
}

int clsBarraProgreso::Porcentaje(int valor, int max)
{
    if (max <= 0)
        return 100;
    // 2 of 3 gives 66.67, plus 0.5 is 67.17, shown as 67.
    return int(std::floor(double(valor) / max * 100.0 + 0.5));
}

void clsBarraProgreso::Dibujar()
{
    if (m_Value < m_Min)
        m_Value = m_Min;
    if (m_Value > m_Max)
        m_Value = m_Max;
    const int p = Porcentaje(m_Value, m_Max);

    DibujoProgreso dibujo;
    if (m_Value > 0) {
        const int w = qRound(m_Form->AnchoInterior() / 100.0 * p);
        dibujo.hayCaja = true;
        dibujo.esquina1 = QPoint(margenInicio, margenInicio);
        // At 50 % of 6075 twips `w` is 3038 and the right edge falls at 3013.
        dibujo.esquina2 = QPoint(w - margenFin, m_Form->AltoInterior() - margenFin);
        dibujo.colorCaja = m_ProgressColor;
        if (m_TextoProgreso) {
            dibujo.texto = QString::number(p) + u" %"_s;
            dibujo.colorTexto = m_ColorPercent;
        }
    }
    m_Form->Dibujar(dibujo);
}

void clsBarraProgreso::AlCerrar()
{
    Soltar();
    if (!m_dueno)
        return;
    m_dueno->setEnabled(true);
    m_dueno->activateWindow();
    m_dueno->raise();
}

void clsBarraProgreso::Soltar()
{
    // Disconnecting first matters because the window may be shared: its later closings must not
    // reach this object.
    QObject::disconnect(m_alCerrar);
    QObject::disconnect(m_alDestruir);
    m_Form = nullptr;
}

::Avance clsBarraProgreso::ComoAvance()
{
    // The returned function holds `this`, so it must not be called after the bar is destroyed.
    return [this](int hechos, int total, const QString&) {
        if (total > 0)
            m_Max = total;
        Value(hechos);
    };
}
