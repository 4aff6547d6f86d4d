// The closing printout: text lines to ports, queues and imprime.txt, drawn rows on the
// recording canvas, and one PDF through the printer's own canvas.
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/numeros/ImporteConLetra.h"
#include "core/principal/Impresoras.h"
#include "platform/LienzoGrabado.h"
#include "platform/LienzoImpresora.h"
#include "sales/ImpresionCorte.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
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
    // Holds a reference, so the list passed in must outlive the canvas; here it is a local of
    // Imprimir, declared before the job that owns the canvas.
    explicit LienzoGuardado(QList<Llamada>& destino)
        : m_destino(destino)
    { }
    // Runs through the virtual destructor when the job drops its canvas pointer, while the base
    // part with the recorded calls is still alive. It assigns rather than appends, so with several
    // canvases on one list the last one destroyed would win.
    ~LienzoGuardado() override { m_destino = Llamadas(); }

private:
    QList<Llamada>& m_destino;
};

/// One row of format "Caja".
struct Renglon
{
    QString sector;
    QString tipo;
    QString campo;
    // Counts characters from 1 in a text job, so column 5 leaves four spaces before it; in a drawn
    // job it is centimetres from the origin of its sector.
    double columna = 1;
    // In a text job a change of row ends the line being built; in a drawn job it is the vertical
    // position in centimetres.
    double fila = 1;
    QString alineacion = {};
    // For a "Linea" in a text job this is the number of dashes; for a drawn "Circulo" it is the
    // width of the ellipse in centimetres.
    double ancho = 0;
    double alto = 0;
    // 0 keeps the row in the table but out of the print; a header whose rows are all 0 counts as
    // no header.
    int activado = 1;
    // 0 leaves the choice to the `Tamaño` value in `dato`, 12 in this fixture; a positive size
    // such as 14 replaces it for this row.
    double tamano = 0;
};

// Builds a header row. It leaves `activado` at 1 and `tamano` at 0, so a row that needs other
// values has to be written out as a braced Renglon.
Renglon E(const QString& tipo, const QString& campo, double columna, double fila,
          const QString& alineacion = {}, double ancho = 0, double alto = 0)
{
    return {u"Encabezado"_s, tipo, campo, columna, fila, alineacion, ancho, alto};
}

Renglon P(const QString& tipo, const QString& campo, double columna, double fila,
          const QString& alineacion = {}, double ancho = 0, double alto = 0)
{
    return {u"Pie"_s, tipo, campo, columna, fila, alineacion, ancho, alto};
}

QByteArray Espacios(int n)
{
    return QByteArray(n, ' ');
}

// Keeps the order of the calls, which lets tests index the result as the order of drawing, and
// returns copies that do not depend on the list passed in.
QList<Llamada> De(const QList<Llamada>& llamadas, const QString& operacion)
{
    QList<Llamada> elegidas;
    for (const Llamada& llamada : llamadas)
        if (llamada.operacion == operacion)
            elegidas << llamada;
    return elegidas;
}

