// Usage: bench_impresion
// A 200-line "Nota A" (15 header, 8 body and 10 footer rows) printed by the graphic engine to
// a PDF on the running test server, from the call to the file written, against replaying the
// same recorded canvas calls on the PDF canvas alone; and the statements a 2-line and a
// 200-line job send. Offscreen Qt.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "bench/Medidas.h"
#include "bench/EntornoBench.h"
#include "core/CargarDatos.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "platform/LienzoGrabado.h"
#include "platform/LienzoImpresora.h"
#include "printing/clsImprimirDocumento.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Stores one print format and two sale notes in a test database, prints them through
// clsImprimirDocumento and turns the measures into the exit code. Imprimir takes the function that
// opens the canvas, so the same engine can write a PDF for timing or fill a LienzoGrabado for
// recording. Repetir then sends the recorded calls straight to a PDF canvas, which gives the cost
// of drawing without the engine. The notes must exist before the jobs, and the recording before
// the timed rounds.
constexpr int veces = 15;

// Returns false when the format does not have its 33 rows or at the first statement that fails;
// the && chain sends nothing after it.
bool Preparar(Conexion& c)
{
    QStringList filas;
    const auto fila = [&](const QString& sector, const QString& tipo, const QString& campo,
                          const QString& alineacion, double columna, double fila, double ancho,
                          double alto) {
        // The four texts are filled in first, then the numbers take %5 to %8 one by one. Texts go
        // between the quotes as they are, so a new one must hold no apostrophe and no percent sign
        // followed by a digit.
        filas << u"('venta', 2, '%1', '%2', 1, '%3', '%4', 9, 0, %5, %6, %7, %8)"_s
                     .arg(sector, tipo, campo, alineacion)
                     .arg(columna)
                     .arg(fila)
                     .arg(ancho)
                     .arg(alto);
    };
    const QStringList encabezado{
        u"Folio"_s,     u"Fecha"_s,  u"Hora"_s,   u"CodigoCliente"_s, u"NombreCliente"_s,
        u"Domicilio"_s, u"Ciudad"_s, u"Estado"_s, u"Rfc"_s,           u"Cajero"_s};
    fila(u"Encabezado"_s, u"Valor"_s, u"Abarrotes y Ferretería La Esperanza"_s, {}, 0, 0, 0, 0);
    fila(u"Encabezado"_s, u"Valor"_s, u"NOTA DE VENTA"_s, u"Derecha"_s, 18.5, 0, 0, 0);
    // Two fields share a row, the even one at column 0 and the odd one right-aligned at 18.5.
    // Field 3 lands on row 1 + 0.45 * 1 = 1.45 and field 9 on 1 + 0.45 * 4 = 2.8; i / 2 must stay
    // an integer division for the pairs to line up.
    for (int i = 0; i < encabezado.size(); ++i)
        fila(u"Encabezado"_s, u"Campo"_s, encabezado[i], i % 2 ? u"Derecha"_s : QString(),
             i % 2 ? 18.5 : 0, 1 + 0.45 * (i / 2), 0, 0);
    fila(u"Encabezado"_s, u"Cuadro"_s, {}, {}, 0, 0.9, 18.5, 2.4);
    fila(u"Encabezado"_s, u"Linea"_s, {}, {}, 0, 3.6, 18.5, 0);
    fila(u"Encabezado"_s, u"Circulo"_s, {}, {}, 16, 3.8, 1, 1);
    const QStringList cuerpo{u"Cantidad"_s, u"Codigo"_s,    u"Descripcion"_s, u"Unidad"_s,
                             u"Precio"_s,   u"Descuento"_s, u"Importe"_s};
    // Goes in step with cuerpo; a field added there without a column here would read past the
    // array.
    const double columnas[] = {1.8, 2.2, 4.6, 11, 15.5, 16.5, 18.5};
    for (int i = 0; i < cuerpo.size(); ++i)
        fila(u"Cuerpo"_s, u"Campo"_s, cuerpo[i],
             columnas[i] > 15 || i == 0 ? u"Derecha"_s : QString(), columnas[i], 0, 0, 0);
    fila(u"Cuerpo"_s, u"Linea"_s, {}, {}, 0, 0.45, 18.5, 0);
    const QStringList pie{u"Subtotal"_s, u"Descuento"_s, u"Iva"_s, u"Total"_s};
    fila(u"Pie"_s, u"Linea"_s, {}, {}, 0, 0, 18.5, 0);
    for (int i = 0; i < pie.size(); ++i) {
        fila(u"Pie"_s, u"Valor"_s, pie[i] + u':', u"Derecha"_s, 15.5, 0.3 + 0.45 * i, 0, 0);
        fila(u"Pie"_s, u"Campo"_s, pie[i], u"Derecha"_s, 18.5, 0.3 + 0.45 * i, 0, 0);
    }
    fila(u"Pie"_s, u"CampoT"_s, u"Total"_s, {}, 0, 0.75, 0, 0);
    // 15 + 8 + 10 rows, counts that the report in main repeats as fixed text.
    if (filas.size() != 33)
        return false;
    QStringList lineas;
    for (int i = 0; i < 200; ++i)
        lineas << u"('V200', 'venta', 'A%1', 'ARTICULO DE PRUEBA NUMERO %1', %2, 0, 12.5, 0)"_s
                      .arg(i + 1)
                      .arg(1 + i % 9);
    return c.Ejecutar(u"DELETE FROM impresion WHERE Formulario='venta'"_s)
        && c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                      "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) VALUES "_s
                      + filas.join(u", "_s))
        && c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, Campo, "
                      "Columna, Fila) VALUES ('venta', 2, 'Configurar', 1, 'AjustarDescripcion', "
                      "40, 0), ('venta', 2, 'Configurar', 1, 'EspacioProductos', 0.5, 0), "
                      "('venta', 2, 'Configurar', 1, 'PosicionEncabezado', 1, 1), "
                      "('venta', 2, 'Configurar', 1, 'PosicionCuerpo', 1, 6), "
                      "('venta', 2, 'Configurar', 1, 'PosicionPie', 1, 20)"_s)
        && c.Ejecutar(u"INSERT INTO documentoventa (Folio_Documento, Nombre_Documento, "
                      "Fecha_Documento, No_cliente, NombreCliente, Subtotal_Documento, "
                      "Total_Documento, Saldo_Documento) VALUES "
                      "('V200', 'venta', NOW(), 'C1', 'CLIENTE', 13000, 13000, 0), "
                      "('V2', 'venta', NOW(), 'C1', 'CLIENTE', 25, 25, 0)"_s)
        && c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                      "Cantidad, Verificador, Precio, Descuento) VALUES "_s
                      + lineas.join(u", "_s))
        && c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                      "Cantidad, Verificador, Precio, Descuento) VALUES "
                      "('V2', 'venta', 'A1', 'UNO', 1, 0, 12.5, 0), "
                      "('V2', 'venta', 'A2', 'DOS', 1, 0, 12.5, 0)"_s);
}

