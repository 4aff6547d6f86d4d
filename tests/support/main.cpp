#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/CarpetaEjecucion.h"
#include "core/EstiloPrograma.h"
#include "core/Idioma.h"
#include "core/Registro.h"
#include "core/db/ColumnaDesconocida.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QTemporaryDir> carpetaPrueba;

QString CarpetaDe(const char* nombre)
{
    return carpetaPrueba ? carpetaPrueba->filePath(QString::fromUtf8(nombre)) : QString();
}

// Before each test: a fresh program folder, registry file and shared state, so no test can
// reach a developer's settings, the build folder or what an earlier test left behind.
class EntornoPorPrueba : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        carpetaPrueba = std::make_unique<QTemporaryDir>();
        QDir().mkpath(CarpetaProgramaDePrueba());
        qputenv("KORVATEL_HOME", CarpetaProgramaDePrueba().toUtf8());
        Registro::UsarArchivo(ArchivoRegistroDePrueba());
        modModulo::Reiniciar();
        RegistroVentanas::Limpiar();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        modModulo::Reiniciar();
        RegistroVentanas::Limpiar();
        Registro::UsarArchivo(ArchivoRegistroDePrueba());
        carpetaPrueba.reset();
    }
};

// A typo in a column name must not read as NULL in a test.
void ColumnaDesconocidaEnPrueba(const QString& nombre)
{
    ADD_FAILURE() << "a result was asked for the unknown column \"" << nombre << "\"";
}

} // namespace

QString CarpetaProgramaDePrueba()
{
    return CarpetaDe("programa");
}

QString ArchivoRegistroDePrueba()
{
    return CarpetaDe("registro.ini");
}

int main(int argc, char** argv)
{
    // Window tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of the test program's own, whatever the developer's session has.
    QTemporaryDir carpetaEjecucion;
    UsarCarpetaEjecucion(carpetaEjecucion.path());
    PrepararIdiomaDelSistema();
    QApplication aplicacion(argc, argv);
    // Tests see the same locale, texts and style as the program, whatever the machine's.
    UsarIdiomaDelPrograma();
    UsarEstiloDelPrograma();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EntornoPorPrueba);
    InstalarAvisoColumnaDesconocida(&ColumnaDesconocidaEnPrueba);
    // A dialog no test scripted would wait for a click forever: it fails the test instead.
    DialogosGuionados noEsperados;
    return RUN_ALL_TESTS();
}
