/*
 * Exercises the on-screen number pad FrmTeclado on its own and together with the main window. A
 * test shows the main window with a focused line edit, registers the sales windows so that the
 * menu entry becomes enabled, opens the pad through that entry and clicks its buttons. The digits
 * must arrive in the line edit while the focus stays there. The open pad is reached through the
 * static FrmTeclado::Abierto(), so TearDown removes it before the next test starts.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "sales/FrmTeclado.h"
#include "sales/RegistroVentas.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"

using namespace Qt::StringLiterals;

namespace {

// Lets posted events run for a short while, as the next click of a cashier would.
void Esperar(int milisegundos = 50)
{
    // Pumps for the whole period and not just until the queue is empty, so events posted by other
    // events, and short timers, also get their turn.
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < milisegundos)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Counts visible pads among all top-level windows, so it also finds a second pad that
// FrmTeclado::Abierto(), which returns a single pointer, could not reveal.
QList<FrmTeclado*> Teclados()
{
    QList<FrmTeclado*> teclados;
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (auto* teclado = qobject_cast<FrmTeclado*>(ventana); teclado && teclado->isVisible())
            teclados << teclado;
    return teclados;
}

class FrmTecladoTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Deleting null does nothing, so a test that leaves no pad open can end here too. The pad
        // goes before the main window, and the DeferredDelete events are sent by hand because
        // processEvents outside a running event loop does not deliver them.
        delete FrmTeclado::Abierto();
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window with one child holding a line edit, which has the focus.
    void MostrarPrincipal()
    {
        principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
        // An ASSERT in a helper only leaves the helper. Callers wrap this one in
        // ASSERT_NO_FATAL_FAILURE, or they would go on with campo unset.
        ASSERT_TRUE(ActivarVentana(*principal));
        auto* hija = new QWidget;
        auto* capa = new QVBoxLayout(hija);
        capa->addWidget(new QLineEdit(hija));
        campo = new QLineEdit(hija);
        capa->addWidget(campo);
        principal->AgregarHija(hija);
        // campo is the second edit in the child, so it holds the focus because it was given it and
        // not because it comes first in the tab order.
        campo->setFocus();
        Esperar();
        ASSERT_EQ(QApplication::focusWidget(), campo);
    }

    // Returns null when the entry is missing or disabled, so a test must register the windows and
    // refresh the commands first. The wait lets the pad finish opening before it is looked up.
    FrmTeclado* AbrirPorElMenu()
    {
        QAction* accion = principal->Menu(u"MnuTeclado"_s);
        if (!accion || !accion->isEnabled())
            return nullptr;
        accion->trigger();
        Esperar();
        return FrmTeclado::Abierto();
    }

    std::unique_ptr<FrmPrincipal> principal;
    QLineEdit* campo = nullptr;
};

TEST_F(FrmTecladoTest, DisposicionComoLaVentanaLaDa)
{
    FrmTeclado teclado;
    // Expected values go through the same conversion as the window. With 1440 twips to the inch, a
    // 96 dpi screen has 15 twips to the pixel, so the width of 3495 becomes 233 pixels.
    const auto x = [&](int twips) { return TwipsAPixelesX(teclado, twips); };
    const auto y = [&](int twips) { return TwipsAPixelesY(teclado, twips); };
    EXPECT_EQ(teclado.windowTitle(), u"Teclado numerico"_s);
    EXPECT_EQ(teclado.windowType(), Qt::Tool);
    EXPECT_FALSE(teclado.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(teclado.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(teclado.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(teclado.testAttribute(Qt::WA_ShowWithoutActivating));
    // Equal minimum and maximum sizes keep the user from resizing the pad.
    EXPECT_EQ(teclado.minimumSize(), QSize(x(3495), y(4335)));
    EXPECT_EQ(teclado.maximumSize(), QSize(x(3495), y(4335)));
    EXPECT_EQ(teclado.pos(), QPoint(x(1725), y(2775)));

    struct Caso
    {
        QPushButton* boton;
        const char* nombre;
        const char* caption;
        int izquierda, arriba, ancho, alto; // twips
        double puntos;
    };
    // Columns and rows start at 120 and advance by 840, a 735 key plus a gap of 105: 120, 960,
    // 1800, 2640. A double key spans two keys and the gap between them, 735 + 105 + 735 = 1575.
    const Caso casos[] = {
        {teclado.CmdDivision, "CmdDivision", "/", 120, 120, 735, 735, 13.5},
        {teclado.CmdMultiplicacion, "CmdMultiplicacion", "*", 960, 120, 735, 735, 13.5},
        {teclado.CmdResta, "CmdResta", "-", 1800, 120, 735, 735, 13.5},
        {teclado.CmdSuma, "CmdSuma", "+", 2640, 120, 735, 735, 13.5},
        {teclado.CmdNumero[7], "CmdNumero7", "7", 120, 960, 735, 735, 13.5},
        {teclado.CmdNumero[8], "CmdNumero8", "8", 960, 960, 735, 735, 13.5},
        {teclado.CmdNumero[9], "CmdNumero9", "9", 1800, 960, 735, 735, 13.5},
        {teclado.CmdSuprimir, "CmdSuprimir", "Supr", 2640, 960, 735, 1575, 12},
        {teclado.CmdNumero[4], "CmdNumero4", "4", 120, 1800, 735, 735, 13.5},
        {teclado.CmdNumero[5], "CmdNumero5", "5", 960, 1800, 735, 735, 13.5},
        {teclado.CmdNumero[6], "CmdNumero6", "6", 1800, 1800, 735, 735, 13.5},
        {teclado.CmdNumero[1], "CmdNumero1", "1", 120, 2640, 735, 735, 13.5},
        {teclado.CmdNumero[2], "CmdNumero2", "2", 960, 2640, 735, 735, 13.5},
        {teclado.CmdNumero[3], "CmdNumero3", "3", 1800, 2640, 735, 735, 13.5},
        {teclado.CmdIntro, "CmdIntro", "Intro", 2640, 2640, 735, 1575, 12},
        {teclado.CmdNumero[0], "CmdNumero0", "0", 120, 3480, 1575, 735, 13.5},
        {teclado.CmdPunto, "CmdPunto", ".", 1800, 3480, 735, 735, 13.5},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_NE(caso.boton, nullptr);
        EXPECT_EQ(caso.boton->objectName(), QString::fromUtf8(caso.nombre));
        EXPECT_EQ(caso.boton->text(), QString::fromUtf8(caso.caption));
        EXPECT_EQ(caso.boton->geometry(),
                  QRect(x(caso.izquierda), y(caso.arriba), x(caso.ancho), y(caso.alto)));
        EXPECT_EQ(caso.boton->font().family(), u"MS Sans Serif"_s);
        EXPECT_TRUE(caso.boton->font().bold());
        EXPECT_DOUBLE_EQ(caso.boton->font().pointSizeF(), caso.puntos);
        // A button that took the focus on a click would take it away from the field being typed
        // into.
        EXPECT_EQ(caso.boton->focusPolicy(), Qt::NoFocus);
        // Inside the window, as laid out.
        EXPECT_TRUE(teclado.rect().contains(caso.boton->geometry()));
    }
    // The name maps to a font the set-up installs.
    EXPECT_FALSE(QFontInfo(teclado.CmdNumero[0]->font()).family().isEmpty());
}

TEST_F(FrmTecladoTest, ElMenuAbreUnSoloTeclado)
{
    ASSERT_NO_FATAL_FAILURE(MostrarPrincipal());
    // Has to be checked before the registration below, which is what enables the entry once
    // ActualizarComandos runs.
    EXPECT_FALSE(principal->Menu(u"MnuTeclado"_s)->isEnabled());
    RegistrarVentanasVentas();
    principal->ActualizarComandos();
    FrmTeclado* teclado = AbrirPorElMenu();
    ASSERT_NE(teclado, nullptr);
    EXPECT_FALSE(teclado->isModal());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(AbrirPorElMenu(), teclado);
    EXPECT_EQ(Teclados(), QList<FrmTeclado*>{teclado});
    // Closed, the next choice makes it anew.
    teclado->close();
    Esperar();
    EXPECT_TRUE(Teclados().isEmpty());
    ASSERT_NE(AbrirPorElMenu(), nullptr);
    EXPECT_EQ(Teclados().size(), 1);
}

TEST_F(FrmTecladoTest, CadaDigitoLlegaAlControlConElFoco)
{
    ASSERT_NO_FATAL_FAILURE(MostrarPrincipal());
    RegistrarVentanasVentas();
    principal->ActualizarComandos();
    FrmTeclado* teclado = AbrirPorElMenu();
    ASSERT_NE(teclado, nullptr);
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        campo->clear();
        QTest::mouseClick(teclado->CmdNumero[d], Qt::LeftButton);
        Esperar();
        EXPECT_EQ(campo->text(), QString::number(d));
    }

    campo->clear();
    QTest::mouseClick(teclado->CmdNumero[3], Qt::LeftButton);
    // No events are pumped by Esperar between the two clicks, so this also checks that quick
    // clicks keep their order.
    QTest::mouseClick(teclado->CmdNumero[5], Qt::LeftButton);
    Esperar();
    EXPECT_EQ(campo->text(), u"35"_s);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_FALSE(teclado->isActiveWindow());

    // Laid out, but they type nothing.
    campo->clear();
    for (QPushButton* boton :
         {teclado->CmdDivision, teclado->CmdMultiplicacion, teclado->CmdResta, teclado->CmdSuma,
          teclado->CmdSuprimir, teclado->CmdIntro, teclado->CmdPunto})
        QTest::mouseClick(boton, Qt::LeftButton);
    Esperar();
    EXPECT_EQ(campo->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

// Another window has a focused edit, but no FrmPrincipal exists. The digit must go nowhere, so the
// pad may not simply type into whatever has the focus.
TEST_F(FrmTecladoTest, SinVentanaPrincipalNoSeTecleaNada)
{
    QWidget ventana;
    auto* otro = new QLineEdit(&ventana);
    ASSERT_TRUE(ActivarVentana(ventana));
    otro->setFocus();
    FrmTeclado* teclado = FrmTeclado::Mostrar();
    QTest::mouseClick(teclado->CmdNumero[7], Qt::LeftButton);
    Esperar();
    EXPECT_EQ(otro->text(), QString());
}

} // namespace
