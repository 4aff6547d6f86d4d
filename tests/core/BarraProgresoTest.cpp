/*
 * Drives a progress bar object against a real window and a real owner widget, and checks what was
 * last drawn, whether the window shows and whether the owner is enabled. Init ties the bar to both
 * widgets; each Value call then clamps the number, draws, shows the window and disables the owner.
 * Reaching Max, Terminar, or losing the window or the bar undoes this and leaves the bar detached
 * until the next Init. The drawing outlives the closing, so a test can still read the text of a
 * window already hidden.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "core/progreso/FrmProgreso.h"
#include "core/progreso/clsBarraProgreso.h"

using namespace Qt::StringLiterals;

namespace {

class BarraProgresoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dueno.show();
        barra->Init(&dueno, &ventana);
    }

    // The text of the last drawing, which stays readable after the window has closed; an empty
    // string also stands for a drawing without text.
    std::string Texto() const { return ventana.UltimoDibujo().texto.toStdString(); }

    // Members are destroyed in reverse order, so the bar goes first, while the window and the
    // owner it may still have to enable are alive.
    QWidget dueno;
    FrmProgreso ventana;
    std::unique_ptr<clsBarraProgreso> barra = std::make_unique<clsBarraProgreso>();
};

TEST_F(BarraProgresoTest, ValoresPredeterminados)
{
    clsBarraProgreso nueva;
    EXPECT_EQ(nueva.Max(), 100);
    EXPECT_EQ(nueva.Min(), 0);
    EXPECT_EQ(nueva.Value(), 0);
    EXPECT_TRUE(nueva.TextoProgreso());
    EXPECT_EQ(nueva.Caption(), u"test_core"_s);
    EXPECT_EQ(nueva.BackColor(), QColor(255, 255, 255));
    EXPECT_EQ(nueva.ProgressColor(), QColor(0, 0, 255));
    EXPECT_EQ(nueva.ColorPercent(), QColor(255, 255, 0));
    EXPECT_EQ(ventana.AnchoInterior(), FrmProgreso::AnchoTwips);
}

TEST_F(BarraProgresoTest, DeDiezEnDiezYCierraAlLlegarAlMaximo)
{
    // With Max 10 each step is worth ten percent: 3 gives "30 %". The box's right edge then lies
    // at 30 hundredths of the inner width, less a margin of 25.
    barra->Max(10);
    for (int valor = 1; valor <= 9; ++valor) {
        SCOPED_TRACE(valor);
        barra->Value(valor);
        EXPECT_EQ(Texto(), std::to_string(valor * 10) + " %");
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_FALSE(dueno.isEnabled());
        const DibujoProgreso& d = ventana.UltimoDibujo();
        EXPECT_EQ(d.esquina1, QPoint(15, 15));
        EXPECT_EQ(d.esquina2,
                  QPoint(qRound(ventana.AnchoInterior() / 100.0 * valor * 10) - 25,
                         ventana.AltoInterior() - 25));
        EXPECT_EQ(d.colorCaja, QColor(0, 0, 255));
        EXPECT_EQ(d.colorTexto, QColor(255, 255, 0));
    }
    // Reaching Max draws "100 %" first and closes afterwards, so the text is there although the
    // window is not.
    barra->Value(10);
    EXPECT_EQ(Texto(), "100 %");
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(dueno.isEnabled());

    // Detached now: further values show nothing until the next Init.
    barra->Value(5);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(Texto(), "100 %");
}

TEST_F(BarraProgresoTest, PorcentajesYLimites)
{
    const struct
    {
        const char* caso;
        int min, max, valor;
        // What Value() returns after clamping, which may differ from the number passed in.
        int valorQueQueda;
        bool caja;
        const char* texto;
        // Whether the window stays open; the owner's enabled state is expected to be the opposite.
        bool abierta;
    } casos[] = {
        {"Max 0 brings every value down to 0", 0, 0, 5, 0, false, "", false},
        {"0 draws only the background", 0, 10, 0, 0, false, "", true},
        {"a negative value is raised to Min", 0, 10, -3, 0, false, "", true},
        {"Min takes no part in the percentage", 5, 10, 5, 5, true, "50 %", true},
        {"a value below Min is raised to it", 5, 10, 2, 5, true, "50 %", true},
        {"above Max is brought down to it", 0, 10, 12, 10, true, "100 %", false},
        {"1 of 1000 rounds to 0 %", 0, 1000, 1, 1, true, "0 %", true},
        {"half up", 0, 200, 1, 1, true, "1 %", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each row starts with a fresh Init, because a row that reached Max has left the bar
        // detached, and sets both limits, because those of the row before would otherwise remain.
        // The percentage is value over Max alone: 5 of 10 is 50 % even with Min at 5.
        barra->Init(&dueno, &ventana);
        barra->Min(caso.min);
        barra->Max(caso.max);
        barra->Value(caso.valor);
        EXPECT_EQ(barra->Value(), caso.valorQueQueda);
        EXPECT_EQ(ventana.UltimoDibujo().hayCaja, caso.caja);
        EXPECT_EQ(Texto(), caso.texto);
        EXPECT_EQ(ventana.isVisible(), caso.abierta);
        EXPECT_EQ(dueno.isEnabled(), !caso.abierta);
        barra->Terminar();
        EXPECT_TRUE(dueno.isEnabled());
    }
    // 1 of 1000 is 0 % once rounded, yet a box is drawn because the value is not 0. Its right edge
    // is 0 - 25 = -25, left of the left edge at 15, and those corners are kept as they come.
    barra->Init(&dueno, &ventana);
    barra->Max(1000);
    barra->Value(1);
    EXPECT_EQ(ventana.UltimoDibujo().esquina1.x(), 15);
    EXPECT_EQ(ventana.UltimoDibujo().esquina2.x(), -25);
}

TEST_F(BarraProgresoTest, SinTextoSoloLaBarra)
{
    barra->TextoProgreso(false);
    barra->Value(45);
    EXPECT_TRUE(ventana.UltimoDibujo().hayCaja);
    EXPECT_EQ(Texto(), "");
}

TEST_F(BarraProgresoTest, AntesDeInitNoHaceNada)
{
    clsBarraProgreso otra;
    // Without an Init the value is not even stored: it stays at 0 instead of 50.
    otra.Value(50);
    EXPECT_EQ(otra.Value(), 0);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(dueno.isEnabled());
}

TEST_F(BarraProgresoTest, ElTituloCambiaEnseguida)
{
    barra->Caption(u"Guardando"_s);
    EXPECT_EQ(ventana.windowTitle(), u"Guardando"_s);
    EXPECT_EQ(barra->Caption(), u"Guardando"_s);
    // Unlike the caption, a new background waits: the window keeps the white it got from the Init
    // in SetUp.
    barra->BackColor(QColor(1, 2, 3));
    EXPECT_EQ(ventana.Fondo(), QColor(255, 255, 255)); // only at the next Init
    barra->Init(&dueno, &ventana);
    EXPECT_EQ(ventana.Fondo(), QColor(1, 2, 3));
}

TEST_F(BarraProgresoTest, ElDuenoVuelveAHabilitarseAlCerrarDeCualquierForma)
{
    const struct
    {
        const char* caso;
        // The closures reach the bar through the fixture, so they act on the bar created for their
        // own round.
        std::function<void()> cerrar;
    } casos[] = {
        {"Terminar", [this] { barra->Terminar(); }},
        {"reaching Max", [this] { barra->Value(100); }},
        {"the window closed by someone else", [this] { ventana.close(); }},
        {"the window hidden", [this] { ventana.hide(); }},
        {"the bar destroyed", [this] { barra.reset(); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A new bar each round: the last case destroys it, and the others leave it detached.
        barra = std::make_unique<clsBarraProgreso>();
        barra->Init(&dueno, &ventana);
        barra->Value(30);
        ASSERT_TRUE(ventana.isVisible());
        ASSERT_FALSE(dueno.isEnabled());
        caso.cerrar();
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_TRUE(dueno.isEnabled());
        // Null after the case that destroyed the bar; in the other cases further calls must not
        // reopen the window.
        if (barra) {
            barra->Terminar(); // on a closed window: nothing
            barra->Value(40);
            EXPECT_FALSE(ventana.isVisible());
        }
    }
}

TEST_F(BarraProgresoTest, LaVentanaDestruidaTambienHabilitaAlDueno)
{
    // A window of its own, because the test destroys it while the bar is still attached; the
    // fixture's window has to last until the end.
    auto propia = std::make_unique<FrmProgreso>();
    barra->Init(&dueno, propia.get());
    barra->Value(10);
    ASSERT_FALSE(dueno.isEnabled());
    propia.reset();
    EXPECT_TRUE(dueno.isEnabled());
    barra->Value(20); // detached: nothing to draw on
}

TEST_F(BarraProgresoTest, UnAvanceMueveLaBarra)
{
    // The callable takes done, total and a text. 3 of 4 sets Max to 4 and draws 75 %, and 4 of 4
    // closes the window as any value at Max does.
    const Avance avance = barra->ComoAvance();
    avance(3, 4, u"tabla producto"_s);
    EXPECT_EQ(barra->Max(), 4);
    EXPECT_EQ(Texto(), "75 %");
    EXPECT_TRUE(ventana.isVisible());
    avance(4, 4, QString());
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_TRUE(dueno.isEnabled());
}

TEST(FrmProgresoTest, UnaSolaVentanaDeProgreso)
{
    FrmProgreso* una = FrmProgreso::Compartida();
    EXPECT_EQ(FrmProgreso::Compartida(), una);
    EXPECT_TRUE(una->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(una->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(una->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(una->windowTitle(), u"  > Progreso"_s);
}

} // namespace

TEST_F(BarraProgresoTest, SoloPintarNoDejaCorrerOtrosEventos)
{
    for (const bool soloPintar : {true, false}) {
        SCOPED_TRACE(soloPintar);
        barra->SoloPintar(soloPintar);
        bool corrio = false;
        // A zero timer runs as soon as events are processed, so it tells whether Value let the
        // event loop turn or just painted.
        QTimer::singleShot(0, &dueno, [&] { corrio = true; });
        barra->Value(3);
        EXPECT_EQ(corrio, !soloPintar);
        EXPECT_EQ(Texto(), "3 %");
        // Lets a timer still pending run now, while the variable it captured by reference exists.
        QCoreApplication::processEvents();
        EXPECT_TRUE(corrio);
    }
}
