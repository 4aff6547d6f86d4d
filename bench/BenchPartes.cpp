// Usage: bench_partes [COUNT]
// Times the document window's party search by two name words over 20 000 generated customers
// on the running test server: from the Enter key in the search box to the pick grid filled.
// Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "bench/EntornoBench.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "documents/BusquedaEmpresas.h"
#include "documents/FrmDocumentos.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Generar fills whole batches of 1000, so this has to stay a multiple of 1000; 20 500 would insert
// 21 000 customers.
constexpr int clientes = 20000;

bool Generar(Conexion& c)
{
    // The 23 names and 37 surnames have no common factor, so name and first surname go through all
    // 851 pairs before repeating. "MARIA LOPEZ" first falls on customer 185 (185 % 23 = 1, 185 * 7
    // % 37 = 0), stored as C00185 "MARIA LOPEZ PEREZ", and again every 851 customers, 24 times in
    // 20 000.
    const QStringList nombres{u"ANA"_s,   u"MARIA"_s,  u"JOSE"_s,  u"LUIS"_s,  u"CARMEN"_s,
                              u"JUAN"_s,  u"ROSA"_s,   u"PEDRO"_s, u"ELENA"_s, u"JORGE"_s,
                              u"LAURA"_s, u"MIGUEL"_s, u"SOFIA"_s, u"DIEGO"_s, u"PAULA"_s,
                              u"RAUL"_s,  u"TERESA"_s, u"IVAN"_s,  u"LUCIA"_s, u"OSCAR"_s,
                              u"NORA"_s,  u"HUGO"_s,   u"IRMA"_s};
    const QStringList apellidos{
        u"LOPEZ"_s,    u"GARCIA"_s,  u"MARTINEZ"_s, u"HERNANDEZ"_s, u"GONZALEZ"_s, u"PEREZ"_s,
        u"SANCHEZ"_s,  u"RAMIREZ"_s, u"TORRES"_s,   u"FLORES"_s,    u"RIVERA"_s,   u"GOMEZ"_s,
        u"DIAZ"_s,     u"CRUZ"_s,    u"MORALES"_s,  u"REYES"_s,     u"ORTIZ"_s,    u"CASTILLO"_s,
        u"JIMENEZ"_s,  u"RUIZ"_s,    u"VARGAS"_s,   u"MENDOZA"_s,   u"AGUILAR"_s,  u"MEDINA"_s,
        u"CASTRO"_s,   u"ROMERO"_s,  u"HERRERA"_s,  u"CHAVEZ"_s,    u"RAMOS"_s,    u"VEGA"_s,
        u"SALAZAR"_s,  u"NAVARRO"_s, u"ROJAS"_s,    u"CAMPOS"_s,    u"LUNA"_s,     u"SOTO"_s,
        u"DOMINGUEZ"_s};
    // One statement carries 1000 rows with three bound values each, 3000 in all, instead of making
    // a round trip per customer.
    for (int inicio = 0; inicio < clientes; inicio += 1000) {
        QStringList filas;
        QVariantList valores;
        for (int i = inicio; i < inicio + 1000; ++i) {
            filas.append(u"(?, ?, ?, 'CONT', '')"_s);
            valores << u"C%1"_s.arg(i, 5, 10, QChar(u'0'))
                    << nombres.at(i % nombres.size()) + u" "_s
                    + apellidos.at((i * 7) % apellidos.size()) + u" "_s
                    + apellidos.at((i * 13 + 5) % apellidos.size())
                    << u"Calle %1"_s.arg(i);
        }
        if (!c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, CondPago, "
                        "RegIeps) VALUES "_s
                            + filas.join(u','),
                        valores)) {
            std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
            return false;
        }
    }
    // Every generated customer names the payment condition 'CONT', so its row is added too.
    return c.Ejecutar(u"INSERT INTO condpago (Codigo_cond, PrecioVenta) VALUES ('CONT', 1)"_s);
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    BaseDePrueba bd(VersionActual);
    // BaseDePrueba reports trouble through assertions; outside a test they are kept in the ad hoc
    // result, which must be clear before Generar uses the connection.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    SesionDePrueba sesion(bd);

    modModulo::EstadoDialogo = 0;
    // The window's document type is passed through this global, so it is set before the
    // constructor runs.
    modModulo::ParametroDialogo1 = u"factura"_s;
    FrmDocumentos ventana(*modModulo::Conexion);
    ventana.resize(1200, 800);
    ventana.show();
    // Work queued by showing the window is done here, so that it does not fall into the first
    // sample.
    QCoreApplication::processEvents();

    std::vector<double> ms;
    int filas = 0;
    for (int i = 0; i < veces; ++i) {
        ventana.TxtBuscar->setFocus();
        // The text is set again each round before the clock starts; only the handling of the Enter
        // key is measured.
        ventana.TxtBuscar->setText(u"maria lopez"_s);
        QElapsedTimer reloj;
        reloj.start();
        // keyClick delivers the key events directly and returns once they are handled, so the grid
        // can be checked right after it.
        QTest::keyClick(ventana.TxtBuscar, Qt::Key_Return);
        ms.push_back(reloj.nsecsElapsed() / 1e6);
        filas = ventana.DataBusqueda->rowCount();
        if (!ventana.GrillaBusqueda->isVisible() || filas == 0) {
            std::fprintf(stderr, "the search listed nothing\n");
            return 1;
        }
    }
    // The first run is taken out before sorting loses the order. It is printed apart because
    // nothing has been searched in this window yet.
    const double primera = ms.front();
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    // With an even number of runs the two middle samples are averaged: 10, 20, 30 and 40 give 25.
    const double mediana = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("name search, 2 words, %d customers, %d listed: first %.1f ms   median %.1f ms"
                "   max %.1f ms   (%zu runs)\n",
                clientes, filas, primera, mediana, ms.back(), n);
    return 0;
}
