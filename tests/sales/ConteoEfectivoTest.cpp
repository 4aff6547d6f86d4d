// The counted-cash boxes: typed with keys, left with Tab, under two machine locales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include "core/modModulo.h"
#include "sales/ConteoEfectivo.h"
#include "sales/ReglasConteo.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

// Each test body runs once per language in the list at the end of the file, and the expected texts
// are the same for both. So "2,001.50" must come out with a comma for thousands and a point for
// decimals even where the machine's default locale is German, which writes them the other way
// round.
class ConteoEfectivoTest : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override
    {
        // The default locale belongs to the whole process. It is kept here and put back in
        // TearDown, or later tests in the same program would run under the last language used.
        anterior = QLocale();
        // Set before the boxes exist, because a QLocale object built earlier does not follow a
        // later change of the default.
        QLocale::setDefault(GetParam() == QLocale::German
                                ? QLocale(QLocale::German, QLocale::Germany)
                                : QLocale(QLocale::Spanish, QLocale::Mexico));
        modModulo::DecMoneda = 2;
        ventana.resize(500, 400);
        pagina = new QWidget(&ventana);
        conteo = new ConteoEfectivo(pagina, &ventana);
        conteo->DineroEnCaja()->move(200, 0);
        conteo->PonerTipoCambio(17.5);
        // Focus and Tab need an active window, and several tests depend on a box really gaining or
        // losing focus. A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(ActivarVentana(ventana));
    }

    void TearDown() override
    {
        QLocale::setDefault(anterior);
        modModulo::DecMoneda = 0;
    }

    // Into a box as the Tab key brings the user there (its text selected), then typed.
    static void Teclear(QLineEdit* caja, const QString& texto)
    {
        // Selecting the text makes the first key replace the "0" already there instead of adding
        // to it. With an empty text no key is sent and the box is just left selected, which the
        // deletion step below uses.
        caja->setFocus(Qt::TabFocusReason);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }

    // The key goes to the box itself, so it loses focus the way it does for a user. Leaving is
    // what turns "100" into "100.00" and an empty count into "0".
    static void Salir(QLineEdit* caja) { QTest::keyClick(caja, Qt::Key_Tab); }

    // Box 0 holds the cash worked out from the counts and box 6 the total. Both are read as shown
    // text, so rounding and separators are checked together with the amount.
    QString Efectivo() const { return conteo->TxtEnCaja[0]->text(); }
    QString Total() const { return conteo->TxtEnCaja[6]->text(); }

    QLocale anterior;
    QWidget ventana;
    QWidget* pagina = nullptr;
    ConteoEfectivo* conteo = nullptr;
};

} // namespace

TEST_P(ConteoEfectivoTest, CadaCajaEmpiezaEnCeroYLaParidadEnFormaDeDinero)
{
    for (QLineEdit* caja : conteo->TxtDenominacion)
        EXPECT_EQ(caja->text(), u"0"_s);
    for (QLineEdit* caja : conteo->TxtEnCaja)
        EXPECT_EQ(caja->text(), u"0"_s);
    EXPECT_EQ(conteo->TxtTipoCambio->text(), u"17.50"_s);
    // The rate and the cash are locked against typing, but the total is not read-only. Its
    // protection is that a typed digit is overwritten, as the test of the other tenders shows.
    EXPECT_TRUE(conteo->TxtTipoCambio->isReadOnly());
    EXPECT_TRUE(conteo->TxtEnCaja[0]->isReadOnly());
    EXPECT_FALSE(conteo->TxtEnCaja[6]->isReadOnly());
    EXPECT_EQ(conteo->MarcoEfectivo()->title(), u"Dinero en Efectivo"_s);
    EXPECT_EQ(conteo->DineroEnCaja()->title(), u"Dinero en Caja"_s);
}

