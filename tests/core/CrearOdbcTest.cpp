/*
 * Exercises the creation, lookup, replacement and removal of ODBC data sources against the real
 * unixODBC library, with its configuration redirected to a temporary folder. The fixture must
 * write the driver list and set the environment variables before the first call that asks for the
 * system path, since that call fixes it for the whole process. The tests then call the functions
 * under test and read odbc.ini back as raw text to see what was stored. One test goes further and
 * opens a connection through the driver manager to the test database server.
 */
#include <gtest/gtest.h>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Registro.h"
#include "core/estacion/clsConexion.h"
#include "core/odbc/CrearODBC.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

// unixODBC's own: the folder of the system files, fixed at its first use in a process.
extern "C" char* odbcinst_system_file_path(char* buffer);

namespace {

// The literal's own closing zero follows the one written after OPTION=3, so the array ends with
// the two zeros that close an ODBC attribute list, and sizeof counts both.
const char atributosE1[] = "DSN=E1\0SERVER=srv\0PORT=3306\0DATABASE=bd\0USER=usr\0OPTION=3\0";

QByteArray LeerBytes(const QString& ruta)
{
    // A file that cannot be opened gives the same empty array as an empty file, so callers cannot
    // tell the two apart.
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// The library of the driver the machine registered under `nombre`, read from its file.
QByteArray LibreriaControlador(const char* nombre)
{
    // The path is fixed on purpose: by the time this runs, ODBCSYSINI already points to the test's
    // folder, whose driver list is not the machine's.
    const QList<QByteArray> lineas = LeerBytes(u"/etc/odbcinst.ini"_s).split('\n');
    bool dentro = false;
    for (const QByteArray& linea : lineas) {
        const QByteArray limpia = linea.trimmed();
        // Every section header sets the flag again, so a Driver line counts only while the latest
        // header is the wanted one; the next "[...]" turns it off.
        if (limpia.startsWith('['))
            dentro = limpia == '[' + QByteArray(nombre) + ']';
        else if (dentro && limpia.startsWith("Driver"))
            return limpia.mid(limpia.indexOf('=') + 1).trimmed();
    }
    // Empty stands for a missing file, a missing section or a section with no Driver line; the
    // caller asserts on it.
    return {};
}

// Connects through the driver manager with `cadena`; the driver's message when it fails.
bool Conectar(const QByteArray& cadena, std::string* mensaje)
{
    SQLHENV entorno = SQL_NULL_HENV;
    SQLHDBC enlace = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &entorno);
    // The ODBC version has to be set before a connection handle is allocated, or the driver
    // manager refuses the allocation.
    SQLSetEnvAttr(entorno, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, entorno, &enlace);
    // SQLDriverConnect takes a non-const buffer, so it gets a copy of its own.
    QByteArray texto = cadena;
    const SQLRETURN r =
        SQLDriverConnect(enlace, nullptr, reinterpret_cast<SQLCHAR*>(texto.data()),
                         SQLSMALLINT(texto.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        // Room for the five characters of an SQLSTATE and its closing zero. The diagnostic must be
        // read here, while the connection handle that holds it is still allocated.
        SQLCHAR estado[6] = {};
        SQLCHAR texto2[512] = {};
        SQLINTEGER nativo = 0;
        SQLSMALLINT largo = 0;
        SQLGetDiagRec(SQL_HANDLE_DBC, enlace, 1, estado, &nativo, texto2, sizeof texto2, &largo);
        *mensaje = reinterpret_cast<const char*>(texto2);
    } else {
        // A handle that is still connected cannot be freed. On this path `mensaje` is left as it
        // was.
        SQLDisconnect(enlace);
    }
    // The connection goes first, because an environment cannot be freed while it still owns one.
    SQLFreeHandle(SQL_HANDLE_DBC, enlace);
    SQLFreeHandle(SQL_HANDLE_ENV, entorno);
    return SQL_SUCCEEDED(r);
}

// unixODBC pointed at a folder of the test's own (drivers, system and user data sources),
// so nothing of the machine changes; put back afterwards.
class CrearOdbcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_carpeta.isValid());
        // Taken before the variables are overwritten; a variable that was not set gives a null
        // array, which Restaurar relies on.
        m_sistema = qgetenv("ODBCSYSINI");
        m_usuario = qgetenv("ODBCINI");
        QFile controladores(m_carpeta.filePath(u"odbcinst.ini"_s));
        ASSERT_TRUE(controladores.open(QIODevice::WriteOnly));
        // Most tests only need the driver names to be registered. The last entry names a setup
        // library that does not exist, so that the installer fails when it tries to load it.
        controladores.write("[MySQL ODBC 5.1 Driver]\nDriver=libmaodbc.so\n\n"
                            "[MySQL ODBC 3.51 Driver]\nDriver=libmaodbc.so\n\n"
                            "[Con Rutina]\nDriver=libmaodbc.so\nSetup=/no/existe/libsetup.so\n");
        controladores.close();
        // As the system's: unixODBC adds to the file, it does not create it.
        QFile sistema(m_carpeta.filePath(u"odbc.ini"_s));
        ASSERT_TRUE(sistema.open(QIODevice::WriteOnly));
        sistema.close();
        // ODBCSYSINI names a folder while ODBCINI names a file. Both must be set before the path
        // query below, which would otherwise fix the machine's folder.
        qputenv("ODBCSYSINI", QFile::encodeName(m_carpeta.path()));
        qputenv("ODBCINI", QFile::encodeName(m_carpeta.filePath(u"usuario.ini"_s)));
        // ctest runs each test in a process of its own; a process that used ODBC before
        // (a whole run of the program by hand) would change the machine's files.
        char rutaSistema[4096] = {};
        odbcinst_system_file_path(rutaSistema);
        if (QFile::decodeName(rutaSistema) != m_carpeta.path())
            GTEST_SKIP() << "unixODBC already uses " << rutaSistema << " in this process: run "
                         << "this test alone (ctest does)";
    }

    void TearDown() override
    {
        Restaurar("ODBCSYSINI", m_sistema);
        Restaurar("ODBCINI", m_usuario);
    }

    static void Restaurar(const char* variable, const QByteArray& valor)
    {
        // Null means the variable did not exist and has to be removed again; an empty but non-null
        // value is put back as an empty variable.
        if (valor.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, valor);
    }

    QByteArray Sistema() const { return LeerBytes(m_carpeta.filePath(u"odbc.ini"_s)); }
    QString RutaUsuario() const { return m_carpeta.filePath(u"usuario.ini"_s); }

    QTemporaryDir m_carpeta;
    QByteArray m_sistema;
    QByteArray m_usuario;
};

