#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

/// The picture viewer "Visor de Imagen": shows a picture at its natural size and closes at
/// the first click or typed key, leaving `EstadoDialogo` 0. The opener hands over the
/// picture of its own picture box, so a quick registration opened from a catalogue shows
/// its own picture and not the catalogue's.
class FrmImagen : public QDialog
{
    Q_OBJECT

public:
    explicit FrmImagen(const QPixmap& imagen, QWidget* parent = nullptr);

    /// Shows the picture of `Img2` modally; `parent` defaults to `Img2`'s window.
    static void Mostrar(const QLabel* Img2, QWidget* parent = nullptr);

    QLabel* Img = nullptr;

    void done(int resultado) override;

protected:
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AjustarTamano();
};
