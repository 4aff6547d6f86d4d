#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/Encriptar.h"
#include "core/estacion/InicioEstacion.h"
#include "core/modModulo.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EjemploConexion.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The third key character turns the 'í' of "abí123" into a double quote.
const QByteArray claveComilla = "ab4defghij";

QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(missing)");
}

QFile::Permissions Modo(const QString& ruta)
{
    return QFile::permissions(ruta);
}

const QFile::Permissions soloDueno =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

TEST(EstacionEntradaTest, LoQueNoSeLeeríaIgualNoSeEscribe)
{
    ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(claveComilla));
    const QString ruta = RutaPrograma(u"beep2.dat"_s);
    ASSERT_TRUE(EscribirArchivoConexiones(ruta, {EjemploConexion()}));
    const QByteArray antes = Leer(ruta);

    struct Caso
    {
        const char* nombre;
        void (*cambiar)(RegistroConexion&);
        QString campo;
    };
    const Caso casos[] = {
        {"quote in the description", [](RegistroConexion& r) { r.Descripcion = u"La \"1\""_s; },
         u"Descripción"_s},
        {"CR in the server", [](RegistroConexion& r) { r.Servidor = u"srv\r"_s; },
         u"Nombre del Servidor"_s},
        {"LF in the user", [](RegistroConexion& r) { r.Usuario = u"a\nb"_s; }, u"Usuario"_s},
        {"no Windows-1252 character", [](RegistroConexion& r) { r.NombreConexion = u"中"_s; },
         u"Nombre de la Conexión"_s},
        {"password scrambled to a quote",
         [](RegistroConexion& r) {
             r.Contrasena = Encriptar(Windows1252::Codificar(u"abí123"_s), 1, claveComilla);
         },
         u"Contraseña"_s},
        {"password with a leading space",
         [](RegistroConexion& r) { r.Contrasena = Encriptar(" abc", 1, claveComilla); },
         u"Contraseña"_s},
        {"password with a trailing space",
         [](RegistroConexion& r) { r.Contrasena = Encriptar("abc ", 1, claveComilla); },
         u"Contraseña"_s},
        {"quote in the port", [](RegistroConexion& r) { r.Puerto = u"33\"06"_s; },
         u"Puerto de Conexión"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        RegistroConexion registro = EjemploConexion();
        caso.cambiar(registro);
        QString error;
        EXPECT_FALSE(EscribirArchivoConexiones(ruta, {EjemploConexion(), registro}, &error));
        EXPECT_TRUE(error.contains(u"«"_s + caso.campo + u"»"_s)) << error.toStdString();
        EXPECT_TRUE(error.contains(ruta)) << error.toStdString();
        EXPECT_EQ(Leer(ruta), antes);
        error.clear();
        EXPECT_FALSE(AgregarArchivoConexiones(ruta, registro, &error));
        EXPECT_TRUE(error.contains(caso.campo)) << error.toStdString();
        EXPECT_EQ(Leer(ruta), antes);
        const QString nueva = RutaPrograma(u"nueva.dat"_s);
        EXPECT_FALSE(EscribirArchivoConexiones(nueva, {registro}));
        EXPECT_FALSE(QFile::exists(nueva));
    }

    // The same password under a key that keeps it clear of quotes goes in and comes back.
    ASSERT_TRUE(Instalacion().GuardarClaveContrasenas("Kv7#pQ2xZ9"));
    RegistroConexion bueno = EjemploConexion();
    bueno.Contrasena = Encriptar(Windows1252::Codificar(u"abí123"_s), 1, "Kv7#pQ2xZ9");
    bueno.Descripcion = u"Sucursal, \"centro\""_s.remove(u'"');
    ASSERT_TRUE(EscribirArchivoConexiones(ruta, {bueno}));
    EXPECT_EQ(LeerArchivoConexiones(ruta)->Conexiones[1], bueno);

    const QString estacion = RutaPrograma(u"beep.dat"_s);
    ASSERT_TRUE(EscribirArchivoEstacion(estacion, ValoresEstacion()));
    const QByteArray estacionAntes = Leer(estacion);
    ValoresEstacion valores;
    valores.ImpresorasEstacion[5] = u"HP \"Oficina\""_s;
    QString error;
    EXPECT_FALSE(EscribirArchivoEstacion(estacion, valores, &error));
    EXPECT_TRUE(error.contains(u"«Impresora Facturas»"_s)) << error.toStdString();
    EXPECT_EQ(Leer(estacion), estacionAntes);
}

