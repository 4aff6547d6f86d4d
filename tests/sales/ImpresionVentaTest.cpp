// The counter sale's printout of a saved sale: the text ticket to ports, queues and
// imprime.txt, the drawn ticket and notes on the recording canvas, and the window's print
// settings from the toolbars.
#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/numeros/ImporteConLetra.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/RegistroVentanas.h"
#include "platform/LienzoGrabado.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/ImpresionVenta.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/ColaDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/PuertoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

using Llamada = LienzoGrabado::Llamada;

/// A recording canvas that leaves its calls with the test when the job lets it go.
class LienzoGuardado : public LienzoGrabado
{
public:
    // Keeps a reference to the test's list, which therefore has to be declared before the print
    // job or outlive the window's print call.
    explicit LienzoGuardado(QList<Llamada>& destino)
        : m_destino(destino)
    { }
    // Appends, so when a print opens more than one canvas the calls of each follow in the order in
    // which the canvases are destroyed, and none are lost.
    ~LienzoGuardado() override { m_destino += Llamadas(); }

private:
    QList<Llamada>& m_destino;
};

/// One drawing row of format "venta".
struct Renglon
{
    QString sector;
    QString tipo;
    QString campo;
    // In a text job 0 and 1 both mean the start of the line: an item at column 10 has nine
    // characters before it. In a drawn job it is centimetres.
    double columna = 0;
    double fila = 1;
    QString alineacion = {};
    // Used here for the number of dashes of a "Linea"; rows that draw texts leave it at 0.
    double ancho = 0;
};

QList<Llamada> De(const QList<Llamada>& llamadas, const QString& operacion)
{
    QList<Llamada> elegidas;
    for (const Llamada& llamada : llamadas)
        if (llamada.operacion == operacion)
            elegidas << llamada;
    return elegidas;
}

// The texts in drawing order. An empty string in the result is a text that was drawn empty, which
// is different from a row that drew nothing.
QStringList Textos(const QList<Llamada>& llamadas)
{
    QStringList textos;
    for (const Llamada& llamada : De(llamadas, u"Texto"_s))
        textos << llamada.texto;
    return textos;
}

QByteArray Espacios(int n)
{
    return QByteArray(n, ' ');
}

