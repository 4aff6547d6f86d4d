// Usage: bench_korvatel SERVER_FOLDER [benchmark flags]   (a folder of tools/db-server)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <QCoreApplication>

#include "bench/Comun.h"
#include "core/DialogosConsola.h"
#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// Prints the usual console report and, on the way, keeps each benchmark's median real time in
// `bench::Tiempos()`, where `main` finds it for the summary. The key is the bare function name,
// without arguments or repetition suffixes. The library reports a median only for repeated
// benchmarks, so one that ran once leaves no entry and its summary lines are skipped.
class Recolector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& corridas) override
    {
        for (const Run& r : corridas)
            if (r.aggregate_name == "median")
                bench::Tiempos()[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(corridas);
    }
};

// Prints our time over the other's: 30 against 20 gives 1.50, so above 1 means ours is slower.
// Both sides must be measured in the same time unit. The names are looked up with `count` first
// because `[]` would add a zero entry for a benchmark that a filter left out.
void Cociente(const char* titulo, const char* nuestro, const char* otro)
{
    auto& t = bench::Tiempos();
    if (t.count(nuestro) && t.count(otro))
        std::printf("%s: %.2f\n", titulo, t[nuestro] / t[otro]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    DialogosConsola dialogos;
    Dialogos::Instalar(&dialogos);
    // Repetitions of the benchmarks take turns, so a slow moment of the machine or the
    // server does not fall on one side of a ratio.
    std::vector<char*> argumentos(argv, argv + argc);
    char intercalar[] = "--benchmark_enable_random_interleaving=true";
    // Goes right after the program name, ahead of the caller's own flags, so a later value given
    // on the command line still wins.
    argumentos.insert(argumentos.begin() + 1, intercalar);
    int cuantos = int(argumentos.size());
    // Takes the flags it knows out of the array and lowers `cuantos`. With a folder and one
    // benchmark flag, four entries go in and two remain, which leaves the folder at `argv[1]`.
    // `argv` then points into `argumentos`, so the vector has to stay alive.
    benchmark::Initialize(&cuantos, argumentos.data());
    argc = cuantos;
    argv = argumentos.data();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_korvatel SERVER_FOLDER [benchmark flags]\n");
        return 2;
    }
    bench::Iniciar(QString::fromLocal8Bit(argv[1]));

    Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);
    std::printf("\n");
    Cociente("(a) insert 10000 rows, ours / mariadb client", "BM_InsertarOdbc",
             "BM_InsertarCliente");
    Cociente("(b) read 100000 rows, ours / mariadb client", "BM_LeerOdbc", "BM_LeerCliente");
    Cociente("EjecutarConsulta / bare, no audit row", "BM_ActualizarEjecutorSinAuditoria",
             "BM_ActualizarOdbc");
    Cociente("EjecutarConsulta / bare, with audit row", "BM_ActualizarEjecutorConAuditoria",
             "BM_ActualizarOdbc");
    Cociente("EjecutarEnTransaccion / BEGIN, UPDATE, COMMIT by hand", "BM_UnidadDeTrabajo",
             "BM_TransaccionAMano");
    auto& t = bench::Tiempos();
    // The least the audited ratio could be if the executor itself cost nothing: a bare UPDATE of 2
    // ms and an audit INSERT of 1 ms give 1.50.
    if (t.count("BM_InsertarAuditoriaOdbc") && t.count("BM_ActualizarOdbc"))
        std::printf("floor of the audited ratio (bare UPDATE + bare audit INSERT) / bare UPDATE: "
                    "%.2f\n",
                    (t["BM_ActualizarOdbc"] + t["BM_InsertarAuditoriaOdbc"])
                        / t["BM_ActualizarOdbc"]);

    // The medians are taken as milliseconds: 2000 ms for 4000 numbers is 2000 per second. The
    // figure in brackets is the gain from eight stations over one.
    if (t.count("BM_ControlUnaEstacion") && t.count("BM_ControlOchoEstaciones")) {
        // Each run takes 4 000 control numbers.
        const double una = 4000 / (t["BM_ControlUnaEstacion"] / 1000);
        const double ocho = 4000 / (t["BM_ControlOchoEstaciones"] / 1000);
        std::printf("control numbers per second: 1 station %.0f, 8 stations %.0f (%.2f x)\n", una,
                    ocho, ocho / una);
    }
    if (t.count("BM_AparteUnaEstacion") && t.count("BM_AparteOchoEstaciones")) {
        const double una = 4000 / (t["BM_AparteUnaEstacion"] / 1000);
        const double ocho = 4000 / (t["BM_AparteOchoEstaciones"] / 1000);
        std::printf("same units of work on a row per station: 1 station %.0f, 8 stations %.0f "
                    "(%.2f x, the machine's ceiling)\n",
                    una, ocho, ocho / una);
    }

    // A failed connection only leaves the databases behind. `IF EXISTS` covers runs whose filter
    // never created some of them.
    Conexion c;
    if (c.Abrir(bench::Cadena(QString()))) {
        c.Ejecutar(u"DROP DATABASE IF EXISTS bench_odbc"_s);
        c.Ejecutar(u"DROP DATABASE IF EXISTS bench_ejecutor"_s);
        c.Ejecutar(u"DROP DATABASE IF EXISTS bench_folios"_s);
    }
    benchmark::Shutdown();
    return 0;
}
