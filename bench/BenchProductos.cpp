// Usage: bench_productos [TIMES]
// The product catalogue on 20 000 products, on the running test server: opening the window
// until its list is shown, against the mariadb client running the same list statement; one
// header-click sort and one filter-bar keystroke, which never query the list again. Offscreen
// Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "catalogs/FrmProductos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The INSERT in Generar spells out seq_1_to_20000, so both numbers must change together; main
// compares the listed rows with this one.
constexpr int productos = 20000;

bool Generar(Conexion& c)
{
    // The table is emptied first because main expects exactly 20 000 rows. Product 1 becomes
    // P000001, "PINZA 1", barcode 7500000000001, stock 1. Every tenth product is a 'Servicio'.
    const bool hecho = c.Ejecutar(u"DELETE FROM producto"_s)
        && c.Ejecutar(
            u"INSERT INTO producto (Codigo_producto, Nombre_producto, C_barras_producto, "
            "Grupo_producto, Categoria_producto, Existencias_producto, Verificador_producto, "
            "P1_producto, P5_producto) SELECT CONCAT('P', LPAD(seq, 6, '0')), "
            "CONCAT(ELT(1 + seq % 6, 'MARTILLO', 'PINZA', 'LLAVE', 'SIERRA', 'BROCA', 'CINTA'), "
            "' ', seq % 997), CONCAT('750', LPAD(seq, 10, '0')), 'FERRETERIA', "
            "IF(seq % 10 = 0, 'Servicio', 'Producto'), seq % 50, seq % 7, 10.5, 19.9 "
            "FROM seq_1_to_20000"_s);
    if (!hecho)
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
    return hecho;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // The right is set before the session is made from this user.
    usuario.Costos = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos(); // the default CamposProductos: price 1 and price 5

    std::vector<double> apertura;
    std::vector<double> orden;
    std::vector<double> filtro;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // Building the window is part of the opening time. The unique_ptr destroys it at the end
        // of the round, so each sample opens a new one.
        auto ventana = std::make_unique<FrmProductos>(bd.ConexionPrueba());
        ventana->resize(1024, 700);
        ventana->show();
        // repaint draws at once, without waiting for the event loop, so the sample ends with the
        // list painted.
        ventana->Grilla->repaint();
        apertura.push_back(reloj.nsecsElapsed() / 1e6);
        if (ventana->Grilla->Modelo().rowCount() != productos) {
            std::fprintf(stderr, "the list showed %d rows\n", ventana->Grilla->Modelo().rowCount());
            return 1;
        }

        // The counter is read before the clock restarts, which keeps its own query out of the
        // sort's time.
        const qlonglong antes = Preguntas(bd.ConexionPrueba());
        reloj.restart();
        ventana->Grilla->OrdenarGrilla(1);
        ventana->Grilla->repaint();
        orden.push_back(reloj.nsecsElapsed() / 1e6);

        QLineEdit* celda = ventana->Grilla->CeldaFiltro(1);
        celda->setFocus();
        reloj.restart();
        // Of the six generated words only PINZA has a P, so a filter on the name keeps the 3334
        // products with seq % 6 = 1. Every code starts with P, so a filter on the code would keep
        // them all.
        QTest::keyClick(celda, Qt::Key_P);
        ventana->Grilla->repaint();
        filtro.push_back(reloj.nsecsElapsed() / 1e6);
        // The list is sorted and filtered in memory; the filter moves the current row to the
        // first row left, whose product the detail view loads by its key, as any row move does.
        const qlonglong enviadas = Preguntas(bd.ConexionPrueba()) - antes - 1;
        // The subtracted 1 is the second reading of the counter itself. From 100 before to 102
        // after, one statement was sent, the detail view's load, and that is accepted; two or more
        // mean the list went back to the server.
        if (enviadas > 1) {
            std::fprintf(stderr, "the sort and the filter sent %lld statements\n", enviadas);
            return 1;
        }
        // Zero rows or all of them would mean the keystroke did not filter, and its time would say
        // nothing.
        const int filas = ventana->Grilla->Modelo().rowCount();
        if (filas == 0 || filas == productos) {
            std::fprintf(stderr, "the filter kept %d rows\n", filas);
            return 1;
        }
    }
    // The conditions are constants: 0 = 0 holds, so Exist is the plain stock. The two categories
    // are the ones Generar writes, so the client reads all 20 000 rows too.
    const QString sql =
        u"SELECT Codigo_producto AS Codigo, Nombre_producto AS Nombre, IF(0 = 0, "
        "Existencias_producto, IF(0 = 1, Verificador_producto, Existencias_producto + "
        "Verificador_producto)) AS Exist, P1_producto AS Precio1, P5_producto AS Precio5 FROM "
        "producto WHERE Categoria_producto IN ('Producto', 'Servicio') ORDER BY Codigo DESC;\n"_s;
    std::vector<double> cliente;
    // Each sample starts a client process, so its start and its connection count in the time the
    // window is compared with.
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        if (!ClienteMariadb(sql, bd.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // The client's median is the divisor: 300 ms against 150 prints 2.00. The targets are only
    // printed; missing one does not change the exit code.
    const double c = Mediana(cliente);
    std::printf("opening until the list of 20 000 shows: %.1f ms (target 1000), mariadb client "
                "%.1f ms, ratio %.2f (target 3)\n",
                Mediana(apertura), c, Mediana(apertura) / c);
    std::printf("header-click sort: %.1f ms (target 150)\n", Mediana(orden));
    std::printf("filter-bar keystroke: %.1f ms (target 150)\n", Mediana(filtro));
    return 0;
}
