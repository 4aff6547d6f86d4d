/*
 * Drives the users tab of the options window against a test database, covering adding, deleting,
 * renaming, password changes and the buttons that open other windows. The tests fill the numbered
 * boxes in Valor, call the button handlers and answer message boxes from a script. Estado takes a
 * snapshot of the tables that name a user, and comparing snapshots before and after shows that a
 * refused or failed action wrote nothing. The window is built with the fixture, before any user is
 * seeded, so SetUp must seed first and switch to the tab last to get the list filled.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "core/Instalacion.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/Modal.h"
#include "login/Sembrado.h"
#include "options/FrmEliminar.h"
#include "options/FrmOpciones.h"
#include "options/RegistroOpciones.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The messages are compared whole, so a change of wording in the window has to be made here too.
const QString yaExiste = u"El Usuario ya existe, indica otro nombre"_s;
const QString sinCodigo = u"No especificaste un Código de Usuario, debes indicarlo"_s;
const QString sinNombre = u"No especificaste un Nombre para el Usuario, debes indicarlo"_s;
const QString seAgregara = u"Se agregará un Usuario nuevo"_s;
const QString noCoinciden = u"Las contraseñas nuevas no coinciden"_s;
const QString noValida = u"La contraseña no es válida"_s;
const QString cambiaraNombre = u"Cambiará el nombre de Usuario tambien, ¿deseas continuar?"_s;
const QString sinGuardar =
    u"No has guardado la modificación en la CONTRASEÑA, ¿deseas continuar?"_s;

class UsuariosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Contrasena decrypts with ClaveDePrueba, so the installation must hold the same key for
        // passwords written by the window to be readable. A failure here ends SetUp, and the test
        // body is not run.
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(ClaveDePrueba));
        RegistrarVentanasOpciones();
        // This is the user the session runs as, which the tests on deleting and renaming the user
        // in use rely on.
        AgregarUsuario(c, u"PRUEBA"_s, u"''"_s);
        AgregarUsuario(c, u"Ana"_s, Cifrada(u"vieja"_s));
        AgregarUsuario(c, u"beto"_s, u"''"_s);
        // Ana and beto each get one row in four tables and one fingerprint, so a rename or
        // deletion has something to carry along or remove.
        for (const QString& u : {u"Ana"_s, u"beto"_s})
            Sembrar(c,
                    {u"INSERT INTO cortecaja (UsuarioCorte) VALUES ('%1')"_s.arg(u),
                     u"INSERT INTO cobro (Usuario_cobro) VALUES ('%1')"_s.arg(u),
                     u"INSERT INTO pago (Usuario_pago) VALUES ('%1')"_s.arg(u),
                     u"INSERT INTO documento (Usuario_documento) VALUES ('%1')"_s.arg(u),
                     u"INSERT INTO huelladigital (CodigoPersona, TipoPersona, NumeroHuella) "
                     "VALUES ('%1', 'usuario', 1)"_s.arg(u)});
        // A customer of the same code keeps its finger.
        Sembrar(c,
                {u"INSERT INTO huelladigital (CodigoPersona, TipoPersona, NumeroHuella) "
                 "VALUES ('Ana', 'cliente', 2)"_s});
        // PestanaUsuarios counts tabs from 1 and the tab widget from 0. Switching only now, after
        // seeding, lets the list pick up the three users.
        ventana.tbsOptions->setCurrentIndex(FrmOpciones::PestanaUsuarios - 1);
    }

    // Every row that names a user.
    std::vector<std::string> Estado()
    {
        std::vector<std::string> estado;
        for (const QString& sql :
             {u"SELECT Usuario, Nombre, HEX(Contrasena) FROM usuario ORDER BY Usuario"_s,
              u"SELECT CodigoPersona, TipoPersona FROM huelladigital ORDER BY Id"_s,
              u"SELECT UsuarioCorte FROM cortecaja ORDER BY 1"_s,
              u"SELECT Usuario_cobro FROM cobro ORDER BY 1"_s,
              u"SELECT Usuario_pago FROM pago ORDER BY 1"_s,
              u"SELECT Usuario_documento FROM documento ORDER BY 1"_s}) {
            const auto filas = Filas(c, sql);
            estado.insert(estado.end(), filas.begin(), filas.end());
            // Marks the end of each query's rows, so a row missing from one table cannot be hidden
            // by an extra one in the next. After SetUp the cortecaja part reads Ana, beto, --.
            estado.push_back("--");
        }
        return estado;
    }

    // Gives the password in clear text, with a separate result for each other outcome: an empty
    // text for a user without password, (no) when decryption yields NULL, and (sin fila) when
    // there is no such user. The length is tested first so that having no password is not taken
    // for a failed decryption.
    std::string Contrasena(const QString& usuario)
    {
        const auto filas = Filas(
            c,
            u"SELECT IF(OCTET_LENGTH(Contrasena) = 0, '', "
            "COALESCE(AES_DECRYPT(Contrasena, '%1'), '(no)')) "
            "FROM usuario WHERE Usuario='%2'"_s.arg(QString::fromLatin1(ClaveDePrueba), usuario));
        return filas.empty() ? "(sin fila)" : filas[0];
    }

    // Sorted without regard to case, so the tests do not depend on the order the list shows: beto
    // comes before PRUEBA here.
    QStringList Lista()
    {
        QStringList lista;
        for (int i = 0; i < ventana.ListaUsuarios->count(); ++i)
            lista.append(ventana.ListaUsuarios->item(i)->text());
        lista.sort(Qt::CaseInsensitive);
        return lista;
    }

    // Selecting the item is what makes the window load the user. The ASSERT leaves only this
    // helper, so after a failed lookup the calling test still runs on.
    void Cargar(const QString& usuario)
    {
        const auto encontrados = ventana.ListaUsuarios->findItems(usuario, Qt::MatchExactly);
        ASSERT_EQ(encontrados.size(), 1);
        ventana.ListaUsuarios->setCurrentItem(encontrados[0]);
    }

    // The boxes used here are 13 for the user code, 14 for the name, 15 for the old password, 16
    // for the new one and 17 for its confirmation. setText emits textChanged but not textEdited,
    // so the window's change tracking must not depend on the latter.
    void Escribir(int indice, const QString& texto) { ventana.Valor[indice]->setText(texto); }

    // Uses EXPECT throughout, so that a wrong text, title and icon are all reported in one run.
    static void EsperarMensaje(const DialogosGuionados::Visto& visto, const QString& texto,
                               Icono icono)
    {
        EXPECT_EQ(visto.texto, texto);
        EXPECT_EQ(visto.titulo, u"Aviso"_s);
        EXPECT_EQ(visto.icono, icono);
    }

    // Built from top to bottom: the database, its connection, the session and then the window. The
    // window is therefore destroyed before the session and the database.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    FrmOpciones ventana;
};

TEST_F(UsuariosTest, LaVentanaAbreConSusSietePestanasYSinCambios)
{
    FrmOpciones nueva;
    EXPECT_EQ(nueva.windowTitle(), u"Opciones del Programa"_s);
    ASSERT_EQ(nueva.tbsOptions->count(), 7);
    EXPECT_EQ(nueva.tbsOptions->tabText(4), u"Usuarios"_s);
    EXPECT_EQ(nueva.tbsOptions->tabToolTip(4), u"Administración de los Usuarios del Sistema"_s);
    EXPECT_FALSE(nueva.CmdAplicar->isEnabled());
    EXPECT_FALSE(nueva.CmdAceptar->isEnabled());
    EXPECT_FALSE(nueva.CmdPermisos->isEnabled());
    // Loading the tab is no edit.
    nueva.tbsOptions->setCurrentIndex(4);
    EXPECT_FALSE(nueva.CmdAplicar->isEnabled());
    // PestanaModificada is numbered from 1, so entry 5 belongs to the tab at index 4.
    EXPECT_EQ(nueva.PestanaModificada[5], 0);
    // The page of the current tab is enabled while the first one, no longer shown, is disabled.
    EXPECT_TRUE(nueva.picOptions[4]->isEnabled());
    EXPECT_FALSE(nueva.picOptions[0]->isEnabled());
    EXPECT_EQ(nueva.ListaUsuarios->count(), 3);
    for (const QString& nombre : {u"FrmOpciones"_s, u"FrmEliminar"_s, u"FrmPermisosUsuario"_s})
        EXPECT_TRUE(RegistroVentanas::Registrada(nombre)) << nombre;
}

TEST_F(UsuariosTest, LasSietePestanasCabenEnteras)
{
    FrmOpciones nueva;
    // The window has to be shown so that the layout gives the tab bar its real width.
    nueva.show();
    const QTabBar* pestanas = nueva.tbsOptions->tabBar();
    // A bar at least as wide as its size hint has room for its tabs without scrolling; the loop
    // then checks that no caption is wider than its tab.
    EXPECT_LE(pestanas->sizeHint().width(), pestanas->width());
    for (int i = 0; i < pestanas->count(); ++i)
        EXPECT_GE(pestanas->tabRect(i).width(),
                  pestanas->fontMetrics().horizontalAdvance(pestanas->tabText(i)))
            << i;
}

TEST_F(UsuariosTest, CargarUnUsuarioNoCuentaComoCambio)
{
    Cargar(u"Ana"_s);
    EXPECT_EQ(ventana.AuxUsuario_OPC, u"Ana"_s);
    EXPECT_EQ(ventana.Valor[13]->text(), u"Ana"_s);
    EXPECT_EQ(ventana.Valor[14]->text(), u"Nombre de Ana"_s);
    // Loading fills the same boxes a person types in, so the window has to tell the two apart. The
    // name typed below does count as a change.
    EXPECT_EQ(ventana.PestanaModificada[5], 0);
    EXPECT_TRUE(ventana.CmdPermisos->isEnabled());
    Escribir(14, u"Ana María"_s);
    EXPECT_EQ(ventana.PestanaModificada[5], 1);
    EXPECT_TRUE(ventana.CmdAplicar->isEnabled());
    // Another tab and back: the edit stays.
    ventana.tbsOptions->setCurrentIndex(0);
    ventana.tbsOptions->setCurrentIndex(4);
    EXPECT_EQ(ventana.Valor[14]->text(), u"Ana María"_s);
    // With an empty code box there is no user whose permissions could be opened.
    Escribir(13, QString());
    EXPECT_FALSE(ventana.CmdPermisos->isEnabled());
}

TEST_F(UsuariosTest, AgregarRevisaEnElOrdenDado)
{
    // The cases fix the order of the checks. ANA without a name reports the existing user, so that
    // check comes before the one for an empty name; with both boxes empty the code is asked for
    // first. ANA and bEtO also show that codes are compared without regard to case.
    const struct
    {
        QString usuario;
        QString nombre;
        QString mensaje;
        Icono icono;
        int foco;
    } casos[]{
        {u"ANA"_s, QString(), yaExiste, Icono::Critico, 13},
        {u"bEtO"_s, u"Otro Beto"_s, yaExiste, Icono::Critico, 13},
        {QString(), QString(), sinCodigo, Icono::Advertencia, 13},
        {u"carla"_s, QString(), sinNombre, Icono::Advertencia, 14},
    };
    ventana.show();
    const auto antes = Estado();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.usuario.toStdString() + " / " + caso.nombre.toStdString());
        DialogosGuionados dialogos{Respuesta::Aceptar};
        Escribir(13, caso.usuario);
        Escribir(14, caso.nombre);
        ventana.CmdNuevo_Click();
        // A single message means that the first failed check ends the attempt, before the question
        // about adding the user.
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EsperarMensaje(dialogos.Vistos()[0], caso.mensaje, caso.icono);
        EXPECT_EQ(ventana.focusWidget(), ventana.Valor[caso.foco]);
        EXPECT_EQ(Estado(), antes);
    }
}

TEST_F(UsuariosTest, AgregarConContrasenaExigeLaConfirmacion)
{
    ventana.show();
    Escribir(13, u"carla"_s);
    Escribir(14, u"Carla Ruiz"_s);
    ventana.CmdContrasena_Click();
    // The old password box stays empty, since a new user has none to confirm.
    Escribir(16, u"clave1"_s);
    Escribir(17, u"clave2"_s);
    {
        // Each script lives in its own block, so its list of seen messages starts empty. The
        // mismatch is reported before the question is asked, hence one message.
        DialogosGuionados dialogos{Respuesta::Aceptar};
        ventana.CmdNuevo_Click();
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EsperarMensaje(dialogos.Vistos()[0], noCoinciden, Icono::Critico);
        EXPECT_EQ(ventana.focusWidget(), ventana.Valor[16]);
        EXPECT_EQ(Contrasena(u"carla"_s), "(sin fila)");
    }
    {
        // No to the question writes nothing and keeps the boxes.
        Escribir(17, u"clave1"_s);
        DialogosGuionados dialogos{Respuesta::No};
        ventana.CmdNuevo_Click();
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EXPECT_EQ(dialogos.Vistos()[0].texto, seAgregara);
        EXPECT_EQ(dialogos.Vistos()[0].botones, Botones::SiNo);
        EXPECT_EQ(Contrasena(u"carla"_s), "(sin fila)");
        EXPECT_EQ(ventana.Valor[13]->text(), u"carla"_s);
    }
    // With the same boxes, a yes stores the password encrypted, lists the user, clears the code
    // and hides the password boxes.
    DialogosGuionados dialogos{Respuesta::Si};
    ventana.CmdNuevo_Click();
    EXPECT_EQ(Contrasena(u"carla"_s), "clave1");
    EXPECT_TRUE(Lista().contains(u"carla"_s));
    EXPECT_TRUE(ventana.Valor[13]->text().isEmpty());
    EXPECT_FALSE(ventana.CamposContrasenaVisibles());
}

TEST_F(UsuariosTest, OcultarLasContrasenasLasVacia)
{
    ventana.CmdContrasena_Click();
    Escribir(16, u"olvidada"_s);
    Escribir(17, u"olvidada"_s);
    {
        // Loading another user asks first, then hides the boxes.
        DialogosGuionados dialogos{Respuesta::Si};
        Cargar(u"beto"_s);
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EXPECT_EQ(dialogos.Vistos()[0].texto, sinGuardar);
        // No is the default, so pressing Enter by habit does not throw away the typed password.
        EXPECT_EQ(dialogos.Vistos()[0].porDefecto, Respuesta::No);
    }
    EXPECT_FALSE(ventana.CamposContrasenaVisibles());
    EXPECT_TRUE(ventana.Valor[16]->text().isEmpty());
    Escribir(13, u"dora"_s);
    Escribir(14, u"Dora"_s);
    DialogosGuionados dialogos{Respuesta::Si};
    ventana.CmdNuevo_Click();
    // An empty result means that dora exists without a password. Had the hidden boxes kept their
    // text, it would read olvidada.
    EXPECT_EQ(Contrasena(u"dora"_s), "");
}

TEST_F(UsuariosTest, ElUsuarioEnUsoNoSeElimina)
{
    const auto antes = Estado();
    // Both spellings must be recognised as the session's user.
    for (const QString& tecleado : {u"PRUEBA"_s, u"prueba"_s}) {
        SCOPED_TRACE(tecleado);
        DialogosGuionados dialogos{Respuesta::Aceptar};
        Escribir(13, tecleado);
        ventana.CmdEliminar_Click();
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EsperarMensaje(dialogos.Vistos()[0],
                       u"El Usuario no se puede eliminar porque esta usando el Sistema "
                       "Actualmente"_s,
                       Icono::Critico);
    }
    DialogosGuionados dialogos{Respuesta::Aceptar};
    // The deletion goes by the code typed in the box, so a name that is not in the list reaches
    // the check for a missing user.
    Escribir(13, u"nadie"_s);
    // Releasing Delete in the list does what "Eliminar" does.
    QTest::keyRelease(ventana.ListaUsuarios, Qt::Key_Delete);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EsperarMensaje(dialogos.Vistos()[0], u"El Usuario no se puede eliminar porque no existe"_s,
                   Icono::Critico);
    EXPECT_EQ(Estado(), antes);
}

TEST_F(UsuariosTest, EliminarSustituyeYBorraSusHuellas)
{
    Cargar(u"Ana"_s);
    QStringList ofrecidos;
    // Cancelled first: nothing is deleted and the boxes keep their text.
    const auto antes = Estado();
    CuandoSeMuestre<FrmEliminar>([&](FrmEliminar& v) { v.CmdCancelar->click(); });
    ventana.CmdEliminar_Click();
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(ventana.Valor[13]->text(), u"Ana"_s);

    // Records what the window offers as a substitute, then picks beto and accepts.
    CuandoSeMuestre<FrmEliminar>([&](FrmEliminar& v) {
        for (int i = 0; i < v.Combo1->count(); ++i)
            ofrecidos.append(v.Combo1->itemText(i));
        v.Combo1->setCurrentIndex(v.Combo1->findText(u"beto"_s));
        v.CmdAceptar->click();
    });
    ventana.CmdEliminar_Click();
    // This sort respects case, which puts PRUEBA before beto, unlike the order that Lista gives.
    ofrecidos.sort();
    EXPECT_EQ(ofrecidos, (QStringList{u"PRUEBA"_s, u"beto"_s}));
    // Ana's rows in the four tables now name beto, so he appears twice in each. Her fingerprint is
    // deleted, not handed over, and that of the customer with the same code stays.
    EXPECT_EQ(Estado(),
              (std::vector<std::string>{"beto | Nombre de beto | ", "PRUEBA | Nombre de PRUEBA | ",
                                        "--", "beto | usuario", "Ana | cliente", "--", "beto",
                                        "beto", "--", "beto", "beto", "--", "beto", "beto", "--",
                                        "beto", "beto", "--"}));
    EXPECT_EQ(Lista(), (QStringList{u"beto"_s, u"PRUEBA"_s}));
    EXPECT_TRUE(ventana.Valor[13]->text().isEmpty());
}

TEST_F(UsuariosTest, EliminarQueFallaNoMueveNada)
{
    // In each case something goes wrong between opening the window and accepting it, so checks
    // made before the window opened are not enough.
    const struct
    {
        const char* nombre;
        QString entretanto; // what happens while the dialog is open
        QString mensaje;
    } casos[]{
        {"the deletion fails",
         u"CREATE TRIGGER falla_borrado BEFORE DELETE ON usuario FOR EACH ROW "
         "IF OLD.Usuario='Ana' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla de prueba'; "
         "END IF"_s,
         u"No se pudo eliminar el usuario; no se cambió nada."_s},
        {"the substitute is deleted at another station",
         u"DELETE FROM usuario WHERE Usuario='beto'"_s,
         u"El usuario elegido para sustituirlo ya no existe; no se cambió nada."_s},
        {"the user is deleted at another station", u"DELETE FROM usuario WHERE Usuario='Ana'"_s,
         u"El Usuario no se puede eliminar porque no existe"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The trigger has to go first: left over from the first case, it would refuse the deletion
        // of Ana on the next line. Both users are then created again, as the cases may have
        // removed them.
        Sembrar(c,
                {u"DROP TRIGGER IF EXISTS falla_borrado"_s,
                 u"DELETE FROM usuario WHERE Usuario IN ('Ana', 'beto')"_s});
        AgregarUsuario(c, u"Ana"_s, Cifrada(u"vieja"_s));
        AgregarUsuario(c, u"beto"_s, u"''"_s);
        ventana.LimpiarUsuario();
        Cargar(u"Ana"_s);
        std::vector<std::string> antes;
        CuandoSeMuestre<FrmEliminar>([&](FrmEliminar& v) {
            Sembrar(c, {caso.entretanto});
            // Taken after the interference, so that the comparison shows only what the window
            // itself wrote.
            antes = Estado();
            // beto can still be chosen even when his row has just been deleted, because the
            // choices were read earlier.
            v.Combo1->setCurrentIndex(v.Combo1->findText(u"beto"_s));
            v.CmdAceptar->click();
        });
        DialogosGuionados dialogos{Respuesta::Aceptar};
        ventana.CmdEliminar_Click();
        EXPECT_EQ(Estado(), antes);
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EsperarMensaje(dialogos.Vistos()[0], caso.mensaje, Icono::Critico);
        EXPECT_EQ(ventana.Valor[13]->text(), u"Ana"_s);
    }
}

TEST_F(UsuariosTest, AgregarQueFallaLoDiceYNoLoMuestra)
{
    // Answers the question and, before the insert, lets another station act.
    class OtraEstacion : public DialogosGuionados
    {
    public:
        using DialogosGuionados::DialogosGuionados;
        Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                          std::optional<Respuesta> porDefecto) override
        {
            // The question comes after the window's lookup and before its insert, which makes it
            // the moment for another station to act. The base class then records the message and
            // gives the scripted answer as usual.
            if (texto == seAgregara && entretanto)
                entretanto();
            return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
        }
        std::function<void()> entretanto;
    };
    // The trigger case must stay last, because its trigger is not dropped and would refuse any
    // later insert. In the first case, Carla clashes with the typed carla because codes ignore
    // case, and the window must report that as an existing user. A null fila means that no row may
    // exist afterwards.
    const struct
    {
        const char* nombre;
        QString usuario;
        QString entretanto;
        QString mensaje;
        const char* fila; // the user's row afterwards
    } casos[]{
        {"added at another station after the lookup", u"carla"_s,
         u"INSERT INTO usuario (Usuario, Nombre) VALUES ('Carla', 'De otra caja')"_s, yaExiste,
         "Carla | De otra caja"},
        {"refused by the server", u"dora"_s,
         u"CREATE TRIGGER rechaza_alta BEFORE INSERT ON usuario FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla de prueba'"_s,
         u"No se pudo agregar el usuario; no se guardó nada."_s, nullptr},
    };
    ventana.show();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ventana.LimpiarUsuario();
        const QStringList lista = Lista();
        Escribir(13, caso.usuario);
        Escribir(14, u"Nombre nuevo"_s);
        // The yes answers the question and the second answer closes the error that follows the
        // failed insert.
        OtraEstacion dialogos{Respuesta::Si, Respuesta::Aceptar};
        dialogos.entretanto = [&] { Sembrar(c, {caso.entretanto}); };
        ventana.CmdNuevo_Click();
        ASSERT_EQ(dialogos.Vistos().size(), 2u);
        EsperarMensaje(dialogos.Vistos()[1], caso.mensaje, Icono::Critico);
        EXPECT_EQ(ventana.focusWidget(), ventana.Valor[13]);
        EXPECT_EQ(ventana.Valor[13]->text(), caso.usuario);
        EXPECT_EQ(ventana.Valor[14]->text(), u"Nombre nuevo"_s);
        // The list must not show a user this window failed to add, even when the other station's
        // Carla is now in the table.
        EXPECT_EQ(Lista(), lista);
        const auto filas =
            Filas(c, u"SELECT Usuario, Nombre FROM usuario WHERE Usuario='%1'"_s.arg(caso.usuario));
        EXPECT_EQ(filas,
                  caso.fila ? std::vector<std::string>{caso.fila} : std::vector<std::string>{});
    }
}

TEST_F(UsuariosTest, RenombrarConCambioDeContrasena)
{
    ventana.show();
    Cargar(u"Ana"_s);
    Escribir(13, u"Anita"_s);
    ventana.CmdContrasena_Click();
    EXPECT_FALSE(ventana.CmdContrasena->isEnabled());
    const auto antes = Estado();
    // Vieja differs from the stored vieja only in case and is refused, as is an empty old
    // password. The third case has the right old password, so it gets as far as comparing the new
    // one with its confirmation.
    const struct
    {
        QString anterior;
        QString nueva;
        QString confirmacion;
        QString mensaje;
        int foco;
    } rechazos[]{
        {u"Vieja"_s, u"nueva"_s, u"nueva"_s, noValida, 15},
        {QString(), u"nueva"_s, u"nueva"_s, noValida, 15},
        {u"vieja"_s, u"nueva"_s, u"nuevo"_s, noCoinciden, 16},
    };
    for (const auto& caso : rechazos) {
        SCOPED_TRACE(caso.mensaje);
        Escribir(15, caso.anterior);
        Escribir(16, caso.nueva);
        Escribir(17, caso.confirmacion);
        // The rename is confirmed first and the password checked afterwards, so each refused
        // attempt shows two messages.
        DialogosGuionados dialogos{Respuesta::Si, Respuesta::Aceptar};
        EXPECT_FALSE(ventana.CmdAplicar_Click());
        ASSERT_EQ(dialogos.Vistos().size(), 2u);
        EXPECT_EQ(dialogos.Vistos()[0].texto, cambiaraNombre);
        EXPECT_EQ(dialogos.Vistos()[0].porDefecto, Respuesta::No);
        EsperarMensaje(dialogos.Vistos()[1], caso.mensaje, Icono::Critico);
        EXPECT_EQ(ventana.focusWidget(), ventana.Valor[caso.foco]);
        EXPECT_EQ(Estado(), antes);
        // Descargar_OPC stays 0 and the apply button stays enabled after a refusal; a successful
        // apply below sets it to 1 and disables the button.
        EXPECT_EQ(ventana.Descargar_OPC, 0);
        EXPECT_TRUE(ventana.CmdAplicar->isEnabled());
    }
    {
        // No to the rename stops the apply.
        DialogosGuionados dialogos{Respuesta::No};
        EXPECT_FALSE(ventana.CmdAplicar_Click());
        EXPECT_EQ(Estado(), antes);
    }
    // The right old password with an empty new one removes the password, which the snapshot shows
    // as an empty last field for Anita.
    Escribir(15, u"vieja"_s);
    Escribir(16, QString());
    Escribir(17, QString());
    DialogosGuionados dialogos{Respuesta::Si};
    EXPECT_TRUE(ventana.CmdAplicar_Click());
    EXPECT_EQ(ventana.Descargar_OPC, 1);
    EXPECT_FALSE(ventana.CmdAplicar->isEnabled());
    // The new code reaches the user's own row, the fingerprint, cortecaja, cobro and pago. The
    // customer's fingerprint and the documento row are expected to keep Ana.
    EXPECT_EQ(Estado(),
              (std::vector<std::string>{"Anita | Nombre de Ana | ",
                                        "beto | Nombre de beto | ",
                                        "PRUEBA | Nombre de PRUEBA | ",
                                        "--",
                                        "Anita | usuario",
                                        "beto | usuario",
                                        "Ana | cliente",
                                        "--",
                                        "Anita",
                                        "beto",
                                        "--",
                                        "Anita",
                                        "beto",
                                        "--",
                                        "Anita",
                                        "beto",
                                        "--",
                                        "Ana",
                                        "beto",
                                        "--"}));
    EXPECT_TRUE(ventana.Valor[13]->text().isEmpty());
    EXPECT_TRUE(Lista().contains(u"Anita"_s));
    // The user now has no password: any old one passes.
    Cargar(u"Anita"_s);
    ventana.CmdContrasena_Click();
    Escribir(15, u"cualquiera"_s);
    Escribir(16, u"otra"_s);
    Escribir(17, u"otra"_s);
    // The code is still Anita, so no rename question is due, and the script has no further answer
    // for one.
    EXPECT_TRUE(ventana.CmdAplicar_Click());
    EXPECT_EQ(Contrasena(u"Anita"_s), "otra");
}

TEST_F(UsuariosTest, RenombrarAlUsuarioEnUsoCambiaLaSesion)
{
    // The panel is filled by hand, because no main window does it here; the rename must then
    // replace this text.
    modModulo::Principal.PonerPanel(4, u"PRUEBA"_s);
    Cargar(u"PRUEBA"_s);
    Escribir(13, u"JEFE"_s);
    DialogosGuionados dialogos{Respuesta::Si};
    ventana.CmdAceptar_Click();
    // The session has to follow the rename, or it would go on naming a user that no longer exists.
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"JEFE"_s);
    EXPECT_EQ(modModulo::Principal.Panel(4), u"JEFE"_s);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM usuario WHERE Usuario='JEFE'"_s)[0], "1");
}

TEST_F(UsuariosTest, UnRenombreQueFallaNoCambiaNada)
{
    // The trigger refuses the change to Ana's row in pago, one of several tables a rename writes
    // to. An unchanged snapshot therefore shows that the other tables, the password included, were
    // not left half updated.
    Sembrar(c,
            {u"CREATE TRIGGER falla_pago BEFORE UPDATE ON pago FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla de prueba'"_s});
    Cargar(u"Ana"_s);
    Escribir(13, u"Anita"_s);
    ventana.CmdContrasena_Click();
    Escribir(15, u"vieja"_s);
    Escribir(16, u"nueva"_s);
    Escribir(17, u"nueva"_s);
    const auto antes = Estado();
    DialogosGuionados dialogos{Respuesta::Si, Respuesta::Aceptar};
    EXPECT_FALSE(ventana.CmdAplicar_Click());
    EXPECT_EQ(Estado(), antes);
    ASSERT_EQ(dialogos.Vistos().size(), 2u);
    EXPECT_EQ(dialogos.Vistos()[1].icono, Icono::Critico);
    EXPECT_EQ(ventana.Valor[13]->text(), u"Anita"_s); // the edits stay for another try
}

TEST_F(UsuariosTest, RenombrarAUnNombreExistenteSeRechaza)
{
    Cargar(u"Ana"_s);
    // BETO matches the existing beto when case is ignored, so the rename is refused after the
    // question has been answered with yes.
    Escribir(13, u"BETO"_s);
    const auto antes = Estado();
    DialogosGuionados dialogos{Respuesta::Si, Respuesta::Aceptar};
    EXPECT_FALSE(ventana.CmdAplicar_Click());
    EXPECT_EQ(Estado(), antes);
    ASSERT_EQ(dialogos.Vistos().size(), 2u);
    EsperarMensaje(dialogos.Vistos()[1], yaExiste, Icono::Critico);
}

TEST_F(UsuariosTest, AplicarSinUsuarioCargadoNoCambiaFilas)
{
    // Rows whose user column is empty are what an empty name would address.
    Sembrar(c,
            {u"INSERT INTO usuario (Usuario, Nombre) VALUES ('', 'sin nombre')"_s,
             u"INSERT INTO cortecaja (UsuarioCorte) VALUES ('')"_s});
    const auto antes = Estado();
    Escribir(13, u"nuevo"_s);
    Escribir(14, u"Nuevo"_s);
    // The script holds no answers, since applying without a loaded user should ask nothing.
    DialogosGuionados dialogos;
    EXPECT_TRUE(ventana.CmdAplicar_Click());
    EXPECT_EQ(Estado(), antes);
    // Nor after a load and a clear.
    Cargar(u"beto"_s);
    // After a clear, the window must also forget that beto was loaded; otherwise the code typed
    // next would count as a new name for him.
    ventana.LimpiarUsuario();
    Escribir(13, u"otro"_s);
    EXPECT_TRUE(ventana.CmdAplicar_Click());
    EXPECT_EQ(Estado(), antes);
}

TEST_F(UsuariosTest, LosBotonesAbrenSusVentanasConElNombre)
{
    QStringList abiertas;
    // Replaces both windows with recorders that note the name and the two parameters at the moment
    // of opening.
    for (const QString& nombre : {u"FrmPermisosUsuario"_s, u"FrmCapturaHuella"_s})
        RegistroVentanas::Registrar(nombre, [&abiertas, nombre] {
            abiertas.append(nombre + u':' + modModulo::ParametroDialogo1 + u':'
                            + modModulo::ParametroDialogo2);
        });
    Escribir(13, u"ANA"_s);
    ventana.CmdPermisos_Click();
    ventana.CmdCapturarHuella_Click();
    // The code is passed on as typed, ANA, although the stored row says Ana. Only the fingerprint
    // window gets a second parameter, the kind of person.
    EXPECT_EQ(abiertas,
              (QStringList{u"FrmPermisosUsuario:ANA:"_s, u"FrmCapturaHuella:ANA:usuario"_s}));
    DialogosGuionados dialogos{Respuesta::Aceptar, Respuesta::Aceptar};
    Escribir(13, u"nadie"_s);
    ventana.CmdPermisos_Click();
    ventana.CmdCapturarHuella_Click();
    ASSERT_EQ(dialogos.Vistos().size(), 2u);
    EsperarMensaje(dialogos.Vistos()[0],
                   u"Este usuario no existe y no se pueden modificar los permisos"_s,
                   Icono::Critico);
    EsperarMensaje(dialogos.Vistos()[1],
                   u"Este usuario no existe y no se puede capturar huella digital."_s,
                   Icono::Critico);
    // Still the two openings from before: an unknown user leads to a message and no window.
    EXPECT_EQ(abiertas.size(), 2);
}

} // namespace
