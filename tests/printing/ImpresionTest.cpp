// A saved document printed through its format on a recording canvas: the two queries'
// fields, the sectors and their origins, and how each row type is drawn.
#include <memory>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/CargarDatos.h"
#include "core/CarpetaPrograma.h"
#include "core/modModulo.h"
#include "core/numeros/ImporteConLetra.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "platform/LienzoGrabado.h"
#include "platform/LienzoImpresora.h"
#include "printing/FormatoPrueba.h"
#include "printing/clsImprimirDocumento.h"
#include "support/Archivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ImagenesDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

/// One drawing row of a test format.
struct Fila
{
    // Encabezado, Cuerpo, Pie or Pagare. It decides the origin that the row's position is added to
    // and, for Cuerpo, that the row repeats for each line of the document.
    QString sector;
    QString tipo;
    // Its meaning depends on the type: the literal itself for Valor, a field name for Campo, a
    // file path for Imagen. Lines, boxes and circles leave it empty.
    QString campo;
    // In centimetres from the sector's origin, like the three measures that follow.
    double columna = 0;
    double fila = 0;
    // For a Linea these two are the distance to its other end: width 19 and height 0 from (0, 5.6)
    // draw a level line to (19, 5.6).
    double ancho = 0;
    double alto = 0;
    QString alineacion = {};
};

// Fixture in which each test writes its own format into the `impresion` table. Ajuste adds the
// settings of a format and Filas its drawing rows; Documento saves what is to be printed, and
// Imprimir runs a job and leaves its calls in `llamadas`. Dibujo, Textos and Operaciones are three
// views of that last recording. With `pdf` set, the job goes to a file and nothing is recorded.
class ImpresionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDeImpresionVacia(c);
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &barras);
        Impresoras::Poner({u"Caja"_s, {u"Caja"_s}});
        barras.impresora = u"Caja"_s;
        // These globals feed the printout and outlive a test, so a payment left by one test would
        // show up in the next.
        modModulo::ParametroDialogo1 = u"0"_s;
        modModulo::ImportesPago = {};
    }

    void TearDown() override
    {
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        Impresoras::Poner({});
    }

    // Settings live in the same table as the drawing rows, under the sector Configurar, with the
    // value in the position columns. EspacioProductos uses Columna as a plain number, while
    // PosicionPie takes Columna and Fila as a point.
    void Ajuste(int forma, const QString& campo, double columna, double fila = 0)
    {
        ASSERT_TRUE(
            c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, "
                       "Campo, Columna, Fila) VALUES ('venta', ?, 'Configurar', 1, ?, ?, ?)"_s,
                       {forma, campo, columna, fila}));
    }

    void Filas(int forma, const QList<Fila>& filas, const QString& formulario = u"venta"_s)
    {
        // An ASSERT in a helper leaves the helper alone: the test goes on, already marked as
        // failed.
        for (const Fila& f : filas)
            ASSERT_TRUE(c.Ejecutar(
                u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
                "Alineacion, Tamaño, Remarcado, Columna, Fila, Ancho, Alto) "
                "VALUES (?, ?, ?, ?, 1, ?, ?, 0, 0, ?, ?, ?, ?)"_s,
                {formulario, forma, f.sector, f.tipo, f.campo, f.alineacion, f.columna, f.fila,
                 f.ancho, f.alto}));
    }

    // A sale note of the demo's customer with `lineas` lines of product P1.
    void Documento(int lineas, const QString& folio = u"V1"_s,
                   const QString& tabla = u"documento"_s, const QString& nombre = u"venta"_s)
    {
        // The subtotal of 1234.5 and the discount of 34.5 give the 1,200.00 expected of Subtotal2.
        // The balance is 0, so the promissory rows stay out unless a test raises it.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO %1 (Folio_Documento, Nombre_Documento, Fecha_Documento, No_cliente, "
            "NombreCliente, Usuario_Documento, Subtotal_Documento, Descuento_Documento, "
            "Total_Documento, Saldo_Documento, Abonado_Documento) "
            "VALUES (?, ?, '2014-03-05 07:08:09', 'C1', 'ANA', 'PRUEBA', 1234.5, 34.5, 1234.5, "
            "0, 0)"_s.arg(tabla),
            {folio, nombre}));
        // The codes run P1, P2 and so on. The printed quantity is Cantidad plus Verificador, 2 + 1
        // = 3, so the amount is 3 x 10 = 30.00.
        for (int i = 0; i < lineas; ++i)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, "
                                   "Descripcion, Cantidad, Verificador, Precio, Descuento) "
                                   "VALUES (?, ?, ?, 'TORNILLO', 2, 1, 10, 12.26)"_s,
                                   {folio, nombre, u"P%1"_s.arg(i + 1)}));
    }

    void Imprimir(int estilo, const QString& folio = u"V1"_s, const QString& persona = u"cliente"_s,
                  const QString& tabla = u"documento"_s, const QString& formulario = u"venta"_s,
                  const QString& articulos = u"0"_s)
    {
        barras.estilo = estilo;
        // Cleared first, so a job that asks for no canvas leaves an empty recording and not the
        // one of the previous print.
        lienzo = nullptr;
        llamadas = {};
        clsImprimirDocumento trabajo([this](const QString&) -> std::unique_ptr<LienzoImpresion> {
            // On this path `lienzo` stays null and `llamadas` stays empty; the result has to be
            // read from the file.
            if (!pdf.isEmpty())
                return LienzoImpresora::EnPdf(pdf);
            auto nuevo = std::make_unique<LienzoGrabado>();
            lienzo = nuevo.get();
            return nuevo;
        });
        trabajo.Impresion(formulario, folio, persona, tabla, articulos, u"Principal"_s);
        // Copied while `trabajo` is alive, because the job owns the canvas and this pointer merely
        // observes it. It is dropped afterwards so that nothing can use it once the job is gone.
        if (lienzo)
            llamadas = lienzo->Llamadas();
        lienzo = nullptr;
    }

    // The drawing calls, "Texto H @0,0" and the like, rounded to the millimetre.
    QStringList Dibujo() const
    {
        QStringList dibujo;
        for (const LienzoGrabado::Llamada& llamada : llamadas) {
            static const QStringList dibujos{u"Texto"_s, u"Linea"_s, u"Cuadro"_s, u"Elipse"_s,
                                             u"Imagen"_s};
            // Leaves out the calls that draw nothing, such as FinDocumento, so that expectations
            // list marks on the paper alone.
            if (!dibujos.contains(llamada.operacion))
                continue;
            QStringList numeros;
            // Keeps three decimals, so that sums of origins and offsets such as 5 + 0.5 + 0.2
            // compare as "5.7", free of floating-point noise.
            for (double v : llamada.valores)
                numeros << QString::number(std::round(v * 1000) / 1000);
            dibujo << (llamada.operacion
                       + (llamada.texto.isEmpty() ? QString() : u" "_s + llamada.texto) + u" @"_s
                       + numeros.join(u','));
        }
        return dibujo;
    }

    // Includes the calls that Dibujo leaves out, for checks on how a job ends.
    QStringList Operaciones() const
    {
        QStringList operaciones;
        for (const LienzoGrabado::Llamada& llamada : llamadas)
            operaciones << llamada.operacion;
        return operaciones;
    }

    // In the order drawn, with positions dropped.
    QStringList Textos() const
    {
        QStringList textos;
        for (const LienzoGrabado::Llamada& llamada : llamadas)
            if (llamada.operacion == u"Texto"_s)
                textos << llamada.texto;
        return textos;
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
    // Not owned, and set just while Imprimir runs.
    LienzoGrabado* lienzo = nullptr;
    QList<LienzoGrabado::Llamada> llamadas;
    QString pdf; // when set, jobs print into this file
};

