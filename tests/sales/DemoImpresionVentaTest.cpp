// The demo company as tools/run makes it: its sale formats print a sale, the ticket as text,
// the notes drawn.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Windows1252.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ScriptSql.h"
#include "core/modModulo.h"
#include "core/numeros/ImporteConLetra.h"
#include "platform/LienzoImpresora.h"
#include "sales/ImpresionVenta.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Waits up to 30 seconds and returns the standard output alone. A program that does not start
// gives an empty text, so the checks on its content fail instead of passing unnoticed.
QString Ejecutar(const QString& programa, const QStringList& argumentos)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    proceso.waitForFinished(30000);
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

/// The demo company as tools/run makes it, and a sale paid in cash to print.
class DemoImpresionVentaTest : public ::testing::Test
{
protected:
    // Loads the demo script into the fixture's own database. CargarDatos is left to Venta, which
    // calls it after adding the sale.
    void SetUp() override
    {
        ErrorBd error;
        ASSERT_TRUE(
            EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
            << error.Mensaje;
    }

    /// Sale `numero` (folio `folio`) to `cliente` of `cantidad` sodas at `precio`, paid with
    /// `efectivo`.
    VentaImpresa Venta(int numero, const QString& folio, const QString& cliente, double cantidad,
                       double precio, double efectivo)
    {
        // The same total goes into subtotal, total and amount paid, with a balance of 0, so the
        // sale is fully paid and has no separate tax.
        const double total = cantidad * precio;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(c.Ejecutar(
            u"INSERT INTO documentoventa (No_Documento, Folio_Documento, Nombre_Documento, "
            "Fecha_Documento, No_Cliente, NombreCliente, Subtotal_Documento, Total_Documento, "
            "Abonado_Documento, Saldo_Documento) VALUES (?, ?, 'venta', '2026-12-17 18:30:05', "
            "'000', ?, ?, ?, ?, 0)"_s,
            {numero, folio, cliente, total, total, total}));
        // The line belongs to its sale through the document type and the folio, not through the
        // number, so both inserts must use the same folio.
        EXPECT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Codigo, Descripcion, "
                               "Cantidad, Precio, Documento, Folio) VALUES ('750', "
                               "'REFRESCO DE COLA 600 ML', ?, ?, 'venta', ?)"_s,
                               {cantidad, precio, folio}));
        CargarDatos();
        // The cash handed over and the change reach the printing code through globals, not through
        // the returned sale. For 50 on a total of 25 the change is the text "25.00".
        modModulo::ImportesPago[0] = efectivo;
        modModulo::ParametroDialogo1 = QString::number(efectivo - total, 'f', 2);
        VentaImpresa venta;
        venta.noDocumento = QString::number(numero);
        venta.folio = folio;
        venta.articulos = QString::number(cantidad);
        venta.pagada = true;
        return venta;
    }

    /// The text ticket of `venta` as it lands in imprime.txt without a ticket printer.
    QString Ticket(const VentaImpresa& venta)
    {
        const QString imprime = RutaPrograma(u"imprime.txt"_s);
        // Leaves old content in the file, so a ticket that was not written can't pass with what a
        // previous test printed.
        EscribirArchivo(imprime, "OLD");
        // Style 1 is the text ticket; styles 2 and 3, used further down, are the drawn notes.
        barras.estilo = 1;
        ImpresionVenta ticket(
            [](const QString&) { return LienzoImpresora::EnPdf(u"/dev/null"_s); });
        // For a text format this call prepares the sale and answers Texto; the call after it
        // writes the file. A drawn format answers Grafica and needs no second call.
        EXPECT_EQ(ticket.ImprimirVenta(venta, &barras), clsImprimirDocumento::Preparacion::Texto);
        ticket.ImprimirVentaTexto(venta, &barras);
        // Decoded from Windows-1252 so that characters such as the opening exclamation mark can be
        // compared as text.
        return Windows1252::Decodificar(LeerArchivo(imprime));
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
};

} // namespace