// Sale 15 (No_Documento 40) of customer 000: one line "COCA COLA 600ML" 2 x 12.50, paid.
class ImpresionVentaTest : public ::testing::Test
{
protected:
    // Seeds first and calls CargarDatos afterwards, so the decimals are in `dato` when it runs.
    // The sale has two keys that must not be confused: No_Documento 40 and folio 15, the latter
    // linking it to its lines and its payment.
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM impresion"_s,
                 u"DELETE FROM dato WHERE Dato IN ('DecMoneda', 'DecCant', 'DecPorc')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('DecMoneda', '2'), ('DecCant', '2'), "
                 "('DecPorc', '2')"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Ciudad) VALUES "
                 "('000', 'Mostrador', 'Guardada 1', 'Puebla')"_s,
                 u"INSERT INTO documentoventa (No_Documento, Folio_Documento, Nombre_Documento, "
                 "Fecha_Documento, No_Cliente, NombreCliente, Subtotal_Documento, "
                 "Total_Documento, Abonado_Documento, Saldo_Documento) VALUES (40, '15', "
                 "'venta', '2026-12-17 18:30:05', '000', 'Mostrador', 25, 25, 25, 0)"_s,
                 u"INSERT INTO documentodescripcion (Codigo, Descripcion, Cantidad, Precio, "
                 "Documento, Folio) VALUES ('750', 'COCA COLA 600ML', 2, 12.5, 'venta', '15')"_s,
                 u"INSERT INTO cobro (Folio_cobro, Cantidad_cobro, "
                 "Efectivo_cobro) VALUES ('15', 25, 50)"_s});
        CargarDatos();
        barras.estilo = 1;
        barras.copias = u"1"_s;
        // Payment amounts shared by the whole process: they stay set when a test later marks the
        // sale as unpaid, and that test depends on it.
        modModulo::ImportesPago[0] = 50;
        modModulo::ParametroDialogo1 = u"25"_s;
        venta.noDocumento = u"40"_s;
        venta.folio = u"15"_s;
        // Differs from the customer's stored street, so a test can tell which one was printed. The
        // apostrophe would break a statement that had it spliced in.
        venta.domicilio = u"Calle O'Higgins 5"_s;
        venta.articulos = u"2"_s;
        venta.pagada = true;
    }

    // The printers outlive the fixture, so they are cleared for the test that follows.
    void TearDown() override { Impresoras::Poner({}); }

    // Inserts and does not replace, so a test that needs another value must delete the old row
    // first. Columna carries the value of single-number settings, such as 10 for
    // "AjustarDescripcion".
    void Ajuste(int forma, const QString& campo, double columna, double fila = 0, double ancho = 0,
                double alto = 0)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, "
                               "Campo, Columna, Fila, Ancho, Alto) "
                               "VALUES ('venta', ?, 'Configurar', 0, ?, ?, ?, ?, ?)"_s,
                               {forma, campo, columna, fila, ancho, alto}));
    }

    /// The drawing rows of format `forma` become `renglones`; its settings stay.
    void Formato(int forma, const QList<Renglon>& renglones)
    {
        // Removes the drawing rows of all formats, whatever `forma` is, and leaves the
        // 'Configurar' rows alone.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Sector <> 'Configurar'"_s));
        // Each row goes in active, with size and height 0; this format needs no other values in
        // these tests.
        for (const Renglon& r : renglones)
            ASSERT_TRUE(c.Ejecutar(
                u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) "
                "VALUES ('venta', ?, ?, ?, 1, ?, ?, 0, 0, ?, ?, ?, 0)"_s,
                {forma, r.sector, r.tipo, r.campo, r.alineacion, r.columna, r.fila, r.ancho}));
    }

    /// Prints the sale as the window does: drawn, or as text when the format says so.
    QList<Llamada> Imprimir(const QString& impresora = {})
    {
        barras.impresora = impresora;
        QList<Llamada> llamadas;
        // Declared after `llamadas`, which its canvases write to when they are destroyed.
        ImpresionVenta impresion([&llamadas](const QString&) -> std::unique_ptr<LienzoImpresion> {
            return std::make_unique<LienzoGuardado>(llamadas);
        });
        // Two steps on the same object: ImprimirVenta reads the settings and draws, or returns
        // Texto without drawing, and then the ticket is written by the second call. Any other
        // result means there is nothing left to do, as when the sale was not found.
        if (impresion.ImprimirVenta(venta, &barras) == clsImprimirDocumento::Preparacion::Texto)
            impresion.ImprimirVentaTexto(venta, &barras);
        return llamadas;
    }

    /// What the ticket left in imprime.txt, which holds "OLD" before it.
    QByteArray ImprimirAlArchivo()
    {
        // If "OLD" is still there afterwards the file was not opened; an empty file means it was
        // cleared and no row was written.
        EscribirArchivo(imprime, "OLD");
        Imprimir();
        return LeerArchivo(imprime);
    }

    // Must stay ahead of `c` and `sesion`, which are built from it and have to be destroyed before
    // it.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
    VentaImpresa venta;
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
};

Renglon E(const QString& tipo, const QString& campo, double columna, double fila,
          const QString& alineacion = {}, double ancho = 0)
{
    return {u"Encabezado"_s, tipo, campo, columna, fila, alineacion, ancho};
}
// A body row, which is printed for the lines of the sale and not just once per ticket.
Renglon C(const QString& tipo, const QString& campo, double columna, double fila,
          const QString& alineacion = {})
{
    return {u"Cuerpo"_s, tipo, campo, columna, fila, alineacion};
}
// The sector comes last so that the same helper builds footer rows and those of "Pagare", the part
// printed for a sale with a balance.
Renglon P(const QString& tipo, const QString& campo, double columna, double fila,
          const QString& alineacion = {}, const QString& sector = u"Pie"_s)
{
    return {sector, tipo, campo, columna, fila, alineacion};
}