TEST(EstacionEntradaTest, LosArchivosConSecretosNacenSoloParaSuDueno)
{
    // With no umask at all a file made the usual way would be readable by everyone.
    const mode_t anterior = ::umask(0);
    const QString lista = RutaPrograma(u"beep2.dat"_s);
    const QString agregada = RutaPrograma(u"otra.dat"_s);
    const QString instalacion = RutaPrograma(u"instalacion.ini"_s);
    const bool escrita = EscribirArchivoConexiones(lista, {EjemploConexion()});
    const bool agregadaBien = AgregarArchivoConexiones(agregada, EjemploConexion());
    const bool clave = Instalacion().GuardarClaveContrasenas("Kv7#pQ2xZ9");
    ::umask(anterior);
    ASSERT_TRUE(escrita && agregadaBien && clave);
    EXPECT_EQ(Modo(lista), soloDueno);
    EXPECT_EQ(Modo(agregada), soloDueno);
    EXPECT_EQ(Modo(instalacion), soloDueno);

    // A list left readable by an older version is narrowed before it is rewritten.
    ASSERT_TRUE(QFile::setPermissions(lista, Modo(lista) | QFile::ReadOther));
    ASSERT_TRUE(EscribirArchivoConexiones(lista, {EjemploConexion()}));
    EXPECT_EQ(Modo(lista), soloDueno);
}

TEST(EstacionEntradaTest, ElPuertoSeCompruebaEnLaCadenaDelDriver)
{
    struct Caso
    {
        QString puerto;
        QString parte; // empty: refused
    };
    const Caso casos[] = {
        {u"3306"_s, u";port=3306;"_s},
        {u"1"_s, u";port=1;"_s},
        {u"65535"_s, u";port=65535;"_s},
        {u"03307"_s, u";port=3307;"_s},
        {u"85979"_s, {}},
        {u"0"_s, {}},
        {u"65536"_s, {}},
        {u"-1"_s, {}},
        {u"3306x"_s, {}},
        {u"abc"_s, {}},
        {u" 3306"_s, {}},
        {u"3306;charset=latin1"_s, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.puerto.toStdString());
        RegistroConexion registro = EjemploConexion();
        registro.Puerto = caso.puerto;
        QString error;
        const QString cadena =
            CadenaDriver(CadenaConexion(registro, u"5.1"_s, "Kv7#pQ2xZ9"), &error);
        if (caso.parte.isEmpty()) {
            EXPECT_TRUE(cadena.isEmpty()) << cadena.toStdString();
            EXPECT_TRUE(error.contains(u"«Puerto de Conexión»"_s)) << error.toStdString();
            EXPECT_TRUE(error.contains(u"1 a 65535"_s)) << error.toStdString();
        } else {
            EXPECT_TRUE(cadena.contains(caso.parte)) << cadena.toStdString();
        }
    }
    // The program's own string keeps every field as built; the driver's leaves the name out.
    RegistroConexion registro = EjemploConexion();
    registro.NombreConexion = u"demo;INITSTMT=CREATE DATABASE x;x="_s;
    const QString propia = CadenaConexion(registro, u"5.1"_s, "Kv7#pQ2xZ9");
    EXPECT_TRUE(propia.contains(u";connection={demo;INITSTMT=CREATE DATABASE x;x=};"_s));
    EXPECT_EQ(CadenaDriver(propia),
              u"driver={MySQL ODBC 5.1 Driver};server=servidor1;uid=admin;pwd=;"
              "database=empresa1;port=3306;charset=utf8mb4"_s);
    EXPECT_EQ(CadenaDriver(CadenaDriver(propia)), CadenaDriver(propia));
}

