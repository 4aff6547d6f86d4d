// Usage: bench_impresion_texto [COUNT]
// A 40-line sale note printed by the text engine on a "Ticket" (8 header, 3 body and 6 footer
// rows) to a port mapped to a file, on the running test server (KORVATEL_SERVIDOR_PRUEBAS):
// from the call to the output closed, median and maximum over COUNT jobs (30 by default);
// and the statements a 2-line and a 40-line job send. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "platform/LienzoGrabado.h"
#include "printing/clsImprimirDocumento.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Prints sale notes in text mode and judges the engine by its slowest job. Preparar stores a
// ticket format and two notes; a setting maps the port name LPT1 to a file, so what a job prints
// can be read back and counted with LineasDe. One untimed job for each note gives the statement
// counts and the expected number of output lines, and the timed loop checks its own jobs against
// that number. The mapping and the print bars must be in place before the first job.
constexpr double limiteMs = 50;

bool Preparar(Conexion& c)
{
    QStringList filas;
    const auto fila = [&](const QString& sector, const QString& tipo, const QString& campo,
                          const QString& alineacion, double columna, double fila, double ancho) {
        filas << u"('venta', 1, '%1', '%2', 1, '%3', '%4', 0, 0, %5, %6, %7, 0)"_s
                     .arg(sector, tipo, campo, alineacion)
                     .arg(columna)
                     .arg(fila)
                     .arg(ancho);
    };
    fila(u"Encabezado"_s, u"Valor"_s, u"Abarrotes y Ferretería La Esperanza"_s, u"Centro"_s, 21, 1,
         0);
    fila(u"Encabezado"_s, u"Valor"_s, u"NOTA DE VENTA"_s, {}, 1, 2, 0);
    fila(u"Encabezado"_s, u"Campo"_s, u"Folio"_s, u"Derecha"_s, 41, 2, 0);
    fila(u"Encabezado"_s, u"Campo"_s, u"Fecha"_s, {}, 1, 3, 0);
    fila(u"Encabezado"_s, u"Campo"_s, u"Hora"_s, u"Derecha"_s, 41, 3, 0);
    fila(u"Encabezado"_s, u"Valor"_s, u"Cliente:"_s, {}, 1, 4, 0);
    fila(u"Encabezado"_s, u"Campo"_s, u"NombreCliente"_s, {}, 10, 4, 0);
    fila(u"Encabezado"_s, u"Linea"_s, {}, {}, 1, 5, 40);
    fila(u"Cuerpo"_s, u"Campo"_s, u"Cantidad"_s, u"Derecha"_s, 8, 1, 0);
    fila(u"Cuerpo"_s, u"Campo"_s, u"Descripcion"_s, {}, 10, 1, 0);
    fila(u"Cuerpo"_s, u"Campo"_s, u"Importe"_s, u"Derecha"_s, 41, 1, 0);
    fila(u"Pie"_s, u"Linea"_s, {}, {}, 1, 1, 40);
    fila(u"Pie"_s, u"Valor"_s, u"Total:"_s, u"Derecha"_s, 29, 2, 0);
    fila(u"Pie"_s, u"Campo"_s, u"Total"_s, u"Derecha"_s, 41, 2, 0);
    fila(u"Pie"_s, u"CampoT"_s, u"Total"_s, {}, 1, 3, 0);
    fila(u"Pie"_s, u"Valor"_s, u" "_s, {}, 1, 4, 0);
    fila(u"Pie"_s, u"Valor"_s, u"¡Gracias por su compra!"_s, u"Centro"_s, 21, 5, 0);
    // 8 + 3 + 6 rows, counts that the report in main repeats as fixed text.
    if (filas.size() != 17)
        return false;
    QStringList lineas;
    for (int i = 0; i < 40; ++i)
        lineas << u"('V40', 'venta', 'A%1', 'ARTICULO DE PRUEBA NUMERO %1', %2, 0, 12.5, 0)"_s
                      .arg(i + 1)
                      .arg(1 + i % 9);
    return c.Ejecutar(u"DELETE FROM impresion WHERE Formulario='venta'"_s)
        && c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                      "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) VALUES "_s
                      + filas.join(u", "_s))
        && c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, Campo, "
                      "Columna) VALUES ('venta', 1, 'Configurar', 1, 'ModoTexto', 1), "
                      "('venta', 1, 'Configurar', 1, 'AjustarDescripcion', 18)"_s)
        && c.Ejecutar(u"INSERT INTO documentoventa (Folio_Documento, Nombre_Documento, "
                      "Fecha_Documento, No_cliente, NombreCliente, Subtotal_Documento, "
                      "Total_Documento, Saldo_Documento) VALUES "
                      "('V40', 'venta', NOW(), 'C1', 'CLIENTE', 2500, 2500, 0), "
                      "('V2', 'venta', NOW(), 'C1', 'CLIENTE', 25, 25, 0)"_s)
        && c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                      "Cantidad, Verificador, Precio, Descuento) VALUES "_s
                      + lineas.join(u", "_s))
        && c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                      "Cantidad, Verificador, Precio, Descuento) VALUES "
                      "('V2', 'venta', 'A1', 'UNO', 1, 0, 12.5, 0), "
                      "('V2', 'venta', 'A2', 'DOS', 1, 0, 12.5, 0)"_s);
}

