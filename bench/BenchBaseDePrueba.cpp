// Usage: bench_base_prueba [COUNT]
// Times a fresh current-schema database as a test gets it (BaseDePrueba(VersionActual)) on the
// running test server (KORVATEL_SERVIDOR_PRUEBAS, else the build's servidor-pruebas).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/DialogosConsola.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

bool Fallo()
{
    return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed();
}

void Informar(const char* que, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double mediana = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("%-28s median %7.1f ms   max %7.1f ms   (%zu runs)\n", que, mediana, ms.back(), n);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    DialogosConsola dialogos;
    Dialogos::Instalar(&dialogos);
    // Building the template runs the upgrade steps: keep them off any real settings.
    QTemporaryDir carpeta;
    qputenv("KORVATEL_HOME", carpeta.path().toUtf8());
    Registro::UsarArchivo(carpeta.filePath(u"registro.ini"_s));

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    {
        BaseDePrueba primera(VersionActual); // the template, when the server has none yet
        if (Fallo() || primera.Version() != VersionActual) {
            std::fprintf(stderr, "no current-schema test database\n");
            return 1;
        }
    }
    std::vector<double> crear;
    std::vector<double> quitar;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        auto bd = std::make_unique<BaseDePrueba>(VersionActual);
        crear.push_back(double(reloj.nsecsElapsed()) / 1e6);
        if (Fallo() || bd->Version() != VersionActual) {
            std::fprintf(stderr, "run %d: the copy is not a current-schema database\n", i + 1);
            return 1;
        }
        reloj.restart();
        bd.reset();
        quitar.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    Informar("fresh current-schema db", crear);
    Informar("dropping it after the test", quitar);
    return 0;
}
