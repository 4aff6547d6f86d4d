// Usage: bench_enviar_ventas [COUNT]
// Times sending 100 sale notes of 10 lines to a plant database on the same server (reading
// them, the plant's unit of work, the mark of the sent sales), the products and customers
// already in the plant, against the same header and line inserts sent by the mariadb client
// in one transaction. Prints both medians and their ratio.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "shell/EnvioVentas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Sends one list of sales to a plant database again and again, each time followed by the
// equivalent SQL script through the mariadb client, and compares the medians. Preparar fills both
// databases once, before the timing. Each run then reads the list from the local database, writes
// it to the plant in one transaction and marks the sales in the local one in a second. Both sides
// write to the same plant tables, which grow together from run to run.
constexpr int ventas = 100;
constexpr int lineas = 10;
const QString lista = u"foliosfactura_bench_001"_s;

// Runs one setup statement and, if it fails, prints its text with the server's message, so the
// callers only have to pass the false on.
bool Correr(Conexion& c, const QString& sql, const QVariantList& valores = {})
{
    if (c.Ejecutar(sql, valores))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(c.UltimoError().Mensaje));
    return false;
}

// Gives the plant the tables a sale is written to, then the same products and customers as the
// local database, and lastly creates the sales in the local one only. It returns at the first
// failure and undoes nothing.
bool Preparar(Conexion& local, Conexion& planta, const QString& baseLocal)
{
    // LIKE copies the columns and indexes but no rows, which is why products and customers are
    // inserted into both databases below. Naming the local database inside the plant's statement
    // works only while both are on the same server.
    for (const QString& tabla : {u"producto"_s, u"cliente"_s, u"condpago"_s})
        if (!Correr(planta, u"CREATE TABLE "_s + tabla + u" LIKE "_s + baseLocal + u"."_s + tabla))
            return false;
    if (!Correr(planta,
                u"CREATE TABLE distribucion (Folio_Distribucion int NOT NULL AUTO_INCREMENT "
                "PRIMARY KEY, Tipo_Distribucion int DEFAULT 0, Fecha_Distribucion datetime NULL, "
                "Cliente_Distribucion varchar(20) DEFAULT '', Nombre_Distribucion varchar(70) "
                "DEFAULT '', Total_Distribucion double DEFAULT 0, Folio_Requisicion int DEFAULT "
                "0, Fecha_Requisicion datetime NULL, Observaciones_Distribucion varchar(255) "
                "DEFAULT '') ENGINE=InnoDB DEFAULT CHARSET=utf8"_s)
        || !Correr(planta,
                   u"CREATE TABLE distribucionproducto (Id int NOT NULL AUTO_INCREMENT PRIMARY "
                   "KEY, Folios int DEFAULT 0, Producto varchar(15) DEFAULT '', Nombre_producto "
                   "varchar(70) DEFAULT '', Pedido double DEFAULT 0, Ajuste_Pedido double DEFAULT "
                   "0, Entrega double DEFAULT 0, Ajuste_Entrega double DEFAULT 0, Devolucion "
                   "double DEFAULT 0, Precio double DEFAULT 0, Verificador double DEFAULT 0, "
                   "Orden int DEFAULT 0) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s))
        return false;
    for (int i = 0; i < lineas; ++i)
        for (Conexion* c : {&local, &planta})
            if (!Correr(*c,
                        u"INSERT INTO producto (Codigo_producto, Nombre_producto) VALUES (?, ?)"_s,
                        {u"P%1"_s.arg(i), u"Producto %1"_s.arg(i)}))
                return false;
    for (int i = 0; i < 5; ++i)
        for (Conexion* c : {&local, &planta})
            if (!Correr(*c, u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES (?, ?)"_s,
                        {u"C%1"_s.arg(i), u"Cliente %1"_s.arg(i)}))
                return false;
    if (!Correr(local, u"CREATE TABLE "_s + lista + u" LIKE foliosfactura"_s))
        return false;
    // Sale v has folio Vv and customer C(v % 5), so V7 belongs to C2 and V100 to C0, and the five
    // customers get 20 sales each. Every sale is also entered in the list table, from which
    // EnvioVentas reads it.
    for (int v = 1; v <= ventas; ++v) {
        if (!Correr(local,
                    u"INSERT INTO documentoventa (No_Documento, Folio_Documento, "
                    "Nombre_Documento, Fecha_Documento, Fecha_Interes, No_cliente, NombreCliente, "
                    "Total_Documento, Observaciones_Documento) VALUES (?, ?, 'venta', "
                    "'2026-12-10 09:30:00', '2026-12-15', ?, ?, 100, 'nota')"_s,
                    {v, u"V%1"_s.arg(v), u"C%1"_s.arg(v % 5), u"Cliente %1"_s.arg(v % 5)})
            || !Correr(local, u"INSERT INTO "_s + lista + u" (Numero, Folio) VALUES (?, ?)"_s,
                       {v, u"V%1"_s.arg(v)}))
            return false;
        // Each sale carries all ten products, P0 to P9, one line apiece, which makes 1 000 lines
        // in total.
        for (int i = 0; i < lineas; ++i)
            if (!Correr(local,
                        u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, "
                        "Descripcion, Cantidad, Precio) VALUES (?, 'venta', ?, ?, 2, 10)"_s,
                        {u"V%1"_s.arg(v), u"P%1"_s.arg(i), u"Producto %1"_s.arg(i)}))
                return false;
    }
    return true;
}

// The same header and line inserts, one statement each, in one transaction.
QString Guion(int vez)
{
    QString sql = u"START TRANSACTION;\n"_s;
    for (int v = 1; v <= ventas; ++v) {
        // The header's id is kept in @f because each line insert generates an id of its own and
        // would change LAST_INSERT_ID(); all ten lines need the header's.
        sql += u"INSERT INTO distribucion (Tipo_Distribucion, Fecha_Distribucion, "
               "Cliente_Distribucion, Nombre_Distribucion, Total_Distribucion, Folio_Requisicion, "
               "Fecha_Requisicion, Observaciones_Distribucion) VALUES (11, '2026-12-10 09:30:00', "
               "'C%1', 'Cliente %1', 100, %2, '2026-12-05 09:30:00', 'ESP-nota');\n"
               "SET @f=LAST_INSERT_ID();\n"_s.arg(v % 5)
                   .arg(1000 + vez);
        for (int i = 0; i < lineas; ++i)
            sql += u"INSERT INTO distribucionproducto (Folios, Producto, Nombre_producto, Pedido, "
                   "Ajuste_Pedido, Entrega, Ajuste_Entrega, Devolucion, Precio, Verificador, "
                   "Orden) VALUES (@f, 'P%1', 'Producto %1', 2, 0, 0, 0, 0, 10, 0, 0);\n"_s.arg(i);
    }
    return sql + u"COMMIT;\n"_s;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QCoreApplication> entorno(argc, argv);

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    BaseDePrueba local(VersionActual);
    BaseDePrueba planta;
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return 1;
    SesionDePrueba sesion(local);
    Conexion& l = local.ConexionPrueba();
    Conexion& p = planta.ConexionPrueba();
    if (!Preparar(l, p, local.Nombre()))
        return 1;

    // Times in milliseconds, one entry per run in each list, the program's in the first and the
    // client's in the second.
    std::vector<double> nuestro, cliente;
    for (int vez = 0; vez < veces; ++vez) {
        QElapsedTimer reloj;
        reloj.start();
        // A new EnvioVentas each run reads the same list again, including sales that earlier runs
        // have marked. The size check ends the benchmark if fewer than 100 come back, since the
        // times would then no longer be for the same work.
        EnvioVentas envio(l, p);
        if (!envio.Leer(lista) || envio.Ventas().size() != ventas) {
            std::fprintf(stderr, "reading failed: %s\n", qPrintable(envio.Error().Mensaje));
            return 1;
        }
        // The plant's transaction goes first, and the sales are marked only once it has succeeded.
        // Otherwise its failed result is carried over into marcado, so the single test below
        // covers both steps.
        const ResultadoTransaccion enviado =
            EjecutarEnTransaccion(p, [&envio] { return envio.EscribirEnPlanta(); });
        const ResultadoTransaccion marcado = enviado
            ? EjecutarEnTransaccion(l, [&envio] { return envio.MarcarEnviadas(); })
            : enviado;
        nuestro.push_back(reloj.nsecsElapsed() / 1e6);
        if (!marcado) {
            std::fprintf(stderr, "send failed: %s\n", qPrintable(envio.Error().Mensaje));
            return 1;
        }

        // The script is composed before the clock restarts, so only the client's run is timed.
        const QString sql = Guion(vez);
        reloj.restart();
        if (!ClienteMariadb(sql, planta.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // A ratio above 1 means the program took longer: 60 ms against 40 ms prints 1.50.
    const double a = Mediana(nuestro), b = Mediana(cliente);
    std::printf("send of %d sales of %d lines to the plant: ours %.1f ms, mariadb client %.1f ms, "
                "ratio %.2f (%d runs)\n",
                ventas, lineas, a, b, a / b, veces);
    return 0;
}
