/*
 * Exercises the payment dialog as a user would, by keys, clicks and focus changes, and checks both
 * the boxes on screen and the modModulo globals it leaves for its caller. Box 0 is the cash, 5 the
 * exchange rate, 6 the running total and 10 what is still owed. The dialog only collects: the
 * drawer and the tables are touched when the fixture's Aplicar runs afterwards. The change window,
 * which reads its amount from the same globals, is tested here too.
 */
#include "core/FormaPagoPrueba.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include "core/salida/FrmCambio.h"
#include "support/DialogosGuionados.h"

TEST_F(FormaPagoTest, AceptarDeInmediato)
{
    DialogosGuionados guion;
    auto f = Abrir(42, 150.5);
    EXPECT_EQ(f->windowTitle(), u"Forma de Pago"_s);
    EXPECT_EQ(f->Mensaje()->text(), u"Indique la forma de Pago del Cliente :"_s);
    EXPECT_EQ(f->Puntos()->text(), u"Puntos al 100%"_s);
    EXPECT_EQ(Textos(*f),
              (QStringList{u"150.50"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"17.50"_s,
                           u"150.50"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s}));
    EXPECT_TRUE(f->Campo(0)->hasFocus());
    // No points were passed to Abrir, so their box is closed; with 30 points it opens after
    // pressing Usar, as DescuentoYPuntosSeRecortan shows.
    EXPECT_FALSE(f->Campo(7)->isEnabled());
    EXPECT_FALSE(f->Campo(5)->isReadOnly());
    EXPECT_FALSE(f->Teclado()->isVisible());
    const auto antes = Cortes();

    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // Ten amounts for eleven boxes: index n is box n, and the last box, what is still owed, is not
    // handed over.
    EXPECT_EQ(modModulo::ImportesPago,
              (std::array<double, 10>{150.5, 0, 0, 0, 0, 17.5, 150.5, 0, 0, 0}));
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"V-7"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 150.5);
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
    EXPECT_EQ(modModulo::ValorDialogo3, 0);
    // Closing wrote nothing and opened nothing.
    EXPECT_EQ(Cortes(), antes);
    EXPECT_EQ(Cajon(), "");

    ASSERT_TRUE(Aplicar(f->Datos()));
    EXPECT_EQ(Cajon(), patada);
    // The rate goes into this box's open period only.
    EXPECT_EQ(
        Cortes(),
        (std::vector<std::string>{"6 | 1 | 1 | 15 | 0 | 0 | 1", "7 | 1 | 0 | 17.5 | 100 | 0 | 40",
                                  "8 | 2 | 0 | 16 | 0 | 0 | 41"}));
    EXPECT_TRUE(guion.Vistos().empty());
}

// 10 dollars at 17.5 make 175, plus 25 in cash 200, so the change on 150.3 is 49.7. It is passed
// as plain text, without the padded 49.70 of the boxes, and needs rounding because 200 - 150.3 is
// not exactly 49.7 in binary floating point.
TEST_F(FormaPagoTest, DolaresYMezclaDanElCambioComoNumeroPlano)
{
    DialogosGuionados guion;
    auto f = Abrir(33, 150.3);
    Teclear(*f, 4, u"10"_s);
    Teclear(*f, 0, u"25"_s);
    Salir(*f);
    EXPECT_EQ(f->Campo(6)->text(), u"200.00"_s);
    // Overpaying leaves the amount owed at zero, never at -49.70.
    EXPECT_EQ(f->Campo(10)->text(), u"0.00"_s);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    ASSERT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ImportesPago,
              (std::array<double, 10>{25, 0, 0, 0, 10, 17.5, 200, 0, 0, 0}));
    EXPECT_EQ(modModulo::ParametroDialogo1, u"49.7"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 200);
}

