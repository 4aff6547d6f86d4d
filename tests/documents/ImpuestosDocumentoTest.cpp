/*
 * Checks how a document's line taxes and totals are worked out, against a test database. Rows go
 * into `producto` and `documentoaux`, a call on `ImpuestosDocumento` recalculates them, and the
 * tests read back the row, the panel texts or the saved totals. Lines belong together through
 * `FolioTabla`, so the loops that insert lines give each case a fresh number and earlier cases
 * stay out of its sums. Where both taxes apply, the discount comes off first, IEPS is charged on
 * what is left, and IVA on that plus the IEPS.
 */
#include <array>
#include <functional>

#include <gtest/gtest.h>

#include <QStringList>

#include "core/Registro.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "documents/ImpuestosDocumento.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The computed amounts of one `documentoaux` row. The order of the fields matters: `Leer` and the
// tables of cases fill them by position.
struct Partes
{
    double Descuentos = 0;
    double Ieps = 0;
    double Iva = 0;
    double Total = 0;
};

using Panel = std::array<QString, 6>;

// The panel's texts in one line, as a failure shows them.
std::string Unido(const Panel& panel)
{
    return QStringList(panel.begin(), panel.end()).join(u" | "_s).toStdString();
}

class ImpuestosDocumentoTest : public ::testing::Test
{
protected:
    // These settings are globals that outlive the fixture, and some tests leave them changed:
    // `PreciosSinImpuestos` at 1, `DescuentoConIva` at 0. Without this reset a result would depend
    // on which test ran before.
    void SetUp() override
    {
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::DecPorc = 2;
        modModulo::PreciosSinImpuestos = 0;
        modModulo::DescuentoConIva = 1;
    }

    // The rates are text, so a case can store an empty rate or one like "16a". `p2` and `p5` are
    // the prices that `CambiarNivelPrecio` takes for levels 2 and 5.
    void Producto(const QString& codigo, const QString& ieps, const QString& iva, double p2 = 0,
                  double p5 = 0)
    {
        // A failed assertion here returns from this helper alone; the test that called it goes on,
        // already marked as failed.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                               "Ieps_producto, Iva_producto, P2_producto, P5_producto) "
                               "VALUES (?, ?, ?, ?, ?, ?)"_s,
                               {codigo, codigo, ieps, iva, p2, p5}))
            << c.UltimoError().Mensaje;
    }

    /// A line of set `folio`: quantity, unit price, discount entered, `Importe` their product.
    qint64 Linea(const QString& folio, const QString& codigo, double cantidad, double precio,
                 double descuento = 0)
    {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The insert
        // names none of the computed columns, so they hold the table's defaults until a
        // recalculation writes them.
        EXPECT_TRUE(c.Ejecutar(
            u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, "
            "Descuento, Importe, FolioTabla, DocumentoTabla, ComputadoraTabla) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 'venta', 'caja1')"_s,
            {codigo, codigo, cantidad, precio, descuento, cantidad * precio, folio.toLongLong()}))
            << c.UltimoError().Mensaje;
        // The generated `Numero`, by which `Leer`, `Precio` and `RecalcularLinea` find this row
        // again.
        return c.UltimoId();
    }

    // Reads what a recalculation stored in the row, not what it returned, so a result that was
    // computed but not written is noticed.
    Partes Leer(qint64 numero)
    {
        auto consulta = c.Consultar(
            u"SELECT Descuentos, Ieps, Iva, Total FROM documentoaux WHERE Numero=?"_s, {numero});
        Partes partes;
        // A missing row is reported as a failure, since the zeros returned then would pass in a
        // case that expects zeros.
        if (consulta && consulta->Siguiente())
            partes = {consulta->Valor(0).toDouble(), consulta->Valor(1).toDouble(),
                      consulta->Valor(2).toDouble(), consulta->Valor(3).toDouble()};
        else
            ADD_FAILURE() << "no line " << numero;
        return partes;
    }

    // Price and amount as one text with six decimals, such as "116.000000 | 232.000000"; empty
    // when the row is gone. The decimals show a price that was stored unrounded.
    std::string Precio(qint64 numero)
    {
        const auto filas =
            Filas(c, u"SELECT Precio, Importe FROM documentoaux WHERE Numero=%1"_s.arg(numero));
        return filas.empty() ? std::string() : filas[0];
    }

    // The order of these members matters: the session, the connection and the calculator are built
    // from the ones above them, and C++ destroys them in reverse, so the database outlives its
    // users.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd}; // a user logged in: every change leaves its audit row
    Conexion& c = bd.ConexionPrueba();
    ImpuestosDocumento impuestos{c};
};

