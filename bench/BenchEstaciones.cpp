// Usage: bench_estaciones [--historia] NOTES SERVER_FOLDER...
// Twelve stations save NOTES cash-paid sale notes each (five shared products, stock applied),
// all at once, spread over the servers given (tools/db-server or tools/db-cluster node
// folders): first through the program's save, then as the floor, the least a correct save
// sends (PisoVentas.h), each on a fresh company database. Prints for each the saved notes per
// second and the transactions run again per 1 000 saves, then the program's rate over the
// floor's. With --historia the same runs follow on databases loaded with a year's history
// (200 000 notes, 1 000 000 lines, their collections), and the history's rates are also given
// over the empty database's. Exits non-zero unless every note of every run was saved.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/EntornoBench.h"
#include "bench/HistoriaVentas.h"
#include "bench/PisoVentas.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "documents/cluster/EstacionesVenta.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int estaciones = 12;
constexpr int notasHistoria = 200000;
constexpr double existencias = 1000000;

struct Corrida
{
    QStringList servidores;
    int notas = 0;
    bool historia = false;
};

// Notes saved per second, and whether every note was.
struct Tasa
{
    double porSegundo = 0;
    bool completa = false;
};

void Imprimir(const char* quien, const Corrida& corrida, int guardadas, double segundos,
              qint64 reintentos, const char* reintentados)
{
    std::printf("  %s: %d stations on %lld server(s): %d of %d notes saved in %.2f s, "
                "%.1f notes/s; %lld %s, %.0f per 1000 saves\n",
                quien, estaciones, static_cast<long long>(corrida.servidores.size()), guardadas,
                estaciones * corrida.notas, segundos, guardadas / segundos,
                static_cast<long long>(reintentos), reintentados,
                guardadas ? 1000.0 * double(reintentos) / guardadas : 0.0);
    std::fflush(stdout);
}

// A fresh company database as the stations need it: the customer, the products with their
// stock, and with `historia` the year of sales before the run.
bool Preparar(BaseDePrueba& bd, const Corrida& corrida, CorridaVentas& ventas)
{
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return false;
    Conexion& c = bd.ConexionPrueba();
    bool bien =
        c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1','Uno')"_s);
    for (int i = 1; bien && i <= 5; ++i) {
        ventas.productos << u"P%1"_s.arg(i);
        bien = c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                          "Existencias_producto,Categoria_producto,Costo_promedio_producto,"
                          "Iva_producto,Ieps_producto) VALUES (?,?,?,'Producto',0,'0','0')"_s,
                          {ventas.productos.last(), ventas.productos.last(), existencias});
    }
    if (bien && corrida.historia) {
        QElapsedTimer reloj;
        reloj.start();
        bien = CargarHistoriaVentas(c, notasHistoria, ventas.productos);
        if (bien)
            std::printf("  (%d notes of history loaded in %.1f s)\n", notasHistoria,
                        reloj.nsecsElapsed() / 1e9);
    }
    if (!bien) {
        std::fprintf(stderr, "setting up the database failed: %s\n",
                     qPrintable(c.UltimoError().Mensaje));
        return false;
    }
    for (int n = 0; n < estaciones; ++n)
        ventas.cadenas << BaseDePrueba::CadenaPara(
            BaseDePrueba::LeerServidor(corrida.servidores[n % corrida.servidores.size()]),
            bd.Nombre());
    ventas.notasPorEstacion = corrida.notas;
    return true;
}

Tasa Programa(const Corrida& corrida)
{
    BaseDePrueba bd(VersionActual);
    CorridaVentas ventas;
    if (!Preparar(bd, corrida, ventas))
        return {};
    SesionDePrueba sesion(bd);
    const ResultadoVentas r = GuardarNotasEnEstaciones(ventas);
    const int guardadas = r.Guardadas();
    Imprimir("program", corrida, guardadas, r.segundos, r.reintentos, "units of work run again");
    if (guardadas != estaciones * corrida.notas) {
        for (const NotaDeEstacion& nota : r.notas)
            if (nota.estado != ResultadoTransaccion::Estado::Confirmada) {
                std::fprintf(stderr, "station %d: %s\n", nota.estacion, qPrintable(nota.mensaje));
                break;
            }
    }
    return {guardadas / r.segundos, guardadas == estaciones * corrida.notas};
}

Tasa Piso(const Corrida& corrida)
{
    BaseDePrueba bd(VersionActual);
    CorridaVentas ventas;
    if (!Preparar(bd, corrida, ventas))
        return {};
    Conexion& c = bd.ConexionPrueba();
    if (!PrepararPiso(c)) {
        std::fprintf(stderr, "setting up the floor failed: %s\n",
                     qPrintable(c.UltimoError().Mensaje));
        return {};
    }
    const ConteoVentas antes = ContarVentas(c, ventas.productos);
    const ResultadoPiso r = GuardarNotasMinimas(ventas, corrida.servidores.size() > 1);
    Imprimir("floor", corrida, r.guardadas, r.segundos, r.reintentos, "transactions sent again");
    const Tasa tasa{r.guardadas / r.segundos, r.error.isEmpty()};
    if (!tasa.completa) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return tasa;
    }
    // A floor that lost a row would be no floor.
    const QString mal =
        ComprobarPiso(antes, ContarVentas(c, ventas.productos), r, int(ventas.productos.size()));
    if (!mal.isEmpty()) {
        std::fprintf(stderr, "the floor's rows are wrong: %s\n", qPrintable(mal));
        return {};
    }
    return tasa;
}

// `a` over `b`, said to count only the notes saved when a run did not save them all.
void Cociente(const char* que, const Tasa& a, const Tasa& b)
{
    if (a.porSegundo > 0 && b.porSegundo > 0)
        std::printf("  %s: %.3f%s\n", que, a.porSegundo / b.porSegundo,
                    a.completa && b.completa ? "" : " (of the notes saved: not all were)");
}

struct Tasas
{
    Tasa programa, piso;

    bool Completas() const { return programa.completa && piso.completa; }
};

Tasas Medir(const Corrida& corrida)
{
    Tasas t;
    t.programa = Programa(corrida);
    t.piso = Piso(corrida);
    Cociente("program/floor", t.programa, t.piso);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    Corrida corrida;
    int primero = 1;
    if (argc > 1 && std::strcmp(argv[1], "--historia") == 0) {
        corrida.historia = true;
        ++primero;
    }
    if (argc < primero + 2) {
        std::fprintf(stderr, "usage: %s [--historia] NOTES SERVER_FOLDER...\n", argv[0]);
        return 2;
    }
    // The company databases are made on the first server.
    qputenv("KORVATEL_SERVIDOR_PRUEBAS", argv[primero + 1]);
    EntornoBench<QCoreApplication> entorno(argc, argv);

    corrida.notas = std::max(1, std::atoi(argv[primero]));
    for (int i = primero + 1; i < argc; ++i)
        corrida.servidores << QString::fromLocal8Bit(argv[i]);

    if (!corrida.historia)
        return Medir(corrida).Completas() ? 0 : 1;
    corrida.historia = false;
    std::printf("empty database:\n");
    const Tasas vacia = Medir(corrida);
    corrida.historia = true;
    std::printf("a year's history:\n");
    const Tasas llena = Medir(corrida);
    Cociente("program on the history / on the empty database", llena.programa, vacia.programa);
    Cociente("floor on the history / on the empty database", llena.piso, vacia.piso);
    return vacia.Completas() && llena.Completas() ? 0 : 1;
}
