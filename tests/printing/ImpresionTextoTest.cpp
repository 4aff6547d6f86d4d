// A format in text mode printed as character lines: the row rule, columns and alignment, the
// line rule, the sections, and where the bytes go (ports, queues, imprime.txt).
#include <memory>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/numeros/ImporteConLetra.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "platform/LienzoGrabado.h"
#include "printing/FormatoPrueba.h"
#include "printing/clsImprimirDocumento.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/PlanificadorPrivado.h"
#include "support/PuertoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

/// One drawing row of a text format.
struct Fila
{
    // Section that owns the row. The tests use Encabezado, Cuerpo, Pie and Pagare, and each has
    // its own condition for being printed.
    QString sector;
    // Valor prints `campo` as it stands, Campo prints the document field it names, CampoT prints
    // an amount in words and Linea prints hyphens. The match is case-sensitive, so "valor" prints
    // nothing.
    QString tipo;
    QString campo;
    // Counts from 1, so a left-aligned item in column 5 that opens a line has four spaces before
    // it.
    double columna = 1;
    // Separates one output line from the next but is not a line number: items on rows 1, 5 and 9
    // come out on three consecutive lines.
    double fila = 1;
    QString alineacion = {};
    // Number of hyphens for a Linea row, wrapping width for a text row. At 0 a line prints nothing
    // and a text is left unwrapped.
    double ancho = 0;
};

// Takes column before row, the same order as `Fila`. Both are doubles, so swapping them compiles
// and silently moves the item.
Fila Encabezado(const QString& tipo, const QString& campo, double columna, double fila,
                const QString& alineacion = {}, double ancho = 0)
{
    return {u"Encabezado"_s, tipo, campo, columna, fila, alineacion, ancho};
}

QByteArray Espacios(int n)
{
    return QByteArray(n, ' ');
}

class ImpresionTextoTest : public ::testing::Test
{
protected:
    // Each test starts in text mode with an empty printer name. The ModoTexto row must go in after
    // the print tables are prepared, and it then survives every later call to Formato.
    void SetUp() override
    {
        BaseDeImpresionVacia(c);
        // The registered pointer leads into this fixture, so TearDown has to replace it with null
        // before the object is destroyed.
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
        barras.estilo = 1;
        // These are globals shared by the whole process; resetting them keeps a test's result
        // independent of what ran before it.
        modModulo::ParametroDialogo1 = u"0"_s;
        modModulo::ImportesPago = {};
        Ajuste(u"ModoTexto"_s, 1);
    }

    // Undoes the process-wide registrations, which would otherwise outlive the fixture they refer
    // to.
    void TearDown() override
    {
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        Impresoras::Poner({});
    }