// `modo` 0 charges no taxes. Mode 1 takes them out of a price or a money discount typed with taxes
// included; mode 2 takes both as typed and adds the taxes on top. With `dinero` the discount is an
// amount, otherwise a percentage. "NA" in `regIeps` keeps the IEPS out of the stored parts.
OpcionesImpuestos Opciones(int modo, bool aplicar, bool dinero, const QString& regIeps = {})
{
    OpcionesImpuestos opciones;
    opciones.OptDesglose = modo;
    opciones.AplicarDescuento = aplicar;
    opciones.DescuentoEnDinero = dinero;
    opciones.RegIeps = regIeps;
    return opciones;
}

void EsperarPartes(const Partes& leidas, const Partes& esperadas)
{
    // EXPECT_DOUBLE_EQ allows just the last few bits of a double to differ, so 15.55 and 15.552 do
    // not pass for each other. That is what separates rounded from unrounded results.
    EXPECT_DOUBLE_EQ(leidas.Descuentos, esperadas.Descuentos);
    EXPECT_DOUBLE_EQ(leidas.Ieps, esperadas.Ieps);
    EXPECT_DOUBLE_EQ(leidas.Iva, esperadas.Iva);
    EXPECT_DOUBLE_EQ(leidas.Total, esperadas.Total);
}

} // namespace

