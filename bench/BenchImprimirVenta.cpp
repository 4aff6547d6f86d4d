// Usage: bench_imprimir_venta
// 50 saved 30-line cash sales on a catalogue of 100 000 products, with the demo company's sale
// formats, on the running test server (offscreen Qt): the counter sale's text ticket to COM1
// mapped to a file, and its "Nota A" to a PDF against the graphic engine's own printout of
// the same document. Three runs, the total of the 50 sales each. Then 50 more sales saved as
// Guardar ends them and 50 as GuardarImpr does (the save and then its text ticket).

#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/db/ScriptSql.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "documents/cluster/EstacionesVenta.h"
#include "platform/LienzoImpresora.h"
#include "printing/clsImprimirDocumento.h"
#include "sales/GuardadoVenta.h"
#include "sales/ImpresionVenta.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Compares printing a counter sale through ImpresionVenta with printing the same stored document
// through clsImprimirDocumento, and a plain save with a save followed by its ticket. Preparar
// stores the 50 sales and Venta builds the matching print request from the same number, so the two
// must agree on the keys. The second half saves new sales through GuardadoVenta from lines put
// into documentoaux. The flag bien carries a failure to the end, where it decides the exit code;
// the times do not.
constexpr int productos = 100000;
constexpr int ventas = 50;
constexpr int lineas = 30;

// The demo script has to run first: its products are then deleted and replaced by the generated
// catalogue, while its formats stay for the printouts.
bool Preparar(Conexion& c)
{
    ErrorBd error;
    if (!EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
        return false;
    QStringList encabezados;
    QStringList renglones;
    for (int v = 1; v <= ventas; ++v) {
        // The number 1000 + v and the folio B plus v are the keys that Venta builds again; 375 is
        // 30 lines at 12.5.
        encabezados << u"(%1, 'B%2', 'venta', NOW(), '000', 'Mostrador', 375, 375, 375, 0)"_s
                           .arg(1000 + v)
                           .arg(v);
        for (int l = 0; l < lineas; ++l) {
            // Spreads the lines over the catalogue and stays within 1 to 100 000: sale 1 starts at
            // 7920, and the last line of sale 50 is 1 + 492549 % 100000 = 92550. The codes within
            // a sale differ, since the largest step, 29 * 3331 = 96599, is below the catalogue
            // size.
            const int producto = 1 + (v * 7919 + l * 3331) % productos;
            renglones << u"('B%1', 'venta', 'P%2', 'ARTICULO DE PRUEBA %2', 1, 0, 12.5, 0)"_s.arg(v)
                             .arg(producto);
        }
    }
    // The recursive count below takes about 100 000 steps, so the limit is raised first, and on
    // this same connection because it belongs to the session. ANALYZE follows the load so that the
    // optimizer's statistics describe the new rows.
    return c.Ejecutar(u"SET SESSION max_recursive_iterations=1000000"_s)
        && c.Ejecutar(u"DELETE FROM producto"_s)
        && c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, Iva_producto, "
                      "Ieps_producto, P1_producto) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                      "SELECT CONCAT('P', i), CONCAT('ARTICULO ', i), '16', '0', 12.5 FROM n"_s.arg(
                          productos))
        && c.Ejecutar(u"ANALYZE TABLE producto"_s)
        && c.Ejecutar(u"INSERT IGNORE INTO cliente (Codigo_cliente, Nombre_cliente) "
                      "VALUES ('C1', 'Uno')"_s)
        && c.Ejecutar(u"INSERT INTO documentoventa (No_Documento, Folio_Documento, "
                      "Nombre_Documento, Fecha_Documento, No_Cliente, NombreCliente, "
                      "Subtotal_Documento, Total_Documento, Abonado_Documento, "
                      "Saldo_Documento) VALUES "_s
                      + encabezados.join(u", "_s))
        && c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                      "Cantidad, Verificador, Precio, Descuento) VALUES "_s
                      + renglones.join(u", "_s));
}

// For 1 to 50 this describes a sale that Preparar stored. The save loop passes 0 and replaces
// number and folio with those of the sale just saved.
VentaImpresa Venta(int v)
{
    VentaImpresa venta;
    venta.noDocumento = QString::number(1000 + v);
    venta.folio = u"B%1"_s.arg(v);
    venta.domicilio = u"Centro 1"_s;
    venta.articulos = QString::number(lineas);
    venta.pagada = true;
    return venta;
}

