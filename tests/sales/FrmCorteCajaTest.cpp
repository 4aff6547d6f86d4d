// The closing wizard driven with keys, the real tender dialog and scripted messages.
#include "sales/CorteCajaPrueba.h"

#include <memory>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/CarpetaPrograma.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/numeros/FormatoNumero.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/LienzoGrabado.h"
#include "sales/ConteoEfectivo.h"
#include "sales/CorteCaja.h"
#include "sales/FrmCorteCaja.h"
#include "sales/RegistroVentas.h"
#include "support/ActivarVentana.h"
#include "support/BarrasDePrueba.h"
#include "support/DialogosGuionados.h"

namespace {

// Compared character for character with the message shown, so the line break, the doubled quotes
// and the permission name all have to match what the permission check writes.
const QString sinPermiso = u"Este usuario no tiene permiso para realizar esta acción.\r\n"
                           "Debe tener activo el permiso: ''CorteCajaReimprimir''"_s;

class FrmCorteCajaTest : public CorteCajaTest
{
protected:
    explicit FrmCorteCajaTest(quint8 reimprimir = 1)
        : CorteCajaTest(reimprimir)
    { }

    void SetUp() override
    {
        CorteCajaTest::SetUp();
        // The toolbars are registered by address and are a member of this fixture, so TearDown has
        // to put nullptr back before the member is destroyed.
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
        // Nobody authorises: the permission check refuses.
        RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    }

    void TearDown() override
    {
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        // The registered windows outlive one test, so they are cleared here and the refusing
        // FrmUsuario does not leak into the next.
        RegistroVentanas::Limpiar();
    }

    // Replaces the whole content of a field: selecting everything makes the first key overwrite
    // the old text. The closing Tab moves the focus away, which finishes the edit in the same way
    // as a cashier leaving the field.
    static void Teclear(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus(Qt::TabFocusReason);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Tab);
    }

    // The tender dialog, when it shows, gets `efectivo` and `vale` and is accepted (or
    // cancelled); `antes` runs first.
    void AlPedirCaja(double efectivo, double vale, bool aceptar = true,
                     std::function<void()> antes = {})
    {
        // Has to be scheduled before the click that opens the dialog, because that click returns
        // only after the modal dialog has closed. The arguments are captured by value since this
        // function has returned, and its parameters are gone, by the time the timer fires inside
        // the dialog's own event loop.
        QTimer::singleShot(0, [=, this] {
            auto* f = qobject_cast<FrmFormaPago*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            // Tests read this flag afterwards. Without it, a wizard that never asked for the
            // amount would leave the checks in this callback unrun and unnoticed.
            pedida = true;
            EXPECT_EQ(f->Mensaje()->text(), u"¿Cuánto queda en Caja?"_s);
            // Runs while the dialog is open and nothing has been accepted, which is the moment
            // tests use to change the row as another station would, or to look at the drawer.
            if (antes)
                antes();
            if (!aceptar) {
                QTest::mouseClick(f->Cancelar(), Qt::LeftButton);
                return;
            }
            // Field 0 takes the cash and field 1 the vouchers. QString::number writes 300 as
            // "300", so the amounts are typed without decimals.
            for (const auto& [i, valor] : {std::pair{0, efectivo}, std::pair{1, vale}}) {
                f->Campo(i)->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(f->Campo(i), QString::number(valor));
            }
            // Takes the focus off the last amount field so that its edit is finished before
            // Aceptar reads the amounts.
            f->Cancelar()->setFocus(Qt::TabFocusReason);
            QTest::mouseClick(f->Aceptar(), Qt::LeftButton);
        });
    }

    // Counted one 200 and one 20, card 200, dollars 10; then Siguiente by Enter.
    void ContarYSeguir(FrmCorteCaja& f)
    {
        // The index picks the denomination, counting down from 1000: 2 is the 200 and 5 is the 20,
        // so one piece of each makes the 220.00 expected in the cash box below.
        Teclear(f.Conteo->TxtDenominacion[2], u"1"_s);
        Teclear(f.Conteo->TxtDenominacion[5], u"1"_s);
        Teclear(f.Conteo->TxtEnCaja[2], u"200"_s);
        Teclear(f.Conteo->TxtEnCaja[5], u"10"_s);
        EXPECT_EQ(f.Conteo->TxtEnCaja[0]->text(), u"220.00"_s);
        // Cash 220, plus card 200, plus 10 dollars at 17.50, which is 175, gives 595. The figure
        // holds only for a period whose exchange rate is 17.50.
        EXPECT_EQ(f.Conteo->TxtEnCaja[6]->text(), u"595.00"_s);
        QTest::keyClick(f.Conteo->TxtEnCaja[5], Qt::Key_Return);
    }