// Entering an untouched box moves the whole 80 there and empties the cash. After the first key the
// amounts are the user's: 50 by card stays put when box 3 is entered and given 30, and together
// they make 80.
TEST_F(FormaPagoTest, ElAutollenadoValeHastaLaPrimeraTecla)
{
    DialogosGuionados guion;
    auto f = Abrir(33, 80);
    f->Campo(2)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Campo(2)->text(), u"80.00"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
    // Typed straight in, without Teclear: the box already has the focus and its auto-filled text
    // is selected, so the 50 replaces it.
    QTest::keyClicks(f->Campo(2), u"50"_s);
    Teclear(*f, 3, u"30"_s);
    Salir(*f);
    EXPECT_EQ(f->Campo(2)->text(), u"50.00"_s);
    EXPECT_EQ(f->Campo(3)->text(), u"30.00"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
    EXPECT_EQ(f->Campo(6)->text(), u"80.00"_s);
}

// Discount and points are cut down while they are typed, before the box is left: 500 becomes the
// 100 due, and 50 points become the 30 available.
TEST_F(FormaPagoTest, DescuentoYPuntosSeRecortan)
{
    DialogosGuionados guion;
    {
        auto f = Abrir(33, 100);
        Teclear(*f, 8, u"500"_s);
        EXPECT_EQ(f->Campo(8)->text(), u"100.00"_s);
        // The cash follows the discount while nobody has typed in it: 100 - 100 = 0.
        EXPECT_EQ(f->Campo(0)->text(), u"0.00"_s);
        Salir(*f);
        EXPECT_EQ(f->Campo(6)->text(), u"100.00"_s);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(modModulo::ValorDialogo3, 100);
        EXPECT_EQ(modModulo::ImportesPago[8], 100);
    }
    {
        auto f = Abrir(33, 100, 30);
        EXPECT_EQ(f->Campo(7)->text(), u"30.00"_s);
        QTest::mouseClick(f->Usar(), Qt::LeftButton);
        EXPECT_TRUE(f->Campo(7)->isEnabled());
        EXPECT_FALSE(f->Campo(8)->isEnabled());
        // The points stay in the voucher and the cash takes only the rest, never the whole
        // amount again: accepting now counts 100, not 130.
        EXPECT_EQ(f->Campo(1)->text(), u"30.00"_s);
        EXPECT_EQ(f->Campo(0)->text(), u"70.00"_s);
        EXPECT_EQ(f->Campo(6)->text(), u"100.00"_s);
        Teclear(*f, 7, u"50"_s);
        EXPECT_EQ(f->Campo(7)->text(), u"30.00"_s);
        EXPECT_EQ(f->Campo(1)->text(), u"30.00"_s);
        EXPECT_EQ(f->Campo(0)->text(), u"70.00"_s);
        Salir(*f);
        EXPECT_EQ(f->Campo(6)->text(), u"100.00"_s);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        ASSERT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(modModulo::ValorDialogo2, 30);
        EXPECT_EQ(modModulo::ImportesPago[1], 30);
        // The same 30 appears as voucher and as points, yet the total counts it once: 70 + 30 =
        // 100.
        EXPECT_EQ(modModulo::ImportesPago[7], 30);
        EXPECT_EQ(modModulo::ImportesPago[6], 100);
    }
}

// An empty box counts as zero, and a thousands comma or a leading $ is accepted. Letters and
// negative amounts are refused, and the text stays as typed so that the user can correct it.
TEST_F(FormaPagoTest, CampoVacioEsCeroYLoQueNoEsNumeroSeRechaza)
{
    struct Caso
    {
        QString texto;
        bool rechazado;
        QString queda;
    };
    const Caso casos[] = {
        {QString(), false, u"0.00"_s},   {u"abc"_s, true, u"abc"_s},
        {u"-5"_s, true, u"-5"_s},        {u"1,500"_s, false, u"1,500.00"_s},
        {u"$12.5"_s, false, u"12.50"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        DialogosGuionados guion;
        auto f = Abrir(33, 150.5);
        f->Campo(0)->setFocus(Qt::TabFocusReason);
        // Needed for the empty case: typing an empty text presses no key and would leave the
        // pre-filled 150.50 in place.
        f->Campo(0)->clear();
        QTest::keyClicks(f->Campo(0), caso.texto);
        // A reply is scripted just for the cases that should raise the warning; the others expect
        // no message at all.
        if (caso.rechazado)
            guion.Responder(Respuesta::Aceptar);
        // A click on accept made from the wrong entry does nothing.
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(f->Campo(0)->text(), caso.queda);
        // The accepted entries close the dialog even when they do not cover the 150.5, 12.50 for
        // instance: mode 33 raises no message about it here.
        EXPECT_EQ(f->isVisible(), caso.rechazado);
        if (caso.rechazado) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, u"Este campo debe ser numérico"_s);
            EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
            EXPECT_TRUE(f->Campo(0)->hasFocus());
            // The refusal must not leave this flag set behind it.
            EXPECT_FALSE(modModulo::OmitirComando);
            EXPECT_EQ(modModulo::EstadoDialogo, 33);
        } else {
            EXPECT_TRUE(guion.Vistos().empty());
            EXPECT_EQ(modModulo::EstadoDialogo, 1);
        }
    }
}