// Closing 7 of till 1 with a few amounts; `TotalEnCaja` 1595.
class ImpresionCorteTest : public ::testing::Test
{
protected:
    // Seeds before CargarDatos, so the decimals and the font are in `dato` by the time it runs.
    // The deletes come first to keep rows of the prepared database from mixing with these.
    // Observaciones is left NULL on purpose: the tests for empty columns read it.
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM impresion"_s, u"DELETE FROM cortecaja"_s,
                 u"DELETE FROM dato WHERE Dato IN ('DecMoneda', 'DecCant', 'Fuente', 'Tamaño')"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('DecMoneda', '2'), ('DecCant', '3'), "
                 "('Fuente', 'Arial'), ('Tamaño', '12')"_s,
                 u"INSERT INTO cortecaja (Id, FechaCorte, UsuarioCorte, NumeroCaja, "
                 "CorteRealizado, AnteriorEnCaja, EfectivoEnCaja, TotalEnCaja, DineroDeVenta, "
                 "ActualEnCaja, Observaciones) VALUES (7, '2026-12-17 18:30:00', 'ANA', 1, 1, "
                 "500, 1000, 1595, 1500, 300, NULL)"_s});
        CargarDatos();
        // The style picks the format: 1 prints the rows whose Forma is 1. Tests of format 2 must
        // change it as well as insert their rows.
        barras.estilo = 1;
        barras.copias = u"1"_s;
    }

    // The printers are state shared by the whole process, so they are put back to empty for the
    // next test.
    void TearDown() override { Impresoras::Poner({}); }

    // Adds a settings row, whose value sits in different columns by setting: "ModoTexto" uses
    // Columna, the origins use Columna and Fila, and "TamañoHoja" uses Ancho and Alto. Activado is
    // 0 and the setting still counts. A second call with the same name adds another row instead of
    // replacing the first.
    void Ajuste(int forma, const QString& campo, double columna, double fila = 0, double ancho = 0,
                double alto = 0)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, "
                               "Campo, Columna, Fila, Ancho, Alto) "
                               "VALUES ('Caja', ?, 'Configurar', 0, ?, ?, ?, ?, ?)"_s,
                               {forma, campo, columna, fila, ancho, alto}));
    }

    /// The drawing rows of format `forma` become `renglones`; its settings stay.
    void Formato(int forma, const QList<Renglon>& renglones)
    {
        // Clears the drawing rows of every format, not just `forma`: after Formato(1, ...) format
        // 2 has none left. Settings survive because their sector is 'Configurar'.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Sector <> 'Configurar'"_s));
        for (const Renglon& r : renglones)
            ASSERT_TRUE(c.Ejecutar(
                u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) "
                "VALUES ('Caja', ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"_s,
                {forma, r.sector, r.tipo, r.activado, r.campo, r.alineacion, r.tamano, r.columna,
                 r.fila, r.ancho, r.alto}));
    }

    /// Prints closing `id` on `impresora`; gives the calls of the canvas it drew on.
    QList<Llamada> Imprimir(const QString& impresora = {}, qint64 id = 7,
                            const QString& formulario = u"Caja"_s)
    {
        // An empty name means no printer, which sends a text job to imprime.txt.
        barras.impresora = impresora;
        QList<Llamada> llamadas;
        // The job is a temporary that ends with this statement, so a canvas it still held has
        // handed over its calls before `llamadas` is returned. The opener ignores the printer
        // name, and it is also used by text jobs, which read their settings on a canvas.
        ImpresionCorte([&llamadas](const QString&) -> std::unique_ptr<LienzoImpresion> {
            return std::make_unique<LienzoGuardado>(llamadas);
        }).ImprimirCorte(formulario, id, &barras);
        return llamadas;
    }

    /// What a text job left in imprime.txt, which holds "OLD" before it.
    QByteArray ImprimirAlArchivo(qint64 id = 7, const QString& formulario = u"Caja"_s)
    {
        // The marker tells two outcomes apart: "OLD" afterwards means the file was not touched,
        // while an empty result means it was opened and nothing was written.
        EscribirArchivo(imprime, "OLD");
        Imprimir({}, id, formulario);
        return LeerArchivo(imprime);
    }

    // The members below depend on this order: `c` refers to the connection inside `bd` and
    // `sesion` is built on `bd`, so the database must be made first and destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
};

// The worked example of a text closing.
const QByteArray ejemplo = "CORTE      1,595.00\r\n    ----------\r\n                 FIN\r\n";

