// Usage: bench_nueva_venta [TIMES]
// The next counter sale: from a saved sale's window asking for a new one until the fresh
// window is set up for the next scan, against opening a new document window of type "venta"
// until it is shown and its events have run. Offscreen Qt, on the running test server.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/RegistroDocumentos.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/RegistroVentas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The top-level window of type `Ventana` other than `salvo`, once `lista` says it is.
template <typename Ventana, typename Lista> Ventana* Esperar(const QWidget* salvo, Lista lista)
{
    // The wait is counted in event passes, not in time, so a window that never becomes ready ends
    // in a null return instead of a hang. The callers test for it.
    for (int vuelta = 0; vuelta < 100000; ++vuelta) {
        QApplication::processEvents();
        for (QWidget* ventana : QApplication::topLevelWidgets())
            if (auto* nueva = qobject_cast<Ventana*>(ventana);
                nueva && nueva != salvo && nueva->isVisible() && lista(*nueva))
                return nueva;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // atoi gives 0 for text that is no number, so both "0" and "abc" are raised to 1 run; no
    // argument means 30.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    BaseDePrueba bd(VersionActual);
    // Assertions that fail outside a running test land in the ad hoc result, so this is where a
    // failed BaseDePrueba shows up. It is tested first, and the INSERT is not tried on a database
    // that was not set up.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !bd.ConexionPrueba().Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) "
                                         "VALUES ('000', 'Mostrador')"_s))
        return 1;
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    RegistrarVentanasVentas();
    RegistrarVentanasDocumentos();

    std::vector<double> mostrador;
    std::vector<double> documento;
    for (int i = 0; i < veces; ++i) {
        modModulo::EstadoDialogo = 0;
        auto* vieja = new FrmVentasMostrador(*modModulo::Conexion);
        // The window is made with new and no pointer here owns it; closing it is what frees it.
        vieja->setAttribute(Qt::WA_DeleteOnClose);
        vieja->show();
        // The same condition serves twice: the old window must meet it before the clock starts,
        // and the new one must meet it to stop the clock.
        const auto lista = [](FrmVentasMostrador& v) { return v.Estado().VentanaIniciada == 1; };
        while (!lista(*vieja))
            QApplication::processEvents();
        QElapsedTimer reloj;
        reloj.start();
        vieja->NuevaVenta();
        FrmVentasMostrador* nueva = Esperar<FrmVentasMostrador>(vieja, lista);
        mostrador.push_back(reloj.nsecsElapsed() / 1e6);
        if (!nueva) {
            std::fprintf(stderr, "no new sale window\n");
            return 1;
        }
        // Esperar leaves out a single window, so a sale window still visible from this round could
        // be taken for the next round's new one.
        nueva->close();
        QApplication::processEvents();

        modModulo::EstadoDialogo = 0;
        // The document type travels through this global, so it is set before Abrir builds the
        // window.
        modModulo::ParametroDialogo1 = u"venta"_s;
        ++modModulo::DocumentosAbiertos;
        reloj.restart();
        RegistroVentanas::Abrir(u"FrmDocumentos"_s);
        // Nothing is left out and any FrmDocumentos is accepted, so being visible is enough. The
        // event pass that follows still counts in the sample.
        FrmDocumentos* abierta =
            Esperar<FrmDocumentos>(nullptr, [](FrmDocumentos&) { return true; });
        QApplication::processEvents();
        documento.push_back(reloj.nsecsElapsed() / 1e6);
        if (!abierta) {
            std::fprintf(stderr, "no document window\n");
            return 1;
        }
        abierta->close();
        QApplication::processEvents();
    }
    // The ratio is sale over document: medians of 40 and 80 ms print 0.50, and below 1 the counter
    // sale is the faster.
    const double a = Mediana(mostrador), b = Mediana(documento);
    std::printf("next counter sale %.1f ms, new sale-note window %.1f ms (medians of %d); "
                "ratio %.2f\n",
                a, b, veces, a / b);
    return 0;
}
