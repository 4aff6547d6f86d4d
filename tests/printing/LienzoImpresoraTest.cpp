/*
 * Checks the Qt printer canvas by what it really produces: words drawn into a PDF are read back
 * with pdftotext and compared with the recording canvas, and a whole job is sent through a private
 * CUPS queue. The first test replays recorded calls, so both canvases get the same fonts and
 * positions. The second covers paper, orientation and copies without reading any output. The queue
 * test needs its scheduler running and CUPS_SERVER set before anything asks for printers, and that
 * is what its fixture arranges.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "platform/LienzoGrabado.h"
#include "platform/LienzoImpresora.h"
#include "printing/clsImprimirDocumento.h"
#include "shell/FrmPrincipal.h"
#include "support/BarrasDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// About 1.4 points (0.05 / 2.54 * 72).
constexpr double tolerancia = 0.05; // cm

struct Palabra
{
    QString texto;
    double xMin, yMin, xMax, yMax; // points from the page's top left
};

/// The words of the PDF file `ruta` with their boxes, as `pdftotext -bbox` reads them.
QList<Palabra> LeerPalabras(const QString& ruta)
{
    QProcess pdftotext;
    // The final "-" sends the result to standard output, so no temporary file is needed.
    pdftotext.start(u"pdftotext"_s, {u"-bbox"_s, ruta, u"-"_s});
    // Not fatal, since a fatal assertion cannot be used in a function that returns a value. On
    // failure the list comes back short or empty and the caller's own checks stop it.
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const QString salida = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Groups 1 to 4 are the box and 5 is the word. Entities such as &amp; are not decoded, so the
    // words under test should be free of them.
    static const QRegularExpression palabra(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Palabra> palabras;
    for (auto m = palabra.globalMatch(salida); m.hasNext();) {
        const auto encontrada = m.next();
        palabras.append({encontrada.captured(5), encontrada.captured(1).toDouble(),
                         encontrada.captured(2).toDouble(), encontrada.captured(3).toDouble(),
                         encontrada.captured(4).toDouble()});
    }
    return palabras;
}

// 72 points make one inch of 2.54 cm: 36 points give 1.27.
double Centimetros(double puntos)
{
    return puntos / 72 * 2.54;
}

// The texts are single words without blanks, because pdftotext reports word by word and the test
// pairs one word with one call. Each has its own row further down the page, which keeps both lists
// in the same order.
TEST(LienzoImpresoraTest, LosTextosDelPdfQuedanDondeLosPoneElLienzoGrabado)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing: tools/install installs poppler-utils";
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"prueba.pdf"_s);
    LienzoGrabado grabado;
    const auto pdf = LienzoImpresora::EnPdf(ruta);
    const struct
    {
        const char* texto;
        const char* alineacion;
        double columna, fila, tamano;
        bool negrita;
    } casos[] = {
        {"Izquierda", "", 2, 3, 10, false},
        {"Centrado", "Centro", 10, 5.5, 14, true},
        {"Derecha", "Derecha", 18, 9.25, 8, false},
        {"Total:", "Derecha", 12, 12, 11, true},
    };
    // Aligned the way the engine aligns, by the width the recording canvas measures; the
    // PDF canvas then gets the very calls the recording one holds.
    grabado.PonerFuente(u"Arial"_s);
    for (const auto& caso : casos) {
        grabado.PonerTamano(caso.tamano);
        grabado.PonerNegrita(caso.negrita);
        const QString texto = QString::fromUtf8(caso.texto);
        // Measured after size and weight are set, as both change the width.
        const double ancho = grabado.AnchoTexto(texto);
        const QString alineacion = QString::fromUtf8(caso.alineacion);
        // `columna` is the left edge, the middle or the right edge of the text. With a width of 2,
        // a centred text at 10 starts at 9 and one aligned right at 18 starts at 16.
        const double x = caso.columna
            - (alineacion == u"Centro"_s        ? ancho / 2
                   : alineacion == u"Derecha"_s ? ancho
                                                : 0);
        grabado.Texto(x, caso.fila, texto);
    }
    for (const LienzoGrabado::Llamada& llamada : grabado.Llamadas()) {
        if (llamada.operacion != u"Texto"_s)
            continue;
        // Each recorded call carries the font state it was made with, so that state is restored
        // before drawing.
        pdf->PonerFuente(llamada.fuente);
        pdf->PonerTamano(llamada.tamano);
        pdf->PonerNegrita(llamada.negrita);
        pdf->Texto(llamada.valores[0], llamada.valores[1], llamada.texto);
    }
    // Completes the file; it has to come before pdftotext reads it.
    pdf->FinDocumento();
    // The canvas counts from the printable page; the PDF from the sheet's corner.
    const QPointF margen = pdf->Impresora().pageLayout().paintRectPoints().topLeft();
    const QList<Palabra> palabras = LeerPalabras(ruta);
    // Fatal, since the loop below takes words by index and would run past the end of a shorter
    // list.
    ASSERT_EQ(palabras.size(), std::size(casos));
    int n = 0;
    for (const LienzoGrabado::Llamada& llamada : grabado.Llamadas()) {
        if (llamada.operacion != u"Texto"_s)
            continue;
        const Palabra& palabra = palabras.at(n++);
        SCOPED_TRACE(llamada.texto);
        ASSERT_EQ(palabra.texto, llamada.texto);
        LienzoGrabado medida;
        medida.PonerFuente(llamada.fuente);
        medida.PonerTamano(llamada.tamano);
        medida.PonerNegrita(llamada.negrita);
        EXPECT_NEAR(Centimetros(palabra.xMin - margen.x()), llamada.valores[0], tolerancia);
        EXPECT_NEAR(Centimetros(palabra.xMax - margen.x()),
                    llamada.valores[0] + medida.AnchoTexto(llamada.texto), tolerancia);
        // The row given to Texto is the top of the word's box and not its baseline.
        EXPECT_NEAR(Centimetros(palabra.yMin - margen.y()), llamada.valores[1], tolerancia);
    }
}

// Setting one side of the paper keeps the other. Turning the sheet swaps them, so the width reads
// 11339 after orientation 2. Refused values (orientation 7, 0 copies) return false and leave the
// earlier setting, and an empty image is refused too.
TEST(LienzoImpresoraTest, PapelOrientacionYCopias)
{
    QTemporaryDir carpeta;
    const auto pdf = LienzoImpresora::EnPdf(carpeta.filePath(u"hoja.pdf"_s));
    EXPECT_TRUE(pdf->PonerAnchoPapel(4535));
    EXPECT_EQ(pdf->AnchoPapel(), 4535);
    EXPECT_TRUE(pdf->PonerAltoPapel(11339));
    EXPECT_EQ(pdf->AltoPapel(), 11339);
    EXPECT_EQ(pdf->AnchoPapel(), 4535);
    EXPECT_FALSE(pdf->PonerOrientacion(7));
    EXPECT_EQ(pdf->Orientacion(), 1);
    EXPECT_TRUE(pdf->PonerOrientacion(2));
    EXPECT_EQ(pdf->Orientacion(), 2);
    EXPECT_EQ(pdf->AnchoPapel(), 11339);
    EXPECT_TRUE(pdf->PonerCopias(3));
    EXPECT_FALSE(pdf->PonerCopias(0));
    EXPECT_EQ(pdf->Copias(), 3);
    EXPECT_FALSE(pdf->Imagen(1, 1, 2, 2, QImage()));
}

/// A private CUPS scheduler of the test's own, with one raw queue "Prueba" whose jobs land
/// in a file.
class ColaPrivadaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QProcess inicio;
        inicio.start(QString::fromUtf8(KORVATEL_CUPS_PRIVADO), {u"start"_s, carpeta.path()});
        ASSERT_TRUE(inicio.waitForFinished(30000));
        // Exit code 77 says that the machine cannot run a scheduler: the test is skipped, while
        // any other non-zero code is a failure.
        if (inicio.exitCode() == 77)
            GTEST_SKIP() << "no private CUPS scheduler can run on this machine: "
                         << inicio.readAllStandardError().toStdString();
        ASSERT_EQ(inicio.exitCode(), 0) << inicio.readAllStandardError().toStdString();
        // Set before the queue is created, so that TearDown stops the scheduler even when that
        // second step fails.
        iniciado = true;
        // Every CUPS call of this process goes to the private scheduler.
        qputenv("CUPS_SERVER", inicio.readAllStandardOutput().trimmed());
        // Started after CUPS_SERVER is set, so this child process inherits the private address.
        QProcess cola;
        cola.start(QString::fromUtf8(KORVATEL_CUPS_PRIVADO),
                   {u"queue"_s, carpeta.path(), u"Prueba"_s, salida});
        ASSERT_TRUE(cola.waitForFinished(30000));
        ASSERT_EQ(cola.exitCode(), 0) << cola.readAllStandardError().toStdString();
    }

    // Also runs when SetUp skipped or failed, hence the check of `iniciado`. The variable is
    // removed last, so that later tests do not look for a scheduler that has stopped.
    void TearDown() override
    {
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        Impresoras::Poner({});
        if (iniciado)
            QProcess::execute(QString::fromUtf8(KORVATEL_CUPS_PRIVADO),
                              {u"stop"_s, carpeta.path()});
        qunsetenv("CUPS_SERVER");
    }

    QTemporaryDir carpeta;
    // Built from `carpeta`, which must stay declared before it.
    const QString salida = carpeta.filePath(u"salida.pdf"_s);
    bool iniciado = false;
};

TEST_F(ColaPrivadaTest, UnTrabajoLlegaALaColaComoPdf)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing: tools/install installs poppler-utils";
    {
        // The main window lists the queue among the installed printers.
        FrmPrincipal principal;
        // The test puts no printers in the list itself, so the name has to come from the
        // scheduler.
        auto* boton = principal.Toolbar2->findChild<QToolButton*>(u"Impresora"_s);
        ASSERT_NE(boton, nullptr);
        QStringList nombres;
        for (QAction* accion : boton->menu()->actions())
            nombres.append(accion->text());
        EXPECT_TRUE(nombres.contains(u"Prueba"_s)) << nombres.join(u", "_s);
    }
    BarrasDePrueba barras;
    barras.impresora = u"Prueba"_s;
    barras.copias = u"1"_s;
    BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
    // Built without a canvas factory, unlike the jobs on recording canvases, so it opens a real
    // printer.
    clsImprimirDocumento trabajo;
    trabajo.SeleccionarImpresora(u"venta"_s, u"Principal"_s);
    EXPECT_EQ(Impresoras::Actual(), u"Prueba"_s);
    trabajo.PrepararImpresora(u"venta"_s);
    ASSERT_NE(trabajo.Lienzo(), nullptr);
    trabajo.Lienzo()->PonerTamano(12);
    trabajo.Lienzo()->Texto(2, 2, u"Korvatel"_s);
    trabajo.Lienzo()->Texto(2, 4, u"Impreso"_s);
    // Closes the document, which hands the job to the queue.
    trabajo.Lienzo()->FinDocumento();

    // The scheduler finishes the job on its own time.
    QDeadlineTimer plazo(30000);
    // Looks ten times a second for up to 30 seconds; the assertion below tells arrival from
    // running out of time.
    while (!QFile::exists(salida) && !plazo.hasExpired())
        QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(salida)) << "the job did not reach the queue's file";
    QFile archivo(salida);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The queue is raw and converts nothing, so the file begins with the PDF signature that the
    // canvas wrote.
    EXPECT_TRUE(archivo.read(5).startsWith("%PDF"));
    archivo.close();
    QStringList textos;
    for (const Palabra& palabra : LeerPalabras(salida))
        textos.append(palabra.texto);
    // The words come in page order, row 2 before row 4, and nothing else may be on the page.
    EXPECT_EQ(textos, (QStringList{u"Korvatel"_s, u"Impreso"_s}));
}

} // namespace
