#pragma once

#include <QWidget>

/// The busy window: a small borderless window without control box or task-bar entry, centred
/// on the screen. The caller shows it (not modal) around long work and hides it.
class FrmProcesando : public QWidget
{
    Q_OBJECT

public:
    explicit FrmProcesando(QWidget* parent = nullptr);

    /// Shows the window centred on its screen and paints it before the work starts, as the
    /// work gives the event loop no time.
    void Mostrar();

protected:
    void paintEvent(QPaintEvent* evento) override;
};