/// Prints document `folio` on `lienzo`'s kind of canvas.
void Imprimir(const QString& folio, clsImprimirDocumento::AbridorLienzo abrir)
{
    // The job lives only for this call, so it is gone before the caller reads its clock or looks
    // at the file.
    clsImprimirDocumento trabajo(std::move(abrir));
    trabajo.Impresion(u"venta"_s, folio, u"cliente"_s, u"documentoventa"_s, u"0"_s, u"Principal"_s);
}

/// The recorded calls made again on `lienzo`.
void Repetir(const QList<LienzoGrabado::Llamada>& llamadas, LienzoImpresion& lienzo)
{
    // Operations go by name and their numbers by position: four for a line, box or ellipse, two
    // for a text, one for size or bold. An operation without a branch here is skipped, and the
    // replay would then cost less than the drawing it stands for.
    for (const LienzoGrabado::Llamada& l : llamadas) {
        const QList<double>& v = l.valores;
        if (l.operacion == u"PonerFuente"_s)
            lienzo.PonerFuente(l.texto);
        else if (l.operacion == u"PonerTamano"_s)
            lienzo.PonerTamano(v[0]);
        else if (l.operacion == u"PonerNegrita"_s)
            lienzo.PonerNegrita(v[0] != 0);
        else if (l.operacion == u"Texto"_s) {
            // The engine measures every text it places.
            lienzo.AnchoTexto(l.texto);
            lienzo.Texto(v[0], v[1], l.texto);
            // Both measured sizes are thrown away; the calls are here for their time, and without
            // them the ratio against the job would rise.
            lienzo.AltoTexto(l.texto);
        } else if (l.operacion == u"Linea"_s)
            lienzo.Linea(v[0], v[1], v[2], v[3]);
        else if (l.operacion == u"Cuadro"_s)
            lienzo.Cuadro(v[0], v[1], v[2], v[3]);
        else if (l.operacion == u"Elipse"_s)
            lienzo.Elipse(v[0], v[1], v[2], v[3]);
        else if (l.operacion == u"FinDocumento"_s)
            lienzo.FinDocumento();
    }
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    BaseDePrueba bd(VersionActual);
    SesionDePrueba sesion(bd);
    if (!Preparar(bd.ConexionPrueba())) {
        std::fprintf(stderr, "could not prepare the format and documents\n");
        return 1;
    }
    CargarDatos();
    BarrasDePrueba barras;
    // Matches the Forma 2 under which Preparar stores the format.
    barras.estilo = 2;
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
    Conexion& estacion = *modModulo::Conexion;
    const QString pdf = entorno.Ruta(u"nota.pdf"_s);
    const auto enPdf = [&](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return LienzoImpresora::EnPdf(pdf);
    };

    // SHOW STATUS counts itself: two in a row give its own share.
    const qlonglong primera = Preguntas(estacion);
    const qlonglong propia = Preguntas(estacion) - primera;
    qlonglong sentencias[2] = {};
    int n = 0;
    for (const QString& folio : {u"V2"_s, u"V200"_s}) {
        const qlonglong antes = Preguntas(estacion);
        Imprimir(folio, enPdf);
        // Takes off the one reading that falls inside the difference. With propia 1, readings of
        // 200 before and 213 after mean that the job sent 12.
        sentencias[n++] = Preguntas(estacion) - antes - propia;
    }

    // The calls of the 200-line job, recorded once.
    QList<LienzoGrabado::Llamada> llamadas;
    // Hands its calls over when it is destroyed. The engine gets the canvas in a unique_ptr, so
    // main has no recorder left to ask once Imprimir returns; destino must outlive the job.
    struct Grabado : LienzoGrabado
    {
        explicit Grabado(QList<Llamada>& d)
            : destino(d)
        { }
        ~Grabado() override { destino = Llamadas(); }
        QList<Llamada>& destino;
    };
    Imprimir(u"V200"_s, [&](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return std::make_unique<Grabado>(llamadas);
    });
    const auto textos = std::count_if(llamadas.begin(), llamadas.end(),
                                      [](const auto& l) { return l.operacion == u"Texto"_s; });

    std::vector<double> trabajo;
    std::vector<double> repeticion;
    // Removing the file first makes the size check speak for this round; the PDF of an earlier one
    // would pass it too. The removal stays outside the clock.
    const auto medirTrabajo = [&] {
        QFile::remove(pdf);
        QElapsedTimer reloj;
        reloj.start();
        Imprimir(u"V200"_s, enPdf);
        trabajo.push_back(reloj.nsecsElapsed() / 1e6);
        return QFileInfo(pdf).size() > 0;
    };
    const auto medirRepeticion = [&] {
        QFile::remove(pdf);
        QElapsedTimer reloj;
        reloj.start();
        {
            // The inner block destroys the canvas before the clock is read, so closing it counts
            // here as it does in the job.
            auto lienzo = LienzoImpresora::EnPdf(pdf);
            Repetir(llamadas, *lienzo);
        }
        repeticion.push_back(reloj.nsecsElapsed() / 1e6);
    };
    // Taken in turns, each first half of the time, so a busy machine weighs on both alike.
    for (int i = 0; i < veces; ++i) {
        // Odd rounds replay first and even ones print first: over 15 rounds the job leads 8 times
        // and the replay 7.
        if (i % 2)
            medirRepeticion();
        if (!medirTrabajo()) {
            std::fprintf(stderr, "the job wrote no PDF\n");
            return 1;
        }
        if (i % 2 == 0)
            medirRepeticion();
    }
    // Taken back while barras still exists, since the registration was given only its address.
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
    const double mTrabajo = Mediana(trabajo);
    const double mRepeticion = Mediana(repeticion);
    std::printf("200-line Nota A (15 header, 8 body, 10 footer rows; %lld texts) to PDF: job "
                "median %.1f ms, max %.1f ms (limit 1000 ms); replaying its calls on the PDF "
                "canvas median %.1f ms; ratio %.2f (limit 1.5)\n",
                qlonglong(textos), mTrabajo, *std::max_element(trabajo.begin(), trabajo.end()),
                mRepeticion, mTrabajo / mRepeticion);
    std::printf("statements sent: 2-line job %lld, 200-line job %lld\n", sentencias[0],
                sentencias[1]);
    // All three conditions must hold for exit code 0. A job of 160 ms against a replay of 100 ms
    // is far below 1000 but fails on its ratio of 1.6. Equal statement counts show that more lines
    // send no more queries. The maximum is only reported.
    return mTrabajo <= 1000 && mTrabajo / mRepeticion <= 1.5 && sentencias[0] == sentencias[1] ? 0
                                                                                               : 1;
}
