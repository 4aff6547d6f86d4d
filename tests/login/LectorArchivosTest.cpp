/*
 * Tests a fingerprint reader backed by a folder. A template is built from four equal samples and
 * matches only those bytes, while files ending in .muestra go to a listener in name order and are
 * then removed. Each test has its own temporary folder, and samples stay on disk until `Iniciar`
 * has given a callback and `Revisar` looks for them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/LectorHuellasArchivos.h"

using namespace Qt::StringLiterals;

namespace {

void Escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    // A failed assertion leaves only this helper, not the calling test. The file closes on return,
    // so its bytes are on disk before the reader looks.
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(bytes);
}

TEST(LectorArchivosTest, UnaPlantillaSoloCoincideConSuMismoDedo)
{
    QTemporaryDir carpeta;
    const LectorHuellasArchivos lector(carpeta.path());
    const QByteArray dedo("minucias del indice derecho");
    const QByteArray plantilla = lector.CrearPlantilla(QList<QByteArray>(4, dedo));
    ASSERT_FALSE(plantilla.isEmpty());
    EXPECT_TRUE(lector.PlantillaValida(plantilla));
    EXPECT_EQ(lector.Verificar(dedo, plantilla), std::optional<bool>(true));
    EXPECT_EQ(lector.Verificar("otro dedo", plantilla), std::optional<bool>(false));
    // Bytes that are no template give no result, never a match.
    EXPECT_EQ(lector.Verificar(dedo, dedo), std::nullopt);
    EXPECT_EQ(lector.Verificar(dedo, plantilla.left(plantilla.size() - 1)), std::nullopt);

    // Each call breaks one condition: three samples instead of four, a fourth that differs, four
    // empty ones.
    EXPECT_TRUE(lector.CrearPlantilla(QList<QByteArray>(3, dedo)).isEmpty());
    EXPECT_TRUE(lector.CrearPlantilla({dedo, dedo, dedo, "otro"}).isEmpty());
    EXPECT_TRUE(lector.CrearPlantilla(QList<QByteArray>(4, QByteArray())).isEmpty());
}

TEST(LectorArchivosTest, CadaArchivoDeMuestraSeLeeUnaVezEnOrden)
{
    QTemporaryDir carpeta;
    const QDir dir(carpeta.path());
    Escribir(dir.filePath(u"2.muestra"_s), "segunda");
    Escribir(dir.filePath(u"1.muestra"_s), "primera");
    Escribir(dir.filePath(u"nota.txt"_s), "no es muestra");
    LectorHuellasArchivos lector(carpeta.path());
    QList<QByteArray> leidas;
    lector.Revisar(); // nobody listens yet: the samples wait
    EXPECT_TRUE(QFile::exists(dir.filePath(u"1.muestra"_s)));

    lector.Iniciar([&leidas](const QByteArray& muestra) { leidas.append(muestra); });
    lector.Revisar();
    // A second pass finds nothing new; a repeated delivery would make `leidas` longer than two.
    lector.Revisar();
    EXPECT_EQ(leidas, (QList<QByteArray>{"primera", "segunda"}));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"1.muestra"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"nota.txt"_s)));

    lector.Detener();
    Escribir(dir.filePath(u"3.muestra"_s), "tercera");
    lector.Revisar();
    EXPECT_EQ(leidas.size(), 2);
}

} // namespace