// The first line starts at 5, so its code is at 5 + 0.2 = 5.2 and its rule at 5.6; the second
// starts 0.5 lower, at 5.7 and 6.1. The ticket ignores PosicionPie and puts the footer's origin
// 0.5 under the lowest mark, 6.1 + 0.5 = 6.6, so P lands at 7. The note keeps the fixed origin: 20
// + 0.4 = 20.4.
TEST_F(ImpresionTest, CuerpoPorLineaYPieDelTicketTrasElCuerpo)
{
    // Both styles get the same rows, so any difference in the result comes from the style.
    for (int forma : {1, 2}) {
        Ajuste(forma, u"PosicionCuerpo"_s, 0, 5);
        Ajuste(forma, u"EspacioProductos"_s, 0.5);
        Ajuste(forma, u"PosicionPie"_s, 0, 20);
        Filas(forma,
              {{u"Encabezado"_s, u"Valor"_s, u"H"_s},
               {u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s, 1, 0.2},
               {u"Cuerpo"_s, u"Linea"_s, {}, 0, 0.6, 19, 0},
               {u"Pie"_s, u"Valor"_s, u"P"_s, 2, 0.4}});
    }
    Documento(2);

    Imprimir(1);
    EXPECT_EQ(Dibujo(),
              (QStringList{u"Texto H @0,0"_s, u"Texto P1 @1,5.2"_s, u"Linea @0,5.6,19,5.6"_s,
                           u"Texto P2 @1,5.7"_s, u"Linea @0,6.1,19,6.1"_s, u"Texto P @2,7"_s}));
    EXPECT_EQ(llamadas.last().operacion, u"FinDocumento"_s);

    Imprimir(2);
    EXPECT_EQ(Dibujo().last(), u"Texto P @2,20.4"_s);
}