// The description is cut to 10 characters, "COCA COLA ". The amount 2 x 12.50 = 25.00 has 5
// characters and is right-aligned at 20, so it starts at 15, after 14 characters. GRACIAS is
// centred: 20 - 3.5 = 16.5 rounds to the even 16, after 15 spaces.
const QByteArray ticket = "MI TIENDA\r\n15\r\nCOCA COLA     25.00\r\n              25.00\r\n"
                          "               GRACIAS\r\n";

class ImpresionVentaTextoTest : public ImpresionVentaTest
{
protected:
    // The base SetUp empties `impresion`, so the settings and rows can be added only after it.
    void SetUp() override
    {
        ImpresionVentaTest::SetUp();
        Ajuste(1, u"ModoTexto"_s, 1);
        Ajuste(1, u"AjustarDescripcion"_s, 10);
        Formato(1, Ejemplo());
    }
    // A function and not a one-time insert, because tests delete a sector and then need the full
    // set of rows again.
    static QList<Renglon> Ejemplo()
    {
        return {E(u"Valor"_s, u"MI TIENDA"_s, 0, 1),
                E(u"Campo"_s, u"Folio"_s, 0, 2),
                C(u"Campo"_s, u"Descripcion"_s, 0, 1),
                C(u"Campo"_s, u"Importe"_s, 20, 1, u"Derecha"_s),
                P(u"Campo"_s, u"Total"_s, 20, 1, u"Derecha"_s),
                P(u"Valor"_s, u"GRACIAS"_s, 20, 2, u"Centro"_s)};
    }
};

TEST_F(ImpresionVentaTextoTest, ElTicketPorElArchivoElPuertoYLaCola)
{
    // Written once whatever the copies, and nothing drawn: the settings' canvas ends empty.
    barras.copias = u"3"_s;
    EscribirArchivo(imprime, "OLD");
    const QList<Llamada> llamadas = Imprimir();
    EXPECT_EQ(LeerArchivo(imprime), ticket);
    EXPECT_EQ(De(llamadas, u"Texto"_s).size(), 0);
    // A text job opens a canvas to read its settings, and that canvas has to be ended even though
    // nothing was drawn on it.
    EXPECT_EQ(De(llamadas, u"FinDocumento"_s).size(), 1);

    PuertoDePrueba puerto;
    // Passes a fatal failure of the helper on to this test, which would otherwise print to a port
    // that is not running.
    ASSERT_NO_FATAL_FAILURE(puerto.Iniciar(1));
    EscribirArchivo(imprime, "OLD");
    Imprimir(u"COM1"_s);
    EXPECT_EQ(puerto.Leer(ticket.size()), ticket);
    EXPECT_EQ(LeerArchivo(imprime), "OLD");

    // A queue: one raw job.
    ColaDePrueba cola;
    Imprimir(u"Caja"_s);
    // Fatal, because the two lines below read job 0.
    ASSERT_EQ(cola.Trabajos(), 1);
    EXPECT_EQ(cola.Trabajo(0), ticket);
    EXPECT_EQ(cola.Argumentos(0), "-d\nCaja\n-o\nraw\n");
    EXPECT_EQ(LeerArchivo(imprime), "OLD");

    QTemporaryDir carpeta;
    // A name with a slash, or a path, is never opened as a file: the ticket goes to imprime.txt.
    const QString ruta = carpeta.filePath(u"ruta"_s);
    EscribirArchivo(ruta, "RUTA");
    // One name is relative and one absolute, and the second file exists, so opening it by mistake
    // would overwrite "RUTA". The check after the loop covers the relative one: no such file may
    // appear in the working folder.
    for (const QString& nombre : {u"caja1/epson"_s, ruta}) {
        SCOPED_TRACE(nombre.toStdString());
        EscribirArchivo(imprime, "OLD");
        Imprimir(nombre);
        EXPECT_EQ(LeerArchivo(imprime), ticket);
    }
    EXPECT_EQ(LeerArchivo(ruta), "RUTA");
    EXPECT_FALSE(QFile::exists(u"caja1/epson"_s));
}

