#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

/// Runs `accion` on the next modal window of type `Ventana` once it shows (the caller then
/// blocks in its `exec`). Polled, so it can be armed from inside another window that is about
/// to close. Nothing showing within five seconds, or a window still open five seconds after
/// `accion`, fails the test and closes it, so no test hangs.
template <typename Ventana> void CuandoSeMuestre(std::function<void(Ventana&)> accion)
{
    auto* espera = new QTimer;
    auto* reloj = new QElapsedTimer;
    reloj->start();
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera, reloj, accion] {
        auto* ventana = qobject_cast<Ventana*>(QApplication::activeModalWidget());
        if (!ventana && reloj->elapsed() < 5000)
            return;
        espera->stop();
        espera->deleteLater();
        delete reloj;
        if (!ventana) {
            ADD_FAILURE() << "the expected modal window did not show";
            if (QWidget* otra = QApplication::activeModalWidget())
                otra->close();
            return;
        }
        accion(*ventana);
        QPointer<Ventana> vigilada(ventana);
        QTimer::singleShot(5000, [vigilada] {
            if (vigilada && vigilada->isVisible()) {
                ADD_FAILURE() << "the modal window did not close";
                vigilada->reject();
            }
        });
    });
    espera->start();
}