// The ellipse is centred on its box. In the tall box, 2 by 4, it takes half of each side, 1 by 2,
// and so starts at (2 - 0.5, 3 - 1) = (1.5, 2). In the wide box, 4 by 2, it fills the whole box.
TEST_F(ImpresionTest, ElCirculoLlenaSuCajaSegunSuAspecto)
{
    Filas(2,
          {{u"Encabezado"_s, u"Circulo"_s, {}, 1, 1, 2, 4},
           {u"Encabezado"_s, u"Circulo"_s, {}, 1, 1.5, 4, 2},
           {u"Encabezado"_s, u"Circulo"_s, {}, 1, 2, 0, 2}});
    Documento(0);
    Imprimir(2);
    // Centres (2, 3) and (3, 2.5): half-axes 0.5 by 1, then 2 by 1; no width, nothing.
    EXPECT_EQ(Dibujo(), (QStringList{u"Elipse @1.5,2,1,2"_s, u"Elipse @1,1.5,4,2"_s}));
}

// Prints one field at a time and compares the single text it should give. The sector and the type
// decide how a name is resolved: Campo prints the field, CampoT the amount in words, and a type
// spelt otherwise, even "campo" in lower case, draws nothing.
TEST_F(ImpresionTest, LosCamposDelEncabezadoYDeLasLineas)
{
    Sembrar(c,
            {u"INSERT INTO condpago (Codigo_cond, Nombre_cond, Interes) VALUES ('C30', "
             "'CREDITO', 1.5)"_s});
    Documento(1);
    // With the document's own interest null, the 1.5 expected for Interes has to come from the
    // payment condition C30.
    Sembrar(c,
            {u"UPDATE documento SET Condicion_Pago='C30', Puntos_Documento=2, "
             "Interes_Documento=NULL"_s});
    // Fecha and Hora are two halves of one stored date. CampoT accepts a field or a plain number
    // such as 100, and draws nothing for a name that holds no amount. The discount of 12.26 shows
    // one decimal, 12.3.
    const struct
    {
        const char* sector;
        const char* tipo;
        const char* campo;
        QString esperado; // empty: nothing drawn
    } casos[] = {
        {"Encabezado", "Campo", "Subtotal", u"1,234.50"_s},
        {"Encabezado", "Campo", "Subtotal2", u"1,200.00"_s},
        {"Encabezado", "Campo", "Fecha", u"05/03/2014"_s},
        {"Encabezado", "Campo", "Hora", u"07:08:09"_s},
        {"Encabezado", "Campo", "Interes", u"1.5"_s},
        {"Encabezado", "Campo", "Puntos", u"2"_s},
        {"Encabezado", "Campo", "Cambio", u"0.00"_s},
        {"Encabezado", "Campo", "Efectivo", u"1,234.50"_s},
        {"Encabezado", "Campo", "Articulos", u"7 'a\\b"_s},
        {"Encabezado", "Campo", "Intereses", {}},
        {"Encabezado", "Campo", "NoHay", {}},
        {"Encabezado", "CampoT", "Total", ImporteConLetra(u"1234.50"_s)},
        {"Encabezado", "CampoT", "100", ImporteConLetra(u"100"_s)},
        {"Encabezado", "CampoT", "Intereses", {}},
        {"Encabezado", "CampoT", "NombreCliente", {}},
        {"Encabezado", "CampoM", "Total", {}},
        {"Encabezado", "CampoC", "Total", {}},
        {"Encabezado", "CampoB", "Total", {}},
        {"Encabezado", "campo", "Total", {}},
        {"Encabezado", "", "Total", {}},
        {"Encabezado", "Imagen", "/no/existe.png", {}},
        {"Cuerpo", "Campo", "Cantidad", u"3.000"_s},
        {"Cuerpo", "Campo", "Importe", u"30.00"_s},
        {"Cuerpo", "Campo", "Descuento", u"12.3"_s},
        {"Cuerpo", "CampoT", "Total", ImporteConLetra(u"1234.50"_s)},
        {"Pie", "Campo", "Total", u"1,234.50"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.sector) + " " + caso.tipo + " " + caso.campo);
        Sembrar(c, {u"DELETE FROM impresion"_s});
        // The literal H keeps the header from being empty, since a format with no header rows
        // prints nothing at all. The row under test goes beneath it.
        Filas(2,
              {{u"Encabezado"_s, u"Valor"_s, u"H"_s},
               {QString::fromUtf8(caso.sector), QString::fromUtf8(caso.tipo),
                QString::fromUtf8(caso.campo), 0, 1}});
        // The footer is reached only through a body with rows, so the cases outside the body need
        // one. L is that row.
        if (QString::fromUtf8(caso.sector) != u"Cuerpo"_s)
            Filas(2, {{u"Cuerpo"_s, u"Valor"_s, u"L"_s}});
        // A text that is no number: Cambio must still print 0.00, and the job must leave "0" here
        // when it ends.
        modModulo::ParametroDialogo1 = u"abc"_s;
        modModulo::ImportesPago[0] = 1234.5;
        // The articles text carries a quote and a backslash, which have to reach the paper
        // unchanged.
        Imprimir(2, u"V1"_s, u"cliente"_s, u"documento"_s, u"venta"_s, u"7 'a\\b"_s);
        QStringList textos = Textos();
        // Takes the two helper literals away, so that what is left is the output of the row under
        // test.
        textos.removeAll(u"H"_s);
        textos.removeAll(u"L"_s);
        EXPECT_EQ(textos, caso.esperado.isEmpty() ? QStringList() : QStringList{caso.esperado});
        EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
    }
}