TEST_F(CrearOdbcTest, SeCreaSinContrasenaSeEncuentraSinMirarMayusculasSeReemplazaYSeQuita)
{
    EXPECT_FALSE(ExisteDSN(u"EMP01"_s));
    ASSERT_TRUE(CrearDSN(u"EMP01"_s, u"servidor1"_s, u"empresa1"_s, u"admin"_s, 3306));
    const QByteArray ini = Sistema();
    EXPECT_TRUE(ini.contains("[EMP01]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("MySQL ODBC 5.1 Driver")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("SERVER")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("3306")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("empresa1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("OPTION")) << ini.toStdString();
    // Compared in upper case so that the keyword is caught however it is written.
    EXPECT_FALSE(ini.toUpper().contains("PASSWORD")) << ini.toStdString();
    EXPECT_FALSE(ini.toUpper().contains("PWD")) << ini.toStdString();

    EXPECT_TRUE(ExisteDSN(u"emp01"_s));
    EXPECT_TRUE(ExisteDSN(u"Emp01"_s));
    // A mere prefix of an existing name must not match, although case is ignored.
    EXPECT_FALSE(ExisteDSN(u"emp0"_s));

    // Replaced: the new values only, still one data source.
    ASSERT_TRUE(CrearDSN(u"emp01"_s, u"servidor2"_s, u"empresa2"_s, u"caja"_s, 3307));
    const QByteArray nuevo = Sistema();
    EXPECT_FALSE(nuevo.contains("servidor1")) << nuevo.toStdString();
    EXPECT_TRUE(nuevo.contains("servidor2")) << nuevo.toStdString();
    EXPECT_TRUE(nuevo.contains("3307")) << nuevo.toStdString();
    // Counted in upper case because the section may now read [EMP01] or [emp01]; two sections
    // differing only in case would give 2.
    EXPECT_EQ(nuevo.toUpper().count("[EMP01]"), 1) << nuevo.toStdString();

    EXPECT_TRUE(EliminarDSN(u"emp01"_s, ControladorDSN(u"5.1"_s)));
    EXPECT_FALSE(ExisteDSN(u"EMP01"_s));
    // Nothing is left to remove, so the second removal must report false.
    EXPECT_FALSE(EliminarDSN(u"EMP01"_s, ControladorDSN(u"5.1"_s)));
}

TEST_F(CrearOdbcTest, ElOrigenCreadoConectaConLaContrasenaDadaAlConectar)
{
    // The fixture lists the library by a bare file name; connecting needs the one the machine
    // really registered, so the driver list is rewritten with it.
    const QByteArray libreria = LibreriaControlador("MySQL ODBC 5.1 Driver");
    ASSERT_FALSE(libreria.isEmpty()) << "the set-up registers the driver";
    QFile controladores(m_carpeta.filePath(u"odbcinst.ini"_s));
    ASSERT_TRUE(controladores.open(QIODevice::WriteOnly));
    controladores.write("[MySQL ODBC 5.1 Driver]\nDriver=" + libreria + "\n");
    controladores.close();
    BaseDePrueba bd;
    const DatosServidor& servidor = BaseDePrueba::Servidor();
    ASSERT_TRUE(CrearDSN(u"EMP02"_s, servidor.servidor, bd.Nombre(), servidor.usuario,
                         quint16(servidor.puerto.toUInt())));
    std::string mensaje;
    EXPECT_TRUE(Conectar("DSN=EMP02;PWD=" + servidor.contrasena.toUtf8(), &mensaje))
        << mensaje << "\n"
        << Sistema().toStdString();
    // With an empty server password a connection without PWD could succeed, so the refusal is only
    // checked when there is a password.
    if (!servidor.contrasena.isEmpty())
        EXPECT_FALSE(Conectar("DSN=EMP02", &mensaje));
}

TEST_F(CrearOdbcTest, UnOrigenDeUsuarioEnMayusculasSeEncuentraYSeReemplazaPorUnoDelSistema)
{
    QFile usuario(RutaUsuario());
    ASSERT_TRUE(usuario.open(QIODevice::WriteOnly));
    usuario.close();
    // The mode is state of the library, not of one call: user mode sends the next write to the
    // user's file, and going back to both lets the lookup below search the user and system files.
    SQLSetConfigMode(ODBC_USER_DSN);
    ASSERT_TRUE(SQLWriteDSNToIni("REPORTES", "MySQL ODBC 5.1 Driver"));
    SQLSetConfigMode(ODBC_BOTH_DSN);
    ASSERT_TRUE(LeerBytes(RutaUsuario()).contains("[REPORTES]"));
    EXPECT_TRUE(ExisteDSN(u"reportes"_s));
    EXPECT_TRUE(CrearDSN(u"reportes"_s, u"nuevo"_s, u"empresa1"_s, u"admin"_s, 3306));
    // The source started in the user's file, yet its replacement must be found in the system one.
    EXPECT_TRUE(Sistema().contains("nuevo"));
}

TEST_F(CrearOdbcTest, ElControladorSigueAVersionConector)
{
    // Only the exact "3.51" selects the 3.51 driver; a missing value and the near miss "3.5" both
    // end at 5.1.
    const struct
    {
        const char* version; // nullptr: not in the registry
        const char* controlador;
    } casos[] = {{nullptr, "MySQL ODBC 5.1 Driver"},
                 {"5.1", "MySQL ODBC 5.1 Driver"},
                 {"3.51", "MySQL ODBC 3.51 Driver"},
                 {"3.5", "MySQL ODBC 5.1 Driver"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.version ? caso.version : "(sin valor)");
        Registro registro;
        if (caso.version)
            registro.SaveSetting(ajusteVersionConector, QString::fromLatin1(caso.version));
        else
            registro.DeleteSetting(ajusteVersionConector.seccion, ajusteVersionConector.clave);
        ASSERT_TRUE(CrearDSN(u"V1"_s, u"servidor1"_s, u"empresa1"_s, u"admin"_s, 3306));
        EXPECT_TRUE(Sistema().contains(caso.controlador)) << Sistema().toStdString();
        // Each round reuses the name V1, so a count of 1 also shows that changing driver, as from
        // 5.1 to 3.51, leaves no second section behind.
        EXPECT_EQ(Sistema().count("[V1]"), 1) << Sistema().toStdString();
    }
}

TEST_F(CrearOdbcTest, LosAtributosVanEnOrdenSinContrasenaYSeRechazaLoQueRomperiaElArchivo)
{
    // Comparing with sizeof bytes includes the inner and closing zeros, which a comparison as a C
    // string would stop at.
    EXPECT_EQ(AtributosCrearDSN(u"E1"_s, u"srv"_s, u"bd"_s, u"usr"_s, 3306),
              QByteArray::fromRawData(atributosE1, sizeof atributosE1));
    EXPECT_TRUE(
        AtributosCrearDSN(u"E1"_s, u"srv"_s, u"bd"_s, u"usr"_s, 65535).contains("PORT=65535"));
    // Each row breaks one rule and keeps the rest valid; the default port 1 is acceptable, so only
    // the first row fails by port. The long name has 33 characters, one more than ODBC's limit of
    // 32, and the line break would start a PASSWORD line of its own in the file.
    const struct
    {
        const char* caso;
        QString nombre;
        QString servidor;
        quint16 puerto = 1;
    } rechazos[] = {
        {"puerto 0", u"E1"_s, u"srv"_s, 0},
        {"nombre vacío", u""_s, u"srv"_s},
        {"nombre con corchete", u"E1]"_s, u"srv"_s},
        {"nombre con =", u"E=1"_s, u"srv"_s},
        {"nombre largo", QString(33, u'x'), u"srv"_s},
        {"salto de línea", u"E1"_s, u"srv\nPASSWORD=x"_s},
    };
    for (const auto& caso : rechazos) {
        SCOPED_TRACE(caso.caso);
        QString error;
        EXPECT_TRUE(
            AtributosCrearDSN(caso.nombre, caso.servidor, u"bd"_s, u"u"_s, caso.puerto, &error)
                .isEmpty());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(CrearDSN(caso.nombre, caso.servidor, u"bd"_s, u"u"_s, caso.puerto));
    }
    // SetUp left odbc.ini empty, so any byte here would come from a refused call.
    EXPECT_TRUE(Sistema().isEmpty()) << Sistema().toStdString();
}

TEST_F(CrearOdbcTest, ElInstaladorQueRehusaDaFalso)
{
    // A driver not installed, and one whose setup routine cannot be loaded.
    for (const QString& controlador : {u"No Instalado"_s, u"Con Rutina"_s}) {
        SCOPED_TRACE(controlador);
        // AgregarDSN is called directly because it takes the driver's name, whereas CrearDSN is
        // given none.
        EXPECT_FALSE(AgregarDSN(u"E2"_s, controlador,
                                AtributosCrearDSN(u"E2"_s, u"s"_s, u"b"_s, u"u"_s, 1)));
        EXPECT_FALSE(ExisteDSN(u"E2"_s));
    }
}

} // namespace
