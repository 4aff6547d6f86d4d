/*
 * Tests the arithmetic a user may type into a field, first through EvaluarOperacion and then
 * through a QLineEdit that evaluates its text on losing focus. Numbers follow the default QLocale,
 * so the fixture sets Mexican Spanish before each test and restores the earlier default
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>

#include "core/numeros/CampoOperacion.h"
#include "core/numeros/EvaluarOperacion.h"

using namespace Qt::StringLiterals;

namespace {

struct Caso
{
    QString entrada;
    QString resultado;
};

class EvaluarOperacionTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico)); }
    void TearDown() override { QLocale::setDefault(m_anterior); }

    void Comprobar(const std::vector<Caso>& casos)
    {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.entrada);
            EXPECT_EQ(EvaluarOperacion(caso.entrada), caso.resultado);
        }
    }

private:
    // A default-constructed QLocale copies the current default, and this happens before SetUp
    // changes it.
    QLocale m_anterior;
};

TEST_F(EvaluarOperacionTest, CalculaDeIzquierdaADerecha)
{
    // There is no operator precedence: 2+3*4 is 5*4, or 20. A running total of zero counts as no
    // total, so the next number replaces it: 0*3 gives 3, and 10/0+5 gives 5. When the final
    // result is zero or the text is not valid, the input comes back unchanged. The longest
    // accepted case has 252 + 2 characters and adds up to 126 + 11.
    Comprobar({
        {u"100*1.16"_s, u"116"_s},
        {u"2+3*4"_s, u"20"_s},
        {u"12.50"_s, u"12.5"_s},
        {u"10/4"_s, u"2.5"_s},
        {u"10/0"_s, u"10/0"_s},
        {u"10/0+5"_s, u"5"_s},
        {u"5*0"_s, u"5*0"_s},
        {u"5+0+3"_s, u"3"_s},
        {u"0*3"_s, u"3"_s},
        {u"5-5"_s, u"5-5"_s},
        {u"-5"_s, u"-5"_s},
        {u"5+"_s, u"5+"_s},
        {u"2**3"_s, u"2**3"_s},
        {u"abc"_s, u"abc"_s},
        {u"0"_s, u"0"_s},
        {QString(), QString()},
        {u"100-1.16"_s, u"98.84"_s},
        {u"3-5"_s, u"-2"_s},
        {u" 12.5 + 1 "_s, u"13.5"_s},
        {u"1 2+1"_s, u"1 2+1"_s},
        {u"1/3"_s, u"0.333333333333333"_s},
        {u"1000000*1000"_s, u"1000000000"_s},
        {u"0/4"_s, u"4"_s},
        // At most 254 characters are evaluated.
        {u"1+"_s.repeated(126) + u"11"_s, u"137"_s},
        {u"1+"_s.repeated(127) + u"1"_s, u"1+"_s.repeated(127) + u"1"_s},
    });
}

TEST_F(EvaluarOperacionTest, LeeYEscribeConLaConfiguracionRegional)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    Comprobar({
        {u"100*1,16"_s, u"116"_s},
        {u"10/4"_s, u"2,5"_s},
        {u"1000*1000"_s, u"1000000"_s},
    });
}

TEST_F(EvaluarOperacionTest, ElCampoTomaElResultadoAntesDeSuRevision)
{
    QLineEdit campo;
    ActivarOperaciones(&campo);
    QString revisado;
    QObject::connect(&campo, &QLineEdit::editingFinished, [&] { revisado = campo.text(); });

    campo.setText(u"100*1.16"_s);
    // The event is sent straight to the field, so no visible window is needed, and sendEvent
    // returns once it has been handled. The result must already be in place when editingFinished
    // fires, because handlers of that signal read the text.
    QFocusEvent salida(QEvent::FocusOut);
    QApplication::sendEvent(&campo, &salida);

    EXPECT_EQ(campo.text().toStdString(), "116");
    EXPECT_EQ(revisado.toStdString(), "116");
}

} // namespace