// Columna is where the text ends for Derecha, where its middle falls for Centro, and where it
// starts otherwise. The match is exact, so "derecha" in lower case starts at 18 like a row with no
// alignment.
TEST_F(ImpresionTest, AlineacionPorElAnchoDelTexto)
{
    Documento(0);
    // A -1 means that the measure is not checked; with both at -1 the text is expected to start at
    // 18.
    const struct
    {
        const char* alineacion;
        double finEsperado;    // where the text ends, or
        double centroEsperado; // where its middle is
    } casos[] = {{"Derecha", 18, -1}, {"Centro", -1, 18}, {"derecha", -1, -1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.alineacion);
        Sembrar(c, {u"DELETE FROM impresion"_s});
        Filas(2,
              {{u"Encabezado"_s, u"Campo"_s, u"Total"_s, 18, 1, 0, 0,
                QString::fromUtf8(caso.alineacion)}});
        Imprimir(2);
        ASSERT_EQ(llamadas.size() > 0, true);
        // A separate canvas measures the text, so this relies on its initial font being the one
        // the job draws with. The width must be clearly above zero, or the three alignments would
        // give the same position.
        LienzoGrabado medidor;
        const double ancho = medidor.AnchoTexto(u"1,234.50"_s);
        ASSERT_GT(ancho, 0.5);
        const auto texto = std::find_if(llamadas.begin(), llamadas.end(),
                                        [](const auto& l) { return l.operacion == u"Texto"_s; });
        ASSERT_NE(texto, llamadas.end());
        // The recorded x is the left edge: 18 - width for Derecha, 18 - width / 2 for Centro.
        const double x = texto->valores[0];
        if (caso.finEsperado > 0)
            EXPECT_NEAR(x + ancho, caso.finEsperado, 1e-6);
        else if (caso.centroEsperado > 0)
            EXPECT_NEAR(x + ancho / 2, caso.centroEsperado, 1e-6);
        else
            EXPECT_NEAR(x, 18, 1e-6);
    }
}

// The promissory rows are merged with the footer's and drawn by row, then by column, whatever
// order they were inserted in: G0 at 0.5, P1 at row 1 and column 0, G1 at row 1 and column 5, P2
// at row 2. The balance must be above zero: 0 and -5 leave them out, 0.01 is enough.
TEST_F(ImpresionTest, ElPagareSaleConElPieSoloConSaldo)
{
    Ajuste(2, u"PosicionPie"_s, 0, 20);
    Filas(2,
          {{u"Encabezado"_s, u"Valor"_s, u"H"_s},
           {u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s},
           {u"Pie"_s, u"Valor"_s, u"P1"_s, 0, 1},
           {u"Pagare"_s, u"Valor"_s, u"G1"_s, 5, 1},
           {u"Pagare"_s, u"Valor"_s, u"G0"_s, 0, 0.5},
           {u"Pie"_s, u"Valor"_s, u"P2"_s, 0, 2}});
    Documento(1);
    // The first P1 in each list is the product code printed by the body; the second is the
    // footer's literal.
    const struct
    {
        double saldo;
        QStringList textos;
    } casos[] = {
        {0, {u"H"_s, u"P1"_s, u"P1"_s, u"P2"_s}},
        {-5, {u"H"_s, u"P1"_s, u"P1"_s, u"P2"_s}},
        {0.01, {u"H"_s, u"P1"_s, u"G0"_s, u"P1"_s, u"G1"_s, u"P2"_s}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.saldo);
        Sembrar(c, {u"UPDATE documento SET Saldo_Documento=%1"_s.arg(caso.saldo)});
        Imprimir(2);
        EXPECT_EQ(Textos(), caso.textos);
    }
}

