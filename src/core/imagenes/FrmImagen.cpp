/*
 * Shows one picture in a fixed-size modal window that is sized around it. The label takes the
 * picture's size plus its frame, and the window takes the label's size plus the margins. Clicks
 * and typed keys go through `reject`, which ends in `done`, where the shared dialog state is
 * cleared.
 */
#include "core/imagenes/FrmImagen.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/modModulo.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

// 120 twips from the left and top edges.
constexpr int margen = 8;

} // namespace

FrmImagen::FrmImagen(const QPixmap& imagen, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"Visor de Imagen"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    ComoDialogo(this, parent);
    setModal(true);
    Img = new QLabel(this);
    Img->setFrameShape(QFrame::Box);
    Img->setLineWidth(1);
    Img->setPixmap(imagen);
    Img->setScaledContents(false);
    Img->installEventFilter(this);
    Img->move(margen, margen);
    AjustarTamano();
}

void FrmImagen::Mostrar(const QLabel* Img2, QWidget* parent)
{
    if (!Img2)
        return;
    // The viewer lives on the stack, which works because exec returns only once it is closed.
    FrmImagen visor(Img2->pixmap(), parent ? parent : Img2->window());
    visor.exec();
}

void FrmImagen::AjustarTamano()
{
    // The frame takes the picture's size, never the other way round: no stretching.
    const QSize marco = Img->pixmap().size() + QSize(2 * Img->frameWidth(), 2 * Img->frameWidth());
    Img->resize(marco);
    // With a frame width of 1, a 200 by 100 picture gives a 202 by 102 label and a 218 by 118
    // window.
    setFixedSize(marco + QSize(2 * margen, 2 * margen));
}

void FrmImagen::changeEvent(QEvent* evento)
{
    // Measured again on activation, so a picture replaced through the public `Img` gets a window
    // that fits.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        AjustarTamano();
    QDialog::changeEvent(evento);
}

void FrmImagen::showEvent(QShowEvent* evento)
{
    AjustarTamano();
    QDialog::showEvent(evento);
}

void FrmImagen::keyPressEvent(QKeyEvent* evento)
{
    // Keys that type a character (Enter, Escape, letters) close it; arrows and the like do not.
    if (!evento->text().isEmpty())
        reject();
    else
        evento->ignore();
}

void FrmImagen::mousePressEvent(QMouseEvent* evento)
{
    evento->accept();
    reject();
}

bool FrmImagen::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Img && evento->type() == QEvent::MouseButtonPress) {
        // A click on the picture reaches the label first, so it is caught here and goes no
        // further.
        reject();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmImagen::done(int resultado)
{
    modModulo::EstadoDialogo = 0;
    QDialog::done(resultado);
}
