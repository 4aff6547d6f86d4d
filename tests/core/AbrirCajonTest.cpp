/*
 * Checks the path of a drawer opening: SecuenciaCajon turns the station's code into bytes,
 * InterpretarDestino turns the setting into a port or a queue, and EnviarCrudo or AbrirCajon
 * delivers the bytes. The first two tests look at the parts alone. The fixture tests then set the
 * printer and the code and call AbrirCajon against a plain file, a test terminal and a test print
 * queue. The table casosCajon serves both the sequence test and the file test, so a change to a
 * sequence is made there once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/salida/AbrirCajon.h"
#include "core/salida/SalidaCruda.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/ColaDePrueba.h"
#include "support/PuertoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray Hex(const char* texto)
{
    // fromHex skips characters that are not hex digits, so the table may set the line end apart
    // with a space.
    return QByteArray::fromHex(texto);
}

// The drawer sequences as the station's device table gives them, port side.
struct CasoCajon
{
    int codigo;
    const char* puerto;    // hex, line end included
    const char* impresora; // hex, what a printer queue's raw job holds
};

// The two columns part at code 11, where the queue gets no line end, and from 18 to 22, where the
// queue gets another sequence or is the only one to get any. An empty text means that nothing is
// sent. Code 255 is the largest that fits the quint8 field of the station.
const CasoCajon casosCajon[] = {
    {0, "", ""},
    {1, "1b70006464 0d0a", "1b70006464 0d0a"},
    {2, "1b70306464 0d0a", "1b70306464 0d0a"},
    {5, "1b70003cf0 0d0a", "1b70003cf0 0d0a"},
    {7, "1c70010030 0d0a", "1c70010030 0d0a"},
    {9, "1b000820 0d0a", "1b000820 0d0a"},
    {11, "1b7030 0d0a", "1b7030"},
    {14, "1b700008201b69 0d0a", "1b700008201b69 0d0a"},
    {16, "1a1b4afa1d5601 0d0a", "1a1b4afa1d5601 0d0a"},
    {17, "5b5b 0d0a", "5b5b 0d0a"},
    {18, "1b70006400 0d0a", "1b700019fa 0d0a"},
    {19, "1b700028a8 0d0a", "1b700019fa 0d0a"},
    {20, "", "1b700019fa 0d0a"},
    {21, "", "1b70 0d0a"},
    {22, "", "1b70 0d0a"},
    {23, "", ""},
    {255, "", ""},
};

TEST(SecuenciaCajonTest, CadaCodigoASuDispositivo)
{
    for (const CasoCajon& caso : casosCajon) {
        SCOPED_TRACE(caso.codigo);
        // Both sides go through toHex, so a mismatch prints as readable digits and the spacing of
        // the table does not count.
        EXPECT_EQ(SecuenciaCajon(caso.codigo, false).toHex(), Hex(caso.puerto).toHex());
        EXPECT_EQ(SecuenciaCajon(caso.codigo, true).toHex(), Hex(caso.impresora).toHex());
    }
}

// Without a mapping the device number is one less than the port's, so COM12 is /dev/ttyS11. Names
// are matched by case, which makes com1 a queue. Port numbers out of range, paths, spaces and a
// leading dash are refused with an empty device.
TEST(SalidaCrudaTest, SoloPuertosMapeadosOColasDeImpresion)
{
    struct Caso
    {
        QString ajuste;
        DestinoCrudo::Tipo tipo;
        QString dispositivo;
    };
    const Caso casos[] = {
        {u"COM1"_s, DestinoCrudo::Tipo::Puerto, u"/dev/ttyS0"_s},
        {u"COM12"_s, DestinoCrudo::Tipo::Puerto, u"/dev/ttyS11"_s},
        {u"LPT1"_s, DestinoCrudo::Tipo::Puerto, u"/dev/lp0"_s},
        {u"LPT9"_s, DestinoCrudo::Tipo::Puerto, u"/dev/lp8"_s},
        {u"Caja_Tickets"_s, DestinoCrudo::Tipo::Cola, u"Caja_Tickets"_s},
        {u"com1"_s, DestinoCrudo::Tipo::Cola, u"com1"_s},
        {u"LPT10"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u"COM0"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u"COM100"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u"/etc/passwd"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u"../COM1"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u"Mi Impresora"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u"-oraw"_s, DestinoCrudo::Tipo::Invalido, QString()},
        {u""_s, DestinoCrudo::Tipo::Invalido, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.ajuste);
        const DestinoCrudo destino = InterpretarDestino(caso.ajuste);
        EXPECT_EQ(destino.tipo, caso.tipo);
        EXPECT_EQ(destino.dispositivo, caso.dispositivo);
    }
    // The device table maps a port elsewhere.
    Registro().SaveSetting(u"Puertos"_s, u"COM3"_s, u"/dev/ttyUSB0"_s);
    EXPECT_EQ(InterpretarDestino(u"COM3"_s).dispositivo, u"/dev/ttyUSB0"_s);
    // Not a port, not a queue: never opened, whatever exists at that path.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"cajon"_s);
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    EXPECT_EQ(EnviarCrudo(ruta, "x"), ResultadoCrudo::NoSePuedeAbrir);
    // The file was created empty, so a size of 0 proves that the refused call wrote nothing to it.
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    // A mapped device that is missing is not created.
    Registro().SaveSetting(u"Puertos"_s, u"LPT2"_s, carpeta.filePath(u"falta"_s));
    EXPECT_EQ(EnviarCrudo(u"LPT2"_s, "x"), ResultadoCrudo::NoSePuedeAbrir);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath(u"falta"_s)));
}

class AbrirCajonTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(carpeta.isValid()); }

    void Impresora(const QString& valor)
    {
        // The old row is deleted first, so a second call within one test replaces the setting.
        // CargarDatos has to follow the write to read it again.
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM dato WHERE Dato='ImpresoraCajon'"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('ImpresoraCajon', '%1')"_s.arg(valor)});
        CargarDatos();
    }

    QByteArray Leer(const QString& ruta) const
    {
        QFile archivo(ruta);
        // A file that cannot be opened reads as empty, the same as one with nothing written to it.
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    }

    QTemporaryDir carpeta;
    PuertoDePrueba puerto;
    // Declared before sesion, which is built from it and so must also be destroyed first.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
};

TEST_F(AbrirCajonTest, LptEscribeLaSecuenciaDeCadaCodigo)
{
    const QString lpt = carpeta.filePath(u"lp0"_s);
    Registro().SaveSetting(u"Puertos"_s, u"LPT1"_s, lpt);
    Impresora(u"LPT1"_s);
    for (const CasoCajon& caso : casosCajon) {
        SCOPED_TRACE(caso.codigo);
        QFile archivo(lpt);
        // The file must exist beforehand, as a missing device is not created, and emptying it
        // keeps the bytes of the previous code out of the comparison.
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archivo.close();
        modModulo::Estacion.CodigoCajon = static_cast<quint8>(caso.codigo);
        AbrirCajon();
        EXPECT_EQ(Leer(lpt).toHex(), Hex(caso.puerto).toHex());
    }
}

TEST_F(AbrirCajonTest, ComAUnaTerminalEnCrudo)
{
    // A fatal assertion inside Iniciar would return from that helper alone; this wrapper ends the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(puerto.Iniciar(2));
    Impresora(u"COM2"_s);
    for (int codigo : {1, 16, 19, 20}) {
        SCOPED_TRACE(codigo);
        modModulo::Estacion.CodigoCajon = static_cast<quint8>(codigo);
        AbrirCajon();
        // The expected bytes come from SecuenciaCajon itself, which the table test pins down, so
        // this test is about the transport alone.
        const QByteArray esperado = SecuenciaCajon(codigo, false);
        // Raw: 0D 0A arrive as sent, 1A and bytes above 7F untouched; code 20 writes nothing.
        EXPECT_EQ(puerto.Leer(esperado.size()).toHex(), esperado.toHex());
    }
}

TEST_F(AbrirCajonTest, ColaDeImpresionRecibeUnTrabajoCrudo)
{
    const ColaDePrueba cola;
    Impresora(u"Caja"_s);
    // The order fixes the job numbers below: 21 is job 0, 11 is job 1 and 18 is job 2.
    for (int codigo : {21, 11, 18}) {
        SCOPED_TRACE(codigo);
        modModulo::Estacion.CodigoCajon = static_cast<quint8>(codigo);
        AbrirCajon();
    }
    ASSERT_EQ(cola.Trabajos(), 3);
    EXPECT_EQ(cola.Trabajo(0).toHex(), Hex("1b700d0a").toHex());
    EXPECT_EQ(cola.Trabajo(1).toHex(), Hex("1b7030").toHex());
    EXPECT_EQ(cola.Trabajo(2).toHex(), Hex("1b700019fa0d0a").toHex());
    EXPECT_EQ(cola.Argumentos(0), "-d\nCaja\n-o\nraw\n");

    // No sequence, no job; code 0 or an empty setting send nothing.
    modModulo::Estacion.CodigoCajon = 30;
    AbrirCajon();
    modModulo::Estacion.CodigoCajon = 0;
    AbrirCajon();
    // Code 1 does have a sequence, so here it is the empty setting that stops the job.
    modModulo::Estacion.CodigoCajon = 1;
    Impresora(QString());
    AbrirCajon();
    // Lower case is a queue name, and no such queue takes the job: silently nothing.
    Impresora(u"com1"_s);
    AbrirCajon();
    EXPECT_EQ(cola.Trabajos(), 3);
    // AbrirCajon gives no sign of the failure; the direct call shows the result behind it.
    EXPECT_EQ(EnviarCrudo(u"com1"_s, "x"), ResultadoCrudo::NoSePuedeAbrir);
}

} // namespace
