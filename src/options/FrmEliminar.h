#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

/// The substitute dialog before a catalogue record is deleted. The opener sets
/// `EstadoDialogo` to the mode (see `Sustitucion`) and `ParametroDialogo1` to the code being
/// deleted, shows it modally and deletes the record only when `EstadoDialogo` reads 1
/// afterwards: the references were moved to the chosen record (mode 12: nothing moves, the
/// chosen warehouse's number is in `ParametroDialogo1` and its name in `ParametroDialogo2`).
class FrmEliminar : public QDialog
{
    Q_OBJECT

public:
    explicit FrmEliminar(QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;
    QLabel* LblMensaje = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    void CmdAceptar_Click();

    void done(int resultado) override;

private:
    /// The index of the entry chosen: the one selected, or the one whose text was typed.
    int Elegida() const;

    int m_modo = 0;
};
