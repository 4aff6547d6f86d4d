/*
 * Tries EnlaceCampos on a real Qt window: it ties input fields to integer indices and looks after
 * their focus colour, keys, leaving rules and texts. The fixture links the fields, installs a rule
 * that notes every departure, and rests the focus on a button that isn't linked. Tests then move
 * the focus or send keys and look at the widgets, the departures and the dialogs. Focus only moves
 * in an active window, so activation comes first.
 */
#include <array>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/ResaltarFoco.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

// Far from the 0 to 4 of the other fields, so the tests also cover indices that aren't
// consecutive.
constexpr int combo = 26;

// A plain window: four line boxes, a multi-line one, a combo box added by index and a button.
class EnlaceCamposTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* columna = new QVBoxLayout(&ventana);
        for (int i = 0; i < 4; ++i) {
            cajas[i] = new QLineEdit(&ventana);
            columna->addWidget(cajas[i]);
            enlace->AgregarDato(i, cajas[i]);
        }
        nombre = new QPlainTextEdit(&ventana);
        columna->addWidget(nombre);
        enlace->AgregarDato(4, nombre);
        lista = new QComboBox(&ventana);
        lista->setEditable(true);
        columna->addWidget(lista);
        enlace->AgregarControl(combo, lista);
        boton = new QPushButton(u"Aceptar"_s, &ventana);
        columna->addWidget(boton);
        // Box 2 takes numbers only; the rule skips once after a refusal, as the Parts' do.
        enlace->PonerRegla([this](int indice) -> std::optional<Rechazo> {
            // The flag is noted before it is cleared, so salidas keeps the value the departure
            // met. Returning nullopt lets the user go; a Rechazo carries the text to show and the
            // index of the field to return to.
            salidas.push_back({indice, modModulo::OmitirComando});
            if (modModulo::OmitirComando) {
                modModulo::OmitirComando = false;
                return std::nullopt;
            }
            if (indice == 2 && !LeerNumero(enlace->Texto(2)))
                return Rechazo{TextoCampoNumerico, 2};
            return std::nullopt;
        });
        ASSERT_TRUE(ActivarVentana(ventana));
        // The focus starts outside the linked fields, and departures noted during activation are
        // dropped, so each test sees only its own.
        Enfocar(boton);
        salidas.clear();
    }

    // Pending events are run before returning, so that work queued by the focus change is done
    // when the test looks.
    void Enfocar(QWidget* campo)
    {
        campo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // The window is the parent of the link and of the widgets, so Qt deletes them with it; the
    // pointers below own nothing.
    QWidget ventana;
    EnlaceCampos* enlace = new EnlaceCampos(&ventana);
    std::array<QLineEdit*, 4> cajas{};
    QPlainTextEdit* nombre = nullptr;
    QComboBox* lista = nullptr;
    QPushButton* boton = nullptr;
    std::vector<std::pair<int, bool>> salidas; // each departure and the skip flag it met
};

TEST_F(EnlaceCamposTest, AlEntrarAmarilloConTodoSeleccionadoYAlSalirVuelve)
{
    // The usual colour is read before the field gets focus, because the yellow replaces it in the
    // same palette role.
    const QColor normal = cajas[1]->palette().color(QPalette::Base);
    cajas[1]->setText(u"1,500.00"_s);
    Enfocar(cajas[1]);
    EXPECT_EQ(cajas[1]->palette().color(QPalette::Base), QColor::fromRgb(ColorFoco));
    EXPECT_EQ(cajas[1]->selectedText(), u"1,500.00"_s);
    Enfocar(cajas[3]);
    EXPECT_EQ(cajas[1]->palette().color(QPalette::Base), normal);
    EXPECT_EQ(salidas, (std::vector<std::pair<int, bool>>{{1, false}}));
}

TEST_F(EnlaceCamposTest, NingunApostrofeLlegaYCualquierTeclaMarcaEscritura)
{
    EXPECT_FALSE(enlace->Escribiendo());
    for (QWidget* campo : {static_cast<QWidget*>(cajas[0]), static_cast<QWidget*>(nombre)}) {
        Enfocar(campo);
        // Three apostrophes are typed among the letters, one inside and two at the end, and all
        // must be dropped in both kinds of text box.
        QTest::keyClicks(campo, u"O'Brien''"_s);
    }
    EXPECT_EQ(cajas[0]->text(), u"OBrien"_s);
    EXPECT_EQ(nombre->toPlainText(), u"OBrien"_s);
    EXPECT_TRUE(enlace->Escribiendo());
    enlace->DejarDeEscribir();
    EXPECT_FALSE(enlace->Escribiendo());
}