// Runs one line through each case and compares three results: the parts stored in the row, the
// panel's texts, and the totals read back from the database.
TEST_F(ImpuestosDocumentoTest, DescuentoEImpuestosDeUnaLineaYSuPanel)
{
    enum class Calculo
    {
        Lineas,    // the line recalculation, then the totals display
        Documento, // the line recalculation, then the document recalculation
    };
    struct Entrada
    {
        double importe;
        // A percentage or money, depending on the options. Money of 116 with 16 % IVA comes to 116
        // / 1.16 = 100 in mode 1, where it includes the tax, but is taken whole in mode 2: 200 -
        // 116 = 84, and 84 × 0.16 = 13.44.
        double descuento;
        // An empty rate, or text that is no number such as "abc" or "16a", counts as 0. "16a" is
        // not read as 16.
        QString ieps;
        QString iva;
    };
    // The first case in numbers: 100 less 10 % is 90; IEPS 8 % of 90 is 7.20; IVA 16 % of 97.20 is
    // 15.552, stored as 15.55; the total is 112.75. With "NA" the document recalculation drops the
    // IEPS from the IVA's base too: 16 % of 90 is 14.40, total 104.40.
    const struct
    {
        const char* nombre;
        OpcionesImpuestos opciones;
        Entrada linea;
        Calculo calculo;
        // The line recalculation rounds each part, the document recalculation stores them
        // unrounded: 15.55 against 15.552. Ties go up: 10 % of 1.25 is 0.125 and becomes 0.13. The
        // amount itself is not rounded: 0.78125 at 16 % gives an IVA of 0.13 and a total of
        // 0.91125.
        Partes esperadas;
        // Amount before discount, discount, IEPS, IVA and total come first, in two decimals even
        // where the row keeps more: a stored 112.752 shows as 112.75.
        const char* panel;
        // With 1 the document recalculation leaves the row as the line recalculation wrote it. The
        // last case shows this: its IVA stays at 15.55, 16 % of 97.20, where the same options with
        // 0 give 14.40.
        quint8 preciosSinImpuestos = 0;
    } casos[] = {
        {"aumentar impuestos",
         Opciones(2, true, false),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Lineas,
         {10, 7.2, 15.55, 112.75},
         "100.00 | 10.00 | 7.20 | 15.55 | 112.75 | 1.00"},
        {"sin desglose",
         Opciones(0, true, false),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Lineas,
         {10, 0, 0, 90},
         "100.00 | 10.00 | 0.00 | 0.00 | 90.00 | 1.00"},
        {"parte sin registro de IEPS",
         Opciones(2, true, false, u"NA"_s),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Documento,
         {10, 0, 14.4, 104.4},
         "100.00 | 10.00 | 0.00 | 14.40 | 104.40 | 1.00"},
        {"documento sin redondear",
         Opciones(2, true, false),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Documento,
         {10, 7.2, 15.552, 112.752},
         "100.00 | 10.00 | 7.20 | 15.55 | 112.75 | 1.00"},
        {"dinero con impuestos incluidos",
         Opciones(1, true, true),
         {200, 116, u"0"_s, u"16"_s},
         Calculo::Lineas,
         {100, 0, 16, 116},
         "200.00 | 100.00 | 0.00 | 16.00 | 116.00 | 1.00"},
        {"dinero antes de impuestos",
         Opciones(2, true, true),
         {200, 116, u"0"_s, u"16"_s},
         Calculo::Lineas,
         {116, 0, 13.44, 97.44},
         "200.00 | 116.00 | 0.00 | 13.44 | 97.44 | 1.00"},
        {"dinero en el documento",
         Opciones(2, true, true),
         {200, 116, u"0"_s, u"16"_s},
         Calculo::Documento,
         {116, 0, 13.44, 97.44},
         "200.00 | 116.00 | 0.00 | 13.44 | 97.44 | 1.00"},
        {"Aplicar Desc. apagado",
         Opciones(2, false, false),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Lineas,
         {0, 8, 17.28, 125.28},
         "100.00 | 0.00 | 8.00 | 17.28 | 125.28 | 1.00"},
        {"Aplicar Desc. apagado en el documento",
         Opciones(2, false, true),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Documento,
         {0, 8, 17.28, 125.28},
         "100.00 | 0.00 | 8.00 | 17.28 | 125.28 | 1.00"},
        // 0.125 to two decimals: a binary double gives 0.12.
        {"empate en el IEPS",
         Opciones(2, false, false),
         {1.25, 0, u"10"_s, u"0"_s},
         Calculo::Lineas,
         {0, 0.13, 0, 1.38},
         "1.25 | 0.00 | 0.13 | 0.00 | 1.38 | 1.00"},
        {"empate en el descuento",
         Opciones(2, true, false),
         {1.25, 10, u"0"_s, u"0"_s},
         Calculo::Lineas,
         {0.13, 0, 0, 1.12},
         "1.25 | 0.13 | 0.00 | 0.00 | 1.12 | 1.00"},
        {"empate en el IVA",
         Opciones(2, false, false),
         {0.78125, 0, u""_s, u"16"_s},
         Calculo::Lineas,
         {0, 0, 0.13, 0.91125},
         "0.78 | 0.00 | 0.00 | 0.13 | 0.91 | 1.00"},
        {"tasas que no son numeros",
         Opciones(2, true, false),
         {100, 10, u"abc"_s, u"16a"_s},
         Calculo::Lineas,
         {10, 0, 0, 90},
         "100.00 | 10.00 | 0.00 | 0.00 | 90.00 | 1.00"},
        // Without the line work the document still shows the sums of its lines.
        {"precios sin impuestos",
         Opciones(2, true, false, u"NA"_s),
         {100, 10, u"8"_s, u"16"_s},
         Calculo::Documento,
         {10, 0, 15.55, 105.55},
         "100.00 | 10.00 | 0.00 | 15.55 | 105.55 | 1.00",
         1},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Counting starts at 1 because `FolioTabla` 0 stands for no set. The number also goes into
        // the product's code, so each case has rates of its own.
        const QString folio = QString::number(++n);
        const QString codigo = u"P"_s + folio;
        Producto(codigo, caso.linea.ieps, caso.linea.iva);
        const qint64 numero = Linea(folio, codigo, 1, caso.linea.importe, caso.linea.descuento);
        OpcionesImpuestos opciones = caso.opciones;
        opciones.FolioTabla = folio;
        // Set before the first calculation, since the calls read the global and not the options.
        modModulo::PreciosSinImpuestos = caso.preciosSinImpuestos;

        // Needed in both branches: `MostrarTotales` shows the parts this call stored in the row.
        ASSERT_TRUE(impuestos.CalcularImpuestosLinea(opciones));
        const std::optional<ResumenDocumento> resumen = caso.calculo == Calculo::Lineas
            ? impuestos.MostrarTotales(opciones)
            : impuestos.CalcularTotalesDocumento(opciones);
        // Read after the totals call, because the document recalculation may rewrite the row.
        EsperarPartes(Leer(numero), caso.esperadas);
        // An ASSERT, as the lines below dereference the optional.
        ASSERT_TRUE(resumen.has_value());
        EXPECT_EQ(Unido(TextosTotales(resumen->Totales)), caso.panel);
        // The save stores what the panel shows.
        EXPECT_EQ(LeerTotalesDocumento(c, folio), resumen->Totales);
    }
}