    // A setting is a 'Configurar' row with its value in Columna. This adds a row and replaces
    // none, so two calls with the same name leave two rows. A failed ASSERT here marks the test as
    // failed but only leaves this helper; the caller goes on.
    void Ajuste(const QString& campo, double columna)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, "
                               "Campo, Columna) VALUES ('venta', 1, 'Configurar', 1, ?, ?)"_s,
                               {campo, columna}));
    }

    /// The format's drawing rows become `filas`; its settings stay.
    void Formato(const QList<Fila>& filas)
    {
        // The condition spares the 'Configurar' rows, without which the job would lose its text
        // mode. An empty `filas` therefore leaves a format that has settings and nothing to draw.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Sector <> 'Configurar'"_s));
        for (const Fila& f : filas)
            ASSERT_TRUE(c.Ejecutar(
                u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) "
                "VALUES ('venta', 1, ?, ?, 1, ?, ?, 0, 0, ?, ?, ?, 0)"_s,
                {f.sector, f.tipo, f.campo, f.alineacion, f.columna, f.fila, f.ancho}));
    }

    /// Sale note V1 with `lineas` lines, codes P1, P2, ...
    void Documento(int lineas, double saldo = 0, const QVariant& observaciones = QVariant())
    {
        // Both tables are emptied first, so a test may call this once per case without the folio
        // or the lines of the previous case remaining.
        Sembrar(c, {u"DELETE FROM documento"_s, u"DELETE FROM documentodescripcion"_s});
        // The total is 1016 whatever `lineas` says, so expected footers do not depend on the
        // number of lines. The customer's name carries letters outside ASCII to exercise the
        // encoding.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO documento (Folio_Documento, Nombre_Documento, Fecha_Documento, "
            "No_cliente, NombreCliente, Subtotal_Documento, Total_Documento, Saldo_Documento, "
            "Abonado_Documento, Observaciones_Documento) "
            "VALUES ('A00123', 'venta', '2026-12-17 10:30:00', 'C1', 'Año Núñez', 1016, 1016, "
            "?, 0, ?)"_s,
            {saldo, observaciones}));
        // Every line is 2 units at 10 with no discount, which prints as 20.00; only the code tells
        // one line from another.
        for (int i = 0; i < lineas; ++i)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, "
                                   "Descripcion, Cantidad, Verificador, Precio, Descuento) "
                                   "VALUES ('A00123', 'venta', ?, 'TORNILLO GALVANIZADO', 2, 0, "
                                   "10, 0)"_s,
                                   {u"P%1"_s.arg(i + 1)}));
    }

    /// Prints V1 on printer `impresora` through the text engine.
    void Imprimir(const QString& impresora = {})
    {
        // The printer name decides where the bytes go; an empty one sends them to imprime.txt.
        barras.impresora = impresora;
        // The job needs a source of canvases, but these tests judge only the bytes that reach a
        // port, a queue or the file, and never look at the recording.
        clsImprimirDocumento trabajo([](const QString&) -> std::unique_ptr<LienzoImpresion> {
            return std::make_unique<LienzoGrabado>();
        });
        trabajo.Impresion(u"venta"_s, u"A00123"_s, u"cliente"_s, u"documento"_s, u"0"_s,
                          u"Principal"_s);
    }

    /// What fell back to imprime.txt; the file holds "OLD" before the job.
    QByteArray ImprimirAlArchivo()
    {
        // The old content tells two outcomes apart: "OLD" means the file was not touched, "" means
        // the job opened it and wrote nothing.
        EscribirArchivo(imprime, "OLD");
        Imprimir();
        return LeerArchivo(imprime);
    }

    // Must stay ahead of `c` and `sesion`: members are built in declaration order and destroyed in
    // reverse, and both of those depend on the database.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
};

TEST_F(ImpresionTextoTest, ElEjemploLlegaAlPuertoByteAByte)
{
    PuertoDePrueba puerto;
    // The port has to be up before the job is sent. The macro ends the test if Iniciar fails,
    // since a fatal failure inside a helper does not stop its caller.
    ASSERT_NO_FATAL_FAILURE(puerto.Iniciar(1));
    Formato({Encabezado(u"Valor"_s, u"FERRETERIA SA"_s, 20, 1, u"Centro"_s),
             Encabezado(u"Valor"_s, u"Folio:"_s, 1, 2),
             Encabezado(u"Campo"_s, u"Folio"_s, 30, 2, u"Derecha"_s),
             Encabezado(u"Linea"_s, {}, 1, 3, {}, 30)});
    Documento(0);
    Imprimir(u"COM1"_s);
    // Centred: 20 - 13/2 = 13.5, rounded to column 14, hence 13 spaces. Right-aligned: 30 - 6 =
    // 24, so A00123 starts at column 24; "Folio:" has filled columns 1 to 6, which leaves 17
    // spaces between them.
    const QByteArray esperado = Espacios(13) + "FERRETERIA SA\r\nFolio:" + Espacios(17)
        + "A00123\r\n" + QByteArray(30, '-') + "\r\n";
    EXPECT_EQ(puerto.Leer(esperado.size()), esperado);
    EXPECT_FALSE(QFileInfo::exists(imprime));
}