class ImpresionCorteTextoTest : public ImpresionCorteTest
{
protected:
    // The base SetUp has to run first because it empties `impresion`; settings and rows added
    // before it would be lost.
    void SetUp() override
    {
        ImpresionCorteTest::SetUp();
        Ajuste(1, u"ModoTexto"_s, 1);
        // These rows give `ejemplo`. The amount has 8 characters and is right-aligned at 20, so it
        // starts at 20 - 8 = 12, six spaces after CORTE. The line starts at 5, after four spaces.
        // FIN is centred: 20 - 1.5 = 18.5 rounds to the even 18, after 17 spaces.
        Formato(1,
                {E(u"Valor"_s, u"CORTE"_s, 1, 1),
                 E(u"CampoM"_s, u"TotalEnCaja"_s, 20, 1, u"Derecha"_s),
                 E(u"Linea"_s, {}, 5, 2, {}, 10), P(u"Valor"_s, u"FIN"_s, 20, 1, u"Centro"_s)});
    }
};

TEST_F(ImpresionCorteTextoTest, ElEjemploPorElPuertoLaColaYElArchivo)
{
    // The same bytes under a machine locale that groups with points.
    const QLocale local;
    // German writes 1.595,00, so an amount formatted with the default locale would no longer match
    // the expected 1,595.00.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The default locale belongs to the process, so a guard restores it even when an ASSERT leaves
    // the test early.
    const auto restaurar = qScopeGuard([&] { QLocale::setDefault(local); });

    PuertoDePrueba puerto;
    // A fatal failure inside a helper returns from the helper alone; this wrapper makes it stop
    // the test too, before anything is printed to a port that did not start.
    ASSERT_NO_FATAL_FAILURE(puerto.Iniciar(1));
    EscribirArchivo(imprime, "OLD");
    const QList<Llamada> llamadas = Imprimir(u"COM1"_s);
    EXPECT_EQ(puerto.Leer(ejemplo.size()), ejemplo);
    // The marker shows that a job accepted by the port does not also go to the file.
    EXPECT_EQ(LeerArchivo(imprime), "OLD");
    // Nothing is drawn, and the canvas the settings were read on is ended empty.
    EXPECT_EQ(De(llamadas, u"Texto"_s).size(), 0);
    EXPECT_EQ(De(llamadas, u"FinDocumento"_s).size(), 1);

    // A queue: one raw job through a stand-in `lp` first on PATH that takes jobs for "Cortes".
    QTemporaryDir carpeta;
    const QString guion = carpeta.filePath(u"lp"_s);
    // The second argument is the queue name, as in `-d Cortes -o raw`. For another name the script
    // drains its input before failing, so the writer does not meet a closed pipe. Results are
    // stored beside the script, found through `$0`.
    EscribirArchivo(guion,
                    "#!/bin/sh\n"
                    "[ \"$2\" = Cortes ] || { cat >/dev/null; exit 1; }\n"
                    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/argumentos\"\n"
                    "cat > \"$(dirname \"$0\")/trabajo\"\n");
    QFile(guion).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder is put in front of the old PATH instead of replacing it, because the script
    // itself needs `cat` and `dirname` from there.
    qputenv("PATH", carpeta.path().toUtf8() + ":" + path);
    // Declared after `carpeta`, so PATH is restored before the folder it points to is removed.
    const auto restaurarPath = qScopeGuard([&] { qputenv("PATH", path); });
    Imprimir(u"Cortes"_s);
    EXPECT_EQ(LeerArchivo(carpeta.filePath(u"trabajo"_s)), ejemplo);
    EXPECT_EQ(LeerArchivo(carpeta.filePath(u"argumentos"_s)), "-d\nCortes\n-o\nraw\n");
    EXPECT_EQ(LeerArchivo(imprime), "OLD");

    // A name that is no port and no queue, a path included, is never opened: the file.
    const QString ruta = carpeta.filePath(u"ruta"_s);
    EscribirArchivo(ruta, "RUTA");
    EscribirArchivo(imprime, "OLD");
    Imprimir(ruta);
    EXPECT_EQ(LeerArchivo(imprime), ejemplo);
    EXPECT_EQ(LeerArchivo(ruta), "RUTA");
    EXPECT_EQ(ImprimirAlArchivo(), ejemplo);

    // Copies and the other settings do not shape the text.
    Ajuste(1, u"Copias"_s, 0);
    Ajuste(1, u"PosicionEncabezado"_s, 3, 3);
    barras.copias = u"3"_s;
    // Three copies were asked for and the header origin was moved to 3, 3, yet the text appears
    // once and still starts at the first character.
    EXPECT_EQ(ImprimirAlArchivo(), ejemplo);
}

