/*
 * Checks what the station files accept and how they are protected. A value that would not read
 * back equal is refused with a message naming its field, and the file on disk keeps its bytes.
 * Files that hold connections or the password key must come out readable and writable by their
 * owner alone. A port outside its range stops the driver string from being built. The password
 * cases are scrambled with a key that is also saved through Instalacion before the lists are
 * written.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QFile>

#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/Encriptar.h"
#include "support/Archivos.h"
#include "support/EjemploConexion.h"

using namespace Qt::StringLiterals;

namespace {

// The third key character turns the 'í' of "abí123" into a double quote.
const QByteArray claveComilla = "ab4defghij";

QFile::Permissions Modo(const QString& ruta)
{
    return QFile::permissions(ruta);
}

// Qt reports the current user's rights apart from the owner's, so a file with owner read and write
// shows both pairs when the test runs as its owner. The checks compare for equality, so one extra
// bit, such as group read, fails them.
const QFile::Permissions soloDueno =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

TEST(EstacionEntradaTest, LoQueNoSeLeeríaIgualNoSeEscribe)
{
    ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(claveComilla));
    const QString ruta = RutaPrograma(u"beep2.dat"_s);
    ASSERT_TRUE(EscribirArchivoConexiones(ruta, {EjemploConexion()}));
    const QByteArray antes = LeerArchivo(ruta);

    struct Caso
    {
        const char* nombre;
        void (*cambiar)(RegistroConexion&);
        QString campo;
    };
    // Each case spoils one field of a good record and gives the label the message must show. A
    // bare quote would end a quoted item early, CR and LF would end the line, and 中 has no
    // Windows-1252 byte to be stored as.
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
        // The good record goes first, so a writer that saved records while still checking them
        // would change the file before meeting the bad one. The byte comparison below catches
        // that.
        EXPECT_FALSE(EscribirArchivoConexiones(ruta, {EjemploConexion(), registro}, &error));
        EXPECT_TRUE(error.contains(u"«"_s + caso.campo + u"»"_s)) << error;
        EXPECT_TRUE(error.contains(ruta)) << error;
        EXPECT_EQ(LeerArchivo(ruta), antes);
        // Cleared so that the append is judged by its own message and not by the one the rewrite
        // left.
        error.clear();
        EXPECT_FALSE(AgregarArchivoConexiones(ruta, registro, &error));
        EXPECT_TRUE(error.contains(caso.campo)) << error;
        EXPECT_EQ(LeerArchivo(ruta), antes);
        // A refused write must not leave an empty file behind, so this path is still missing when
        // the next case starts.
        const QString nueva = RutaPrograma(u"nueva.dat"_s);
        EXPECT_FALSE(EscribirArchivoConexiones(nueva, {registro}));
        EXPECT_FALSE(QFile::exists(nueva));
    }

    // The same password under a key that keeps it clear of quotes goes in and comes back.
    ASSERT_TRUE(Instalacion().GuardarClaveContrasenas("Kv7#pQ2xZ9"));
    RegistroConexion bueno = EjemploConexion();
    bueno.Contrasena = Encriptar(Windows1252::Codificar(u"abí123"_s), 1, "Kv7#pQ2xZ9");
    // Taking out the quotes leaves "Sucursal, centro". The comma may stay because text items are
    // written between quotes.
    bueno.Descripcion = u"Sucursal, \"centro\""_s.remove(u'"');
    ASSERT_TRUE(EscribirArchivoConexiones(ruta, {bueno}));
    EXPECT_EQ(LeerArchivoConexiones(ruta)->Conexiones[1], bueno);

    const QString estacion = RutaPrograma(u"beep.dat"_s);
    ASSERT_TRUE(EscribirArchivoEstacion(estacion, ValoresEstacion()));
    const QByteArray estacionAntes = LeerArchivo(estacion);
    ValoresEstacion valores;
    // Index 5 counts from zero and is the printer the message calls Impresora Facturas.
    valores.ImpresorasEstacion[5] = u"HP \"Oficina\""_s;
    QString error;
    EXPECT_FALSE(EscribirArchivoEstacion(estacion, valores, &error));
    EXPECT_TRUE(error.contains(u"«Impresora Facturas»"_s)) << error;
    EXPECT_EQ(LeerArchivo(estacion), estacionAntes);
}

TEST(EstacionEntradaTest, LosArchivosConSecretosNacenSoloParaSuDueno)
{
    // With no umask at all a file made the usual way would be readable by everyone.
    const mode_t anterior = ::umask(0);
    const QString lista = RutaPrograma(u"beep2.dat"_s);
    const QString agregada = RutaPrograma(u"otra.dat"_s);
    const QString instalacion = RutaPrograma(u"instalacion.ini"_s);
    // The results are kept and asserted after the umask is put back. The umask belongs to the
    // whole process and a failed ASSERT returns at once, so asserting here could leave later tests
    // running with umask 0.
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
    // The accepted range is 1 to 65535, digits alone. The port is read as a number and written
    // again, so 03307 becomes 3307. 85979 would turn into 20443 if cut to 16 bits, and
    // 3306;charset=latin1 would bring an option of its own into the string; both are refused.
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
        SCOPED_TRACE(caso.puerto);
        RegistroConexion registro = EjemploConexion();
        registro.Puerto = caso.puerto;
        QString error;
        const QString cadena =
            CadenaDriver(CadenaConexion(registro, u"5.1"_s, "Kv7#pQ2xZ9"), &error);
        if (caso.parte.isEmpty()) {
            EXPECT_TRUE(cadena.isEmpty()) << cadena;
            EXPECT_TRUE(error.contains(u"«Puerto de Conexión»"_s)) << error;
            EXPECT_TRUE(error.contains(u"1 a 65535"_s)) << error;
        } else {
            EXPECT_TRUE(cadena.contains(caso.parte)) << cadena;
        }
    }
    // The program's own string keeps every field as built; the driver's leaves the name out.
    RegistroConexion registro = EjemploConexion();
    // The name holds text shaped like further options. Braces keep it a single value in the
    // program's string, and the driver's string drops it whole.
    registro.NombreConexion = u"demo;INITSTMT=CREATE DATABASE x;x="_s;
    const QString propia = CadenaConexion(registro, u"5.1"_s, "Kv7#pQ2xZ9");
    EXPECT_TRUE(propia.contains(u";connection={demo;INITSTMT=CREATE DATABASE x;x=};"_s));
    EXPECT_EQ(CadenaDriver(propia),
              u"driver={MySQL ODBC 5.1 Driver};server=servidor1;uid=admin;pwd=;"
              "database=empresa1;port=3306;charset=utf8mb4"_s);
    // Converting a string that is already in driver form must change nothing.
    EXPECT_EQ(CadenaDriver(CadenaDriver(propia)), CadenaDriver(propia));
}

} // namespace