// Escape and the cancel button have to end alike: rejected, state 0, and a note that was already
// loaded keeps its 80.
TEST_F(FormaPagoTest, CancelarNoCargaNiAbreElCajon)
{
    DialogosGuionados guion;
    NotaCredito(80);
    const auto cortes = Cortes();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        auto f = Abrir(33, 50);
        QTest::mouseClick(f->Credito(), Qt::LeftButton);
        if (escape)
            QTest::keyClick(f->Campo(0), Qt::Key_Escape);
        else
            QTest::mouseClick(f->Cancelar(), Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
    }
    EXPECT_EQ(Nota(), (std::vector<std::string>{"80 | 0 | "}));
    EXPECT_EQ(Cortes(), cortes);
    EXPECT_EQ(Cajon(), "");
}

// Paying 40 of 100 in mode 42 leaves 60 on credit, which this setting allows only after the
// fingerprint window answers. Without that answer the dialog stays open with the warning about the
// uncovered amount.
TEST_F(FormaPagoTest, CreditoConHuellaSoloSiSeVerifica)
{
    Dato(u"CreditoConHuella"_s, u"1"_s);
    for (bool verificada : {false, true}) {
        SCOPED_TRACE(verificada);
        DialogosGuionados guion;
        if (!verificada)
            guion.Responder(Respuesta::Aceptar);
        // Approval is the text Verificado written over the customer's code. Returning without
        // touching it, as in the first pass, counts as a refusal.
        RegistroVentanas::Registrar(u"FrmLeeHuella"_s, [verificada] {
            EXPECT_EQ(modModulo::ParametroDialogo1, u"C01"_s);
            EXPECT_EQ(modModulo::ParametroDialogo2, u"cliente"_s);
            if (verificada)
                modModulo::ParametroDialogo1 = u"Verificado"_s;
        });
        auto f = Abrir(42, 100);
        Teclear(*f, 0, u"40"_s);
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(f->isVisible(), !verificada);
        // The fingerprint window was given "cliente" in this parameter, so the dialog must restore
        // the folio whether or not the credit was approved.
        EXPECT_EQ(modModulo::ParametroDialogo2, u"V-7"_s);
        if (!verificada) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(u"Esta cantidad no cubre"_s));
        }
    }
    // No fingerprint window installed: nobody can approve the credit.
    RegistroVentanas::Limpiar();
    DialogosGuionados guion{Respuesta::Aceptar};
    auto f = Abrir(42, 100);
    Teclear(*f, 0, u"40"_s);
    Salir(*f);
    QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
}

