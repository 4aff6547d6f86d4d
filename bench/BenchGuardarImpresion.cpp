// Usage: bench_guardar_impresion [COUNT]
// "Guardar e Imprimir" of a 200-line sale note in "Nota A" to a PDF from the document window,
// on the running test server: the printing the save runs after its commit, and the window's
// printing of the same saved note on its own, against the engine's own job on that note in
// the same run. Offscreen Qt.

#include <cstdio>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "bench/EntornoBench.h"
#include "bench/Medidas.h"
#include "core/CargarDatos.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "platform/LienzoImpresora.h"
#include "printing/ImpresionGrafica.h"
#include "printing/clsImprimirDocumento.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Preparar stores the print format and the catalogue, Ventana builds a document window already
// filled with lines, and Cronometrada stands in as the installed printing service to time the
// printout that happens inside a save. Each round of main saves through a new window, takes the
// folio that Cronometrada noted, and prints that same note again through the window and through
// the engine alone. All the jobs write to one PDF path, which is deleted before each job so that a
// file with content proves that this job wrote it. The exit code is 0 only if both ratios stay
// within 1.2.
constexpr int lineas = 200;

/// A "Nota A" of the sale note: 12 header fields, 7 body fields and a rule, the footer totals.
bool Preparar(Conexion& c)
{
    QStringList filas;
    // Builds one VALUES tuple in the column order of the first INSERT below, so the two must
    // change together. The three texts go in with a single arg call and the numbers follow as %4
    // to %6.
    const auto fila = [&](const QString& sector, const QString& tipo, const QString& campo,
                          double columna, double renglon, double ancho) {
        filas << u"('venta', 2, '%1', '%2', 1, '%3', '', 9, 0, %4, %5, %6, 0)"_s
                     .arg(sector, tipo, campo)
                     .arg(columna)
                     .arg(renglon)
                     .arg(ancho);
    };
    const QStringList encabezado{u"Folio"_s,         u"Fecha"_s,           u"Hora"_s,
                                 u"NombreCliente"_s, u"Domicilio"_s,       u"Telefono"_s,
                                 u"CondicionPago"_s, u"TelefonoEntrega"_s, u"Ruta"_s,
                                 u"FormaDePago"_s,   u"Cajero"_s,          u"Articulos"_s};
    // Two fields share a row: even ones sit at column 0 and odd ones at 10, and the integer
    // division i / 2 gives both the same height. Field 3, NombreCliente, lands at column 10, row
    // 0.45; the twelve fields end at row 2.25.
    for (int i = 0; i < encabezado.size(); ++i)
        fila(u"Encabezado"_s, u"Campo"_s, encabezado[i], i % 2 ? 10 : 0, 0.45 * (i / 2), 0);
    const QStringList cuerpo{u"Cantidad"_s, u"Codigo"_s,    u"Descripcion"_s, u"Unidad"_s,
                             u"Precio"_s,   u"Descuento"_s, u"Importe"_s};
    // The seven fields share row 0 of the body, 2.5 apart, from column 0 to column 15.
    for (int i = 0; i < cuerpo.size(); ++i)
        fila(u"Cuerpo"_s, u"Campo"_s, cuerpo[i], 2.5 * i, 0, 0);
    // A rule needs no field name; it lies 0.45 below the body fields and is 18.5 wide.
    fila(u"Cuerpo"_s, u"Linea"_s, {}, 0, 0.45, 18.5);
    // The totals go one below the other at column 15, from row 0 to row 1.35.
    for (int i = 0; i < 4; ++i)
        fila(u"Pie"_s, u"Campo"_s,
             QStringList{u"Subtotal"_s, u"Descuento"_s, u"Iva"_s, u"Total"_s}[i], 15, 0.45 * i, 0);
    QStringList productos;
    // Codes A1 to A200, the same ones Ventana writes to its lines, so each line has its product in
    // the catalogue.
    for (int i = 0; i < lineas; ++i)
        productos << u"('A%1', 'ARTICULO DE PRUEBA NUMERO %1', 100000, 'Producto', '0', '0')"_s.arg(
            i + 1);
    // The old rows for 'venta' go first, so the format consists of just the rows inserted here.
    // The && chain stops at the first statement that fails, and main then ends the run.
    return c.Ejecutar(u"DELETE FROM impresion WHERE Formulario='venta'"_s)
        && c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                      "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) VALUES "_s
                      + filas.join(u", "_s))
        && c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, Campo, "
                      "Columna, Fila) VALUES ('venta', 2, 'Configurar', 1, 'AjustarDescripcion', "
                      "40, 0), ('venta', 2, 'Configurar', 1, 'EspacioProductos', 0.5, 0), "
                      "('venta', 2, 'Configurar', 1, 'PosicionCuerpo', 1, 4), "
                      "('venta', 2, 'Configurar', 1, 'PosicionPie', 1, 20), "
                      "('venta', 2, 'Configurar', 1, 'NoArticulos', 1000, 0)"_s)
        && c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) "
                      "VALUES ('C1', 'CLIENTE', 'CONT')"_s)
        && c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                      "Existencias_producto, Categoria_producto, Iva_producto, Ieps_producto) "
                      "VALUES "_s
                      + productos.join(u", "_s));
}

