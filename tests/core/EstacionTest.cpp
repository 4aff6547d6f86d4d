/*
 * Exercises the station's two text files, the connection list and the single line of station
 * values, from raw bytes to the shared values in modModulo and back. Lines are Windows-1252 text
 * with quoted strings and bare numbers, and LectorLinea takes them apart item by item. Connection
 * lists keep an unused slot at index 0, so records count from 1 and tests compare with mid(1) or
 * put an empty record in front. The fixture points modModulo at a temporary folder before each
 * test and puts the old paths and values back afterwards.
 */
#include <gtest/gtest.h>

#include "support/Archivos.h"
#include "support/EjemploConexion.h"

#include <QFile>
#include <QTemporaryDir>

#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/LectorLinea.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// The exact bytes EjemploConexion must produce: eight quoted texts, four bare numbers and CR LF. A
// change to the example record has to be made here too.
const QByteArray lineaEjemplo =
    "\"001\",\"Matriz\",\"empresa1\",\"servidor1\",\"admin\",\"\",\"matriz\",\"3306\",1,1,0,1\r\n";

// Windows-1252 bytes: N with tilde, the euro sign, and "ü".
const QByteArray lineaEstacion =
    "5,\"conservado\",\"1\",\"3\",27,\"Impresora Caja\",\"Cobros \xD1\",\"\",\"\x80 Compras\","
    "\"Exportaciones\",\"Facturas\",\"Pagos\",\"Reportes\",\"Ventas\",\"Mostrador g\xFC\"\r\n";

// The varied code tells records apart in comparisons, and the position decides which record
// becomes the current one.
RegistroConexion ConPosicion(const QString& codigo, quint8 posicion)
{
    RegistroConexion registro = EjemploConexion();
    registro.Codigo = codigo;
    registro.Posicion = posicion;
    return registro;
}

// Puts raw bytes on disk without going through the code under test, replacing what was there. A
// short write counts as a failure.
bool EscribirBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

// Owner read and write must both be set and no execute, group or other bit may be. The separate
// flags Qt reports for the current user are left out of the mask, so they do not affect the
// answer.
bool SoloDelDueno(const QString& ruta)
{
    const QFile::Permissions permisos = QFile::permissions(ruta);
    const QFile::Permissions otros = QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return permisos.testFlags(QFile::ReadOwner | QFile::WriteOwner) && !(permisos & otros);
}

// A folder for the station files; the station's shared values are put back afterwards.
class EstacionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_carpeta.isValid());
        // The old values have to be saved before the paths are redirected below, or TearDown would
        // restore paths into a folder that no longer exists.
        m_rutaEstacion = modModulo::RutaArchivoEstacion;
        m_rutaConexiones = modModulo::RutaArchivoConexiones;
        m_estacion = modModulo::Estacion;
        m_conexiones = modModulo::Conexiones;
        m_numero = modModulo::NumeroConexiones;
        m_actual = modModulo::ConexionActual;
        modModulo::RutaArchivoEstacion = Ruta(u"beep.dat"_s);
        modModulo::RutaArchivoConexiones = Ruta(u"beep2.dat"_s);
    }

    void TearDown() override
    {
        modModulo::RutaArchivoEstacion = m_rutaEstacion;
        modModulo::RutaArchivoConexiones = m_rutaConexiones;
        modModulo::Estacion = m_estacion;
        modModulo::Conexiones = m_conexiones;
        modModulo::NumeroConexiones = m_numero;
        modModulo::ConexionActual = m_actual;
    }

    QString Ruta(const QString& nombre) const { return m_carpeta.filePath(nombre); }

    // Writes the bytes to a scratch file and reads them back as a list. An unreadable file gives
    // an empty list, which the caller's count checks then report.
    ListaConexiones Cargar(const QByteArray& contenido)
    {
        const QString ruta = Ruta(u"lista.dat"_s);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // list.
        EXPECT_TRUE(EscribirBytes(ruta, contenido));
        return LeerArchivoConexiones(ruta).value_or(ListaConexiones());
    }

    // The folder and its files are removed when the fixture object is destroyed, after TearDown
    // has run. Each test gets a fixture of its own, so no files carry over.
    QTemporaryDir m_carpeta;
    QString m_rutaEstacion;
    QString m_rutaConexiones;
    ValoresEstacion m_estacion;
    QList<RegistroConexion> m_conexiones;
    quint8 m_numero = 0;
    quint8 m_actual = 0;
};

