// The demo as tools/run sets it up: its printers "PDF" and "Ticket" on a private scheduler and
// its registry defaults, the counter sale printing on them.
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Registro.h"
#include "core/Windows1252.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ScriptSql.h"
#include "core/formapago/DatosFormaPago.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "sales/FrmVentasMostrador.h"
#include "support/Archivos.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/PlanificadorPrivado.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Joins the source root compiled in as KORVATEL_FUENTE to a relative path, so db/demo.sql and
// tools/demo-registro are found whatever the working directory.
QString Fuente(const QString& ruta)
{
    return QString::fromUtf8(KORVATEL_FUENTE) + u'/' + ruta;
}

// The "-" argument sends the extracted text to standard output, and -layout keeps the columns as
// they stand on the page. A process that does not start or overruns 30 seconds leaves an empty or
// partial text, which makes the callers' contains checks fail.
QString TextoDelPdf(const QString& ruta)
{
    QProcess proceso;
    proceso.start(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s});
    proceso.waitForFinished(30000);
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// Member order matters: c refers into bd and sesion is built from it, so bd comes first. The
// window comes last and is also dropped by hand in TearDown.
class DemoImpresorasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EXIGIR_PLANIFICADOR(cups);
        ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            << "pdftotext is missing: tools/install installs poppler-utils";
        // As tools/run: the demo's printers write into the program folder, db/demo.sql, then
        // the registry defaults.
        ASSERT_TRUE(cups.Demo(programa)) << cups.Error().toStdString();
        ErrorBd error;
        ASSERT_TRUE(EjecutarScript(c, Fuente(u"db/demo.sql"_s), &error)) << error.Mensaje;
        QProcess registro;
        // The script is given the registry file this process uses. It has to finish before the
        // window is created, because the test expects the Ticket printer to be chosen by then.
        registro.start(Fuente(u"tools/demo-registro"_s), {Registro().Archivo()});
        ASSERT_TRUE(registro.waitForFinished(30000));
        ASSERT_EQ(registro.exitCode(), 0) << registro.readAllStandardError().toStdString();
        // Runs after demo.sql so that the data loaded includes the demo's rows.
        CargarDatos();
        // The printer list is read from the system, so this has to follow cups.Demo, which sets
        // the printers up.
        Impresoras::Poner(ImpresorasSistema::Leer());
        Servicio<BarrasImpresion>::Instalar(&barras);
        RegistroVentanas::Registrar(u"FrmVentasMostrador"_s, [] {});
        modModulo::DocumentosAbiertos = 2; // nothing is offered back
        ventana = std::make_unique<FrmVentasMostrador>(c);
        ventana->Activar();
        modModulo::DocumentosAbiertos = 0;
        ventana->MostrarCambio = [] {};
        // Stands in for the payment dialog and puts the whole amount asked for in the first form
        // of payment. EstadoDialogo and ValorDialogo carry the request in, so they are copied
        // before EstadoDialogo is overwritten with the result, 1.
        ventana->PedirFormaPago = []() -> std::optional<DatosFormaPago> {
            DatosFormaPago datos;
            datos.modo = modModulo::EstadoDialogo;
            datos.importes[0] = modModulo::ValorDialogo;
            modModulo::ImportesPago = datos.importes;
            modModulo::ParametroDialogo1 = u"0"_s;
            modModulo::ValorDialogo2 = 0;
            modModulo::ValorDialogo3 = 0;
            modModulo::EstadoDialogo = 1;
            return datos;
        };
    }

    void TearDown() override
    {
        // The window goes first, while the toolbars and the printer list it works with are still
        // installed.
        ventana.reset();
        RegistroVentanas::Quitar(u"FrmVentasMostrador"_s);
        Servicio<BarrasImpresion>::Instalar(nullptr);
        Impresoras::Poner({});
    }

    /// Rings up two kilos of rice and saves the sale with printing; the printout that lands.
    QString VenderEImprimir()
    {
        EXPECT_TRUE(ventana->AgregarArticulo(u"A0001"_s, 2));
        // Counted before saving, so the wait can tell the new job from those already there: after
        // one ticket antes is 1, and a second job is awaited. An empty path means that none
        // arrived.
        const qsizetype antes = PlanificadorPrivado::Trabajos(programa).size();
        ventana->GuardarImpr();
        return PlanificadorPrivado::EsperarTrabajo(programa, antes);
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    PlanificadorPrivado cups;
    const QString programa = CarpetaPrograma();
    SesionDePrueba sesion{bd, Cajero()};
    BarrasDePrueba barras;
    std::unique_ptr<FrmVentasMostrador> ventana;

    // Being static, it can be called by the initialiser of sesion while the fixture is still under
    // construction.
    static clsPermisosUsuario Cajero()
    {
        clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
        usuario.Venta.Crear = 1;
        usuario.Cobro.Crear = 1;
        usuario.Existencias = 2;
        return usuario;
    }
};

} // namespace