    // Reduces the script's record to the message texts in the order shown, so one comparison
    // checks wording, order and that no extra message appeared.
    std::vector<QString> Textos(const DialogosGuionados& guion) const
    {
        std::vector<QString> textos;
        for (const auto& visto : guion.Vistos())
            textos.push_back(visto.texto);
        return textos;
    }

    BarrasDePrueba barras;
    // Set by the callback in AlPedirCaja and not reset inside a test. GoogleTest builds a new
    // fixture for each test, so it starts out false every time.
    bool pedida = false;
};

// The same fixture with the right switched off. As FrmUsuario refuses too, nobody can grant it
// during the test.
class FrmCorteCajaSinPermisoTest : public FrmCorteCajaTest
{
protected:
    FrmCorteCajaSinPermisoTest()
        : FrmCorteCajaTest(0)
    { }
};

} // namespace

// Follows one closing from the count to the next period. The sums agree throughout: cash sales of
// 320 less 100 of expenses leave 220, which is what ContarYSeguir counts, so the differences
// checked on the second page come out as 0.00.
TEST_F(FrmCorteCajaTest, UnCorteCompleto)
{
    Periodo();
    Cobros();
    // The answers are used in the order the questions come: yes to storing the closing, no to
    // printing it.
    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    EXPECT_EQ(f.windowTitle(), u"Corte de Caja (Estacion: 1)"_s);
    EXPECT_EQ(f.TxtAnteriorEnCaja->text(), u"500.00"_s);
    EXPECT_EQ(f.Conteo->TxtTipoCambio->text(), u"17.50"_s);
    // Opening the wizard already marks the row. CorteRealizado is 0 for an open period, 2 while it
    // is being closed and 1 once closed.
    EXPECT_EQ(Filas(c, u"SELECT CorteRealizado FROM cortecaja WHERE Id=5"_s),
              (std::vector<std::string>{"2"}));
    ContarYSeguir(f);
    EXPECT_EQ(f.Paso, 1);
    EXPECT_EQ(f.CmdSiguiente->text(), u"&Finalizar"_s);
    EXPECT_TRUE(f.CmdAtras->isEnabled());
    // The counted money and the options are locked on the second page, so the figures shown there
    // cannot drift away from the count. Atrás unlocks them again.
    EXPECT_FALSE(f.Conteo->DineroEnCaja()->isEnabled());
    EXPECT_FALSE(f.picOptions[0]->isEnabled());
    EXPECT_EQ(f.TxtVentaEfectivo->text(), u"320.00"_s);
    EXPECT_EQ(f.TxtGastosEnCaja->text(), u"100.00"_s);
    EXPECT_EQ(f.TxtEfectivo->text(), u"220.00"_s);
    EXPECT_EQ(f.TxtDineroTotal->text(), u"595.00"_s);
    for (QLineEdit* caja : {f.TxtDiferenciaEfectivo, f.TxtDiferenciaVale, f.TxtDiferenciaTarjeta,
                            f.TxtDiferenciaCheque, f.TxtDiferenciaDeposito, f.TxtDiferenciaDolar,
                            f.TxtDiferenciaTotal})
        EXPECT_EQ(caja->text(), u"0.00"_s) << caja->objectName().toStdString();

    // The remark keeps what its column holds.
    QTest::keyClicks(f.TxtObservaciones, QString(105, u'x'));
    // The drawer must still be shut while the amount is being asked for. It may open only after
    // the closing has been stored.
    AlPedirCaja(300, 50, true, [this] { EXPECT_EQ(Cajon(), QByteArray()); });
    QTest::keyClick(f.TxtObservaciones, Qt::Key_Return); // Finalizar
    EXPECT_TRUE(pedida);
    EXPECT_EQ(Textos(guion),
              (std::vector<QString>{u"¿Deseas Guardar el Corte de Caja?"_s,
                                    u"¿Deseas imprimir este Corte de Caja?"_s}));
    // No is the default button, so a stray Enter on the question does not store a closing.
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_FALSE(f.isVisible());
    // VentaTotal is 320 in cash, 200 by card and 175 in dollars, 695 in all; DineroDeVenta takes
    // off the 100 of expenses and gives 595, the same as TotalEnCaja. ActualEnCaja is the 300 in
    // cash typed in the tender dialog, without the 50 in vouchers.
    EXPECT_EQ(Filas(c,
                    u"SELECT CorteRealizado, IdCobroFinal, VentaTotal, DineroDeVenta, "
                    "VentaDolar, TotalEnCaja, ActualEnCaja, Denominacion200, Denominacion20 "
                    "FROM cortecaja WHERE Id=5"_s),
              (std::vector<std::string>{"1 | 12 | 695 | 595 | 175 | 595 | 300 | 1 | 1"}));
    // Storing the closing also opens the next period. It starts at payment 13, one after the last
    // one closed, carries the 300 left in the till as its opening amount and keeps the exchange
    // rate.
    EXPECT_EQ(Filas(c,
                    u"SELECT CorteRealizado, IdCobroInicial, AnteriorEnCaja, ActualEnCaja, "
                    "TipoCambio FROM cortecaja WHERE Id<>5"_s),
              (std::vector<std::string>{"0 | 13 | 300 | 300 | 17.5"}));
    EXPECT_EQ(Cajon(), patada); // once, after the commit
}