TEST_F(EstacionTest, ElEjemploSeEscribeYSeLeeByteAByte)
{
    const QString ruta = Ruta(u"beep2.dat"_s);
    ASSERT_TRUE(EscribirArchivoConexiones(ruta, {EjemploConexion()}));
    EXPECT_EQ(LeerArchivo(ruta), lineaEjemplo);

    const std::optional<ListaConexiones> lista = LeerArchivoConexiones(ruta);
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->NumeroConexiones, 1);
    EXPECT_EQ(lista->ConexionActual, 1);
    // One record gives a size of 2, because index 0 is the unused slot.
    ASSERT_EQ(lista->Conexiones.size(), 2);
    EXPECT_EQ(lista->Conexiones[1], EjemploConexion());
}

TEST_F(EstacionTest, LaContrasenaYLosAcentosVuelvenByteAByte)
{
    RegistroConexion registro = EjemploConexion();
    registro.Descripcion = u"Sucursal Núñez €"_s;
    // 0x7F and the codes Windows-1252 leaves undefined must survive as they are.
    registro.Contrasena = QByteArray("\x7F\x81\x8D\x8F\x90\x9D\x80\xA0\xFF");
    const QString ruta = Ruta(u"beep2.dat"_s);
    ASSERT_TRUE(EscribirArchivoConexiones(ruta, {registro}));
    ASSERT_TRUE(AgregarArchivoConexiones(ruta, registro));

    const QByteArray bytes = LeerArchivo(ruta);
    // The literal is split after \xF1 because a hex escape takes every hex digit that follows, and
    // the "e" of "ez" would become part of it.
    EXPECT_TRUE(bytes.contains("\"Sucursal N\xFA\xF1"
                               "ez \x80\""));
    EXPECT_TRUE(bytes.contains("\"" + registro.Contrasena + "\""));
    const std::optional<ListaConexiones> lista = LeerArchivoConexiones(ruta);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->NumeroConexiones, 2);
    for (int indice : {1, 2}) {
        SCOPED_TRACE(indice);
        EXPECT_EQ(lista->Conexiones[indice].Contrasena, registro.Contrasena);
        EXPECT_EQ(lista->Conexiones[indice], registro);
    }
    // Writing both records at once must give the same bytes as one write followed by an append.
    // mid(1) drops the unused slot, which would otherwise be written as a record.
    ASSERT_TRUE(EscribirArchivoConexiones(Ruta(u"copia.dat"_s), lista->Conexiones.mid(1)));
    EXPECT_EQ(LeerArchivo(Ruta(u"copia.dat"_s)), bytes);
}

TEST_F(EstacionTest, CadaRetornoDeCarroEsUnRegistro)
{
    // The second line has all its items but no carriage return at the end, so it is not counted as
    // a record.
    const QByteArray sinFin =
        lineaEjemplo + "\"002\",\"Sucursal\",\"b\",\"s\",\"u\",\"\",\"n\",\"1\",2,0,0,0";
    ListaConexiones lista = Cargar(sinFin);
    EXPECT_EQ(lista.NumeroConexiones, 1);
    EXPECT_EQ(lista.Conexiones.size(), 2);
    EXPECT_EQ(lista.Conexiones[1], EjemploConexion());

    // A line that lacks items reads them as empty, without taking the next line's.
    lista = Cargar("\"001\",\"Corta\"\r\n" + lineaEjemplo);
    ASSERT_EQ(lista.NumeroConexiones, 2);
    EXPECT_EQ(lista.Conexiones[1].Descripcion, u"Corta"_s);
    EXPECT_TRUE(lista.Conexiones[1].Puerto.isEmpty());
    EXPECT_EQ(lista.Conexiones[1].Posicion, 0);
    EXPECT_EQ(lista.Conexiones[2], EjemploConexion());
    // The short line has position 0, so the sample record after it, at position 1, becomes the
    // current one.
    EXPECT_EQ(lista.ConexionActual, 2);
}

TEST_F(EstacionTest, ElRegistroActualEsElUltimoEnPosicionUno)
{
    struct Caso
    {
        QList<quint8> posiciones;
        quint8 actual;
    };
    // The result is a record number counted from 1, not a position. In 2, 1, 3, 1 both the second
    // and the fourth record are at position 1 and the later one wins, giving 4. With no record at
    // position 1, as in 2, 3, the first record is taken.
    const Caso casos[] = {
        {{2, 1, 3, 1}, 4}, {{1, 2}, 1}, {{3, 1, 2}, 2}, {{2, 3}, 1}, {{0, 0, 0}, 1},
    };
    for (const Caso& caso : casos) {
        QList<RegistroConexion> registros;
        for (const quint8 posicion : caso.posiciones)
            registros.append(ConPosicion(u"%1"_s.arg(registros.size() + 1), posicion));
        SCOPED_TRACE(testing::Message()
                     << registros.size() << " registros, actual " << int(caso.actual));
        ASSERT_TRUE(EscribirArchivoConexiones(modModulo::RutaArchivoConexiones, registros));
        ASSERT_TRUE(CargarConexiones());
        EXPECT_EQ(modModulo::NumeroConexiones, registros.size());
        // Records stay in file order; loading does not sort them by position.
        EXPECT_EQ(modModulo::Conexiones.mid(1), registros);
        EXPECT_EQ(modModulo::ConexionActual, caso.actual);
    }
}