TEST_F(ImpresionVentaTextoTest, SectoresVaciosYReglasDeLasFilas)
{
    // No header rows: the output is emptied and nothing else is written.
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Sector = 'Encabezado'"_s));
    EXPECT_EQ(ImprimirAlArchivo(), "");

    // No body rows: the header only.
    Formato(1, Ejemplo());
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Sector = 'Cuerpo'"_s));
    // The footer rows are still in the table, yet they do not print either: without body rows the
    // ticket ends after the header.
    EXPECT_EQ(ImprimirAlArchivo(), "MI TIENDA\r\n15\r\n");

    // No "AjustarDescripcion": empty descriptions.
    Formato(1, Ejemplo());
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Campo = 'AjustarDescripcion'"_s));
    // The line itself stays: the amount keeps its place after 14 spaces where the description
    // would have been.
    EXPECT_EQ(ImprimirAlArchivo(),
              "MI TIENDA\r\n15\r\n" + Espacios(14)
                  + "25.00\r\n              25.00\r\n"
                    "               GRACIAS\r\n");

    // A line of 200 is 160 dashes; "ñ" is one byte 0xF1; the amount in words of a grouped
    // total, and nothing for a field that is null or no number.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoventa SET Total_Documento = 1234.5, "
                           "Observaciones_Documento = NULL WHERE No_Documento = 40"_s));
    // Rows 4 and 5 yield nothing, one for the NULL and one because "Mostrador" is no number, and
    // they leave no blank line: FIN follows the amount in words directly.
    Formato(1,
            {E(u"Linea"_s, {}, 0, 1, {}, 200), E(u"Valor"_s, u"Año"_s, 0, 2),
             E(u"CampoT"_s, u"Total"_s, 0, 3), E(u"CampoT"_s, u"Observaciones"_s, 0, 4),
             E(u"CampoT"_s, u"NombreCliente"_s, 0, 5), E(u"Valor"_s, u"FIN"_s, 0, 6)});
    const QByteArray esperado = QByteArray(160, '-') + "\r\nA\xF1o\r\n"
        + ImporteConLetra(u"1234.50"_s).toLatin1() + "\r\nFIN\r\n";
    // Latin-1 turns each byte into one character, so comparing the two strings is still a
    // comparison byte by byte.
    EXPECT_EQ(QString::fromLatin1(ImprimirAlArchivo()), QString::fromLatin1(esperado));
}

TEST_F(ImpresionVentaTextoTest, ElPagareSoloConSaldoYElCobroSoloDeUnaVentaPagada)
{
    // Efectivo and Cambio share a row: "50.00" takes five characters and four spaces bring Cambio
    // to column 10. The "Pagare" row is present from the start, so its absence from the first
    // ticket is due to the balance of 0.
    Formato(1,
            {E(u"Campo"_s, u"Domicilio"_s, 0, 1), E(u"Campo"_s, u"Efectivo"_s, 0, 2),
             E(u"Campo"_s, u"Cambio"_s, 10, 2), C(u"Campo"_s, u"Codigo"_s, 0, 1),
             P(u"Valor"_s, u"PIE"_s, 0, 1), P(u"Valor"_s, u"PAGARE"_s, 0, 2, {}, u"Pagare"_s)});
    EXPECT_EQ(QString::fromLatin1(ImprimirAlArchivo()),
              u"Calle O'Higgins 5\r\n50.00    25.00\r\n750\r\nPIE\r\n"_s);

    // A credit sale after the paid one: the earlier payment's amounts are not its own.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoventa SET Abonado_Documento = 0, "
                           "Saldo_Documento = 25 WHERE No_Documento = 40"_s));
    // The shared payment amounts still hold 50 and 25; with this flag off both fields must print
    // 0.00. The note appears for a different reason, the balance of 25 stored just above.
    venta.pagada = false;
    EXPECT_EQ(QString::fromLatin1(ImprimirAlArchivo()),
              u"Calle O'Higgins 5\r\n0.00     0.00\r\n750\r\nPIE\r\nPAGARE\r\n"_s);
}