TEST_F(ImpresionCorteTextoTest, SinEncabezadoActivoNadaAunqueHayaPie)
{
    ASSERT_TRUE(c.Ejecutar(u"UPDATE impresion SET Activado = 0 WHERE Sector = 'Encabezado'"_s));
    // Empty and not "OLD": the file was opened and cleared, although the active footer row wrote
    // nothing.
    EXPECT_EQ(ImprimirAlArchivo(), "");
    // A port is opened and closed with nothing in it.
    QTemporaryDir carpeta;
    const QString lpt = carpeta.filePath(u"lp0"_s);
    // Maps the port name to a plain file, so what reaches LPT1 can be read back. Unlike
    // imprime.txt, the mapped file keeps its "X": opening a port does not truncate.
    Registro().SaveSetting(u"Puertos"_s, u"LPT1"_s, lpt);
    EscribirArchivo(lpt, "X");
    Imprimir(u"LPT1"_s);
    EXPECT_EQ(LeerArchivo(lpt), "X");
}

TEST_F(ImpresionCorteTextoTest, LasSentenciasLlevanSusValoresComoParametros)
{
    // A format name that would widen a spliced statement finds no settings and no rows:
    // nothing is written and nothing drawn.
    EscribirArchivo(imprime, "OLD");
    // Spliced between quotes, this name would read Formulario='x' OR Formulario='Caja' and match
    // the real format. As a parameter it matches no row, so the "ModoTexto" setting is not found
    // either and the file stays untouched.
    EXPECT_EQ(De(Imprimir({}, 7, u"x' OR Formulario='Caja"_s), u"Texto"_s).size(), 0);
    EXPECT_EQ(LeerArchivo(imprime), "OLD");
    EXPECT_EQ(ImprimirAlArchivo(7, u"caja"_s), ejemplo); // the collation ignores case
    // Another closing's `Id` reads its own row, here none: nothing prints.
    DialogosGuionados dialogos{Respuesta::Aceptar};
    EXPECT_EQ(ImprimirAlArchivo(8), "OLD");
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
}

