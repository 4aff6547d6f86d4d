// Our ODBC layer against the mariadb command-line client, on the same server and data:
//   (a) 10 000 INSERTs through one prepared statement in one transaction;
//   (b) reading 100 000 rows of 5 columns.
// Usage: bench_odbc SERVER_FOLDER (a folder started by tools/db-server)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include "db/Conexion.h"
#include "db/Sentencia.h"
#include "db/Transaccion.h"

using namespace Qt::StringLiterals;

namespace {

QString carpetaServidor;
QString cadena;
constexpr int filasInsertar = 10000;
constexpr int filasLeer = 100000;

QString Leer(const QString& clave)
{
    QFile archivo(carpetaServidor + u"/conexion.txt"_s);
    archivo.open(QIODevice::ReadOnly);
    for (const QByteArray& linea : archivo.readAll().split('\n'))
        if (linea.startsWith(clave.toUtf8() + '='))
            return QString::fromUtf8(linea.mid(clave.size() + 1)).trimmed();
    return {};
}

bool Cliente(const QString& sql, const QString& base)
{
    QProcess proceso;
    QStringList argumentos{u"--defaults-extra-file="_s + carpetaServidor + u"/cliente.cnf"_s,
                           u"--batch"_s};
    if (!base.isEmpty())
        argumentos << base;
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.start(u"mariadb"_s, argumentos);
    proceso.write(sql.toUtf8());
    proceso.closeWriteChannel();
    proceso.waitForFinished(-1);
    return proceso.exitCode() == 0;
}

void Preparar()
{
    Conexion c;
    if (!c.Abrir(cadena + u";connection=bench;port="_s + Leer(u"puerto"_s))) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(c.UltimoError().Mensaje));
        std::exit(1);
    }
    c.Ejecutar(u"DROP DATABASE IF EXISTS bench_odbc"_s);
    c.Ejecutar(u"CREATE DATABASE bench_odbc"_s);
    c.Ejecutar(u"USE bench_odbc"_s);
    c.Ejecutar(u"CREATE TABLE bench_odbc.insertada (id INT PRIMARY KEY, nombre VARCHAR(60), "
               "importe DECIMAL(18,6), fecha DATE, nota VARCHAR(100)) DEFAULT CHARSET=utf8"_s);
    c.Ejecutar(u"CREATE TABLE bench_odbc.leida (id INT PRIMARY KEY, nombre VARCHAR(60), "
               "importe DECIMAL(18,6), fecha DATE, nota VARCHAR(100)) DEFAULT CHARSET=utf8"_s);
    c.Ejecutar(u"INSERT INTO bench_odbc.leida SELECT seq, CONCAT('Producto número ', seq), "
               "seq * 1.25, DATE_ADD('2020-01-01', INTERVAL seq % 2000 DAY), "
               "CONCAT('Descripción ñ ', seq) FROM seq_1_to_%1"_s.arg(filasLeer));
}

QString CadenaBase()
{
    return cadena + u"bench_odbc;connection=bench;port="_s + Leer(u"puerto"_s);
}

void BM_InsertarOdbc(benchmark::State& estado)
{
    Conexion c;
    c.Abrir(CadenaBase());
    for (auto _ : estado) {
        c.Ejecutar(u"TRUNCATE insertada"_s);
        Transaccion t(c);
        auto insertar = c.Preparar(u"INSERT INTO insertada VALUES (?,?,?,?,?)"_s);
        const QDate fecha(2026, 12, 15);
        for (int i = 1; i <= filasInsertar; ++i)
            if (!insertar->Ejecutar({i, u"Producto número %1"_s.arg(i), i * 1.25, fecha,
                                     u"Descripción ñ"_s}))
                estado.SkipWithError("insert failed");
        t.Confirmar();
    }
}

QString textoInsertar;

void BM_InsertarCliente(benchmark::State& estado)
{
    if (textoInsertar.isEmpty()) {
        textoInsertar = u"TRUNCATE insertada;\nSTART TRANSACTION;\n"_s;
        for (int i = 1; i <= filasInsertar; ++i)
            textoInsertar += u"INSERT INTO insertada VALUES (%1,'Producto número %1',%2,"
                             "'2026-12-15','Descripción ñ');\n"_s.arg(i).arg(i * 1.25);
        textoInsertar += u"COMMIT;\n"_s;
    }
    for (auto _ : estado)
        if (!Cliente(textoInsertar, u"bench_odbc"_s))
            estado.SkipWithError("client failed");
}

void BM_LeerOdbc(benchmark::State& estado)
{
    Conexion c;
    c.Abrir(CadenaBase());
    for (auto _ : estado) {
        auto rs = c.Consultar(u"SELECT id, nombre, importe, fecha, nota FROM leida"_s);
        int filas = 0;
        while (rs->Siguiente())
            ++filas;
        if (filas != filasLeer)
            estado.SkipWithError("wrong row count");
    }
}

void BM_LeerCliente(benchmark::State& estado)
{
    for (auto _ : estado)
        if (!Cliente(u"SELECT id, nombre, importe, fecha, nota FROM leida;"_s, u"bench_odbc"_s))
            estado.SkipWithError("client failed");
}

class Recolector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> tiempos;
    void ReportRuns(const std::vector<Run>& corridas) override
    {
        for (const Run& r : corridas)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                tiempos[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(corridas);
    }
};

} // namespace

BENCHMARK(BM_InsertarOdbc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_InsertarCliente)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_LeerOdbc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(BM_LeerCliente)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_odbc SERVER_FOLDER [benchmark flags]\n");
        return 2;
    }
    carpetaServidor = QString::fromLocal8Bit(argv[1]);
    cadena = u"driver={MySQL ODBC 5.1 Driver};server=127.0.0.1;uid="_s + Leer(u"usuario"_s)
        + u";pwd="_s + Leer(u"contrasena"_s) + u";database="_s;
    Preparar();

    Recolector recolector;
    benchmark::RunSpecifiedBenchmarks(&recolector);
    auto cociente = [&](const char* nuestro, const char* cliente) {
        return recolector.tiempos[nuestro] / recolector.tiempos[cliente];
    };
    std::printf("\n(a) insert 10000, ours / client: %.2f\n", cociente("BM_InsertarOdbc", "BM_InsertarCliente"));
    std::printf("(b) read 100000, ours / client:   %.2f\n", cociente("BM_LeerOdbc", "BM_LeerCliente"));
    Conexion c;
    if (c.Abrir(CadenaBase()))
        c.Ejecutar(u"DROP DATABASE bench_odbc"_s);
    benchmark::Shutdown();
    return 0;
}
