/*
 * Runs the start-up sequence with station files that are good, missing, damaged or hold awkward
 * values, and checks how it ends: Lista when the start goes through, Terminar when it is given up.
 * A test puts beep.dat and beep2.dat in the program folder, scripts the answers to the dialogs and
 * calls Iniciar. The first fixture has no database behind its record, so its starts must end
 * before a connection is open; the second seeds one and examines the session obtained. The globals
 * in modModulo outlive a start, so tests that start several times call Reiniciar before each one.
 */
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "core/CarpetaPrograma.h"
#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/conexiones/FrmDatosdeConexion.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"
#include "login/FrmInicio.h"
#include "login/Modal.h"
#include "login/SecuenciaInicio.h"
#include "login/Sembrado.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EjemploConexion.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Both fixtures store this key in the installation, and the record of the test database is
// encrypted with it. The two uses must agree, or the start could not recover the password.
const QByteArray clave = "Kv7#pQ2xZ9";
const QString etapaEmpresa = u"Pasar los datos de la empresa"_s;
const QString tituloConexion = u"Error de conexion a la Base de Datos - "_s;

QString Ruta(const QString& nombre)
{
    return RutaPrograma(nombre);
}

// Runs the start-up sequence on a start-up window of its own.
SecuenciaInicio::Resultado Iniciar()
{
    FrmInicio ventana;
    OpcionesInicio opciones;
    // The test databases are created at VersionActual, so a restart for an upgrade is a failure in
    // every test here.
    opciones.reiniciar = [] {
        ADD_FAILURE() << "no upgrade step is due";
        return true;
    };
    // A fixed name keeps the start independent of the machine that runs the tests.
    opciones.equipo = [] { return u"caja1"_s; };
    SecuenciaInicio secuencia(ventana, opciones);
    return secuencia.Ejecutar();
}

// The example record on a port of this machine that refuses at once: a check that lets it
// through makes the test fail quickly rather than wait on a server name.
RegistroConexion Ejemplo()
{
    RegistroConexion registro = EjemploConexion();
    registro.Servidor = u"127.0.0.1"_s;
    registro.Puerto = u"1"_s;
    return registro;
}

// Writes the bytes exactly as given, which EscribirArchivoConexiones would not do, so that damaged
// lists can be made. The file is closed when the function returns and is complete before the start
// reads it.
void EscribirLista(const QByteArray& contenido)
{
    QFile archivo(Ruta(u"beep2.dat"_s));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write(contenido);
}

// The start with the station files as given, before any connection is opened.
class InicioArchivosTest : public ::testing::Test
{
protected:
    // Leaves both files valid, so a test damages only the one it is about. The first test also
    // calls it again before each of its cases.
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(clave));
        ASSERT_TRUE(EscribirArchivoEstacion(Ruta(u"beep.dat"_s), ValoresEstacion()));
        ASSERT_TRUE(EscribirArchivoConexiones(Ruta(u"beep2.dat"_s), {Ejemplo()}));
    }

    // Starts and expects the start to ask once, under `etapa`, with `partes` in the text,
    // and to end on No at once, without a connection.
    void EsperarAviso(const QStringList& partes, const QString& etapa)
    {
        // Clears what an earlier start left in the globals, without which the check for no
        // connection at the end would prove nothing about this start.
        modModulo::Reiniciar();
        DialogosGuionados dialogos{Respuesta::No};
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(Iniciar(), SecuenciaInicio::Resultado::Terminar);
        // Bounds the whole start, so reading a huge file to the end or waiting for a server is
        // likely to show. The steady clock is not moved by changes to the system time.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        const DialogosGuionados::Visto& visto = dialogos.Vistos()[0];
        for (const QString& parte : partes)
            EXPECT_TRUE(visto.texto.contains(parte)) << visto.texto << "\nlacks " << parte;
        // The cause comes before this fixed ending and has to close with a full stop.
        EXPECT_TRUE(visto.texto.endsWith(u".\r\nLa reinstalación del programa podría "
                                         "solucionar el problema\r\n¿Volver a intentar?"_s))
            << visto.texto;
        EXPECT_EQ(visto.titulo, u"Error de Archivo de Configuración - "_s + etapa);
        EXPECT_EQ(visto.icono, Icono::Advertencia);
        EXPECT_EQ(visto.botones, Botones::SiNo);
        EXPECT_FALSE(modModulo::Conexion);
    }

    // The stage in the title depends on the file at fault: beep.dat is reported under lectura and
    // beep2.dat under variables.
    const QString lectura = u"Lectura beep y beep2"_s;
    const QString variables = u"Pasar los datos beep y beep2 a las variables"_s;
};