TEST_F(FrmCorteCajaTest, ElPrimerCorteDeUnPeriodoAbiertoAlIniciarNoTieneDiferencia)
{
    // The start opens the till's first period with 500, as the start-up sequence asks.
    modModulo::EstadoDialogo = 35;
    modModulo::ValorDialogo = 0;
    modModulo::ParametroDialogo1 = u"¿Con cuánto inicia la Caja?"_s;
    // The answer is arranged first because PedirYAplicar comes back only once the dialog has been
    // dealt with. The dialog reads its mode, value and question from the globals set above, so
    // those also have to be in place before the call.
    AceptarCajaCon(u"500"_s);
    ASSERT_TRUE(FrmFormaPago::PedirYAplicar());
    // One cash sale of 302, paid with 500: the till holds 802.
    const QString inicial = QString::fromStdString(
        Filas(c, u"SELECT IdCobroInicial FROM cortecaja WHERE CorteRealizado=0"_s).at(0));
    // The payment takes the first number of the open period, which is what makes it part of this
    // closing. Its amount is 302 although 500 was handed over, so the wizard must count the sale
    // and not the note received.
    Sembrar(c,
            {u"INSERT INTO cobro (No, Caja_cobro, Cantidad_cobro, Efectivo_cobro) "
             "VALUES (%1, '1', 302, 500)"_s.arg(inicial)});

    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    guion.PermitirMas();
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    EXPECT_EQ(f.TxtAnteriorEnCaja->text(), u"500.00"_s);
    // The cashier sets aside what the wizard says and counts the rest of the 802.
    const double aparte = LeerNumero(f.TxtAnteriorEnCaja->text()).value_or(-1);
    // With 500 set aside, 302 is left to count. If the opening amount could not be read, the -1
    // would leave 803 to count and the zero differences below would fail.
    double resto = 802 - aparte;
    const double valores[] = {1000, 500, 200, 100, 50, 20, 10, 5, 2, 1, 0.5};
    // Counts from the largest piece down: 302 takes one 200, one 100 and one 2, and leaves 0. The
    // order of the values must match the indexes of TxtDenominacion, because i is used for both.
    for (int i = 0; i < 11; ++i) {
        const int piezas = int(resto / valores[i]);
        resto -= piezas * valores[i];
        if (piezas > 0)
            Teclear(f.Conteo->TxtDenominacion[i], QString::number(piezas));
    }
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(f.TxtVentaEfectivo->text(), u"302.00"_s);
    EXPECT_EQ(f.TxtDiferenciaEfectivo->text(), u"0.00"_s);
    EXPECT_EQ(f.TxtDiferenciaTotal->text(), u"0.00"_s);
    // The review page, for a look at it when KORVATEL_CAPTURAS names a folder.
    if (const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS"); !carpeta.isEmpty()) {
        EXPECT_TRUE(f.grab().save(carpeta + u"/FrmCorteCaja-pagina2.png"_s));
    }

    // Finalizar opens the tender dialog again, so its answer has to be waiting before the click.
    AceptarCajaCon(u"500"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton); // Finalizar
    EXPECT_FALSE(f.isVisible());
    // The closed row holds 500 from the start and 302 counted, which is the 802 in the till, with
    // no difference. The new row starts with the 500 left behind and no count of its own, so the
    // same sum gives 500.
    EXPECT_EQ(Filas(c,
                    u"SELECT CorteRealizado, AnteriorEnCaja, TotalEnCaja - DineroDeVenta, "
                    "AnteriorEnCaja + EfectivoEnCaja FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"1 | 500 | 0 | 802", "0 | 500 | 0 | 500"}));
}

TEST_F(FrmCorteCajaTest, SinCobrosYAtrasRecalcula)
{
    // A rate with more than two decimals shows that the wizard works with the rounded figure on
    // screen: 17.4567 becomes 17.46 both in the sums and in the stored rows.
    Periodo(17.4567);
    DialogosGuionados guion;
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    EXPECT_EQ(f.Conteo->TxtTipoCambio->text(), u"17.46"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(f.TxtVentaEfectivo->text(), u"0.00"_s);
    // With no sales, the 100 of expenses leaves an expected cash of -100. Nothing has been
    // counted, so the difference is 0 less -100, which is 100.
    EXPECT_EQ(f.TxtEfectivo->text(), u"-100.00"_s);
    EXPECT_EQ(f.TxtDiferenciaEfectivo->text(), u"100.00"_s);
    // The period starts at payment 10. Without payments the last one is 9, one before the start,
    // so the range is empty and the next period starts at 10 again.
    EXPECT_EQ(f.IdCobroFinal, 9);
    QTest::mouseClick(f.CmdAtras, Qt::LeftButton);
    EXPECT_EQ(f.Paso, 0);
    EXPECT_EQ(f.CmdSiguiente->text(), u"&Siguiente"_s);
    EXPECT_TRUE(f.Conteo->DineroEnCaja()->isEnabled());
    // Changing the count after going back proves that Siguiente works the totals out anew instead
    // of keeping those of the first pass.
    Teclear(f.Conteo->TxtEnCaja[5], u"10"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(f.TxtDiferenciaDolar->text(), u"10.00"_s);
    EXPECT_EQ(f.TxtDiferenciaTotal->text(), u"274.60"_s); // 100 + 10 at 17.46

    // The answers are queued only now, because paging forward and back is expected to ask nothing.
    guion.Responder(Respuesta::Si);
    guion.Responder(Respuesta::No);
    AlPedirCaja(0, 0);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    // The 10 dollars are stored as 174.6 in local money. The rounding to nine places hides the
    // tail that a binary floating-point product can carry.
    EXPECT_EQ(Filas(c,
                    u"SELECT IdCobroFinal, DineroDeVenta, ROUND(DolarEnCaja, 9) FROM cortecaja "
                    "WHERE Id=5"_s),
              (std::vector<std::string>{"9 | -100 | 174.6"}));
    EXPECT_EQ(Filas(c, u"SELECT IdCobroInicial, TipoCambio FROM cortecaja WHERE Id<>5"_s),
              (std::vector<std::string>{"10 | 17.46"}));
}

TEST_F(FrmCorteCajaTest, SinPeriodoSeCierraAlActivarse)
{
    // The till has only a closed row, so there is nothing to close. The constructor says so and
    // sets CerrarAlActivar, and the row must come out untouched.
    Sembrar(c, {u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (3, 1, 1)"_s});
    DialogosGuionados guion{Respuesta::Aceptar};
    FrmCorteCaja f;
    EXPECT_EQ(f.CerrarAlActivar, 1);
    EXPECT_EQ(f.IdCorte, 0);
    EXPECT_EQ(
        Textos(guion),
        (std::vector<QString>{u"No hay corte pendiente o lo esta realizando otro usuario"_s}));
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Korvatel"_s);
    f.exec(); // closes itself as soon as it shows
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja"_s),
              (std::vector<std::string>{"3 | 1"}));
}

// A row left at 2 by an interrupted closing can be taken up again by a user who has the right.
// Leaving the wizard with Escape puts it back to 0, so that the period is not left locked.
TEST_F(FrmCorteCajaTest, UnCorteEnCursoSeRetomaYAlCerrarSeReabre)
{
    Periodo();
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=2 WHERE Id=5"_s});
    DialogosGuionados guion;
    {
        FrmCorteCaja f;
        ASSERT_TRUE(ActivarVentana(f));
        EXPECT_EQ(f.IdCorte, 5);
        QTest::keyClick(f.Conteo->TxtDenominacion[0], Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Filas(c, u"SELECT CorteRealizado FROM cortecaja WHERE Id=5"_s),
              (std::vector<std::string>{"0"}));

    // The tender dialog cancelled: nothing stored, the row still being closed.
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    guion.Responder(Respuesta::Si);
    AlPedirCaja(0, 0, false);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_TRUE(pedida);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Paso, 1);
    // The third value is still 2 and there is no second row: cancelling the tender dialog neither
    // finished the closing nor opened a period, and the wizard stays on its second page.
    EXPECT_EQ(Cortes(), (std::vector<std::string>{"5 | 1 | 2 | 10 | 500 | 500 | 17.5"}));
    EXPECT_EQ(Cajon(), QByteArray());
}

TEST_F(FrmCorteCajaTest, OtraEstacionCierraElCorteEntreElDialogoYLaEscritura)
{
    Periodo();
    Cobros();
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    // The row is closed by someone else after the wizard's earlier checks and before its write.
    // The write has to notice this by itself, so the message appears, no next period is added and
    // the drawer stays shut.
    AlPedirCaja(300, 0, true,
                [this] { Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=1 WHERE Id=5"_s}); });
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(
        Textos(guion),
        (std::vector<QString>{u"¿Deseas Guardar el Corte de Caja?"_s, CorteConcluidoPorOtro}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Paso, 1);
    EXPECT_EQ(Cortes(), (std::vector<std::string>{"5 | 1 | 1 | 10 | 500 | 500 | 17.5"}));
    EXPECT_EQ(Cajon(), QByteArray());
    // Closed by the other one: the window closes without asking.
    guion.Limpiar();
    // With the row already at 1 there is nothing to reopen, so leaving needs no permission and
    // shows no message.
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(guion.Vistos().empty());

    // Closed before Finalizar: stopped before the tender dialog and the drawer.
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=0 WHERE Id=5"_s});
    FrmCorteCaja g;
    ASSERT_TRUE(ActivarVentana(g));
    QTest::mouseClick(g.CmdSiguiente, Qt::LeftButton);
    // Here the change comes before Finalizar, and no answer to the tender dialog is scheduled. If
    // the wizard opened it, nothing would close it and the test would hang.
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=1 WHERE Id=5"_s});
    guion.Responder(Respuesta::Si);
    guion.Responder(Respuesta::Aceptar);
    QTest::mouseClick(g.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(
        Textos(guion),
        (std::vector<QString>{u"¿Deseas Guardar el Corte de Caja?"_s, CorteConcluidoPorOtro}));
    EXPECT_EQ(Cajon(), QByteArray());
}

TEST_F(FrmCorteCajaSinPermisoTest, SinPermisoNiSeRetomaNiSeAbandonaNiSeVuelve)
{
    Periodo();
    Sembrar(c, {u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (6, 1, 2)"_s});
    // One answer for each expected refusal: Atrás and Escape in the first wizard, then the opening
    // of the second.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar};
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    EXPECT_EQ(f.IdCorte, 5); // the open row first
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    QTest::mouseClick(f.CmdAtras, Qt::LeftButton);
    EXPECT_EQ(f.Paso, 1);
    QTest::keyClick(f.TxtObservaciones, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Textos(guion), (std::vector<QString>{sinPermiso, sinPermiso}));
    // The refused steps leave both rows at 2. Row 6 was already so, and row 5 was marked when the
    // first wizard took it.
    EXPECT_EQ(Filas(c, u"SELECT Id, CorteRealizado FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"5 | 2", "6 | 2"}));

    // Another wizard on the same till may not take the closing over.
    guion.Limpiar();
    FrmCorteCaja g;
    EXPECT_EQ(g.CerrarAlActivar, 1);
    EXPECT_EQ(Textos(guion), (std::vector<QString>{sinPermiso}));
    Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=1"_s}); // lets the window go
}

// The printer saved for closings is used if it is still installed. Otherwise the current one
// stays: "Cortes" is found and becomes current, while "Quitada" is not in the list and leaves
// "Oficina".
TEST_F(FrmCorteCajaTest, LaImpresoraDeLosCortes)
{
    ImpresorasSistema sistema;
    sistema.instaladas = {u"Oficina"_s, u"Cortes"_s};
    sistema.predeterminada = u"Oficina"_s;
    Impresoras::Poner(sistema);
    struct Caso
    {
        const char* guardada;
        const char* actual;
    };
    const Caso casos[] = {{"Cortes", "Cortes"}, {"Quitada", "Oficina"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.guardada);
        // Each pass starts with an empty table because Periodo inserts its row again.
        Sembrar(c, {u"DELETE FROM cortecaja"_s});
        Periodo();
        Impresoras::HacerActual(u"Oficina"_s);
        barras.impresora = u"Oficina"_s;
        // Saved before the wizard is created, since the printer is chosen while the wizard is
        // being constructed.
        Registro().SaveSetting(u"CorteCaja"_s, u"Impresora"_s, QString::fromUtf8(caso.guardada));
        DialogosGuionados guion;
        {
            FrmCorteCaja f;
            EXPECT_EQ(Impresoras::Actual(), QString::fromUtf8(caso.actual));
            EXPECT_EQ(f.ImpresoraDefault, QString::fromUtf8(caso.actual));
            f.reject();
        }
        EXPECT_EQ(barras.impresora, QString::fromUtf8(caso.actual));
    }

    // At print time the toolbars give the style, the copies and the printer, made current.
    DialogosGuionados guion;
    FrmCorteCaja f;
    struct Barras
    {
        int estilo;
        const char* copias;
        int impresion, noCopias;
    };
    // Style 0 gives format 3, while 1 and 2 are kept as they are. The order of the cases matters:
    // "Cop." is not a number, so the 2 copies expected there are left over from the case before.
    const Barras barrasCasos[] = {{1, "2", 1, 2}, {2, "Cop.", 2, 2}, {0, "4", 3, 4}};
    barras.impresora = u"Cortes"_s;
    for (const Barras& caso : barrasCasos) {
        SCOPED_TRACE(caso.copias);
        barras.estilo = caso.estilo;
        barras.copias = QString::fromUtf8(caso.copias);
        f.PropiedadesImpresion();
        EXPECT_EQ(f.ImpresionDefault, caso.impresion);
        EXPECT_EQ(f.NoCopias, caso.noCopias); // a caption that is no number leaves them
        EXPECT_EQ(f.ImpresoraDefault, u"Cortes"_s);
        EXPECT_EQ(Impresoras::Actual(), u"Cortes"_s);
    }
    f.reject();
    // The printer list is shared by the whole process, so it is emptied for the tests that follow.
    Impresoras::Poner({});
}

TEST_F(FrmCorteCajaTest, ElMenuAbreLaVentanaRegistrada)
{
    RegistrarVentanasVentas();
    EXPECT_TRUE(RegistroVentanas::Registrada(u"FrmCorteCaja"_s));
}

TEST_F(FrmCorteCajaTest, ElSiImprimeElCorteGuardadoConLasBarrasPrincipales)
{
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
    // The marker text tells a file that does not exist apart from one that is empty.
    const auto leer = [&imprime] {
        QFile archivo(imprime);
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(missing)");
    };
    const auto escribir = [&imprime](const QByteArray& bytes) {
        QFile archivo(imprime);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(bytes);
    };
    // Describes two layouts for the same form. Format 1 prints the id, the counted total and the
    // user; format 2 prints just the amount left in the till, so the output shows which layout was
    // used.
    Sembrar(c,
            {u"DELETE FROM impresion"_s,
             u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
             "Alineacion, Columna, Fila) VALUES "
             "('Caja', 1, 'Configurar', '', 1, 'ModoTexto', '', 1, 0), "
             "('Caja', 1, 'Encabezado', 'Campo', 1, 'Id', '', 1, 1), "
             "('Caja', 1, 'Encabezado', 'CampoM', 1, 'TotalEnCaja', 'Derecha', 20, 1), "
             "('Caja', 1, 'Pie', 'Campo', 1, 'UsuarioCorte', '', 1, 1), "
             "('Caja', 2, 'Encabezado', 'CampoM', 1, 'ActualEnCaja', '', 1, 1)"_s});
    Periodo();
    Cobros();
    barras.estilo = 1;
    barras.impresora.clear(); // no printer that takes raw text: imprime.txt
    // Old content in the file shows that printing replaces it and does not add to it.
    escribir("OLD");
    {
        DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
        FrmCorteCaja f;
        ASSERT_TRUE(ActivarVentana(f));
        ContarYSeguir(f);
        AlPedirCaja(300, 0);
        QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
        EXPECT_EQ(Textos(guion),
                  (std::vector<QString>{u"¿Deseas Guardar el Corte de Caja?"_s,
                                        u"¿Deseas imprimir este Corte de Caja?"_s}));
        EXPECT_FALSE(f.isVisible());
    }
    // What was stored, as the closing's row holds it.
    EXPECT_EQ(leer(), "5" + QByteArray(12, ' ') + "595.00\r\nPRUEBA\r\n");

    // Format 2 on the toolbars: drawn on the canvas the window was given.
    const QString siguiente =
        QString::fromStdString(Filas(c, u"SELECT MAX(Id) FROM cortecaja"_s).at(0));
    // The highest id is the period opened by the closing just stored, and the next wizard has to
    // pick it up.
    barras.estilo = 2;
    QList<LienzoGrabado::Llamada> llamadas;
    {
        DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
        FrmCorteCaja f;
        // The window owns the canvas and destroys it once printing is over, so the recorded calls
        // are copied out in the destructor. The list they go to is declared outside this block and
        // outlives both.
        f.AbrirLienzo = [&llamadas](const QString&) -> std::unique_ptr<LienzoImpresion> {
            struct Guardado : LienzoGrabado
            {
                QList<Llamada>* destino = nullptr;
                ~Guardado() override { *destino = Llamadas(); }
            };
            auto lienzo = std::make_unique<Guardado>();
            lienzo->destino = &llamadas;
            return lienzo;
        };
        ASSERT_TRUE(ActivarVentana(f));
        EXPECT_EQ(QString::number(f.IdCorte), siguiente);
        ContarYSeguir(f);
        AlPedirCaja(250, 0);
        QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
        EXPECT_EQ(guion.Vistos().size(), 2u);
    }
    QStringList textos;
    for (const auto& llamada : llamadas)
        if (llamada.operacion == u"Texto"_s)
            textos << llamada.texto;
    EXPECT_EQ(textos, QStringList{u"250.00"_s});
    // The text file still holds the first closing, so format 2 went to the canvas and not to both
    // places.
    EXPECT_EQ(leer(), "5" + QByteArray(12, ' ') + "595.00\r\nPRUEBA\r\n");

    // A closing that failed to store offers no print.
    barras.estilo = 1;
    escribir("OLD");
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    FrmCorteCaja g;
    ASSERT_TRUE(ActivarVentana(g));
    QTest::mouseClick(g.CmdSiguiente, Qt::LeftButton);
    // The row is found by its state because this is the third period and the test does not know
    // its id.
    AlPedirCaja(300, 0, true, [this] {
        Sembrar(c, {u"UPDATE cortecaja SET CorteRealizado=1 WHERE CorteRealizado=2"_s});
    });
    QTest::mouseClick(g.CmdSiguiente, Qt::LeftButton);
    EXPECT_EQ(
        Textos(guion),
        (std::vector<QString>{u"¿Deseas Guardar el Corte de Caja?"_s, CorteConcluidoPorOtro}));
    EXPECT_EQ(leer(), "OLD");
}
