#pragma once

#include <QWidget>

class QLabel;

/// The splash window of the start-up: fixed, without title-bar buttons, centred, kept out of
/// the task bar; the program's title and its version.
class FrmPresentacion : public QWidget
{
    Q_OBJECT

public:
    explicit FrmPresentacion(QWidget* parent = nullptr);

    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblPlataforma = nullptr;
};