TEST_F(ImpresionVentaTest, ElDibujoDeLaNotaYDelTicket)
{
    Ajuste(1, u"TamañoHoja"_s, 0, 0, 8, 20);
    Ajuste(2, u"TamañoHoja"_s, 0, 0, 8, 20);
    // Longer than the 15 characters of the description, so it is drawn whole, unlike in the text
    // tests, which cut at 10.
    Ajuste(1, u"AjustarDescripcion"_s, 30);
    Ajuste(1, u"EspacioProductos"_s, 0.5);
    Formato(1,
            {E(u"Campo"_s, u"Domicilio"_s, 1, 1), E(u"Campo"_s, u"Fax"_s, 1, 2),
             E(u"CampoT"_s, u"Total"_s, 1, 3), E(u"CampoT"_s, u"Observaciones"_s, 1, 4),
             C(u"Campo"_s, u"Descripcion"_s, 1, 1), C(u"Campo"_s, u"Cantidad"_s, 6, 1),
             P(u"Valor"_s, u"PIE"_s, 1, 1), P(u"Valor"_s, u"PAGARE"_s, 1, 2, {}, u"Pagare"_s)});

    // The ticket: its width only, the footer below the last line, no "Pagare" when paid.
    QList<Llamada> llamadas = Imprimir();
    // 8 cm in 1/1440 inch: 8 / 2.54 * 1440 = 4535.4, passed on as 4535.
    EXPECT_EQ(De(llamadas, u"PonerAnchoPapel"_s).value(0).valores, QList<double>{4535});
    EXPECT_EQ(De(llamadas, u"PonerAltoPapel"_s).size(), 0);
    // The customer has no Fax, and a "Campo" without a value still draws an empty text, the second
    // entry. A "CampoT" without one draws nothing, so Observaciones leaves no entry at all.
    EXPECT_EQ(Textos(llamadas),
              (QStringList{u"Calle O'Higgins 5"_s, QString(), ImporteConLetra(u"25.00"_s),
                           u"COCA COLA 600ML"_s, u"2.00"_s, u"PIE"_s}));
    const QList<Llamada> textos = De(llamadas, u"Texto"_s);
    // Index 4 is the quantity in the body. Its row and that of PIE are both 1, so PIE can be lower
    // only if the footer is moved down past the sale's lines.
    EXPECT_GT(textos.last().valores.value(1), textos[4].valores.value(1));

    // With a balance the promissory note follows.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoventa SET Saldo_Documento = 5 "
                           "WHERE No_Documento = 40"_s));
    EXPECT_TRUE(Textos(Imprimir()).contains(u"PAGARE"_s));

    // "Nota A": the height too.
    barras.estilo = 2;
    // Drops the rows of format 1 too, but the paper size of format 2 was set above and remains.
    Formato(2, {E(u"Valor"_s, u"NOTA"_s, 1, 1)});
    llamadas = Imprimir();
    EXPECT_EQ(De(llamadas, u"PonerAltoPapel"_s).value(0).valores, QList<double>{11339});
    EXPECT_EQ(Textos(llamadas), QStringList{u"NOTA"_s});
}