TEST_F(InicioArchivosTest, UnArchivoQueNoEsNormalSeAvisaComoUnoQueFalta)
{
    struct Caso
    {
        const char* nombre;
        void (*preparar)(const QString& ruta);
        QString causa;
    };
    // Several of these would stop a start that simply opened and read the path: a FIFO without a
    // writer blocks the opening, the device never ends, and the large file would be taken into
    // memory whole. They have to be recognised before reading.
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
             // 600 shifted by 20 bits is 629,145,600 bytes. Growing an empty file this way writes
             // no data, so the case is quick and usually takes little disk space.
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
            SCOPED_TRACE(testing::Message() << nombre << ": " << caso.nombre);
            SetUp();
            const QString ruta = Ruta(nombre);
            // The name has to be free, as mkfifo, mkdir and link all fail on a path that exists.
            QFile::remove(ruta);
            caso.preparar(ruta);
            // Root reads any file: that case only holds for other users.
            if (::geteuid() == 0 && caso.causa == u"permiso")
                continue;
            EsperarAviso({ruta, caso.causa}, nombre == u"beep.dat" ? lectura : variables);
            // One of the two calls fails without effect, since remove does not take a directory
            // and rmdir takes nothing else. The path must be gone before the next round, because
            // SetUp writes there first and would block on the FIFO or write through the link;
            // removing a link leaves its target alone.
            QFile::remove(ruta);
            QDir().rmdir(ruta);
        }
}