TEST_F(ImpresionTextoTest, ColumnasYLineas)
{
    // A picture prints nothing in text mode yet still takes a place in its row. With A at 1 and B
    // at 5 around it, B starts a new line instead of following on the same one.
    const Fila imagen = Encabezado(u"Imagen"_s, u"logo.jpg"_s, 3, 1);
    QList<Fila> once;
    // Item i sits in column i + 1, exactly where the one before it ended, so the digits join
    // without spaces or breaks: 1 to 9, then 0, then 1.
    for (int i = 0; i < 11; ++i)
        once << Encabezado(u"Valor"_s, QString::number((i + 1) % 10), i + 1, 1);
    // Ten is the most items a row prints, and a row that full ends without its own CR LF. The next
    // row therefore goes on from position 11.
    QList<Fila> diezYUno = once.mid(0, 10);
    // Column 11 is the current position, so Z joins the digits although it belongs to row 2.
    diezYUno << Encabezado(u"Valor"_s, u"Z"_s, 11, 2);
    // Same full row, but the next item lies at column 3, left of position 11, so it can only go on
    // a new line.
    QList<Fila> diezYOtra = once.mid(0, 10);
    diezYOtra << Encabezado(u"Valor"_s, u"Z"_s, 3, 2);
    // The rule behind most cases: an item left of the current position starts a new line, one at
    // or after it is padded with spaces. After HOLA the position is 5, so MUNDO at 3 breaks and X
    // at 5 follows on. Right-aligned text starts at column minus length, but not before 1: 5 - 8
    // gives column 1. Wrapped text uses its widest line: 11 - 4 = 7, so AAAA and BB both get six
    // spaces, and Z at 12 comes three spaces after BB.
    const struct
    {
        const char* nombre;
        QList<Fila> filas;
        // Compared byte for byte, so trailing spaces and a missing final CR LF count.
        QByteArray salida;
    } casos[] = {
        {"centro 20, 13",
         {Encabezado(u"Valor"_s, u"FERRETERIA SA"_s, 20, 1, u"Centro"_s)},
         Espacios(13) + "FERRETERIA SA\r\n"},
        {"centro 21, 3 (19.5 to 20)",
         {Encabezado(u"Valor"_s, u"abc"_s, 21, 1, u"Centro"_s)},
         Espacios(19) + "abc\r\n"},
        {"centro 22, 3 (20.5 to 20)",
         {Encabezado(u"Valor"_s, u"abc"_s, 22, 1, u"Centro"_s)},
         Espacios(19) + "abc\r\n"},
        {"centro 23, 3 (21.5 to 22)",
         {Encabezado(u"Valor"_s, u"abc"_s, 23, 1, u"Centro"_s)},
         Espacios(21) + "abc\r\n"},
        {"right-aligned longer than its column, alone",
         {Encabezado(u"Valor"_s, u"ABCDEFGH"_s, 5, 1, u"Derecha"_s)},
         "ABCDEFGH\r\n"},
        {"right-aligned longer than its column, after an item",
         {Encabezado(u"Valor"_s, u"XY"_s, 1, 1),
          Encabezado(u"Valor"_s, u"ABCDEFGH"_s, 5, 1, u"Derecha"_s)},
         "XY\r\nABCDEFGH\r\n"},
        {"right-aligned ends just before its column",
         {Encabezado(u"Valor"_s, u"Total:"_s, 1, 1),
          Encabezado(u"Valor"_s, u"12.50"_s, 16, 1, u"Derecha"_s)},
         "Total:" + Espacios(4) + "12.50\r\n"},
        {"overlapping items",
         {Encabezado(u"Valor"_s, u"HOLA"_s, 1, 1), Encabezado(u"Valor"_s, u"MUNDO"_s, 3, 1)},
         "HOLA\r\n  MUNDO\r\n"},
        {"an item at the position follows on",
         {Encabezado(u"Valor"_s, u"HOLA"_s, 1, 1), Encabezado(u"Valor"_s, u"X"_s, 5, 1)},
         "HOLAX\r\n"},
        {"a cleared slot breaks the line",
         {Encabezado(u"Valor"_s, u"A"_s, 1, 1), imagen, Encabezado(u"Valor"_s, u"B"_s, 5, 1)},
         "A\r\n    B\r\n"},
        {"lower-case kinds and alignments are not the text mode's",
         {Encabezado(u"valor"_s, u"no"_s, 1, 1),
          Encabezado(u"Valor"_s, u"abc"_s, 5, 2, u"centro"_s)},
         Espacios(4) + "abc\r\n"},
        {"a column past 255 places at column 1", {Encabezado(u"Valor"_s, u"X"_s, 300, 1)}, "X\r\n"},
        {"gaps between rows add no blank lines, a space does",
         {Encabezado(u"Valor"_s, u"A"_s, 1, 1), Encabezado(u"Valor"_s, u" "_s, 1, 5),
          Encabezado(u"Valor"_s, u"B"_s, 1, 9)},
         "A\r\n \r\nB\r\n"},
        {"line of 200 is 160 hyphens, never shifted",
         {Encabezado(u"Linea"_s, {}, 3, 1, u"Derecha"_s, 200)},
         Espacios(2) + QByteArray(160, '-') + "\r\n"},
        {"line widths round half to even",
         {Encabezado(u"Linea"_s, {}, 1, 1, {}, 2.5), Encabezado(u"Linea"_s, {}, 4, 1, {}, 3.5)},
         "-- ----\r\n"},
        {"line of 0 alone at column 1",
         {Encabezado(u"Valor"_s, u"A"_s, 1, 1), Encabezado(u"Linea"_s, {}, 1, 2, {}, 0),
          Encabezado(u"Valor"_s, u"B"_s, 1, 3)},
         "A\r\nB\r\n"},
        {"empty text alone at column 1", {Encabezado(u"Valor"_s, {}, 1, 1)}, ""},
        {"eleven items: the eleventh dropped, no line break of its own", once, "1234567890"},
        {"after ten items an item at the position follows on", diezYUno, "1234567890Z\r\n"},
        {"after ten items an item left of the position breaks the line", diezYOtra,
         "1234567890\r\n  Z\r\n"},
        // A text row's width wraps its text at spaces, each line at the item's column.
        {"a text wider than its row wraps at spaces",
         {Encabezado(u"Valor"_s, u"UN MIL DOSCIENTOS PESOS 00/100 M.N."_s, 3, 1, {}, 12),
          Encabezado(u"Valor"_s, u"X"_s, 1, 2)},
         "  UN MIL\r\n  DOSCIENTOS\r\n  PESOS 00/100\r\n  M.N.\r\nX\r\n"},
        {"a word longer than the width is split at it",
         {Encabezado(u"Valor"_s, u"ABCDEFGH IJ"_s, 1, 1, {}, 3)},
         "ABC\r\nDEF\r\nGH\r\nIJ\r\n"},
        {"a wrapped text right-aligned by its widest line",
         {Encabezado(u"Valor"_s, u"AAAA BB"_s, 11, 1, u"Derecha"_s, 5),
          Encabezado(u"Valor"_s, u"Z"_s, 12, 1)},
         Espacios(6) + "AAAA\r\n" + Espacios(6) + "BB   Z\r\n"},
        {"a text that fits, or a row without width, is never wrapped",
         {Encabezado(u"Valor"_s, u"AB CD"_s, 1, 1, {}, 5),
          Encabezado(u"Valor"_s, u"EF GH IJ"_s, 1, 2, {}, 0)},
         "AB CD\r\nEF GH IJ\r\n"},
    };
    // One document serves every case, because only the format changes between them.
    Documento(0);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Formato(caso.filas);
        EXPECT_EQ(ImprimirAlArchivo(), caso.salida);
    }
}

