/*
 * Drives the new-customer dialog as a user would, with keys, focus changes and button handlers,
 * then checks the messages shown and the rows stored. Tables are seeded before `Abrir`, because
 * the proposed code and the payment terms are already in place when the dialog opens. Its outcome
 * travels through globals of `modModulo`: `EstadoDialogo` ends as 1 when accepted and 0 when
 * cancelled, and `ParametroDialogo1` carries the new code. One test opens the dialog from a sales
 * document instead, to follow that code into the search box.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "catalogs/FrmAltaCliente.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/RegistroCatalogos.h"
#include "catalogs/ReglasCliente.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/FotoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// These messages are spelled out here, so a change of their wording in the program makes the tests
// fail.
const QString textoVacio = u"Este campo NO debe estar vacío, por favor ingrese un valor"_s;
const QString textoAgregar = u"Se agregará este cliente nuevo, ¿deseas continuar?"_s;

// Runs `antes` when the question is asked: what another station does meanwhile.
class DialogosConPausa : public DialogosGuionados
{
public:
    using DialogosGuionados::DialogosGuionados;
    // Left empty, it changes nothing. It is spent on the first Yes/No question.
    std::function<void()> antes;

    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override
    {
        // The member is emptied before the function runs, and notices do not trigger it, so the
        // intrusion happens once, between the dialog's checks and its insert.
        if (antes && botones == Botones::SiNo)
            std::exchange(antes, nullptr)();
        return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
    }
};

// Unlike the window, the database lives for the whole test. The dialog is created by `Abrir`, so a
// test can open several in turn over different rows.
class FrmAltaClienteTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<FrmAltaCliente> dialogo;
    QString foto = QDir(CarpetaProgramaDePrueba()).filePath(u"cliente.png"_s);

    void SetUp() override
    {
        sesion = std::make_unique<SesionDePrueba>(bd);
        // The terms are inserted with CONT first, so a list that starts with C30 must have been
        // sorted.
        Sembrar(c,
                {u"DELETE FROM cliente"_s, u"DELETE FROM fotocliente"_s, u"DELETE FROM condpago"_s,
                 u"INSERT INTO condpago (Codigo_cond) VALUES ('CONT'), ('C30')"_s});
        // Loads the program's data after the seeding, so that it reflects this database.
        CargarDatos();
        modModulo::DecMoneda = 2;
        // Globals outlive a test, so a value left by an earlier one is cleared.
        modModulo::ParametroDialogo2.clear();
        // The sides differ from each other and from the 8 by 8 picture used later, so the size
        // alone tells which image was stored.
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        ASSERT_TRUE(imagen.save(foto, "PNG"));
    }

    // The dialog works on the session's connection, so it has to go before the session and the
    // database do.
    void TearDown() override { dialogo.reset(); }

    void Abrir()
    {
        dialogo = std::make_unique<FrmAltaCliente>(*modModulo::Conexion);
        // Without an active window the focus checks would fail and the keys would not follow the
        // focus.
        ASSERT_TRUE(ActivarVentana(*dialogo));
        QApplication::processEvents();
    }

    // Names are derived from the codes. A failed assertion here leaves only this helper; the
    // calling test goes on.
    void Clientes(const QStringList& codigos)
    {
        for (const QString& codigo : codigos)
            ASSERT_TRUE(
                c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES (?, ?)"_s,
                           {codigo, u"Cliente "_s + codigo}));
    }

    // First column of the first row as a number, meant for COUNT queries, which always give one
    // row.
    int Cuenta(const QString& sql)
    {
        ConjuntoDatos rs;
        rs.Abrir(c, sql);
        return rs.Campo(0).toInt();
    }

    // Types `texto` into `caja` and leaves it with Tab, as the user does.
    void Escribir(QWidget* caja, const QString& texto)
    {
        // Focus events are handled before the text is selected, so that nothing done on entering
        // the box undoes the selection. The focus then stays in the box; `Salir` is what sends the
        // Tab.
        caja->setFocus();
        QApplication::processEvents();
        // In a line edit the typing replaces the old text. Other widgets get the keys without any
        // selection first.
        if (auto* linea = qobject_cast<QLineEdit*>(caja))
            linea->selectAll();
        QTest::keyClicks(caja, texto);
    }

    void Salir(QWidget* caja)
    {
        QTest::keyClick(caja, Qt::Key_Tab);
        // Several rounds, because handling one event can post another, as when a refused box takes
        // the focus back.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Calls the button's handler directly, with dialogs beyond the scripted ones allowed. What was
    // shown is then read from `guion`.
    void Aceptar(DialogosGuionados& guion)
    {
        guion.PermitirMas();
        dialogo->CmdAceptar_Click();
    }
};

// The proposal is the last code plus one, keeping the width of its digits.
TEST_F(FrmAltaClienteTest, PropuestaDeCodigo)
{
    struct Caso
    {
        QStringList existentes;
        QString propuesta;
    };
    // CLI0099 gives CLI0100, and C99 grows to C100. ABC has no digits to raise and is proposed as
    // it is. "Last" follows the order of text: C9 sorts after C10, so the proposal is C10, which
    // is already taken.
    const Caso casos[] = {
        {{u"CLI0099"_s}, u"CLI0100"_s},  {{u"C0009"_s}, u"C0010"_s}, {{u"000123"_s}, u"000124"_s},
        {{u"A15"_s}, u"A16"_s},          {{u"7"_s}, u"8"_s},         {{u"ABC"_s}, u"ABC"_s},
        {{u"C9"_s, u"C10"_s}, u"C10"_s}, {{u"C99"_s}, u"C100"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.propuesta.toStdString());
        Sembrar(c, {u"DELETE FROM cliente"_s});
        Clientes(caso.existentes);
        Abrir();
        EXPECT_EQ(dialogo->CmbCodigo->currentText(), caso.propuesta);
        EXPECT_EQ(dialogo->CmbCodigo->count(), 1);
        EXPECT_TRUE(dialogo->CmbCodigo->hasFocus());
        // In these two cases the proposal is an existing code, so accepting it must fail. The name
        // is empty as well, yet the code's notice is the only one: the code is checked first.
        if (caso.propuesta == u"ABC"_s || caso.propuesta == u"C10"_s) {
            DialogosGuionados guion;
            Aceptar(guion);
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, TextoCodigoExiste);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
            EXPECT_TRUE(dialogo->isVisible());
        }
        // Closed before the next case changes the table.
        dialogo.reset();
    }
}

TEST_F(FrmAltaClienteTest, SinClientesElCodigoVacioSeRechazaUnaVez)
{
    Abrir();
    EXPECT_TRUE(dialogo->CmbCodigo->currentText().isEmpty());
    DialogosGuionados guion;
    guion.PermitirMas();
    // With no customers there is nothing to count from, so the box is empty and leaving it is
    // refused. The refusal must show one message and return the focus, without warning again when
    // the focus moves back.
    Salir(dialogo->CmbCodigo);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, textoVacio);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_TRUE(dialogo->CmbCodigo->hasFocus());
}

TEST_F(FrmAltaClienteTest, UnCampoRechazadoAvisaUnaVezYElSiguienteNoRevisa)
{
    Clientes({u"CLI0099"_s});
    Abrir();
    DialogosGuionados guion;
    guion.PermitirMas();
    Escribir(dialogo->Dato[4], u"abc"_s);
    Salir(dialogo->Dato[4]);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, TextoCampoNumerico);
    // The rejected text is erased and the user stays in the box.
    EXPECT_TRUE(dialogo->Dato[4]->text().isEmpty());
    EXPECT_TRUE(dialogo->Dato[4]->hasFocus());
    // The name box empty meanwhile: the flag keeps it from checking.
    dialogo->Dato[0]->clear();
    // The focus leaves the credit box again, now empty, and that must not warn either.
    dialogo->Dato[0]->setFocus();
    QApplication::processEvents();
    Salir(dialogo->Dato[0]);
    // Still only the first message, although an empty name was left behind.
    EXPECT_EQ(guion.Vistos().size(), 1u);
}

TEST_F(FrmAltaClienteTest, AceptarGuardaLaFilaYDevuelveElCodigo)
{
    Clientes({u"CLI0099"_s});
    // A value that is neither of the two outcomes, so the 1 read later can only have been written
    // during this test.
    modModulo::EstadoDialogo = 42;
    Abrir();
    EXPECT_EQ(dialogo->CmbCondicion->currentText(), u"C30"_s); // the sorted list's first
    dialogo->CmbCondicion->setCurrentText(u"CONT"_s);
    Escribir(dialogo->Dato[0], u"Nueva"_s);
    Escribir(dialogo->Dato[4], u"1500"_s);
    // Leaving the box formats the amount: 1500 becomes 1,500.00. The row below still has to store
    // 1500.
    Salir(dialogo->Dato[4]);
    EXPECT_EQ(dialogo->Dato[4]->text(), u"1,500.00"_s);
    DialogosGuionados guion{Respuesta::Si};
    dialogo->CmdAceptar_Click();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, textoAgregar);
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // The caller gets the code the dialog had proposed, the one after CLI0099.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"CLI0100"_s);
    EXPECT_FALSE(dialogo->isVisible());
    // The date is compared inside the query, which gives 1 when it is the server's current day.
    // The figures the user never sees must start at 0, and the status at 1.
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_cliente, Credito, CondPago, Actividad, "
                    "Ult_compra = CURDATE(), Record, Ejercido, Puntos, Aumento, Ventas "
                    "FROM cliente WHERE Codigo_cliente='CLI0100'"_s),
              std::vector<std::string>{"Nueva | 1500 | CONT | 1 | 1 | 0 | 0 | 0 | 0 | 0"});
    // No picture was chosen, so no picture row may appear.
    EXPECT_EQ(Cuenta(u"SELECT COUNT(*) FROM fotocliente"_s), 0);
}

TEST_F(FrmAltaClienteTest, SinCondicionesDePagoSeAvisaTrasCodigoYNombre)
{
    Sembrar(c, {u"DELETE FROM condpago"_s});
    Clientes({u"CLI0099"_s});
    Abrir();
    // An empty list leaves nothing selected, which is what the dialog has to detect on accepting.
    EXPECT_EQ(dialogo->CmbCondicion->currentIndex(), -1);
    // With the proposed code and this name the earlier checks pass, so the missing payment term is
    // the first thing left to report.
    dialogo->Dato[0]->setText(u"Nueva"_s);
    DialogosGuionados guion;
    Aceptar(guion);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Debe indicar una condicion de pago"_s);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(Cuenta(u"SELECT COUNT(*) FROM cliente"_s), 1);
}

TEST_F(FrmAltaClienteTest, CancelarTrasElVisorDevuelveCero)
{
    Clientes({u"CLI0099"_s});
    Abrir();
    // The viewer is modal, so the double click does not return until it closes. The key press has
    // to be queued beforehand, to run inside the viewer's own event loop.
    QTimer::singleShot(0, [] {
        if (QWidget* visor = QApplication::activeModalWidget())
            QTest::keyClick(visor, Qt::Key_Space);
    });
    dialogo->Imagenes->Img2_DblClick();
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    modModulo::EstadoDialogo = 1; // as the capture window leaves it
    dialogo->CmdCancelar->click();
    // Cancelling must write its own 0 and not leave the 1 set above, which a caller would take for
    // an accepted customer.
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(Cuenta(u"SELECT COUNT(*) FROM cliente"_s), 1);
}

TEST_F(FrmAltaClienteTest, OtraEstacionTomaElCodigoEntreLaRevisionYElAlta)
{
    Clientes({u"CLI0099"_s});
    // Both starting values of `EstadoDialogo` must behave alike.
    for (const qint16 modo : {qint16(41), qint16(42)}) {
        SCOPED_TRACE(modo);
        Sembrar(c, {u"DELETE FROM cliente WHERE Codigo_cliente<>'CLI0099'"_s});
        modModulo::EstadoDialogo = modo;
        Abrir();
        dialogo->Dato[0]->setText(u"Mia"_s);
        {
            // This script answers the file dialog only. It ends with the braces, before the one
            // for the confirmation begins.
            DialogosGuionados archivo;
            archivo.ResponderArchivo(foto);
            dialogo->Imagenes->CmbImagen_Click(0);
        }
        DialogosConPausa guion{Respuesta::Si};
        guion.PermitirMas();
        // Takes CLI0100, the code the dialog has proposed and already checked, while the
        // confirmation is open.
        guion.antes = [&] {
            Sembrar(c,
                    {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
                     "('CLI0100', 'De la otra caja')"_s});
        };
        dialogo->CmdAceptar_Click();
        // The confirmation comes first, then the notice that the code exists. The dialog stays
        // open with the typed data, so the user can choose another code.
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[1].texto, TextoCodigoExiste);
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_EQ(dialogo->Dato[0]->text(), u"Mia"_s);
        EXPECT_EQ(Filas(c, u"SELECT Nombre_cliente FROM cliente WHERE Codigo_cliente='CLI0100'"_s),
                  std::vector<std::string>{"De la otra caja"});
        // A picture was loaded in the dialog, but it must not be stored under a code that belongs
        // to someone else's customer.
        EXPECT_EQ(Cuenta(u"SELECT COUNT(*) FROM fotocliente"_s), 0);
        dialogo->CmdCancelar->click();
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        dialogo.reset();
    }
}

TEST_F(FrmAltaClienteTest, SoloLaRanura1SeGuardaComoJpgDeCalidad70)
{
    Clientes({u"CLI0099"_s});
    // A row an older deletion left under the code the dialog proposes.
    ASSERT_TRUE(
        c.Ejecutar(u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES ('CLI0100', ?)"_s,
                   {JpegRojo(8, 8)}));
    // The slot that receives the picture, and how many picture rows must exist afterwards.
    struct Caso
    {
        int ranura;
        int filas;
    };
    // The order matters. With slot 3 nothing is saved, and the leftover row must still vanish, or
    // the new customer would inherit a stranger's picture. Slot 1 comes last because its row is
    // examined after the loop.
    for (const Caso caso : {Caso{3, 0}, Caso{1, 1}}) {
        SCOPED_TRACE(caso.ranura);
        // Frees CLI0100 so that it is proposed again. The picture table is left alone on purpose.
        Sembrar(c, {u"DELETE FROM cliente WHERE Codigo_cliente<>'CLI0099'"_s});
        Abrir();
        dialogo->Dato[0]->setText(u"Con foto"_s);
        {
            DialogosGuionados archivo;
            archivo.ResponderArchivo(foto);
            // Selects the slot first; the file chosen next goes into the selected one.
            dialogo->Imagenes->Img1_Click(caso.ranura);
            dialogo->Imagenes->CmbImagen_Click(0);
            EXPECT_EQ(archivo.Vistos().size(), 1u);
        }
        EXPECT_FALSE(dialogo->Imagenes->Imagen(caso.ranura).isNull());
        DialogosGuionados guion{Respuesta::Si};
        dialogo->CmdAceptar_Click();
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(Cuenta(u"SELECT COUNT(*) FROM fotocliente WHERE codigo_fotocliente='CLI0100'"_s),
                  caso.filas);
        dialogo.reset();
    }
    ConjuntoDatos rs;
    ASSERT_TRUE(
        rs.Abrir(c, u"SELECT Imagen1 FROM fotocliente WHERE codigo_fotocliente='CLI0100'"_s));
    ASSERT_FALSE(rs.Eof());
    const QByteArray bytes = rs.Campo(0).toByteArray();
    // 64 by 48 is the picture chosen in the dialog, not the 8 by 8 leftover.
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(64, 48));
    const QString jpg = QDir(CarpetaProgramaDePrueba()).filePath(u"guardada.jpg"_s);
    QFile archivo(jpg);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(bytes);
    archivo.close();
    QProcess identify;
    // ImageMagick's `identify` reads the quality from a file, so the stored bytes are written out
    // first. Where the tool is not installed, the wait fails and so does the test.
    identify.start(u"identify"_s, {u"-format"_s, u"%Q"_s, jpg});
    ASSERT_TRUE(identify.waitForFinished());
    EXPECT_EQ(identify.readAllStandardOutput().trimmed(), "70");
}

TEST_F(FrmAltaClienteTest, EnterEnElCodigoListaLosQueLoContienen)
{
    Clientes({u"B001"_s, u"A100"_s, u"A2"_s, u"X_1"_s});
    Abrir();
    dialogo->CmbCodigo->setEditText(u"00"_s);
    QTest::keyClick(dialogo->CmbCodigo->lineEdit(), Qt::Key_Return);
    QStringList lista;
    for (int i = 0; i < dialogo->CmbCodigo->count(); ++i)
        lista << dialogo->CmbCodigo->itemText(i);
    // "00" is found in the middle of A100 and at the start of the digits in B001. The matches are
    // sorted, although they were inserted the other way round.
    EXPECT_EQ(lista, (QStringList{u"A100"_s, u"B001"_s}));
    // Filling the list must not replace what the user typed with its first entry.
    EXPECT_EQ(dialogo->CmbCodigo->currentText(), u"00"_s);
    EXPECT_TRUE(dialogo->Dato[0]->hasFocus());
    // "_" keeps its pattern meaning: any one character.
    dialogo->CmbCodigo->setEditText(u"A_0"_s);
    // A_0 matches the "A10" inside A100. Taken literally it would match none of the four codes.
    QTest::keyClick(dialogo->CmbCodigo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialogo->CmbCodigo->count(), 1);
    EXPECT_EQ(dialogo->CmbCodigo->itemText(0), u"A100"_s);
}

TEST_F(FrmAltaClienteTest, NoFotosYElIntervalo)
{
    Clientes({u"CLI0099"_s});
    ASSERT_TRUE(c.Ejecutar(u"UPDATE dato SET Valor='1' WHERE Dato='NoFotos'"_s));
    // The setting was changed in the table, so the program's data has to be loaded again before
    // the dialog opens.
    CargarDatos();
    Abrir();
    RanurasImagen& r = *dialogo->Imagenes;
    r.PonerImagen(1, QImage(foto));
    {
        DialogosGuionados guion;
        // No file name means that the user cancelled the file dialog.
        guion.ResponderArchivo(std::nullopt);
        r.CmbImagen_Click(0);
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
    // Cancelling keeps the picture the slot already had.
    EXPECT_EQ(r.Imagen(1).size(), QSize(64, 48));
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
    // The list ends with nothing selected, even though its entry was used.
    EXPECT_EQ(r.CmbImagen->currentIndex(), -1);
    r.TxtIntervalo->setText(u"xyz"_s);
    // Text that is not a number counts as an interval of 0.
    EXPECT_EQ(r.Intervalo(), 0);
}

} // namespace

namespace {

// Stands outside the fixture because the dialog is opened by the document window, not by the test.
// It therefore prepares its own database, session and data.
TEST(FrmAltaClienteDocumentoTest, ElRegistroDelDocumentoPoneElCodigoNuevoEnLaBusqueda)
{
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Cliente.Crear = 1;
    SesionDePrueba sesion{bd, usuario};
    Sembrar(c,
            {u"DELETE FROM cliente"_s, u"DELETE FROM fotocliente"_s,
             u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
             "('CLI0099', 'Otro')"_s,
             u"DELETE FROM condpago"_s, u"INSERT INTO condpago (Codigo_cond) VALUES ('CONT')"_s});
    CargarDatos();
    modModulo::DecMoneda = 2;
    RegistrarVentanasCatalogos();
    const auto ventana = VentanaDocumentoDePrueba{
        .tipo = u"venta"_s,
        .mostrar = MostrarVentana::Activa,
        .tamano = {1000,
                   700}}.Abrir();
    ASSERT_NE(ventana, nullptr);
    ventana->GrillaActiva = 0;
    DialogosGuionados guion{Respuesta::Si};
    guion.PermitirMas();
    bool visto = false;
    // The command below blocks while the dialog is open, so the typing is queued first and runs
    // inside the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<FrmAltaCliente*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda. `visto` stays false then, and the check
        // after the command reports it too.
        ASSERT_NE(dialogo, nullptr);
        visto = true;
        dialogo->Dato[0]->setText(u"Del mostrador"_s);
        dialogo->CmdAceptar_Click();
        // If accepting was refused the dialog is still open, and the command would never return.
        // Rejecting it lets the test end with a failure instead of hanging.
        if (dialogo->isVisible())
            dialogo->reject();
    });
    ASSERT_TRUE(ventana->EjecutarComando(Comando::Registro));
    EXPECT_TRUE(visto);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // The new code goes from the dialog to the document's search box, ready for use there.
    EXPECT_EQ(ventana->TxtBuscar->text(), u"CLI0100"_s);
    EXPECT_EQ(Filas(c, u"SELECT Nombre_cliente FROM cliente WHERE Codigo_cliente='CLI0100'"_s),
              std::vector<std::string>{"Del mostrador"});
}

} // namespace

// Length is limited by the boxes themselves, but a character the column cannot hold is found only
// on saving. The message has to name the field, and the focus has to reach it.
TEST_F(FrmAltaClienteTest, UnValorQueNoCabeSeRechazaNombrandoElCampoEnSuPestana)
{
    Abrir();
    // The boxes hold what the columns do: the lists typed into as well.
    EXPECT_EQ(dialogo->CmbCodigo->lineEdit()->maxLength(), 20);
    EXPECT_EQ(dialogo->CmbFormaPago->lineEdit()->maxLength(), 50);
    EXPECT_EQ(dialogo->CmbRuta->lineEdit()->maxLength(), 20);
    // There are no customers, so no code is proposed and one has to be typed.
    dialogo->CmbCodigo->setEditText(u"C1"_s);
    dialogo->Dato[0]->setText(u"Uno"_s);
    dialogo->CmbCondicion->setCurrentIndex(0);
    dialogo->Dato[13]->setText(u"Entregar de 9 a 2 😀"_s);
    DialogosGuionados guion{Respuesta::Si};
    Aceptar(guion);
    ASSERT_FALSE(guion.Vistos().empty());
    // The last message is the one checked, as the confirmation may be shown before it.
    EXPECT_EQ(guion.Vistos().back().texto,
              u"El campo Observaciones tiene caracteres que no se pueden guardar (emojis u otros "
              "símbolos especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s);
    // The focus lands in the box at fault, so the user need not look for it among the tabs.
    EXPECT_TRUE(dialogo->Dato[13]->hasFocus());
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(Cuenta(u"SELECT COUNT(*) FROM cliente"_s), 0);
}