// A list that holds no record as written, or whose current record cannot be read as one.
TEST_F(InicioArchivosTest, UnaListaIlegibleLoDiceYNombraElArchivo)
{
    const QString ruta = Ruta(u"beep2.dat"_s);
    const QByteArray linea = LineaConexion(Ejemplo());
    RegistroConexion otro = Ejemplo();
    // The record with position 1 is the current one. With 2 this is just another entry, used to
    // fill the list around it.
    otro.Posicion = 2;
    QByteArray largo;
    for (int i = 0; i < 299; ++i)
        largo += LineaConexion(otro);
    largo += linea; // the current record on line 300
    QByteArray demasiadas = linea;
    for (int i = 0; i < 255; ++i)
        demasiadas += LineaConexion(otro);
    QByteArray soloLf = linea;
    // The fields stay intact and only the line end changes, which is enough for the line not to
    // count as a record.
    soloLf.replace("\r\n", "\n");

    struct Caso
    {
        const char* nombre;
        QByteArray contenido;
        QStringList causa;
    };
    // The cuts go by length. Taking off 2 bytes removes the line end, so a further item can be
    // added; taking off 3 also removes the one-digit position, and 256 takes its place. The line
    // number in the message is that of the damaged current record, 2 when another record precedes
    // it.
    const Caso casos[] = {
        {"LF only", "\n\n\n", {u"no tiene ninguna conexión"_s, u"retorno de carro"_s}},
        {"a record ended by LF alone", soloLf, {u"no tiene ninguna conexión"_s}},
        {"garbled", "\x8f\x01garbage\xff,,\r\n\x02\r\n", {u"(línea 1)"_s, u"dañada"_s}},
        {"truncated", linea.left(20) + "\r\n", {u"(línea 1)"_s, u"cortada"_s}},
        {"an item after the last", linea.left(linea.size() - 2) + ",1\r\n", {u"(línea 1)"_s}},
        {"a number beyond a byte",
         LineaConexion(otro) + linea.left(linea.size() - 3) + "256\r\n",
         {u"(línea 2)"_s}},
        // Record 1, which would be used in its place, is not the one chosen.
        {"current beyond 255", largo, {u"línea 300"_s}},
        {"256 records", demasiadas, {u"256 conexiones"_s, u"255"_s}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EscribirLista(caso.contenido);
        EsperarAviso(QStringList{ruta} + caso.causa, variables);
    }
}

// A record in the file's form that lacks what a connection needs goes to the connection
// failure handling, whose editor mends that very record; no other record is opened.
TEST_F(InicioArchivosTest, UnRegistroIncompletoSeOfreceAlEditor)
{
    const QString ruta = Ruta(u"beep2.dat"_s);
    RegistroConexion otro = Ejemplo();
    otro.Posicion = 2;
    RegistroConexion sinServidor = Ejemplo();
    sinServidor.Codigo = u"002"_s;
    // Each incomplete record has a description of its own, by which the test recognises the one
    // shown in the editor.
    sinServidor.Descripcion = u"Sin servidor"_s;
    sinServidor.Servidor.clear();
    RegistroConexion sinBase = Ejemplo();
    sinBase.Descripcion = u"Sin base"_s;
    sinBase.BaseDatos.clear();
    struct Caso
    {
        const char* nombre;
        QByteArray contenido;
        QString linea;
        QString falta;
        QString descripcion; // the record the editor shows
        bool otra;           // more than one record: the question of another follows
    };
    const Caso casos[] = {
        {"empty file", "", u"(línea 1)"_s, u"falta el servidor, la base de datos, el usuario"_s,
         QString(), false},
        {"no server", LineaConexion(otro) + LineaConexion(sinServidor), u"(línea 2)"_s,
         u"falta el servidor."_s, sinServidor.Descripcion, true},
        {"no database", LineaConexion(sinBase) + LineaConexion(otro), u"(línea 1)"_s,
         u"falta la base de datos."_s, sinBase.Descripcion, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        modModulo::Reiniciar();
        EscribirLista(caso.contenido);
        // Yes opens the editor, which is cancelled; then No, and No to another record.
        DialogosGuionados dialogos{Respuesta::Si, Respuesta::No};
        if (caso.otra)
            dialogos.Responder(Respuesta::No);
        // Tells that the editor really opened; if it did not, the description would go unchecked
        // without a failure.
        bool editor = false;
        CuandoSeMuestre<FrmDatosdeConexion>([&](FrmDatosdeConexion& ventana) {
            editor = true;
            EXPECT_EQ(ventana.Dato[1]->text(), caso.descripcion);
            // Cancelling leaves the record incomplete, so the same failure is reported a second
            // time.
            ventana.CmdCancelar->click();
        });
        EXPECT_EQ(Iniciar(), SecuenciaInicio::Resultado::Terminar);
        EXPECT_TRUE(editor);
        EXPECT_FALSE(modModulo::Conexion);
        ASSERT_EQ(dialogos.Vistos().size(), caso.otra ? 3u : 2u);
        // The first two dialogs are the failure before and after the editor, with the same title
        // and text. The third, where there is one, asks about another record and is only counted.
        for (int i = 0; i < 2; ++i) {
            const DialogosGuionados::Visto& visto = dialogos.Vistos()[i];
            EXPECT_EQ(visto.titulo, tituloConexion + etapaEmpresa);
            EXPECT_TRUE(visto.texto.startsWith(u"Revise el archivo "_s + ruta
                                               + u": en la conexión actual "_s + caso.linea))
                << visto.texto;
            EXPECT_TRUE(visto.texto.contains(caso.falta)) << visto.texto;
        }
    }
}

// Full starts on a company database of their own.
class InicioConBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(clave));
        ValoresEstacion estacion;
        estacion.CajaEstacion = u"1"_s;
        ASSERT_TRUE(EscribirArchivoEstacion(Ruta(u"beep.dat"_s), estacion));
        // The seeded rows are removed first, so that Id 1 is free and the row for NumeroCaja 1,
        // the number given to CajaEstacion above, is the only one.
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM cortecaja"_s,
                 u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado) VALUES (1, 1, 0)"_s});
    }

    // The example record, on this test's database.
    RegistroConexion RegistroDeLaBase() const
    {
        const DatosServidor& s = BaseDePrueba::Servidor();
        RegistroConexion registro = EjemploConexion();
        registro.Servidor = s.servidor;
        registro.Usuario = s.usuario;
        // Uses the key stored in SetUp. The conversion to Latin-1 means the password of the test
        // server has to be made of characters from that set.
        registro.Contrasena = Encriptar(s.contrasena.toLatin1(), 1, clave);
        registro.BaseDatos = bd.Nombre();
        registro.Puerto = s.puerto;
        return registro;
    }

    BaseDePrueba bd{VersionActual};
};