TEST_F(ImpresionVentaTest, LasCopiasSoloConSuFila)
{
    Formato(1, {E(u"Valor"_s, u"X"_s, 1, 1)});
    const struct
    {
        const char* caso;
        bool fila;
        QString copias;
        // One inner list per PonerCopias call: {{3}} is a single call with 3, and an empty list
        // means that the canvas was not told about copies.
        QList<QList<double>> esperado;
    } casos[] = {
        {"sin fila", false, u"3"_s, {}},
        {"con fila", true, u"3"_s, {{3}}},
        {"sin numero", true, u"abc"_s, {}},
        {"sin elegir", true, u"Cop."_s, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Without this the "Copias" row of one case would still be there in the next.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Sector = 'Configurar'"_s));
        if (caso.fila)
            Ajuste(1, u"Copias"_s, 0);
        barras.copias = caso.copias;
        QList<QList<double>> copias;
        // The loop runs over a list that De returns by value, so the calls it visits do not depend
        // on the temporary list given by Imprimir.
        for (const Llamada& llamada : De(Imprimir(), u"PonerCopias"_s))
            copias << llamada.valores;
        EXPECT_EQ(copias, caso.esperado);
    }
}

TEST_F(ImpresionVentaTest, SinClienteElEncabezadoAbreYSinVentaNada)
{
    Formato(1,
            {E(u"Valor"_s, u"MI TIENDA"_s, 1, 1), E(u"Campo"_s, u"Folio"_s, 1, 2),
             E(u"Campo"_s, u"Ciudad"_s, 1, 3), C(u"Campo"_s, u"Codigo"_s, 1, 1)});
    EXPECT_EQ(Textos(Imprimir()), (QStringList{u"MI TIENDA"_s, u"15"_s, u"Puebla"_s, u"750"_s}));
    // With no customer row the city has no value and drops out, but the shop name, the folio and
    // the sale's line must still print: the header does not depend on the customer being found.
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM cliente"_s));
    EXPECT_EQ(Textos(Imprimir()), (QStringList{u"MI TIENDA"_s, u"15"_s, u"750"_s}));
    // Another sale's number reads no row; a number that would widen a spliced statement reads
    // nothing either: drawn or as text, nothing prints, and the user is told.
    const struct
    {
        const char* noDocumento;
        const char* folio;
    } casos[] = {{"41", "15"}, {"40 OR 1=1", "x' OR '1'='1"}};
    // Drawn comes first because the text pass adds a "ModoTexto" row that stays until the end of
    // the test.
    for (const bool texto : {false, true}) {
        if (texto)
            Ajuste(1, u"ModoTexto"_s, 1);
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.noDocumento) + (texto ? " text" : " drawn"));
            venta.noDocumento = QString::fromUtf8(caso.noDocumento);
            venta.folio = QString::fromUtf8(caso.folio);
            EscribirArchivo(imprime, "OLD");
            // New for each case, so exactly one message is expected per print, although Imprimir
            // may call two methods.
            DialogosGuionados dialogos{Respuesta::Aceptar};
            EXPECT_EQ(Textos(Imprimir()), QStringList());
            EXPECT_EQ(LeerArchivo(imprime), "OLD");
            ASSERT_EQ(dialogos.Vistos().size(), 1u);
            EXPECT_EQ(
                dialogos.Vistos()[0].texto,
                u"No se imprimió nada: no se encontró la venta con folio %1."_s.arg(venta.folio));
        }
    }
}

class ImpresionVentanaTest : public ImpresionVentaTest
{
protected:
    void SetUp() override
    {
        ImpresionVentaTest::SetUp();
        // The window finds the toolbars through this service and not through a parameter. It
        // receives a plain pointer to a fixture member, so it has to be withdrawn again in
        // TearDown.
        Servicio<BarrasImpresion>::Instalar(&barras);
    }
    void TearDown() override
    {
        // Done before the fixture's members are destroyed; otherwise the service would keep
        // pointing at toolbars that no longer exist.
        Servicio<BarrasImpresion>::Instalar(nullptr);
        ImpresionVentaTest::TearDown();
    }
};

