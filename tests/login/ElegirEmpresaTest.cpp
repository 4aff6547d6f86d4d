/*
 * Drives the change of company through MnuElegirEmpresa_Click against two seeded databases, with
 * the dialogs answered by script. The menu call returns only when its windows are done, so a test
 * first queues what the list and the login will do and then calls it; a window that follows
 * another is queued from inside the handler of the one before. Results are read from the shared
 * globals in modModulo, from the panels of the main window and by asking the server which database
 * is in use. A counter takes the place of ending the program, so a cancelled login can be checked
 * like any other result.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Instalacion.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/db/Sentencia.h"
#include "core/estacion/Encriptar.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"
#include "login/ElegirEmpresa.h"
#include "login/FrmUsuario.h"
#include "login/Modal.h"
#include "login/Sembrado.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString pregunta = u"¿Deseas elegir otra de las Empresas Disponibles?, las actividades no "
                         "guardadas se perderan."_s;
const QString errorConexion = u"Error de Conexión a esta Base de Datos, elige otra."_s;

// What the list does when it shows: choose the row of `descripcion`, or cancel (empty).
void EnLaLista(const QString& descripcion, std::function<void()> despues = {})
{
    // The handler runs when the window shows, after this function has returned, so it holds copies
    // of both arguments and not references.
    CuandoSeMuestre<FrmListadeConexiones>([descripcion, despues](FrmListadeConexiones& lista) {
        // Queues the handler of the next window while this one is still open, so that it is in
        // place before the click below lets the menu code go on.
        if (despues)
            despues();
        if (descripcion.isEmpty()) {
            lista.CmdCancelar->click();
            return;
        }
        const QList<QListWidgetItem*> filas =
            lista.ListaConexiones->findItems(descripcion, Qt::MatchExactly);
        // The assertion leaves only this lambda: a description that is missing or repeated fails
        // the test and the list gets no click.
        ASSERT_EQ(filas.size(), 1) << descripcion;
        lista.ListaConexiones->setCurrentItem(filas.front());
        // Qt keeps the current row and the selection as separate states; with both set, the choice
        // holds whichever of them the window reads.
        filas.front()->setSelected(true);
        lista.CmdAceptar->click();
    });
}

// The login of the change of user: `usuario` logs in, or the dialog is cancelled (empty).
void EnElLogin(const QString& usuario)
{
    CuandoSeMuestre<FrmUsuario>([usuario](FrmUsuario& ventana) {
        if (usuario.isEmpty()) {
            ventana.CmdCancelar->click();
            return;
        }
        // In a combo that is not editable, setCurrentText does nothing when no entry matches. The
        // name must therefore exist in the company just opened: the fixture adds ana to the first
        // and beto to the second.
        ventana.Combo1->setCurrentText(usuario);
        ventana.CmdAceptar->click();
    });
}

// Asks the server and not the globals, so a change that updates the settings but stays on the old
// database is noticed.
QString BaseEnUso()
{
    return modModulo::Conexion->ValorEscalar(u"SELECT DATABASE()"_s).toString();
}

class ElegirEmpresaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(ClaveDePrueba));
        Sembrar(a.ConexionPrueba(),
                {u"UPDATE dato SET Valor='16' WHERE Dato='Iva'"_s,
                 u"UPDATE dato SET Valor='2' WHERE Dato='DecMoneda'"_s});
        // The second company has another tax rate and no key for the money decimals.
        Sembrar(b.ConexionPrueba(),
                {u"UPDATE dato SET Valor='8' WHERE Dato='Iva'"_s,
                 u"DELETE FROM dato WHERE Dato='DecMoneda'"_s});
        AgregarUsuario(a.ConexionPrueba(), u"ana"_s, u"''"_s);
        AgregarUsuario(b.ConexionPrueba(), u"beto"_s, u"''"_s);
        // Entry 0 is a filler that makes the index equal to the number of the record, so
        // ConexionActual counts from 1 and NumeroConexiones is 3 for a list of four entries. The
        // third record adds _x to the name of the first database; the fixture creates no such
        // database, so opening it fails.
        modModulo::Conexiones = {RegistroConexion(),
                                 RegistroPara(u"001"_s, u"Matriz"_s, a.Nombre(), 1),
                                 RegistroPara(u"002"_s, u"Sucursal Norte"_s, b.Nombre(), 2),
                                 RegistroPara(u"003"_s, u"Perdida"_s, a.Nombre() + u"_x"_s, 3)};
        modModulo::NumeroConexiones = 3;
        modModulo::ConexionActual = 1;
        modModulo::Estacion.SegundosConexiones = 0;
        // Must follow the seeding and the choice of record 1, since it brings the settings of that
        // company into the globals: Iva becomes 16 and DecMoneda 2.
        CargarDatos();
        // TerminarPrograma gives a reference to the hook itself. The earlier one is kept and put
        // back in TearDown, as the lambda holds this and must not outlive the fixture.
        anterior = FrmUsuario::TerminarPrograma();
        FrmUsuario::TerminarPrograma() = [this] { ++terminado; };
    }
    void TearDown() override { FrmUsuario::TerminarPrograma() = anterior; }

    BaseDePrueba a{VersionActual};
    BaseDePrueba b{VersionActual};
    // Built on a, so it is declared after it; members are destroyed in reverse order, and the
    // session goes before its database.
    SesionDePrueba sesion{a};
    std::function<void()> anterior;
    int terminado = 0;
};

TEST_F(ElegirEmpresaTest, AOtraEmpresaYDeVueltaConSusAjustes)
{
    // The address is compared after each change: the same object has to be reopened on the other
    // database, or references held elsewhere would dangle.
    Conexion& tomada = *modModulo::Conexion;
    ASSERT_EQ(BaseEnUso(), a.Nombre());
    EXPECT_EQ(modModulo::Iva, u"16"_s);
    EXPECT_EQ(modModulo::DecMoneda, 2);
    // Its single row is left unread across both changes. At the end Siguiente must still return
    // false, which shows that a statement of an earlier session yields nothing even when the same
    // database is open again.
    const std::unique_ptr<Sentencia> vieja = tomada.Consultar(u"SELECT 1"_s);
    ASSERT_NE(vieja, nullptr);

    DialogosGuionados guion{Respuesta::Si};
    // The windows come in the order list, question, login. The scripted Yes answers the question,
    // so only the two windows are queued here.
    EnLaLista(u"Sucursal Norte"_s, [] { EnElLogin(u"beto"_s); });
    MnuElegirEmpresa_Click();

    EXPECT_EQ(modModulo::Conexion.get(), &tomada);
    EXPECT_EQ(modModulo::ConexionActual, 2);
    EXPECT_EQ(BaseEnUso(), b.Nombre());
    EXPECT_EQ(tomada.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='Iva'"_s).toString(), u"8"_s);
    EXPECT_FALSE(tomada.Cadena().isEmpty());
    EXPECT_EQ(modModulo::CadenaConexion, clsConexion().LeerConexion(2));
    EXPECT_EQ(modModulo::Iva, u"8"_s);
    EXPECT_EQ(modModulo::DecMoneda, 2); // the key is missing: the old value stays
    ASSERT_NE(modModulo::UsuarioActual, nullptr);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"beto"_s);
    EXPECT_EQ(modModulo::Principal.Panel(4), u"beto"_s);
    EXPECT_EQ(modModulo::Principal.Panel(5), u"002"_s);
    EXPECT_EQ(modModulo::Principal.Titulo(), u"Sucursal Norte"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, pregunta);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);

    // And back, with a statement of the previous company left behind.
    guion.Responder(Respuesta::Si);
    EnLaLista(u"Matriz"_s, [] { EnElLogin(u"ana"_s); });
    MnuElegirEmpresa_Click();
    EXPECT_EQ(modModulo::Conexion.get(), &tomada);
    EXPECT_EQ(BaseEnUso(), a.Nombre());
    EXPECT_EQ(modModulo::Iva, u"16"_s);
    EXPECT_EQ(modModulo::DecMoneda, 2);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"ana"_s);
    EXPECT_EQ(modModulo::Principal.Panel(5), u"001"_s);
    EXPECT_FALSE(vieja->Siguiente());
    EXPECT_EQ(terminado, 0);
}

// Nothing changes but panel 5 when the list is cancelled, the same company is chosen or the
// question gets No.
TEST_F(ElegirEmpresaTest, SinCambioDeEmpresa)
{
    const struct
    {
        const char* eleccion; // empty: the list is cancelled
        bool pregunta;
    } casos[] = {{"", false}, {"Matriz", false}, {"Sucursal Norte", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.eleccion);
        modModulo::ConexionActual = 1;
        // A value the program would not put there: finding 001 afterwards shows that the panel was
        // written again even though the company stayed.
        modModulo::Principal.PonerPanel(5, u"otro"_s);
        const QString cadena = modModulo::CadenaConexion;
        const QString usuario = modModulo::UsuarioActual->Usuario;
        DialogosGuionados guion;
        // The other two cases script no answer, and the count at the end of the loop checks that
        // no question came.
        if (caso.pregunta)
            guion.Responder(Respuesta::No);
        EnLaLista(QString::fromUtf8(caso.eleccion));
        MnuElegirEmpresa_Click();
        EXPECT_EQ(modModulo::ConexionActual, 1);
        EXPECT_EQ(modModulo::CadenaConexion, cadena);
        EXPECT_EQ(BaseEnUso(), a.Nombre());
        EXPECT_EQ(modModulo::Iva, u"16"_s);
        EXPECT_EQ(modModulo::UsuarioActual->Usuario, usuario);
        EXPECT_EQ(modModulo::Principal.Panel(5), u"001"_s);
        EXPECT_EQ(guion.Vistos().size(), caso.pregunta ? 1u : 0u);
    }
}

TEST_F(ElegirEmpresaTest, LaListaCerradaPorSuRelojEsUnaCancelacion)
{
    // No handler is queued for the list, so only its own clock of one second can close it.
    modModulo::Estacion.SegundosConexiones = 1;
    modModulo::Principal.PonerPanel(5, u"otro"_s);
    DialogosGuionados guion;
    QElapsedTimer reloj;
    reloj.start();
    MnuElegirEmpresa_Click();
    // A coarse Qt timer may fire about 5 % early, so 1000 ms can end near 950. The limit of 900
    // allows for that and still catches a list that closes at once.
    EXPECT_GE(reloj.elapsed(), 900);
    EXPECT_EQ(modModulo::ConexionActual, 1);
    EXPECT_EQ(BaseEnUso(), a.Nombre());
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"PRUEBA"_s);
    EXPECT_EQ(modModulo::Principal.Panel(5), u"001"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ElegirEmpresaTest, UnaBaseQueNoAbreVuelveALaListaYCancelarRegresa)
{
    Conexion& tomada = *modModulo::Conexion;
    // The fixture has already loaded 16 into the global, so 11 found there at the end can only
    // come from a new read of the database.
    Sembrar(a.ConexionPrueba(), {u"UPDATE dato SET Valor='11' WHERE Dato='Iva'"_s});
    // One Yes for leaving the company and one Aceptar for each failed opening: choosing again
    // after a failure does not repeat the question.
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar, Respuesta::Aceptar};
    // Perdida fails, Perdida again fails, then the list is cancelled.
    EnLaLista(u"Perdida"_s, [] { EnLaLista(u"Perdida"_s, [] { EnLaLista(QString()); }); });
    MnuElegirEmpresa_Click();

    ASSERT_EQ(guion.Vistos().size(), 3u);
    // Entry 0 is the question about leaving the company; entries 1 and 2 are the two failures.
    for (size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& visto = guion.Vistos()[i];
        EXPECT_TRUE(visto.texto.endsWith(u"\r\n"_s + errorConexion)) << visto.texto;
        // The 2 is the length of the line break, so a text with nothing before the break fails.
        EXPECT_GT(visto.texto.size(), errorConexion.size() + 2); // the driver's cause first
        EXPECT_EQ(visto.titulo, u"Error de Conexion"_s);
        EXPECT_EQ(visto.icono, Icono::Informacion);
        EXPECT_EQ(visto.botones, Botones::Aceptar);
    }
    EXPECT_EQ(modModulo::Conexion.get(), &tomada);
    EXPECT_EQ(modModulo::ConexionActual, 1);
    EXPECT_EQ(BaseEnUso(), a.Nombre());
    EXPECT_EQ(modModulo::CadenaConexion, clsConexion().LeerConexion(1));
    EXPECT_EQ(modModulo::Iva, u"11"_s);                        // reloaded from the old company
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"PRUEBA"_s); // no new login
    EXPECT_EQ(modModulo::Principal.Panel(5), u"001"_s);
    EXPECT_EQ(terminado, 0);
}

TEST_F(ElegirEmpresaTest, TrasUnFalloOtraEmpresaPideElLogin)
{
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    // Unlike a return to the first company, which keeps its user, a different company after the
    // failure goes through the login.
    EnLaLista(u"Perdida"_s, [] { EnLaLista(u"Sucursal Norte"_s, [] { EnElLogin(u"beto"_s); }); });
    MnuElegirEmpresa_Click();
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(modModulo::ConexionActual, 2);
    EXPECT_EQ(BaseEnUso(), b.Nombre());
    EXPECT_EQ(modModulo::Iva, u"8"_s);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"beto"_s);
    EXPECT_EQ(modModulo::Principal.Panel(5), u"002"_s);
}

TEST_F(ElegirEmpresaTest, CancelarElNuevoLoginTerminaElPrograma)
{
    DialogosGuionados guion{Respuesta::Si};
    EnLaLista(u"Sucursal Norte"_s, [] { EnElLogin(QString()); });
    MnuElegirEmpresa_Click();
    EXPECT_EQ(terminado, 1);
    // The connection has already moved when the login opens, so a cancelled login leaves the
    // second database open with the user of the first, and the program is ended.
    EXPECT_EQ(BaseEnUso(), b.Nombre());
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"PRUEBA"_s);
}

} // namespace
