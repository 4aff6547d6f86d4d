// Usage: bench_cargar [RUNS]
// Times the document window's load of saved documents on the running test server, offscreen:
// an invoice from a list of 50 sale notes holding 2 000 lines, merged per product and not; and
// a 1 000-line note against a 10-line one, with the statements each load sends.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "documents/FrmDocumentos.h"
#include "documents/ListaNotasFactura.h"
#include "documents/ModeloLineas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Saves 52 sale notes, lists the first 50 for an invoice, and then reloads documents repeatedly in
// one window that stays open. Medir does the timing and also takes the difference in the server's
// statement counter around each load, so growth in queries shows up beside growth in time. Whether
// the window loads the listed notes or a single one depends on the list name held in its model: it
// is set for the invoice runs and cleared before the single-note runs.
constexpr int notas = 50;
constexpr int lineasPorNota = 40;
constexpr int productos = 200;

/// Notes 1 to 50 of 40 lines each over 200 products, note 51 of 1 000 lines, note 52 of 10.
bool Generar(Conexion& c)
{
    // Writes the note's header and then its lines, and returns false at the first statement that
    // fails.
    const auto nota = [&](int numero, int lineas) {
        const QString folio = u"N%1"_s.arg(numero);
        if (!c.Ejecutar(u"INSERT INTO documentoventa (No_Documento, Control_Documento, "
                        "Folio_Documento, Nombre_Documento, No_cliente, Condicion_Pago) "
                        "VALUES (?, ?, ?, 'venta', 'C1', 'CONT')"_s,
                        {numero, numero, folio}))
            return false;
        // Lines go in batches of up to 500 rows, so the note of 1 000 takes two INSERTs and the
        // others one. This bounds the number of values bound to a statement.
        for (int inicio = 0; inicio < lineas; inicio += 500) {
            QStringList filas;
            QVariantList valores;
            for (int i = inicio; i < qMin(lineas, inicio + 500); ++i) {
                // Six markers per row, matched by the six values appended below; the two must
                // change together.
                filas.append(u"(?, 'venta', ?, 'Producto', ?, 10, ?, 0, ?, ?)"_s);
                const int cantidad = 1 + i % 5;
                // The start shifts by 7 products per note: note 1 covers P7 to P46, note 2 P14 to
                // P53. Codes are therefore distinct within a 40-line note but shared between
                // notes, which gives the merged invoice something to merge: 2 000 lines over 200
                // codes.
                valores << folio << u"P%1"_s.arg((numero * 7 + i) % productos) << cantidad
                        << cantidad * 10 << cantidad * 10 << i % 3;
            }
            if (!c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, "
                            "Descripcion, Cantidad, Precio, Importe, Descuento, Total, "
                            "Verificados) VALUES "_s
                                + filas.join(u','),
                            valores))
                return false;
        }
        return true;
    };
    // The notes refer to customer C1 and payment condition CONT, so both are inserted ahead of
    // them.
    if (!c.Ejecutar(u"INSERT INTO condpago (Codigo_cond, PrecioVenta) VALUES ('CONT', 1)"_s)
        || !c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago, RegIeps) "
                       "VALUES ('C1', 'CLIENTE UNO', 'CONT', '')"_s))
        return false;
    for (int n = 1; n <= notas; ++n)
        if (!nota(n, lineasPorNota))
            return false;
    return nota(51, 1000) && nota(52, 10);
}

// Times summarise all the runs of a Medir call, while preguntas and lineas hold the values of its
// last run.
struct Medida
{
    double mediana = 0;
    double maximo = 0;
    qlonglong preguntas = 0;
    int lineas = 0;
};

Medida Medir(FrmDocumentos& ventana, const QString& numero, int veces)
{
    std::vector<double> ms;
    Medida medida;
    for (int i = 0; i < veces; ++i) {
        // Read before the timer starts, so the counter query costs no measured time. If it gives
        // 100 and the later reading 108, the load sent 108 - 100 - 1 = 7 statements.
        const qlonglong antes = Preguntas(*modModulo::Conexion);
        QElapsedTimer reloj;
        reloj.start();
        ventana.CargarDocumento(numero, u"documentoventa"_s);
        ms.push_back(reloj.nsecsElapsed() / 1e6);
        // Less the counter's own question.
        medida.preguntas = Preguntas(*modModulo::Conexion) - antes - 1;
        medida.lineas = ventana.DataProductos->Lineas();
    }
    medida.mediana = Mediana(ms);
    // Dereferencing the result needs at least one sample, which main ensures by keeping veces at 1
    // or more.
    medida.maximo = *std::max_element(ms.begin(), ms.end());
    return medida;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);

    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    BaseDePrueba bd(VersionActual);
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    SesionDePrueba sesion(bd);
    // Creates the list for this machine's name and keeps the returned name, which is handed to the
    // window's model later.
    const QString lista = ListaNotasFactura::Crear(bd.ConexionPrueba(), modModulo::NombreEquipo());
    ListaNotasFactura listadas(bd.ConexionPrueba(), lista);
    // A note that cannot be added ends the program, since the invoice would otherwise have fewer
    // than the 2 000 lines printed.
    for (int n = 1; n <= notas; ++n)
        if (!listadas.Agregar(n, u"venta   N%1"_s.arg(n)))
            return 1;

    // Set before the window is built, because the constructor receives just the connection.
    modModulo::EstadoDialogo = 0;
    modModulo::ParametroDialogo1 = u"factura"_s;
    FrmDocumentos ventana(*modModulo::Conexion);
    ventana.resize(1200, 800);
    ventana.show();
    QCoreApplication::processEvents();

    ventana.Modelo().origen.TablaFoliosFactura = lista;
    // The same invoice is loaded in both modes, so the two output lines differ in the merging
    // alone.
    for (const bool acumular : {true, false}) {
        ventana.ChkAcumulado->setChecked(acumular);
        const Medida m = Medir(ventana, u"1"_s, veces);
        std::printf("invoice from %d notes, %d saved lines, %s: %d working lines, median %.1f ms"
                    "   max %.1f ms   %lld statements   (%d runs)\n",
                    notas, notas * lineasPorNota, acumular ? "merged" : "one per line", m.lineas,
                    m.mediana, m.maximo, m.preguntas, veces);
    }
    // With the list name gone, the loads below take the single note whose number they pass.
    ventana.Modelo().origen.TablaFoliosFactura.clear();
    const Medida grande = Medir(ventana, u"51"_s, veces);
    const Medida chica = Medir(ventana, u"52"_s, veces);
    for (const Medida* m : {&grande, &chica})
        std::printf(
            "note of %d lines: median %.1f ms   max %.1f ms   %lld statements   (%d runs)\n",
            m->lineas, m->mediana, m->maximo, m->preguntas, veces);
    // The large note has 100 times the lines, so a ratio well under 100 means that much of a
    // load's cost does not grow with the lines.
    std::printf("1 000 lines / 10 lines: %.2f x\n", grande.mediana / chica.mediana);
    return 0;
}
