// Pictures named by company data: only a regular file within the bound is read, and nothing
// else (a FIFO, a device, a folder) can hold the station that reads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>

#include "core/imagenes/ImagenEmpresa.h"
#include "core/modModulo.h"
#include "core/salida/FrmCambio.h"
#include "support/ImagenesDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class ImagenEmpresaTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(imagenes.Preparar()); }
    void TearDown() override { modModulo::LogoImpresiones.clear(); }

    QString Ruta(const QString& nombre) const { return imagenes.carpeta.filePath(nombre); }

    ImagenesDePrueba imagenes;
};

TEST_F(ImagenEmpresaTest, SoloUnArchivoNormalDentroDelLimite)
{
    ASSERT_NO_FATAL_FAILURE(EscribirPng(Ruta(u"al-limite.png"_s), 4, 4, LimiteImagenEmpresa));
    ASSERT_TRUE(QFile::link(imagenes.tuberia, Ruta(u"enlace.png"_s)));
    ASSERT_TRUE(QFile::link(imagenes.normal, Ruta(u"a-normal.png"_s)));
    ASSERT_TRUE(QDir(imagenes.carpeta.path()).mkdir(u"carpeta.png"_s));
    const struct
    {
        const char* nombre;
        QString ruta;
        QSize tamano; // invalid: nothing read
    } casos[] = {
        {"normal", imagenes.normal, {8, 6}},
        {"enlace a uno normal", Ruta(u"a-normal.png"_s), {8, 6}},
        {"al límite", Ruta(u"al-limite.png"_s), {4, 4}},
        {"un byte de más", imagenes.grande, {}},
        {"FIFO", imagenes.tuberia, {}},
        {"enlace a la FIFO", Ruta(u"enlace.png"_s), {}},
        {"dispositivo", u"/dev/zero"_s, {}},
        {"carpeta", Ruta(u"carpeta.png"_s), {}},
        {"no existe", Ruta(u"no-existe.png"_s), {}},
        {"sin ruta", QString(), {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QElapsedTimer reloj;
        reloj.start();
        const QImage imagen = LeerImagenEmpresa(caso.ruta);
        EXPECT_LT(reloj.elapsed(), 1000);
        EXPECT_EQ(imagen.size(), caso.tamano.isValid() ? caso.tamano : QSize(0, 0));
    }
}

// The change display shows the printouts' logo: one that names a FIFO opens it at once,
// without the logo.
TEST_F(ImagenEmpresaTest, LaPantallaDeCambioNoEsperaAlLogo)
{
    for (const QString& ruta : {imagenes.tuberia, imagenes.normal}) {
        SCOPED_TRACE(ruta.toStdString());
        modModulo::LogoImpresiones = ruta;
        QElapsedTimer reloj;
        reloj.start();
        FrmCambio cambio;
        EXPECT_LT(reloj.elapsed(), 1000);
        const auto* logo = cambio.findChild<QLabel*>(u"imgLogo"_s);
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->pixmap().isNull(), ruta == imagenes.tuberia);
    }
}

} // namespace