// Yes to the question reads the file again: put in place meanwhile, the start goes on.
TEST_F(InicioConBaseTest, SiSeVuelveAIntentarLeeOtraVez)
{
    const RegistroConexion registro = RegistroDeLaBase();
    const QString ruta = Ruta(u"beep2.dat"_s);
    // The first read must fail, as the question in which the file is put in place would otherwise
    // not come.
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
            // Writes the file while the question is open and before the Yes is returned. The read
            // that failed is over by then, so only a second read can find the record.
            EXPECT_TRUE(EscribirArchivoConexiones(m_ruta, {m_registro}));
            return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
        }

    private:
        QString m_ruta;
        RegistroConexion m_registro;
    } dialogos(ruta, registro);
    EXPECT_EQ(Iniciar(), SecuenciaInicio::Resultado::Lista);
    // A single question shows that the second read succeeded and the start went on from there.
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
    ASSERT_TRUE(modModulo::Conexion);
    EXPECT_EQ(modModulo::Conexion->ValorEscalar(u"SELECT DATABASE()"_s).toString(), bd.Nombre());
}

// Only the current record's line must be whole: a damaged other line does not stop the start.
TEST_F(InicioConBaseTest, UnaLineaDanadaQueNoSeUsaNoDetieneElInicio)
{
    const RegistroConexion registro = RegistroDeLaBase();
    const QByteArray linea = LineaConexion(registro);
    // The damaged line stands once before the current record and once after it, so the search for
    // the current one has to pass over it in the first case.
    for (const QByteArray& contenido :
         {QByteArray("\"002\",\"Norte\r\n") + linea, linea + "\x8f\x01garbage\xff,,\r\n"}) {
        SCOPED_TRACE(contenido.toStdString());
        modModulo::Reiniciar();
        EscribirLista(contenido);
        // No answer is scripted, as these starts must ask nothing.
        DialogosGuionados dialogos;
        ASSERT_EQ(Iniciar(), SecuenciaInicio::Resultado::Lista);
        // The damaged line still counts as an entry of the list, although it cannot be used.
        EXPECT_EQ(modModulo::NumeroConexiones, 2);
        EXPECT_EQ(modModulo::Conexion->ValorEscalar(u"SELECT DATABASE()"_s).toString(),
                  bd.Nombre());
    }
}