/// The document printing the program installs, timing each window printout it is handed.
class Cronometrada : public ImpresionGrafica
{
public:
    using ImpresionGrafica::ImpresionGrafica;
    // Hands the job to the base class unchanged and keeps its result, so the window gets what it
    // would get without the timing. The folio is noted because main has no other record of the
    // number the save gave the note.
    Ventana ImprimirVentana(const TrabajoDocumentoVentana& trabajo) override
    {
        QElapsedTimer reloj;
        reloj.start();
        const Ventana modo = ImpresionGrafica::ImprimirVentana(trabajo);
        ms.push_back(reloj.nsecsElapsed() / 1e6);
        folio = trabajo.folio;
        return modo;
    }
    // One entry per printout since the last clear; main empties it before each save and expects
    // exactly one afterwards.
    std::vector<double> ms;
    QString folio;
};

/// A sale-note window holding a working set of 200 lines, ready to pass the checks.
std::unique_ptr<FrmDocumentos> Ventana(Conexion& c, int conjunto)
{
    // Both globals are set before the window is built, so they are already in place when its
    // constructor runs.
    modModulo::EstadoDialogo = 0;
    modModulo::ParametroDialogo1 = u"venta"_s;
    auto ventana = std::make_unique<FrmDocumentos>(c);
    QStringList filas;
    for (int i = 0; i < lineas; ++i)
        filas << u"('A%1', 'ARTICULO DE PRUEBA NUMERO %1', %2, 12.5, %3, %3, %4, 'venta')"_s
                     .arg(i + 1)
                     .arg(1 + i % 9)
                     .arg(12.5 * (1 + i % 9))
                     .arg(conjunto);
    c.Ejecutar(u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, Importe, "
               "Total, FolioTabla, DocumentoTabla) VALUES "_s
               + filas.join(u", "_s));
    // Must be the number the lines above were inserted under, since the grid is read by it further
    // down.
    ventana->Modelo().FolioTabla = QString::number(conjunto);
    ventana->Modelo().encabezado.CodigoEmpresa = u"C1"_s;
    ventana->Modelo().encabezado.RegIepsEmpresa = u"NA"_s;
    // Above the 200 lines of the note, as is the NoArticulos value of 1000 in the format.
    ventana->MaximoLineas = 1000;
    ventana->CmbCond->addItem(u"CONTADO"_s);
    // The item just added is the last one, so this selects it however many the list held before.
    ventana->CmbCond->setCurrentIndex(ventana->CmbCond->count() - 1);
    for (QComboBox* combo :
         {ventana->CmbPendiente, ventana->CmbVencida, ventana->CmbExcedente, ventana->CmbRango})
        combo->setCurrentIndex(2);
    ventana->ChkModoLector->setChecked(true);
    ventana->ChkActualizarInventario->setChecked(true);
    // Comes last because it needs both the inserted lines and the FolioTabla set above.
    ventana->DataProductos->Leer(ventana->Modelo().FolioTabla);
    return ventana;
}

} // namespace