// One window makes all the sales in turn, so each save must leave it ready for the next. The
// refusal at the end relies on this too: the last note was saved, and no line is left.
TEST_F(DemoImpresorasTest, ElTicketVaALaImpresoraTicketYEnPdfSeLee)
{
    // A fresh station's counter sale prints on the ticket printer.
    EXPECT_EQ(barras.impresora, u"Ticket"_s);

    const QString ticket = VenderEImprimir();
    ASSERT_FALSE(ticket.isEmpty()) << "the ticket did not reach the printer Ticket";
    EXPECT_TRUE(ticket.endsWith(u".txt"_s)) << ticket;
    // The printer receives Windows-1252 bytes, where "í" is one byte instead of the two of UTF-8,
    // so the file is decoded before it is compared with accented text.
    const QString texto = Windows1252::Decodificar(LeerArchivo(ticket));
    EXPECT_TRUE(texto.startsWith(u"   Abarrotes y Ferretería La Esperanza\r\n"_s)) << texto;
    EXPECT_TRUE(texto.contains(u"NOTA DE VENTA"_s)) << texto;
    EXPECT_TRUE(texto.contains(u"ARROZ SUPER EXTRA"_s)) << texto;
    EXPECT_TRUE(texto.endsWith(u"¡Gracias por su compra!\r\n"_s)) << texto;
    // The text went to the printer itself and not to the file used when a printer takes no raw
    // text.
    EXPECT_FALSE(QFile::exists(RutaPrograma(u"imprime.txt"_s)));

    // The same ticket on the PDF printer: a PDF that reads as the ticket, line for line.
    barras.impresora = u"PDF"_s;
    const QString pdf = VenderEImprimir();
    ASSERT_FALSE(pdf.isEmpty()) << "the ticket did not reach the printer PDF";
    EXPECT_TRUE(pdf.endsWith(u".pdf"_s)) << pdf;
    EXPECT_TRUE(LeerArchivo(pdf).startsWith("%PDF-"));
    const QString leido = TextoDelPdf(pdf);
    // Each piece is searched for on its own, since the spacing that pdftotext rebuilds need not
    // match the ticket's.
    for (const QString& linea :
         {u"Abarrotes y Ferretería La Esperanza"_s, u"NOTA DE VENTA"_s, u"Cajero:"_s,
          u"ARROZ SUPER EXTRA"_s, u"Total:"_s, u"¡Gracias por su compra!"_s})
        EXPECT_TRUE(leido.contains(linea)) << linea << "\n" << leido;

    // A drawn note is the PDF it was drawn as, on either printer.
    barras.estilo = 2;
    // "Ticket" took a .txt above and must now yield a .pdf, which shows that the style decides the
    // kind of file here, not the printer.
    for (const QString& impresora : {u"Ticket"_s, u"PDF"_s}) {
        SCOPED_TRACE(impresora);
        barras.impresora = impresora;
        const QString nota = VenderEImprimir();
        ASSERT_FALSE(nota.isEmpty()) << "the note did not reach the printer";
        EXPECT_TRUE(nota.endsWith(u".pdf"_s)) << nota;
        const QString dibujada = TextoDelPdf(nota);
        EXPECT_TRUE(dibujada.contains(u"NOTA DE VENTA"_s)) << dibujada;
        EXPECT_TRUE(dibujada.contains(u"ARROZ SUPER EXTRA 1 KG"_s)) << dibujada;
    }

    // A sale that is not saved prints nothing.
    const qsizetype antes = PlanificadorPrivado::Trabajos(programa).size();
    {
        DialogosGuionados dialogos;
        // No answer is queued for the refusal; the test needs a message to appear and leaves its
        // text open.
        dialogos.PermitirMas();
        ventana->GuardarImpr(); // no lines: refused
        EXPECT_FALSE(dialogos.Vistos().empty());
    }
    // Here running out of time is the expected result, so the wait is cut to 3 seconds.
    EXPECT_TRUE(PlanificadorPrivado::EsperarTrabajo(programa, antes, 3000).isEmpty());
}