// The start with the station files as given: it must show one message naming the file and
// end at once, without a connection.
class InicioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas("Kv7#pQ2xZ9"));
        ASSERT_TRUE(EscribirArchivoEstacion(Ruta(u"beep.dat"_s), ValoresEstacion()));
        ASSERT_TRUE(EscribirArchivoConexiones(Ruta(u"beep2.dat"_s), {EjemploConexion()}));
    }

    static QString Ruta(const QString& nombre) { return RutaPrograma(nombre); }

    // Starts and expects the start to ask once, under `etapa`, with `partes` in the text,
    // and to end on No at once, without a connection.
    void EsperarAviso(const QStringList& partes, const QString& etapa)
    {
        modModulo::Reiniciar();
        DialogosGuionados dialogos{Respuesta::No};
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_FALSE(AbrirEstacion());
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        const DialogosGuionados::Visto& visto = dialogos.Vistos()[0];
        for (const QString& parte : partes)
            EXPECT_TRUE(visto.texto.contains(parte))
                << visto.texto.toStdString() << "\nlacks " << parte.toStdString();
        EXPECT_TRUE(visto.texto.endsWith(u".\r\nLa reinstalación del programa podría "
                                         "solucionar el problema\r\n¿Volver a intentar?"_s))
            << visto.texto.toStdString();
        EXPECT_EQ(visto.titulo, u"Error de Archivo de Configuración - "_s + etapa);
        EXPECT_EQ(visto.icono, Icono::Advertencia);
        EXPECT_EQ(visto.botones, Botones::SiNo);
        EXPECT_FALSE(modModulo::Conexion);
    }

    const QString lectura = u"Lectura beep y beep2"_s;
    const QString variables = u"Pasar los datos beep y beep2 a las variables"_s;
};

TEST_F(InicioTest, UnArchivoQueNoEsNormalSeAvisaComoUnoQueFalta)
{
    struct Caso
    {
        const char* nombre;
        void (*preparar)(const QString& ruta);
        QString causa;
    };
    const Caso casos[] = {
        {"missing", [](const QString& ruta) { QFile::remove(ruta); }, u"no existe"_s},
        {"FIFO", [](const QString& ruta) { ASSERT_EQ(::mkfifo(QFile::encodeName(ruta), 0600), 0); },
         u"no es un archivo normal"_s},
        {"directory", [](const QString& ruta) { ASSERT_TRUE(QDir().mkdir(ruta)); },
         u"no es un archivo normal"_s},
        {"endless device",
         [](const QString& ruta) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, ruta)); },
         u"no es un archivo normal"_s},
        {"600 MB",
         [](const QString& ruta) {
             QFile archivo(ruta);
             ASSERT_TRUE(archivo.open(QIODevice::WriteOnly) && archivo.resize(600LL << 20));
         },
         u"demasiado grande"_s},
        {"no read permission",
         [](const QString& ruta) {
             QFile archivo(ruta);
             ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
             archivo.close();
             ASSERT_TRUE(QFile::setPermissions(ruta, QFile::WriteOwner));
         },
         u"permiso"_s},
    };
    for (const QString& nombre : {u"beep.dat"_s, u"beep2.dat"_s})
        for (const Caso& caso : casos) {
            SCOPED_TRACE(testing::Message() << nombre.toStdString() << ": " << caso.nombre);
            SetUp();
            const QString ruta = Ruta(nombre);
            QFile::remove(ruta);
            caso.preparar(ruta);
            // Root reads any file: that case only holds for other users.
            if (::geteuid() == 0 && caso.causa == u"permiso")
                continue;
            EsperarAviso({ruta, caso.causa}, nombre == u"beep.dat" ? lectura : variables);
            QFile::remove(ruta);
            QDir().rmdir(ruta);
        }
}

TEST_F(InicioTest, UnaListaSinConexionUsableLoDiceYNombraElArchivo)
{
    const QString ruta = Ruta(u"beep2.dat"_s);
    const QByteArray linea = LineaConexion(EjemploConexion());
    RegistroConexion otro = EjemploConexion();
    otro.Posicion = 2;
    QByteArray largo;
    for (int i = 0; i < 299; ++i)
        largo += LineaConexion(otro);
    largo += linea; // the current record on line 300

    RegistroConexion sinServidor = EjemploConexion();
    sinServidor.Servidor.clear();
    struct Caso
    {
        const char* nombre;
        QByteArray contenido;
        QString causa;
    };
    const Caso casos[] = {
        {"empty", "", u"no tiene ninguna conexión"_s},
        {"LF only", "\n\n\n", u"no tiene ninguna conexión"_s},
        {"garbled", "\x8f\x01garbage\xff,,\r\n\x02\r\n", u"ninguna conexión que se pueda usar"_s},
        {"truncated", linea.left(20) + "\r\n", u"ninguna conexión que se pueda usar"_s},
        {"current beyond 255", largo, u"línea 300"_s},
        // Another record would do, but the user chose this one.
        {"current incomplete", LineaConexion(otro) + LineaConexion(sinServidor),
         u"le falta el servidor"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.write(caso.contenido);
        archivo.close();
        EsperarAviso({ruta, caso.causa}, variables);
    }
}

// Yes to the question reads the file again: put in place meanwhile, the start goes on.
TEST_F(InicioTest, SiSeVuelveAIntentarLeeOtraVez)
{
    BaseDePrueba bd;
    const DatosServidor& s = BaseDePrueba::Servidor();
    RegistroConexion registro = EjemploConexion();
    registro.Servidor = s.servidor;
    registro.Usuario = s.usuario;
    registro.Contrasena = Encriptar(s.contrasena.toLatin1(), 1, "Kv7#pQ2xZ9");
    registro.BaseDatos = bd.Nombre();
    registro.Puerto = s.puerto;
    const QString ruta = Ruta(u"beep2.dat"_s);
    QFile::remove(ruta);

    // A script that puts the file in place when the question comes.
    class Reponer : public DialogosGuionados
    {
    public:
        Reponer(QString ruta, RegistroConexion registro)
            : m_ruta(std::move(ruta))
            , m_registro(std::move(registro))
        {
            Responder(Respuesta::Si);
        }
        Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                          std::optional<Respuesta> porDefecto) override
        {
            EXPECT_TRUE(EscribirArchivoConexiones(m_ruta, {m_registro}));
            return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
        }

    private:
        QString m_ruta;
        RegistroConexion m_registro;
    } dialogos(ruta, registro);
    EXPECT_TRUE(AbrirEstacion());
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
    ASSERT_TRUE(modModulo::Conexion);
    EXPECT_EQ(modModulo::Conexion->ValorEscalar(u"SELECT DATABASE()"_s).toString(), bd.Nombre());
}