void Informar(const char* que, const std::vector<double>& ms)
{
    std::printf("%-44s", que);
    for (double m : ms)
        std::printf(" %8.1f", m);
    std::printf("  ms for %d sales (median %.1f)\n", ventas, Mediana(ms));
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    BaseDePrueba bd(VersionActual);
    if (!Preparar(bd.ConexionPrueba())) {
        std::fprintf(stderr, "could not prepare the catalogue and sales\n");
        return 1;
    }
    SesionDePrueba sesion(bd);
    CargarDatos();
    // Payment values kept in global state, in line with the stored sales: 400 paid for 375 leaves
    // the 25 set below.
    modModulo::ImportesPago[0] = 400;
    modModulo::ParametroDialogo1 = u"25"_s;
    BarrasDePrueba barras;
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);

    const QString puerto = entorno.Ruta(u"com1"_s);
    Registro().SaveSetting(u"Puertos"_s, u"COM1"_s, puerto);
    const QString pdf = entorno.Ruta(u"nota.pdf"_s);
    const auto enPdf = [&](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return LienzoImpresora::EnPdf(pdf);
    };

    std::vector<double> texto;
    std::vector<double> nota;
    std::vector<double> motor;
    bool bien = true;
    for (int corrida = 0; corrida < 3; ++corrida) {
        barras.estilo = 1;
        barras.impresora = u"COM1"_s;
        QElapsedTimer reloj;
        reloj.start();
        for (int v = 1; v <= ventas; ++v) {
            // Emptied for each sale, so the size checked after the loop comes from the last ticket
            // alone. The temporary QFile closes at the end of the statement, before the ticket is
            // printed.
            QFile(puerto).open(QIODevice::WriteOnly | QIODevice::Truncate);
            ImpresionVenta impresion(enPdf);
            // The answer decides whether there is a second step: only Texto leads to
            // ImprimirVentaTexto, called on this same object.
            if (impresion.ImprimirVenta(Venta(v), &barras)
                == clsImprimirDocumento::Preparacion::Texto)
                impresion.ImprimirVentaTexto(Venta(v), &barras);
        }
        texto.push_back(reloj.nsecsElapsed() / 1e6);
        bien = bien && QFileInfo(puerto).size() > 0;

        // The text part sets COM1 and style 1 again on the next run, so each part must choose its
        // own style and printer.
        barras.estilo = 2;
        barras.impresora.clear();
        reloj.restart();
        for (int v = 1; v <= ventas; ++v)
            ImpresionVenta(enPdf).ImprimirVenta(Venta(v), &barras);
        nota.push_back(reloj.nsecsElapsed() / 1e6);
        bien = bien && QFileInfo(pdf).size() > 0;

        // Same folios and same PDF canvas as the loop above but without ImpresionVenta in between,
        // so the ratio in the report shows what that class adds.
        reloj.restart();
        for (int v = 1; v <= ventas; ++v)
            clsImprimirDocumento(enPdf).Impresion(u"venta"_s, u"B%1"_s.arg(v), u"cliente"_s,
                                                  u"documentoventa"_s, QString::number(lineas),
                                                  u"Principal"_s);
        motor.push_back(reloj.nsecsElapsed() / 1e6);
    }

    // From the tender's answer: the save alone, against the save and its text ticket.
    Conexion& c = bd.ConexionPrueba();
    std::vector<double> guardar;
    std::vector<double> guardarImpr;
    barras.estilo = 1;
    barras.impresora = u"COM1"_s;
    // Set numbers run from 5001 to 5100, one for each save, which keeps the lines of one sale
    // apart from another's.
    int conjunto = 5000;
    for (int v = 0; v < ventas && bien; ++v) {
        // Each goes first every other time, so neither always finds the pages warm.
        for (const bool imprimir : {v % 2 == 0, v % 2 != 0}) {
            ++conjunto;
            for (int l = 0; l < lineas; ++l)
                c.Ejecutar(
                    u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, "
                    "Importe, FolioTabla, DocumentoTabla) VALUES (?, ?, 1, 12.5, 12.5, ?, "
                    "'venta')"_s,
                    {u"P%1"_s.arg(1 + l * 3331), u"ARTICULO %1"_s.arg(1 + l * 3331), conjunto});
            // The 375 is the sum of the 30 lines of 12.5 inserted above.
            const DocumentoEnCaja d = NotaPagada(QString::number(conjunto), 375);
            QFile(puerto).open(QIODevice::WriteOnly | QIODevice::Truncate);
            QElapsedTimer reloj;
            // The lines are stored and the port is empty by now, so the clock sees only the save
            // and, when asked for, the ticket.
            reloj.start();
            GuardadoVenta guardado(c);
            const ResultadoVenta hecho = guardado.Guardar(d.documento, d.respuestas);
            if (!hecho.guardada) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(hecho.mensaje));
                bien = false;
                break;
            }
            if (imprimir) {
                VentaImpresa venta = Venta(0);
                // Number and folio exist only once the sale is saved, so the ticket's data cannot
                // be completed earlier.
                venta.noDocumento = guardado.NoDocumento(hecho.resultado);
                venta.folio = hecho.resultado.folio;
                ImpresionVenta impresion(enPdf);
                if (impresion.ImprimirVenta(venta, &barras)
                    == clsImprimirDocumento::Preparacion::Texto)
                    impresion.ImprimirVentaTexto(venta, &barras);
            }
            (imprimir ? guardarImpr : guardar).push_back(reloj.nsecsElapsed() / 1e6);
            // Checked after the time is taken; a plain save prints nothing, so its port file may
            // stay empty.
            bien = bien && (!imprimir || QFileInfo(puerto).size() > 0);
        }
    }
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
    if (!bien) {
        std::fprintf(stderr, "a printout wrote nothing\n");
        return 1;
    }
    Informar("text ticket to COM1 (a file)", texto);
    Informar("Nota A to a PDF, counter sale", nota);
    Informar("Nota A to a PDF, the engine's document job", motor);
    // Above 1 the counter sale is slower than the engine's own job: 1200 ms against 1000 ms gives
    // 1.20.
    std::printf("Nota A ratio (median): %.2f\n", Mediana(nota) / Mediana(motor));
    std::printf("a %d-line sale: Guardar %.1f ms, GuardarImpr with the text ticket %.1f ms "
                "(medians of %d); ratio %.2f\n",
                lineas, Mediana(guardar), Mediana(guardarImpr), ventas,
                Mediana(guardarImpr) / Mediana(guardar));
    return 0;
}