// With no lines the body draws nothing, but header and footer still print. On the note the footer
// keeps its own origin, 20 + 1 = 21.
TEST_F(ImpresionTest, SinLineasSalenEncabezadoYPie)
{
    for (int forma : {1, 2}) {
        Ajuste(forma, u"PosicionPie"_s, 0, 20);
        Ajuste(forma, u"EspacioProductos"_s, 0.5);
        Filas(forma,
              {{u"Encabezado"_s, u"Linea"_s, {}, 0, 3, 10, 0},
               {u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s},
               {u"Pie"_s, u"Valor"_s, u"P"_s, 1, 1}});
    }
    Documento(0);
    Imprimir(1);
    // The ticket's footer follows the header's rule at (10, 3), 0.5 lower.
    EXPECT_EQ(Dibujo(), (QStringList{u"Linea @0,3,10,3"_s, u"Texto P @1,4.5"_s}));
    Imprimir(2);
    EXPECT_EQ(Dibujo(), (QStringList{u"Linea @0,3,10,3"_s, u"Texto P @1,21"_s}));
}

// A missing sector cuts off the ones after it: without a header neither body nor footer prints,
// and without a body the footer does not.
TEST_F(ImpresionTest, LosSectoresQueFaltanAcortanElTrabajo)
{
    Documento(1);
    // No header rows: nothing at all, and the document still ends.
    Filas(2, {{u"Cuerpo"_s, u"Valor"_s, u"C"_s}, {u"Pie"_s, u"Valor"_s, u"P"_s}});
    Imprimir(2);
    EXPECT_EQ(Dibujo(), QStringList());
    EXPECT_EQ(llamadas.last().operacion, u"FinDocumento"_s);
    // No body rows with a line to print: no footer.
    Sembrar(c, {u"DELETE FROM impresion"_s});
    Filas(2, {{u"Encabezado"_s, u"Valor"_s, u"H"_s}, {u"Pie"_s, u"Valor"_s, u"P"_s}});
    Imprimir(2);
    EXPECT_EQ(Textos(), QStringList{u"H"_s});
    // A document that is not there prints nothing at all, not even its literal texts.
    Filas(2, {{u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s}, {u"Pie"_s, u"Campo"_s, u"Total"_s}});
    // Answers the one message the missing folio brings up; the count below checks that there was
    // no second one. The H and P rows of the previous step are still in the format, so there are
    // literals that could have been printed.
    DialogosGuionados dialogos{Respuesta::Aceptar};
    Imprimir(2, u"NOHAY"_s);
    EXPECT_EQ(Dibujo(), QStringList());
    EXPECT_EQ(dialogos.Vistos().size(), 1u);
}

// A credit note deleted between its save and its printout: neither the drawn nor the text
// format prints its fixed texts over an empty header; the user is told, once.
TEST_F(ImpresionTest, UnFolioQueYaNoExisteNoImprimeNadaYLoDice)
{
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
    Filas(2,
          {{u"Encabezado"_s, u"Valor"_s, u"NOTA DE CRÉDITO"_s},
           {u"Encabezado"_s, u"Campo"_s, u"Folio"_s, 0, 1},
           {u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s},
           {u"Pie"_s, u"Valor"_s, u"GRACIAS"_s}},
          u"credito"_s);
    Documento(1, u"NC1"_s, u"documento"_s, u"credito"_s);
    // The drawn pass goes first because the ModoTexto row added in the second stays in the format.
    for (const bool texto : {false, true}) {
        SCOPED_TRACE(texto ? "text" : "drawn");
        if (texto) {
            // Written out here because Ajuste adds settings to the 'venta' format alone.
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, "
                                   "Campo, Columna) VALUES ('credito', 2, 'Configurar', 1, "
                                   "'ModoTexto', 1)"_s));
        }
        // A known content, so that the text pass can tell a fresh file from one left untouched.
        EscribirArchivo(imprime, "OLD");
        // The note that is there prints.
        Imprimir(2, u"NC1"_s, u"cliente"_s, u"documento"_s, u"credito"_s);
        // The file is Windows-1252, where É is the byte C9. The literal is split after it because
        // the D that follows is also a hexadecimal digit and would be read as part of the escape.
        if (texto)
            EXPECT_TRUE(LeerArchivo(imprime).startsWith("NOTA DE CR\xC9"
                                                        "DITO\r\nNC1\r\n"));
        else
            EXPECT_EQ(Textos(),
                      (QStringList{u"NOTA DE CRÉDITO"_s, u"NC1"_s, u"P1"_s, u"GRACIAS"_s}));

        // Put back because the text pass has just overwritten it; the missing folio must leave it
        // as it is.
        EscribirArchivo(imprime, "OLD");
        DialogosGuionados dialogos{Respuesta::Aceptar};
        Imprimir(2, u"NOEXISTE"_s, u"cliente"_s, u"documento"_s, u"credito"_s);
        EXPECT_EQ(Dibujo(), QStringList());
        EXPECT_EQ(LeerArchivo(imprime), "OLD");
        ASSERT_EQ(dialogos.Vistos().size(), 1u);
        EXPECT_EQ(dialogos.Vistos()[0].texto,
                  u"No se imprimió nada: no se encontró el folio NOEXISTE."_s);
        EXPECT_EQ(dialogos.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(dialogos.Vistos()[0].icono, Icono::Advertencia);
    }
}