// Makes a new job for each call and destroys it before returning, so its clean-up falls within the
// caller's time.
void Imprimir(const QString& folio)
{
    // Text mode never draws; the canvas only stands in for the printer set-up.
    clsImprimirDocumento trabajo([](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return std::make_unique<LienzoGrabado>();
    });
    trabajo.Impresion(u"venta"_s, folio, u"cliente"_s, u"documentoventa"_s, u"0"_s, u"Principal"_s);
}

// Counts finished lines only: "a\r\nb" gives 1 and empty bytes give 0.
int LineasDe(const QByteArray& bytes)
{
    return int(bytes.count("\r\n"));
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so the timed loop runs at least
    // once and ms has a value to report.
    const int veces = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 30;
    BaseDePrueba bd(VersionActual);
    SesionDePrueba sesion(bd);
    if (!Preparar(bd.ConexionPrueba())) {
        std::fprintf(stderr, "could not prepare the format and documents\n");
        return 1;
    }
    CargarDatos();
    const QString salida = entorno.Ruta(u"lp0"_s);
    Registro().SaveSetting(u"Puertos"_s, u"LPT1"_s, salida);
    BarrasDePrueba barras;
    // Matches the Forma 1 under which Preparar stores the format.
    barras.estilo = 1;
    // Must be the name mapped to the file above, or the output would not land where leer looks for
    // it.
    barras.impresora = u"LPT1"_s;
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
    Conexion& estacion = *modModulo::Conexion;
    // Creates the file if it is missing and closes it again on return, before the engine needs it.
    // False means that it could not be opened.
    const auto vaciar = [&] {
        QFile archivo(salida);
        return archivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
    };
    // A file that cannot be opened reads as empty and so counts as 0 lines.
    const auto leer = [&] {
        QFile archivo(salida);
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    };

    // SHOW STATUS counts itself: two in a row give its own share.
    const qlonglong primera = Preguntas(estacion);
    const qlonglong propia = Preguntas(estacion) - primera;
    qlonglong sentencias[2] = {};
    int lineas[2] = {};
    int n = 0;
    for (const QString& folio : {u"V2"_s, u"V40"_s}) {
        // Emptied before each note, so that lines left by V2 cannot be counted for V40.
        vaciar();
        const qlonglong antes = Preguntas(estacion);
        Imprimir(folio);
        // One reading falls inside the difference, so its share comes off: with propia 1, 340
        // before and 361 after are 20 statements.
        sentencias[n] = Preguntas(estacion) - antes - propia;
        // n moves on only here, after both arrays have used it: 0 is the 2-line note and 1 the
        // 40-line one.
        lineas[n++] = LineasDe(leer());
    }

    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        if (!vaciar()) {
            std::fprintf(stderr, "cannot empty %s\n", qPrintable(salida));
            return 1;
        }
        QElapsedTimer reloj;
        reloj.start();
        Imprimir(u"V40"_s);
        // The time is taken before the file is read back, so the check adds nothing to it.
        ms.push_back(reloj.nsecsElapsed() / 1e6);
        // The expected count comes from the untimed V40 job, so it follows the format by itself. A
        // job that prints too little cannot pass as a fast one.
        if (LineasDe(leer()) != lineas[1]) {
            std::fprintf(stderr, "the job wrote %d lines, not %d\n", LineasDe(leer()), lineas[1]);
            return 1;
        }
    }
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
    std::sort(ms.begin(), ms.end());
    // With an even count this is the upper of the two middle values: for 30 jobs ms[15], the 16th
    // smallest.
    const double mediana = ms[ms.size() / 2];
    const double maximo = ms.back();
    std::printf("40-line Ticket in text mode (8 header, 3 body, 6 footer rows; %d output lines) "
                "to a port mapped to a file, %d jobs: median %.2f ms, max %.2f ms (limit %.0f "
                "ms)\n",
                lineas[1], veces, mediana, maximo, limiteMs);
    std::printf("statements sent: 2-line job %lld, 40-line job %lld\n", sentencias[0],
                sentencias[1]);
    // The limit applies to the slowest job, not to the median: 29 jobs of 20 ms and one of 51 ms
    // end with exit code 1. The two counts must also agree, so a longer note may not send more
    // statements.
    return maximo <= limiteMs && sentencias[0] == sentencias[1] ? 0 : 1;
}