TEST_F(ImpuestosDocumentoTest, ElTotalSumaLasPartesComoSeMuestran)
{
    // 1.004 plus an IVA of 0.004016: the line's total rounds to 1.01, the parts shown to 1.00
    // and 0.00; the panel's total is theirs, as the printed document adds them up.
    Producto(u"A"_s, u"0"_s, u"0.4"_s);
    Linea(u"1"_s, u"A"_s, 1, 1.004);
    OpcionesImpuestos opciones;
    opciones.OptDesglose = 2;
    opciones.FolioTabla = u"1"_s;
    // No line recalculation comes first: this call works the parts out from the amount and the
    // product's rates by itself.
    const std::optional<ResumenDocumento> resumen = impuestos.CalcularTotalesDocumento(opciones);
    ASSERT_TRUE(resumen.has_value());
    EXPECT_EQ(Unido(TextosTotales(resumen->Totales)), "1.00 | 0.00 | 0.00 | 0.00 | 1.00 | 1.00");
}

// A line whose code is not in `producto` has no rates or prices to work with. Each kind of
// recalculation must succeed and still leave its seven stored values alone.
TEST_F(ImpuestosDocumentoTest, UnaLineaSinProductoConservaSusValores)
{
    Producto(u"A"_s, u"8"_s, u"16"_s, 116, 50);
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond, Descuento) VALUES ('C1', 5)"_s});
    const qint64 producto = Linea(u"1"_s, u"A"_s, 2, 116, 10);
    const qint64 otra = Linea(u"1"_s, u"YA-NO-EXISTE"_s, 2, 30, 10);
    // The values 1, 2, 3 and 4 fit no calculation on 2 × 30, so a recalculation that touched the
    // row would show.
    Sembrar(c,
            {u"UPDATE documentoaux SET Descuentos=1, Ieps=2, Iva=3, Total=4 WHERE Numero=%1"_s.arg(
                otra)});
    const QString consulta =
        u"SELECT Precio, Descuento, Importe, Descuentos, Ieps, Iva, Total FROM documentoaux "
        "WHERE Numero=%1"_s.arg(otra);
    // Taken after the seeding, as the state each later step is compared with.
    const auto guardada = Filas(c, consulta);

    // One object serves all the steps, and each lambda changes it by reference, so settings carry
    // over: `DescuentoEnDinero` stays true from the second step on, and "cantidad editada" runs in
    // the mode 1 set just before it. Moving a step changes what the later ones test.
    OpcionesImpuestos opciones;
    opciones.AplicarDescuento = true;
    opciones.FolioTabla = u"1"_s;
    opciones.NivelPrecio = 2;
    DialogosGuionados dialogos;
    dialogos.PermitirMas(); // every question gets Yes, its default
    const struct
    {
        const char* nombre;
        // Returns whether the step succeeded. Calls that return an optional are turned into a bool
        // with `has_value()`.
        std::function<bool(OpcionesImpuestos&)> correr;
    } pasos[] = {
        {"lineas modo 2",
         [&](auto& o) {
             o.OptDesglose = 2;
             return impuestos.CalcularImpuestosLinea(o);
         }},
        {"lineas en dinero modo 1",
         [&](auto& o) {
             o.OptDesglose = 1;
             o.DescuentoEnDinero = true;
             return impuestos.CalcularImpuestosLinea(o);
         }},
        {"lineas modo 0",
         [&](auto& o) {
             o.OptDesglose = 0;
             return impuestos.CalcularImpuestosLinea(o);
         }},
        {"precio editado",
         [&](auto& o) {
             o.OptDesglose = 1;
             return impuestos.RecalcularLinea(o, otra, true);
         }},
        {"cantidad editada", [&](auto& o) { return impuestos.RecalcularLinea(o, otra, false); }},
        {"documento",
         [&](auto& o) {
             o.OptDesglose = 2;
             return impuestos.CalcularTotalesDocumento(o).has_value();
         }},
        {"documento sin descuento ni IEPS",
         [&](auto& o) {
             o.AplicarDescuento = false;
             o.RegIeps = u"NA"_s;
             return impuestos.CalcularTotalesDocumento(o).has_value();
         }},
        {"documento con otros ajustes",
         [&](auto& o) {
             modModulo::DescuentoConIva = 0;
             return impuestos.CalcularTotalesDocumento(o).has_value();
         }},
        {"a desglosar",
         [&](auto& o) {
             o.OptDesglose = 1;
             return impuestos.CambiarDesglose(o, u"venta"_s, true);
         }},
        {"a aumentar",
         [&](auto& o) {
             o.OptDesglose = 2;
             return impuestos.CambiarDesglose(o, u"venta"_s, true);
         }},
        {"nivel de precio", [&](auto& o) { return impuestos.CambiarNivelPrecio(o); }},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        EXPECT_TRUE(paso.correr(opciones));
        // Checked after each step, not once at the end, so the trace names the step that changed
        // the row.
        EXPECT_EQ(Filas(c, consulta), guardada);
    }
    // The same steps did reach the line that has a product: the last one priced it at level 2.
    EXPECT_EQ(Precio(producto), "116.000000 | 232.000000");
    // The condition's discount is the one change it takes: it is no recalculation.
    EXPECT_TRUE(impuestos.AplicarDescuentoCondicion(u"1"_s, u"C1"_s));
    // Both lines go from 10 to 5, the one without a product included.
    EXPECT_EQ(Filas(c, u"SELECT Descuento FROM documentoaux ORDER BY Numero"_s),
              (std::vector<std::string>{"5.000000", "5.000000"}));
}