TEST_F(ImpresionTextoTest, SeccionesCuerpoPorLineaYPagareConSaldo)
{
    // Cuts TORNILLO GALVANIZADO to TORNILLO, the text the expected lines contain.
    Ajuste(u"AjustarDescripcion"_s, 8);
    // These rows are printed once for each document line, so every line gives two lines of output:
    // the item and the amount in words.
    const QList<Fila> cuerpo{
        {u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s, 1, 1},
        {u"Cuerpo"_s, u"Campo"_s, u"Descripcion"_s, 4, 1},
        {u"Cuerpo"_s, u"Campo"_s, u"Importe"_s, 20, 1, u"Derecha"_s},
        // In the body too the amount in words is the header's.
        {u"Cuerpo"_s, u"CampoT"_s, u"Total"_s, 1, 2},
    };
    // The Pagare row shares row 1 with the footer's TOTAL and prints beside it, only when the
    // balance is above zero.
    const QList<Fila> pie{
        {u"Pie"_s, u"Valor"_s, u"TOTAL"_s, 1, 1},
        {u"Pagare"_s, u"Valor"_s, u"DEBE"_s, 10, 1},
        {u"Pie"_s, u"Campo"_s, u"Total"_s, 10, 2, u"Derecha"_s},
    };
    const QList<Fila> encabezado{Encabezado(u"Campo"_s, u"NombreCliente"_s, 1, 1)};
    // The literal is split because a hex escape takes in every hex digit after it: written
    // together, \xF1 followed by "ez" would absorb the e.
    const QByteArray nombre = "A\xF1o N\xFA\xF1"
                              "ez\r\n";
    // P1 ends at column 2, the description starts at 4 and ends at 11, and 20.00 starts at 20 - 5
    // = 15, which leaves three spaces. The words below are those of the document's 1016.00, not of
    // the line's 20.00.
    const auto linea = [](int n) {
        return "P" + QByteArray::number(n) + " TORNILLO   20.00\r\n"
            + ImporteConLetra(u"1016.00"_s).toLatin1() + "\r\n";
    };
    // The total has 8 characters and is right-aligned at 10, so it starts at column 2, after one
    // space.
    const QByteArray soloPie = "TOTAL\r\n 1,016.00\r\n";
    const QByteArray conPagare = "TOTAL    DEBE\r\n 1,016.00\r\n";
    // Header rows are required for any output at all. Without document lines the body is skipped
    // and the footer still prints; with lines but no body rows the footer is lost as well.
    const struct
    {
        const char* nombre;
        QList<Fila> filas;
        int lineas;
        double saldo;
        QByteArray salida;
    } casos[] = {
        {"two lines, no balance", encabezado + cuerpo + pie, 2, 0,
         nombre + linea(1) + linea(2) + soloPie},
        {"a balance adds the note's rows on their lines", encabezado + cuerpo + pie, 1, 0.01,
         nombre + linea(1) + conPagare},
        {"a negative balance is none", encabezado + cuerpo + pie, 1, -5,
         nombre + linea(1) + soloPie},
        {"no lines: header and footer", encabezado + cuerpo + pie, 0, 0, nombre + soloPie},
        {"lines but no body rows: the header alone", encabezado + pie, 2, 0, nombre},
        {"no header rows: nothing at all", cuerpo + pie, 2, 0, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Formato(caso.filas);
        // Written again in every case, since both the number of lines and the balance vary.
        Documento(caso.lineas, caso.saldo);
        EXPECT_EQ(ImprimirAlArchivo(), caso.salida);
    }
}

TEST_F(ImpresionTextoTest, AnchoDeDescripcionDelUltimoAjusteValido)
{
    // The header row is there because nothing prints without one. The bar at column 30 makes the
    // length of the description visible even when it is empty.
    Formato({Encabezado(u"Valor"_s, u"H"_s, 1, 1),
             {u"Cuerpo"_s, u"Campo"_s, u"Descripcion"_s, 1, 1},
             {u"Cuerpo"_s, u"Valor"_s, u"|"_s, 30, 1}});
    Documento(1);
    const struct
    {
        // Widths stored one after another under the same setting. The last valid one wins: 3 then
        // 6 gives 6, while 300 and -1 are passed over and leave the 5 before them. With no
        // setting, or with 0, the description prints empty.
        QList<double> anchos;
        const char* descripcion;
    } casos[] = {
        {{}, ""},           {{3, 6}, "TORNIL"}, {{5, 300}, "TORNI"},
        {{5, -1}, "TORNI"}, {{4.5}, "TORN"},    {{0}, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descripcion);
        // Ajuste only adds rows, so the widths of the previous case have to go first.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Campo = 'AjustarDescripcion'"_s));
        for (double ancho : caso.anchos)
            Ajuste(u"AjustarDescripcion"_s, ancho);
        const QByteArray descripcion(caso.descripcion);
        // The bar needs 29 characters before it: TORNIL takes 6 and 23 spaces follow.
        EXPECT_EQ(ImprimirAlArchivo(),
                  "H\r\n" + descripcion + Espacios(29 - int(descripcion.size())) + "|\r\n");
    }
}

TEST_F(ImpresionTextoTest, ImporteConLetraSoloDeUnNumero)
{
    // CampoT accepts a number written in the row itself as well as a field name. The letters after
    // the empty items show that those leave the position at column 1: X at column 3 gets two
    // spaces, Y and W at column 2 get one. The last row checks that a valid amount still prints
    // after the failed ones.
    Formato({Encabezado(u"CampoT"_s, u"100"_s, 1, 1),
             // A field that is null, missing or not a number prints an empty item, never the
             // words of the amount before it.
             Encabezado(u"CampoT"_s, u"Interes"_s, 1, 2), Encabezado(u"Valor"_s, u"X"_s, 3, 2),
             Encabezado(u"CampoT"_s, u"NoExiste"_s, 1, 3), Encabezado(u"Valor"_s, u"Y"_s, 2, 3),
             Encabezado(u"CampoT"_s, u"NombreCliente"_s, 1, 4),
             Encabezado(u"Valor"_s, u"W"_s, 2, 4), Encabezado(u"CampoT"_s, u"Total"_s, 1, 5)});
    Documento(0);
    // The expected words come from ImporteConLetra itself, so this checks which amount is
    // converted and where it lands, not the wording.
    EXPECT_EQ(ImprimirAlArchivo(),
              ImporteConLetra(u"100"_s).toLatin1() + "\r\n  X\r\n Y\r\n W\r\n"
                  + ImporteConLetra(u"1016.00"_s).toLatin1() + "\r\n");
}

TEST_F(ImpresionTextoTest, UnTextoDeVariasLineasDejaLaPosicionTrasSuUltimaLinea)
{
    // The position after the text counts its last line only: DOS leaves it at 4. X at column 6
    // then follows after two spaces, while Y at column 3 needs a new line.
    Formato({Encabezado(u"Campo"_s, u"Observaciones"_s, 1, 1), Encabezado(u"Valor"_s, u"X"_s, 6, 1),
             Encabezado(u"Campo"_s, u"Observaciones"_s, 1, 2),
             Encabezado(u"Valor"_s, u"Y"_s, 3, 2)});
    Documento(0, 0, u"UNO\r\nDOS"_s);
    EXPECT_EQ(ImprimirAlArchivo(), "UNO\r\nDOS  X\r\nUNO\r\nDOS\r\n  Y\r\n");
    // A bare LF inside the text goes out unchanged; the breaks between rows are still CR LF.
    Documento(0, 0, u"UNO\nDOS"_s);
    EXPECT_EQ(ImprimirAlArchivo(), "UNO\nDOS  X\r\nUNO\nDOS\r\n  Y\r\n");
}

TEST_F(ImpresionTextoTest, UnaSolaVezEnWindows1252)
{
    QTemporaryDir carpeta;
    const QString lpt = carpeta.filePath(u"lp0"_s);
    // The registry entry maps the port name to a path, so an ordinary file can stand for the
    // printer.
    Registro().SaveSetting(u"Puertos"_s, u"LPT1"_s, lpt);
    // Neither this setting nor the 3 copies chosen in the bar changes the output: the bytes arrive
    // once.
    Ajuste(u"Copias"_s, 0);
    barras.copias = u"3"_s;
    Formato({Encabezado(u"Valor"_s, u"Año € ō"_s, 1, 1)});
    Documento(0);
    // The file has to exist beforehand, because a port path that is missing is not created and the
    // job goes to imprime.txt.
    EscribirArchivo(lpt, {});
    Imprimir(u"LPT1"_s);
    // The euro sign is 80 in Windows-1252, which Latin-1 could not give. The ō has no place in
    // that code page and becomes 3f, a question mark.
    EXPECT_EQ(LeerArchivo(lpt).toHex(' '), QByteArray("41 f1 6f 20 80 20 3f 0d 0a"));
}

TEST_F(ImpresionTextoTest, DondeVaElTrabajo)
{
    QTemporaryDir carpeta;
    const QString lpt = carpeta.filePath(u"lp0"_s);
    const QString ruta = carpeta.filePath(u"ruta"_s);
    Registro().SaveSetting(u"Puertos"_s, u"LPT1"_s, lpt);
    // On Linux this device opens normally and fails on writing for lack of space, which separates
    // a failed write from a failed open.
    Registro().SaveSetting(u"Puertos"_s, u"LPT2"_s, u"/dev/full"_s);
    Registro().SaveSetting(u"Puertos"_s, u"LPT3"_s, carpeta.filePath(u"falta"_s));
    Formato({Encabezado(u"Valor"_s, u"TICKET"_s, 1, 1)});
    Documento(0);
    const QByteArray trabajo = "TICKET\r\n";
    // The fallback depends on opening, not on writing. A port that cannot be opened, a network
    // share, a plain path and an unavailable COM port all leave the job in imprime.txt; a port
    // that opened keeps it there untouched.
    const struct
    {
        QString impresora;
        QByteArray archivo; // imprime.txt after the job
        QByteArray puerto;  // LPT1's file after the job
    } casos[] = {
        {QString(), trabajo, ""},
        {u"LPT1"_s, "OLD", trabajo},
        // Written but not whole: the printer had it, the file is not a second copy.
        {u"LPT2"_s, "OLD", ""},
        {u"LPT3"_s, trabajo, ""},
        {u"\\\\caja1\\epson"_s, trabajo, ""},
        {ruta, trabajo, ""},
        {u"COM99"_s, trabajo, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.impresora);
        EscribirArchivo(imprime, "OLD");
        // All three files are reset for each case, so a result cannot be left over from the case
        // before.
        EscribirArchivo(lpt, {});
        EscribirArchivo(ruta, "RUTA");
        Imprimir(caso.impresora);
        EXPECT_EQ(LeerArchivo(imprime), caso.archivo);
        EXPECT_EQ(LeerArchivo(lpt), caso.puerto);
        // A path named as the printer is never opened.
        EXPECT_EQ(LeerArchivo(ruta), "RUTA");
        EXPECT_FALSE(QFileInfo::exists(carpeta.filePath(u"falta"_s)));
    }

    // Without header rows the port is opened and closed, the fallback file emptied.
    Formato({});
    // The content shows that opening the port neither empties the file nor adds to it when there
    // is nothing to print.
    EscribirArchivo(lpt, "X");
    Imprimir(u"LPT1"_s);
    EXPECT_EQ(LeerArchivo(lpt), "X");
    EXPECT_EQ(ImprimirAlArchivo(), "");

    // When imprime.txt cannot be opened either, the job ends without a word.
    Formato({Encabezado(u"Valor"_s, u"TICKET"_s, 1, 1)});
    // The file has to go before a directory can take its name, and a directory cannot be opened
    // for writing as a file.
    ASSERT_TRUE(QFile::remove(imprime));
    ASSERT_TRUE(QDir().mkdir(imprime));
    Imprimir();
    EXPECT_TRUE(QFileInfo(imprime).isDir());
}

TEST_F(ImpresionTextoTest, UnaColaRecibeUnTrabajoCrudo)
{
    // A stand-in `lp` first on PATH: it takes jobs for the queue "Caja" only, and keeps each
    // job's arguments and bytes.
    QTemporaryDir carpeta;
    const QString guion = carpeta.filePath(u"lp"_s);
    // The queue name is the second argument, after -d. For another queue the script reads its
    // input to the end before failing, so the sender does not hit a closed pipe. Jobs are numbered
    // by counting the trabajo files already there: the first is trabajo0, and a second would be
    // trabajo1.
    EscribirArchivo(guion,
                    "#!/bin/sh\n"
                    "[ \"$2\" = Caja ] || { cat >/dev/null; exit 1; }\n"
                    "n=$(ls \"$(dirname \"$0\")\" | grep -c '^trabajo')\n"
                    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumentos$n\"\n"
                    "cat > \"$(dirname \"$0\")/trabajo$n\"\n");
    // Without the execute permission the search through PATH would pass over the script.
    QFile(guion).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The old PATH stays behind the folder because the script itself needs cat, ls, grep and
    // dirname.
    qputenv("PATH", carpeta.path().toUtf8() + ":" + path);
    const auto restaurar = qScopeGuard([&] { qputenv("PATH", path); });

    Formato({Encabezado(u"Valor"_s, u"Año"_s, 1, 1), Encabezado(u"Campo"_s, u"Folio"_s, 20, 1)});
    Documento(0);
    EscribirArchivo(imprime, "OLD");
    Imprimir(u"Caja"_s);
    // Año fills columns 1 to 3 as three single bytes, so 16 spaces lead up to column 20.
    const QByteArray trabajo = "A\xF1o" + Espacios(16) + "A00123\r\n";
    EXPECT_EQ(LeerArchivo(carpeta.filePath(u"trabajo0"_s)), trabajo);
    // Raw is requested so that the queue passes the bytes on without converting them.
    EXPECT_EQ(LeerArchivo(carpeta.filePath(u"argumentos0"_s)), "-d\nCaja\n-o\nraw\n");
    EXPECT_EQ(LeerArchivo(imprime), "OLD");
    // A queue that refuses the job: the file gets it.
    Imprimir(u"Otra"_s);
    // The same bytes, still in Windows-1252, go to the fallback file once `lp` ends with an error.
    EXPECT_EQ(LeerArchivo(imprime), trabajo);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath(u"trabajo1"_s)));
    // Nothing to print, no job.
    Formato({});
    // Caja would accept this job, so the absence of trabajo1 shows that `lp` received none.
    Imprimir(u"Caja"_s);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath(u"trabajo1"_s)));
}

