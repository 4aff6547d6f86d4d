// Usage: bench_corte_caja [COUNT]
// The closing wizard over 300 000 collections, 500 of them in the till's period, on the
// running test server: Siguiente clicked to page 1 shown, and the period's sums as the wizard
// runs them against the same statement on a bare Conexion. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bench/EntornoBench.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Sentencia.h"
#include "core/modModulo.h"
#include "sales/CorteCaja.h"
#include "sales/FrmCorteCaja.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Builds a large collections table in which a small open period sits at the end, then times three
// actions through the same Medir helper: the wizard's page change, the sums through CorteCaja, and
// the same sums on a separate connection. Each action is passed as a function that exits the
// program with 1 when its result is unusable, so no summary is printed over failed runs. The till,
// the first collection number and the exchange rate must agree between the seeded rows and the
// later calls. The query plan is printed last, to help explain the figures.
constexpr int cobros = 300000;
constexpr int delPeriodo = 500;

// Earlier periods of tills 1 to 4 in turn, then the open period's 500 of till 1.
bool Generar(Conexion& c)
{
    // 300 000 - 500 = 299 500 earlier rows, a quarter of them (74 875) from till 1. The till alone
    // is thus not enough to pick out the period; its first collection number is needed too.
    constexpr int anteriores = cobros - delPeriodo;
    // The || chain stops at the first failure. The open closing starts at collection 299 501,
    // where the second INSERT begins, and ANALYZE comes last so that the optimizer's statistics
    // describe the finished table.
    if (!c.Ejecutar(
            u"INSERT INTO cobro (No, Folio_cobro, Caja_cobro, Cantidad_cobro, "
            "Efectivo_cobro, Tarjeta_cobro, Dolar_cobro) SELECT seq, seq, "
            "CAST(1 + seq MOD 4 AS CHAR), 100, 120, 0, 0 FROM seq_1_to_%1"_s.arg(anteriores))
        || !c.Ejecutar(u"INSERT INTO cobro (No, Folio_cobro, Caja_cobro, Cantidad_cobro, "
                       "Efectivo_cobro, Tarjeta_cobro, Dolar_cobro) SELECT seq, seq, '1', 100, "
                       "50, 30, 1 FROM seq_%1_to_%2"_s.arg(anteriores + 1)
                           .arg(cobros))
        || !c.Ejecutar(u"DELETE FROM cortecaja"_s)
        || !c.Ejecutar(u"INSERT INTO cortecaja (Id, NumeroCaja, CorteRealizado, IdCobroInicial, "
                       "TipoCambio) VALUES (1, 1, 0, ?, 17.5)"_s,
                       {anteriores + 1})
        || !c.Ejecutar(u"ANALYZE TABLE cobro"_s)) {
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
        return false;
    }
    return true;
}

// The first run is kept apart from the median because it can include one-off costs, such as
// filling caches, that later runs do not pay.
struct Cifras
{
    double primera = 0, mediana = 0, maxima = 0;
};

// Calls paso the given number of times, timing each call as a whole, so whatever a caller puts in
// the function is counted. At least one call is needed, since front() and back() are read without
// a check.
Cifras Medir(int veces, const std::function<void()>& paso)
{
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        paso();
        ms.push_back(reloj.nsecsElapsed() / 1e6);
    }
    Cifras cifras;
    // Has to be taken before the sort, which loses the order of the runs.
    cifras.primera = ms.front();
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    // With the default 30 runs this averages the 15th and 16th times; an odd count takes the
    // middle one.
    cifras.mediana = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    cifras.maxima = ms.back();
    return cifras;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    // The wizard runs with these two permissions, set on the copied test user before the session
    // is created from it.
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.CorteCaja.Crear = 1;
    usuario.CorteCaja.Reimprimir = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    // Matches the till of the period's 500 collections and of the open closing, and is set before
    // the wizard is built.
    modModulo::Estacion.CajaEstacion = u"1"_s;

    // Siguiente to page 1 shown, then Atrás back for the next round.
    FrmCorteCaja ventana;
    ventana.show();
    QCoreApplication::processEvents();
    const Cifras pagina = Medir(veces, [&] {
        QTest::mouseClick(ventana.CmdSiguiente, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Confirms that the click led to page 1 and that the cash sales box was filled; an
        // unchanged page would give a meaninglessly short time.
        if (ventana.Paso != 1 || ventana.TxtVentaEfectivo->text().isEmpty())
            std::exit(1);
        ventana.repaint();
        QTest::mouseClick(ventana.CmdAtras, Qt::LeftButton);
    });

    // 299 501, the same number stored as IdCobroInicial in the open closing.
    const qint64 inicial = cobros - delPeriodo + 1;
    CorteCaja corte(*modModulo::Conexion);
    // Tests both outcomes that give no sums: a false return, and a call that succeeds but leaves
    // the optional empty.
    const Cifras programa = Medir(veces, [&] {
        std::optional<VentasPeriodo> ventas;
        if (!corte.Ventas(u"1"_s, inicial, 17.5, ventas) || !ventas)
            std::exit(1);
    });
    Conexion desnuda;
    desnuda.Abrir(bd.Cadena());
    // The values follow the order of the statement's markers: exchange rate, first collection,
    // till. Fetching one row is enough to check that the sums arrived.
    const Cifras bare = Medir(veces, [&] {
        auto consulta = desnuda.Consultar(CorteCaja::SentenciaVentas(), {17.5, inicial, u"1"_s});
        if (!consulta || !consulta->Siguiente())
            std::exit(1);
    });

    std::printf("%d collections, %d in the period, %d runs\n", cobros, delPeriodo, veces);
    std::printf("Siguiente to page 1 shown: first %.2f ms   median %.2f ms   max %.2f ms\n",
                pagina.primera, pagina.mediana, pagina.maxima);
    std::printf("period sums, wizard:       first %.3f ms   median %.3f ms   max %.3f ms\n",
                programa.primera, programa.mediana, programa.maxima);
    std::printf("period sums, bare Conexion: first %.3f ms   median %.3f ms   max %.3f ms\n",
                bare.primera, bare.mediana, bare.maxima);
    // Compares the cost through CorteCaja with that of the plain statement; 1 would mean no added
    // time.
    std::printf("ratio of medians: %.2f\n", programa.mediana / bare.mediana);
    // Explains the statement with the same values that were timed. Positions 3, 5 and 8 are the
    // type, key and rows columns of MariaDB's EXPLAIN output.
    auto plan =
        desnuda.Consultar(u"EXPLAIN "_s + CorteCaja::SentenciaVentas(), {17.5, inicial, u"1"_s});
    while (plan && plan->Siguiente())
        std::printf("EXPLAIN: type %s, key %s, rows %s\n", qPrintable(plan->Valor(3).toString()),
                    qPrintable(plan->Valor(5).toString()), qPrintable(plan->Valor(8).toString()));
    ventana.reject();
    return 0;
}
