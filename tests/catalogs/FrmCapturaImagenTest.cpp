/*
 * Drives the capture window with a scripted camera in place of a device, and checks what lands in
 * the image slots. The fixture saves three pictures of different widths, so a slot's width tells
 * which frame filled it. Each test marks slots and sets the interval in modModulo::ValorDialogo
 * before it builds the window, then fires the menu actions by hand. modModulo::ValorDialogo2 holds
 * the number of slots still to fill and falls as frames arrive. Dialog answers are scripted before
 * the window is built, because the missing camera warning comes from its constructor.
 */
#include <deque>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/RanurasImagen.h"
#include "core/modModulo.h"
#include "platform/Camara.h"
#include "platform/CamaraQt.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// A device whose frames come from picture files, one per frame asked for.
class CamaraGuionada : public Camara
{
public:
    explicit CamaraGuionada(QStringList archivos, bool grabar = false)
        : m_archivos(std::move(archivos))
        , m_grabar(grabar)
    { }

    // The comma expression counts the connection, sets the flag and returns that flag, so
    // connecting succeeds each time.
    bool Conectar(QWidget*) override { return ++conexiones, conectada = true; }
    void Desconectar() override { conectada = false; }
    QImage CuadroActual() override
    {
        // A frame uses up one file. Once disconnected or out of files the camera gives a null
        // image, as a device without a picture would.
        if (!conectada || m_archivos.isEmpty())
            return {};
        return QImage(m_archivos.takeFirst());
    }
    QStringList Formatos() const override { return {u"640x480"_s, u"320x240"_s}; }
    bool ElegirFormato(int indice) override { return elegido = indice, true; }
    bool PuedeGrabar() const override { return m_grabar; }
    bool IniciarGrabacion(const QString& archivo) override { return grabacion = archivo, true; }
    void DetenerGrabacion() override { grabacion.clear(); }

    bool conectada = false;
    int conexiones = 0;
    int elegido = -1;
    QString grabacion;

private:
    QStringList m_archivos;
    bool m_grabar;
};

class FrmCapturaImagenTest : public ::testing::Test
{
protected:
    QWidget dueno;
    RanurasImagen ranuras{&dueno, 11};
    QStringList cuadros;

    void SetUp() override
    {
        // The widths are 32, 33 and 34, so a skipped or repeated frame shows up as a wrong width.
        for (int i = 0; i < 3; ++i) {
            QImage imagen(32 + i, 24, QImage::Format_RGB32);
            imagen.fill(QColor(40 * i, 90, 200));
            cuadros << QDir(CarpetaProgramaDePrueba()).filePath(u"cuadro%1.png"_s.arg(i));
            ASSERT_TRUE(imagen.save(cuadros.last()));
        }
    }

    // Marks slots 1 to cuantas, counting from one, and sets the pending count to match; the two
    // must agree, since the tests expect both to go down together.
    void Marcar(int cuantas)
    {
        for (int i = 1; i <= cuantas; ++i)
            ranuras.Marcar(i, true);
        modModulo::ValorDialogo2 = cuantas;
    }
};

} // namespace

TEST_F(FrmCapturaImagenTest, SinIntervaloUnCuadroYSeCierra)
{
    Marcar(1);
    modModulo::ValorDialogo = 0;
    CamaraGuionada camara(cuadros);
    FrmCapturaImagen ventana(ranuras, &camara);
    ventana.show();
    // -1 stands for connected and 0 for disconnected, so this must not be tested as a plain 1.
    ASSERT_EQ(ventana.CamaraConectada, -1);
    ventana.MnuCapturarImagen->trigger();
    EXPECT_EQ(ranuras.Imagen(1).width(), 32);
    EXPECT_FALSE(ranuras.Marcada(1));
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_FALSE(camara.conectada);
}