TEST_F(ImpresionTextoTest, UnaColaDelPlanificadorPrivadoRecibeLosMismosBytes)
{
    PlanificadorPrivado cups;
    EXIGIR_PLANIFICADOR(cups);
    QTemporaryDir carpeta;
    const QString salida = carpeta.filePath(u"ticket.txt"_s);
    // Whatever this queue prints ends up in the file `salida`, which does not exist until a job is
    // finished.
    ASSERT_TRUE(cups.Cola(u"Tickets"_s, salida)) << cups.Error().toStdString();

    Formato({Encabezado(u"Valor"_s, u"Año"_s, 1, 1), Encabezado(u"Linea"_s, {}, 1, 2, {}, 12),
             Encabezado(u"Campo"_s, u"Folio"_s, 20, 3, u"Derecha"_s)});
    Documento(0);
    const QByteArray trabajo =
        "A\xF1o\r\n" + QByteArray(12, '-') + "\r\n" + Espacios(13) + "A00123\r\n";
    EscribirArchivo(imprime, "OLD");
    Imprimir(u"Tickets"_s);
    // The scheduler finishes the job on its own time.
    QDeadlineTimer plazo(30000);
    // Looks every 100 ms for at most 30 seconds, so a job that never arrives ends in a failed
    // comparison and not in an endless wait.
    while (!QFile::exists(salida) && !plazo.hasExpired())
        QThread::msleep(100);
    EXPECT_EQ(LeerArchivo(salida), trabajo);
    EXPECT_EQ(LeerArchivo(imprime), "OLD");
    // A queue the scheduler does not know: the real `lp` refuses it.
    Imprimir(u"NoExiste"_s);
    // The file still held "OLD" after the accepted job, so these bytes can only come from the
    // refused one.
    EXPECT_EQ(LeerArchivo(imprime), trabajo);
}