TEST_F(ImpresionCorteTextoTest, ReglasDeLasLineas)
{
    // Ten one-character items in columns 1 to 10 of one row: i = 0 gives "1" and i = 9 gives (9 +
    // 1) % 10 = "0", hence 1234567890. Ten is the number of items a text line holds, so the first
    // two cases start from this full line.
    QList<Renglon> diez;
    for (int i = 0; i < 10; ++i)
        diez << E(u"Valor"_s, QString::number((i + 1) % 10), i + 1, 1);
    // Centring subtracts half the length and rounds halves to the even number: 20 - 2.5 = 17.5
    // gives 18, so 17 spaces, while 20 - 3.5 = 16.5 gives 16, so 15 spaces. Right-aligning 8
    // characters at 5 gives -3, which becomes 0 and prints from the line start.
    const struct
    {
        const char* nombre;
        // In the derived columns the seeded amounts add up as 1595 - 1500 = 95, 500 + 1595 - 300 =
        // 1795, 500 + 1000 - 300 = 1200 and 500 + 1000 = 1500. In the case of drawn kinds, A and B
        // share row 1, yet the "Cuadro" between them splits them into two lines.
        QList<Renglon> renglones;
        // The exact Latin-1 bytes of the file. Rows with nothing but empty texts leave no blank
        // line: in the null case rows 1 and 2 vanish and row 3 gives two spaces and X.
        QByteArray salida;
    } casos[] = {
        {"ten items: no line end, the next line continues on it",
         diez + QList<Renglon>{E(u"Valor"_s, u"Z"_s, 11, 2)}, "1234567890Z\r\n"},
        {"an eleventh item is dropped", diez + QList<Renglon>{E(u"Valor"_s, u"Z"_s, 11, 1)},
         "1234567890"},
        {"a line of 200 is 160 dashes",
         {E(u"Linea"_s, {}, 1, 1, {}, 200)},
         QByteArray(160, '-') + "\r\n"},
        {"centred 17.5 to 18",
         {E(u"Valor"_s, u"ABCDE"_s, 20, 1, u"Centro"_s)},
         Espacios(17) + "ABCDE\r\n"},
        {"centred 16.5 to 16",
         {E(u"Valor"_s, u"ABCDEFG"_s, 20, 1, u"Centro"_s)},
         Espacios(15) + "ABCDEFG\r\n"},
        {"a column past 255 is 0", {E(u"Valor"_s, u"X"_s, 300, 1)}, "X\r\n"},
        {"a start column below 0 is 0",
         {E(u"Valor"_s, u"ABCDEFGH"_s, 5, 1, u"Derecha"_s)},
         "ABCDEFGH\r\n"},
        {"CampoM and CampoC on one value",
         {E(u"CampoM"_s, u"TotalEnCaja"_s, 1, 1), E(u"CampoC"_s, u"TotalEnCaja"_s, 12, 1)},
         "1,595.00   1,595.000\r\n"},
        {"ñ is one byte", {E(u"Valor"_s, u"Año"_s, 1, 1)}, "A\xF1o\r\n"},
        {"Campo as stored, a date in the station's form",
         {E(u"Campo"_s, u"TotalEnCaja"_s, 1, 1), E(u"Campo"_s, u"UsuarioCorte"_s, 6, 1),
          E(u"Campo"_s, u"FechaCorte"_s, 1, 2)},
         "1595 ANA\r\n17/12/2026 18:30:00\r\n"},
        {"the derived columns",
         {E(u"Campo"_s, u"TotalDiferencias"_s, 1, 1), E(u"Campo"_s, u"DineroAentregar"_s, 6, 1),
          E(u"Campo"_s, u"EfectivoAentregar"_s, 11, 1), E(u"Campo"_s, u"EfectivoActual"_s, 16, 1)},
         "95   1795 1200 1500\r\n"},
        {"null or missing columns are empty texts",
         {E(u"Campo"_s, u"Observaciones"_s, 1, 1), E(u"CampoM"_s, u"NoExiste"_s, 1, 2),
          E(u"CampoC"_s, u"Observaciones"_s, 1, 3), E(u"Valor"_s, u"X"_s, 3, 3)},
         "  X\r\n"},
        {"CampoT of a fixed amount and of a column; null or missing prints nothing",
         {E(u"CampoT"_s, u"100"_s, 1, 1), E(u"CampoT"_s, u"TotalEnCaja"_s, 1, 2),
          E(u"CampoT"_s, u"Observaciones"_s, 1, 3), E(u"Valor"_s, u"X"_s, 3, 3),
          E(u"CampoT"_s, u"NoExiste"_s, 1, 4), E(u"Valor"_s, u"Y"_s, 3, 4)},
         "CIEN PESOS 00/100 M.N.\r\n" + ImporteConLetra(u"1595"_s).toLatin1()
             + "\r\n  X\r\n  Y\r\n"},
        {"drawn kinds fill no slot",
         {E(u"Valor"_s, u"A"_s, 1, 1), E(u"Cuadro"_s, {}, 3, 1, {}, 2, 2),
          E(u"Valor"_s, u"B"_s, 5, 1)},
         "A\r\n    B\r\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Replaces the rows of the previous case; the "ModoTexto" setting from SetUp stays, so
        // each case is printed as text.
        Formato(1, caso.renglones);
        EXPECT_EQ(ImprimirAlArchivo(), caso.salida);
    }
}

// A closing that is not there (or cannot be read) prints nothing, drawn or as text: its fixed
// texts alone would pass for a closing. The user is told which one.
TEST_F(ImpresionCorteTextoTest, SinElCorteNadaYLoDice)
{
    // "FIJO", the amount in words of 100 and the line do not depend on the closing, so they would
    // appear if the job went on without its row.
    Formato(1,
            {E(u"Campo"_s, u"Id"_s, 1, 1), E(u"CampoM"_s, u"TotalEnCaja"_s, 1, 2),
             E(u"CampoC"_s, u"TotalEnCaja"_s, 1, 3), E(u"Valor"_s, u"FIJO"_s, 1, 4),
             E(u"CampoT"_s, u"100"_s, 1, 5), E(u"Linea"_s, {}, 1, 6, {}, 3)});
    // Text has to come first: the second pass deletes the "ModoTexto" row to switch to drawing,
    // and nothing puts it back.
    for (const bool texto : {true, false}) {
        SCOPED_TRACE(texto ? "text" : "drawn");
        if (!texto) {
            ASSERT_TRUE(c.Ejecutar(u"DELETE FROM impresion WHERE Campo = 'ModoTexto'"_s));
        }
        EscribirArchivo(imprime, "OLD");
        // Made anew in each pass, so the count below covers the message of this pass alone.
        DialogosGuionados dialogos{Respuesta::Aceptar};
        EXPECT_EQ(De(Imprimir({}, 99), u"Texto"_s).size(), 0);
        EXPECT_EQ(LeerArchivo(imprime), "OLD");
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EXPECT_EQ(dialogos.Vistos()[0].texto,
                  u"No se imprimió nada: no se encontró el corte de caja 99."_s);
        EXPECT_EQ(dialogos.Vistos()[0].icono, Icono::Advertencia);
    }
}

TEST_F(ImpresionCorteTest, ElDibujoSobreElLienzo)
{
    const QString texto = u"Texto"_s;
    // Settings of format 2 and 1: paper, origins, copies.
    Ajuste(2, u"TamañoHoja"_s, 0, 0, 8, 20);
    Ajuste(2, u"PosicionPie"_s, 0.5, 20);
    // The presence of this row is what lets copies through; the number comes from the toolbar, so
    // its 0 is not used and the canvas receives 3.
    Ajuste(2, u"Copias"_s, 0);
    Ajuste(1, u"TamañoHoja"_s, 0, 0, 8, 20);
    Ajuste(1, u"ModoTexto"_s, 0);
    barras.copias = u"3"_s;
    QTemporaryDir carpeta;
    // A path with no file behind it: the picture is skipped and the rows after it are still drawn.
    const QString foto = carpeta.filePath(u"no-existe.jpg"_s);
    Formato(2,
            {E(u"Valor"_s, u"CORTE"_s, 1, 1),
             E(u"CampoM"_s, u"TotalEnCaja"_s, 10, 2, u"Derecha"_s),
             E(u"CampoC"_s, u"TotalEnCaja"_s, 10, 3),
             E(u"CampoT"_s, u"100"_s, 1, 4),
             E(u"Circulo"_s, {}, 2, 5, {}, 4, 2),
             E(u"Imagen"_s, foto, 1, 8, {}, 2, 2),
             E(u"Campo"_s, u"FechaCorte"_s, 1, 9),
             E(u"Campo"_s, u"NoExiste"_s, 1, 10),
             E(u"Campo"_s, u"Observaciones"_s, 1, 11),
             {u"Encabezado"_s, u"Valor"_s, u"GRANDE"_s, 1, 12, {}, 0, 0, 1, 14},
             P(u"Valor"_s, u"FIN"_s, 2, 1)});

    barras.estilo = 2;
    QList<Llamada> llamadas = Imprimir(u"Caja"_s);
    const QList<Llamada> textos = De(llamadas, texto);
    QStringList dichos;
    for (const Llamada& l : textos)
        dichos << l.texto;
    // Ten header rows give six texts: the ellipse and the picture are no texts, and the missing
    // column and the NULL one draw nothing. "CampoC" draws two decimals here, while the text job
    // gives 1,595.000 for the same value.
    EXPECT_EQ(dichos,
              (QStringList{u"CORTE"_s, u"1,595.00"_s, u"1,595.00"_s, u"CIEN PESOS 00/100 M.N."_s,
                           u"17/12/2026 18:30:00"_s, u"GRANDE"_s, u"FIN"_s}));
    ASSERT_EQ(textos.size(), 7);
    // Right-aligned at 10 cm: ends there in the printer's font.
    LienzoGrabado medida;
    // The width depends on font and size, so the measuring canvas takes both from the recorded
    // call before it computes where the text ends.
    medida.PonerFuente(textos[1].fuente);
    medida.PonerTamano(textos[1].tamano);
    EXPECT_EQ(textos[1].fuente, medida.Fuente());
    EXPECT_DOUBLE_EQ(textos[1].valores[0] + medida.AnchoTexto(textos[1].texto), 10);
    EXPECT_DOUBLE_EQ(textos[1].valores[1], 2);
    EXPECT_EQ(textos[1].tamano, 12); // the `dato` size
    EXPECT_EQ(textos[5].tamano, 14); // its own
    // The footer from its origin.
    EXPECT_DOUBLE_EQ(textos[6].valores[0], 2.5);
    EXPECT_DOUBLE_EQ(textos[6].valores[1], 21);
    const QList<Llamada> elipses = De(llamadas, u"Elipse"_s);
    ASSERT_EQ(elipses.size(), 1);
    EXPECT_EQ(elipses[0].valores, (QList<double>{2, 5, 4, 2}));
    EXPECT_EQ(De(llamadas, u"Imagen"_s).size(), 0);
    EXPECT_EQ(De(llamadas, u"PonerAnchoPapel"_s).at(0).valores, QList<double>{4535});
    EXPECT_EQ(De(llamadas, u"PonerAltoPapel"_s).at(0).valores, QList<double>{11339});
    EXPECT_EQ(De(llamadas, u"PonerCopias"_s).at(0).valores, QList<double>{3});
    EXPECT_EQ(llamadas.last().operacion, u"FinDocumento"_s);
    EXPECT_EQ(De(llamadas, u"FinDocumento"_s).size(), 1);

    // Format 1: the width only, no copies row, and "ModoTexto" 0 draws.
    Formato(1, {E(u"Valor"_s, u"UNO"_s, 1, 1)});
    barras.estilo = 1;
    llamadas = Imprimir(u"Caja"_s);
    EXPECT_EQ(De(llamadas, u"PonerAnchoPapel"_s).size(), 1);
    EXPECT_EQ(De(llamadas, u"PonerAltoPapel"_s).size(), 0);
    EXPECT_EQ(De(llamadas, u"PonerCopias"_s).size(), 0);
    EXPECT_EQ(De(llamadas, texto).size(), 1);

    // Footer rows without header rows: nothing drawn, the job still ended.
    barras.estilo = 2;
    Formato(2,
            {{u"Encabezado"_s, u"Valor"_s, u"APAGADO"_s, 1, 1, {}, 0, 0, 0},
             P(u"Valor"_s, u"FIN"_s, 2, 1)});
    llamadas = Imprimir(u"Caja"_s);
    EXPECT_EQ(De(llamadas, texto).size(), 0);
    EXPECT_EQ(De(llamadas, u"FinDocumento"_s).size(), 1);

    // A closing that is missing draws nothing, not even its fixed texts, and says so.
    Formato(2,
            {E(u"Campo"_s, u"Id"_s, 1, 1), E(u"CampoM"_s, u"TotalEnCaja"_s, 1, 2),
             E(u"CampoC"_s, u"TotalEnCaja"_s, 1, 3), E(u"Valor"_s, u"FIJO"_s, 1, 4),
             E(u"Linea"_s, {}, 1, 5, {}, 3)});
    // Created just before the print that should warn, so the earlier jobs of this test are not in
    // its count.
    DialogosGuionados dialogos{Respuesta::Aceptar};
    llamadas = Imprimir(u"Caja"_s, 99);
    EXPECT_EQ(De(llamadas, texto).size(), 0);
    EXPECT_EQ(De(llamadas, u"Linea"_s).size(), 0);
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
}

/// The words of PDF file `ruta` and the top left of their boxes in centimetres from the
/// printable area, as `pdftotext -bbox` reads them.
QList<std::tuple<QString, double, double>> Palabras(const QString& ruta, QPointF margen)
{
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-bbox"_s, ruta, u"-"_s});
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. A failed run yields an empty list, which the caller's size check catches.
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    const QString salida = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The raw string needs its own delimiter because the pattern contains a parenthesis followed
    // by a quote, which would otherwise end it. Groups 1 and 2 are the left and top edges, group 3
    // the word.
    static const QRegularExpression palabra(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"_s);
    QList<std::tuple<QString, double, double>> palabras;
    for (auto m = palabra.globalMatch(salida); m.hasNext();) {
        const auto p = m.next();
        // The boxes are in points from the page corner: taking off the margin moves them to the
        // printable area, and 72 points make 2.54 cm. With a margin of 10, an xMin of 82 becomes
        // 2.54.
        palabras.append({p.captured(3), (p.captured(1).toDouble() - margen.x()) / 72 * 2.54,
                         (p.captured(2).toDouble() - margen.y()) / 72 * 2.54});
    }
    return palabras;
}

TEST_F(ImpresionCorteTest, UnPdfPorElLienzoDeLaImpresora)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing: tools/install installs poppler-utils";
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"corte.pdf"_s);
    // Header origin 1, 1 plus the row at 2, 3 puts CORTE at 3, 4; the footer amount lands at 0.5 +
    // 2 = 2.5 and 20 + 1 = 21.
    Ajuste(2, u"PosicionEncabezado"_s, 1, 1);
    Ajuste(2, u"PosicionPie"_s, 0.5, 20);
    Formato(2, {E(u"Valor"_s, u"CORTE"_s, 2, 3), P(u"CampoM"_s, u"TotalEnCaja"_s, 2, 1)});
    barras.estilo = 2;
    // The job and its canvas are gone at the end of this statement, before the PDF is read.
    ImpresionCorte([&](const QString&) -> std::unique_ptr<LienzoImpresion> {
        return LienzoImpresora::EnPdf(ruta);
    }).ImprimirCorte(u"Caja"_s, 7, &barras);
    // A second PDF canvas is opened just to learn the margins, because the job's own one no longer
    // exists. The corner is copied out while the temporary canvas is still alive.
    const QPointF margen = LienzoImpresora::EnPdf(carpeta.filePath(u"medida.pdf"_s))
                               ->Impresora()
                               .pageLayout()
                               .paintRectPoints()
                               .topLeft();
    const auto palabras = Palabras(ruta, margen);
    ASSERT_EQ(palabras.size(), 2);
    // About 1.4 points, far less than an origin that was left out would shift a word: the smallest
    // offset here is 0.5 cm.
    constexpr double tolerancia = 0.05; // cm
    EXPECT_EQ(std::get<0>(palabras[0]), u"CORTE"_s);
    EXPECT_NEAR(std::get<1>(palabras[0]), 3, tolerancia);
    EXPECT_NEAR(std::get<2>(palabras[0]), 4, tolerancia);
    EXPECT_EQ(std::get<0>(palabras[1]), u"1,595.00"_s);
    EXPECT_NEAR(std::get<1>(palabras[1]), 2.5, tolerancia);
    EXPECT_NEAR(std::get<2>(palabras[1]), 21, tolerancia);
}

} // namespace
