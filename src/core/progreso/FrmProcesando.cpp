/*
 * Shows a small hand-painted notice and gets it on screen before the caller's work blocks the
 * thread.
 */
#include "core/progreso/FrmProcesando.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

FrmProcesando::FrmProcesando(QWidget* parent)
    : QWidget(parent)
{
    ComoDialogo(this, parent, Qt::Tool);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(220, 70);
}

void FrmProcesando::Mostrar()
{
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (pantalla) {
        QRect marco = rect();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    show();
    raise();
    // repaint() paints at once instead of queueing. The event pass after it handles what the
    // window system has pending but leaves clicks and keys queued, so the user cannot start
    // anything from here.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmProcesando::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), palette().window());
    pintor.setPen(palette().windowText().color());
    // The pen draws one pixel beyond the given size, so 219 x 69 keeps the right and bottom edges
    // visible.
    pintor.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont fuente = font();
    fuente.setBold(true);
    fuente.setPointSizeF(fuente.pointSizeF() * 1.3);
    pintor.setFont(fuente);
    pintor.drawText(rect(), Qt::AlignCenter, u"Procesando..."_s);
}
