// Usage: bench_busqueda [RUNS]
// The document search over 200 000 sale notes with 1 000 000 lines, on the running test
// server: opening it in consult mode for "venta" until its rows show, one keystroke in the
// filter bar, and Mostrar Todos with a contains-filter on the customer name against the same
// statement run by the mariadb client. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "bench/Medidas.h"
#include "bench/EntornoBench.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "documents/FrmBuscaDocumento.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Generates the notes and their lines, then repeats a round in which a new search window is
// opened, filtered by typing and asked for all matches. The window's current statement, with its
// values filled in, then goes to the mariadb client, so both sides of the ratio answer the same
// question. The order within a round matters: the name has to be typed before MostrarTodos, and
// the statement is taken after it. The window reads its mode and document from globals that are
// set just before it is built.
constexpr int notas = 200000;
constexpr int lineas = 1000000;
constexpr int colNombre = 6;

bool Generar(Conexion& c)
{
    // Thirteen names, matching the MOD 13 used to pick one; with a shorter list ELT would give
    // NULL for the highest remainders. The first and last are LOPEZ, which makes 15 384 + 15 384 =
    // 30 768 of the 200 000 notes.
    const QString nombres = u"'ANA LOPEZ','MARIA GARCIA','JOSE PEREZ','LUIS TORRES',"
                            "'CARMEN RUIZ','JUAN DIAZ','ROSA CRUZ','PEDRO LUNA','ELENA SOTO',"
                            "'JORGE VEGA','LAURA ROJAS','MIGUEL RAMOS','SOFIA LOPEZ'"_s;
    const bool ok =
        c.Ejecutar(u"INSERT INTO documentoventa (No_Documento, Control_Documento, "
                   "Folio_Documento, Nombre_Documento, Fecha_Documento, NombreCliente, "
                   "Estado_Documento, Total_Documento) SELECT seq, seq, CONCAT('F', seq), "
                   "'venta', '2025-01-01' + INTERVAL (seq MOD 700) DAY + INTERVAL (seq MOD "
                   "600) MINUTE, ELT(1 + seq MOD 13, "_s
                   + nombres + u"), '', seq MOD 997 FROM seq_1_to_%1"_s.arg(notas))
        && c.Ejecutar(
            u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
            "Cantidad, Precio, Importe) SELECT CONCAT('F', 1 + seq MOD %1), 'venta', "
            "CONCAT('P', seq MOD 5000), 'Articulo', 1, 10, 10 FROM seq_1_to_%2"_s.arg(notas)
                .arg(lineas));
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(c.UltimoError().Mensaje));
    return ok;
}

// The statement as the client gets it: each marker replaced by its value, quoted.
QString ConValores(const SentenciaBusqueda& s)
{
    // Copies the text character by character and takes the values in order, so LIKE ? with %lopez%
    // becomes LIKE '%lopez%'. Inserted values are not scanned again, which means a question mark
    // inside one stays as it is.
    QString sql;
    int i = 0;
    for (const QChar ch : s.sql) {
        // The bound on i leaves any marker beyond the last value untouched instead of reading past
        // the list.
        if (ch == u'?' && i < s.valores.size())
            sql += u"'"_s + s.valores.at(i++).toString() + u"'"_s;
        else
            sql += ch;
    }
    return sql;
}

// Sets the two globals before the constructor, which takes no arguments, and processes pending
// events so that showing the window counts in the opening time. The caller owns the window and
// destroys it at the end of its round.
std::unique_ptr<FrmBuscaDocumento> Abrir()
{
    modModulo::EstadoDialogo = BusquedaDocumentos::estadoConsulta;
    modModulo::ParametroDialogo1 = u"venta"_s;
    auto ventana = std::make_unique<FrmBuscaDocumento>();
    ventana->show();
    QCoreApplication::processEvents();
    return ventana;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    BaseDePrueba bd(VersionActual);
    // Checked before the session starts: without the database or its rows there is nothing worth
    // timing.
    if (::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed()
        || !Generar(bd.ConexionPrueba()))
        return 1;
    SesionDePrueba sesion(bd);
    CargarDatos();

    std::vector<double> apertura;
    std::vector<double> tecla;
    std::vector<double> todos;
    std::vector<double> cliente;
    int filas = 0;
    int encontradas = 0;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        auto ventana = Abrir();
        apertura.push_back(reloj.nsecsElapsed() / 1e6);
        // Read after the opening time has been stored, so counting does not add to it.
        filas = ventana->Grilla->Modelo().FilasEnVista();

        QLineEdit* celda = ventana->Grilla->CeldaFiltro(colNombre);
        celda->setFocus();
        reloj.restart();
        // One letter alone is timed; the remaining four are typed afterwards to complete "lopez"
        // for the next measurement.
        QTest::keyClick(celda, Qt::Key_L);
        tecla.push_back(reloj.nsecsElapsed() / 1e6);
        QTest::keyClicks(celda, u"opez"_s);

        reloj.restart();
        ventana->MostrarTodos();
        todos.push_back(reloj.nsecsElapsed() / 1e6);
        encontradas = ventana->Grilla->Modelo().FilasEnVista();

        // Taken after MostrarTodos so that it reflects the full, filtered search; building the
        // text stays outside the client's time.
        const QString sql = ConValores(ventana->SentenciaActual());
        reloj.restart();
        if (!ClienteMariadb(sql + u";\n"_s, bd.Nombre())) {
            std::fprintf(stderr, "the mariadb client failed\n");
            return 1;
        }
        cliente.push_back(reloj.nsecsElapsed() / 1e6);
    }
    // Checks the rows found at opening in the last round. The number of matches from MostrarTodos
    // is printed and not tested.
    if (filas != 100) {
        std::fprintf(stderr, "the search showed %d rows, not 100\n", filas);
        return 1;
    }
    std::printf("%d sale notes, %d lines, %d runs (medians)\n", notas, lineas, veces);
    std::printf("open in consult mode for \"venta\", %d rows: %.1f ms\n", filas, Mediana(apertura));
    std::printf("one keystroke in the filter bar: %.2f ms\n", Mediana(tecla));
    // Above 1 the window is slower than the client; below 1 it is faster.
    std::printf("Mostrar Todos, name contains \"lopez\", %d rows: ours %.1f ms, mariadb client "
                "%.1f ms, ratio %.2f\n",
                encontradas, Mediana(todos), Mediana(cliente), Mediana(todos) / Mediana(cliente));
    return 0;
}