TEST_P(ConteoEfectivoTest, LosConteosDanElEfectivoYElTotal)
{
    DialogosGuionados guion;
    // Count 0 is worth 1,000 a piece and count 10 is worth 0.50, so 2 x 1,000 + 3 x 0.50 gives
    // 2,001.50.
    Teclear(conteo->TxtDenominacion[0], u"2"_s);
    Salir(conteo->TxtDenominacion[0]);
    Teclear(conteo->TxtDenominacion[10], u"3"_s);
    Salir(conteo->TxtDenominacion[10]);
    EXPECT_EQ(Efectivo(), u"2,001.50"_s);
    EXPECT_EQ(Total(), u"2,001.50"_s);
    EXPECT_EQ(conteo->TxtDenominacion[10]->text(), u"3"_s); // a count is not reformatted

    // Not left with Tab, so this shows the sums following the keys. Count 3 is worth 100 and takes
    // a fraction: 2.5 x 100 adds 250 to 2,001.50. The point is the decimal sign under German too.
    Teclear(conteo->TxtDenominacion[3], u"2.5"_s);
    EXPECT_EQ(Efectivo(), u"2,251.50"_s);

    // Deleting a whole count leaves both totals; leaving puts "0" back.
    Teclear(conteo->TxtDenominacion[0], QString());
    QTest::keyClick(conteo->TxtDenominacion[0], Qt::Key_Backspace);
    EXPECT_EQ(conteo->TxtDenominacion[0]->text(), QString());
    EXPECT_EQ(Efectivo(), u"2,251.50"_s);
    Salir(conteo->TxtDenominacion[0]);
    EXPECT_EQ(conteo->TxtDenominacion[0]->text(), u"0"_s);
    // The 2 x 1,000 drop out when the box is left, not when it is emptied: 2,251.50 - 2,000 =
    // 251.50.
    EXPECT_EQ(Efectivo(), u"251.50"_s);
    EXPECT_EQ(Total(), u"251.50"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_P(ConteoEfectivoTest, LasOtrasFormasYLosDolaresALaParidad)
{
    DialogosGuionados guion;
    // Box 5 takes dollars and the total is in pesos: 100 x 17.5 = 1,750. While typing, the box
    // keeps the raw "100"; the two decimals come on leaving, without changing the total.
    Teclear(conteo->TxtEnCaja[5], u"100"_s);
    EXPECT_EQ(Total(), u"1,750.00"_s);
    EXPECT_EQ(conteo->TxtEnCaja[5]->text(), u"100"_s);
    Salir(conteo->TxtEnCaja[5]);
    EXPECT_EQ(conteo->TxtEnCaja[5]->text(), u"100.00"_s);
    EXPECT_EQ(Total(), u"1,750.00"_s);

    Teclear(conteo->TxtEnCaja[1], u"150"_s);
    Salir(conteo->TxtEnCaja[1]);
    EXPECT_EQ(conteo->TxtEnCaja[1]->text(), u"150.00"_s);
    EXPECT_EQ(Total(), u"1,900.00"_s);

    // A digit typed into the total is replaced at once.
    conteo->TxtEnCaja[6]->setFocus(Qt::TabFocusReason);
    // Moves the cursor to the end and drops the selection, so the 7 would be added to the amount
    // rather than replace it. The total must still read 1,900.00, which is 1,750 + 150.
    conteo->TxtEnCaja[6]->end(false);
    QTest::keyClicks(conteo->TxtEnCaja[6], u"7"_s);
    EXPECT_EQ(Total(), u"1,900.00"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_P(ConteoEfectivoTest, UnTextoQueNoEsNumeroSeRechaza)
{
    // Every key that leaves no number is refused at once: "abc" three times.
    const std::pair<QString, size_t> casos[] = {{u"abc"_s, 3}, {u"-"_s, 1}, {u"."_s, 1}};
    // One count box and one money box, since they share the refusal but differ on leaving: the
    // first goes back to "0", the second to "0.00".
    for (QLineEdit* caja : {conteo->TxtDenominacion[4], conteo->TxtEnCaja[2]}) {
        for (const auto& [texto, avisos] : casos) {
            SCOPED_TRACE((caja->objectName() + u' ' + texto).toStdString());
            // Gives the sums a value other than zero, so a refusal that cleared them would be
            // noticed.
            Teclear(conteo->TxtDenominacion[1], u"1"_s);
            Salir(conteo->TxtDenominacion[1]);
            const QString efectivo = Efectivo();
            const QString total = Total();
            DialogosGuionados guion;
            // The answers are queued before typing because the notices come up while the keys are
            // being delivered. The script is created anew for each case, so its count of notices
            // starts at zero.
            for (size_t i = 0; i < avisos; ++i)
                guion.Responder(Respuesta::Aceptar);
            Teclear(caja, texto);
            ASSERT_EQ(guion.Vistos().size(), avisos);
            EXPECT_EQ(guion.Vistos()[0].texto, ReglasConteo::NoNumerico);
            EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
            EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
            EXPECT_EQ(caja->text(), QString());
            EXPECT_TRUE(caja->hasFocus());
            EXPECT_EQ(Efectivo(), efectivo);
            EXPECT_EQ(Total(), total);
            Salir(caja);
            EXPECT_EQ(caja->text(), caja == conteo->TxtEnCaja[2] ? u"0.00"_s : u"0"_s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ConteoEfectivoTest,
                         ::testing::Values(QLocale::Spanish, QLocale::German));