TEST_F(EnlaceCamposTest, UnRechazoAvisaVaciaYDevuelveElFoco)
{
    DialogosGuionados guion{Respuesta::Aceptar};
    Enfocar(cajas[2]);
    QTest::keyClicks(cajas[2], u"abc"_s);
    Enfocar(cajas[3]);

    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, TextoCampoNumerico);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
    EXPECT_TRUE(cajas[2]->hasFocus());
    EXPECT_TRUE(cajas[2]->text().isEmpty());
    // The box the user went to was left for the refused one: that departure was skipped.
    EXPECT_EQ(salidas, (std::vector<std::pair<int, bool>>{{2, false}, {3, true}}));
    EXPECT_FALSE(modModulo::OmitirComando);

    // A flag of the window's own takes the refusal instead of the main window's.
    bool propia = false;
    // The link writes to this variable by reference, so it has to outlive the focus changes below.
    // The new rule never clears it, which is why it is still true after the refusal.
    enlace->PonerOmision(propia);
    cajas[2]->setText(u"x"_s);
    enlace->PonerRegla([](int indice) -> std::optional<Rechazo> {
        if (indice == 2)
            return Rechazo{TextoCampoNumerico, 2};
        return std::nullopt;
    });
    guion.Responder(Respuesta::Aceptar);
    Enfocar(boton);
    EXPECT_TRUE(propia);
    EXPECT_FALSE(modModulo::OmitirComando);
    EXPECT_TRUE(cajas[2]->hasFocus());
    EXPECT_EQ(guion.Vistos().size(), 2u);

    // Run by a command, the refusal is shown before the command goes on.
    guion.Responder(Respuesta::Aceptar);
    guion.Responder(Respuesta::Aceptar);
    Enfocar(cajas[0]); // leaving the refused box refuses it once more
    cajas[2]->setText(u"y"_s);
    EXPECT_FALSE(enlace->SalirDe(2));
    EXPECT_EQ(guion.Vistos().size(), 4u);
    EXPECT_TRUE(cajas[2]->text().isEmpty());
    EXPECT_TRUE(cajas[2]->hasFocus());
    // Box 1 has nothing against it in the rule, so the command may go on, whichever field holds
    // the focus.
    EXPECT_TRUE(enlace->SalirDe(1));
}

TEST_F(EnlaceCamposTest, EnterSigueLaCadenaFijaOElOrdenDeTabulacion)
{
    // The focus passes through box 2 between the second and third cases, so it needs a number that
    // its rule accepts; a refusal would take the focus back.
    cajas[2]->setText(u"5"_s);
    enlace->Enter(cajas[0], cajas[3]);
    enlace->Enter(lista, boton);
    // Fields with a fixed step keep it: box 0 jumps to box 3. The others follow the tab order, so
    // box 1 goes to box 2 and box 3 to the multi-line one.
    enlace->SeguirOrdenTab();
    const struct
    {
        QWidget* desde;
        QWidget* hacia;
    } casos[] = {
        {cajas[0], cajas[3]},
        {cajas[1], cajas[2]},
        {cajas[3], nombre},
        {lista, boton},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.desde->metaObject()->className());
        Enfocar(caso.desde);
        QTest::keyClick(caso.desde, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(caso.hacia->hasFocus());
    }
}

TEST_F(EnlaceCamposTest, LosTextosYLasListasPorIndice)
{
    enlace->PonerTexto(combo, u"Lácteos"_s);
    EXPECT_EQ(enlace->Texto(combo), u"Lácteos"_s);
    // Setting the text of the combo box doesn't add it to the list; only AgregarALista does, and
    // it leaves the current text alone.
    EXPECT_FALSE(enlace->EnLista(combo, u"Lácteos"_s));
    enlace->AgregarALista(combo, u"Lácteos"_s);
    EXPECT_TRUE(enlace->EnLista(combo, u"Lácteos"_s));
    EXPECT_EQ(lista->count(), 1);
    enlace->PonerTexto(combo, u"Carnes"_s);
    enlace->AgregarALista(combo, u"Carnes"_s);
    EXPECT_EQ(enlace->Texto(combo), u"Carnes"_s);

    std::vector<int> cambios;
    enlace->PonerCambio([&](int indice) { cambios.push_back(indice); });
    enlace->PonerTexto(4, u"Té verde"_s);
    QTest::keyClicks(cajas[1], u"7"_s);
    EXPECT_EQ(nombre->toPlainText(), u"Té verde"_s);
    // A text set by code and a typed key each report their index once, in the order they happened.
    EXPECT_EQ(cambios, (std::vector<int>{4, 1}));
    // No field has index 40: reading it gives an empty text, and writing to it does nothing.
    EXPECT_TRUE(enlace->Texto(40).isEmpty());
    enlace->PonerTexto(40, u"nada"_s);
}

} // namespace