// Keypad presses build the text by themselves: 4, 2, point and 5 give 42.5, delete leaves "42."
// and 7 makes 42.7. The first press replaces the auto-filled 100.00 instead of adding to it.
TEST_F(FormaPagoTest, TecladoEnPantalla)
{
    DialogosGuionados guion;
    Dato(u"VMBotonesVisible"_s, u"1"_s);
    auto f = Abrir(33, 100);
    EXPECT_TRUE(f->Teclado()->isVisible());
    EXPECT_GT(f->width(), 700);
    f->Campo(2)->setFocus(Qt::TabFocusReason); // auto-fill: the card takes the amount
    for (QPushButton* tecla :
         {f->Numero(4), f->Numero(2), f->Punto(), f->Numero(5), f->Suprimir(), f->Numero(7)})
        QTest::mouseClick(tecla, Qt::LeftButton);
    EXPECT_EQ(f->Campo(2)->text(), u"42.7"_s);
    // A keypad edit is checked and counted when its box is next left.
    Teclear(*f, 0, u"1"_s);
    Salir(*f);
    // Still without its second decimal, since box 2 has not been entered and left again, but the
    // total already includes it: 42.7 + 1 = 43.70.
    EXPECT_EQ(f->Campo(2)->text(), u"42.7"_s);
    EXPECT_EQ(f->Campo(6)->text(), u"43.70"_s);
    f->Campo(2)->setFocus(Qt::TabFocusReason);
    Salir(*f);
    EXPECT_EQ(f->Campo(2)->text(), u"42.70"_s);
}

// The window takes its amount from the global when it is built. A mouse click or an arrow key
// leaves it open, so the change is not dismissed by accident, while the space bar closes it.
TEST_F(FormaPagoTest, PantallaDeCambio)
{
    modModulo::ParametroDialogo1 = u"12.5"_s;
    FrmCambio cambio;
    EXPECT_EQ(cambio.TextoImporte(), u"$12.50"_s);
    cambio.show();
    QTest::mouseClick(&cambio, Qt::LeftButton);
    EXPECT_TRUE(cambio.isVisible());
    QTest::keyClick(&cambio, Qt::Key_Left);
    EXPECT_TRUE(cambio.isVisible());
    QTest::keyClick(&cambio, Qt::Key_Space);
    EXPECT_FALSE(cambio.isVisible());
    modModulo::ParametroDialogo1 = u"nada"_s;
    // A text that is not a number shows this word in place of an amount.
    EXPECT_EQ(FrmCambio().TextoImporte(), u"Product"_s);
}

// A short amount is drawn at 48 points. The long one has to use another size, because its text
// must fit within the label's width.
TEST_F(FormaPagoTest, ElCambioMasGrandeSeVeEntero)
{
    for (const QString& cambio : {u"12.5"_s, u"99999999.99"_s}) {
        SCOPED_TRACE(cambio.toStdString());
        modModulo::ParametroDialogo1 = cambio;
        FrmCambio ventana;
        ventana.show();
        const auto* importe = ventana.findChild<QLabel*>(u"lblProductName"_s);
        ASSERT_NE(importe, nullptr);
        EXPECT_LE(importe->fontMetrics().horizontalAdvance(importe->text()), importe->width());
        // Comparing two conditions checks both directions: 12.5 must have the 48-point font and
        // the long amount must not.
        EXPECT_EQ(importe->font().pointSize() == 48, cambio == u"12.5"_s);
    }
}

// The window as it draws, keypad shown; with KORVATEL_CAPTURAS set it is also kept as a PNG
// there for a person to look at.
TEST_F(FormaPagoTest, LaVentanaSeDibuja)
{
    DialogosGuionados guion;
    Dato(u"VMBotonesVisible"_s, u"1"_s);
    auto f = Abrir(42, 1234.5, 250);
    // 20 dollars at 17.5 are 350, which leaves 1234.50 - 350 = 884.50 owed; the pre-filled cash no
    // longer counts.
    Teclear(*f, 4, u"20"_s);
    Salir(*f);
    // Lets pending layout and paint events run, so the picture shows the amounts just typed.
    QApplication::processEvents();
    const QImage imagen = f->grab().toImage();
    ASSERT_FALSE(imagen.isNull());
    // grab() works in device pixels, so this equality holds at a scale factor of 1.
    EXPECT_EQ(imagen.width(), f->width());
    EXPECT_EQ(f->Campo(6)->text(), u"350.00"_s);
    EXPECT_EQ(f->Campo(10)->text(), u"884.50"_s);
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (!carpeta.isEmpty()) {
        // The folder must already exist, because saving an image does not create it.
        EXPECT_TRUE(imagen.save(carpeta + u"/FrmFormaPago.png"_s));
    }
}

