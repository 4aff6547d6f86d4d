// Control numbers per second, each taken in a unit of work of its own, by one station and by
// eight stations at once (one connection each). They all serialise on one row, but only while
// the server runs the statement that moves it, so eight stations should come near what the
// machine gives eight stations that share nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/Comun.h"
#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/TablaNumeracion.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int numeros = 4000;
const QString base = u"bench_folios"_s;

void Preparar()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    Conexion c;
    if (!bench::CrearBase(c, base) || !CrearTablaNumeracion(c)
        || !c.Ejecutar(u"CREATE TABLE dato (Dato varchar(50) NOT NULL PRIMARY KEY, Valor text, "
                       "Descripcion text) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s)
        || !c.Ejecutar(u"CREATE TABLE registroactividad (Documento varchar(10) default '', "
                       "Actividad varchar(10) default '', Fecha datetime default NULL, "
                       "Usuario varchar(15) default '', Observaciones text, "
                       "Relacion_documento varchar(100) default '') DEFAULT CHARSET=utf8"_s))
        std::exit(1);
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Usuario = u"bench"_s;
}

// Each station takes one number in `trabajo`, `numeros` / stations times.
void Estaciones(benchmark::State& estado,
                const std::function<bool(Conexion&, int estacion)>& trabajo)
{
    Preparar();
    const int estaciones = int(estado.range(0));
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int i = 0; i < estaciones; ++i) {
        conexiones.push_back(std::make_unique<Conexion>());
        if (!conexiones.back()->Abrir(bench::Cadena(base))) {
            estado.SkipWithError("cannot connect");
            return;
        }
    }
    // Warm: the rows exist and every connection has prepared its statements.
    for (int e = 0; e < estaciones; ++e)
        trabajo(*conexiones[e], e);

    for (auto _ : estado) {
        std::atomic<int> fallas{0};
        std::vector<std::thread> hilos;
        for (int e = 0; e < estaciones; ++e)
            hilos.emplace_back([&, e] {
                for (int i = 0; i < numeros / estaciones; ++i)
                    if (!trabajo(*conexiones[e], e))
                        ++fallas;
            });
        for (std::thread& hilo : hilos)
            hilo.join();
        if (fallas > 0)
            estado.SkipWithError("a control number failed");
    }
    estado.counters["numeros_por_s"] =
        benchmark::Counter(double(numeros), benchmark::Counter::kIsIterationInvariantRate);
}

bool TomarControl(Conexion& conexion, int)
{
    return !clsObtenerFolios(conexion).ControlDelDocumento().isEmpty();
}

// The same statements with nothing shared: each station counts on a row of its own. What
// the machine allows eight stations at most, whatever the numbering does.
bool ContarAparte(Conexion& conexion, int estacion)
{
    const QString clave = u"Cuenta%1"_s.arg(estacion);
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs,
                          u"UPDATE dato SET Valor=LAST_INSERT_ID(Valor+1) WHERE Dato=?"_s, {clave}))
        return false;
    if (rs.FilasAfectadas() == 0)
        return EjecutarConsulta(conexion, rs, u"INSERT INTO dato VALUES (?, '1', '')"_s, {clave});
    return conexion.ConsultarEscalar(u"SELECT LAST_INSERT_ID()"_s).Leido();
}

void BM_ControlUnaEstacion(benchmark::State& estado)
{
    Estaciones(estado, TomarControl);
}

void BM_ControlOchoEstaciones(benchmark::State& estado)
{
    Estaciones(estado, TomarControl);
}

void BM_AparteUnaEstacion(benchmark::State& estado)
{
    Estaciones(estado, ContarAparte);
}

void BM_AparteOchoEstaciones(benchmark::State& estado)
{
    Estaciones(estado, ContarAparte);
}

} // namespace

BENCHMARK(BM_ControlUnaEstacion)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_ControlOchoEstaciones)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_AparteUnaEstacion)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_AparteOchoEstaciones)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