int main(int argc, char** argv)
{
    EntornoBench<QApplication> entorno(argc, argv);
    const int veces = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    BaseDePrueba bd(VersionActual);
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // Set before the session is made, because the session is given this user.
    usuario.Venta.Crear = 1;
    SesionDePrueba sesion(bd, usuario);
    Conexion& c = bd.ConexionPrueba();
    if (!Preparar(c)) {
        std::fprintf(stderr, "could not prepare the format and catalogue\n");
        return 1;
    }
    CargarDatos();
    BarrasDePrueba barras;
    Servicio<BarrasImpresion>::Instalar(&barras);
    const QString pdf = entorno.Ruta(u"nota.pdf"_s);
    // Ignores the name it is given and opens a new canvas on the same file each time. The timed
    // service and the bare engine both use it, so they draw to the same kind of output.
    const auto enPdf = [&](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return LienzoImpresora::EnPdf(pdf);
    };
    Cronometrada impresion(enPdf);
    Servicio<ImpresionDocumento>::Instalar(&impresion);

    std::vector<double> enGuardado; // the engine's part of the printing inside each save
    std::vector<double> ventanaSola;
    std::vector<double> motor;
    // Deleting the old file stays outside the clock, while building the job object is inside it.
    // The return value says whether the file now has content.
    const auto medirMotor = [&](const QString& folio) {
        QFile::remove(pdf);
        barras.estilo = 2;
        QElapsedTimer reloj;
        reloj.start();
        clsImprimirDocumento trabajo(enPdf);
        trabajo.Impresion(u"venta"_s, folio, u"cliente"_s, u"documentoventa"_s, u"0"_s,
                          u"Principal"_s);
        motor.push_back(reloj.nsecsElapsed() / 1e6);
        return QFileInfo(pdf).size() > 0;
    };
    // Takes the window that made the save and puts the folio in its field before printing, so the
    // printout is of the saved note.
    const auto medirVentana = [&](FrmDocumentos& ventana, const QString& folio) {
        QFile::remove(pdf);
        ventana.Folio_Documento->setText(folio);
        QElapsedTimer reloj;
        reloj.start();
        ventana.ImprimirConFormato(u"venta"_s);
        ventanaSola.push_back(reloj.nsecsElapsed() / 1e6);
        return QFileInfo(pdf).size() > 0;
    };
    for (int i = 0; i < veces; ++i) {
        const auto ventana = Ventana(c, 100 + i);
        barras.estilo = 2;
        // Drops entries left from the previous round; without this the check for exactly one
        // printout could fail after a good save.
        impresion.ms.clear();
        QFile::remove(pdf);
        // Lives through the save and keeps the dialogs that appeared, which are listed on stderr
        // if no PDF results.
        DialogosGuionados guion;
        ventana->GuardarImpr();
        if (impresion.ms.size() != 1 || QFileInfo(pdf).size() == 0) {
            std::fprintf(stderr, "the save printed no PDF (%d printed)\n",
                         int(impresion.ms.size()));
            for (const auto& visto : guion.Vistos())
                std::fprintf(stderr, "  %s\n", qPrintable(visto.texto));
            return 1;
        }
        // Copied now because a later printout through the service overwrites the member.
        const QString folio = impresion.folio;
        enGuardado.push_back(impresion.ms.back());
        // Taken in turns, so a busy machine weighs on both alike.
        bool bien = i % 2 ? medirMotor(folio) && medirVentana(*ventana, folio)
                          : medirVentana(*ventana, folio) && medirMotor(folio);
        if (!bien) {
            std::fprintf(stderr, "a job wrote no PDF\n");
            return 1;
        }
    }
    // Both services point to local objects of main, so they are taken out before those objects are
    // destroyed.
    Servicio<ImpresionDocumento>::Instalar(nullptr);
    Servicio<BarrasImpresion>::Instalar(nullptr);
    const double mVentana = Mediana(ventanaSola);
    const double mMotor = Mediana(motor);
    const double mGuardado = Mediana(enGuardado);
    std::printf(
        "200-line Nota A to PDF, %d saves: the window job inside \"Guardar e Imprimir\" "
        "median %.1f ms; the window's whole printing of the saved note (ImprimirConFormato) "
        "median %.1f ms; the engine's own job on the same note median %.1f ms; ratios "
        "%.2f and %.2f (limit 1.2)\n",
        veces, mGuardado, mVentana, mMotor, mGuardado / mMotor, mVentana / mMotor);
    // With an engine median of 100 ms, window medians of up to 120 ms pass; 125 ms gives 1.25 and
    // exit code 1.
    return mVentana / mMotor <= 1.2 && mGuardado / mMotor <= 1.2 ? 0 : 1;
}