// Both windows draw the same background, light at the top and darker below, and the two
// buttons their pictures.
TEST_F(FormaPagoTest, FondoYBotonesConSusImagenes)
{
    DialogosGuionados guion;
    auto f = Abrir(42, 10);
    for (const char* boton : {"CmdAceptar", "CmdCancelar"})
        EXPECT_FALSE(f->findChild<QPushButton*>(QString::fromUtf8(boton))->icon().isNull())
            << boton;
    // Set before the window is built, since that is when it reads the amount.
    modModulo::ParametroDialogo1 = u"1"_s;
    FrmCambio cambio;
    for (QWidget* ventana : {static_cast<QWidget*>(f.get()), static_cast<QWidget*>(&cambio)}) {
        SCOPED_TRACE(ventana->objectName().toStdString());
        const QImage imagen = ventana->grab().toImage();
        // Sampled one pixel in from the corner, and below near the bottom edge: pure white at the
        // top against a red level under 230.
        EXPECT_EQ(imagen.pixelColor(1, 1), QColor(255, 255, 255));
        EXPECT_LT(imagen.pixelColor(1, imagen.height() - 2).red(), 230);
    }
}

// Down and Up walk between the cash box and the points button, and Enter works in two steps so
// that it cannot accept straight from a box.
TEST_F(FormaPagoTest, TeclasDeLaVentana)
{
    DialogosGuionados guion;
    auto f = Abrir(33, 100);
    QTest::keyClick(f->Campo(0), Qt::Key_Down);
    EXPECT_TRUE(f->Usar()->hasFocus());
    QTest::keyClick(f->Usar(), Qt::Key_Up);
    EXPECT_TRUE(f->Campo(0)->hasFocus());
    // Cash typed: the discount no longer moves the cash.
    QTest::keyClicks(f->Campo(0), u"60"_s);
    Teclear(*f, 8, u"10"_s);
    EXPECT_EQ(f->Campo(0)->text(), u"60.00"_s);
    // Enter never reaches a box: it moves to accept, and there it accepts.
    QTest::keyClick(f->Campo(8), Qt::Key_Return);
    EXPECT_TRUE(f->Aceptar()->hasFocus());
    EXPECT_TRUE(f->isVisible());
    // Enter also took the focus off the discount box, and that counted it: 60 in cash + 10 = 70.
    EXPECT_EQ(f->Campo(6)->text(), u"70.00"_s);
    QTest::keyClick(f->Aceptar(), Qt::Key_Return);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(modModulo::ImportesPago[6], 70);
    // The 70 fall 30 short of the 100, and the change is still 0 rather than a negative amount.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
}

// With this setting at 0, customer 000 has to cover the whole amount: 40 of 100 is refused and 100
// is accepted. C01 may leave 60 owing, and no message appears.
TEST_F(FormaPagoTest, ElMostradorNoDaCreditoSinPermiso)
{
    Dato(u"CreditoEnMostrador"_s, u"0"_s);
    struct Caso
    {
        QString cliente;
        double efectivo;
        bool abierta;
    };
    const Caso casos[] = {
        {u"000"_s, 40, true},   // the counter's customer, short: refused
        {u"000"_s, 100, false}, // covered
        {u"C01"_s, 40, false},  // a named customer may owe
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cliente.toStdString() + " " + std::to_string(caso.efectivo));
        DialogosGuionados guion;
        if (caso.abierta)
            guion.Responder(Respuesta::Aceptar);
        auto f = Abrir(42, 100);
        // Set after Abrir, which always writes C01 here; the dialog has to go by the value in
        // force when it is accepted.
        modModulo::ParametroDialogo4 = caso.cliente;
        Teclear(*f, 0, QString::number(caso.efectivo));
        Salir(*f);
        QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        EXPECT_EQ(f->isVisible(), caso.abierta);
        if (caso.abierta) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
            EXPECT_EQ(guion.Vistos()[0].texto,
                      u"Esta cantidad no cubre el total de la nota, en el Módulo de ABONOS "
                      "podrás ingresar el respectivo abono de la nota."_s);
            // The focus returns to the cash box, so the missing amount can be typed at once.
            EXPECT_TRUE(f->Campo(0)->hasFocus());
        }
    }
}