TEST_F(FrmCapturaImagenTest, ConIntervaloUnCuadroPorTicHastaLaUltimaRanura)
{
    Marcar(3);
    modModulo::ValorDialogo = 2;
    CamaraGuionada camara(cuadros);
    FrmCapturaImagen ventana(ranuras, &camara);
    ventana.show();
    ventana.MnuCapturarImagen->trigger();
    ASSERT_TRUE(ventana.Timer1->isActive());
    EXPECT_EQ(ventana.Timer1->interval(), 2000);
    // With an interval, the menu action just starts the timer; the first frame waits for the first
    // tick.
    EXPECT_TRUE(ranuras.Imagen(1).isNull());
    // The test is the clock: each tick is two seconds more.
    for (int tic = 1; tic <= 3; ++tic) {
        SCOPED_TRACE(tic);
        QMetaObject::invokeMethod(ventana.Timer1, "timeout");
        // Tick 1 expects width 32, tick 3 expects 34. The third tick also brings the count to 0,
        // which hides the window and stops the timer.
        EXPECT_EQ(ranuras.Imagen(tic).width(), 31 + tic);
        EXPECT_FALSE(ranuras.Marcada(tic));
        EXPECT_EQ(modModulo::ValorDialogo2, 3 - tic);
        EXPECT_EQ(ventana.isVisible(), tic < 3);
    }
    EXPECT_FALSE(ventana.Timer1->isActive());

    // An interval beyond the timer's range waits its longest one.
    Marcar(1);
    // In milliseconds this is 1e15, far above what an int interval can hold.
    modModulo::ValorDialogo = 1e12;
    FrmCapturaImagen otra(ranuras, &camara);
    otra.MnuCapturarImagen->trigger();
    EXPECT_EQ(otra.Timer1->interval(), INT_MAX);
}

TEST_F(FrmCapturaImagenTest, SinDispositivoAvisaYNoLlenaNiTocaElPortapapeles)
{
    // The text put here must survive a capture attempt that has no camera to take a picture from.
    QApplication::clipboard()->setText(u"lo del usuario"_s);
    QImage ajena(5, 5, QImage::Format_RGB32);
    Marcar(2);
    modModulo::ValorDialogo = 0;
    DialogosGuionados guion{Respuesta::Aceptar};
    FrmCapturaImagen ventana(ranuras, nullptr);
    ventana.show();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"No hay Camara Web"_s);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Error"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
    ventana.MnuCapturarImagen->trigger();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_TRUE(ranuras.Imagen(1).isNull());
    EXPECT_EQ(modModulo::ValorDialogo2, 2);
    EXPECT_EQ(QApplication::clipboard()->text(), u"lo del usuario"_s);
    EXPECT_FALSE(ventana.MnuIniciarCaptura->isEnabled());
    EXPECT_FALSE(ventana.MnuFormato->isEnabled());
}

TEST_F(FrmCapturaImagenTest, MenusFormatoYGrabacion)
{
    Marcar(1);
    CamaraGuionada camara(cuadros, true);
    FrmCapturaImagen ventana(ranuras, &camara);
    EXPECT_FALSE(ventana.MnuRecurso->isEnabled());
    EXPECT_FALSE(ventana.MnuCompresion->isEnabled());
    EXPECT_EQ(ventana.MnuCapturarImagen->shortcut(), QKeySequence(u"Ctrl+C"_s));
    EXPECT_EQ(ventana.MnuDetener->shortcut(), QKeySequence(u"Ctrl+D"_s));

    DialogosGuionados guion{Respuesta::Si};
    // The answer typed by the user counts from one, while ElegirFormato takes an index from zero:
    // "2" selects index 1.
    guion.ResponderEntrada(u"2"_s);
    ventana.MnuFormato->trigger();
    EXPECT_EQ(camara.elegido, 1);
    ventana.MnuIniciarCaptura->trigger();
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto,
              u"Seleccione Si para iniciar la captura\nde la secuencia de "
              "video\nen "_s
                  + QDir(CarpetaProgramaDePrueba()).filePath(u"CAPTURE.AVI"_s));
    EXPECT_EQ(guion.Vistos()[1].porDefecto, Respuesta::No);
    EXPECT_FALSE(camara.grabacion.isEmpty());

    ventana.MnuDetener->trigger();
    EXPECT_FALSE(camara.conectada);
    EXPECT_TRUE(camara.grabacion.isEmpty());
    EXPECT_EQ(ventana.CamaraConectada, 0);
    ventana.MnuIniciar->trigger();
    // The constructor made the first connection; restarting after the stop makes the second.
    EXPECT_EQ(camara.conexiones, 2);
    EXPECT_EQ(ventana.CamaraConectada, -1);
}

TEST_F(FrmCapturaImagenTest, LaCamaraRealSinDispositivoAvisa)
{
    CamaraQt camara;
    QWidget vista;
    // The outcome depends on the hardware, so the test runs only where the real camera cannot
    // connect.
    if (camara.Conectar(&vista))
        GTEST_SKIP() << "this machine has a video input";
    Marcar(1);
    modModulo::ValorDialogo = 0;
    DialogosGuionados guion{Respuesta::Aceptar};
    FrmCapturaImagen ventana(ranuras, &camara);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"No hay Camara Web"_s);
    ventana.MnuCapturarImagen->trigger();
    EXPECT_TRUE(ranuras.Imagen(1).isNull());
    // A failed capture leaves the slot marked, so it is still waiting for an image.
    EXPECT_TRUE(ranuras.Marcada(1));
}
