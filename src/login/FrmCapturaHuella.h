#pragma once

#include <QDialog>

class ControlInscripcion;
class QPushButton;
struct EstadoHuella;

/// Enrols and deletes the fingers of the person whose code is in `ParametroDialogo1` and
/// type ("usuario" or "cliente") in `ParametroDialogo2`; its effects are the rows of
/// `huelladigital` it writes.
class FrmCapturaHuella : public QDialog
{
    Q_OBJECT

public:
    explicit FrmCapturaHuella(QWidget* parent = nullptr);

    ControlInscripcion* DPFPEnrollmentControl1 = nullptr;
    QPushButton* Close = nullptr;

    /// What the window does each time it becomes the active window: the finger limit, then
    /// the person's stored mask; closes with a message when either cannot be had.
    void Activar();

protected:
    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Inscribir(int dedo, const QByteArray& plantilla, EstadoHuella& estado);
    void Eliminar(int dedo, EstadoHuella& estado);

    bool m_activa = false;
};
