/*
 * Types into product boxes on a bare window and checks what leaving a box does under two rule
 * profiles. Armar links the boxes, the rules and a shared rejection flag; Escribir then moves the
 * focus in and out, which runs the exit rule and the change callback. The tests read the derived
 * boxes, the scripted dialogs, the focus and the flag. Armar must run first, since the rules do
 * not exist before it.
 */
#include <array>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include "catalogs/ReglasProducto.h"
#include "core/modModulo.h"
#include "core/ventanas/EnlaceCampos.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

// The product boxes on a plain window, bound and ruled as the product windows do it.
class CamposProductoTest : public ::testing::Test
{
protected:
    void Armar(ReglasProducto::Perfil perfil)
    {
        modModulo::DecMoneda = 2;
        modModulo::DecPorc = 2;
        modModulo::DecCant = 2;
        auto* rejilla = new QGridLayout(&ventana);
        for (int i = 0; i < 26; ++i) {
            Dato[i] = i == 1 ? static_cast<QWidget*>(new QPlainTextEdit(&ventana))
                             : new QLineEdit(&ventana);
            // Thirteen rows per column: box 14 goes to row 1, column 1.
            rejilla->addWidget(Dato[i], i % 13, i / 13);
            enlace->AgregarDato(i, Dato[i]);
        }
        CmbCodigo = new QComboBox(&ventana);
        CmbCodigo->setEditable(true);
        rejilla->addWidget(CmbCodigo, 13, 0);
        enlace->AgregarControl(ReglasProducto::CmbCodigo, CmbCodigo);
        // A reference, because the rules and the link must share one flag: the global one for the
        // catalogue, the fixture's own otherwise.
        bool& omitir =
            perfil == ReglasProducto::Perfil::Catalogo ? modModulo::OmitirComando : rechazo;
        // Built before the callbacks below are set, since both dereference the optional.
        reglas.emplace(perfil, *enlace, omitir);
        enlace->PonerOmision(omitir);
        enlace->PonerRegla([this](int indice) { return reglas->Salir(indice); });
        enlace->PonerCambio([this](int indice) { reglas->Cambio(indice); });
        for (int i : {5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21})
            enlace->PonerTexto(i, u"0.00"_s);
        // Focus events reach the boxes when their window is active, and the rules depend on them.
        ASSERT_TRUE(ActivarVentana(ventana));
    }

    // The user types `texto` into box `indice` and moves on to box `siguiente`.
    void Escribir(int indice, const QString& texto, int siguiente)
    {
        // Old content is selected and deleted first, so an empty texto leaves the box empty.
        Dato[indice]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(Dato[indice], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Dato[indice], Qt::Key_Delete);
        QTest::keyClicks(Dato[indice], texto);
        Dato[siguiente]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    QString T(int indice) const { return enlace->Texto(indice); }

    QWidget ventana;
    EnlaceCampos* enlace = new EnlaceCampos(&ventana);
    std::array<QWidget*, 26> Dato{};
    QComboBox* CmbCodigo = nullptr;
    bool rechazo = false;
    // Declared last, so it is destroyed before the window, link and flag it was built with.
    std::optional<ReglasProducto> reglas;
};

TEST_F(CamposProductoTest, ElCatalogoDerivaYRechazaAlSalirDeLasCajas)
{
    Armar(ReglasProducto::Perfil::Catalogo);
    Escribir(7, u"80"_s, 8);
    EXPECT_EQ(T(21), u"80"_s);
    // Box 9 is box 7 raised by the percentage in box 8: 80 × 1.25 = 100.
    Escribir(8, u"25"_s, 10);
    EXPECT_EQ(T(9), u"100"_s);
    // The apostrophe is dropped on the way to box 15, so 12'5 gives 125.
    Escribir(5, u"12'5"_s, 10);
    EXPECT_EQ(T(15), u"125"_s);

    DialogosGuionados guion{Respuesta::Aceptar};
    Escribir(10, u"abc"_s, 12);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, TextoCampoNumerico);
    // The focus had moved to box 12 and must come back, with the bad text cleared and the flag
    // lowered again.
    EXPECT_TRUE(Dato[10]->hasFocus());
    EXPECT_TRUE(T(10).isEmpty());
    EXPECT_FALSE(modModulo::OmitirComando);
    EXPECT_EQ(T(12), u"0.00"_s);
}

TEST_F(CamposProductoTest, RegistroRapidoAvisaUnaVezDeUnaCajaVacia)
{
    Armar(ReglasProducto::Perfil::RegistroRapido);
    DialogosGuionados guion{Respuesta::Aceptar};
    Escribir(0, QString(), 1);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, TextoCampoVacio);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_TRUE(Dato[0]->hasFocus());
    // The name box, left empty by the focus coming back, said nothing.
    EXPECT_FALSE(rechazo);
    EXPECT_FALSE(modModulo::OmitirComando);

    Escribir(0, u"750"_s, 7);
    Escribir(7, u"10"_s, 8);
    Escribir(8, u"50"_s, 9);
    // This profile writes two decimals: 10 becomes 10.00, and 10 × 1.50 gives 15.00, where the
    // catalogue shows a plain 100.
    EXPECT_EQ(T(7), u"10.00"_s);
    EXPECT_EQ(T(9), u"15.00"_s);
    // Still the first warning: filling the boxes properly raised no other.
    EXPECT_EQ(guion.Vistos().size(), 1u);
}

} // namespace