TEST_F(DemoImpresionVentaTest, ElTicketAlArchivoYLasNotasEnPdf)
{
    // Checked first, because without the tool its output would be empty and the failures further
    // down would seem to be about the notes.
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing: tools/install installs poppler-utils";
    // 2 x 12.50 = 25.00 paid with 50.00, so the total in words is "VEINTICINCO PESOS".
    const VentaImpresa venta = Venta(900, u"77"_s, u"Mostrador"_s, 2, 12.5, 50);

    const QString texto = Ticket(venta);
    EXPECT_TRUE(texto.contains(u"NOTA DE VENTA"_s)) << texto;
    // Just the start of the description is looked for on the narrow ticket, while the drawn notes
    // must carry it whole.
    EXPECT_TRUE(texto.contains(u"REFRESCO DE COLA 6"_s)) << texto;
    EXPECT_TRUE(texto.contains(u"50.00"_s)) << texto;
    EXPECT_TRUE(texto.endsWith(u"¡Gracias por su compra!\r\n"_s)) << texto;

    // "Nota A" and "Nota B", drawn on one page each.
    QTemporaryDir carpeta;
    for (int estilo : {2, 3}) {
        SCOPED_TRACE(estilo);
        const QString ruta = carpeta.filePath(u"nota%1.pdf"_s.arg(estilo));
        barras.estilo = estilo;
        EXPECT_EQ(ImpresionVenta([&](const QString&) {
                      return LienzoImpresora::EnPdf(ruta);
                  }).ImprimirVenta(venta, &barras),
                  clsImprimirDocumento::Preparacion::Grafica);
        // The line break right after the 1 keeps a count such as 10 or 12 from matching.
        EXPECT_TRUE(
            Ejecutar(u"pdfinfo"_s, {ruta}).contains(QRegularExpression(u"Pages:\\s+1\\n"_s)));
        // The layout option keeps the texts of a row together, and the dash sends the result to
        // standard output, which is where Ejecutar reads it.
        const QString nota = Ejecutar(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s});
        EXPECT_TRUE(nota.contains(u"NOTA DE VENTA"_s)) << nota;
        EXPECT_TRUE(nota.contains(u"REFRESCO DE COLA 600 ML"_s)) << nota;
        EXPECT_TRUE(nota.contains(u"25.00"_s)) << nota;
        EXPECT_TRUE(nota.contains(u"VEINTICINCO PESOS"_s)) << nota;
    }
}

// The demo's 40-column ticket keeps every line on the paper: the amount in words, the
// customer's and the cashier's names wrap within it, nothing is lost.
TEST_F(DemoImpresionVentaTest, ElTicketCabeEnCuarentaColumnas)
{
    // 59 characters, more than the paper is wide even without its label, so it has to wrap.
    const QString nombre = u"FERRETERIA Y MATERIALES PARA CONSTRUCCION DEL BAJIO SA DE CV"_s;
    const QString texto = Ticket(Venta(901, u"78"_s, nombre, 1, 1234.56, 1234.56));
    const QStringList lineas = texto.split(u"\r\n"_s);
    for (const QString& linea : lineas)
        EXPECT_LE(linea.size(), 40) << linea;
    // Each wrapped text is whole, its lines one under another at its column.
    const auto unir = [&](const QString& inicio, int columna, qsizetype largo) {
        // Finds the first line that begins with the given text and joins lines from there until
        // the expected length is reached. If the start is missing or the text is cut short, the
        // lines run out and the result differs from what the caller compares it with.
        qsizetype i = 0;
        while (i < lineas.size() && !lineas[i].startsWith(inicio))
            ++i;
        QString unido;
        for (; i < lineas.size() && unido.size() < largo; ++i) {
            if (!unido.isEmpty()) {
                // columna counts from 1. A continuation at column 10 needs nine blanks before it,
                // the width of "Cliente: "; at column 1 it needs none. The space added here stands
                // for the one where the text was broken.
                EXPECT_EQ(lineas[i].left(columna - 1), QString(columna - 1, u' ')) << texto;
                unido += u' ';
            }
            // The first piece is taken from the edge of the paper, label included; later ones
            // start at the column, without their indent.
            unido += lineas[i].mid(unido.isEmpty() ? 0 : columna - 1);
        }
        return unido;
    };
    const QString letras = ImporteConLetra(u"1234.56"_s);
    // Makes sure the amount in words really needs more than one line, or the check after it would
    // prove nothing about wrapping.
    ASSERT_GT(letras.size(), 40);
    // The first three words are enough to find the line where the amount starts, whatever comes
    // before it on the ticket.
    EXPECT_EQ(unir(letras.section(u' ', 0, 2), 1, letras.size()), letras) << texto;
    const QString cliente = u"Cliente: "_s + nombre;
    EXPECT_EQ(unir(u"Cliente: "_s, 10, cliente.size()), cliente) << texto;
}