TEST_F(EstacionTest, UnaListaSinLineasDaUnRegistroVacio)
{
    // Without a carriage return no line counts, not even lines ended by a line feed alone.
    const QByteArray soloLf = "\"001\",\"Solo LF\"\n\"002\"\n";
    for (const QByteArray& contenido : {QByteArray(), soloLf}) {
        SCOPED_TRACE(contenido.toStdString());
        ASSERT_TRUE(EscribirBytes(modModulo::RutaArchivoConexiones, contenido));
        ASSERT_TRUE(CargarConexiones());
        // The count is 1 and not 0, so record 1 exists even for an empty file. The list below
        // therefore has two blank entries, the unused slot and that record.
        EXPECT_EQ(modModulo::NumeroConexiones, 1);
        EXPECT_EQ(modModulo::ConexionActual, 1);
        EXPECT_EQ(modModulo::Conexiones,
                  (QList<RegistroConexion>{RegistroConexion(), RegistroConexion()}));
    }
}

TEST_F(EstacionTest, UnArchivoQueFaltaSeInformaSinTocarNada)
{
    // Recognisable values are set first, so a failed load that reset or emptied the shared state
    // would show.
    modModulo::Estacion.CajaEstacion = u"7"_s;
    modModulo::Conexiones = {RegistroConexion(), EjemploConexion()};
    modModulo::NumeroConexiones = 1;
    modModulo::ConexionActual = 1;

    EXPECT_FALSE(LeerArchivoConexiones(Ruta(u"no-existe.dat"_s)));
    EXPECT_FALSE(LeerArchivoEstacion(Ruta(u"no-existe.dat"_s)));
    EXPECT_FALSE(CargarConexiones());
    EXPECT_FALSE(LeerEstacion());
    EXPECT_EQ(modModulo::Estacion.CajaEstacion, u"7"_s);
    EXPECT_EQ(modModulo::Conexiones,
              (QList<RegistroConexion>{RegistroConexion(), EjemploConexion()}));
}

TEST_F(EstacionTest, MasDe255LineasCarganSoloLasPrimeras255)
{
    QByteArray contenido;
    // Of the 256 records, the last alone is at position 1. It falls past the limit of 255, so it
    // must not be chosen, and the current record goes back to the first. LineasArchivo still
    // counts 256, which lets a caller see that lines were left out.
    for (int i = 1; i <= 256; ++i)
        contenido += LineaConexion(ConPosicion(u"%1"_s.arg(i), i == 256 ? 1 : 2));
    const ListaConexiones lista = Cargar(contenido);
    EXPECT_EQ(lista.LineasArchivo, 256);
    EXPECT_EQ(lista.NumeroConexiones, 255);
    ASSERT_EQ(lista.Conexiones.size(), 256);
    EXPECT_EQ(lista.Conexiones[255].Codigo, u"255"_s);
    EXPECT_EQ(lista.ConexionActual, 1);
}

TEST(LectorLineaTest, ReglasDeLectura)
{
    struct Caso
    {
        QByteArray linea;
        QStringList textos;
    };
    // Spaces before an item are skipped, but those after an unquoted one stay, so " x " gives "x
    // ". Text between a closing quote and the next comma is dropped. A quote left open runs on
    // over commas, and CR or LF outside quotes ends the line. Reading past the end gives empty
    // text.
    const Caso casos[] = {
        {"  \"a b\" , x ,\"c\"resto,d", {u"a b"_s, u"x "_s, u"c"_s, u"d"_s, QString()}},
        {"\"a,b\",\"c\"", {u"a,b"_s, u"c"_s, QString()}},
        {"\"sin cierre,x", {u"sin cierre,x"_s, QString()}},
        {",,\"\",", {QString(), QString(), QString(), QString(), QString()}},
        {"a\r\nb", {u"a"_s, QString()}},
        {"a\nb", {u"a"_s, QString()}},
        {"\"\x80\xD1\"", {u"€Ñ"_s}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linea.toStdString());
        LectorLinea lector(caso.linea);
        for (const QString& esperado : caso.textos)
            EXPECT_EQ(lector.Texto(), esperado);
    }

    // A number must be whole and from 0 to 255; otherwise it reads as 0, as 256, -1, 3x and 1.5
    // do. Quotes around it are accepted, so "12" gives 12. The line has nine items and the tenth
    // read, past its end, also gives 0.
    LectorLinea numeros("7, 255,256,-1,abc,\"12\",,3x,1.5");
    for (const int esperado : {7, 255, 0, 0, 0, 12, 0, 0, 0, 0}) {
        SCOPED_TRACE(esperado);
        EXPECT_EQ(numeros.Numero(), esperado);
    }
}

