// Usage: bench_estaciones NOTES SERVER_FOLDER...
// Twelve stations save NOTES cash-paid sale notes each (five shared products, stock applied),
// all at once, spread over the servers given (tools/db-server or tools/db-cluster node
// folders). Prints the saved notes per second and the units of work run again per 1 000
// saves.

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/EntornoBench.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "documents/cluster/EstacionesVenta.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NOTES SERVER_FOLDER...\n", argv[0]);
        return 2;
    }
    // The company database is made on the first server.
    qputenv("KORVATEL_SERVIDOR_PRUEBAS", argv[2]);
    EntornoBench<QCoreApplication> entorno(argc, argv);

    constexpr int estaciones = 12;
    const int notas = std::max(1, std::atoi(argv[1]));
    QStringList servidores;
    for (int i = 2; i < argc; ++i)
        servidores << QString::fromLocal8Bit(argv[i]);

    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return 1;
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion(bd);
    CorridaVentas corrida;
    c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1','Uno')"_s);
    for (int i = 1; i <= 5; ++i) {
        corrida.productos << u"P%1"_s.arg(i);
        c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,Existencias_producto,"
                   "Categoria_producto,Costo_promedio_producto,Iva_producto,Ieps_producto) "
                   "VALUES (?,?,1000000,'Producto',0,'0','0')"_s,
                   {corrida.productos.last(), corrida.productos.last()});
    }
    for (int n = 0; n < estaciones; ++n)
        corrida.cadenas << BaseDePrueba::CadenaPara(
            BaseDePrueba::LeerServidor(servidores[n % servidores.size()]), bd.Nombre());
    corrida.notasPorEstacion = notas;

    const ResultadoVentas r = GuardarNotasEnEstaciones(corrida);
    const int guardadas = r.Guardadas();
    std::printf("%d stations on %lld server(s): %d of %d notes saved in %.2f s, %.1f notes/s; "
                "%lld units of work run again, %.0f per 1000 saves\n",
                estaciones, static_cast<long long>(servidores.size()), guardadas,
                estaciones * notas, r.segundos, guardadas / r.segundos,
                static_cast<long long>(r.reintentos),
                guardadas ? 1000.0 * double(r.reintentos) / guardadas : 0.0);
    if (guardadas != estaciones * notas) {
        for (const NotaDeEstacion& nota : r.notas)
            if (nota.estado != ResultadoTransaccion::Estado::Confirmada) {
                std::fprintf(stderr, "station %d: %s\n", nota.estacion, qPrintable(nota.mensaje));
                break;
            }
        return 1;
    }
    return 0;
}