// The person argument chooses the table the party is read from. The code C1 exists as customer and
// as supplier with different data, so a mix-up would show at once: HIDALGO 9 is the supplier's
// street and JUAREZ 5 the customer's.
TEST_F(ImpresionTest, LasPartesDelProveedorYElCajero)
{
    // The user is inserted anew to have a known name: Cajero prints MARIA LOPEZ, found through the
    // PRUEBA stored in the document.
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Calle, Colonia, EntreCalles, RegIeps, "
             "Delegacion, Telefono) VALUES ('C1', 'JUAREZ 5', 'CENTRO', 'A Y B', 'R1', 'D1', "
             "'555')"_s,
             u"INSERT INTO proveedor (Codigo_proveedor, Calle_proveedor, Fax_proveedor, "
             "Telefono_proveedor, Agente_proveedor, Cp_proveedor) VALUES ('C1', 'HIDALGO 9', "
             "'F9', '777', 'LUIS', 45000)"_s,
             u"DELETE FROM usuario WHERE Usuario='PRUEBA'"_s,
             u"INSERT INTO usuario (Usuario, Nombre) VALUES ('PRUEBA', 'MARIA LOPEZ')"_s});
    Documento(0, u"C7"_s, u"documentocompra"_s, u"compra"_s);
    Documento(0, u"V1"_s);
    QList<Fila> filas;
    const QStringList campos{u"Domicilio"_s,  u"Telefono"_s,    u"Fax"_s,          u"Cp"_s,
                             u"Vendedor"_s,   u"EntreCalles"_s, u"RegistroIeps"_s, u"Colonia"_s,
                             u"Delegacion"_s, u"Cajero"_s};
    // One field to a row, so the texts come out in the order of `campos`.
    for (int i = 0; i < campos.size(); ++i)
        filas << Fila{u"Encabezado"_s, u"Campo"_s, campos[i], 0, double(i)};
    Filas(2, filas, u"compra"_s);
    Filas(2, filas, u"venta"_s);

    Imprimir(2, u"C7"_s, u"proveedor"_s, u"documentocompra"_s, u"compra"_s);
    EXPECT_EQ(Textos(),
              (QStringList{u"HIDALGO 9"_s, u"777"_s, u"F9"_s, u"45000"_s, u"LUIS"_s, u""_s, u""_s,
                           u""_s, u""_s, u"MARIA LOPEZ"_s}));
    Imprimir(2, u"V1"_s, u"cliente"_s, u"documento"_s, u"venta"_s);
    EXPECT_EQ(Textos(),
              (QStringList{u"JUAREZ 5"_s, u"555"_s, u""_s, u""_s, u""_s, u"A Y B"_s, u"R1"_s,
                           u"CENTRO"_s, u"D1"_s, u"MARIA LOPEZ"_s}));

    // Names outside the program's tables print nothing and open no printer.
    for (const auto& [persona, tabla] :
         {std::pair{u"Cliente"_s, u"documento"_s}, std::pair{u"cliente"_s, u"usuario"_s},
          std::pair{u"cliente c; --"_s, u"documento"_s},
          std::pair{u"cliente"_s, u"documento d"_s}}) {
        SCOPED_TRACE(persona + u" "_s + tabla);
        // Person and table are compared whole and by case, so even "Cliente" is turned down.
        Imprimir(2, u"V1"_s, persona, tabla);
        // Not one call, not even the FinDocumento that a job with nothing to draw still records.
        EXPECT_TRUE(llamadas.isEmpty());
    }
}

