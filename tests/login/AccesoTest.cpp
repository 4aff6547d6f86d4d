/*
 * Drives the login and authorisation dialogs as a user would, by filling in their fields and
 * clicking their buttons, against a database seeded with users. Outcomes are read from the shared
 * state in `modModulo`: the dialog's status and returned name, the current user, the status bar
 * panels and the title. Message boxes are answered by a scripted `DialogosGuionados`, which also
 * records what was shown. A second fixture covers switching users while the program runs, where
 * cancelling may end the program.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/Instalacion.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "login/Autenticacion.h"
#include "login/FrmInicio.h"
#include "login/FrmUsuario.h"
#include "login/Sembrado.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString noRegistrado = u"Este Usuario no esta registrado"_s;

class AccesoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key is stored before any user is added, and a failure here stops the setup at once,
        // since the password checks would mean nothing without it.
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(ClaveDePrueba));
        AgregarUsuario(c, u"Ana"_s, Cifrada(u"Secreta1"_s));
        AgregarUsuario(c, u"beto"_s, u"''"_s);
        // The password is passed as a piece of SQL, so this stores a real NULL and not the word.
        AgregarUsuario(c, u"carla"_s, u"NULL"_s);
        // Stored under another key: it must not pass for an empty password.
        AgregarUsuario(c, u"dora"_s, Cifrada(u"Secreta1"_s, "OtraClave1"));
        // The backslash before the single quote is an SQL escape and not part of the password: the
        // table below types it without one. Accents and both kinds of quote must survive the round
        // trip.
        AgregarUsuario(c, u"eva"_s, Cifrada(u"Ñandú a\\'b\"c"_s));
        AgregarUsuario(c, u"fer"_s, Cifrada(u""_s));
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

// Every answer of the password check, through the authorisation dialog as a user sees it.
TEST_F(AccesoTest, ContrasenaEnElDialogoDeAutorizacion)
{
    const struct
    {
        const char* usuario;
        const char* contrasena;
        const char* esperado; // the login name given back, or the message shown
    } casos[] = {
        {"Ana", "Secreta1", "Ana"},
        {"ANA", "Secreta1", "Ana"},                  // the name's letter case does not count
        {"Ana", "secreta1", " Password  Invalido "}, // the password's does
        {"Ana", "Secreta1 ", " Password  Invalido "},
        {"Ana", "", " Password  Invalido "},
        {"beto", "", "beto"},
        {"beto", " ", " Password  Invalido "},
        {"beto", "x", " Password  Invalido "},
        {"carla", "", "carla"},
        {"dora", "", " Password  Invalido "},
        {"dora", "Secreta1", " Password  Invalido "},
        {"eva", "Ñandú a'b\"c", "eva"},
        {"eva", "Nandu a'b\"c", " Password  Invalido "},
        {"fer", "", "fer"},
        {"Ana", "' OR '1'='1", " Password  Invalido "},
        {"nadie", "x", "Este Usuario no esta registrado"},
        {"", "", "Este Usuario no esta registrado"},
    };
    // Each case gets its own dialog and script, with the shared state set again, so no answer
    // depends on the case before it.
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.usuario) + " / " + caso.contrasena);
        const QString esperado = QString::fromUtf8(caso.esperado);
        // The expected text tells the outcome. A leading space marks the wrong password message
        // and `noRegistrado` the unknown user; anything else is the login name to be returned. So
        // "Ana" means the user gets in and " Password  Invalido " means he does not.
        const bool entra = !esperado.startsWith(u' ') && esperado != noRegistrado;
        DialogosGuionados guion;
        // An answer is scripted only where a message is due; on success the script must have seen
        // none.
        if (!entra)
            guion.Responder(Respuesta::Aceptar);
        // Known values are set beforehand so that a refusal can be shown to leave them alone: the
        // state must still be 0 and the parameter "antes".
        modModulo::EstadoDialogo = 0;
        modModulo::ParametroDialogo1 = u"antes"_s;
        FrmUsuario ventana;
        int cerrada = 0;
        QObject::connect(&ventana, &QDialog::finished, [&cerrada] { ++cerrada; });
        // Fills the list with the name under test, so the dialog can also be tried with one that
        // is not registered, such as "nadie".
        ventana.LlenarUsuarios({QString::fromUtf8(caso.usuario)});
        ventana.txtPassword->setText(QString::fromUtf8(caso.contrasena));
        ventana.CmdAceptar->click();
        if (entra) {
            EXPECT_TRUE(guion.Vistos().empty());
            EXPECT_EQ(modModulo::EstadoDialogo, 1);
            // Typing "ANA" must give back "Ana", the name as stored and not as entered.
            EXPECT_EQ(modModulo::ParametroDialogo1, esperado);
            EXPECT_EQ(cerrada, 1);
            EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"PRUEBA"_s); // mode 0 keeps him
            continue;
        }
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, esperado);
        EXPECT_EQ(guion.Vistos()[0].titulo,
                  esperado == noRegistrado ? u"Aviso"_s : u"Error de Password"_s);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
        // A refused attempt leaves the dialog open, so the user can try again.
        EXPECT_EQ(cerrada, 0);
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"antes"_s);
        if (esperado != noRegistrado) {
            EXPECT_TRUE(ventana.txtPassword->text().isEmpty());
        }
    }
}

TEST_F(AccesoTest, LaListaTraeATodosLosUsuariosOrdenados)
{
    FrmUsuario ventana;
    QStringList lista;
    for (int i = 0; i < ventana.Combo1->count(); ++i)
        lista.append(ventana.Combo1->itemText(i));
    EXPECT_EQ(lista, (QStringList{u"Ana"_s, u"beto"_s, u"carla"_s, u"dora"_s, u"eva"_s, u"fer"_s}));
    EXPECT_FALSE(ventana.Combo1->isEditable());
    EXPECT_EQ(ventana.txtPassword->echoMode(), QLineEdit::Password);
    ventana.txtPassword->setText(u"ñu 1"_s);
    EXPECT_EQ(ventana.txtPassword->displayText(), u"****"_s);
    EXPECT_EQ(ventana.windowTitle(), u"Usuario"_s);
}

TEST_F(AccesoTest, ElInicioCargaAlUsuarioYSuBarra)
{
    // Starts with no current user, so a user found later can only come from this login, and the
    // failed attempt must leave the pointer null.
    modModulo::UsuarioActual.reset();
    FrmInicio inicio;
    EXPECT_EQ(inicio.windowTitle(), u"Inicio de sesión"_s);
    inicio.LlenarUsuarios(UsuariosRegistrados());
    inicio.Combo1->setCurrentText(u"Ana"_s);
    {
        // The inner block ends the script before the second attempt, which is expected to show no
        // message.
        DialogosGuionados guion{Respuesta::Aceptar};
        inicio.txtPassword->setText(u"secreta1"_s);
        inicio.CmdAceptar->click();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u" Contraseña  Inválida "_s);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Error de Password"_s);
        EXPECT_FALSE(inicio.OK);
        EXPECT_EQ(modModulo::UsuarioActual, nullptr);
    }
    // Puts another text in the panel first; finding "Listo." afterwards then proves that the login
    // wrote it.
    modModulo::Principal.PonerPanel(1, u"Trabajando"_s);
    inicio.txtPassword->setText(u"Secreta1"_s);
    inicio.CmdAceptar->click();
    EXPECT_TRUE(inicio.OK);
    ASSERT_NE(modModulo::UsuarioActual, nullptr);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"Ana"_s);
    EXPECT_EQ(modModulo::UsuarioActual->Nombre, u"Nombre de Ana"_s);
    EXPECT_EQ(modModulo::Principal.Panel(1), u"Listo."_s);
    EXPECT_EQ(modModulo::Principal.Panel(4), u"Ana"_s);
}

TEST_F(AccesoTest, CancelarElInicioDejaOkEnFalso)
{
    FrmInicio inicio;
    // Set to true beforehand, so the test passes only if cancelling really writes false.
    inicio.OK = true;
    inicio.CmdCancelar->click();
    EXPECT_FALSE(inicio.OK);
}

// Replaces the action that ends the program with a counter, so cancelling can be tested without
// closing the test run. That action is shared by all the dialogs, and the replacement captures
// this fixture, so `TearDown` must put the old one back before the fixture is destroyed.
class CambioDeUsuarioTest : public AccesoTest
{
protected:
    void SetUp() override
    {
        AccesoTest::SetUp();
        anterior = FrmUsuario::TerminarPrograma();
        FrmUsuario::TerminarPrograma() = [this] { ++terminado; };
        RegistroConexion registro;
        registro.Codigo = u"002"_s;
        registro.Descripcion = u"Sucursal Norte"_s;
        // Connections are looked up by position: the named one sits at index 2, after two blank
        // records, to match `ConexionActual`.
        modModulo::Conexiones = {RegistroConexion(), RegistroConexion(), registro};
        modModulo::NumeroConexiones = 2;
        modModulo::ConexionActual = 2;
    }
    void TearDown() override { FrmUsuario::TerminarPrograma() = anterior; }

    std::function<void()> anterior;
    int terminado = 0;
};

TEST_F(CambioDeUsuarioTest, UnCambioLogradoReemplazaAlUsuario)
{
    // In mode 12 an accepted password replaces the current user, unlike mode 0, and the state then
    // changes from 12 to 1.
    modModulo::EstadoDialogo = 12;
    FrmUsuario ventana;
    ventana.Combo1->setCurrentText(u"beto"_s);
    ventana.CmdAceptar->click();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"beto"_s);
    ASSERT_NE(modModulo::UsuarioActual, nullptr);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"beto"_s);
    EXPECT_EQ(modModulo::Principal.Panel(4), u"beto"_s);
    // The title takes the description of the current connection, the record at index 2.
    EXPECT_EQ(modModulo::Principal.Titulo(), u"Sucursal Norte"_s);
    EXPECT_EQ(terminado, 0);
}

TEST_F(CambioDeUsuarioTest, CancelarTerminaElProgramaSoloEnElModo12)
{
    const struct
    {
        int modo;
        int terminaciones;
        int estadoFinal;
    } casos[] = {{12, 1, 12}, {0, 0, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        // The counter belongs to the fixture and would carry the termination from mode 12 into the
        // mode 0 case.
        terminado = 0;
        modModulo::EstadoDialogo = caso.modo;
        FrmUsuario ventana;
        ventana.txtPassword->setText(u"algo"_s);
        ventana.CmdCancelar->click();
        EXPECT_EQ(terminado, caso.terminaciones);
        EXPECT_TRUE(ventana.txtPassword->text().isEmpty());
        // Cancelling keeps the previous user in both modes, even where the program is asked to
        // end.
        EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"PRUEBA"_s);
        if (caso.modo == 0) {
            EXPECT_EQ(modModulo::EstadoDialogo, caso.estadoFinal);
        }
    }
}

} // namespace