TEST_F(EstacionTest, ReescribirYAgregarDejanLaListaSoloAlDueno)
{
    const QString ruta = modModulo::RutaArchivoConexiones;
    ASSERT_TRUE(EscribirBytes(ruta, "viejo\r\n"));
    ASSERT_TRUE(QFile::setPermissions(
        ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // This record lies beyond NumeroConexiones, so saving must leave it out: records 1 to
    // NumeroConexiones are written, whatever the list's size.
    const RegistroConexion sobrante = ConPosicion(u"9"_s, 9);
    modModulo::Conexiones = {RegistroConexion(), ConPosicion(u"1"_s, 2), ConPosicion(u"2"_s, 1),
                             sobrante};
    modModulo::NumeroConexiones = 2;
    ASSERT_TRUE(GuardarConexiones());
    EXPECT_TRUE(SoloDelDueno(ruta));
    EXPECT_EQ(LeerArchivo(ruta),
              LineaConexion(modModulo::Conexiones[1]) + LineaConexion(modModulo::Conexiones[2]));

    const RegistroConexion nuevo = ConPosicion(u"3"_s, 3);
    // The append is checked by loading the file again, which replaces the shared list with what is
    // on disk.
    ASSERT_TRUE(AgregarConexion(nuevo));
    EXPECT_TRUE(SoloDelDueno(ruta));
    ASSERT_TRUE(CargarConexiones());
    EXPECT_EQ(modModulo::NumeroConexiones, 3);
    EXPECT_EQ(modModulo::Conexiones,
              (QList<RegistroConexion>{RegistroConexion(), ConPosicion(u"1"_s, 2),
                                       ConPosicion(u"2"_s, 1), nuevo}));
    EXPECT_EQ(modModulo::ConexionActual, 2);

    const QString nueva = Ruta(u"nueva.dat"_s);
    ASSERT_TRUE(AgregarArchivoConexiones(nueva, nuevo));
    EXPECT_TRUE(SoloDelDueno(nueva));
    // An empty list still creates a file, and with the same narrow permissions.
    ASSERT_TRUE(EscribirArchivoConexiones(Ruta(u"otra.dat"_s), {}));
    EXPECT_TRUE(SoloDelDueno(Ruta(u"otra.dat"_s)));
}

TEST_F(EstacionTest, ElArchivoDeEstacionVuelveByteAByte)
{
    ASSERT_TRUE(EscribirBytes(modModulo::RutaArchivoEstacion, lineaEstacion));
    ASSERT_TRUE(LeerEstacion());
    const ValoresEstacion& valores = modModulo::Estacion;
    EXPECT_EQ(valores.SegundosConexiones, 5);
    EXPECT_EQ(valores.ValorConservado, u"conservado"_s);
    EXPECT_EQ(valores.EstiloImpresion, u"1"_s);
    EXPECT_EQ(valores.CajaEstacion, u"3"_s);
    EXPECT_EQ(valores.CodigoCajon, 27);
    const std::array<QString, 10> impresoras = {
        u"Impresora Caja"_s, u"Cobros Ñ"_s, QString(),     u"€ Compras"_s, u"Exportaciones"_s,
        u"Facturas"_s,       u"Pagos"_s,    u"Reportes"_s, u"Ventas"_s,    u"Mostrador gü"_s,
    };
    EXPECT_EQ(valores.ImpresorasEstacion, impresoras);

    // Saving goes to another path, so the comparison cannot pass just because the original file
    // was left as it was.
    modModulo::RutaArchivoEstacion = Ruta(u"copia.dat"_s);
    ASSERT_TRUE(GuardarEstacion());
    EXPECT_EQ(LeerArchivo(modModulo::RutaArchivoEstacion), lineaEstacion);
    EXPECT_EQ(LineaEstacion(valores), lineaEstacion);
}

TEST_F(EstacionTest, UnaLineaDeEstacionCortaDejaElRestoVacio)
{
    const QString ruta = Ruta(u"corta.dat"_s);
    // 300 does not fit the 0 to 255 range, so the first value stays at its default. The second
    // line is ignored, and its 9 must not turn up in the result.
    ASSERT_TRUE(EscribirBytes(ruta, "300,\"x\"\r\n9,\"otra linea\"\r\n"));
    const std::optional<ValoresEstacion> valores = LeerArchivoEstacion(ruta);
    ASSERT_TRUE(valores);
    ValoresEstacion esperado;
    esperado.ValorConservado = u"x"_s;
    EXPECT_EQ(*valores, esperado);

    // An empty file gives default values, unlike a missing one, which gives no value at all.
    ASSERT_TRUE(EscribirBytes(ruta, QByteArray()));
    EXPECT_EQ(LeerArchivoEstacion(ruta), ValoresEstacion());
}

} // namespace