// Three ways of having no lines: a set whose one line was deleted, an empty set number, and number
// 0. Each is a success with zeros, not a failure.
TEST_F(ImpuestosDocumentoTest, SinLineasTodoEnCeroYSinDesglose)
{
    Producto(u"A"_s, u"8"_s, u"16"_s);
    // Inserted and then deleted, so set 3 is one that had a line and lost it.
    const qint64 numero = Linea(u"3"_s, u"A"_s, 1, 100);
    Linea(u"0"_s, u"A"_s, 1, 100); // a row of no set is no line of any window
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoaux WHERE Numero=?"_s, {numero}));
    const Panel ceros{u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s, u"0.00"_s};
    for (const QString& folio : {u"3"_s, u""_s, u"0"_s}) {
        SCOPED_TRACE(folio);
        OpcionesImpuestos opciones;
        opciones.OptDesglose = 2;
        opciones.FolioTabla = folio;
        for (const auto& resumen :
             {impuestos.MostrarTotales(opciones), impuestos.CalcularTotalesDocumento(opciones)}) {
            // An empty optional would mean that the call failed, which differs from a result made
            // of zeros.
            ASSERT_TRUE(resumen.has_value());
            EXPECT_EQ(resumen->Totales, TotalesDocumento{});
            EXPECT_EQ(Unido(TextosTotales(resumen->Totales)), Unido(ceros));
            // Qt treats a null and an empty `QString` as equal, so either one passes.
            EXPECT_EQ(resumen->Desglose.DesgloseIeps, QString());
            EXPECT_EQ(resumen->Desglose.DesgloseIva, QString());
        }
    }
}

