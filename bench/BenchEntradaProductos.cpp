// Usage: bench_entrada_productos [COUNT]
// On a generated catalogue of 100 000 products, on the running test server (offscreen Qt):
// a typed barcode to its line inserted, recomputed and shown in a sale note, and the pick-list
// query for two words; then the counter sale's scans into a sale of 30 lines, its word search,
// and the floor of the fewest statements a scan needs on a bare connection.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bench/EntornoBench.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "documents/EntradaProductos.h"
#include "documents/FrmDocumentos.h"
#include "documents/ListaProductos.h"
#include "sales/EntradaMostrador.h"
#include "sales/FrmVentasMostrador.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Fills a test database with generated products, then drives the real windows and times each step
// until the screen has been brought up to date. The document window comes first, followed by its
// look-up and its list statement alone; then one counter sale that grows with each scan and
// another that stays at 30 lines. The bare statements and the parts of a scan are timed last. All
// the timings share one database and run in sequence, so the later ones work on what the earlier
// ones left. Informar turns each list of times into a median and a maximum.
constexpr int productos = 100000;

// Takes the times by value so that sorting leaves the caller's list alone. An even count averages
// the two middle values: for 30 runs, those at indexes 14 and 15. The list must not be empty,
// which the callers ensure by running at least once.
void Informar(const char* que, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double mediana = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    std::printf("%-34s median %7.1f ms   max %7.1f ms   (%zu runs)\n", que, mediana, ms.back(), n);
}

