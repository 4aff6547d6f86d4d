/*
 * Checks the picture viewer: it shows a pixmap at natural size, closes on a key that types text or
 * on a click, and leaves modModulo::EstadoDialogo at 0 when it closes. That global is shared by
 * the dialogs, so the tests give it another value first to make the reset visible. Mostrar runs
 * modally, so whatever closes it has to be queued beforehand.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include "core/imagenes/FrmImagen.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

QPixmap Imagen(int ancho, int alto, Qt::GlobalColor color)
{
    QPixmap imagen(ancho, alto);
    imagen.fill(color);
    return imagen;
}

TEST(VisorImagenTest, MuestraLaImagenDeSuVentanaATamanoNatural)
{
    // A quick registration opened over a catalogue: each shows its own picture.
    QLabel catalogo;
    catalogo.setPixmap(Imagen(300, 200, Qt::red));
    QLabel rapida;
    rapida.setPixmap(Imagen(120, 90, Qt::blue));
    FrmImagen visor(rapida.pixmap());
    visor.show();
    EXPECT_EQ(visor.windowTitle(), u"Visor de Imagen"_s);
    EXPECT_EQ(visor.Img->pixmap().toImage(), rapida.pixmap().toImage());
    // The contents rectangle leaves out the box frame, so it has to equal the picture exactly.
    EXPECT_EQ(visor.Img->contentsRect().size(), QSize(120, 90));
    EXPECT_EQ(visor.Img->pos(), QPoint(8, 8));
    EXPECT_EQ(visor.Img->frameShape(), QFrame::Box);
    // The picture sits 8 pixels in from the top left, and the window leaves at least 8 more on the
    // far sides: 16 in total.
    EXPECT_GE(visor.width(), 120 + 16);
    EXPECT_GE(visor.height(), 90 + 16);
}

TEST(VisorImagenTest, SeCierraConUnaTeclaQueEscribeOUnClicYDejaElEstadoEn0)
{
    const struct
    {
        const char* caso;
        Qt::Key tecla; // Qt::Key_unknown: a click on the picture
        QString texto;
        bool cierra;
    } casos[] = {
        {"Escape", Qt::Key_Escape, u"\x1b"_s, true}, {"Enter", Qt::Key_Return, u"\r"_s, true},
        {"letra", Qt::Key_A, u"a"_s, true},          {"flecha", Qt::Key_Left, QString(), false},
        {"clic", Qt::Key_unknown, QString(), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        modModulo::EstadoDialogo = 11;
        FrmImagen visor(Imagen(40, 30, Qt::green));
        visor.show();
        if (caso.tecla == Qt::Key_unknown) {
            QTest::mouseClick(visor.Img, Qt::LeftButton);
        } else {
            // The text of the event decides, not the key code: the left arrow carries an empty
            // text, so the viewer stays open and the state stays 11.
            QKeyEvent tecla(QEvent::KeyPress, caso.tecla, Qt::NoModifier, caso.texto);
            QApplication::sendEvent(&visor, &tecla);
        }
        EXPECT_EQ(visor.isVisible(), !caso.cierra);
        EXPECT_EQ(modModulo::EstadoDialogo, caso.cierra ? 0 : 11);
    }
}

TEST(VisorImagenTest, MostrarEsModalYVuelveAlCerrarse)
{
    QLabel Img2;
    Img2.setPixmap(Imagen(10, 10, Qt::black));
    modModulo::EstadoDialogo = 18;
    // Fires inside the modal loop that Mostrar starts. Without it the call on the next statement
    // would wait for a user.
    QTimer::singleShot(50, [] {
        if (QWidget* visor = QApplication::activeModalWidget())
            QTest::keyClick(visor, Qt::Key_Escape);
    });
    FrmImagen::Mostrar(&Img2);
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
}

} // namespace