// A queue with a driver lays the lines out itself: a PDF printer gets them as plain text and
// makes a PDF that reads as the ticket; a raw queue still gets the bytes as sent.
TEST_F(ImpresionTextoTest, UnaColaConControladorRecibeTextoYUnaCrudaLosBytes)
{
    PlanificadorPrivado cups;
    EXIGIR_PLANIFICADOR(cups);
    // Checked before anything is printed, so that a missing tool is reported as such and not as a
    // wrong ticket.
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing: tools/install installs poppler-utils";
    QTemporaryDir salidas;
    const QString pdf = salidas.filePath(u"pdf"_s);
    const QString crudo = salidas.filePath(u"crudo"_s);
    ASSERT_TRUE(QDir().mkpath(pdf) && QDir().mkpath(crudo));
    // The third argument sets up the queue with a driver; Tickets below goes without it and stays
    // raw.
    ASSERT_TRUE(cups.Cola(u"Oficina"_s, pdf, true)) << cups.Error().toStdString();
    ASSERT_TRUE(cups.Cola(u"Tickets"_s, crudo)) << cups.Error().toStdString();

    // Parentheses delimit strings in PostScript and PDF, so text that reached the page unescaped
    // would come out damaged.
    Formato({Encabezado(u"Valor"_s, u"Año (Núñez)"_s, 1, 1),
             Encabezado(u"Linea"_s, {}, 1, 2, {}, 12),
             Encabezado(u"Campo"_s, u"Folio"_s, 20, 3, u"Derecha"_s)});
    Documento(0);
    EscribirArchivo(imprime, "OLD");
    Imprimir(u"Oficina"_s);
    // Waits for the first job in the folder; an empty result means that none arrived.
    const QString trabajo = PlanificadorPrivado::EsperarTrabajo(pdf, 0);
    ASSERT_FALSE(trabajo.isEmpty()) << "the job did not reach the PDF printer's folder";
    EXPECT_TRUE(trabajo.endsWith(u".pdf"_s)) << trabajo;
    QProcess texto;
    texto.start(u"pdftotext"_s, {u"-layout"_s, trabajo, u"-"_s});
    ASSERT_TRUE(texto.waitForFinished(30000));
    // Blank lines and side margins depend on the page layout, so they are dropped. Only the text
    // and its order are compared, which is why A00123 appears without its 13 spaces.
    QStringList lineas;
    for (const QString& linea : QString::fromUtf8(texto.readAllStandardOutput()).split(u'\n'))
        if (!linea.trimmed().isEmpty())
            lineas << linea.trimmed();
    EXPECT_EQ(lineas, (QStringList{u"Año (Núñez)"_s, QString(12, u'-'), u"A00123"_s}));
    EXPECT_EQ(LeerArchivo(imprime), "OLD");

    Imprimir(u"Tickets"_s);
    const QString ticket = PlanificadorPrivado::EsperarTrabajo(crudo, 0);
    ASSERT_FALSE(ticket.isEmpty()) << "the job did not reach the raw queue's folder";
    EXPECT_TRUE(ticket.endsWith(u".txt"_s)) << ticket;
    // The raw queue keeps what the PDF comparison ignores: the Windows-1252 bytes, the CR LF
    // endings and the 13 spaces from 20 - 6 = 14.
    EXPECT_EQ(LeerArchivo(ticket),
              "A\xF1o (N\xFA\xF1"
              "ez)\r\n"
                  + QByteArray(12, '-') + "\r\n" + Espacios(13) + "A00123\r\n");
}

} // namespace
