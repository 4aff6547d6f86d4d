// Usage: bench_guardar_venta [COUNT]
// Times saving a 30-line counter sale paid in cash on a 100 000-product catalogue, COUNT
// sales (50 by default): the counter sale's unit of work against the document save of the same
// sale note and against the same minimal statements (header, 30 lines, stock, collection) sent
// by the mariadb client in one transaction, on the running test server. Prints the medians
// and both ratios.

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
#include "core/modModulo.h"
#include "documents/GuardarDocumento.h"
#include "documents/cluster/EstacionesVenta.h"
#include "sales/GuardadoVenta.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Each round of main saves the same 30 lines in three ways: as a counter sale, as a sale note and
// as a script for the mariadb client. The first two each take a fresh working set number and fill
// it through llenar, so no set is saved twice. All three move the stock of the same products,
// spread across the catalogue. Filling the sets and building the script stay outside the clock.
// Any failed save ends the run; the ratios are only printed and do not change the exit code.
constexpr int lineas = 30;
constexpr int productos = 100000;

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QCoreApplication> entorno(argc, argv);

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return 1;
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion(bd);
    // C1 is the customer the script's note is made out to; '000' is the one the counter sale names
    // in empresaIntacta.
    c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Puntos) VALUES ('C1', 0), ('000', 0)"_s);
    // The recursion starts at 0 and stops once i reaches productos - 1, which gives P0 to P99999,
    // exactly 100000 rows.
    c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, Existencias_producto, "
               "Categoria_producto, Iva_producto, Ieps_producto) "
               "WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "SELECT CONCAT('P', i), CONCAT('Producto ', i), 1000000, 'Producto', '16', '0' "
               "FROM n"_s,
               {productos - 1});

    std::vector<double> venta, nota, cliente;
    int set = 100;
    // Multiplying by 3301 spreads the lines over the catalogue; the last is P95729. With more than
    // 31 lines the codes would run past P99999. The lines add up to 30 x 20 = 600, and 16 percent
    // tax makes the 696 used as payment below, so a change in lineas must change that amount too.
    const auto llenar = [&](int conjunto) {
        for (int i = 0; i < lineas; ++i)
            c.Ejecutar(u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, "
                       "Importe, Puntos, FolioTabla, DocumentoTabla) "
                       "VALUES (?, ?, 2, 10, 20, 1, ?, 'venta')"_s,
                       {u"P%1"_s.arg(i * 3301), u"P%1"_s.arg(i * 3301), conjunto});
    };
    for (int vez = 0; vez < veces; ++vez) {
        // The two saves take turns at going first, so neither always finds the other's
        // pages warm.
        const auto guardarVenta = [&]() -> bool {
            // The counter sale: its points, the walk-in customer left alone, stock mode 0.
            llenar(++set);
            const DocumentoEnCaja d = NotaPagada(QString::number(set), 696);
            RespuestasGuardado r = d.respuestas;
            r.conPuntos = true;
            r.puntos = lineas;
            r.empresaIntacta = u"000"_s;
            QElapsedTimer reloj;
            reloj.start();
            const ResultadoVenta hecho = GuardadoVenta(c).Guardar(d.documento, r);
            // The clock is read before the result is examined, so printing an error message never
            // enters a sample.
            venta.push_back(reloj.nsecsElapsed() / 1e6);
            if (!hecho.guardada)
                std::fprintf(stderr, "sale failed: %s\n", qPrintable(hecho.mensaje));
            return hecho.guardada;
        };
        const auto guardarNota = [&]() -> bool {
            llenar(++set);
            const DocumentoEnCaja n = NotaPagada(QString::number(set), 696);
            QElapsedTimer reloj;
            reloj.start();
            const ResultadoGuardado g = GuardarDocumento(c).Guardar(n.documento, n.respuestas);
            nota.push_back(reloj.nsecsElapsed() / 1e6);
            if (!g.Guardado())
                std::fprintf(stderr, "save failed: %s\n", qPrintable(g.mensaje));
            return g.Guardado();
        };
        // Even rounds start with the sale and odd rounds with the note: round 0 uses set 101 for
        // the sale and 102 for the note, round 1 uses 103 for the note and 104 for the sale. The
        // && skips the second save when the first one fails.
        if (vez % 2 == 0 ? !(guardarVenta() && guardarNota()) : !(guardarNota() && guardarVenta()))
            return 1;

        // In round 4 every %1 becomes 4, giving control number 94 and folio 'Z4'.
        QString sql = u"START TRANSACTION;\n"
                      "INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
                      "Nombre_Documento, No_cliente, Total_Documento) VALUES (9%1, 'Z%1', "
                      "'venta', 'C1', 696);\n"_s.arg(vez);
        QStringList filas;
        // The same codes as in llenar, so the script updates the same product rows as the two
        // saves.
        for (int i = 0; i < lineas; ++i)
            filas << u"('Z%1', 'venta', 'P%2', 'P%2', 2, 10)"_s.arg(vez).arg(i * 3301);
        sql += u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
               "Cantidad, Precio) VALUES "_s
            + filas.join(u',') + u";\n"_s;
        for (int i = 0; i < lineas; ++i)
            sql += u"UPDATE producto SET Existencias_producto=Existencias_producto-2 "
                   "WHERE Codigo_producto='P%1';\n"_s.arg(i * 3301);
        sql += u"INSERT INTO cobro VALUES (DEFAULT, 'Z%1', NOW(), 'PRUEBA', 696, '9%1', 696, 0, "
               "0, 0, 0, 0, '1');\nCOMMIT;\n"_s.arg(vez);
        // Started after the script text is complete, so only the client's work on it is timed.
        QElapsedTimer reloj;
        reloj.start();
        if (!ClienteMariadb(sql, bd.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // A ratio above 1 means the counter sale took longer than what it is compared with.
    const double a = Mediana(venta), b = Mediana(nota), m = Mediana(cliente);
    std::printf("save of a %d-line counter sale on %d products: sale %.1f ms, sale note %.1f ms, "
                "mariadb client %.1f ms; sale/client %.2f, sale/note %.2f (%d runs)\n",
                lineas, productos, a, b, m, a / m, a / b, veces);
    return 0;
}
