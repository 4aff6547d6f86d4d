#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

/// Runs `accion` on the modal window once it shows (the caller then blocks in its `exec`).
/// A window still open five seconds later fails the test and is closed, so no test hangs.
template <typename Ventana> void CuandoSeMuestre(std::function<void(Ventana&)> accion)
{
    QTimer::singleShot(0, [accion] {
        auto* ventana = qobject_cast<Ventana*>(QApplication::activeModalWidget());
        if (!ventana) {
            ADD_FAILURE() << "the expected modal window is not showing";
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
}
