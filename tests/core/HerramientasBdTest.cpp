/*
 * Checks that EjecutarHerramientaBd runs the command-line backup and restore tools without
 * blocking and passes the password through a temporary option file. The fixture adds a connection
 * to the shared modModulo state and puts shell scripts in place of the real tools; each script
 * records what it was given in a temporary folder, and the tests read those records. The outcome
 * comes later through a callback, so the tests keep the event loop running until it arrives. The
 * scripts read /proc, which ties these tests to Linux.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/estacion/Encriptar.h"
#include "core/herramientas/HerramientasBd.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray clave = "Kv9#pL2xQz";
// Quotes, "#", a backslash and edge spaces: each would break a naive option file.
const QString contrasena = u" s3cr#to \"ñu\\ "_s;

// A file that cannot be opened reads as empty. Where a test needs to know that a record was not
// made, it asks QFile::exists instead.
QByteArray Leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// A stand-in tool in the program folder that records its arguments, its option file (with
// its mode and its folder's), its command line and its environment, waits while the file
// "esperar" exists, copies its input, and ends with status 3 after a line on each output.
class HerramientasBdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(clave));
        RegistroConexion registro;
        registro.Codigo = u"EMP"_s;
        registro.BaseDatos = u"empresa_prueba"_s;
        registro.Servidor = u"db.ejemplo.mx"_s;
        registro.Puerto = u"3307"_s;
        registro.Usuario = u"cajero"_s;
        registro.Contrasena = Encriptar(Windows1252::Codificar(contrasena), 1);
        modModulo::Conexiones.append(registro);
        // The connection added above is number 1, the same index a later test uses to change its
        // BaseDatos.
        modModulo::ConexionActual = 1;
        for (const QString& nombre : {u"mysqldump"_s, u"mysql"_s})
            EscribirHerramienta(nombre);
    }

    void EscribirHerramienta(const QString& nombre)
    {
        const QString r = registro.path();
        // The first argument carries the option file, so its prefix is cut off to get the path,
        // and the file is copied while it still exists. The environment is the last record before
        // the wait: once entorno is there, the earlier records have been made. Only the script
        // called mysql reads its input.
        const QString guion = u"#!/bin/sh\n"
                              "r='"_s
            + r
            + u"'\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$r/argumentos\"\n"
              "o=\"${1#--defaults-extra-file=}\"\n"
              "cp \"$o\" \"$r/opciones\"\n"
              "stat -c %a \"$o\" > \"$r/modo-archivo\"\n"
              "stat -c %a \"$(dirname \"$o\")\" > \"$r/modo-carpeta\"\n"
              "tr '\\0' '\\n' < /proc/$$/cmdline > \"$r/cmdline\"\n"
              "env > \"$r/entorno\"\n"
              "while [ -e \"$r/esperar\" ]; do sleep 0.05; done\n"
              "[ \"$(basename \"$0\")\" = mysql ] && cat > \"$r/entrada\"\n"
              "echo 'salida de prueba'\n"
              "echo 'error de prueba' >&2\n"
              "exit 3\n"_s;
        QFile archivo(RutaPrograma(nombre));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(guion.toUtf8());
        archivo.close();
        // The execute permission is what lets the program start the script; a newly written file
        // does not have it.
        archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ExeOwner);
    }

    // Starts the tool and waits for its end; the outcome, or nothing when none came.
    std::optional<ResultadoHerramienta> Ejecutar(HerramientaBd herramienta,
                                                 bool* iniciada = nullptr)
    {
        std::optional<ResultadoHerramienta> resultado;
        const bool inicio = EjecutarHerramientaBd(
            herramienta, archivo, [&](const ResultadoHerramienta& r) { resultado = r; });
        if (iniciada)
            *iniciada = inicio;
        // The callback has to come from the event loop and not from within the call, also when the
        // tool cannot start.
        EXPECT_FALSE(resultado) << "reported inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }, 20000));
        return resultado;
    }

    QString Registrado(const QString& nombre) const
    {
        return QString::fromUtf8(Leer(registro.filePath(nombre)));
    }

    // Takes the records of the scripts; the folder below it holds the backup file, so the two do
    // not mix.
    QTemporaryDir registro;
    QTemporaryDir carpeta;
    // Spaces, quotes, a semicolon and a command substitution would all be altered if the path
    // passed through a shell. It is declared after carpeta because it is built from that folder's
    // path.
    const QString archivo = carpeta.filePath(u"destino \"uno\"; $(rm -rf x) 'dos'.sql"_s);
};

TEST_F(HerramientasBdTest, ElRespaldoLlevaLaContrasenaSoloEnElArchivoDeOpciones)
{
    // The script loops while this file exists, which holds the tool open long enough to see it
    // counted as running. Removing the file further down lets it finish.
    QFile esperar(registro.filePath(u"esperar"_s));
    ASSERT_TRUE(esperar.open(QIODevice::WriteOnly));
    esperar.close();
    std::optional<ResultadoHerramienta> resultado;
    ASSERT_TRUE(EjecutarHerramientaBd(HerramientaBd::Respaldo, archivo,
                                      [&](const ResultadoHerramienta& r) { resultado = r; }));
    // The call returned while the tool still waits: nothing blocks the window.
    EXPECT_EQ(HerramientasBdEnCurso(), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(registro.filePath(u"entorno"_s)); }, 20000));
    EXPECT_FALSE(resultado);
    esperar.remove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }, 20000));

    const QStringList argumentos = Registrado(u"argumentos"_s).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(argumentos.size(), 3);
    ASSERT_TRUE(argumentos[0].startsWith(u"--defaults-extra-file=/"_s));
    EXPECT_EQ(argumentos[1], u"-ucajero"_s);
    EXPECT_EQ(argumentos[2], u"empresa_prueba"_s);
    // The places other users of the machine might read are searched for a piece of the password
    // that has no quotes or special characters, so it would be found even if the rest had been
    // escaped.
    for (const QString& lugar : {u"argumentos"_s, u"cmdline"_s, u"entorno"_s}) {
        SCOPED_TRACE(lugar);
        EXPECT_FALSE(Registrado(lugar).contains(u"s3cr"_s));
    }
    // Inside the quotes the blanks at both ends and the number sign keep their plain meaning,
    // while the inner quote and the backslash each need a backslash before them.
    EXPECT_EQ(
        Registrado(u"opciones"_s),
        u"[client]\npassword=\" s3cr#to \\\"ñu\\\\ \"\nhost=\"db.ejemplo.mx\"\nport=3307\n"_s);
    // Only the owner may read the option file or enter its folder. The script took both modes
    // during the run, since neither exists afterwards.
    EXPECT_EQ(Registrado(u"modo-archivo"_s).trimmed(), u"600"_s);
    EXPECT_EQ(Registrado(u"modo-carpeta"_s).trimmed(), u"700"_s);

    const QFileInfo opciones(argumentos[0].mid(int(qstrlen("--defaults-extra-file="))));
    EXPECT_FALSE(opciones.exists());
    EXPECT_FALSE(opciones.dir().exists());
    EXPECT_EQ(HerramientasBdEnCurso(), 0);
    // The path reached the tool whole: its output is in exactly that file.
    EXPECT_EQ(Leer(archivo), "salida de prueba\n");
    EXPECT_TRUE(resultado->iniciada);
    // The script ends with status 3 after writing its output, so a tool that started and left a
    // file is still not a success. The error text comes without its final line break.
    EXPECT_EQ(resultado->estado, 3);
    EXPECT_EQ(resultado->error, u"error de prueba"_s);
    EXPECT_FALSE(resultado->Correcto());
}

TEST_F(HerramientasBdTest, LaRestauracionLeeElArchivoComoEntrada)
{
    QFile entrada(archivo);
    ASSERT_TRUE(entrada.open(QIODevice::WriteOnly));
    entrada.write("CREATE TABLE t (a int);\n");
    entrada.close();
    const std::optional<ResultadoHerramienta> resultado = Ejecutar(HerramientaBd::Restauracion);
    ASSERT_TRUE(resultado);
    EXPECT_EQ(Leer(registro.filePath(u"entrada"_s)), "CREATE TABLE t (a int);\n");
    EXPECT_EQ(Registrado(u"argumentos"_s).split(u'\n').value(1), u"-ucajero"_s);
    // The file is only read: the script's own output must not end up in it.
    EXPECT_EQ(Leer(archivo), "CREATE TABLE t (a int);\n");
    EXPECT_EQ(resultado->estado, 3);
}

TEST_F(HerramientasBdTest, NadaSeIniciaSinUnaBaseValidaOUnArchivoUtil)
{
    const struct
    {
        const char* caso;
        QString base;
        HerramientaBd herramienta;
        QString archivo;
    } casos[] = {
        {"an option as the name", u"-x"_s, HerramientaBd::Respaldo, archivo},
        {"no name", QString(), HerramientaBd::Respaldo, archivo},
        {"a folder that does not exist", u"empresa"_s, HerramientaBd::Respaldo,
         carpeta.filePath(u"no/existe.sql"_s)},
        {"nothing to restore", u"empresa"_s, HerramientaBd::Restauracion,
         carpeta.filePath(u"falta.sql"_s)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The database name is read when the tool is asked for, so changing it in the shared list
        // is enough for each case.
        modModulo::Conexiones[1].BaseDatos = caso.base;
        std::optional<ResultadoHerramienta> resultado;
        EXPECT_FALSE(EjecutarHerramientaBd(caso.herramienta, caso.archivo,
                                           [&](const ResultadoHerramienta& r) { resultado = r; }));
        EXPECT_FALSE(resultado);
        // The call returns false at once, but the reason still comes through the callback, so a
        // caller can show errors in one place. With no argumentos record, the script did not run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return resultado.has_value(); }, 5000));
        EXPECT_FALSE(resultado->iniciada);
        EXPECT_FALSE(resultado->error.isEmpty());
        EXPECT_FALSE(QFile::exists(registro.filePath(u"argumentos"_s)));
    }
    EXPECT_TRUE(QDir(CarpetaOpcionesHerramientas())
                    .entryList({u"korvatel-herramientas-*"_s}, QDir::Dirs)
                    .isEmpty());
}

TEST_F(HerramientasBdTest, UnaHerramientaQueNoArrancaSeInformaYNoDejaOpciones)
{
    QFile herramienta(RutaPrograma(u"mysqldump"_s));
    // Truncating replaces the content but keeps the execute permission. The file is there and
    // looks runnable, so the failure comes only when the system tries its missing interpreter,
    // after the option file may have been made.
    ASSERT_TRUE(herramienta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    herramienta.write("#!/no/existe/interprete\n");
    herramienta.close();
    const std::optional<ResultadoHerramienta> resultado = Ejecutar(HerramientaBd::Respaldo);
    ASSERT_TRUE(resultado);
    EXPECT_FALSE(resultado->iniciada);
    EXPECT_FALSE(resultado->error.isEmpty());
    EXPECT_EQ(HerramientasBdEnCurso(), 0);
    EXPECT_TRUE(QDir(CarpetaOpcionesHerramientas())
                    .entryList({u"korvatel-herramientas-*"_s}, QDir::Dirs)
                    .isEmpty());
}

TEST_F(HerramientasBdTest, SeQuitanLasCarpetasDeProgramasQueYaNoCorren)
{
    const QDir base(CarpetaOpcionesHerramientas());
    // 99999999 is beyond any process number Linux gives.
    const QString vieja = u"korvatel-herramientas-99999999-abcdef"_s;
    // Carries the number of this very process, which is running, so the folder must stay.
    const QString propia =
        u"korvatel-herramientas-%1-ghijkl"_s.arg(QCoreApplication::applicationPid());
    const QString ajena = u"otra-carpeta"_s;
    // The inner folder makes each one non-empty, so a removal that is not recursive would leave
    // the old one behind.
    for (const QString& nombre : {vieja, propia, ajena})
        ASSERT_TRUE(base.mkpath(nombre + u"/sub"_s));
    QuitarOpcionesHerramientasViejas();
    EXPECT_FALSE(base.exists(vieja));
    EXPECT_TRUE(base.exists(propia));
    EXPECT_TRUE(base.exists(ajena));
    // These two are meant to survive the call, so the test removes them itself.
    for (const QString& nombre : {propia, ajena})
        QDir(base.filePath(nombre)).removeRecursively();
}

} // namespace
