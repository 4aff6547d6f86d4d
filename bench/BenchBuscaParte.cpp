// Usage: bench_busca_parte [TIMES]
// The customer search on 20 000 customers, on the running test server: a fresh dialog until its
// first 50 rows are shown, and a name filter matching 2 000 customers from leaving the box
// until the grid is filled, against the mariadb client running the same statement. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "catalogs/FrmBuscaParte.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Fills the customer table so that the expected counts are known beforehand, then measures the
// dialog and afterwards the command-line client on the same rows. The seed gives the surname LOPEZ
// to numbers divisible by ten, which makes 20 000 / 10 = 2 000 matches for the filter. A callback
// queued before each modal opening takes both dialog times and closes it, leaving its row counts
// in two variables of main. Those counts are checked before the client runs, so a wrong listing
// ends the program without printing any figures.
bool Generar(Conexion& c)
{
    // One customer in ten is a LOPEZ; the rest carry other surnames.
    const bool hecho = c.Ejecutar(u"DELETE FROM cliente"_s)
        && c.Ejecutar(
            u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Cp, Ciudad, Estado, "
            "Vendedor, Rfc, Telefono, Observaciones, Email) "
            "SELECT CONCAT('C', LPAD(seq, 6, '0')), CONCAT(ELT(1 + seq % 7, 'ANA', 'BETO', "
            "'CARLA', 'DIEGO', 'ELSA', 'FIDEL', 'GABY'), ' ', IF(seq % 10 = 0, 'LOPEZ', "
            "ELT(1 + seq % 5, 'PEREZ', 'DIAZ', 'RUIZ', 'SOTO', 'VEGA')), ' ', seq % 997), "
            "CONCAT('Calle ', seq % 300, ' # ', seq % 90), LPAD(seq % 99999, 5, '0'), "
            "ELT(1 + seq % 4, 'Puebla', 'Toluca', 'Merida', 'Leon'), 'Estado', "
            "CONCAT('V', seq % 9), 'XAXX010101000', '5555555555', 'cliente de prueba', "
            "'correo@ejemplo.mx' FROM seq_1_to_20000"_s);
    if (!hecho)
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
    return hecho;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // Without an argument there are 15 rounds; text that atoi reads as 0, and negative numbers,
    // become 1.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    SesionDePrueba sesion(bd);
    CargarDatos();
    RegistrarVentanasCatalogos();

    std::vector<double> apertura;
    std::vector<double> filtro;
    // Both counts are overwritten in each round, so the check after the loop sees those of the
    // last one.
    int primeras = 0;
    int filas = 0;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // Queued before Abrir because that call does not return until the dialog is done; the
        // dialog's event loop then runs it.
        QTimer::singleShot(0, [&] {
            FrmBuscaParte* d = FrmBuscaParte::Abierto();
            d->repaint();
            apertura.push_back(reloj.nsecsElapsed() / 1e6);
            primeras = d->Grid->Modelo().rowCount();
            // The search starts when the box loses focus, so the box must really have it first.
            // Activating the window and processing the pending events settles the focus before the
            // text is set, outside the measured time.
            d->activateWindow();
            QApplication::setActiveWindow(d);
            d->Dato[0]->setFocus();
            QApplication::processEvents();
            d->Dato[0]->setText(u"lopez"_s);
            QElapsedTimer filtrado;
            filtrado.start();
            // Moving the focus as Tab would makes the first box lose it and triggers the search.
            // No events are processed between here and the row count, so the result relies on the
            // search finishing within these calls.
            d->Dato[1]->setFocus(Qt::TabFocusReason);
            d->Grid->repaint();
            filtro.push_back(filtrado.nsecsElapsed() / 1e6);
            filas = d->Grid->Modelo().rowCount();
            // Closes the dialog and lets Abrir return to the loop.
            d->done(0);
        });
        RegistroVentanas::Abrir(u"FrmBuscaCliente"_s);
    }
    // Fewer or more rows would make the times describe another workload, so nothing is reported in
    // that case.
    if (primeras != 50 || filas != 2000) {
        std::fprintf(stderr,
                     "the dialog listed %d rows at opening and %d filtered, not 50 and "
                     "2000\n",
                     primeras, filas);
        return 1;
    }
    // Carries no LIMIT, so the client fetches the 2 000 matches in full, as the filtered grid
    // does.
    const QString sql = u"SELECT * FROM cliente WHERE Nombre_cliente LIKE '%lopez%' ESCAPE '!' "
                        "ORDER BY Nombre_cliente;\n"_s;
    std::vector<double> cliente;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // The timer is read after the client call has returned, and a failed call ends the program
        // instead of adding a sample.
        if (!ClienteMariadb(sql, bd.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // Kept in a variable because it is both printed and used as the divisor of the ratio.
    const double c = Mediana(cliente);
    std::printf("fresh dialog, first 50 rows shown: %.1f ms (target 100)\n", Mediana(apertura));
    std::printf("filter of 2 000 rows from leaving the box: %.1f ms (target 300), mariadb client "
                "%.1f ms, ratio %.2f (target 3)\n",
                Mediana(filtro), c, Mediana(filtro) / c);
    return 0;
}
