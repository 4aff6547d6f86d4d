/*
 * Checks the scripted dialogs the tests use in place of real ones, the Qt dialogs themselves, the
 * isolation of the test environment and the rule for valid identifiers. A scripted test creates a
 * DialogosGuionados, shows dialogs through MsgBox or Dialogos::Actual(), and then inspects the
 * answers and the record in Vistos(); failures the script is meant to report are caught by
 * FallasDe. The Qt tests must queue a zero-delay timer before the call that blocks, because its
 * callback runs inside the dialog's own event loop, where it examines the dialog and closes it.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "core/CarpetaPrograma.h"
#include "core/DialogosQt.h"
#include "core/IdentificadorValido.h"
#include "core/Registro.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The failures `accion` reports, caught instead of failing this test.
std::vector<std::string> FallasDe(const std::function<void()>& accion)
{
    ::testing::TestPartResultArray resultados;
    {
        ::testing::ScopedFakeTestPartResultReporter reportero(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
            &resultados);
        // Only failures raised on this thread are caught. The reporter stops catching at the end
        // of this block, so later checks fail the test as usual.
        accion();
    }
    std::vector<std::string> fallas;
    for (int i = 0; i < resultados.size(); ++i)
        fallas.push_back(resultados.GetTestPartResult(i).message());
    return fallas;
}

TEST(DialogosGuionadosTest, UnDialogoSinGuionFallaConSuTituloYSuTexto)
{
    struct Caso
    {
        const char* nombre;
        std::function<void()> mostrar;
        std::string esperado;
    };
    // Message and input boxes must report both title and text; the other kinds are only checked
    // for their title.
    const std::vector<Caso> casos = {
        {"message",
         [] {
             MsgBox(u"¿Desea guardar el documento?"_s, Botones::SiNo, Icono::Pregunta,
                    u"Guardar"_s);
         },
         "unscripted message box \"Guardar\": ¿Desea guardar el documento?"},
        {"input", [] { Dialogos::Actual().Entrada(u"Cantidad:"_s, u"Captura"_s, u"1"_s); },
         "unscripted input box \"Captura\": Cantidad:"},
        {"open file",
         [] { Dialogos::Actual().AbrirArchivo(u"Abrir imagen"_s, u"Imágenes (*.jpg)"_s, {}); },
         "unscripted open-file dialog \"Abrir imagen\""},
        {"save file", [] { Dialogos::Actual().GuardarArchivo(u"Exportar"_s, {}, u"/tmp/a.xls"_s); },
         "unscripted save-file dialog \"Exportar\""},
        {"folder", [] { Dialogos::Actual().ElegirCarpeta(u"Respaldo"_s, {}); },
         "unscripted folder dialog \"Respaldo\""},
        {"printer", [] { Dialogos::Actual().ElegirImpresora(u"Imprimir ticket"_s, {}); },
         "unscripted printer dialog \"Imprimir ticket\""},
        {"font", [] { Dialogos::Actual().ElegirFuente(u"Letra"_s, QFont()); },
         "unscripted font dialog \"Letra\""},
        {"colour", [] { Dialogos::Actual().ElegirColor(u"Color"_s, Qt::red); },
         "unscripted colour dialog \"Color\""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh script for each case, so that the count of dialogs seen starts at zero.
        DialogosGuionados guion;
        const std::vector<std::string> fallas = FallasDe(caso.mostrar);
        ASSERT_EQ(fallas.size(), 1u);
        EXPECT_NE(fallas[0].find(caso.esperado), std::string::npos) << fallas[0];
        // A dialog is recorded even when nothing was scripted for it.
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
}

TEST(DialogosGuionadosTest, UnGuionAgotadoFallaSalvoQueSePermitanMas)
{
    // One answer only: "uno" uses it up and "dos" finds the script empty.
    DialogosGuionados guion{Respuesta::No};
    EXPECT_EQ(MsgBox(u"uno"_s, Botones::SiNo), Respuesta::No);
    std::vector<std::string> fallas = FallasDe([] { MsgBox(u"dos"_s, Botones::SiNo); });
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_NE(fallas[0].find("dos"), std::string::npos);

    guion.PermitirMas();
    // Both variables start with values other than the expected ones, so a dialog that gave no
    // answer would be noticed.
    Respuesta respuesta = Respuesta::Cancelar;
    std::optional<QString> archivo = u"x"_s;
    fallas = FallasDe([&] {
        respuesta = MsgBox(u"tres"_s, Botones::SiNo, Icono::Pregunta, u"T"_s, Respuesta::No);
        archivo = Dialogos::Actual().AbrirArchivo(u"Abrir"_s, {}, {});
    });
    EXPECT_TRUE(fallas.empty());
    EXPECT_EQ(respuesta, Respuesta::No); // the default button, as Enter would answer
    EXPECT_FALSE(archivo.has_value());
    // The four are "uno", "dos", "tres" and the file dialog; the one that failed counts too.
    EXPECT_EQ(guion.Vistos().size(), 4u);
}

TEST(DialogosGuionadosTest, UnaPreguntaSinGuionSeCierraYUnBucleDePreguntasTermina)
{
    // Pressing the default button (Yes) answered a retry question again and again forever.
    {
        // The inner block destroys this script before the next one is created.
        DialogosGuionados guion;
        Respuesta dadas[2] = {};
        const auto fallas = FallasDe([&] {
            dadas[0] = MsgBox(u"¿Deseas Intentarlo de Nuevo?"_s, Botones::SiNo);
            dadas[1] = MsgBox(u"¿Reintentar?"_s, Botones::ReintentarCancelar);
        });
        EXPECT_EQ(fallas.size(), 2u);
        // The answer to an unscripted question is the one that declines, not the default Yes, so
        // that a retry loop ends.
        EXPECT_EQ(dadas[0], Respuesta::No);
        EXPECT_EQ(dadas[1], Respuesta::Cancelar);
    }
    // With more allowed, a loop that keeps answering Yes still ends, with one failure.
    DialogosGuionados guion;
    // Allowing more makes unscripted questions take their default button, here Yes, which is what
    // would keep the loop below going.
    guion.PermitirMas();
    int preguntas = 0;
    const auto fallas = FallasDe([&] {
        // The bound of ten times the limit ends the test even if the script never stopped
        // answering Yes.
        while (preguntas < 10 * DialogosGuionados::maximoSinGuion
               && MsgBox(u"¿Deseas Intentarlo de Nuevo?"_s, Botones::SiNo) == Respuesta::Si)
            ++preguntas;
    });
    // Yes is expected exactly as many times as the limit allows; the next question gets another
    // answer and ends the loop.
    EXPECT_EQ(preguntas, DialogosGuionados::maximoSinGuion);
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_NE(fallas[0].find("asks in a loop"), std::string::npos) << fallas[0];
    // The question that ended the loop is not in the record, which stops at the limit.
    EXPECT_EQ(guion.Vistos().size(), std::size_t(DialogosGuionados::maximoSinGuion));
}

TEST(DialogosGuionadosTest, CadaTipoRespondeDeSuColaYQuedaRegistrado)
{
    DialogosGuionados guion;
    // Queued as file, printer, message and colour but shown as printer, message, file and colour:
    // each kind takes from its own queue, so order only matters within a kind.
    guion.ResponderArchivo(u"/datos/logo.jpg"_s);
    guion.ResponderImpresora(ImpresoraElegida{u"Tickets"_s, 2});
    guion.Responder(Respuesta::Si);
    // An empty answer is a scripted cancel, not a missing one, so it causes no failure.
    guion.ResponderColor(std::nullopt);

    EXPECT_EQ(Dialogos::Actual().ElegirImpresora(u"Imprimir"_s, {u"Otra"_s, 1}),
              (ImpresoraElegida{u"Tickets"_s, 2}));
    // The scripted Yes wins over the default No named by the caller; the default is only recorded.
    EXPECT_EQ(MsgBox(u"¿Seguro?"_s, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No),
              Respuesta::Si);
    EXPECT_EQ(Dialogos::Actual().AbrirArchivo(u"Logo"_s, u"Imágenes (*.jpg *.bmp)"_s, u"/datos"_s),
              u"/datos/logo.jpg"_s);
    EXPECT_FALSE(Dialogos::Actual().ElegirColor(u"Fondo"_s, Qt::white).has_value());

    ASSERT_EQ(guion.Vistos().size(), 4u);
    // The record follows the order of showing, not of scripting: 0 is the printer, 1 the message,
    // 2 the file and 3 the colour.
    const auto& mensaje = guion.Vistos()[1];
    EXPECT_EQ(mensaje.tipo, DialogosGuionados::Tipo::Mensaje);
    EXPECT_EQ(mensaje.porDefecto, Respuesta::No);
    EXPECT_EQ(mensaje.botones, Botones::SiNo);
    EXPECT_EQ(mensaje.icono, Icono::Pregunta);
    const auto& abrir = guion.Vistos()[2];
    EXPECT_EQ(abrir.tipo, DialogosGuionados::Tipo::AbrirArchivo);
    EXPECT_EQ(abrir.filtros, u"Imágenes (*.jpg *.bmp)"_s);
    EXPECT_EQ(abrir.inicial, u"/datos"_s);
    // For a printer dialog, the initial value recorded is the name of the printer offered.
    EXPECT_EQ(guion.Vistos()[0].inicial, u"Otra"_s);
}

TEST(DialogosGuionadosTest, SinBotonIndicadoElPorDefectoEsElPrimero)
{
    // The answers only keep the boxes from failing; what is checked is the default recorded for
    // each when the caller names none.
    DialogosGuionados guion{Respuesta::Si, Respuesta::Reintentar, Respuesta::Aceptar};
    MsgBox(u"a"_s, Botones::SiNoCancelar);
    MsgBox(u"b"_s, Botones::ReintentarCancelar);
    MsgBox(u"c"_s);
    ASSERT_EQ(guion.Vistos().size(), 3u);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::Si);
    EXPECT_EQ(guion.Vistos()[1].porDefecto, Respuesta::Reintentar);
    EXPECT_EQ(guion.Vistos()[2].porDefecto, Respuesta::Aceptar);
}

// The real box: Enter presses the default button the caller named, Escape the closing answer.
TEST(DialogosQtTest, EnterOprimeElBotonPorDefectoYEscapeCierra)
{
    struct Caso
    {
        Botones botones;
        std::optional<Respuesta> porDefecto;
        int tecla;
        Respuesta esperada;
    };
    // The Escape row with Yes as default expects No, which shows that Escape does not simply press
    // the default button. The row without a default expects Enter to press the first one.
    const Caso casos[] = {
        {Botones::SiNo, Respuesta::No, Qt::Key_Return, Respuesta::No},
        {Botones::SiNo, std::nullopt, Qt::Key_Return, Respuesta::Si},
        {Botones::SiNoCancelar, Respuesta::Cancelar, Qt::Key_Return, Respuesta::Cancelar},
        {Botones::SiNo, Respuesta::Si, Qt::Key_Escape, Respuesta::No},
        {Botones::AceptarCancelar, std::nullopt, Qt::Key_Escape, Respuesta::Cancelar},
    };
    DialogosQt qt;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecla == Qt::Key_Return ? "Enter" : "Escape");
        QString titulo;
        // Queued before Mensaje blocks and run once the box is processing events. Capturing by
        // reference is sound because the locals outlive that call.
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            titulo = caja->windowTitle();
            QKeyEvent oprimir(QEvent::KeyPress, caso.tecla, Qt::NoModifier);
            // Sent to the widget with the focus, as a real key would be; a key that widget ignores
            // goes on to its parent, which is how Escape reaches the box.
            QApplication::sendEvent(caja->focusWidget() ? caja->focusWidget() : caja, &oprimir);
        });
        EXPECT_EQ(qt.Mensaje(u"¿Continuar?"_s, caso.botones, Icono::Pregunta, u"Aviso"_s,
                             caso.porDefecto),
                  caso.esperada);
        EXPECT_EQ(titulo, u"Aviso"_s);
    }
}

// The program's file dialogs are Qt's own, whatever the desktop offers, so they speak Spanish.
TEST(DialogosQtTest, LosDialogosDeArchivosSonLosDeQtEnEspanol)
{
    DialogosQt qt;
    const std::function<std::optional<QString>()> dialogos[] = {
        [&] {
            return qt.GuardarArchivo(u"Indicar Directorio para el respaldo"_s,
                                     u"Archivos MySql(sql) (*.sql)"_s, u"Korvatel_17-12-2026"_s);
        },
        [&] { return qt.AbrirArchivo(u"Abrir"_s, u"Archivos MySql(sql) (*.sql)"_s, QString()); },
        [&] { return qt.ElegirCarpeta(u"Carpeta"_s, QString()); },
    };
    int n = 0;
    for (const auto& mostrar : dialogos) {
        SCOPED_TRACE(++n);
        // Stays false if the active modal widget is not a QFileDialog, so checks skipped by the
        // early return cannot pass unnoticed.
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            visto = true;
            EXPECT_TRUE(dialogo->testOption(QFileDialog::DontUseNativeDialog));
            // Compared with Qt's English source texts, so this fails when no translation is
            // loaded.
            EXPECT_NE(dialogo->labelText(QFileDialog::LookIn), u"Look in:"_s);
            EXPECT_NE(dialogo->labelText(QFileDialog::Reject), u"Cancel"_s);
            // Only the save dialog has its accept button checked; the "&" that marks the keyboard
            // shortcut is removed before comparing.
            if (dialogo->acceptMode() == QFileDialog::AcceptSave)
                EXPECT_EQ(dialogo->labelText(QFileDialog::Accept).remove(u'&'), u"Guardar"_s);
            // Ends the modal loop, without which the call below would not return; a rejected
            // dialog must give no value.
            dialogo->reject();
        });
        EXPECT_EQ(mostrar(), std::nullopt);
        EXPECT_TRUE(visto);
    }
}

TEST(DialogosQtTest, LaCajaEsTanAnchaComoSuTitulo)
{
    const QString titulos[] = {u"Aviso"_s,
                               u"Existencias insuficientes en el almacén principal de la tienda"_s};
    DialogosQt qt;
    for (const QString& titulo : titulos) {
        SCOPED_TRACE(titulo.toStdString());
        // Zero makes the width check fail if no box was found.
        int ancho = 0;
        QTimer::singleShot(0, [&] {
            if (QWidget* caja = QApplication::activeModalWidget()) {
                // The width is read while the box is on screen, before closing it.
                ancho = caja->width();
                caja->close();
            }
        });
        qt.Mensaje(u"Listo."_s, Botones::Aceptar, Icono::Informacion, titulo, std::nullopt);
        QFont letra = QApplication::font();
        letra.setBold(true);
        // The text "Listo." is short, so the long title is what must widen the box. It is measured
        // in bold, with 100 pixels more for what surrounds it.
        EXPECT_GT(ancho, QFontMetrics(letra).horizontalAdvance(titulo) + 100);
    }
}

TEST(EntornoDePruebaTest, ElRegistroYLaCarpetaDelProgramaSonDeLaPrueba)
{
    // The real user's configuration folder, which the test's settings file must not be under.
    const QString usuario = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    Registro registro; // no test pointed it anywhere
    EXPECT_EQ(registro.Archivo(), ArchivoRegistroDePrueba());
    EXPECT_FALSE(registro.Archivo().startsWith(usuario));
    registro.SaveSetting(u"Configuraciones"_s, u"Prueba"_s, u"1"_s);
    EXPECT_TRUE(QFile::exists(ArchivoRegistroDePrueba()));
    EXPECT_EQ(CarpetaPrograma(), CarpetaProgramaDePrueba());
    EXPECT_NE(CarpetaPrograma(), QCoreApplication::applicationDirPath());
    // The mask keeps the read and write bits of group and others, so equality with no permissions
    // means that neither has any of them.
    EXPECT_EQ(QFile(qEnvironmentVariable("XDG_RUNTIME_DIR")).permissions()
                  & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFileDevice::Permissions());
}

TEST(IdentificadorValidoTest, SoloLetrasDigitosYGuionBajoHasta64)
{
    // The lengths 64 and 65 sit on either side of the limit. "año" fails because ñ is outside
    // ASCII, though it is a letter, and the last row really holds two characters, as the literal
    // keeps its embedded zero.
    const std::pair<QString, bool> casos[] = {
        {u"documentoaux"_s, true},
        {u"foliosfactura_CAJA01"_s, true},
        {u"Existencia_2"_s, true},
        {QString(64, u'a'), true},
        {QString(65, u'a'), false},
        {QString(), false},
        {u"tabla`; DROP TABLE x"_s, false},
        {u"a b"_s, false},
        {u"año"_s, false},
        {u"a-b"_s, false},
        {u"a.b"_s, false},
        {u"a\u0000"_s, false},
    };
    for (const auto& [nombre, valido] : casos) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(IdentificadorValido(nombre), valido);
    }
}

} // namespace
