// Usage: bench_grilla [COUNT]
// The shared list grid on the running test server: 100 000 rows of 8 columns loaded until
// they show, against the same statement read into a bare ConjuntoDatos; on 20 000 rows one
// keystroke in a contains filter cell (rows in view and totals ready) and one header click
// that sorts on two keys. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/Registro.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ventanas/GrillaLista.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Generar fills one table, and main then runs three measurements on it in a fixed order: loading,
// typing in a filter cell, clicking a header. Loading builds a fresh record set and a fresh grid
// in each round, while typing and sorting share the single grid conTotales, so the filter has to
// be emptied before the sort clicks begin. Samples are kept in milliseconds and Resumir reduces
// them to a median and a maximum. The limits appear only in the printed text; the exit code is 1
// when the setup or a load fails, not when a limit is passed.
constexpr int filasGrandes = 100000;
// Applied as a LIMIT on the same table, so these are the rows with Id 1 to 20000.
constexpr int filasFiltro = 20000;

// The rows come from MariaDB's sequence table seq_1_to_100000, and each column is computed from
// seq, so every run gets the same data. The upper bound in that name has to match filasGrandes,
// because main gives up when a load returns another count.
bool Generar(Conexion& c)
{
    if (!c.Ejecutar(u"CREATE TABLE lista (Id INT PRIMARY KEY, Codigo VARCHAR(20), "
                    "Nombre VARCHAR(60), Precio DECIMAL(12,2), Cantidad DOUBLE, Fecha DATETIME, "
                    "Activo TINYINT(1), Nota VARCHAR(40)) DEFAULT CHARSET=utf8"_s))
        return false;
    // Row 1 becomes 'P000001', 'TORNILLO COBRE 1', 1.25, 1, 2024-01-02 01:00, 1, 'nota 1'. ELT
    // counts from 1, hence the 1 + before each remainder. TORNILLO needs seq % 7 = 1 and LATÓN
    // needs seq % 5 = 2, which meet at 22, 57, 92 and so on: 571 of the first 20000 rows.
    const bool hecho = c.Ejecutar(
        u"INSERT INTO lista SELECT seq, CONCAT('P', LPAD(seq, 6, '0')), "
        "CONCAT(ELT(1 + seq % 7, 'MARTILLO', 'TORNILLO', 'PINZA', 'LLAVE', 'SIERRA', 'BROCA', "
        "'CINTA'), ' ', ELT(1 + seq % 5, 'ACERO', 'COBRE', 'LATÓN', 'NÍQUEL', 'ZINC'), ' ', "
        "seq % 997), (seq % 1000) + 0.25, seq % 50, "
        "'2024-01-01' + INTERVAL (seq % 400) DAY + INTERVAL (seq % 3) HOUR, seq % 2, "
        "CONCAT('nota ', seq % 13) FROM seq_1_to_100000"_s);
    if (!hecho)
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
    return hecho;
}

struct Cifras
{
    double mediana = 0;
    double maximo = 0;
};