// The breakdown gives the base taxed at each rate, not the tax: 100 less 10 % at 16 % IVA reads "$
// 90.00". Lines of one rate are added together, and the rates come in ascending order.
TEST_F(ImpuestosDocumentoTest, DesgloseSobreElDescuentoAplicado)
{
    // An empty IEPS rate and a rate of "0" both leave the IEPS text without a group, while an IVA
    // of "0" gets a group of its own.
    Producto(u"I16"_s, u""_s, u"16"_s);
    Producto(u"I0"_s, u"0"_s, u"0"_s);
    Producto(u"E8"_s, u"8"_s, u"16"_s);
    struct LineaCaso
    {
        QString codigo;
        double importe;
        double descuento;
    };
    // "descuento en dinero": 108 - 8 = 100 is the IEPS base; with 8 % added it makes 108 for the
    // IVA, and the second line's 100 brings that to 208. With "NA" the 100 already holds the IEPS:
    // its base is 100 / 1.08 = 92.59, and the IVA's stays at 100.
    const struct
    {
        const char* nombre;
        std::vector<LineaCaso> lineas;
        bool aplicar;
        bool dinero;
        QString regIeps;
        QString ieps;
        QString iva;
    } casos[] = {
        {"dos tasas de IVA",
         {{u"I16"_s, 100, 0}, {u"I0"_s, 50, 0}},
         true,
         false,
         u""_s,
         u""_s,
         u"  IVA 0 % = $ 50.00  IVA 16 % = $ 100.00"_s},
        {"porcentaje", {{u"I16"_s, 100, 10}}, true, false, u""_s, u""_s, u"  IVA 16 % = $ 90.00"_s},
        {"Aplicar Desc. apagado",
         {{u"I16"_s, 100, 10}},
         false,
         false,
         u""_s,
         u""_s,
         u"  IVA 16 % = $ 100.00"_s},
        {"descuento en dinero",
         {{u"E8"_s, 108, 8}, {u"I16"_s, 100, 0}},
         true,
         true,
         u""_s,
         u"  IEPS 8 % = $ 100.00"_s,
         u"  IVA 16 % = $ 208.00"_s},
        {"parte sin registro de IEPS",
         {{u"E8"_s, 108, 8}},
         true,
         true,
         u"NA"_s,
         u"  IEPS 8 % = $ 92.59"_s,
         u"  IVA 16 % = $ 100.00"_s},
        {"grupos de miles",
         {{u"I16"_s, 1234567.5, 0}},
         true,
         false,
         u""_s,
         u""_s,
         u"  IVA 16 % = $ 1,234,567.50"_s},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString folio = QString::number(++n);
        for (const LineaCaso& linea : caso.lineas)
            Linea(folio, linea.codigo, 1, linea.importe, linea.descuento);
        OpcionesImpuestos opciones;
        opciones.OptDesglose = 2;
        opciones.AplicarDescuento = caso.aplicar;
        opciones.DescuentoEnDinero = caso.dinero;
        opciones.RegIeps = caso.regIeps;
        opciones.FolioTabla = folio;
        // Runs before `Desglose` so that the row holds the discount applied under these options.
        ASSERT_TRUE(impuestos.CalcularImpuestosLinea(opciones));
        const std::optional<DesgloseImpuestos> desglose = impuestos.Desglose(opciones);
        ASSERT_TRUE(desglose.has_value());
        EXPECT_EQ(desglose->DesgloseIeps, caso.ieps);
        EXPECT_EQ(desglose->DesgloseIva, caso.iva);
    }
}

// An edited price is converted by the mode, and then the amount and the taxes are worked out
// again; an edited quantity leaves the price as it is.
TEST_F(ImpuestosDocumentoTest, RecalcularLineaTrasEditarPrecioOCantidad)
{
    Producto(u"A"_s, u"0"_s, u"16"_s);
    Producto(u"B"_s, u"0"_s, u"0"_s);
    // Price 116 in mode 1 becomes 116 / 1.16 = 100, the amount 200 and the total 232. In mode 2 it
    // stays at 116: the amount is 232 and the total 269.12. An edited price is rounded to cents,
    // 10.005 to 10.01, before it is multiplied, hence 20.02 and not 20.01.
    const struct
    {
        const char* nombre;
        int modo;
        // When false, the price must not be converted, even in mode 1: it would lose the tax again
        // with each change of quantity. 3 × 116 = 348, and 348 × 1.16 = 403.68.
        bool precioEditado;
        QString codigo;
        double cantidad;
        double precio;
        std::string precioImporte;
        double total;
    } casos[] = {
        {"precio con impuestos", 1, true, u"A"_s, 2, 116, "100.000000 | 200.000000", 232},
        {"precio antes de impuestos", 2, true, u"A"_s, 2, 116, "116.000000 | 232.000000", 269.12},
        {"precio redondeado", 2, true, u"B"_s, 2, 10.005, "10.010000 | 20.020000", 20.02},
        {"sin desglose", 0, true, u"A"_s, 2, 116, "116.000000 | 232.000000", 232},
        {"cantidad", 1, false, u"A"_s, 3, 116, "116.000000 | 348.000000", 403.68},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString folio = QString::number(++n);
        // A second line in the same set, to show that the recalculation reaches just the line with
        // the given number.
        const qint64 vecina = Linea(folio, caso.codigo, 1, 116);
        const qint64 numero = Linea(folio, caso.codigo, 1, caso.precio);
        // The grid wrote the edit alone; `Importe` is still the old one.
        ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoaux SET Cantidad=? WHERE Numero=?"_s,
                               {caso.cantidad, numero}));
        OpcionesImpuestos opciones;
        opciones.OptDesglose = caso.modo;
        opciones.FolioTabla = folio;
        ASSERT_TRUE(impuestos.RecalcularLinea(opciones, numero, caso.precioEditado));
        EXPECT_EQ(Precio(numero), caso.precioImporte);
        EXPECT_DOUBLE_EQ(Leer(numero).Total, caso.total);
        EXPECT_EQ(Precio(vecina), "116.000000 | 116.000000");
    }
}

