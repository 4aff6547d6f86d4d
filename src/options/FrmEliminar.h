#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

/// The substitute dialog before a catalogue record is deleted; it only collects the choice
/// and writes nothing. The opener sets `EstadoDialogo` to the mode (see `Sustitucion`) and
/// `ParametroDialogo1` to the code being deleted and shows it modally. When `EstadoDialogo`
/// reads 1 afterwards the chosen record is in `ParametroDialogo2`, and the opener moves the
/// references (`Sustitucion::MoverReferencias`) and deletes the record in one unit of work.
/// Mode 12 moves nothing: the chosen warehouse's number is in `ParametroDialogo1` and its
/// name in `ParametroDialogo2`.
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