// A serial or a customs entry belongs to the document when folio and type match together, on the
// way in or on the way out. S1 left with sale V1 and S2 entered with it, so P1 prints "S1 S2",
// with the repeated S2 once. S3 entered with a V1 that is a purchase and left with V2, so it stays
// out.
TEST_F(ImpresionTest, SeriesYPedimentosDeEsteDocumento)
{
    Documento(2);
    Sembrar(c,
            {u"INSERT INTO serie (Codigo, Serie_Lote, Folio_Entrada, Documento_Entrada, "
             "Folio_Salida, Documento_Salida) VALUES "
             "('P1', 'S1', 'E1', 'compra', 'V1', 'venta'), "
             "('P1', 'S2', 'V1', 'venta', NULL, NULL), "
             "('P1', 'S2', 'V1', 'venta', NULL, NULL), "
             "('P1', 'S3', 'V1', 'compra', 'V2', 'venta'), "
             "('P2', 'S4', 'E1', 'compra', NULL, NULL)"_s,
             u"INSERT INTO pedimento (Codigo, Pedimento, Folio_Entrada, Documento_Entrada, "
             "Folio_Salida, Documento_Salida) VALUES "
             "('P1', 'PD1', 'V1', 'venta', NULL, NULL), ('P2', 'PD2', 'V1', 'venta', NULL, "
             "NULL), ('P2', 'PD3', 'E9', 'entrada', 'V1', 'venta')"_s});
    Filas(2,
          {{u"Encabezado"_s, u"Valor"_s, u"H"_s},
           {u"Cuerpo"_s, u"Campo"_s, u"Series"_s, 0, 0},
           {u"Cuerpo"_s, u"Campo"_s, u"Pedimentos"_s, 0, 1}});
    Imprimir(2);
    QStringList textos = Textos();
    textos.removeFirst();
    // The lines come in the order the server gives; P2 has no series of its own here.
    QStringList esperados{u"S1 S2"_s, u"PD1"_s, u"PD2 PD3"_s};
    // Three texts and not four: the line of P2 has no series to print, just its "PD2 PD3".
    EXPECT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos == esperados || textos == (QStringList{u"PD2 PD3"_s, u"S1 S2"_s, u"PD1"_s}))
        << textos.join(u'|');
}

} // namespace

// The ModoTexto setting takes style 2 away from the canvas: nothing is drawn and no document is
// closed on it. The dialog parameter is still put back to "0", as after a drawn job.
TEST_F(ImpresionTest, EnModoTextoLaImpresionGraficaNoDibujaNada)
{
    Filas(2, {{u"Encabezado"_s, u"Valor"_s, u"H"_s}});
    Documento(1);
    Ajuste(2, u"ModoTexto"_s, 1);
    modModulo::ParametroDialogo1 = u"x"_s;
    Imprimir(2);
    EXPECT_EQ(Dibujo(), QStringList());
    EXPECT_FALSE(Operaciones().contains(u"FinDocumento"_s));
    EXPECT_EQ(modModulo::ParametroDialogo1, u"0"_s);
}

// Prints the same document twice, on the recording canvas and into a PDF, then reads the PDF back
// to check that each text is where the recording says.
TEST_F(ImpresionTest, ElPdfLlevaLosTextosDondeLosPoneLaGrabacion)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        << "pdftotext is missing: tools/install installs poppler-utils";
    // The origins are away from zero so that an offset lost on the way to the PDF would show.
    Ajuste(2, u"PosicionEncabezado"_s, 1, 1);
    Ajuste(2, u"PosicionCuerpo"_s, 1, 6);
    Ajuste(2, u"EspacioProductos"_s, 0.6);
    Ajuste(2, u"PosicionPie"_s, 1, 20);
    Filas(2,
          {{u"Encabezado"_s, u"Valor"_s, u"NOTA"_s, 9, 0, 0, 0, u"Centro"_s},
           {u"Encabezado"_s, u"Campo"_s, u"NombreCliente"_s, 0, 1.5},
           {u"Encabezado"_s, u"Campo"_s, u"Folio"_s, 18, 1.5, 0, 0, u"Derecha"_s},
           {u"Encabezado"_s, u"Cuadro"_s, {}, 0, 2.5, 18, 1},
           {u"Cuerpo"_s, u"Campo"_s, u"Codigo"_s, 0, 0},
           {u"Cuerpo"_s, u"Campo"_s, u"Importe"_s, 18, 0, 0, 0, u"Derecha"_s},
           {u"Pie"_s, u"Campo"_s, u"Total"_s, 18, 0.5, 0, 0, u"Derecha"_s}});
    Documento(3);
    Imprimir(2);
    // Copied now because the next Imprimir empties `llamadas`.
    const QList<LienzoGrabado::Llamada> grabadas = llamadas;

    QTemporaryDir carpeta;
    pdf = carpeta.filePath(u"nota.pdf"_s);
    // Once this returns the job has been destroyed, so the file can be read by another program.
    Imprimir(2);
    QProcess pdftotext;
    // With -bbox the tool lists each word with its box in points, and "-" sends the list to
    // standard output.
    pdftotext.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString salida = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Captures the left edge, the top edge and the word; the other two edges are matched but not
    // kept.
    static const QRegularExpression palabra(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"_s);
    QStringList leidas;
    QList<QPointF> posiciones;
    for (auto m = palabra.globalMatch(salida); m.hasNext();) {
        const auto p = m.next();
        leidas << p.captured(3);
        posiciones << QPointF(p.captured(1).toDouble(), p.captured(2).toDouble());
    }
    // The canvas counts from the printable page, the PDF from the sheet's corner.
    const QPointF margen = LienzoImpresora::EnPdf(carpeta.filePath(u"medida.pdf"_s))
                               ->Impresora()
                               .pageLayout()
                               .paintRectPoints()
                               .topLeft();
    QStringList textos;
    for (const LienzoGrabado::Llamada& llamada : grabadas)
        if (llamada.operacion == u"Texto"_s)
            textos << llamada.texto;
    // The tool splits at spaces, so this holds because each text in the format is a single word; a
    // literal of two words would break it. Stopping here on a mismatch also keeps the index into
    // `posiciones` within range below.
    ASSERT_EQ(leidas, textos);
    int n = 0;
    for (const LienzoGrabado::Llamada& llamada : grabadas) {
        if (llamada.operacion != u"Texto"_s)
            continue;
        SCOPED_TRACE(llamada.texto);
        const QPointF leida = posiciones.at(n++);
        // Points to centimetres, at 72 to the inch: a text at 1 cm stands 28.35 points from the
        // margin. The tolerance is half a millimetre.
        EXPECT_NEAR((leida.x() - margen.x()) / 72 * 2.54, llamada.valores[0], 0.05);
        EXPECT_NEAR((leida.y() - margen.y()) / 72 * 2.54, llamada.valores[1], 0.05);
    }
}