// Builds the whole catalogue in one INSERT from a recursive counter, so each product follows from
// its number i. For i=21 the code is P21, the barcode 7500000000021, the name 'Pinza madera 21'
// and P1 is 31. The 20 first words and 17 second words make 340 pairs, repeating every 340
// products. The chain stops at the first step that fails.
bool Catalogo(Conexion& c)
{
    const QString palabras1 = u"'Martillo','Pinza','Tornillo','Clavo','Cinta','Llave','Taladro',"
                              "'Broca','Lija','Pintura','Brocha','Cable','Foco','Tubo','Codo',"
                              "'Valvula','Manguera','Cerrojo','Bisagra','Candado'"_s;
    const QString palabras2 = u"'acero','madera','plastico','cobre','blanco','negro','rojo',"
                              "'grande','chico','mediano','industrial','casero','reforzado',"
                              "'galvanizado','cromado','dorado','azul'"_s;
    // The server stops a recursive CTE at 1000 rounds by default.
    return c.Ejecutar(u"SET SESSION max_recursive_iterations=1000000"_s)
        && c.Ejecutar(u"DELETE FROM producto"_s)
        && c.Ejecutar(
            u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
            "Iva_producto, Ieps_producto, P1_producto, P5_producto, Descuento_producto, "
            "Costo_promedio_producto, Fecha_modificacion_producto) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
            "SELECT CONCAT('P', i), CONCAT('75', LPAD(i, 11, '0')), "
            "CONCAT(ELT(1+i%%20, %2), ' ', ELT(1+(i DIV 20)%%17, %3), ' ', i), '16', '0', "
            "10+i%%500, 12+i%%500, 0, 5+i%%300, DATE_SUB('2026-12-01', INTERVAL i%%900 DAY) "
            "FROM n"_s.arg(productos)
                .arg(palabras1, palabras2)
                .replace(u"%%"_s, u"%"_s))
        && c.ValorEscalar(u"SELECT COUNT(*) FROM producto"_s).toInt() == productos
        && c.Ejecutar(u"ANALYZE TABLE producto"_s);
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // No argument means 30 runs; zero, a negative number or text that is not a number becomes 1,
    // so no list of times stays empty.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    BaseDePrueba bd(VersionActual);
    // GoogleTest keeps failures raised outside a test in its ad hoc result, so a database that
    // could not be set up has to be looked for here.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed())
        return 1;
    if (!Catalogo(bd.ConexionPrueba())) {
        std::fprintf(stderr, "%s\n", qPrintable(bd.ConexionPrueba().UltimoError().Mensaje));
        return 1;
    }
    SesionDePrueba sesion(bd);
    CargarDatos();
    modModulo::DecMoneda = 2;
    modModulo::DecCant = 2;
    modModulo::DecPorc = 2;
    modModulo::EstadoDialogo = 0;
    modModulo::ParametroDialogo1 = u"venta"_s;
    FrmDocumentos ventana(*modModulo::Conexion);
    ventana.resize(1000, 700);
    ventana.show();
    ventana.MaximoLineas = 32000;

    std::vector<double> codigo;
    std::vector<double> lista;
    for (int i = 0; i < veces; ++i) {
        // Run 0 types 7500000001000, the barcode of P1000, and each later run moves on 3 001
        // products. The codes stay within the catalogue up to a COUNT of 33, whose last one is
        // product 97 032.
        const QString barras = u"75"_s + QString::number(1000 + i * 3001).rightJustified(11, u'0');
        QElapsedTimer reloj;
        reloj.start();
        // ValidarCodigoLinea leaves its verdict in AccionCodigo, and the line is inserted only
        // after it says Agregar. Processing the events before reading the clock brings the pending
        // repaint into the time.
        ventana.ValidarCodigoLinea(QString(), QString(), barras);
        if (ventana.AccionCodigo != u"Agregar"_s) {
            std::fprintf(stderr, "not added: %s\n", qPrintable(ventana.AccionCodigo));
            return 1;
        }
        ventana.InsertarLinea();
        QApplication::processEvents();
        codigo.push_back(double(reloj.nsecsElapsed()) / 1e6);

        reloj.restart();
        // The two searches alternate so that consecutive runs differ. Each pair of words occurs in
        // 294 products: 'Martillo acero' at 340, 680 and so on, 'Pinza cromado' at 281, 621 and so
        // on.
        ventana.ConsultaProductos(i % 2 ? u"pinza cromado"_s : u"martillo acero"_s);
        QApplication::processEvents();
        lista.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::printf("pick list rows for two words: %d\n", ventana.DataProducto->rowCount());

    // Where the time goes: the product look-up and the pick-list statement alone.
    std::vector<double> busqueda;
    std::vector<double> consulta;
    EntradaProductos entradas(*modModulo::Conexion);
    // Built once outside the loop, so the times below cover opening the result set and not
    // composing the statement.
    const ConsultaLista sql = ConsultaListaProductos(
        u"martillo acero"_s, BuscarDato(u"CamposFiltroDocumentos"_s).value_or(QString()), 50);
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // Starting at 7 instead of 1000 asks for products that the typed barcodes above did not
        // touch.
        entradas.BuscarCodigo(u"75"_s + QString::number(7 + i * 3001).rightJustified(11, u'0'));
        busqueda.push_back(double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
        ConjuntoDatos rs;
        rs.Abrir(*modModulo::Conexion, sql.sql, sql.valores);
        consulta.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    Informar("  of which: barcode look-up", busqueda);
    Informar("  of which: pick-list statement", consulta);
    Informar("typed barcode to line shown", codigo);
    Informar("pick list, two words", lista);

    // The counter sale: a sale of 30 lines, then 200 scans, each from Enter to the line and
    // totals shown.
    Conexion& c = *modModulo::Conexion;
    // The customer refers to the payment terms 'BEN', so those are inserted first.
    if (!c.Ejecutar(u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) "
                    "VALUES ('BEN', 0, 1)"_s)
        || !c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) "
                       "VALUES ('000', 'Mostrador', 'BEN')"_s)) {
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
        return 1;
    }
    FrmVentasMostrador venta(c);
    venta.resize(1000, 700);
    venta.show();
    // The document window above holds its own set: nothing is offered back.
    modModulo::DocumentosAbiertos = 2;
    venta.Activar();
    // The sale takes 30 + 200 = 230 different products, which stays below this figure.
    venta.Estado().MaximoArticulos = 255;
    // sendEvent delivers the key directly and returns once it has been handled, which is why the
    // event can live on the stack. processEvents then does the repainting that the scan left
    // pending.
    const auto escanear = [&](int n) {
        venta.TxtProducto->setText(u"75"_s
                                   + QString::number(500 + n * 397).rightJustified(11, u'0'));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(venta.TxtProducto, &enter);
        QApplication::processEvents();
    };
    for (int i = 0; i < 30; ++i)
        escanear(i);
    const int escaneos = 200;
    const QString campos = BuscarDato(u"CamposFiltroDocumentos"_s).value_or(QString());
    std::vector<double> mostrador;
    // Counting from 30 carries on with products not yet in the sale, so it grows from 30 to 230
    // lines while being timed, and the median stands for a sale of about 130 lines.
    for (int i = 30; i < 30 + escaneos; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        escanear(i);
        mostrador.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    // 230 here means that each scan became a line of its own.
    std::printf("counter sale lines: %d\n",
                c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=?"_s,
                               {venta.Estado().FolioTabla().toLongLong()})
                    .toInt());

    // The same sale size throughout: 200 scans of the 30 lines' own barcodes, each merging.
    FrmVentasMostrador fija(c);
    fija.resize(1000, 700);
    fija.show();
    fija.Activar();
    fija.Estado().MaximoArticulos = 255;
    const auto escanearFija = [&](int n) {
        fija.TxtProducto->setText(u"75"_s
                                  + QString::number(800 + (n % 30) * 389).rightJustified(11, u'0'));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(fija.TxtProducto, &enter);
        QApplication::processEvents();
    };
    for (int i = 0; i < 30; ++i)
        escanearFija(i);
    std::vector<double> acumulados;
    // Starting again from 0 repeats the codes just scanned: runs 0 and 30 both send 7500000000800.
    // No scan in this loop brings in a new product.
    for (int i = 0; i < escaneos; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        escanearFija(i);
        acumulados.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }

    // The floor: look-up, insert and one sums query, on the bare connection.
    std::vector<double> piso;
    for (int i = 0; i < escaneos; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        const QString barras = u"75"_s + QString::number(900 + i * 211).rightJustified(11, u'0');
        const QVariant producto =
            c.ValorEscalar(u"SELECT Codigo_producto FROM producto WHERE Codigo_producto=? OR "
                           "C_barras_producto=?"_s,
                           {barras, barras});
        // The floor's lines go under a folio of their own, 999999, so the sums below read only
        // them: one line in the first run, 200 in the last.
        c.Ejecutar(u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, FolioTabla) "
                   "SELECT Codigo_producto, Nombre_producto, 1, P1_producto, 999999 FROM producto "
                   "WHERE Codigo_producto=?"_s,
                   {producto});
        c.ValorEscalar(u"SELECT SUM(Importe), SUM(Descuentos), SUM(Cantidad), SUM(Puntos) "
                       "FROM documentoaux WHERE FolioTabla=999999"_s);
        piso.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }

    std::vector<double> palabras;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        venta.BuscarProductos(ConsultaListaProductos(
            i % 2 ? u"pinza cromado"_s : u"martillo acero"_s, campos, 50, true));
        QApplication::processEvents();
        palabras.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    // Where the counter sale's time goes.
    std::vector<double> exacta;
    std::vector<double> totales;
    std::vector<double> lineas;
    // These parts are timed on the first sale, already at its full 230 lines, so the totals and
    // the refresh reflect its largest size and not its average one. The exact look-ups start at
    // 700 rather than 500 and so miss the products already scanned.
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        venta.BuscarProductos(ConsultaCodigoExacto(
            u"75"_s + QString::number(700 + i * 397).rightJustified(11, u'0'), campos));
        exacta.push_back(double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
        venta.CalcularTotales();
        totales.push_back(double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
        venta.ActualizarDataArticulos();
        QApplication::processEvents();
        lineas.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    Informar("  of which: exact look-up", exacta);
    Informar("  of which: totals", totales);
    Informar("  of which: whole refresh", lineas);
    Informar("counter sale scan to line shown", mostrador);
    Informar("counter sale scan, 30 lines merged", acumulados);
    Informar("floor: look-up, insert, sums", piso);
    Informar("counter sale word search", palabras);
    return 0;
}