// A change of mode stores the mode, recalculates the taxes and, if the user agrees, converts the
// unit prices. The question is asked for modes 1 and 2 when there are totals.
TEST_F(ImpuestosDocumentoTest, CambioDeModoConvierteLosPreciosSiSeAcepta)
{
    Producto(u"A"_s, u"0"_s, u"16"_s);
    Producto(u"B"_s, u"8"_s, u"16"_s);
    // Taking taxes out: 116 / 1.16 = 100, times 2 is 200. Adding them: 100 × 1.08 × 1.16 = 125.28,
    // times 2 is 250.56. With No, without totals or in mode 0 the price stays at 116. Mode 0 stays
    // last: the check after the loop relies on the setting it leaves.
    const struct
    {
        const char* nombre;
        int modo;
        bool hayTotales;
        std::optional<Respuesta> respuesta; // none: nothing is asked
        QString codigo;
        double precio;
        std::string precioImporte;
    } casos[] = {
        {"desglosar", 1, true, Respuesta::Si, u"A"_s, 116, "100.000000 | 200.000000"},
        {"aumentar", 2, true, Respuesta::Si, u"B"_s, 100, "125.280000 | 250.560000"},
        {"desglosar no", 1, true, Respuesta::No, u"A"_s, 116, "116.000000 | 232.000000"},
        {"sin totales", 1, false, std::nullopt, u"A"_s, 116, "116.000000 | 232.000000"},
        {"no desglosar", 0, true, std::nullopt, u"A"_s, 116, "116.000000 | 232.000000"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString folio = QString::number(++n);
        const qint64 numero = Linea(folio, caso.codigo, 2, caso.precio);
        DialogosGuionados dialogos;
        if (caso.respuesta)
            dialogos.Responder(*caso.respuesta);
        OpcionesImpuestos opciones;
        opciones.OptDesglose = caso.modo;
        opciones.FolioTabla = folio;
        ASSERT_TRUE(impuestos.CambiarDesglose(opciones, u"factura"_s, caso.hayTotales));
        EXPECT_EQ(Precio(numero), caso.precioImporte);
        // An ASSERT, because the next block reads the first dialog; the count also proves that
        // nothing was asked where no answer was prepared.
        ASSERT_EQ(dialogos.Vistos().size(), caso.respuesta ? 1u : 0u);
        if (caso.respuesta) {
            const auto& visto = dialogos.Vistos()[0];
            EXPECT_EQ(visto.titulo, u"Actualizar Precios"_s);
            EXPECT_EQ(visto.texto,
                      caso.modo == 1 ? u"¿Deseas desglozar impuestos al precio unitario?"_s
                                     : u"¿Deseas aumentar impuestos al precio unitario?"_s);
            EXPECT_EQ(visto.botones, Botones::SiNo);
            EXPECT_EQ(visto.icono, Icono::Pregunta);
            EXPECT_EQ(visto.porDefecto, Respuesta::Si);
        }
        // The taxes follow the mode.
        const Partes partes = Leer(numero);
        // Compares two conditions: the IVA is zero exactly when the mode is 0. It holds after a No
        // as well, since the answer decides about prices and not about taxes.
        EXPECT_EQ(partes.Iva == 0, caso.modo == 0);
        EXPECT_EQ(Registro().GetSetting(u"factura"_s, u"MostrarDesglose"_s),
                  QString::number(caso.modo));
    }
    // A saved document leaves the type's mode as it was.
    OpcionesImpuestos guardado;
    guardado.OptDesglose = 1;
    guardado.DocumentoGuardado = true;
    ASSERT_TRUE(impuestos.CambiarDesglose(guardado, u"factura"_s, false));
    // The last case left "0", so a call that stored the mode of a saved document would show as
    // "1".
    EXPECT_EQ(Registro().GetSetting(u"factura"_s, u"MostrarDesglose"_s), u"0"_s);
}

// The line starts with a price of 1, and its new price comes from the product. In mode 1 level 2
// gives 116 / 1.16 = 100, and 3 × 100 = 300; modes 0 and 2 take the 116 as it is.
TEST_F(ImpuestosDocumentoTest, NivelDePrecioComoAlEntrarLaLinea)
{
    Producto(u"A"_s, u"0"_s, u"16"_s, 116, 50);
    const struct
    {
        const char* nombre;
        int modo;
        int nivel;
        std::string precioImporte;
    } casos[] = {
        {"desglosar", 1, 2, "100.000000 | 300.000000"},
        {"aumentar", 2, 2, "116.000000 | 348.000000"},
        {"sin desglose", 0, 2, "116.000000 | 348.000000"},
        {"nivel 5", 2, 5, "50.000000 | 150.000000"},
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString folio = QString::number(++n);
        const qint64 numero = Linea(folio, u"A"_s, 3, 1);
        OpcionesImpuestos opciones;
        opciones.OptDesglose = caso.modo;
        opciones.NivelPrecio = caso.nivel;
        opciones.FolioTabla = folio;
        ASSERT_TRUE(impuestos.CambiarNivelPrecio(opciones));
        EXPECT_EQ(Precio(numero), caso.precioImporte);
    }
}

// The discount replaces what the lines of the set had, 3 as well as 0, and set 2 keeps its own.
// The products need not exist, as no price or rate is read.
TEST_F(ImpuestosDocumentoTest, DescuentoDeLaCondicionSoloEnSuConjunto)
{
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond, Descuento) VALUES ('C30', 12.5)"_s});
    Linea(u"1"_s, u"A"_s, 1, 10, 3);
    Linea(u"1"_s, u"B"_s, 1, 10, 0);
    Linea(u"2"_s, u"A"_s, 1, 10, 3);
    EXPECT_TRUE(impuestos.AplicarDescuentoCondicion(u"1"_s, u"C30"_s));
    // An unknown condition is a success that changes nothing: the 12.5 stays and is not reset to
    // 0. "C3" is also the start of "C30", so a match on part of the code would be a mistake.
    EXPECT_TRUE(impuestos.AplicarDescuentoCondicion(u"1"_s, u"C3"_s)); // no such condition
    EXPECT_EQ(Filas(c, u"SELECT FolioTabla, Descuento FROM documentoaux ORDER BY Numero"_s),
              (std::vector<std::string>{"1 | 12.500000", "1 | 12.500000", "2 | 3.000000"}));
}

