// Usage: bench_busca_corte_caja [COUNT]
// The browser of past closings over 32 767 finished closings with `FilasCorteCaja` 32767, on
// the running test server: from the menu item (the permission check, then the registered
// window opened modally) until the list shows with its panels, against reading the same rows
// on a bare Conexion; and one filter-bar keystroke over the loaded rows. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Sentencia.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "sales/FrmBuscaCorteCaja.h"
#include "sales/RegistroVentas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Seeds the closings table, opens a session whose user may consult closings, and then times two
// things in alternating rounds. The bare read runs first in a round; the window is measured next,
// by a callback queued before the modal call, because that call returns once the dialog closes.
// Callback and main share the timer, the sample vectors and the flag bien, and a false bien ends
// the loop and makes the program return 1. Data, session and window registration have to be in
// place before the first round.
constexpr int cortes = 32767;
// The LIMIT repeats the value of cortes, so both must change together, or leer() stops counting
// the rows it expects.
const QString consulta =
    u"SELECT * FROM cortecaja WHERE CorteRealizado = 1 ORDER BY Id DESC LIMIT 32767"_s;

bool Generar(Conexion& c)
{
    // The && chain stops at the first failing statement, so the error printed below belongs to it.
    // Row 1, for example, gets 2020-01-01 01:00, 'luis', till 2, collections 10 to 19 and a sale
    // of 1001. Deleting FilasCorteCaja before inserting it leaves a single row for that setting.
    const bool hecho = c.Ejecutar(u"DELETE FROM cortecaja"_s)
        && c.Ejecutar(u"INSERT INTO cortecaja (Id, FechaCorte, UsuarioCorte, NumeroCaja, "
                      "CorteRealizado, IdCobroInicial, IdCobroFinal, Observaciones, "
                      "AnteriorEnCaja, VentaEfectivo, VentaTotal, EfectivoEnCaja, TotalEnCaja, "
                      "ActualEnCaja, TipoCambio, Denominacion100) SELECT seq, "
                      "'2020-01-01' + INTERVAL seq HOUR, ELT(1 + seq % 4, 'ana', 'luis', "
                      "'marta', 'pedro'), 1 + seq % 3, 1, seq * 10, seq * 10 + 9, "
                      "CONCAT('Corte ', seq), 500, 1000 + seq % 100, 1000 + seq % 100, "
                      "1500, 1500 + seq % 7, 500, 17.5, seq % 20 FROM seq_1_to_32767"_s)
        && c.Ejecutar(u"DELETE FROM dato WHERE Dato = 'FilasCorteCaja'"_s)
        && c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES ('FilasCorteCaja', '32767')"_s);
    if (!hecho)
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
    return hecho;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // A COUNT that is not a number gives 0 from atoi and is raised to 1, so the medians have at
    // least one sample.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    BaseDePrueba bd(VersionActual);
    // No test is running here, so googletest keeps failures raised during setup in its ad hoc
    // result; this is where they are noticed.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    // The timed path asks for this permission and opens the window only on 1, so it is granted
    // before the session takes the user.
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.CorteCaja.Consultar = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    RegistrarVentanasVentas();

    // The bare reading alternates with the window, so both see the same load of the machine.
    std::vector<double> desnuda;
    Conexion conexion;
    if (!conexion.Abrir(bd.Cadena())) {
        std::fprintf(stderr, "no bare connection\n");
        return 1;
    }
    // Takes the value of every column, so the time covers fetching the data and not just running
    // the statement. A failed query leaves filas empty, the count stays 0 and the result is false.
    const auto leer = [&] {
        QElapsedTimer reloj;
        reloj.start();
        auto filas = conexion.Consultar(consulta);
        int leidas = 0;
        while (filas && filas->Siguiente()) {
            for (int columna = 0; columna < filas->NumeroColumnas(); ++columna)
                (void)filas->Valor(columna);
            ++leidas;
        }
        desnuda.push_back(reloj.nsecsElapsed() / 1e6);
        return leidas == cortes;
    };

    std::vector<double> apertura;
    std::vector<double> filtro;
    bool bien = true;
    for (int i = 0; i < veces && bien; ++i) {
        if (!leer()) {
            std::fprintf(stderr, "the bare connection did not read every row\n");
            return 1;
        }
        QElapsedTimer reloj;
        // Abrir blocks in the dialog's own event loop, so the measuring code is queued first and
        // runs inside that loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<FrmBuscaCorteCaja*>(QApplication::activeModalWidget());
            if (!f) {
                std::fprintf(stderr, "the browser did not open\n");
                bien = false;
                return;
            }
            // repaint() draws at once instead of queuing a paint event, which puts the drawing
            // inside the measured time.
            f->repaint();
            apertura.push_back(reloj.nsecsElapsed() / 1e6);
            if (f->Grilla->Modelo().rowCount() != cortes
                || f->Panel[2]->text() != QString::number(cortes)) {
                std::fprintf(stderr, "the list showed %d rows\n", f->Grilla->Modelo().rowCount());
                bien = false;
            }
            // Finding the cell and focusing it stay outside the keystroke's time, since the timer
            // restarts after them.
            QLineEdit* celda = f->Grilla->CeldaFiltro(2);
            celda->setFocus();
            reloj.restart();
            QTest::keyClick(celda, Qt::Key_A);
            f->Grilla->repaint();
            filtro.push_back(reloj.nsecsElapsed() / 1e6);
            const int filas = f->Grilla->Modelo().rowCount();
            // Zero rows or the full 32 767 would mean the letter did not narrow the list, and the
            // time would say nothing about filtering.
            if (filas == 0 || filas == cortes) {
                std::fprintf(stderr, "the filter kept %d rows\n", filas);
                bien = false;
            }
            // Ends the modal loop, so Abrir returns and the next round can start.
            f->reject();
        });
        // Started after queuing the callback, which holds the timer by reference and reads it
        // later.
        reloj.start();
        // What the menu item "&4 - Cortes de Caja" runs.
        if (VerificarPermiso(modModulo::UsuarioActual->CorteCaja.Consultar, u"CorteCajaConsultar"_s)
            == 1)
            RegistroVentanas::Abrir(u"FrmBuscaCorteCaja"_s);
    }
    if (!bien)
        return 1;

    const double a = Mediana(apertura);
    const double d = Mediana(desnuda);
    std::printf("menu item to %d closings shown with panels: median %.1f ms; bare Conexion "
                "reading them: median %.1f ms; ratio %.2f (limit 1.5)\n",
                cortes, a, d, a / d);
    // The limits are just printed; the exit code does not depend on them.
    std::printf("filter-bar keystroke over %d rows: median %.2f ms, max %.2f ms (limit 30 ms)\n",
                cortes, Mediana(filtro), *std::max_element(filtro.begin(), filtro.end()));
    return 0;
}
