/*
 * Drives the program's start-up from its files and databases to the point where the main window
 * opens, or to the answer that ends it. The base fixture seeds a test database and writes the
 * station and connection files. A test then runs either the whole of `Main` or, through
 * `Secuencia()`, the sequence that ends once the user list is filled. Message boxes take their
 * answers from a script, and windows are worked by callbacks, so both must be set up before the
 * start-up call they serve. Results are read from the `modModulo` globals, the boxes seen and the
 * database, and because the globals outlive a run, loops reset the ones they check.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Registro.h"
#include "core/VersionPrograma.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/conexiones/FrmDatosdeConexion.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/Encriptar.h"
#include "core/estacion/clsConexion.h"
#include "core/folios/ListasFactura.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/AccesoAutomatico.h"
#include "login/FrmInicio.h"
#include "login/FrmPresentacion.h"
#include "login/Modal.h"
#include "login/SecuenciaInicio.h"
#include "login/Sembrado.h"
#include "platform/CopiasPrograma.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/Esquema.h"

using namespace Qt::StringLiterals;

namespace {

// An error box's title is one of the two prefixes below followed by the name of the stage that
// failed, so the tests build the expected title from both parts.
const QString etapaEmpresa = u"Pasar los datos de la empresa"_s;
const QString tituloConexion = u"Error de conexion a la Base de Datos - "_s;
const QString tituloArchivo = u"Error de Archivo de Configuración - "_s;
const QString preguntaOtra = u"¿Deseas elegir otra de las Conexiones Disponibles?"_s;
const QString preguntaCaja = u"¿Deseas crear el historial para esta caja?, si eliges NO, tendras "
                             "que cambiar el No. de Caja, de lo contrario no se guardara "
                             "informacion de Caja."_s;

// Asks the server which database the program's own connection is on, so a test sees where it
// really ended up and not just what the connection string says.
QString BaseEnUso()
{
    return modModulo::Conexion->ValorEscalar(u"SELECT DATABASE()"_s).toString();
}

// Choose the row of `descripcion` in the connection list, or cancel it (empty).
void EnLaLista(const QString& descripcion)
{
    // Only arms the callback. It has to be called before the start-up runs, because the list is
    // shown and must be answered while that call is still in progress.
    CuandoSeMuestre<FrmListadeConexiones>([descripcion](FrmListadeConexiones& lista) {
        if (descripcion.isEmpty()) {
            lista.CmdCancelar->click();
            return;
        }
        const QList<QListWidgetItem*> filas =
            lista.ListaConexiones->findItems(descripcion, Qt::MatchExactly);
        // Descriptions in the connection file must be unique for this helper; the check also keeps
        // `front()` from being called on an empty list.
        ASSERT_EQ(filas.size(), 1) << descripcion;
        // The current row and the selection are separate states in Qt. Setting both makes the
        // choice hold whichever of the two the window reads.
        lista.ListaConexiones->setCurrentItem(filas.front());
        filas.front()->setSelected(true);
        lista.CmdAceptar->click();
    });
}

// The user's login: `usuario` with `contrasena`, or the window cancelled (empty name).
std::function<void(FrmInicio&)> Acceso(const QString& usuario, const QString& contrasena)
{
    // Captured by value: the function runs later, inside `Main`, when the strings passed to
    // `Acceso` may already be gone.
    return [usuario, contrasena](FrmInicio& ventana) {
        if (usuario.isEmpty()) {
            ventana.CmdCancelar->click();
            return;
        }
        // On a combo box that is not editable, `setCurrentText` changes nothing unless the text is
        // one of its items, so the user list must be filled before this runs.
        ventana.Combo1->setCurrentText(usuario);
        ventana.txtPassword->setText(contrasena);
        ventana.CmdAceptar->click();
    };
}

// A copy of `origen` under a name, a user and a password short enough for the connection
// editor's boxes (the test server's own are longer).
class BaseCorta
{
public:
    // Builds the copy in two steps: the administration connection creates the database and its
    // user, then a second connection, opened on the new database, replays the statements taken
    // from the source.
    explicit BaseCorta(BaseDePrueba& origen)
        : m_administracion(origen.ConexionPrueba())
    {
        // The remainder keeps at most seven digits, so the names never pass nine characters:
        // process 12345678 gives `kv2345678`. Using the process number keeps test processes
        // running side by side apart.
        const QString sufijo = QString::number(QCoreApplication::applicationPid() % 10000000);
        nombre = u"kv"_s + sufijo;
        usuario = u"kv"_s + sufijo;
        const QStringList guion = GuionDeCopia(m_administracion, origen.Nombre());
        // The server treats the same user name at two hosts as two accounts, and a local
        // connection may be matched to either, so both are created and granted. Dropping and
        // replacing first clears what an interrupted run with the same number left behind.
        Sembrar(m_administracion,
                {u"DROP DATABASE IF EXISTS `%1`"_s.arg(nombre),
                 u"CREATE DATABASE `%1`"_s.arg(nombre),
                 u"CREATE OR REPLACE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'"_s.arg(usuario,
                                                                                     contrasena),
                 u"CREATE OR REPLACE USER '%1'@'localhost' IDENTIFIED BY '%2'"_s.arg(usuario,
                                                                                     contrasena),
                 u"GRANT ALL ON `%1`.* TO '%2'@'127.0.0.1'"_s.arg(nombre, usuario),
                 u"GRANT ALL ON `%1`.* TO '%2'@'localhost'"_s.arg(nombre, usuario)});
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        Conexion copia;
        EXPECT_TRUE(copia.Abrir(BaseDePrueba::CadenaPara(nombre)));
        EXPECT_TRUE(CopiarGuion(copia, guion));
    }
    // Works through the source's connection, so the `BaseDePrueba` given to the constructor must
    // outlive this object. Declaring it earlier in the same scope, or as a fixture member, ensures
    // that.
    ~BaseCorta()
    {
        m_administracion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(nombre));
        m_administracion.Ejecutar(u"DROP USER IF EXISTS '%1'@'127.0.0.1'"_s.arg(usuario));
        m_administracion.Ejecutar(u"DROP USER IF EXISTS '%1'@'localhost'"_s.arg(usuario));
    }

    // What the editor's boxes get, in their order.
    QStringList Valores() const
    {
        // Server and port are the test server's own; only the database, the user and the password
        // are replaced by the short ones. The position in the list is the index in `Dato`: 1 is
        // the description and 2 the database.
        const DatosServidor& s = BaseDePrueba::Servidor();
        return {u"001"_s, u"Matriz"_s, nombre,      s.servidor,
                usuario,  contrasena,  u"matriz"_s, s.puerto};
    }

    QString nombre;
    QString usuario;
    // Goes into the SQL between plain quotes without escaping, so it must not contain a quote
    // itself.
    const QString contrasena = u"clave1"_s;

private:
    // Borrowed from the source database, not owned.
    Conexion& m_administracion;
};

// Needs a list of at least eight values, one for each box, and finishes by accepting, so the
// caller's checks on what the editor first showed must come before this call.
void LlenarEditor(FrmDatosdeConexion& editor, const QStringList& valores)
{
    for (int i = 0; i < 8; ++i)
        editor.Dato[i]->setText(valores[i]);
    editor.CmdAceptar->click();
}

// A station that starts without a single question: one connection that opens, a database at the
// current version and an open cash period. Each test upsets just the part it is about and, where
// that part lives in a file, writes the file again.
class InicioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(ClaveDePrueba));
        AgregarUsuario(bd.ConexionPrueba(), u"ana"_s, Cifrada(u"secreta"_s));
        AgregarUsuario(bd.ConexionPrueba(), u"beto"_s, u"''"_s);
        // The station's box has an open period unless a test says otherwise.
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM cortecaja"_s,
                 u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (1, 1, 0)"_s});
        // The connection list shows only for values above 1, so 0 keeps it out of the tests that
        // do not ask for it.
        estacion.SegundosConexiones = 0;
        // Must be the `NumeroCaja` of the row seeded above; with any other box the start-up would
        // ask about creating its history.
        estacion.CajaEstacion = u"1"_s;
        EscribirEstacion();
        EscribirConexiones({RegistroPara(u"001"_s, u"Matriz"_s, bd.Nombre(), 1)});
        // Counts this process among the running copies, which the start-up looks at before it
        // removes leftover tables. `TearDown` withdraws it.
        ASSERT_TRUE(RegistrarCopiaPrograma());
        // Counts the call and reports success, so the test process itself is not restarted.
        opciones.reiniciar = [this] {
            ++reinicios;
            return true;
        };
        // Fixes the computer's name, which would otherwise vary by machine. The invoice list tests
        // rely on it, as their table names contain `caja1`.
        opciones.equipo = [] { return u"caja1"_s; };
    }

    // GoogleTest calls this even after a fatal failure in `SetUp`, so the registration does not
    // outlast the test.
    void TearDown() override { RetirarCopiaPrograma(); }

    // Changing `estacion` alone has no effect: the start-up reads the file, so this must follow
    // each change.
    void EscribirEstacion()
    {
        ASSERT_TRUE(EscribirArchivoEstacion(RutaPrograma(u"beep.dat"_s), estacion));
    }
    void EscribirConexiones(const QList<RegistroConexion>& registros)
    {
        QString error;
        ASSERT_TRUE(EscribirArchivoConexiones(RutaPrograma(u"beep2.dat"_s), registros, &error))
            << error;
    }

    // Runs the start-up sequence alone, on a start-up window of its own.
    SecuenciaInicio::Resultado Secuencia()
    {
        // Window and sequence live only for this call, the sequence ending first because it was
        // declared last. What the tests want to know afterwards is therefore copied into the
        // fixture before returning; the splash cannot be examined this way.
        FrmInicio ventana;
        SecuenciaInicio secuencia(ventana, opciones);
        const SecuenciaInicio::Resultado resultado = secuencia.Ejecutar();
        usuarios.clear();
        for (int i = 0; i < ventana.Combo1->count(); ++i)
            usuarios.append(ventana.Combo1->itemText(i));
        etapa = secuencia.Etapa();
        cambiada = secuencia.ConexionCambiada();
        return resultado;
    }

    // A stand-in main window that notes what the program's state was when it opened.
    void RegistrarPrincipal()
    {
        // The main window is opened by its registered name, so this function runs in its place. It
        // holds `this`, which is why each test that calls `Main` registers its own.
        RegistroVentanas::Registrar(u"FrmPrincipal"_s, [this] {
            ++principal;
            usuarioAlAbrir = modModulo::Principal.Panel(4);
            conexionAlAbrir = modModulo::Principal.Panel(5);
            // Counts login and splash windows still on screen at this very moment; looking after
            // `Main` returns could not tell whether they closed before or after the main window
            // opened.
            for (QWidget* ventana : QApplication::topLevelWidgets())
                if (ventana->isVisible()
                    && (qobject_cast<FrmInicio*>(ventana)
                        || qobject_cast<FrmPresentacion*>(ventana)))
                    ++abiertasAlAbrir;
        });
    }

    // At the current version no update step is due, so the start-up goes on to the user list
    // without restarting.
    BaseDePrueba bd{VersionActual};
    ValoresEstacion estacion;
    OpcionesInicio opciones;
    int reinicios = 0;
    QStringList usuarios;
    QString etapa;
    // Whether the last `Secuencia()` switched to another record than the one in use. Choosing the
    // same record again leaves it false.
    bool cambiada = false;
    int principal = 0;
    QString usuarioAlAbrir;
    QString conexionAlAbrir;
    int abiertasAlAbrir = 0;
};

TEST_F(InicioTest, ConUnaConexionHastaLaVentanaPrincipal)
{
    // A script without answers: this run must raise no box at all, which the check on `Vistos()`
    // confirms.
    DialogosGuionados guion;
    RegistrarPrincipal();
    opciones.alMostrarLogin = Acceso(u"ana"_s, u"secreta"_s);
    ASSERT_TRUE(Main(opciones));

    EXPECT_EQ(principal, 1);
    EXPECT_EQ(usuarioAlAbrir, u"ana"_s);
    EXPECT_EQ(conexionAlAbrir, u"001"_s);
    EXPECT_EQ(abiertasAlAbrir, 0); // the start-up window and the splash closed first
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(modModulo::UsuarioActual, nullptr);
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"ana"_s);
    EXPECT_EQ(BaseEnUso(), bd.Nombre());
    // The global string must equal what `clsConexion` reads for record 1, which ties the open
    // connection to the file written in `SetUp`.
    EXPECT_EQ(modModulo::CadenaConexion, clsConexion().LeerConexion(1));
    EXPECT_TRUE(modModulo::RsDato.Abierto());
    EXPECT_FALSE(modModulo::RsConsulta.Abierto());
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(reinicios, 0);
    EXPECT_TRUE(ExisteTabla(bd.ConexionPrueba(), u"numeracion"_s));
}

TEST_F(InicioTest, LaSecuenciaLlenaLaListaDeUsuariosYDejaLaPresentacion)
{
    DialogosGuionados guion;
    FrmInicio ventana;
    // Built here and not through `Secuencia()`, because the splash has to be looked at while the
    // sequence is still alive.
    SecuenciaInicio secuencia(ventana, opciones);
    ASSERT_EQ(secuencia.Ejecutar(), SecuenciaInicio::Resultado::Lista);
    EXPECT_EQ(secuencia.Etapa(), u"listado de usuarios"_s);
    ASSERT_NE(secuencia.Presentacion(), nullptr);
    EXPECT_TRUE(secuencia.Presentacion()->isVisible());
    EXPECT_EQ(secuencia.Presentacion()->lblVersion->text(), TextoVersion());
    EXPECT_EQ(secuencia.Presentacion()->lblProductName->text(), u"Korvatel"_s);
    QStringList nombres;
    for (int i = 0; i < ventana.Combo1->count(); ++i)
        nombres.append(ventana.Combo1->itemText(i));
    EXPECT_TRUE(nombres.contains(u"ana"_s));
    EXPECT_TRUE(nombres.contains(u"beto"_s));
    secuencia.CerrarPresentacion();
    // Closing hides the splash but keeps the object, so the pointer can still be asked.
    EXPECT_FALSE(secuencia.Presentacion()->isVisible());
}

TEST_F(InicioTest, LoginCanceladoTerminaElPrograma)
{
    // The two ways out of the login, its Cancel button and closing the window, must end alike: no
    // main window and no user.
    for (bool cierre : {false, true}) {
        SCOPED_TRACE(cierre);
        // The current user is a global, so one set earlier would make the check below meaningless.
        modModulo::UsuarioActual.reset();
        DialogosGuionados guion;
        RegistrarPrincipal();
        // The two branches have different types, and the conditional operator needs one of them
        // converted to `std::function` explicitly.
        opciones.alMostrarLogin = cierre
            ? std::function<void(FrmInicio&)>([](FrmInicio& v) { v.close(); })
            : Acceso(QString(), QString());
        EXPECT_FALSE(Main(opciones));
        EXPECT_EQ(principal, 0);
        EXPECT_EQ(modModulo::UsuarioActual, nullptr);
    }
}

TEST_F(InicioTest, ContrasenaEquivocadaNoAbreNada)
{
    DialogosGuionados guion;
    guion.PermitirMas(); // the login's own "invalid password" box
    RegistrarPrincipal();
    opciones.alMostrarLogin = [](FrmInicio& v) {
        Acceso(u"ana"_s, u"otra"_s)(v);
        // A wrong password leaves the login open, so something must still close it or `Main` would
        // not return. The timer does so from the event loop, after this callback has ended, and is
        // dropped if the window is destroyed first.
        QTimer::singleShot(50, &v, [&v] { v.CmdCancelar->click(); });
    };
    EXPECT_FALSE(Main(opciones));
    EXPECT_EQ(principal, 0);
    EXPECT_EQ(modModulo::UsuarioActual, nullptr);
}

// The demo password file of tools/run logs in as typed, and only when nobody else can read it.
TEST_F(InicioTest, AccesoDesdeElArchivoDeLaDemo)
{
    const QString ruta = RutaPrograma(u"demo-password"_s);
    const struct
    {
        const char* contenido;
        QFile::Permissions permisos;
        // Whether the file yields a login at all, which is a separate matter from whether that
        // login succeeds: with the password `mala` the file is usable, yet the main window does
        // not open.
        bool usable;
        int principal;
    } casos[] = {
        {"user: ana\npassword: secreta\n", QFile::ReadOwner | QFile::WriteOwner, true, 1},
        {"user: ana\npassword: secreta\n", QFile::ReadOwner | QFile::ReadGroup, false, 0},
        {"user: ana\npassword: secreta\n", QFile::ReadOwner | QFile::ReadOther, false, 0},
        {"user: ana\n", QFile::ReadOwner, false, 0},
        {"user: ana\npassword: mala\n", QFile::ReadOwner, true, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.contenido);
        SCOPED_TRACE(int(caso.permisos));
        principal = 0;
        modModulo::UsuarioActual.reset();
        // The previous case may have left the file without write permission, so reopening it could
        // fail. Removing it first gives each case a fresh file.
        QFile::remove(ruta);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(caso.contenido);
        archivo.close();
        // Set only after writing and closing, since several of the cases take the write permission
        // away.
        ASSERT_TRUE(archivo.setPermissions(caso.permisos));
        QString error;
        // An unusable file gives an empty function, which converts to false and must not be
        // called; hence the `continue` below.
        const auto acceso = AccesoDesdeArchivo(ruta, &error);
        EXPECT_EQ(bool(acceso), caso.usable) << error;
        if (!acceso)
            continue;
        DialogosGuionados guion;
        guion.PermitirMas(); // the login's "invalid password" box
        RegistrarPrincipal();
        opciones.alMostrarLogin = [acceso](FrmInicio& v) {
            acceso(v);
            // With the right password the window has already closed. Only a refused login is still
            // visible here and needs the delayed Cancel.
            if (v.isVisible())
                QTimer::singleShot(50, &v, [&v] { v.CmdCancelar->click(); });
        };
        EXPECT_EQ(Main(opciones), caso.principal == 1);
        EXPECT_EQ(principal, caso.principal);
    }
}

// The list shows only above one second; the record chosen in it is the one opened.
TEST_F(InicioTest, ListaDeConexionesAlIniciar)
{
    // The second database needs its own open period for box 1; otherwise choosing it would bring
    // up the cash question, for which the script has no answer.
    BaseDePrueba otra{VersionActual};
    Sembrar(otra.ConexionPrueba(),
            {u"DELETE FROM cortecaja"_s,
             u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (1, 1, 0)"_s});
    EscribirConexiones({RegistroPara(u"001"_s, u"Matriz"_s, bd.Nombre(), 1),
                        RegistroPara(u"002"_s, u"Norte"_s, otra.Nombre(), 2)});
    const struct
    {
        int segundos;
        const char* eleccion; // nullptr: the list must not show; "": cancelled
        bool enOtra;
    } casos[] = {{0, nullptr, false},
                 {1, nullptr, false},
                 {5, "", false},
                 {5, "Matriz", false},
                 {5, "Norte", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.segundos);
        SCOPED_TRACE(caso.eleccion ? caso.eleccion : "(none)");
        estacion.SegundosConexiones = quint8(caso.segundos);
        EscribirEstacion();
        // The callback is armed just for the cases in which the list must appear, so none is left
        // waiting for a later window.
        if (caso.eleccion)
            EnLaLista(QString::fromUtf8(caso.eleccion));
        DialogosGuionados guion;
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(BaseEnUso(), caso.enOtra ? otra.Nombre() : bd.Nombre());
        // Cancelling the list is no failure: the start-up carries on with the record in use, so an
        // empty choice gives connection 1 exactly as "Matriz" does.
        EXPECT_EQ(modModulo::ConexionActual, caso.enOtra ? 2 : 1);
        EXPECT_EQ(cambiada, caso.enOtra);
        // Lets pending events run, so that a window still on its way up or down settles before the
        // check that nothing modal remains.
        QTest::qWait(10);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The record in use does not open: the editor mends it, or another record is chosen.
TEST_F(InicioTest, ConexionQueFalla)
{
    BaseDePrueba otra{VersionActual};
    Sembrar(otra.ConexionPrueba(),
            {u"DELETE FROM cortecaja"_s,
             u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (1, 1, 0)"_s});
    // A name with no database behind it, so opening the record fails. The blocks below run in
    // order and share the connection file: the second uses the two records written by the first,
    // and the last mends the single record written by the third.
    const QString perdida = bd.Nombre() + u"_no"_s;

    {
        SCOPED_TRACE("another connection chosen");
        EscribirConexiones({RegistroPara(u"001"_s, u"Perdida"_s, perdida, 1),
                            RegistroPara(u"002"_s, u"Norte"_s, otra.Nombre(), 2)});
        // Answers are used in the order of the questions: No to editing the values, then Yes to
        // choosing another connection.
        DialogosGuionados guion{Respuesta::No, Respuesta::Si};
        EnLaLista(u"Norte"_s);
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(BaseEnUso(), otra.Nombre());
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[0].titulo, tituloConexion + etapaEmpresa);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
        // Only the ending is compared, because the text before it depends on the error that was
        // met.
        EXPECT_TRUE(guion.Vistos()[0].texto.endsWith(
            u"\r\nConsulte al Administrador del Sistema o modifique los valores de Conexión a la "
            "Base de Datos\r\n¿Desea modificar los valores de Conexión?"_s));
        EXPECT_EQ(guion.Vistos()[1].texto, preguntaOtra);
        EXPECT_EQ(guion.Vistos()[1].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[1].icono, Icono::Informacion);
    }
    {
        SCOPED_TRACE("no to both questions, or the list cancelled");
        for (const bool lista : {false, true}) {
            // Both runs refuse the editor. One then refuses the other connections too, and the
            // other accepts but cancels the list; either way no connection is left to try and the
            // program ends.
            DialogosGuionados guion{Respuesta::No, lista ? Respuesta::Si : Respuesta::No};
            if (lista)
                EnLaLista(QString());
            EXPECT_EQ(Secuencia(), SecuenciaInicio::Resultado::Terminar);
        }
    }
    {
        SCOPED_TRACE("one record: no question of another");
        EscribirConexiones({RegistroPara(u"001"_s, u"Perdida"_s, perdida, 1)});
        // One answer is enough: with a single record there is no other to offer, so refusing the
        // editor ends the start-up at once.
        DialogosGuionados guion{Respuesta::No};
        EXPECT_EQ(Secuencia(), SecuenciaInicio::Resultado::Terminar);
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
    {
        SCOPED_TRACE("the editor mends the record");
        // The object made by the earlier blocks, kept as a bare address to compare after the run.
        // This block therefore depends on those before it.
        const Conexion* creada = modModulo::Conexion.get();
        ASSERT_NE(creada, nullptr);
        BaseCorta corta(otra);
        DialogosGuionados guion{Respuesta::Si};
        // Capturing by reference is enough here, since the callback runs inside the `Secuencia()`
        // call below, while `corta` still exists.
        CuandoSeMuestre<FrmDatosdeConexion>([&](FrmDatosdeConexion& editor) {
            EXPECT_EQ(editor.Dato[1]->text(), u"Perdida"_s);
            LlenarEditor(editor, corta.Valores());
        });
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(BaseEnUso(), corta.nombre);
        EXPECT_EQ(modModulo::Conexion.get(), creada); // reopened, never replaced
        EXPECT_EQ(guion.Vistos().size(), 1u);
        // The file holds the mended record for the next start.
        const auto lista = LeerArchivoConexiones(RutaPrograma(u"beep2.dat"_s));
        ASSERT_TRUE(lista);
        // The file's only record is found under 1, not 0.
        EXPECT_EQ(lista->Conexiones[1].BaseDatos, corta.nombre);
    }
}

// The driver named follows `VersionConector`.
TEST_F(InicioTest, ControladorDeLaConexion)
{
    // Only the exact text `3.51` selects the 3.51 driver. A missing setting, another version and
    // even `3.51` with a trailing space all give 5.1.
    const struct
    {
        const char* version; // nullptr: missing
        const char* driver;
    } casos[] = {{nullptr, "MySQL ODBC 5.1 Driver"},
                 {"3.51", "MySQL ODBC 3.51 Driver"},
                 {"3.51 ", "MySQL ODBC 5.1 Driver"},
                 {"8.0", "MySQL ODBC 5.1 Driver"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.version ? caso.version : "(missing)");
        Registro registro;
        // A missing setting has to be deleted explicitly, since the registry keeps what was stored
        // before.
        if (caso.version)
            registro.SaveSetting(ajusteVersionConector, QString::fromLatin1(caso.version));
        else
            registro.DeleteSetting(ajusteVersionConector.seccion, ajusteVersionConector.clave);
        DialogosGuionados guion;
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        // The braces are part of the comparison, so the name must match as a whole and not as a
        // piece of a longer one.
        EXPECT_TRUE(
            modModulo::CadenaConexion.contains(u"{"_s + QString::fromLatin1(caso.driver) + u"}"_s))
            << modModulo::CadenaConexion;
    }
}

// A list without any line: one empty record, which the editor fills.
TEST_F(InicioTest, ListaVaciaSeLlenaEnElEditor)
{
    EscribirConexiones({});
    BaseCorta corta(bd);
    DialogosGuionados guion{Respuesta::Si};
    CuandoSeMuestre<FrmDatosdeConexion>([&](FrmDatosdeConexion& editor) {
        // Read before the boxes are filled: the record that stands for an empty list reaches the
        // editor without a server.
        EXPECT_TRUE(editor.Dato[3]->text().isEmpty());
        LlenarEditor(editor, corta.Valores());
    });
    ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
    EXPECT_EQ(BaseEnUso(), corta.nombre);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].titulo, tituloConexion + etapaEmpresa);
}

// A connection picked in the list that does not open gets only the configuration question.
TEST_F(InicioTest, ConexionElegidaQueFalla)
{
    EscribirConexiones({RegistroPara(u"001"_s, u"Matriz"_s, bd.Nombre(), 1),
                        RegistroPara(u"002"_s, u"Perdida"_s, bd.Nombre() + u"_no"_s, 2)});
    // Above 1, so the list shows and the second record can be picked, although the first would
    // have opened.
    estacion.SegundosConexiones = 5;
    EscribirEstacion();
    // Yes tries the same record again and fails again, which brings up the same question; No then
    // ends the start-up. That is why both boxes are checked alike below.
    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    EnLaLista(u"Perdida"_s);
    EXPECT_EQ(Secuencia(), SecuenciaInicio::Resultado::Terminar);
    // The switch counts as made even though the chosen record never opened.
    EXPECT_TRUE(cambiada);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    for (const auto& visto : guion.Vistos()) {
        EXPECT_EQ(visto.titulo, tituloArchivo + etapaEmpresa);
        EXPECT_TRUE(visto.texto.endsWith(
            u"\r\nLa reinstalación del programa podría solucionar el problema\r\n¿Volver a "
            "intentar?"_s));
    }
}

TEST_F(InicioTest, ArchivoDeEstacionQueFaltaSePuedeReponer)
{
    const QString ruta = RutaPrograma(u"beep.dat"_s);
    // Renamed and not deleted, so the same file can be put back for the second half of the test.
    ASSERT_TRUE(QFile::rename(ruta, ruta + u".aparte"_s));
    // Yes reads again, still in vain; No ends.
    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Terminar);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[0].titulo, tituloArchivo + u"Lectura beep y beep2"_s);

    // With the file back in place a new start succeeds without a question, so the failed one left
    // nothing behind that blocks it.
    ASSERT_TRUE(QFile::rename(ruta + u".aparte"_s, ruta));
    DialogosGuionados otra;
    EXPECT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
}

TEST_F(InicioTest, UnPasoDeActualizacionYReinicio)
{
    // An older database sends the start-up down the update path: it goes from 74 to 75, asks for
    // one restart and `Main` returns false before any login. That is why no login callback is set
    // here.
    BaseDePrueba vieja{74};
    EscribirConexiones({RegistroPara(u"001"_s, u"Matriz"_s, vieja.Nombre(), 1)});
    DialogosGuionados guion;
    RegistrarPrincipal();
    EXPECT_FALSE(Main(opciones));
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(vieja.Version(), 75);
    EXPECT_EQ(principal, 0);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(InicioTest, PeriodoDeCaja)
{
    const struct
    {
        const char* nombre;
        // The values are Id, box number, `CorteRealizado` and `ActualEnCaja`. A row of box 1 with
        // 0 or 2 in the third place counts as a current period; a 1 there, or a row of another
        // box, does not and leads to the question.
        const char* corte; // cortecaja rows before the start
        bool pregunta;
        Respuesta respuesta;
        const char* despues; // the station's periods after it
    } casos[] = {
        {"open", "(1, 1, 0, 0)", false, Respuesta::No, "0 | 0"},
        {"closing", "(1, 1, 2, 0)", false, Respuesta::No, "2 | 0"},
        {"another box open", "(1, 2, 0, 0)", true, Respuesta::No, ""},
        {"closed, no", "(1, 1, 1, 0)", true, Respuesta::No, "1 | 0"},
        {"closed, yes", "(1, 1, 1, 0)", true, Respuesta::Si, "1 | 0;0 | 750"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM cortecaja"_s,
                 u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado, ActualEnCaja) VALUES "_s
                     + QString::fromUtf8(caso.corte)});
        DialogosGuionados guion;
        // The answer is scripted only where a question is due, so the empty script of the other
        // cases matches a run without boxes.
        if (caso.pregunta)
            guion.Responder(caso.respuesta);
        bool dialogo = false;
        if (caso.respuesta == Respuesta::Si) {
            // Answering Yes opens this window for the starting cash, and the typed amount becomes
            // the new row's `ActualEnCaja`.
            CuandoSeMuestre<FrmFormaPago>([&dialogo](FrmFormaPago& f) {
                dialogo = true;
                EXPECT_EQ(f.Mensaje()->text(), u"¿Con cuánto inicia la Caja?"_s);
                f.Campo(0)->setFocus(Qt::TabFocusReason);
                // Selecting everything first makes the typed digits replace what the field already
                // holds instead of adding to it.
                f.Campo(0)->selectAll();
                QTest::keyClicks(f.Campo(0), u"750"_s);
                // Calling `click()` from code does not move the focus, so it is moved by hand to
                // make the amount field handle losing it, as it would when a user tabs on.
                f.Cancelar()->setFocus(Qt::TabFocusReason);
                f.Aceptar()->click();
            });
        }
        // Refusing the history does not stop the start-up; it goes on to the user list and the
        // table stays as it was.
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(dialogo, caso.respuesta == Respuesta::Si);
        ASSERT_EQ(guion.Vistos().size(), caso.pregunta ? 1u : 0u);
        if (caso.pregunta) {
            EXPECT_EQ(guion.Vistos()[0].texto, preguntaCaja);
            EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
        }
        const std::vector<std::string> filas =
            Filas(bd.ConexionPrueba(),
                  u"SELECT CorteRealizado, ActualEnCaja FROM cortecaja WHERE NumeroCaja = 1 "
                  "ORDER BY Id"_s);
        // Joins the rows into one string for the table of cases. After Yes, the closed row `1 | 0`
        // and the new row `0 | 750` become `1 | 0;0 | 750`.
        std::string unidas;
        for (const std::string& fila : filas)
            unidas += (unidas.empty() ? "" : ";") + fila;
        EXPECT_EQ(unidas, caso.despues);
    }
}

// Adds documents that may or may not owe interest to the ready station. Interest is charged during
// the start-up itself, so the tests just run `Secuencia()` and compare the tables before and
// after.
class InteresTest : public InicioTest
{
protected:
    // Puts a table back to six known documents. Number 1 meets every condition for being charged,
    // and each of the others differs from it in a way that must exempt it. The adjacent literals
    // form one string before `.arg` runs, so the table name reaches the whole statement.
    void Documentos(const QString& tabla)
    {
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM %1"_s.arg(tabla),
                 u"INSERT INTO %1 (No_Documento, Condicion_Pago, Saldo_Documento, "
                 "Interes_Documento, Estado_Documento, Fecha_Interes) VALUES "
                 "(1, 'C2', 1000, 0, 'Activo', CURDATE() - INTERVAL 3 MONTH), "
                 "(2, 'C2', 1000, 0, 'Cancelado', CURDATE() - INTERVAL 3 MONTH), "
                 "(3, 'C2', 0, 5, 'Activo', CURDATE() - INTERVAL 3 MONTH), "
                 "(4, 'C0', 1000, 0, 'Activo', CURDATE() - INTERVAL 3 MONTH), "
                 "(5, 'C2', 1000, 0, 'Activo', CURDATE()), "
                 "(6, 'C2', 1000, 0, 'Activo', '0000-00-00')"_s.arg(tabla)});
    }
    // The base must run first, as it prepares the station and the files. What follows makes C2
    // charge 2 percent and C0 nothing, for a period of one month.
    void SetUp() override
    {
        InicioTest::SetUp();
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM condpago"_s,
                 u"INSERT INTO condpago (Codigo_cond, Interes) VALUES ('C2', 2), ('C0', 0)"_s});
        Documentos(u"documentoventa"_s);
        Documentos(u"documentocompra"_s);
        Intervalo(u"MONTH"_s, u"1"_s);
    }
    // Deletes both settings before inserting them, so repeated calls replace the interval and
    // never leave two rows for one name.
    void Intervalo(const QString& unidad, const QString& cuantos)
    {
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM dato WHERE Dato IN ('DatoIntervaloInteres', 'IntervaloInteres')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('DatoIntervaloInteres', '%1'), "
                 "('IntervaloInteres', '%2')"_s.arg(unidad, cuantos)});
    }
    // The last column is the days the interest date has moved from its starting point, so 0 means
    // untouched whatever day the test runs. Document 6 is left out because its zero date has no
    // day difference, and rounding hides the tail of inexact decimals.
    std::vector<std::string> Estado(const QString& tabla)
    {
        return Filas(bd.ConexionPrueba(),
                     u"SELECT No_Documento, ROUND(Saldo_Documento, 2), ROUND(Interes_Documento, "
                     "2), DATEDIFF(Fecha_Interes, CURDATE() - INTERVAL 3 MONTH) FROM %1 "
                     "WHERE No_Documento <> 6 ORDER BY No_Documento"_s.arg(tabla));
    }
    // The number of rows in the activity log, compared before and after to show that charging
    // interest adds none.
    int Auditoria()
    {
        return bd.ConexionPrueba()
            .ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s)
            .toInt();
    }
};

TEST_F(InteresTest, UnPeriodoPorInicioSobreElSaldoAnterior)
{
    const int auditoria = Auditoria();
    // The server works out the days in one and in two periods, because months differ in length and
    // a fixed number would hold only on some dates.
    const int mes = bd.ConexionPrueba()
                        .ValorEscalar(u"SELECT DATEDIFF(CURDATE() - INTERVAL 2 MONTH, CURDATE() "
                                      "- INTERVAL 3 MONTH)"_s)
                        .toInt();
    const int dosMeses = bd.ConexionPrueba()
                             .ValorEscalar(u"SELECT DATEDIFF(CURDATE() - INTERVAL 1 MONTH, "
                                           "CURDATE() - INTERVAL 3 MONTH)"_s)
                             .toInt();
    // Document 5 is dated today, so its distance from the common starting point is the full three
    // months, in days.
    const std::string hoy = std::to_string(
        bd.ConexionPrueba()
            .ValorEscalar(u"SELECT DATEDIFF(CURDATE(), CURDATE() - INTERVAL 3 MONTH)"_s)
            .toInt());
    // 2 cancelled, 3 paid, 4 a condition without interest, 5 due today.
    const std::vector<std::string> intactas = {"2 | 1000 | 0 | 0", "3 | 0 | 5 | 0",
                                               "4 | 1000 | 0 | 0", "5 | 1000 | 0 | " + hoy};
    for (const QString& tabla : {u"documentoventa"_s, u"documentocompra"_s}) {
        SCOPED_TRACE(tabla);
        // Each start charges both tables, so both are reset before either is examined; otherwise
        // the second pass would begin with the interest of the first.
        Documentos(u"documentoventa"_s);
        Documentos(u"documentocompra"_s);
        // Three months are owed, but each start charges one. The first takes 2 percent of 1000,
        // giving 1020 with 20 of interest; the second takes 2 percent of 1020, which is 20.4,
        // giving 1040.4 with 40.4 in total.
        const struct
        {
            const char* saldo;
            const char* interes;
            int dias;
        } inicios[] = {{"1020", "20", mes}, {"1040.4", "40.4", dosMeses}};
        for (const auto& inicio : inicios) {
            SCOPED_TRACE(inicio.saldo);
            DialogosGuionados guion;
            ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
            std::vector<std::string> esperado = intactas;
            // Document 1 goes in front because `Estado` returns the rows in document order.
            esperado.insert(esperado.begin(),
                            std::string("1 | ") + inicio.saldo + " | " + inicio.interes + " | "
                                + std::to_string(inicio.dias));
            EXPECT_EQ(Estado(tabla), esperado);
        }
        // No interest date: nothing to move it from, so nothing is charged.
        EXPECT_EQ(Filas(bd.ConexionPrueba(),
                        u"SELECT Saldo_Documento, Interes_Documento, CAST(Fecha_Interes AS CHAR) "
                        "FROM %1 WHERE No_Documento = 6"_s.arg(tabla)),
                  (std::vector<std::string>{"1000 | 0 | 0000-00-00"}));
    }
    // Four starts have charged interest by now, two for each table, and the log has not grown.
    EXPECT_EQ(Auditoria(), auditoria);
}

// Settings that charge nothing: a count of 0, a unit that is no date unit.
TEST_F(InteresTest, AjustesQueNoCobran)
{
    // The unit must be recognised as a whole: the entry that goes on after `MONTH` with more SQL
    // is taken as an unknown unit and changes no balance.
    const struct
    {
        const char* unidad;
        const char* cuantos;
    } casos[] = {{"MONTH", "0"},
                 {"HOUR", "1"},
                 {"MONTH) , Saldo_Documento = (0", "1"},
                 {"", "1"},
                 {"month ", "0"}};
    // One snapshot serves for both tables, since `Documentos` fills them with the same rows.
    const std::vector<std::string> antes = Estado(u"documentoventa"_s);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.unidad);
        Intervalo(QString::fromUtf8(caso.unidad), QString::fromUtf8(caso.cuantos));
        DialogosGuionados guion;
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(Estado(u"documentoventa"_s), antes);
        EXPECT_EQ(Estado(u"documentocompra"_s), antes);
    }
}

TEST_F(InteresTest, IntervaloFueraDeRangoEsUnFalloDeLaEtapa)
{
    // 256 and -1 do not fit in an unsigned byte, `uno` is no number and `1.5` is not whole. Unlike
    // a count of 0, which charges nothing and lets the start-up go on, these stop it.
    for (const char* cuantos : {"256", "-1", "uno", "1.5"}) {
        SCOPED_TRACE(cuantos);
        Intervalo(u"MONTH"_s, QString::fromUtf8(cuantos));
        DialogosGuionados guion{Respuesta::No};
        EXPECT_EQ(Secuencia(), SecuenciaInicio::Resultado::Terminar);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        // The interest is worked out within the user list stage, so that is the name the box
        // carries, under the connection prefix.
        EXPECT_EQ(guion.Vistos()[0].titulo, tituloConexion + u"listado de usuarios"_s);
    }
}

// Adds invoice list tables for several stations, some with names chosen to be confused with this
// one's, to show which of them a start removes.
class ListasSobrantesTest : public InicioTest
{
protected:
    void SetUp() override
    {
        InicioTest::SetUp();
        QStringList sentencias;
        // Only the structure of `foliosfactura` is copied; the tests look at whether a table
        // exists, not at its rows.
        for (const QString& nombre : todas)
            sentencias.append(u"CREATE TABLE `%1` LIKE foliosfactura"_s.arg(nombre));
        Sembrar(bd.ConexionPrueba(), sentencias);
    }
    // Goes through `todas` in order, so the result can be compared directly with `todas` or
    // `ajenas`.
    QStringList Quedan()
    {
        QStringList quedan;
        for (const QString& nombre : todas)
            if (ExisteTabla(bd.ConexionPrueba(), nombre))
                quedan.append(nombre);
        return quedan;
    }
    // Two tables belong to `caja1`; the rest are near misses. `caja10` begins with the same
    // letters, and `caja1x001` would match `caja1_001` if the underscore were read as the
    // single-character wildcard of LIKE.
    const QStringList todas = {u"foliosfactura_caja1_001"_s,  u"foliosfactura_caja1_002"_s,
                               u"foliosfactura_caja10_001"_s, u"foliosfactura_caja1x001"_s,
                               u"foliosfactura_cajaa1_001"_s, u"foliosfactura_otra_001"_s};
    // What must be left after a clean-up for `caja1`: `todas` without its first two names.
    const QStringList ajenas = {u"foliosfactura_caja10_001"_s, u"foliosfactura_caja1x001"_s,
                                u"foliosfactura_cajaa1_001"_s, u"foliosfactura_otra_001"_s};
};

TEST_F(ListasSobrantesTest, ElPrefijoSeComparaLiteralmente)
{
    EXPECT_EQ(ListasFacturaDeEstacion(bd.ConexionPrueba(), u"caja1"_s),
              (QStringList{u"foliosfactura_caja1_001"_s, u"foliosfactura_caja1_002"_s}));
    EXPECT_EQ(ListasFacturaDeEstacion(bd.ConexionPrueba(), u"caja10"_s),
              QStringList{u"foliosfactura_caja10_001"_s});
    // An underscore or a percent sign in the name is no wildcard.
    EXPECT_TRUE(ListasFacturaDeEstacion(bd.ConexionPrueba(), u"caja_"_s).isEmpty());
    EXPECT_TRUE(ListasFacturaDeEstacion(bd.ConexionPrueba(), u"%"_s).isEmpty());
    // The start of a station's name is not enough: the name has to be complete up to the
    // underscore that follows it.
    EXPECT_TRUE(ListasFacturaDeEstacion(bd.ConexionPrueba(), u"caja"_s).isEmpty());
}

TEST_F(ListasSobrantesTest, SoloLasDeEstaEstacionYSoloSiEstaCopiaEstaSola)
{
    {
        SCOPED_TRACE("another copy running");
        QProcess otra;
        otra.start(QString::fromUtf8(KORVATEL_COPIA_EN_MARCHA), {CarpetaCopias()});
        // Output from the helper process is the sign that it is up; starting the sequence sooner
        // could count one copy instead of two.
        ASSERT_TRUE(otra.waitForReadyRead(20000)) << otra.errorString();
        DialogosGuionados guion;
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(modModulo::VentanasPrograma, 2);
        // With a second copy running, even this station's own tables stay, as that copy might be
        // using them. This block must come first, since the next one removes them.
        EXPECT_EQ(Quedan(), todas);
        // Closing its input is what tells the helper to end. Waiting until it has gone matters,
        // because the next block expects to be the only copy.
        otra.closeWriteChannel();
        ASSERT_TRUE(otra.waitForFinished(20000));
    }
    {
        SCOPED_TRACE("alone");
        DialogosGuionados guion;
        ASSERT_EQ(Secuencia(), SecuenciaInicio::Resultado::Lista);
        EXPECT_EQ(modModulo::VentanasPrograma, 1);
        EXPECT_EQ(Quedan(), ajenas);
    }
}

} // namespace