// Hostile values in every field of a record, through the set-up tool and the program's
// start: each either connects to the intended database with the intended session or is
// refused, and nothing they hold runs on the server.
TEST_F(InicioConBaseTest, CadaCampoHostilConectaALaBasePrevistaOSeRechaza)
{
    // The fixture's own connection, separate from the one the program opens, so the server can be
    // examined whatever becomes of the start.
    Conexion& servidor = bd.ConexionPrueba();
    ASSERT_TRUE(servidor.Ejecutar(u"CREATE TABLE victima (a int)"_s));
    const int tablas = servidor
                           .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES "
                                         "WHERE TABLE_SCHEMA = ?"_s,
                                         {bd.Nombre()})
                           .toInt();
    const DatosServidor& s = BaseDePrueba::Servidor();
    const QString base = bd.Nombre();
    const QString lista = Ruta(u"beep2.dat"_s);
    const QString herramienta = QCoreApplication::applicationDirPath() + u"/korvatel-estacion"_s;
    ASSERT_TRUE(QFile::exists(herramienta)) << herramienta;

    // Named after this test's database, so a fault found leaves nothing for later runs.
    const QString hostil = u"zz_hostil_"_s + base;
    // INITSTMT is the ODBC driver's option for a statement to run on connecting. If a field could
    // end early and add options of its own, this one would leave a new schema on the server.
    const QString crear = u"INITSTMT=CREATE DATABASE "_s + hostil;
    const QString borrar = u"INITSTMT=DROP TABLE victima"_s;
    // The first seven values follow the order of the tool's arguments and of campos below. Clave
    // comes last because the password is no argument: the tool reads it from standard input.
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
    // The cases on Nombre, Codigo and Descripcion all connect, as these fields do not choose the
    // server, the database or the session. Those on the other five fields are all refused, by the
    // tool or by the start. Port 85979 is made of digits only but lies above 65535, the highest
    // port there is.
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
        SCOPED_TRACE(testing::Message() << "field " << caso.campo << ": " << caso.valor);
        modModulo::Reiniciar();
        // Starts from values that connect and replaces a single field, so the outcome is due to
        // that field alone.
        QStringList campos = {u"001"_s,  u"Demo"_s, base,    s.servidor,
                              s.usuario, u"demo"_s, s.puerto};
        QString contrasena = s.contrasena;
        // Gives the place in campos for each Campo. The -1 of Clave is not used as an index,
        // because the branch below handles the password first.
        const int indice[] = {0, 1, 2, 3, 4, 5, 6, -1};
        if (caso.campo == Clave)
            contrasena = caso.valor;
        else
            campos[indice[caso.campo]] = caso.valor;
        // Removes the list of the round before; otherwise the check that a refusal by the tool
        // leaves no file would find the old one.
        QFile::remove(lista);

        QProcess proceso;
        bool guardada = false;
        // The record skips the tool and its checks, so here the start alone has to deal with the
        // value.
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
            guardada = EscribirArchivoConexiones(lista, {registro});
            ASSERT_TRUE(guardada);
        } else {
            proceso.start(herramienta, QStringList{CarpetaProgramaDePrueba()} + campos);
            ASSERT_TRUE(proceso.waitForStarted());
            proceso.write(contrasena.toUtf8() + "\n");
            // Closing the channel marks the end of the input, so the tool cannot go on waiting for
            // more after the password line.
            proceso.closeWriteChannel();
            ASSERT_TRUE(proceso.waitForFinished(10000));
            // Exit code 0 means that the tool saved the record. With another code there is nothing
            // to start with, and the round counts as refused.
            guardada = proceso.exitCode() == 0;
        }

        bool conectada = false;
        if (guardada) {
            // A refusal is the one question of the connection failure handling; No ends
            // the start, as the list holds one record.
            DialogosGuionados dialogos{Respuesta::No};
            conectada = Iniciar() == SecuenciaInicio::Resultado::Lista;
            // A start that connects must ask nothing, and a refused one must ask exactly once.
            ASSERT_EQ(dialogos.Vistos().size(), conectada ? 0u : 1u);
            if (!conectada) {
                const DialogosGuionados::Visto& visto = dialogos.Vistos()[0];
                EXPECT_EQ(visto.titulo, tituloConexion + etapaEmpresa);
                // A value the driver must not get is named with the file and the line.
                const auto leida = LeerArchivoConexiones(lista);
                ASSERT_TRUE(leida);
                QString causa;
                // Builds the driver string again from the saved record. An empty result means the
                // value was held back from the driver, and causa then has to appear in the first
                // line of the message. Otherwise the refusal came from the connection attempt,
                // whose wording is not fixed.
                if (CadenaDriver(CadenaConexion(leida->Conexiones[1], u"5.1"_s, clave), &causa)
                        .isEmpty()) {
                    EXPECT_EQ(visto.texto.section(u"\r\n"_s, 0, 0),
                              u"Revise el archivo %1: en la conexión actual (línea 1) %2."_s.arg(
                                  lista, causa));
                }
            }
        } else {
            EXPECT_FALSE(QFile::exists(lista));
        }
        // Compares the final outcome, whichever of the two refused. The error output of the tool
        // is added because it may explain an unexpected refusal.
        EXPECT_EQ(conectada, caso.conecta) << proceso.readAllStandardError().toStdString();
        if (conectada) {
            // Asks the session itself what it got. An option slipped in through a field, such as
            // charset=latin1 or port=1, would show here as another character set or another port.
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
            // CURRENT_USER gives the account as user@host. Comparing up to the @ leaves the host
            // open and still rejects a longer user name.
            EXPECT_TRUE(sesion->Valor(6).toString().startsWith(s.usuario + u'@'));
            // The program's own string is the one the record gives, name included.
            EXPECT_EQ(modModulo::CadenaConexion,
                      CadenaConexion(modModulo::Conexiones[1], u"5.1"_s));
        }
        modModulo::Reiniciar();
        // The schema must not exist after any round, connected or refused; finding it would mean
        // that an INITSTMT from a field was run.
        EXPECT_EQ(servidor
                      .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                    "WHERE SCHEMA_NAME = ?"_s,
                                    {hostil})
                      .toInt(),
                  0);
        // Dropped only after the check above, so that a schema left by one case is reported once
        // and not held against the next.
        servidor.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(hostil));
        servidor.Ejecutar(u"CREATE TABLE IF NOT EXISTS victima (a int)"_s);
        EXPECT_EQ(servidor
                      .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES "
                                    "WHERE TABLE_SCHEMA = ?"_s,
                                    {base})
                      .toInt(),
                  tablas);
    }
}

} // namespace
