// Our ODBC layer against the mariadb command-line client, on the same server and data:
// (a) 10 000 INSERTs through one prepared statement in one transaction;
// (b) reading 100 000 rows of 5 columns.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/Comun.h"
#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"
#include "core/db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int filasInsertar = 10000;
constexpr int filasLeer = 100000;
const QString base = u"bench_odbc"_s;

void Preparar()
{
    // The benchmark library calls each function again for every repetition, and all four functions
    // call Preparar. The flag lets the first call build the tables and the rest reuse them.
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    Conexion c;
    if (!bench::CrearBase(c, base))
        std::exit(1);
    const QString columnas = u"(id INT PRIMARY KEY, nombre VARCHAR(60), importe DECIMAL(18,6), "
                             "fecha DATE, nota VARCHAR(100)) DEFAULT CHARSET=utf8"_s;
    c.Ejecutar(u"CREATE TABLE insertada "_s + columnas);
    c.Ejecutar(u"CREATE TABLE leida "_s + columnas);
    // The server generates the rows itself, so no data crosses the connection. Row 3 gets importe
    // 3.75 and fecha 2020-01-04.
    c.Ejecutar(u"INSERT INTO leida SELECT seq, CONCAT('Producto número ', seq), seq * 1.25, "
               "DATE_ADD('2020-01-01', INTERVAL seq % 2000 DAY), "
               "CONCAT('Descripción ñ ', seq) FROM seq_1_to_%1"_s.arg(filasLeer));
}

void BM_InsertarOdbc(benchmark::State& estado)
{
    Preparar();
    Conexion c;
    c.Abrir(bench::Cadena(base));
    const QDate fecha(2026, 12, 15);
    for (auto _ : estado) {
        // Each pass inserts ids 1 to 10000 again, which the primary key would refuse without this.
        // TRUNCATE commits implicitly in MariaDB, so it runs before the transaction opens.
        c.Ejecutar(u"TRUNCATE insertada"_s);
        Transaccion t(c);
        // Preparing is inside the timed loop but happens once per pass; the 10 000 executions send
        // new values only.
        auto insertar = c.Preparar(u"INSERT INTO insertada VALUES (?,?,?,?,?)"_s);
        for (int i = 1; i <= filasInsertar; ++i)
            if (!insertar->Ejecutar(
                    {i, u"Producto número %1"_s.arg(i), i * 1.25, fecha, u"Descripción ñ"_s}))
                estado.SkipWithError("insert failed");
        // The commit belongs to the measured work, as COMMIT does in the client's script.
        t.Confirmar();
    }
}

void BM_InsertarCliente(benchmark::State& estado)
{
    Preparar();
    // The script is built before the timed loop, so formatting 10 000 statements costs the client
    // nothing. Row 3 reads (3,'Producto número 3',3.75,...), since arg(i) fills both %1 marks.
    QString texto = u"TRUNCATE insertada;\nSTART TRANSACTION;\n"_s;
    for (int i = 1; i <= filasInsertar; ++i)
        texto += u"INSERT INTO insertada VALUES (%1,'Producto número %1',%2,'2026-12-15',"
                 "'Descripción ñ');\n"_s.arg(i)
                     .arg(i * 1.25);
    texto += u"COMMIT;\n"_s;
    for (auto _ : estado)
        if (!bench::Cliente(texto, base))
            estado.SkipWithError("client failed");
}

void BM_LeerOdbc(benchmark::State& estado)
{
    Preparar();
    Conexion c;
    c.Abrir(bench::Cadena(base));
    for (auto _ : estado) {
        auto rs = c.Consultar(u"SELECT id, nombre, importe, fecha, nota FROM leida"_s);
        int filas = 0;
        while (rs->Siguiente())
            ++filas;
        // A read that stops early would look fast, so a wrong count marks the run as failed.
        if (filas != filasLeer)
            estado.SkipWithError("wrong row count");
    }
}

void BM_LeerCliente(benchmark::State& estado)
{
    Preparar();
    for (auto _ : estado)
        if (!bench::Cliente(u"SELECT id, nombre, importe, fecha, nota FROM leida;"_s, base))
            estado.SkipWithError("client failed");
}

} // namespace

// Real time is used because the server's work is not in this process's CPU time. Three repetitions
// of three iterations make nine passes for each benchmark.
BENCHMARK(BM_InsertarOdbc)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_InsertarCliente)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_LeerOdbc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_LeerCliente)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);