// Takes its samples by value, so sorting them leaves the caller's order alone. The list must not
// be empty. For 3, 1, 2, 10 the sorted middle pair is 2 and 3, giving a median of 2.5 and a
// maximum of 10.
Cifras Resumir(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);

    // Text that is not a number reads as 0 and is raised to 1, so Resumir gets at least one sample
    // from each phase.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    // Outside a running test, gtest files failed assertions under the ad hoc result, so a failure
    // while the test database was set up is found here.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() || !Generar(c))
        return 1;
    const QString sql = u"SELECT * FROM lista ORDER BY Id"_s;

    // Loading: the bare set and the grid, taken in turns so both see the same server.
    std::vector<double> bare, grilla;
    // Setting this variable to any non-empty text cuts the load phase to one round; it is not
    // dropped entirely, since the ratio below needs a sample from each side.
    const bool cargar = qEnvironmentVariableIsEmpty("BENCH_GRILLA_SIN_CARGA");
    for (int i = 0; i < (cargar ? veces : 1); ++i) {
        {
            QElapsedTimer reloj;
            reloj.start();
            ConjuntoDatos rs;
            if (!rs.Abrir(c, sql) || rs.NumeroRegistros() != filasGrandes)
                return 1;
            bare.push_back(reloj.nsecsElapsed() / 1e6);
        }
        {
            ConfiguracionGrilla anchos;
            anchos.seccionAnchos = u"AnchoCol_Bench"_s;
            GrillaLista lista(anchos);
            lista.resize(1200, 700);
            lista.show();
            // Lets the empty window finish showing before the clock starts, so the sample holds
            // the load and not the creation of the window.
            QCoreApplication::processEvents();
            QElapsedTimer reloj;
            reloj.start();
            if (!lista.Cargar(c, sql) || lista.Modelo().FilasEnVista() != filasGrandes)
                return 1;
            // repaint draws at once instead of queueing a paint event, which puts the drawing of
            // the visible rows inside the measured time.
            lista.Tabla()->viewport()->repaint();
            QCoreApplication::processEvents();
            grilla.push_back(reloj.nsecsElapsed() / 1e6);
        }
    }
    const Cifras cifrasBare = Resumir(bare);
    const Cifras cifrasGrilla = Resumir(grilla);
    std::printf("load %d rows x 8 columns: bare ConjuntoDatos median %.1f ms, grid shown "
                "median %.1f ms, ratio %.2f (limit 1.5)\n",
                filasGrandes, cifrasBare.mediana, cifrasGrilla.mediana,
                cifrasGrilla.mediana / cifrasBare.mediana);

    // Filtering and sorting on 20 000 rows, with a totals routine as the windows have.
    double total = 0;
    int enVista = 0;
    // The totals routine needs the grid, but the grid is built from the configuration that holds
    // the routine. This pointer breaks the circle and must be set before Cargar.
    GrillaLista* propia = nullptr;
    ConfiguracionGrilla config;
    config.totales = [&] {
        const ModeloGrilla& modelo = propia->Modelo();
        total = 0;
        // Walks only the rows in view, so the cost of the totals falls as the filter narrows.
        // Column 3, counted from 0, is Precio.
        for (int f = 0; f < modelo.FilasEnVista(); ++f)
            total += modelo.Valor(modelo.Marcador(f), 3).toDouble();
        enVista = modelo.FilasEnVista();
    };
    GrillaLista conTotales(config);
    propia = &conTotales;
    conTotales.resize(1200, 700);
    conTotales.show();
    if (!conTotales.Cargar(c, u"SELECT * FROM lista ORDER BY Id LIMIT %1"_s.arg(filasFiltro)))
        return 1;
    QCoreApplication::processEvents();

    // SHOW STATUS counts itself: two in a row give its own share.
    const qlonglong primera = Preguntas(c);
    // If the two readings are 100 and 101, one reading costs 1; a reading of 102 after the typing
    // then gives 102 - 101 - 1 = 0 statements.
    const qlonglong preguntasAntes = Preguntas(c);
    const qlonglong preguntasVacio = preguntasAntes - primera;
    std::vector<double> teclas;
    QLineEdit* celda = conTotales.CeldaFiltro(2);
    celda->setFocus();
    const QString palabra = u"tornillo lat"_s;
    for (int i = 0; i < veces; ++i) {
        // Cleared outside the clock. Each pass adds 12 samples, one per character of the word, and
        // the last pass leaves the full word in place for the printed row count and total.
        celda->clear();
        for (const QChar letra : palabra) {
            QElapsedTimer reloj;
            reloj.start();
            QTest::keyClicks(celda, QString(letra));
            teclas.push_back(reloj.nsecsElapsed() / 1e6);
        }
    }
    QCoreApplication::processEvents();
    const qlonglong preguntasTecleo = Preguntas(c) - preguntasAntes - preguntasVacio;
    const double primeraTecla = teclas.front();
    const Cifras cifrasTecla = Resumir(teclas);
    std::printf("one keystroke in a contains cell, %d rows (%d in view at the end, total "
                "%.2f): first %.2f ms, median %.2f ms, max %.2f ms (limit 30 ms); statements "
                "sent while typing: %lld\n",
                filasFiltro, enVista, total, primeraTecla, cifrasTecla.mediana, cifrasTecla.maximo,
                preguntasTecleo);

    celda->clear();
    std::vector<double> orden;
    QHeaderView* encabezado = conTotales.Tabla()->horizontalHeader();
    // This untimed click makes Nombre the first sort key, so the clicks on Precio that follow add
    // a second one.
    emit encabezado->sectionClicked(2); // [Nombre]
    for (int i = 0; i < veces; ++i) {
        for (int paso = 0; paso < 3; ++paso) {
            QElapsedTimer reloj;
            reloj.start();
            emit encabezado->sectionClicked(3); // [Nombre],[Precio] / DESC / out
            QCoreApplication::processEvents();
            // The third click takes Precio out of the sort again, leaving a single key, so it only
            // resets the state for the next round and is not sampled.
            if (paso < 2)
                orden.push_back(reloj.nsecsElapsed() / 1e6);
        }
    }
    const Cifras cifrasOrden = Resumir(orden);
    std::printf("one header click sorting %d rows on two keys: median %.2f ms, max %.2f ms "
                "(limit 80 ms)\n",
                filasFiltro, cifrasOrden.mediana, cifrasOrden.maximo);
    return 0;
}
