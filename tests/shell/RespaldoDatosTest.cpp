/*
 * Runs the backup command of the menu against a test database and checks the dump file and the
 * dialogs the user meets. The fixture puts a connection record with an encrypted password into
 * modModulo and registers the windows; a test then opens "RespaldarDatos" through the window
 * registry. Scripted dialogs stand in for the user and keep a list of what was shown: the save
 * dialog, then the advice, then a notice if the dump failed. The dump runs beside the event loop,
 * so a test waits for HerramientasBdEnCurso() to reach zero before it reads the file. One test
 * puts Qt's real dialogs in place and answers them from a timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "core/CarpetaPrograma.h"
#include "core/DialogosQt.h"
#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/estacion/Encriptar.h"
#include "core/herramientas/HerramientasBd.h"
#include "core/herramientas/RespaldoBd.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/RegistroAlmacenes.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Compared whole with the second dialog, line breaks included. It appears after a good dump and
// after a failed one, so the advice alone says nothing about the outcome.
const QString consejo =
    u"Si no se genera el archivo correctamente, pruebe cambiando el \"Directorio Destino\",\r\n"
    "elimine los espacios en el \"Nombre de Archivo\"\r\n"
    "o compruebe que la propiedad \"Lock Tables\" este activada para este usuario."_s;

// Takes the standard test user and sets one right on the copy; the fixture's session is started
// with the result.
clsPermisosUsuario ConPermiso()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Configuraciones = 1;
    return usuario;
}

// A file that cannot be opened gives an empty array, so a missing dump shows up as a failed
// content check in the test.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// The backup command as the menu opens it, on the test database through the connection
// record of the station, with the MariaDB client's own dump tool.
class RespaldoDatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key is stored before Registrar, which encrypts the password.
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas("Rsp4ld0#xY"));
        Registrar(BaseDePrueba::Servidor().contrasena);
        RegistrarVentanasAlmacenes();
    }

    // Replaces the whole connection list, so a test may call it again to change the password. The
    // password is encoded as Windows-1252 and then encrypted before it goes into the record.
    void Registrar(const QString& contrasena)
    {
        const DatosServidor& servidor = BaseDePrueba::Servidor();
        RegistroConexion registro;
        registro.Codigo = u"EMP"_s;
        registro.BaseDatos = bd.Nombre();
        registro.Servidor = servidor.servidor;
        registro.Puerto = servidor.puerto;
        registro.Usuario = servidor.usuario;
        registro.Contrasena = Encriptar(Windows1252::Codificar(contrasena), 1);
        // An empty record fills index 0, so that ConexionActual = 1 points at the record just
        // built, in Conexiones[1].
        modModulo::Conexiones = {RegistroConexion(), registro};
        modModulo::ConexionActual = 1;
    }

    // Runs the menu command to `ruta` and waits for the dump to end.
    void Respaldar(DialogosGuionados& guion, const QString& ruta)
    {
        // The path must be queued before the command is opened, because the save dialog asks for
        // it while the command runs.
        guion.ResponderArchivo(ruta);
        ASSERT_TRUE(RegistroVentanas::Abrir(u"RespaldarDatos"_s));
        // Polls for up to 60 seconds while events keep running. A failed ASSERT leaves this helper
        // only; the calling test goes on to its own checks.
        ASSERT_TRUE(QTest::qWaitFor([] { return HerramientasBdEnCurso() == 0; }, 60000));
        QTest::qWait(50); // the outcome is handed over from the event loop
    }

    // The order of these members matters: the session is built on the database, so it comes after
    // it and is destroyed before it.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd, ConPermiso()};
    QTemporaryDir carpeta;
};

TEST_F(RespaldoDatosTest, ElNombrePropuestoLlevaLaFecha)
{
    // Day and month take two digits, as 5 March 2014 giving 05-03-2014 shows, and the name carries
    // no extension yet.
    EXPECT_EQ(NombreRespaldo(QDate(2026, 12, 14)), u"Korvatel_14-12-2026"_s);
    EXPECT_EQ(NombreRespaldo(QDate(2014, 3, 5)), u"Korvatel_05-03-2014"_s);
}

TEST_F(RespaldoDatosTest, UnNombreSinExtensionRecibeSql)
{
    // The suffix is added just where the file name has none: a final dot gains "sql" alone, an
    // extension in capitals or of another kind stays, and the dot in "una.carpeta" belongs to the
    // folder and does not count.
    const struct
    {
        const char* elegido;
        const char* escrito;
    } casos[] = {
        {"/tmp/Korvatel_14-12-2026", "/tmp/Korvatel_14-12-2026.sql"},
        {"/tmp/respaldo.", "/tmp/respaldo.sql"},
        {"/tmp/respaldo.sql", "/tmp/respaldo.sql"},
        {"/tmp/respaldo.SQL", "/tmp/respaldo.SQL"},
        {"/tmp/copia.dump", "/tmp/copia.dump"},
        {"/tmp/una.carpeta/respaldo", "/tmp/una.carpeta/respaldo.sql"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.elegido);
        EXPECT_EQ(ConExtensionRespaldo(QString::fromUtf8(caso.elegido)),
                  QString::fromUtf8(caso.escrito));
    }

    // The command writes the dump under the completed name, not the typed one.
    const QString ruta = carpeta.filePath(u"respaldo de hoy"_s);
    // The one answer is for the advice; the save dialog gets its own from ResponderArchivo.
    DialogosGuionados guion{Respuesta::Aceptar};
    Respaldar(guion, ruta);
    // Save dialog and advice make two. A third would be the failure notice, so the text of the
    // last dialog is printed to explain a wrong count.
    ASSERT_EQ(guion.Vistos().size(), 2u) << guion.Vistos().back().texto;
    EXPECT_TRUE(Leer(ruta + u".sql"_s).contains("CREATE TABLE `documento`"));
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(RespaldoDatosTest, CancelarNoIniciaNadaNiMuestraNada)
{
    // A stand-in tool that would leave a mark if it ever ran.
    const QString marca = carpeta.filePath(u"corrio"_s);
    QFile herramienta(RutaPrograma(u"mysqldump"_s));
    ASSERT_TRUE(herramienta.open(QIODevice::WriteOnly));
    herramienta.write("#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n");
    herramienta.close();
    // The script must be executable by its owner, or the missing mark would not show that the
    // command left it alone.
    herramienta.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ExeOwner);

    DialogosGuionados guion;
    // An empty optional stands for a save dialog closed without choosing a file.
    guion.ResponderArchivo(std::nullopt);
    ASSERT_TRUE(RegistroVentanas::Abrir(u"RespaldarDatos"_s));
    EXPECT_EQ(HerramientasBdEnCurso(), 0);
    // Gives a process started by mistake the time to leave its mark before the check.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(marca));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    const auto& dialogo = guion.Vistos()[0];
    EXPECT_EQ(dialogo.tipo, DialogosGuionados::Tipo::GuardarArchivo);
    EXPECT_EQ(dialogo.titulo, u"Indicar Directorio para el respaldo"_s);
    EXPECT_EQ(dialogo.filtros, u"Archivos MySql(sql) (*.sql)"_s);
    EXPECT_EQ(dialogo.inicial, NombreRespaldo(QDate::currentDate()));
}

TEST_F(RespaldoDatosTest, UnRespaldoRealLlegaIntactoAUnaRutaConEspaciosYComillas)
{
    // A shell would split this name at the spaces and the semicolon and expand $(x). Finding the
    // dump under exactly this name shows that the path reached its end unchanged.
    const QString ruta = carpeta.filePath(u"mi respaldo \"uno\"; 'dos' $(x).sql"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    Respaldar(guion, ruta);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, consejo);
    EXPECT_EQ(guion.Vistos()[1].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[1].icono, Icono::Informacion);
    const QByteArray volcado = Leer(ruta);
    EXPECT_TRUE(volcado.contains("CREATE TABLE `documento`")) << volcado.left(500).toStdString();
    // The mask keeps the read bits of group and others; an empty result means that neither may
    // read the dump.
    EXPECT_EQ(QFile(ruta).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST_F(RespaldoDatosTest, UnaContrasenaConSignosLlegaIntactaALaHerramienta)
{
    // A user of its own whose password holds what an option file would read otherwise: an
    // edge space, "#", quotes, a backslash and a letter outside ASCII.
    const QString usuario = u"resp%1"_s.arg(QCoreApplication::applicationPid());
    const QString contrasena = u" s3cr#to \"ñu\\ 'x' "_s;
    Conexion& c = bd.ConexionPrueba();
    // The host part of an account names where the client connects from; the server's own name fits
    // a client on that same host.
    const QString cuenta = u"'"_s + usuario + u"'@'"_s + BaseDePrueba::Servidor().servidor + u"'"_s;
    // CREATE USER takes no parameter: the literal is written out here.
    QString literal = contrasena;
    literal.replace(u"\\"_s, u"\\\\"_s).replace(u"'"_s, u"''"_s);
    ASSERT_TRUE(c.Ejecutar(u"CREATE USER "_s + cuenta + u" IDENTIFIED BY '"_s + literal + u"'"_s))
        << c.UltimoError().Mensaje;
    // Accounts belong to the server and not to the test database, so this one must be dropped by
    // itself. The guard does it even when a later ASSERT leaves the test early.
    const auto quitar = qScopeGuard([&] { c.Ejecutar(u"DROP USER "_s + cuenta); });
    ASSERT_TRUE(c.Ejecutar(u"GRANT ALL PRIVILEGES ON `"_s + bd.Nombre() + u"`.* TO "_s + cuenta));
    // Registrar builds the record with the server's usual user, so the user is changed after the
    // call; the other way round the change would be lost.
    Registrar(contrasena);
    modModulo::Conexiones[1].Usuario = usuario;

    const QString ruta = carpeta.filePath(u"respaldo.sql"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    Respaldar(guion, ruta);
    ASSERT_EQ(guion.Vistos().size(), 2u) << guion.Vistos().back().texto;
    EXPECT_TRUE(Leer(ruta).contains("CREATE TABLE `documento`"));
}

TEST_F(RespaldoDatosTest, UnaContrasenaEquivocadaSeAvisaDespuesDelConsejo)
{
    Registrar(u"no-es-esta"_s);
    const QString ruta = carpeta.filePath(u"respaldo.sql"_s);
    // One answer for the advice and one for the failure notice that follows it.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar};
    Respaldar(guion, ruta);
    ASSERT_EQ(guion.Vistos().size(), 3u);
    EXPECT_EQ(guion.Vistos()[1].texto, consejo);
    const auto& fallo = guion.Vistos()[2];
    EXPECT_TRUE(fallo.texto.startsWith(u"No se pudo generar el respaldo.\r\n"_s)) << fallo.texto;
    // The server's own words must be in the notice, so that the user learns the cause and not just
    // that the dump failed.
    EXPECT_TRUE(fallo.texto.contains(u"Access denied"_s)) << fallo.texto;
    EXPECT_EQ(fallo.titulo, u"Aviso"_s);
}

// The save dialog and the advice as the user sees them, with Qt's own dialogs in Spanish:
// every heading and label whole. KORVATEL_CAPTURAS names the folder of their pictures.
TEST_F(RespaldoDatosTest, ElDialogoDeRespaldoMuestraSusTextosEnteros)
{
    DialogosQt reales;
    Dialogos* antes = Dialogos::Instalado();
    Dialogos::Instalar(&reales);
    // Declared after `reales`, so it runs first on leaving: the earlier dialogs are back before
    // the real ones are destroyed.
    const auto reponer = qScopeGuard([antes] { Dialogos::Instalar(antes); });
    QString fotos = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (fotos.isEmpty())
        fotos = CarpetaProgramaDePrueba();
    // The proposed name, in the folder the user moves to.
    const QString ruta = carpeta.filePath(NombreRespaldo(QDate::currentDate()) + u".sql"_s);

    QStringList cortados;
    QStringList vistos;
    // Becomes null when the dialog is deleted, so a later dialog at the same address is not taken
    // for one already noted.
    QPointer<QWidget> anterior;
    QTimer reloj;
    reloj.setInterval(150);
    // Each modal window is looked at on the tick after it showed, so it has its final layout.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        QWidget* dialogo = QApplication::activeModalWidget();
        // The first tick on a new window just notes it; the next one, 150 ms later, examines it.
        // With no modal window open, the note is cleared.
        if (!dialogo || dialogo != anterior) {
            anterior = dialogo;
            return;
        }
        const QString nombre = qobject_cast<QFileDialog*>(dialogo) ? u"guardar"_s : u"aviso"_s;
        vistos.append(nombre);
        for (const QLabel* etiqueta : dialogo->findChildren<QLabel*>())
            if (etiqueta->isVisible() && !etiqueta->wordWrap() && !etiqueta->text().isEmpty()
                && etiqueta->sizeHint().width() > etiqueta->width())
                cortados.append(nombre + u": "_s + etiqueta->text());
        // A heading is whole when its column is as wide as its text and in sight unscrolled.
        for (const QHeaderView* encabezado : dialogo->findChildren<QHeaderView*>())
            for (int i = 0; encabezado->isVisible() && i < encabezado->count(); ++i)
                if (!encabezado->isSectionHidden(i)
                    && (encabezado->sectionSizeHint(i) > encabezado->sectionSize(i)
                        || encabezado->sectionViewportPosition(i) + encabezado->sectionSize(i)
                            > encabezado->width()))
                    cortados.append(
                        nombre + u": "_s
                        + encabezado->model()->headerData(i, Qt::Horizontal).toString());
        // The side list's places ("Equipo") shown without "...".
        for (const QListView* lista : dialogo->findChildren<QListView*>())
            for (int fila = 0; lista->isVisible() && lista->model()
                 && fila < lista->model()->rowCount(lista->rootIndex());
                 ++fila) {
                // An entry is cut when the width it asks for is greater than the visible part of
                // the list.
                const QModelIndex indice = lista->model()->index(fila, 0, lista->rootIndex());
                if (lista->sizeHintForIndex(indice).width() > lista->viewport()->width())
                    cortados.append(nombre + u": "_s + indice.data().toString());
            }
        EXPECT_TRUE(dialogo->grab().save(fotos + u"/respaldo-"_s + nombre + u".png"_s));
        // Forgets the dialog: were it still open after being accepted, it would be noted anew and
        // would add another entry to `vistos`.
        anterior = nullptr;
        // The save dialog needs its file chosen before it is accepted. It is a QDialog too, so the
        // accept below serves both kinds.
        if (auto* archivo = qobject_cast<QFileDialog*>(dialogo))
            archivo->selectFile(ruta);
        if (auto* ventana = qobject_cast<QDialog*>(dialogo))
            ventana->accept();
    });
    // Must run before the command is opened, as nothing else in this test answers the modal
    // dialogs.
    reloj.start();
    ASSERT_TRUE(RegistroVentanas::Abrir(u"RespaldarDatos"_s));
    ASSERT_TRUE(QTest::qWaitFor([] { return HerramientasBdEnCurso() == 0; }, 60000));
    reloj.stop();
    QTest::qWait(50); // the outcome is handed over from the event loop
    // Names and order must match exactly, so a dialog too many, such as the failure notice, fails
    // here.
    EXPECT_EQ(vistos, (QStringList{u"guardar"_s, u"aviso"_s}));
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u" | "_s).toStdString();
    EXPECT_TRUE(Leer(ruta).contains("CREATE TABLE `documento`"));
}

} // namespace
