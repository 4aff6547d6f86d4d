/*
 * Follows a station's connection record until it becomes an ODBC connection string. Encriptar
 * turns password bytes into their stored form and back, CadenaConexion puts the text together, and
 * LeerConexion picks the record from modModulo::Conexiones and the driver from Registro. The
 * EncriptarTest cases pass their own key and need no setup. Those on the fixture depend on global
 * state: an environment variable, the registry file and the list of connections.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QTemporaryDir>

#include "core/Instalacion.h"
#include "core/Registro.h"
#include "core/Windows1252.h"
#include "core/estacion/CadenaConexion.h"
#include "core/estacion/Encriptar.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"
#include "support/DialogosGuionados.h"
#include "support/EjemploConexion.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray clave = "Kv7#pQ2xZ9";

// Builds bytes from their numeric codes, so that values above 127 can be written plainly in the
// cases.
QByteArray Codigos(std::initializer_list<int> codigos)
{
    QByteArray bytes;
    for (const int codigo : codigos)
        bytes.append(char(codigo));
    return bytes;
}

const QString cadenaEjemplo = u"driver={MySQL ODBC 5.1 Driver};server=servidor1;uid=admin;pwd=;"
                              "database=empresa1;connection=matriz;port=3306"_s;

// A fresh program folder with its installation key, a registry of its own, and the station's
// connection records put back afterwards.
class EstacionCadenaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_carpeta.isValid());
        // The folder and the registry file are redirected before anything is saved, so the key and
        // the settings written by the tests stay in the temporary folder.
        qputenv("KORVATEL_HOME", m_carpeta.path().toUtf8());
        Registro::UsarArchivo(m_carpeta.filePath(u"registro.ini"_s));
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(clave));
        m_conexiones = modModulo::Conexiones;
        m_numero = modModulo::NumeroConexiones;
    }

    void TearDown() override
    {
        modModulo::Conexiones = m_conexiones;
        modModulo::NumeroConexiones = m_numero;
        Registro::UsarArchivo(QString());
        qunsetenv("KORVATEL_HOME");
    }

    // Records are numbered from 1, so an empty one fills position 0. The count is passed
    // separately from the list, which lets a test leave a record in the list that isn't counted.
    static void PonerConexiones(const QList<RegistroConexion>& registros, quint8 numero)
    {
        modModulo::Conexiones = QList<RegistroConexion>{RegistroConexion()} + registros;
        modModulo::NumeroConexiones = numero;
    }

    QTemporaryDir m_carpeta;
    QList<RegistroConexion> m_conexiones;
    quint8 m_numero = 0;
};

TEST(EncriptarTest, LaClaveSeRecorreDeUnoANueveYVuelveAUno)
{
    const QByteArray claveLetras = "ABCDEFGHIJ";
    const QByteArray texto(20, char(1));
    QByteArray esperado;
    // Here i % 9 chooses the key letter and the 1 is the text's own code: position 0 gives A + 1 =
    // B, position 8 gives I + 1 = J, and position 9 starts again at B. The tenth letter never
    // takes part, so changing it below makes no difference.
    for (int i = 0; i < texto.size(); ++i)
        esperado.append(char('A' + i % 9 + 1));
    EXPECT_EQ(Encriptar(texto, 1, claveLetras), esperado);

    const QByteArray variado = "contraseña larga de veinte";
    EXPECT_EQ(Encriptar(variado, 1, "ABCDEFGHIZ"), Encriptar(variado, 1, claveLetras));
}

TEST(EncriptarTest, ReglasDeVuelta)
{
    struct Caso
    {
        int texto;
        int clave;
        int modo;
        int esperado;
    };
    // Mode 1 adds the key's code and takes away 255 when the sum passes 255: 200 + 55 stays at
    // 255, 201 + 55 = 256 becomes 1, and 250 + 60 = 310 becomes 55. Mode 2 subtracts and adds 255
    // when the result is negative: 55 - 60 = -5 becomes 250, while 60 - 60 stays at 0.
    const Caso casos[] = {
        {200, 55, 1, 255}, {201, 55, 1, 1}, {250, 60, 1, 55},
        {55, 60, 2, 250},  {60, 60, 2, 0},  {0, 1, 2, 254},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << caso.texto << " con " << caso.clave << " modo " << caso.modo);
        const QByteArray claveCaso = char(caso.clave) + QByteArray("BCDEFGHIJ");
        EXPECT_EQ(Encriptar(Codigos({caso.texto}), caso.modo, claveCaso), Codigos({caso.esperado}));
    }
    // Code 255 doesn't survive the round trip: adding the key and taking away 255 leaves just the
    // key's code, and subtracting the key then gives 0.
    EXPECT_EQ(Encriptar(Encriptar(Codigos({255}), 1, clave), 2, clave), Codigos({0}));
}

TEST(EncriptarTest, ElModoDosDeshaceElUnoHasta254)
{
    QByteArray todos;
    // The list stops at 254 because 255 comes back as 0. The second key holds bytes above 127,
    // which would expose arithmetic done on signed characters.
    for (int codigo = 0; codigo <= 254; ++codigo)
        todos.append(char(codigo));
    const QByteArray claveAlta = Codigos({0xFF, 0xC8, 1, 0x80, 0x9D, 127, 34, 44, 13, 0xAA});
    for (const QByteArray& claveCaso : {clave, claveAlta}) {
        SCOPED_TRACE(claveCaso.toHex().toStdString());
        const QByteArray revuelto = Encriptar(todos, 1, claveCaso);
        EXPECT_EQ(revuelto.size(), todos.size());
        EXPECT_EQ(Encriptar(revuelto, 2, claveCaso), todos);
    }
}

TEST(EncriptarTest, ConClaveYTextoImprimiblesNadaDaLaVuelta)
{
    QByteArray imprimibles;
    for (int codigo = 32; codigo <= 126; ++codigo)
        imprimibles.append(char(codigo));
    for (const char c : Encriptar(imprimibles, 1, clave)) {
        // Without the cast, codes above 127 would be negative where char is signed. The limits are
        // the lowest and highest sums of printable characters, 32 + 32 = 64 and 126 + 126 = 252,
        // so 255 is never passed.
        const int codigo = static_cast<unsigned char>(c);
        EXPECT_GE(codigo, 64);
        EXPECT_LE(codigo, 252);
    }
}

TEST(EncriptarTest, TextoVacioModoDesconocidoYSinClaveDanVacio)
{
    EXPECT_TRUE(Encriptar(QByteArray(), 1, clave).isEmpty());
    EXPECT_TRUE(Encriptar(QByteArray(), 2, clave).isEmpty());
    // An unknown mode gives an empty result, not the text unchanged, and so does an empty key in
    // either mode.
    for (const int modo : {0, 3, -1}) {
        SCOPED_TRACE(modo);
        EXPECT_TRUE(Encriptar("secreto", modo, clave).isEmpty());
    }
    EXPECT_TRUE(Encriptar("secreto", 1, QByteArray()).isEmpty());
    EXPECT_TRUE(Encriptar("secreto", 2, QByteArray()).isEmpty());
}

TEST_F(EstacionCadenaTest, SinClaveExplicitaUsaLaDeLaInstalacionYAceptaElModoComoTexto)
{
    const QByteArray texto = "Año2024";
    // With no key given, Encriptar reads the one SetUp saved for the installation. The mode may
    // also come as text, and anything other than 1 or 2 counts as unknown.
    EXPECT_EQ(Encriptar(texto, 1), Encriptar(texto, 1, clave));
    EXPECT_EQ(Encriptar(texto, u"1"_s), Encriptar(texto, 1, clave));
    EXPECT_EQ(Encriptar(Encriptar(texto, 1, clave), u"2"_s), texto);
    for (const QString& modo : {u"0"_s, u"3"_s, u"x"_s, QString()}) {
        SCOPED_TRACE(modo);
        EXPECT_TRUE(Encriptar(texto, modo).isEmpty());
    }
}

TEST_F(EstacionCadenaTest, EjemploConContrasenaVacia)
{
    EXPECT_EQ(CadenaConexion(EjemploConexion(), u"5.1"_s, clave), cadenaEjemplo);
    EXPECT_EQ(CadenaConexion(EjemploConexion(), u"5.1"_s), cadenaEjemplo);
}

TEST_F(EstacionCadenaTest, ElConectorDelRegistroEligeElDriver)
{
    const QString driver351 = u"driver={MySQL ODBC 3.51 Driver};"_s;
    const QString driver51 = u"driver={MySQL ODBC 5.1 Driver};"_s;
    // What follows the driver is the same for both versions, so each case only has to put its own
    // driver in front.
    const QString resto = cadenaEjemplo.mid(driver51.size());
    struct Caso
    {
        std::optional<QString> version;
        QString driver;
    };
    // Only the exact text 3.51 selects the older driver; 3.5 and a missing setting both fall to
    // 5.1.
    const Caso casos[] = {
        {u"3.51"_s, driver351},
        {u"5.1"_s, driver51},
        {u"3.5"_s, driver51},
        {std::nullopt, driver51},
    };
    PonerConexiones({EjemploConexion()}, 1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.version.value_or(u"(sin valor)"_s));
        // The setting is either written or deleted in every round, so no case inherits the value
        // of the one before.
        if (caso.version)
            Registro().SaveSetting(u"Configuraciones"_s, u"VersionConector"_s, *caso.version);
        else
            Registro().DeleteSetting(u"Configuraciones"_s, u"VersionConector"_s);
        DialogosGuionados dialogos;
        EXPECT_EQ(clsConexion().LeerConexion(1), caso.driver + resto);
        EXPECT_TRUE(dialogos.Vistos().empty());
    }
}

TEST_F(EstacionCadenaTest, LaContrasenaSaleEnClaroYLosValoresRarosEntreLlaves)
{
    struct Caso
    {
        QString contrasena;
        QString parte;
    };
    // Braces are put around a value that contains a semicolon or a closing brace, starts with an
    // opening brace, or has a space at either end. Inside them a closing brace is doubled, so a}b
    // becomes {a}}b}. An inner space or an equals sign needs none.
    const Caso casos[] = {
        {u"p;w"_s, u";pwd={p;w};"_s},       {u"a}b"_s, u";pwd={a}}b};"_s},
        {u"{x"_s, u";pwd={{x};"_s},         {u" inicio"_s, u";pwd={ inicio};"_s},
        {u"final "_s, u";pwd={final };"_s}, {u"en medio"_s, u";pwd=en medio;"_s},
        {u"Año€"_s, u";pwd=Año€;"_s},       {u"a=b"_s, u";pwd=a=b;"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.contrasena);
        RegistroConexion registro = EjemploConexion();
        // The password is stored as Windows-1252 bytes passed through mode 1, so Año€ also checks
        // that the characters are decoded again after mode 2.
        registro.Contrasena = Encriptar(Windows1252::Codificar(caso.contrasena), 1, clave);
        EXPECT_TRUE(CadenaConexion(registro, u"5.1"_s, clave).contains(caso.parte));
    }

    RegistroConexion registro = EjemploConexion();
    // The server and the port follow the same brace rule as the password: {3306} starts with a
    // brace and ends with one to double, which gives {{3306}}}.
    registro.Servidor = u"srv;uno"_s;
    registro.Puerto = u"{3306}"_s;
    EXPECT_EQ(CadenaConexion(registro, u"3.51"_s, clave),
              u"driver={MySQL ODBC 3.51 Driver};server={srv;uno};uid=admin;pwd=;"
              "database=empresa1;connection=matriz;port={{3306}}}"_s);
}

TEST_F(EstacionCadenaTest, UnIndiceSinRegistroAvisaYDaVacio)
{
    RegistroConexion sobrante = EjemploConexion();
    sobrante.Codigo = u"003"_s;
    // A third record is still in the list but no longer counted.
    PonerConexiones({EjemploConexion(), EjemploConexion(), sobrante}, 2);
    // Index 0 is the filler and 3 is past the count, although a record sits there. 300 doesn't fit
    // in the quint8 that holds the count, so it must be compared without being narrowed.
    for (const qint16 indice : {qint16(0), qint16(-1), qint16(3), qint16(300)}) {
        SCOPED_TRACE(indice);
        DialogosGuionados dialogos{Respuesta::Aceptar};
        EXPECT_TRUE(clsConexion().LeerConexion(indice).isEmpty());
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        const DialogosGuionados::Visto& visto = dialogos.Vistos()[0];
        EXPECT_EQ(visto.texto,
                  u"Revise el archivo Beep2.dat, no se puede tener acceso a los "
                  "valores de conexión."_s);
        EXPECT_EQ(visto.titulo, u"Korvatel"_s);
        EXPECT_EQ(visto.icono, Icono::Ninguno);
        EXPECT_EQ(visto.botones, Botones::Aceptar);
        EXPECT_EQ(visto.tipo, DialogosGuionados::Tipo::Mensaje);
    }
    DialogosGuionados dialogos;
    EXPECT_EQ(clsConexion().LeerConexion(2), cadenaEjemplo);
    EXPECT_TRUE(dialogos.Vistos().empty());
}

TEST_F(EstacionCadenaTest, SinClaveDeInstalacionUnaContrasenaNoSePuedeLeer)
{
    RegistroConexion conContrasena = EjemploConexion();
    conContrasena.Contrasena = Encriptar("secreto", 1, clave);
    PonerConexiones({conContrasena, EjemploConexion()}, 2);
    EXPECT_TRUE(clsConexion().LeerConexion(1).contains(u";pwd=secreto;"_s));

    // Saving an empty key leaves the installation without one. Record 1 then can't give its
    // password, so it warns and returns nothing, while record 2 has an empty password, needs no
    // key, and still reads without a second dialog.
    ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(QByteArray()));
    DialogosGuionados dialogos{Respuesta::Aceptar};
    EXPECT_TRUE(clsConexion().LeerConexion(1).isEmpty());
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(clsConexion().LeerConexion(2), cadenaEjemplo);
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
}

} // namespace
