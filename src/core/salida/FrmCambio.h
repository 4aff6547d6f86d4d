#pragma once

#include <QDialog>

class QLabel;

/// The change display: the change in `ParametroDialogo1` in large type beside the company
/// logo, until a key that gives a character is pressed.
class FrmCambio : public QDialog
{
    Q_OBJECT

public:
    explicit FrmCambio(QWidget* parent = nullptr);

    /// Shows it modally.
    static void Mostrar();

    QString TextoImporte() const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QLabel* imgLogo = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblProductName = nullptr;
};
