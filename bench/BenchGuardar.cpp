// Usage: bench_guardar [COUNT]
// Times saving a new 50-line sale note with stock and immediate payment in one unit of work,
// against the same minimal statements (header, 50 lines, stock, collection) sent by the
// mariadb client in one transaction, on the running test server. Prints both medians and
// their ratio.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Medidas.h"
#include "bench/EntornoBench.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "documents/GuardarDocumento.h"
#include "documents/cluster/EstacionesVenta.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Each round of main saves two equivalent notes one after the other: first the program's own save,
// from a working set just written to documentoaux, then a script handed to the mariadb client.
// Both use the same database and the same products, and lineas sets the size of both, so the ratio
// compares equal amounts of work. Filling the working set and building the script text happen
// outside the clock. A failure on either side ends the run without printing a result.
constexpr int lineas = 50;

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QCoreApplication> entorno(argc, argv);

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return 1;
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion(bd);
    c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente) VALUES ('C1')"_s);
    // The stock is far larger than the run can use: the script takes 2 units of each product per
    // round, which is 40 over the default 20 rounds.
    for (int i = 0; i < lineas; ++i)
        c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                   "Existencias_producto, Categoria_producto, Iva_producto, Ieps_producto) "
                   "VALUES (?, ?, 1000000, 'Producto', '16', '0')"_s,
                   {u"P%1"_s.arg(i), u"P%1"_s.arg(i)});

    // For comparison only: the lines table has no key by folio, so each save's delete of the
    // folio's old lines scans (and locks) the whole table.
    if (std::getenv("BENCH_INDICE"))
        c.Ejecutar(u"ALTER TABLE documentodescripcion ADD KEY (Folio, Documento)"_s);
    std::vector<double> nuestro, cliente;
    for (int vez = 0; vez < veces; ++vez) {
        // A new working set number for each round, starting at 100; the lines inserted next carry
        // it in FolioTabla, which ties them to the note built from the same number.
        const QString set = QString::number(100 + vez);
        for (int i = 0; i < lineas; ++i)
            c.Ejecutar(u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, Importe, "
                       "FolioTabla, DocumentoTabla) VALUES (?, ?, 2, 10, 20, ?, 'venta')"_s,
                       {u"P%1"_s.arg(i), u"P%1"_s.arg(i), set.toLongLong()});
        // The 500 matches the amount the script below writes to cobro. The script's total of 1160
        // is 50 lines of 20, or 1000, plus 16 percent tax.
        const DocumentoEnCaja d = NotaPagada(set, 500);
        QElapsedTimer reloj;
        reloj.start();
        std::vector<std::pair<int, double>> marcas;
        const ResultadoGuardado r = GuardarDocumento(c).Guardar(
            d.documento, d.respuestas, [&](int hechos, int, const QString&) {
                // Only stores the step and its time, so that reporting progress adds little to the
                // save being measured.
                marcas.emplace_back(hechos, reloj.nsecsElapsed() / 1e6);
            });
        if (std::getenv("BENCH_MARCAS"))
            for (const auto& [hechos, ms] : marcas)
                std::fprintf(stderr, "%d at %.1f ms\n", hechos, ms);
        nuestro.push_back(reloj.nsecsElapsed() / 1e6);
        if (!r.Guardado()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(r.mensaje));
            return 1;
        }

        // arg replaces every %1 in the text, so round 3 gives control number 93 and folio 'Z3',
        // different from those of the other rounds.
        QString sql = u"START TRANSACTION;\n"
                      "INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
                      "Nombre_Documento, No_cliente, Total_Documento) VALUES (9%1, 'Z%1', "
                      "'venta', 'C1', 1160);\n"_s.arg(vez);
        QStringList filas;
        for (int i = 0; i < lineas; ++i)
            filas << u"('Z%1', 'venta', 'P%2', 'P%2', 2, 10)"_s.arg(vez).arg(i);
        sql += u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
               "Cantidad, Precio) VALUES "_s
            + filas.join(u',') + u";\n"_s;
        // One UPDATE per line, as separate statements within the script's transaction.
        for (int i = 0; i < lineas; ++i)
            sql += u"UPDATE producto SET Existencias_producto=Existencias_producto-2 "
                   "WHERE Codigo_producto='P%1';\n"_s.arg(i);
        sql += u"INSERT INTO cobro VALUES (DEFAULT, 'Z%1', NOW(), 'PRUEBA', 500, '9%1', 500, 0, "
               "0, 0, 0, 0, '1');\nCOMMIT;\n"_s.arg(vez);
        // Restarted only now, when the script is complete, so that building its text is not
        // counted against the client.
        reloj.restart();
        if (!ClienteMariadb(sql, bd.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    const double a = Mediana(nuestro), b = Mediana(cliente);
    std::printf("save of a %d-line sale note with payment: ours %.1f ms, mariadb client %.1f ms, "
                "ratio %.2f (%d runs)\n",
                lineas, a, b, a / b, veces);
    return 0;
}
