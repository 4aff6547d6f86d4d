/*
 * Checks keyboard navigation installed on a window, where arrows and Enter move the focus between
 * controls unless a control is listed as an exception. The fixture stacks five boxes, gives four
 * of them an exception each and leaves box 1 plain, so a case reads as the focused index before
 * and after one key. The remaining tests check that another window and the open list of a combo
 * box are left alone.
 */
#include <array>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ventanas/TeclasNavegacion.h"

using namespace Qt::StringLiterals;

namespace {

class TeclasNavegacionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* columna = new QVBoxLayout(&ventana);
        // Iterates by reference to fill the array itself. The window owns the boxes, and their
        // creation order is the focus order: index plus one is the next box.
        for (QLineEdit*& caja : cajas) {
            caja = new QLineEdit(&ventana);
            columna->addWidget(caja);
        }
        ExcepcionesTeclas excepciones;
        excepciones.descartar = {cajas[0]};
        excepciones.flechasPropias = {cajas[2]};
        excepciones.enterPropio = {cajas[3]};
        excepciones.escape = {cajas[4]};
        // Sends the focus to box 1, which gives Escape an effect that Foco can observe.
        excepciones.alEscape = [this](QWidget*) { cajas[1]->setFocus(); };
        new TeclasNavegacion(&ventana, std::move(excepciones));
        ventana.show();
        // A widget has the focus only while its window is active; otherwise Foco would return -1.
        QApplication::setActiveWindow(&ventana);
    }

    int Foco() const
    {
        for (int i = 0; i < 5; ++i)
            if (cajas[i]->hasFocus())
                return i;
        return -1;
    }

    QWidget ventana;
    std::array<QLineEdit*, 5> cajas{};
};

} // namespace

TEST_F(TeclasNavegacionTest, FlechasYEnterMuevenElFocoSalvoLasExcepciones)
{
    // Shift must be the only modifier to override a box's own arrows: from box 2, Shift+Down goes
    // to 3, but Ctrl+Shift+Down stays. The keypad flag on Enter does not count as a modifier.
    const struct
    {
        const char* caso;
        int desde;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int hasta;
    } casos[] = {
        {"down moves on", 1, Qt::Key_Down, Qt::NoModifier, 2},
        {"up moves back", 1, Qt::Key_Up, Qt::NoModifier, 0},
        {"enter moves on", 1, Qt::Key_Return, Qt::NoModifier, 2},
        {"keypad enter moves on", 1, Qt::Key_Enter, Qt::KeypadModifier, 2},
        {"shift+enter moves back", 1, Qt::Key_Return, Qt::ShiftModifier, 0},
        {"arrows dropped in the search box", 0, Qt::Key_Down, Qt::NoModifier, 0},
        {"enter dropped in the search box", 0, Qt::Key_Return, Qt::NoModifier, 0},
        {"own arrows stay", 2, Qt::Key_Down, Qt::NoModifier, 2},
        {"own arrows with shift move on", 2, Qt::Key_Down, Qt::ShiftModifier, 3},
        {"own arrows with shift move back", 2, Qt::Key_Up, Qt::ShiftModifier, 1},
        {"own arrows with ctrl+shift stay", 2, Qt::Key_Down,
         Qt::ShiftModifier | Qt::ControlModifier, 2},
        {"own enter stays", 3, Qt::Key_Return, Qt::NoModifier, 3},
        {"own enter with shift moves back", 3, Qt::Key_Return, Qt::ShiftModifier, 2},
        {"escape in the listed control", 4, Qt::Key_Escape, Qt::NoModifier, 1},
        {"escape elsewhere does nothing", 2, Qt::Key_Escape, Qt::NoModifier, 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Set afresh for each case, so one failure does not shift the start of the next.
        cajas[caso.desde]->setFocus();
        ASSERT_EQ(Foco(), caso.desde);
        QTest::keyClick(cajas[caso.desde], caso.tecla, caso.mods);
        EXPECT_EQ(Foco(), caso.hasta);
    }
}

TEST_F(TeclasNavegacionTest, OtraVentanaNoSeVe)
{
    QWidget otra;
    auto* a = new QLineEdit(&otra);
    auto* b = new QLineEdit(&otra);
    auto* columna = new QVBoxLayout(&otra);
    columna->addWidget(a);
    columna->addWidget(b);
    otra.show();
    QApplication::setActiveWindow(&otra);
    a->setFocus();
    // There is a box below to move to, so the focus would leave if the handler also acted on this
    // window.
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(TeclasNavegacionTest, LaListaAbiertaDeUnaCajaConservaSusFlechas)
{
    auto* caja = new QComboBox(&ventana);
    caja->addItems({u"uno"_s, u"dos"_s, u"tres"_s});
    ventana.layout()->addWidget(caja);
    caja->setFocus();
    caja->showPopup();
    QAbstractItemView* lista = caja->view();
    ASSERT_TRUE(lista->isVisible());
    lista->setFocus();
    // Starts on row 0, so row 1 afterwards proves that the arrow reached the list and did not move
    // the focus.
    lista->setCurrentIndex(caja->model()->index(0, 0));
    QTest::keyClick(lista, Qt::Key_Down);
    EXPECT_EQ(lista->currentIndex().row(), 1);
    caja->hidePopup();
}