TEST_F(ImpresionVentanaTest, LosBotonesDeEstiloLaImpresoraYElMaximo)
{
    Impresoras::Poner({u"Epson"_s, {u"Epson"_s, u"HP"_s}});
    Sembrar(c,
            {u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) VALUES "
             "('venta', 2, 'Configurar', 'NoArticulos', 12)"_s});
    // One window serves all the cases, so each starts from the state the one before it left.
    FrmVentasMostrador ventana(c);
    // The order matters. Format 1 has no "NoArticulos" row, so the maximum is 0; format 2 sets it
    // to 12, and format 3, without a row, keeps the 12. "hp" selects the installed "HP", the
    // unknown "Otra" leaves "HP" current, and style 0 keeps format 3.
    const struct
    {
        int estilo;
        QString impresora;
        int forma;
        QString actual;
        int maximo;
    } casos[] = {
        {1, u"HP"_s, 1, u"HP"_s, 0},
        {2, u"hp"_s, 2, u"HP"_s, 12},
        {3, u"Otra"_s, 3, u"HP"_s, 12},
        {0, u"Epson"_s, 3, u"Epson"_s, 12},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estilo);
        barras.estilo = caso.estilo;
        barras.impresora = caso.impresora;
        barras.copias = u"Cop."_s;
        ASSERT_TRUE(ventana.EjecutarComando(Comando::PropiedadesImpresion));
        EXPECT_EQ(ventana.Estado().Impresion, caso.forma);
        // The window keeps the name just as the toolbar gave it, even "hp" or "Otra"; the
        // installed printer it resolves to is checked separately below.
        EXPECT_EQ(ventana.Estado().Impresora, caso.impresora);
        EXPECT_EQ(ventana.Estado().Copias, u"Cop."_s);
        EXPECT_EQ(Impresoras::Actual(), caso.actual);
        EXPECT_EQ(ventana.Estado().MaximoArticulos, caso.maximo);
    }
}

TEST_F(ImpresionVentanaTest, LaVentanaImprimeConLoQueMuestra)
{
    Ajuste(1, u"ModoTexto"_s, 1);
    Ajuste(1, u"AjustarDescripcion"_s, 10);
    Formato(1,
            {E(u"Campo"_s, u"Domicilio"_s, 0, 1), E(u"Campo"_s, u"Telefono"_s, 20, 1),
             E(u"Campo"_s, u"Articulos"_s, 0, 2), C(u"Campo"_s, u"Descripcion"_s, 0, 1)});
    FrmVentasMostrador ventana(c);
    // These texts exist only in the window, not in the stored sale, so finding them in the output
    // shows where the header is taken from.
    ventana.Estado().venta.encabezado.domicilio = u"Ventana 'A'"_s;
    ventana.Estado().venta.encabezado.telefono = u"222"_s;
    ventana.LblArticulos->setText(u"2"_s);
    QList<Llamada> llamadas;
    // Replaces the canvas the window would open, so no real printer is involved, and collects its
    // calls for the last check.
    ventana.AbridorLienzo = [&llamadas](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return std::make_unique<LienzoGuardado>(llamadas);
    };
    barras.impresora.clear();
    EscribirArchivo(imprime, "OLD");
    // Takes the No_Documento, 40, and not the folio 15.
    ventana.ImprimirVenta(u"40"_s);
    // The address has 11 characters, and 8 spaces bring the phone to column 20. The description is
    // cut to 10 characters, so its last one is the space after COLA.
    EXPECT_EQ(QString::fromLatin1(LeerArchivo(imprime)),
              QString::fromLatin1("Ventana 'A'" + Espacios(8) + "222\r\n2\r\nCOCA COLA \r\n"));
    EXPECT_EQ(De(llamadas, u"Texto"_s).size(), 0);
}

} // namespace
