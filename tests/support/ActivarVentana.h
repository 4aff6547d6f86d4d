#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

/// Shows `ventana` and makes it the active window, as a click would; false if it never became
/// active within two seconds (the platform may take several rounds of events to give focus).
inline bool ActivarVentana(QWidget& ventana)
{
    ventana.show();
    QElapsedTimer reloj;
    reloj.start();
    while (!ventana.isActiveWindow() && reloj.elapsed() < 2000) {
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return ventana.isActiveWindow();
}
