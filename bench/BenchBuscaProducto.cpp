// Usage: bench_busca_producto [TIMES]
// The product search on 20 000 products, on the running test server: a fresh dialog until its
// first 50 rows are shown, and a one-word filter matching 2 000 products from leaving the box
// until the list is shown, against the mariadb client running the same statement. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "catalogs/FrmBuscaProducto.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Loads a product table with a fixed share of matching names, times the search dialog from inside
// its modal loop, and then times the command-line client on an equivalent statement. In each round
// the queued callback records the opening, runs the filter and hides the dialog; main unloads the
// dialog before the next round. The row count of the last filter decides whether the client part
// runs at all. Session, loaded data and window registration come before the first opening.
bool Generar(Conexion& c)
{
    // Product 10, for example, becomes P000010, 'TORNILLO 10', bar code 7500000000010, with stock
    // 10 and verifier 3. The word appears in one name out of ten and in no code, bar code or
    // description, so a search over those four columns finds exactly 2 000 products.
    const bool hecho = c.Ejecutar(u"DELETE FROM producto"_s)
        && c.Ejecutar(
            u"INSERT INTO producto (Codigo_producto, Nombre_producto, C_barras_producto, "
            "Grupo_producto, Existencias_producto, Verificador_producto, P1_producto, "
            "P2_producto, P3_producto, P4_producto, P5_producto, DescripcionAvanzada) "
            "SELECT CONCAT('P', LPAD(seq, 6, '0')), CONCAT(IF(seq % 10 = 0, 'TORNILLO', "
            "ELT(1 + seq % 6, 'MARTILLO', 'PINZA', 'LLAVE', 'SIERRA', 'BROCA', 'CINTA')), ' ', "
            "seq % 997), CONCAT('750', LPAD(seq, 10, '0')), 'FERRETERIA', seq % 50, seq % 7, "
            "10.5, 12, 13.25, 1500, 1999.9, CONCAT('medida ', seq % 13) FROM seq_1_to_20000"_s);
    if (!hecho)
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
    return hecho;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // The count is at least 1 even for unreadable text, since Mediana needs samples to work on.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    BaseDePrueba bd(VersionActual);
    // Setup failures raised outside a test end up in googletest's ad hoc result, and Generar
    // reports its own SQL error before returning false.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    // The default test user is copied and changed before the session is built from it, so the
    // dialogs run with Costos set.
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Costos = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    RegistrarVentanasCatalogos();

    std::vector<double> apertura;
    std::vector<double> filtro;
    int filas = 0;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // The opening timer is already running when this is queued, so the first figure covers the
        // wait for the modal loop as well as building and showing the dialog.
        QTimer::singleShot(0, [&] {
            FrmBuscaProducto* d = FrmBuscaProducto::Abierto();
            d->repaint();
            apertura.push_back(reloj.nsecsElapsed() / 1e6);
            // An unexpected first page is reported on stderr and the run goes on; the filtered
            // count is what decides the exit code.
            if (d->Grid->Modelo().rowCount() != 50)
                std::fprintf(stderr, "a fresh dialog listed %d rows\n",
                             d->Grid->Modelo().rowCount());
            // Puts the focus in the first box for real, so that leaving it later is a genuine
            // focus change. The text is set before the second timer starts.
            d->activateWindow();
            QApplication::setActiveWindow(d);
            d->Dato[0]->setFocus();
            QApplication::processEvents();
            d->Dato[0]->setText(u"tornillo"_s);
            QElapsedTimer filtrado;
            filtrado.start();
            // Leaving the box runs the search, and the repaint after it includes drawing the rows
            // in the figure.
            d->Dato[1]->setFocus(Qt::TabFocusReason);
            d->Grid->repaint();
            filtro.push_back(filtrado.nsecsElapsed() / 1e6);
            filas = d->Grid->Modelo().rowCount();
            // Hiding a modal QDialog ends its event loop, so Abrir returns while the object can
            // still exist.
            d->hide();
        });
        RegistroVentanas::Abrir(u"FrmBuscaProducto"_s);
        // Runs after Abrir has returned and not from the callback, where the dialog would still be
        // in use. It is called in every round because the opening time is meant for a fresh
        // dialog.
        FrmBuscaProducto::Descargar();
    }
    if (filas != 2000) {
        std::fprintf(stderr, "the filter listed %d rows, not 2000\n", filas);
        return 1;
    }
    // Names ten columns and tests the word against four of them with OR, sorted by name. It has to
    // stay in step with the dialog's own query, or the ratio compares different work.
    const QString sql =
        u"SELECT Codigo_producto,Nombre_producto,Existencias_producto,Verificador_producto,"
        "P1_producto,P2_producto,P3_producto,P4_producto,P5_producto,DescripcionAvanzada "
        "FROM producto WHERE (Nombre_producto LIKE '%tornillo%' ESCAPE '!' OR Codigo_producto "
        "LIKE '%tornillo%' ESCAPE '!' OR C_barras_producto LIKE '%tornillo%' ESCAPE '!' OR "
        "DescripcionAvanzada LIKE '%tornillo%' ESCAPE '!') ORDER BY Nombre_producto;\n"_s;
    std::vector<double> cliente;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        if (!ClienteMariadb(sql, bd.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // The client's median is the divisor of the ratio; the targets are printed next to the figures
    // and do not affect the exit code.
    const double c = Mediana(cliente);
    std::printf("fresh dialog, first 50 rows shown: %.1f ms (target 150)\n", Mediana(apertura));
    std::printf("filter of 2 000 rows from leaving the box: %.1f ms (target 300), mariadb client "
                "%.1f ms, ratio %.2f (target 3)\n",
                Mediana(filtro), c, Mediana(filtro) / c);
    return 0;
}