// Hostile values in every field of a record, through the set-up tool and the program's
// start: each either connects to the intended database with the intended session or is
// refused, and nothing they hold runs on the server.
TEST(EstacionHostilTest, CadaCampoConectaALaBasePrevistaOSeRechaza)
{
    BaseDePrueba bd;
    Conexion& servidor = bd.ConexionPrueba();
    ASSERT_TRUE(servidor.Ejecutar(u"CREATE TABLE victima (a int)"_s));
    const DatosServidor& s = BaseDePrueba::Servidor();
    const QString base = bd.Nombre();
    const QString herramienta = QCoreApplication::applicationDirPath() + u"/korvatel-estacion"_s;
    ASSERT_TRUE(QFile::exists(herramienta)) << herramienta.toStdString();
    // The key the tool and the records written here share.
    ASSERT_TRUE(Instalacion().GuardarClaveContrasenas("Kv7#pQ2xZ9"));

    // Named after this test's database, so a fault found leaves nothing for later runs.
    const QString hostil = u"zz_hostil_"_s + base;
    const QString crear = u"INITSTMT=CREATE DATABASE "_s + hostil;
    const QString borrar = u"INITSTMT=DROP TABLE victima"_s;
    enum Campo
    {
        Codigo,
        Descripcion,
        Base,
        Servidor,
        Usuario,
        Nombre,
        Puerto,
        Clave
    };
    struct Caso
    {
        Campo campo;
        QString valor;
        bool conecta;
        // A NUL cannot travel in an argument: such a record is written to the list directly.
        bool directo = false;
    };
    const QString nul(1, QChar(0));
    const Caso casos[] = {
        {Nombre, u"demo;"_s + crear + u";x="_s, true},
        {Nombre, u"x;charset=latin1;port=1"_s, true},
        {Nombre, u"de"_s + nul + u"mo;"_s + crear, true, true},
        {Nombre, u"{x};"_s + borrar, true},
        {Nombre, u"a=b}"_s, true},
        {Codigo, u"1;"_s + crear, true},
        {Descripcion, u"{a};"_s + borrar + u";b="_s, true},
        {Descripcion, u"a"_s + nul + u";"_s + crear, true, true},
        {Base, base + nul + u";"_s + borrar, false, true},
        {Base, base + u";"_s + borrar, false},
        {Base, base + u";charset=latin1"_s, false},
        {Base, u"{"_s + base + u"}"_s, false},
        {Servidor, s.servidor + u";"_s + crear, false},
        {Servidor, s.servidor + u";port=1"_s, false},
        {Servidor, s.servidor + nul + u";"_s + crear, false, true},
        {Servidor, u"a=b"_s, false},
        {Usuario, s.usuario + u";"_s + crear, false},
        {Usuario, u"{"_s + s.usuario + u"};"_s + borrar, false},
        {Usuario, s.usuario + nul + u";"_s + crear, false, true},
        {Usuario, s.usuario + u"=x"_s, false},
        {Clave, s.contrasena + u";"_s + crear, false},
        {Clave, s.contrasena + u"}};"_s + borrar + u";{"_s, false},
        {Clave, s.contrasena + u"=x"_s, false},
        {Clave, s.contrasena + nul + u";"_s + crear, false, true},
        {Puerto, s.puerto + u";charset=latin1"_s, false},
        {Puerto, s.puerto + u";"_s + crear, false},
        {Puerto, u"85979"_s, false},
        {Puerto, u"port=3306"_s, false},
        {Puerto, s.puerto + nul + u";"_s + crear, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << "field " << caso.campo << ": " << caso.valor.toStdString());
        modModulo::Reiniciar();
        QStringList campos = {u"001"_s,  u"Demo"_s, base,    s.servidor,
                              s.usuario, u"demo"_s, s.puerto};
        QString contrasena = s.contrasena;
        const int indice[] = {0, 1, 2, 3, 4, 5, 6, -1};
        if (caso.campo == Clave)
            contrasena = caso.valor;
        else
            campos[indice[caso.campo]] = caso.valor;
        QFile::remove(RutaPrograma(u"beep2.dat"_s));

        QProcess proceso;
        bool guardada = false;
        if (caso.directo) {
            RegistroConexion registro;
            registro.Codigo = campos[0];
            registro.Descripcion = campos[1];
            registro.BaseDatos = campos[2];
            registro.Servidor = campos[3];
            registro.Usuario = campos[4];
            registro.NombreConexion = campos[5];
            registro.Puerto = campos[6];
            registro.Contrasena = Encriptar(Windows1252::Codificar(contrasena), 1);
            registro.Posicion = 1;
            guardada = EscribirArchivoConexiones(RutaPrograma(u"beep2.dat"_s), {registro});
            ASSERT_TRUE(guardada);
        } else {
            proceso.start(herramienta, QStringList{CarpetaProgramaDePrueba()} + campos);
            ASSERT_TRUE(proceso.waitForStarted());
            proceso.write(contrasena.toUtf8() + "\n");
            proceso.closeWriteChannel();
            ASSERT_TRUE(proceso.waitForFinished(10000));
            guardada = proceso.exitCode() == 0;
        }

        bool conectada = false;
        if (guardada) {
            // A refusal is one message; a question beyond it would get No, never a retry.
            DialogosGuionados dialogos{Respuesta::Aceptar, Respuesta::No};
            conectada = AbrirEstacion();
            EXPECT_LE(dialogos.Vistos().size(), 1u);
        } else {
            EXPECT_FALSE(QFile::exists(RutaPrograma(u"beep2.dat"_s)));
        }
        EXPECT_EQ(conectada, caso.conecta) << proceso.readAllStandardError().toStdString();
        if (conectada) {
            auto sesion = modModulo::Conexion->Consultar(
                u"SELECT DATABASE(), @@character_set_client, @@character_set_connection, "
                "@@character_set_results, @@port, @@session.sql_mode, CURRENT_USER()"_s);
            ASSERT_TRUE(sesion && sesion->Siguiente());
            EXPECT_EQ(sesion->Valor(0).toString(), base);
            EXPECT_EQ(sesion->Valor(1).toString(), u"utf8mb4"_s);
            EXPECT_EQ(sesion->Valor(2).toString(), u"utf8mb4"_s);
            EXPECT_EQ(sesion->Valor(3).toString(), u"utf8mb4"_s);
            EXPECT_EQ(sesion->Valor(4).toString(), s.puerto);
            EXPECT_EQ(sesion->Valor(5).toString(), u"NO_ENGINE_SUBSTITUTION"_s);
            EXPECT_TRUE(sesion->Valor(6).toString().startsWith(s.usuario + u'@'));
            // The program's own string is the one the record gives, name included.
            EXPECT_EQ(modModulo::CadenaConexion,
                      CadenaConexion(modModulo::Conexiones[1], u"5.1"_s));
        }
        modModulo::Reiniciar();
        EXPECT_EQ(servidor
                      .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                    "WHERE SCHEMA_NAME = ?"_s,
                                    {hostil})
                      .toInt(),
                  0);
        servidor.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(hostil));
        servidor.Ejecutar(u"CREATE TABLE IF NOT EXISTS victima (a int)"_s);
        EXPECT_EQ(servidor
                      .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES "
                                    "WHERE TABLE_SCHEMA = ?"_s,
                                    {base})
                      .toInt(),
                  1);
    }
}

} // namespace