TEST_F(ImpuestosDocumentoTest, ElCalculoDelDocumentoNoEsperaAUnProductoBloqueado)
{
    // Another station is saving a document of the same product: it holds the row until its
    // commit. Pricing this set reads the product's taxes without waiting for it.
    Producto(u"A"_s, u"0"_s, u"16"_s);
    const qint64 numero = Linea(u"7"_s, u"A"_s, 2, 50);
    Conexion otra;
    ASSERT_TRUE(otra.Abrir(c.Cadena()));
    ASSERT_TRUE(otra.Ejecutar(u"START TRANSACTION"_s));
    // FOR UPDATE locks the row until the transaction ends; a plain InnoDB read passes it by, while
    // a locking read would wait.
    ASSERT_TRUE(otra.Consultar(
        u"SELECT Codigo_producto FROM producto WHERE Codigo_producto='A' FOR UPDATE"_s));
    // With a limit of one second, a calculation that did wait for the lock fails quickly instead
    // of holding up the test.
    ASSERT_TRUE(c.Ejecutar(u"SET SESSION innodb_lock_wait_timeout=1"_s));
    OpcionesImpuestos opciones = Opciones(2, false, false, u"NA"_s);
    opciones.FolioTabla = u"7"_s;
    // Both values are tried, so neither setting may take a route that locks the product: 2 × 50 =
    // 100 plus 16 of IVA gives 116 each time.
    for (const int descuentoConIva : {1, 0}) {
        SCOPED_TRACE(descuentoConIva);
        modModulo::DescuentoConIva = descuentoConIva;
        DialogosGuionados guion;
        const std::optional<ResumenDocumento> resumen =
            impuestos.CalcularTotalesDocumento(opciones);
        ASSERT_TRUE(resumen);
        // No dialog may appear, so an error message about the lock would be noticed here.
        EXPECT_TRUE(guion.Vistos().empty());
        EXPECT_DOUBLE_EQ(resumen->Totales.Total, 116);
        EsperarPartes(Leer(numero), {0, 0, 16, 116});
    }
    otra.Ejecutar(u"ROLLBACK"_s);
}