// A format's picture rows name files every station shares: a FIFO, a device or a file over
// the bound is left out at once and the printout goes on; a normal picture is drawn, on the
// recording and in the PDF.
TEST_F(ImpresionTest, UnaImagenQueNoEsUnArchivoNormalSeOmiteSinDetenerLaImpresion)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(u"pdfimages"_s).isEmpty())
        << "pdfimages is missing: tools/install installs poppler-utils";
    ImagenesDePrueba imagenes;
    // A fatal failure inside Preparar ends only that call; this macro makes it stop the test too.
    ASSERT_NO_FATAL_FAILURE(imagenes.Preparar());
    // The normal picture comes after the three to be left out, and FIN after all of them, so both
    // appear only if the job went past each one.
    Filas(2,
          {{u"Encabezado"_s, u"Imagen"_s, imagenes.tuberia, 1, 1, 2, 2},
           {u"Encabezado"_s, u"Imagen"_s, u"/dev/zero"_s, 1, 2, 2, 2},
           {u"Encabezado"_s, u"Imagen"_s, imagenes.grande, 1, 3, 2, 2},
           {u"Encabezado"_s, u"Imagen"_s, imagenes.normal, 1, 4, 2, 2},
           {u"Encabezado"_s, u"Valor"_s, u"FIN"_s, 1, 7}});
    Documento(0);
    for (const bool enPdf : {false, true}) {
        SCOPED_TRACE(enPdf ? "PDF" : "grabado");
        pdf = enPdf ? imagenes.carpeta.filePath(u"nota.pdf"_s) : QString();
        QElapsedTimer reloj;
        reloj.start();
        Imprimir(2);
        // The whole printout gets one second: waiting on the pipe or reading the endless device
        // would go over it.
        EXPECT_LT(reloj.elapsed(), 1000);
        if (!enPdf) {
            // 8x6 is the picture's own size in pixels; the numbers after it are its position and
            // the 2 by 2 box it is drawn in.
            EXPECT_EQ(Dibujo(), (QStringList{u"Imagen 8x6 @1,4,2,2"_s, u"Texto FIN @1,7"_s}));
            continue;
        }
        QProcess lista;
        lista.start(u"pdfimages"_s, {u"-list"_s, pdf});
        ASSERT_TRUE(lista.waitForFinished(30000));
        // Two heading lines, then one per picture: "page num type width height ...".
        QStringList lineas = QString::fromUtf8(lista.readAllStandardOutput())
                                 .split(u'\n', Qt::SkipEmptyParts)
                                 .mid(2);
        // One picture alone reached the PDF. On failure the message shows the whole list.
        ASSERT_EQ(lineas.size(), 1) << lineas.join(u'\n').toStdString();
        // Columns 3 and 4, counted from zero, are the width and height, which identify the picture
        // as the normal one.
        EXPECT_EQ(lineas[0].simplified().split(u' ').mid(3, 2), (QStringList{u"8"_s, u"6"_s}));
    }
}
