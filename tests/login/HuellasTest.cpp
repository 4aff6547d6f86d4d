/*
 * Checks log-in, verification and enrolment by fingerprint with a scripted reader in place of a
 * device. A template such as T:X matches the sample X, so a test decides who is recognised by the
 * rows it adds to huelladigital, and reads in comparadas which templates were tried and in what
 * order. The windows exchange data with their callers through the globals EstadoDialogo,
 * ParametroDialogo1 and ParametroDialogo2, which therefore have to be set before a window is
 * activated or opened. Log-in windows are shown directly, while those opened through
 * RegistroVentanas run until they close and are driven by a handler queued beforehand.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "core/CarpetaPrograma.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/ControlesHuella.h"
#include "login/FrmCapturaHuella.h"
#include "login/FrmInicio.h"
#include "login/FrmLeeHuella.h"
#include "login/FrmUsuario.h"
#include "login/Huellas.h"
#include "login/LectorGuionado.h"
#include "login/Modal.h"
#include "login/RegistroLogin.h"
#include "login/Sembrado.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class HuellasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AgregarUsuario(c, u"Ana"_s, u"''"_s);
        AgregarUsuario(c, u"beto"_s, u"''"_s);
        // Makes the windows known by name; the tests that call RegistroVentanas::Abrir with a name
        // depend on it.
        RegistrarVentanasLogin();
    }

    // One row of `huelladigital`; a null `plantilla` stores NULL.
    void Huella(const QString& codigo, const QString& tipo, const QByteArray& plantilla,
                int dedo = 1, int mascara = 1)
    {
        // Rows get their order from the order of the calls, and the tests count on it, since the
        // search takes the first row that fits.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO huelladigital (CodigoPersona, TipoPersona, "
            "HuellaDigital, NumeroHuella, Mascara) VALUES (?, ?, ?, ?, ?)"_s,
            {codigo, tipo, plantilla.isNull() ? QVariant() : QVariant(plantilla), dedo, mascara}))
            << c.UltimoError().Mensaje;
    }

    std::vector<std::string> Huellas()
    {
        // Gives one text per row with the columns joined by bars, as in "Ana | usuario | T:uno | 1
        // | 5". The order by Id makes the result comparable with a fixed list.
        return Filas(c,
                     u"SELECT CodigoPersona, TipoPersona, HuellaDigital, NumeroHuella, "
                     "Mascara FROM huelladigital ORDER BY Id"_s);
    }

    BaseDePrueba bd{VersionActual};
    // A reference into bd, which must therefore be declared before it.
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    LectorGuionado lector;
};

TEST_F(HuellasTest, LaPrimeraFilaDeUnUsuarioActualGana)
{
    // All four rows would match the sample X. The client's row does not count for a log-in,
    // fantasma is no current user, and beto comes before Ana, so beto is the one who gets in.
    Huella(u"Ana"_s, u"cliente"_s, "T:X");
    Huella(u"fantasma"_s, u"usuario"_s, "T:X"); // enrolled, then removed
    Huella(u"beto"_s, u"usuario"_s, "T:X");
    Huella(u"Ana"_s, u"usuario"_s, "T:X");
    modModulo::EstadoDialogo = 0;
    FrmUsuario ventana;
    ventana.show();
    ventana.Combo1->setCurrentText(u"Ana"_s); // the finger decides, not the list
    lector.Leer("X");
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"beto"_s);
    // It closes once the control has the focus, outside the control's event.
    EXPECT_TRUE(ventana.isVisible());
    // The closing waits for the event loop, which this macro runs while it checks; a plain check
    // here would still find the window open.
    QTRY_VERIFY_WITH_TIMEOUT(!ventana.isVisible(), 2000);
    // Two comparisons for four matching rows: the search ends at beto and does not reach the last
    // one.
    EXPECT_EQ(lector.comparadas, (QList<QByteArray>{"T:X", "T:X"}));
}

TEST_F(HuellasTest, NadieEntraConUnaHuellaDeClienteODeUnaPersonaDesconocida)
{
    Huella(u"Ana"_s, u"cliente"_s, "T:C");
    Huella(u"fantasma"_s, u"usuario"_s, "T:F");
    Huella(u"beto"_s, u"usuario"_s, QByteArray());
    // C matches only the client's template, F only that of a person who is not a user, and Z none.
    // The null template of beto must match none of the three.
    for (const QByteArray& muestra : {QByteArray("C"), QByteArray("F"), QByteArray("Z")}) {
        SCOPED_TRACE(muestra.toStdString());
        // Emptied in each round, so that a user present at the end could only have been loaded by
        // this round's sample.
        modModulo::UsuarioActual.reset();
        FrmInicio inicio;
        inicio.show();
        lector.Leer(muestra);
        EXPECT_FALSE(inicio.OK);
        EXPECT_TRUE(inicio.isVisible());
        EXPECT_TRUE(inicio.DPFPVerificationControl1->UltimaFallida());
        EXPECT_EQ(modModulo::UsuarioActual, nullptr);
    }
}

TEST_F(HuellasTest, ElInicioPorHuellaCargaAlUsuario)
{
    Huella(u"beto"_s, u"usuario"_s, "T:B");
    // Without this the user already in the session could hide a log-in that loads nobody.
    modModulo::UsuarioActual.reset();
    FrmInicio inicio;
    inicio.show();
    lector.Leer("B");
    EXPECT_TRUE(inicio.OK);
    ASSERT_NE(modModulo::UsuarioActual, nullptr);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"beto"_s);
    EXPECT_EQ(modModulo::Principal.Panel(4), u"beto"_s);
}

TEST_F(HuellasTest, ElCambioDeUsuarioPorHuellaMuestraAlDeLaHuella)
{
    Huella(u"beto"_s, u"usuario"_s, "T:B");
    modModulo::EstadoDialogo = 12;
    FrmUsuario ventana;
    ventana.show();
    ventana.Combo1->setCurrentText(u"Ana"_s);
    lector.Leer("B");
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"beto"_s);
    EXPECT_EQ(modModulo::Principal.Panel(4), u"beto"_s);
    // Another finger before the dialog has closed changes nothing.
    Huella(u"Ana"_s, u"usuario"_s, "T:A");
    lector.Leer("A");
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"beto"_s);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"beto"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!ventana.isVisible(), 2000);
}

// The protocol of the verification window, as the tender dialog uses it.
TEST_F(HuellasTest, LaVerificacionDevuelveVerificadoPorElParametro)
{
    // The client C001 has four rows: a null one, otro, bueno and despues. The sample malo fits
    // only a user with the same code and another client, so it has to fail.
    Huella(u"C001"_s, u"cliente"_s, QByteArray());
    Huella(u"C001"_s, u"cliente"_s, "T:otro");
    Huella(u"C001"_s, u"cliente"_s, "T:bueno");
    Huella(u"C001"_s, u"cliente"_s, "T:despues");
    Huella(u"C001"_s, u"usuario"_s, "T:malo"); // the same code as a user: never used
    Huella(u"C002"_s, u"cliente"_s, "T:malo");
    modModulo::EstadoDialogo = 7;
    modModulo::ParametroDialogo1 = u"C001"_s;
    modModulo::ParametroDialogo2 = u"cliente"_s;
    bool estuvoAbierta = false;
    // Captures by reference, which works because Abrir returns only after the window has closed,
    // while the locals are still alive.
    CuandoSeMuestre<FrmLeeHuella>([&](FrmLeeHuella& ventana) {
        EXPECT_EQ(ventana.windowTitle(), u"Verificando Huella Digital"_s);
        lector.Leer("malo");
        EXPECT_TRUE(ventana.DPFPVerificationControl1->UltimaFallida());
        EXPECT_EQ(modModulo::ParametroDialogo1, u"C001"_s);
        // A failed sample must leave the window open for another try; the value is kept and
        // checked after the window has gone.
        estuvoAbierta = ventana.isVisible();
        // Drops the comparisons made for malo, so the list checked next belongs to the accepted
        // sample alone.
        lector.comparadas.clear();
        lector.Leer("bueno");
        // The null row is passed over without a comparison, and despues is not reached because the
        // search stops at the match.
        EXPECT_EQ(lector.comparadas, (QList<QByteArray>{"T:otro", "T:bueno"}));
        // The null row and the row before the match still mark the sample failed.
        EXPECT_TRUE(ventana.DPFPVerificationControl1->UltimaFallida());
    });
    ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmLeeHuella"_s));
    EXPECT_TRUE(estuvoAbierta);
    // The result takes the place of the code in the first parameter. EstadoDialogo keeps its 7, so
    // a caller has to look at the parameter to know the outcome.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"Verificado"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"cliente"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 7);
}

TEST_F(HuellasTest, LaVerificacionSinResultadoOCanceladaDejaElCodigo)
{
    Huella(u"C001"_s, u"cliente"_s, "T:SINRESULTADO");
    Huella(u"C001"_s, u"cliente"_s, "T:bueno");
    modModulo::ParametroDialogo1 = u"C001"_s;
    modModulo::ParametroDialogo2 = u"cliente"_s;
    CuandoSeMuestre<FrmLeeHuella>([&](FrmLeeHuella& ventana) {
        lector.Leer("bueno");
        // A comparison that gives no result ends the search: the next row would match the sample
        // but is not tried.
        EXPECT_EQ(lector.comparadas, (QList<QByteArray>{"T:SINRESULTADO"}));
        EXPECT_TRUE(ventana.DPFPVerificationControl1->UltimaFallida());
        EXPECT_EQ(ventana.Close->text(), u"Cancelar"_s);
        ventana.Close->click();
    });
    ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmLeeHuella"_s));
    // The code left as it was is what tells the caller that nobody was verified.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"C001"_s);
}

TEST_F(HuellasTest, InscribirAgregaUnaFilaYEliminarQuitaSoloEseDedo)
{
    Huella(u"Ana"_s, u"usuario"_s, "T:uno", 1, 1);
    Huella(u"beto"_s, u"usuario"_s, "T:b1", 1, 1);
    Huella(u"Ana"_s, u"cliente"_s, "T:c1", 1, 1);
    modModulo::ParametroDialogo1 = u"Ana"_s;
    modModulo::ParametroDialogo2 = u"usuario"_s;
    FrmCapturaHuella ventana;
    EXPECT_EQ(ventana.windowTitle(), u"Captura de Huellas Digitales"_s);
    ventana.Activar();
    // The mask has one bit per finger, 1 for the first, 2 for the second and 4 for the third.
    // Activar takes it from the rows of this person and type.
    EXPECT_EQ(ventana.DPFPEnrollmentControl1->Mascara(), 1);

    ventana.DPFPEnrollmentControl1->ElegirDedo(3);
    ventana.DPFPEnrollmentControl1->RecibirMuestra("tres");
    ventana.DPFPEnrollmentControl1->RecibirMuestra("tres");
    // Two samples give one new row. The new mask, 1 + 4 = 5, is also written to the older row of
    // Ana as a user, while beto and Ana as a client keep their 1.
    EXPECT_EQ(Huellas(),
              (std::vector<std::string>{
                  "Ana | usuario | T:uno | 1 | 5", "beto | usuario | T:b1 | 1 | 1",
                  "Ana | cliente | T:c1 | 1 | 1", "Ana | usuario | T:tres | 3 | 5"}));

    DialogosGuionados guion{Respuesta::Si};
    // Choosing a finger that is already enrolled removes it, with the scripted Yes as the answer.
    // The mask 5 loses bit 1 and the remaining row of the same person gets 4.
    ventana.DPFPEnrollmentControl1->ElegirDedo(1);
    EXPECT_EQ(
        Huellas(),
        (std::vector<std::string>{"beto | usuario | T:b1 | 1 | 1", "Ana | cliente | T:c1 | 1 | 1",
                                  "Ana | usuario | T:tres | 3 | 4"}));
    EXPECT_EQ(ventana.DPFPEnrollmentControl1->Mascara(), 4);
}

TEST_F(HuellasTest, SinPersonaLaCapturaSeCierraConSuMensaje)
{
    modModulo::ParametroDialogo1.clear();
    modModulo::ParametroDialogo2 = u"usuario"_s;
    DialogosGuionados guion{Respuesta::Aceptar};
    // The handler clicks nothing, so the window has to close by itself for Abrir to return.
    CuandoSeMuestre<FrmCapturaHuella>([](FrmCapturaHuella&) {});
    ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmCapturaHuella"_s));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"No se puede capturar la huella, cliente no seleccionado: "_s);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Korvatel"_s);
}

TEST_F(HuellasTest, LaPlantillaGuardadaLlevaSoloSusBytes)
{
    modModulo::ParametroDialogo1 = u"Ana"_s;
    modModulo::ParametroDialogo2 = u"usuario"_s;
    QString error;
    // The long template goes first, so that bytes left over from it would show up behind the
    // shorter one. The second call passes the mask 3, which also replaces the 1 in the first row.
    ASSERT_TRUE(GuardarHuella(1, "T:una-plantilla-bastante-larga", 1, &error)) << error;
    ASSERT_TRUE(GuardarHuella(2, "T:corta", 3, &error)) << error;
    EXPECT_EQ(Huellas(),
              (std::vector<std::string>{"Ana | usuario | T:una-plantilla-bastante-larga | 1 | 3",
                                        "Ana | usuario | T:corta | 2 | 3"}));
    EXPECT_TRUE(QFile::exists(RutaPrograma(u"hd01.fpt"_s)));
}

} // namespace
