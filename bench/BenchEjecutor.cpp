// Per-statement cost of EjecutarConsulta against the bare ODBC layer, 10 000 single-row
// UPDATEs: on a table the audit skips, and on one it records (one INSERT more each).
// Cost of a unit of work: 2 000 EjecutarEnTransaccion of one UPDATE against BEGIN, UPDATE,
// COMMIT sent by hand on the same kind of connection.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/Comun.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// Sends the same kind of single-row statement through the bare connection and through
// EjecutarConsulta, and the same transaction by hand and through EjecutarEnTransaccion, so that
// the gap between two times is the cost of the layer on top. Whichever benchmark runs first builds
// the shared database in Preparar, before its timed loop, and the rest find it ready. The bare
// benchmarks open a connection of their own, while the two that go through Ejecutor install one in
// modModulo::Conexion, since EjecutarConsulta is given none.
constexpr int actualizaciones = 10000;
// An iteration of the transaction benchmarks is 2 000 units, not 10 000, so divide before
// comparing: 1 000 ms means 0.5 ms per transaction there, but 0.1 ms per statement in the others.
constexpr int unidades = 2000;
const QString base = u"bench_ejecutor"_s;

void Preparar()
{
    // The benchmarks call this at the start of every repetition, and the flag lets only the first
    // call in the process do the work. It can be set before that work because a failed CrearBase
    // ends the process, leaving no retry to allow for.
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    Conexion c;
    if (!bench::CrearBase(c, base))
        std::exit(1);
    c.Ejecutar(u"CREATE TABLE registroactividad (Documento varchar(10) default '', "
               "Actividad varchar(10) default '', Fecha datetime default NULL, "
               "Usuario varchar(15) default '', Observaciones text, "
               "Relacion_documento varchar(100) default '') DEFAULT CHARSET=utf8"_s);
    for (const QString& tabla : {u"dato"_s, u"cliente"_s}) {
        c.Ejecutar(
            u"CREATE TABLE %1 (id INT PRIMARY KEY, valor INT) DEFAULT CHARSET=utf8"_s.arg(tabla));
        // seq_1_to_10000 comes from MariaDB's Sequence engine and yields the numbers 1 to 10000,
        // so both tables hold every id the update loops ask for.
        c.Ejecutar(
            u"INSERT INTO %1 SELECT seq, 0 FROM seq_1_to_%2"_s.arg(tabla).arg(actualizaciones));
        // Warm the server's pages so the first benchmark does not pay for it.
        for (int i = 1; i <= actualizaciones; ++i)
            c.Ejecutar(u"UPDATE %1 SET valor=? WHERE id=?"_s.arg(tabla), {-1, i});
    }
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Usuario = u"bench"_s;
}

void BM_ActualizarOdbc(benchmark::State& estado)
{
    Preparar();
    Conexion c;
    c.Abrir(bench::Cadena(base));
    int vuelta = 0;
    for (auto _ : estado) {
        ++vuelta;
        for (int i = 1; i <= actualizaciones; ++i)
            if (!c.Ejecutar(u"UPDATE dato SET valor=? WHERE id=?"_s, {vuelta, i}))
                estado.SkipWithError("update failed");
    }
}

// The audit row alone, through the bare layer: what an audited statement cannot go below.
void BM_InsertarAuditoriaOdbc(benchmark::State& estado)
{
    Preparar();
    Conexion c;
    c.Abrir(bench::Cadena(base));
    // Nothing empties registroactividad between repetitions, so it grows by 10 000 rows each time,
    // to 90 000 after nine.
    for (auto _ : estado)
        for (int i = 1; i <= actualizaciones; ++i)
            if (!c.Ejecutar(u"INSERT INTO registroactividad (Documento, Actividad, Fecha, Usuario, "
                            "Observaciones, Relacion_documento) VALUES (?, ?, ?, ?, ?, ?)"_s,
                            {u"cliente"_s, u"Modificar"_s, u"2026/12/15 10:00:00"_s, u"bench"_s,
                             u"ACTUALIZAR cliente SET valor=1 WHERE id=%1"_s.arg(i),
                             u"id=%1"_s.arg(i)}))
                estado.SkipWithError("insert failed");
}

// Shared body of the two executor benchmarks: only the table name differs, so their difference is
// what the audit costs. Opening the connection and building the SQL text stay outside the timed
// loop.
void Ejecutor(benchmark::State& estado, const QString& tabla)
{
    Preparar();
    modModulo::CadenaConexion = bench::Cadena(base);
    modModulo::Conexion = std::make_unique<Conexion>();
    modModulo::Conexion->Abrir(modModulo::CadenaConexion);
    const QString sql = u"UPDATE %1 SET valor=? WHERE id=?"_s.arg(tabla);
    int vuelta = 0;
    for (auto _ : estado) {
        ++vuelta;
        for (int i = 1; i <= actualizaciones; ++i)
            if (!EjecutarConsulta(sql, {vuelta, i}))
                estado.SkipWithError("update failed");
    }
    modModulo::Conexion.reset();
}

void BM_ActualizarEjecutorSinAuditoria(benchmark::State& estado)
{
    Ejecutor(estado, u"dato"_s);
}

void BM_ActualizarEjecutorConAuditoria(benchmark::State& estado)
{
    Ejecutor(estado, u"cliente"_s);
}

void BM_TransaccionAMano(benchmark::State& estado)
{
    Preparar();
    Conexion c;
    c.Abrir(bench::Cadena(base));
    int vuelta = 0;
    for (auto _ : estado) {
        ++vuelta;
        // The || chain sends each step only when the one before it succeeded, so COMMIT never
        // follows a failed UPDATE.
        for (int i = 1; i <= unidades; ++i)
            if (!c.Ejecutar(u"BEGIN"_s)
                || !c.Ejecutar(u"UPDATE dato SET valor=? WHERE id=?"_s, {vuelta, i})
                || !c.Ejecutar(u"COMMIT"_s))
                estado.SkipWithError("transaction failed");
    }
}

void BM_UnidadDeTrabajo(benchmark::State& estado)
{
    Preparar();
    Conexion c;
    c.Abrir(bench::Cadena(base));
    int vuelta = 0;
    for (auto _ : estado) {
        ++vuelta;
        // The lambda hands back the statement's own success. It writes a fixed value to a fixed
        // id, so running it again would leave the same row.
        for (int i = 1; i <= unidades; ++i)
            if (!EjecutarEnTransaccion(c, [&] {
                    return c.Ejecutar(u"UPDATE dato SET valor=? WHERE id=?"_s, {vuelta, i});
                }))
                estado.SkipWithError("unit of work failed");
    }
}

} // namespace

// One iteration already holds thousands of statements, so it is fixed at one, and the nine
// repetitions give the median and spread. Real time is used because the client mostly waits for
// the server, which its own CPU time would not show.
BENCHMARK(BM_TransaccionAMano)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9);
BENCHMARK(BM_UnidadDeTrabajo)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9);
BENCHMARK(BM_ActualizarOdbc)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9);
BENCHMARK(BM_InsertarAuditoriaOdbc)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9);
BENCHMARK(BM_ActualizarEjecutorSinAuditoria)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9);
BENCHMARK(BM_ActualizarEjecutorConAuditoria)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9);
