/*
 * Drives the counter sale window against a test database, from typed text to stored lines and
 * totals. Text entered in TxtProducto ends as a row in documentoaux under the window's FolioTabla,
 * as a message in EtiError or as a list in the search grid. ActualizarDataArticulos then
 * recalculates the rows and refreshes the labels. The tests read documentoaux back directly, so
 * they see what was stored and not only what is shown. Settings live in the dato table and in the
 * modModulo globals, which SetUp puts back to known values before each test.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ConjuntoLineas.h"
#include "documents/EntradaProductos.h"
#include "documents/ListaProductos.h"
#include "documents/ModeloLineas.h"
#include "documents/TotalesDocumento.h"
#include "sales/EntradaMostrador.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/VentasMostradorPrueba.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString textoCantidad = u"Error - Indico una cantidad incorrecta."_s;

clsPermisosUsuario Cajero()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = 1;
    return usuario;
}

class FrmVentasMostradorArticulosTest : public ::testing::Test
{
protected:
    // Customer 000 carries condition MAY, whose PrecioVenta is 2. The tests count on the window
    // starting at that price level, so 00153 enters at its P2 of 10 and not at its P1 of 12.
    void SetUp() override
    {
        // The rows are built to collide. The code D1 is also the barcode of D2, ABC1050 is a whole
        // barcode as well as ABC plus a quantity, and the "cable rojo" rows hold the words in
        // different columns and orders. Changing a name, barcode or date here can change the
        // expected lists further down.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('MAY', 0, 2), ('POR', 5, 1), ('SIN', 5, 0)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
                 "('000', 'Mostrador', 'MAY')"_s,
                 u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
                 "DescripcionAvanzada, P1_producto, P2_producto, P3_producto, P4_producto, "
                 "OtorgarP2, OtorgarP3, OtorgarP4, VenderFracciones, Puntos_producto, "
                 "Fecha_modificacion_producto) VALUES "
                 "('00153', '7500153', 'Cable rojo grueso', '', 12, 10, 9, 8, 0, 0, 0, 1, 0, "
                 "'2026-01-01'), "
                 "('C2', 'C2B', 'Cable azul', 'incluye cable rojo', 1, 1, 1, 1, 0, 0, 0, 1, 0, "
                 "'2026-01-02'), "
                 "('C3', 'C3B', 'Rojo cable fino', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, '2026-01-03'), "
                 "('C4', 'xcable rojox', 'Cinta', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, '2026-01-04'), "
                 "('C5', 'C5B', 'Cable verde', 'rojo', 1, 1, 1, 1, 0, 0, 0, 1, 0, '2026-01-05'), "
                 "('P100', 'P100B', 'Oferta 100% real', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, "
                 "'2026-01-06'), "
                 "('P1000', 'P1000B', 'Caja 1000 clavos', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, "
                 "'2026-01-07'), "
                 "('D1', 'D1B', 'Doble uno', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, '2025-01-01'), "
                 "('D2', 'D1', 'Doble dos', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, '2025-01-01'), "
                 "('ABCDEFG', 'ABCDEFGB', 'Por peso 1', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, "
                 "'2025-01-01'), "
                 "('ABC', 'ABCB', 'Por peso 2', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, '2025-01-01'), "
                 "('12345', '12345B', 'Por peso 3', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, "
                 "'2025-01-01'), "
                 "('W', 'ABC1050', 'Codigo entero', '', 1, 1, 1, 1, 0, 0, 0, 1, 0, "
                 "'2025-01-01'), "
                 "('T', 'TB', 'Cien', '', 100, 100, 100, 100, 0, 0, 0, 1, 0, '2025-01-01'), "
                 "('B1', 'B1B', 'Escalas', '', 10, 8, 6, 4, 10, 20, 0, 1, 0, '2025-01-01'), "
                 "('B2', 'B2B', 'Escala apagada', '', 10, 8, 6, 4, 1, 20, 0, 1, 0, "
                 "'2025-01-01'), "
                 "('E1', 'E1B', 'Enteros', '', 1, 1, 1, 1, 0, 0, 0, 0, 0, '2025-01-01'), "
                 "('E2', 'E2B', 'Enteros dos', '', 1, 1, 1, 1, 0, 0, 0, 0, 0, '2025-01-01'), "
                 "('PT', 'PTB', 'Con puntos', '', 1, 1, 1, 1, 0, 0, 0, 1, 2, '2025-01-01'), "
                 "('M', 'MB', 'Mil', '', 1234.5, 1234.5, 1, 1, 0, 0, 0, 1, 0, '2025-01-01')"_s});
        PonerDato(u"CamposFiltroDocumentos"_s, u"Nombre_producto AS Nombre"_s);
        // Limits the list for an empty entry: that search shows two products, while "cable rojo"
        // shows four.
        PonerDato(u"FilasFiltroDocumentos"_s, u"2"_s);
        PonerDato(u"CantidadEnCodigoBarras"_s, u"0"_s);
    }

    // Deletes before inserting, so setting a key again leaves a single row. CargarDatos reads the
    // table anew, and the three decimal settings are pinned after it so that nothing it loads can
    // change the rounding the tests expect.
    void PonerDato(const QString& clave, const QString& valor)
    {
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM dato WHERE Dato=?"_s, {clave}));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES (?, ?, '')"_s,
                               {clave, valor}));
        CargarDatos();
        modModulo::DecCant = 2;
        modModulo::DecMoneda = 2;
        modModulo::DecPorc = 2;
    }

    std::unique_ptr<FrmVentasMostrador> Abrir(Conexion& conexion)
    {
        // A window already open on this station owns its set: nothing is offered back.
        modModulo::DocumentosAbiertos = abiertas++ == 0 ? 0 : 2;
        // The scale takes its readings from the fixture's queue, which a test can fill after the
        // window is open.
        auto ventana = std::make_unique<FrmVentasMostrador>(
            conexion, std::make_unique<BasculaDePrueba>(lecturas));
        ventana->Activar();
        modModulo::DocumentosAbiertos = 0;
        // Set after Activar so that the limit on lines stays out of the way. Tests about the limit
        // lower it themselves once they have the window.
        ventana->Estado().MaximoArticulos = 255;
        return ventana;
    }
    std::unique_ptr<FrmVentasMostrador> Abrir() { return Abrir(c); }

    // Typed into the entry box and entered with Enter.
    static void Entrar(FrmVentasMostrador& ventana, const QString& texto)
    {
        // A good entry leaves its code in the box, so the box is emptied first. With an empty text
        // this is just Enter, which asks for the search list.
        ventana.TxtProducto->clear();
        QTest::keyClicks(ventana.TxtProducto, texto);
        QTest::keyClick(ventana.TxtProducto, Qt::Key_Return);
    }

    // Gives one string per row of the window's current set, such as "00153 | 3.000000", in order
    // of Numero. It reads through c even when the window works on another connection.
    std::vector<std::string> Lineas(const FrmVentasMostrador& ventana)
    {
        return Filas(c,
                     u"SELECT Codigo, Cantidad FROM documentoaux WHERE FolioTabla=%1 "
                     "ORDER BY Numero"_s.arg(ventana.Estado().FolioTabla().toLongLong()));
    }

    // Empties documentoaux for every set, not just this window's. The folio goes back to "0",
    // meaning no set yet, before the refresh, so the labels are worked out from the empty state
    // and the next entry takes a new set.
    static void Vaciar(FrmVentasMostrador& ventana, Conexion& conexion)
    {
        conexion.Ejecutar(u"DELETE FROM documentoaux"_s);
        ventana.Estado().FolioTabla() = u"0"_s;
        ventana.ActualizarDataArticulos();
    }

    // Keeps the order of the grid, so a comparison with it also checks the sorting.
    static std::vector<std::string> Codigos(const FrmVentasMostrador& ventana)
    {
        std::vector<std::string> codigos;
        for (int i = 0; i < ventana.DataBusqueda->rowCount(); ++i)
            codigos.push_back(
                ventana.DataBusqueda->Valor(i, u"Codigo_producto"_s).toString().toStdString());
        return codigos;
    }

    // The order of declaration matters: c refers to a connection of bd, and sesion is built from
    // bd. Members are destroyed in reverse, so bd goes last, after the windows, which are locals
    // of the tests.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Cajero()};
    // Readings for the scale, used by entries that start with "**". An empty optional is a reading
    // without a value.
    std::deque<std::optional<QString>> lecturas;
    int abiertas = 0;
};

} // namespace

// All cases feed the same window, so the quantities add up on one line and the order of the table
// matters. "3*" gives 3 and "2.5*" makes it 5.5. In "3*4*" only the last quantity counts, giving
// 9.5. Zero and negative quantities count as one unit, hence 10.5 and 11.5.
TEST_F(FrmVentasMostradorArticulosTest, LaGramaticaDeLaEntrada)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    ASSERT_EQ(ventana->Estado().venta.encabezado.nivelPrecio, 2);
    const struct
    {
        const char* entrada;
        std::optional<QString> lectura;
        std::vector<std::string> lineas;
        QString error;
    } casos[] = {
        {"3*00153", {}, {"00153 | 3.000000"}, {}},
        {"2.5*00153", {}, {"00153 | 5.500000"}, {}},
        {"3*4*00153", {}, {"00153 | 9.500000"}, {}},
        {"0*00153", {}, {"00153 | 10.500000"}, {}},
        {"-2*00153", {}, {"00153 | 11.500000"}, {}},
        {"*00153", {}, {"00153 | 11.500000"}, textoCantidad},
        {"x*00153", {}, {"00153 | 11.500000"}, textoCantidad},
        {"**00153", u"0.75"_s, {"00153 | 12.250000"}, {}},
        {"**00153", std::nullopt, {"00153 | 13.250000"}, {}},
        {"**00153", u"0"_s, {"00153 | 14.250000"}, {}},
        {"/", {}, {"00153 | 14.250000", "/ | 1.000000"}, {}},
        {"/", {}, {"00153 | 14.250000", "/ | 1.000000", "/ | 1.000000"}, {}},
    };
    // The product "/" is not merged: entering it twice gives two lines of one unit, where 00153
    // keeps growing a single line.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, P2_producto, "
                           "VenderFracciones) VALUES ('/', 'Libre', 0, 1)"_s));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entrada);
        // Replaces the whole queue, because a case without "**" leaves its reading unused and the
        // next case would otherwise get it.
        lecturas = {caso.lectura};
        Entrar(*ventana, QString::fromLatin1(caso.entrada));
        EXPECT_EQ(Lineas(*ventana), caso.lineas);
        EXPECT_EQ(ventana->EtiError->text(), caso.error);
        EXPECT_TRUE(ventana->TxtProducto->hasFocus());
        // After a good entry the box keeps only the code, without the quantity, and selects it so
        // that the next scan overwrites it. After an error the whole typed text stays selected for
        // correction.
        if (caso.error.isEmpty() && caso.entrada[0] != '/') {
            EXPECT_EQ(ventana->TxtProducto->text(), u"00153"_s);
            EXPECT_EQ(ventana->TxtProducto->selectedText(), u"00153"_s);
        } else if (!caso.error.isEmpty()) {
            EXPECT_EQ(ventana->TxtProducto->selectedText(), QString::fromLatin1(caso.entrada));
        }
    }
    // The line is the price of level 2, as it stands.
    EXPECT_EQ(c.ValorEscalar(u"SELECT Precio FROM documentoaux WHERE Codigo='00153'"_s).toString(),
              u"10.000000"_s);
}

// The format says where the quantity sits. With 1, ABCDEFG01250 is cut as 7 characters of code, 01
// and 250, giving 1.250. Format 4 cuts the quantity from the end, ABC + 10 + 50. Format 2 puts it
// before a code of fixed length, 01 + 250 + 12345, and format 3 before a code of any length, 01 +
// 250 + ABC.
TEST_F(FrmVentasMostradorArticulosTest, CodigosConCantidadIncluida)
{
    const auto ventana = Abrir();
    const struct
    {
        const char* caso;
        QString formato;
        int c, e, d;
        QString escaneo;
        std::string linea;
    } casos[] = {
        {"1", u"1"_s, 7, 2, 3, u"ABCDEFG01250"_s, "ABCDEFG | 1.250000"},
        {"1 con ceros en los decimales", u"1"_s, 7, 2, 3, u"ABCDEFG01025"_s, "ABCDEFG | 1.025000"},
        {"4", u"4"_s, 0, 2, 2, u"ABC1050"_s, "ABC | 10.500000"},
        {"2", u"2"_s, 5, 2, 3, u"0125012345"_s, "12345 | 1.250000"},
        {"3", u"3"_s, 0, 2, 3, u"01250ABC"_s, "ABC | 1.250000"},
        {"3 sin decimales", u"3"_s, 0, 2, 0, u"05ABC"_s, "ABC | 5.000000"},
        {"un codigo de barras guardado entra entero", u"4"_s, 0, 2, 2, u"ABC1050"_s, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // An empty expected line marks the case where the scan is itself a stored barcode. A whole
        // match wins over the cut, so the result is one unit of W and not 10.5 of ABC. In the
        // other cases W gets a different barcode, or ABC1050 would match it there too.
        const bool entero = caso.linea.empty();
        if (entero)
            ASSERT_TRUE(c.Ejecutar(u"UPDATE producto SET C_barras_producto='ABC1050' "
                                   "WHERE Codigo_producto='W'"_s));
        else
            ASSERT_TRUE(c.Ejecutar(u"UPDATE producto SET C_barras_producto='WB' "
                                   "WHERE Codigo_producto='W'"_s));
        PonerDato(u"CantidadEnCodigoBarras"_s, caso.formato);
        PonerDato(u"NoCaracteresCodigoBarras"_s, QString::number(caso.c));
        PonerDato(u"NoCaracteresEnteros"_s, QString::number(caso.e));
        PonerDato(u"NoCaracteresDecimales"_s, QString::number(caso.d));
        // Without this, the second ABCDEFG scan would add its 1.025 to the 1.250 of the first.
        Vaciar(*ventana, c);
        Entrar(*ventana, caso.escaneo);
        EXPECT_EQ(Lineas(*ventana),
                  std::vector<std::string>{entero ? std::string("W | 1.000000") : caso.linea});
    }
}

// Calls the cutting function directly, with edge cases that are awkward to reach through the
// window. A quantity of 0 in the result means that none could be read from the text.
TEST_F(FrmVentasMostradorArticulosTest, CortesDelCodigoDeBarras)
{
    const struct
    {
        const char* caso;
        QString formato;
        FormaCodigoBarras forma;
        QString texto;
        QString codigo;
        double cantidad;
    } casos[] = {
        {"1", u"1"_s, {7, 2, 3}, u"ABCDEFG01250"_s, u"ABCDEFG"_s, 1.25},
        {"ceros a la izquierda", u"1"_s, {7, 2, 3}, u"ABCDEFG01025"_s, u"ABCDEFG"_s, 1.025},
        {"enteros no numericos", u"1"_s, {7, 2, 3}, u"ABCDEFGx1250"_s, u"ABCDEFG"_s, 0},
        {"decimales no numericos", u"1"_s, {7, 2, 3}, u"ABCDEFG012x0"_s, u"ABCDEFG"_s, 1},
        {"4 mas corto que sus partes", u"4"_s, {0, 2, 2}, u"105"_s, u"105"_s, 0},
        {"2 con partes recortadas", u"2"_s, {5, 2, 3}, u"0112345"_s, u"12345"_s, 1},
        {"codigo vacio", u"1"_s, {0, 2, 0}, u"05"_s, u"05"_s, 5},
        {"otro formato", u"9"_s, {7, 2, 3}, u"ABCDEFG01250"_s, u"ABCDEFG01250"_s, 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const CodigoCantidad cortado = CortarCodigoBarras(caso.texto, caso.formato, caso.forma);
        EXPECT_EQ(cortado.codigo, caso.codigo);
        EXPECT_DOUBLE_EQ(cortado.cantidad, caso.cantidad);
    }
}

// The limit counts lines and not units, and it is checked before a repeated product is looked at.
// With five lines stored, entering C2 again is refused as well, although it already has a line.
TEST_F(FrmVentasMostradorArticulosTest, ElMaximoDeLineas)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    ventana->Estado().MaximoArticulos = 5;
    for (const QString& codigo : {u"C2"_s, u"C3"_s, u"C4"_s, u"C5"_s, u"T"_s})
        Entrar(*ventana, codigo);
    ASSERT_EQ(Lineas(*ventana).size(), 5u);
    const QString limite =
        u"El número máximo de productos para esta nota es de: ''5'' productos."_s;
    Entrar(*ventana, u"00153"_s);
    EXPECT_EQ(ventana->EtiError->text(), limite);
    Entrar(*ventana, u"C2"_s);
    EXPECT_EQ(Lineas(*ventana).size(), 5u);
    EXPECT_EQ(ventana->EtiError->text(), limite);

    // Removing one line makes room for exactly one more. The accepted entry also clears the old
    // message, and the following one is refused again.
    ventana->Grilla->setCurrentIndex(ventana->DataArticulos->index(0, 3));
    ventana->Eliminar();
    Entrar(*ventana, u"00153"_s);
    EXPECT_EQ(Lineas(*ventana).size(), 5u);
    EXPECT_TRUE(ventana->EtiError->text().isEmpty());
    Entrar(*ventana, u"B1"_s);
    EXPECT_EQ(ventana->EtiError->text(), limite);

    // With a limit of 0 even the first product is refused, and the folio must stay "0": no set may
    // be taken for an entry that is not stored.
    const auto otra = Abrir();
    otra->Estado().MaximoArticulos = 0;
    Entrar(*otra, u"00153"_s);
    EXPECT_EQ(otra->Estado().FolioTabla(), u"0"_s);
    EXPECT_EQ(otra->EtiError->text(),
              u"El número máximo de productos para esta nota es de: ''0'' productos."_s);
}

// D1 matches two products, one by code and one by barcode, so the grid opens and nothing is
// entered. "cable rojo" needs both words within one column, in any order: C3 has them reversed and
// is found, C5 has them split between name and description and is not. The percent sign is matched
// as plain text, so P1000 is left out. The expected lists are in order of name, and the empty
// search holds the two newest modification dates.
TEST_F(FrmVentasMostradorArticulosTest, LaRejillaDeBusqueda)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    const struct
    {
        const char* entrada;
        std::vector<std::string> codigos;
    } casos[] = {
        {"3*D1", {"D2", "D1"}},
        {"cable rojo", {"C2", "00153", "C4", "C3"}},
        {"100%", {"P100"}},
        {"", {"P1000", "P100"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.entrada);
        Entrar(*ventana, QString::fromLatin1(caso.entrada));
        EXPECT_EQ(Codigos(*ventana), caso.codigos);
        EXPECT_TRUE(ventana->GrillaBusqueda->isVisible());
        EXPECT_TRUE(ventana->GrillaBusqueda->hasFocus());
        EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
        // The first twelve columns are hidden and only the last one is shown to the cashier.
        // Codigos can still read the hidden Codigo_producto.
        const int columnas = ventana->DataBusqueda->columnCount();
        ASSERT_EQ(columnas, 13);
        for (int i = 0; i < columnas; ++i)
            EXPECT_EQ(ventana->GrillaBusqueda->isColumnHidden(i), i < 12) << i;
    }
    // A pick from the grid enters one unit: the typed quantity is not carried over.
    Entrar(*ventana, u"3*D1"_s);
    // Row 1 is D1, since D2 sorts before it. The current cell is in column 12, the visible one.
    ventana->GrillaBusqueda->setCurrentIndex(ventana->DataBusqueda->index(1, 12));
    QTest::keyClick(ventana->GrillaBusqueda, Qt::Key_Return);
    EXPECT_EQ(Lineas(*ventana), std::vector<std::string>{"D1 | 1.000000"});
    EXPECT_TRUE(ventana->GrillaBusqueda->isHidden());

    // A field list that is not a plain list of columns gives an empty grid and one message naming
    // the setting. The scripted answer must exist before the entry, because the message appears
    // while Entrar is still running.
    PonerDato(u"CamposFiltroDocumentos"_s, u"Nombre_producto; DROP TABLE producto"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    Entrar(*ventana, u"cable"_s);
    EXPECT_EQ(ventana->DataBusqueda->rowCount(), 0);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"''CamposFiltroDocumentos''"_s));
}

// Adds one matching product and removes another behind the window's back, so the grid can only be
// right if F5 runs the last search again on the database.
TEST_F(FrmVentasMostradorArticulosTest, F5EnLaRejillaLeeLaBusquedaDeNuevo)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    Entrar(*ventana, u"cable rojo"_s);
    ASSERT_EQ(Codigos(*ventana), (std::vector<std::string>{"C2", "00153", "C4", "C3"}));
    // Another station registers a product the same words find.
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
             "DescripcionAvanzada, P1_producto, P2_producto, P3_producto, P4_producto, "
             "Fecha_modificacion_producto) VALUES ('C6', 'C6B', 'Cable rojo nuevo', '', 1, 1, "
             "1, 1, '2026-02-01')"_s,
             u"DELETE FROM producto WHERE Codigo_producto='C4'"_s});
    // Only the release of the key is sent, so the window has to act on the release and not on the
    // press.
    QTest::keyRelease(ventana->GrillaBusqueda, Qt::Key_F5);
    std::vector<std::string> codigos = Codigos(*ventana);
    // Sorted here because this test is about which products are found, not about their order.
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"00153", "C2", "C3", "C6"}));
    EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    // Reloading must not bring back the hidden columns. The first and the last are checked as
    // samples.
    EXPECT_EQ(ventana->GrillaBusqueda->isColumnHidden(0), true);
    EXPECT_EQ(ventana->GrillaBusqueda->isColumnHidden(12), false);
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s); // nothing entered
}

TEST_F(FrmVentasMostradorArticulosTest, TotalesConEscalasRedondeoYDescuento)
{
    const auto ventana = Abrir();
    const auto totales = [&] {
        return std::vector<std::string>{
            ventana->LblArticulos->text().toStdString(), ventana->LblPuntos->text().toStdString(),
            ventana->LblSubtotal->text().toStdString(), ventana->LblDescuento->text().toStdString(),
            ventana->LblTotal->text().toStdString()};
    };
    const auto linea = [&](const QString& codigo) {
        return Filas(c,
                     u"SELECT Precio, Cantidad, Descuento, Descuentos, Total FROM documentoaux "
                     "WHERE Codigo='%1'"_s.arg(codigo));
    };
    // Level 1 sells T at 100. Two units are 200, and 5 percent takes off 10, leaving 190.
    ventana->Estado().venta.encabezado.nivelPrecio = 1;
    ventana->Estado().PorcentajeDescuento = 5;
    Entrar(*ventana, u"2*T"_s);
    EXPECT_EQ(linea(u"T"_s),
              std::vector<std::string>{"100.000000 | 2.000000 | 5.000000 | "
                                       "10.000000 | 190.000000"});
    EXPECT_EQ(totales(), (std::vector<std::string>{"2.00", "0.00", "200.00", "10.00", "190.00"}));

    Vaciar(*ventana, c);
    // Now the same 5 is an amount of money, taken once from the line and not per unit: 200 - 5 =
    // 195.
    ventana->Estado().TipoDeDescuento = u"Dinero"_s;
    Entrar(*ventana, u"2*T"_s);
    EXPECT_EQ(linea(u"T"_s),
              std::vector<std::string>{"100.000000 | 2.000000 | 5.000000 | "
                                       "5.000000 | 195.000000"});
    EXPECT_EQ(totales(), (std::vector<std::string>{"2.00", "0.00", "200.00", "5.00", "195.00"}));

    Vaciar(*ventana, c);
    ventana->Estado().TipoDeDescuento = u"Porcentaje"_s;
    ventana->Estado().PorcentajeDescuento = 0;
    // 9 units of B1 stay below its first break of 10 and keep the price of 10. 25 units of B2 pass
    // the break of 20 and get the third price, 6. E1 and E2 are not sold in fractions, so 2.5
    // becomes 3 and 0.4 becomes 0. Only PT carries points, 3 x 2 = 6.
    for (const QString& entrada : {u"9*B1"_s, u"25*B2"_s, u"2.5*E1"_s, u"0.4*E2"_s, u"3*PT"_s})
        Entrar(*ventana, entrada);
    EXPECT_EQ(linea(u"B1"_s).front().substr(0, 10), "10.000000 ");
    // The tenth unit reaches the break, and the whole line moves to the second price, 8.
    Entrar(*ventana, u"B1"_s);
    EXPECT_EQ(linea(u"B1"_s).front().substr(0, 9), "8.000000 ");
    EXPECT_EQ(linea(u"B2"_s).front().substr(0, 9), "6.000000 ");
    EXPECT_EQ(linea(u"E1"_s).front().substr(0, 20), "1.000000 | 3.000000 ");
    EXPECT_EQ(linea(u"E2"_s).front().substr(0, 20), "1.000000 | 0.000000 ");
    EXPECT_EQ(ventana->LblPuntos->text(), u"6.00"_s);
    // Lowering the quantity keeps the break price.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoaux SET Cantidad=9 WHERE Codigo='B1'"_s));
    ventana->ActualizarDataArticulos();
    EXPECT_EQ(linea(u"B1"_s).front().substr(0, 9), "8.000000 ");

    Vaciar(*ventana, c);
    Entrar(*ventana, u"M"_s);
    EXPECT_EQ(ventana->LblSubtotal->text(), u"1,234.50"_s);
    EXPECT_EQ(ventana->LblTotal->text(), u"1,234.50"_s);
}

TEST_F(FrmVentasMostradorArticulosTest, LosPuntosRedondeanLejosDelCeroComoLasDemasCifras)
{
    const auto ventana = Abrir();
    // Set after the window is open and with no decimals, so that the label has to round to whole
    // points.
    modModulo::DecCant = 0;
    const struct
    {
        const char* cantidad;
        const char* punto;
        const char* mostrado;
    } casos[] = {
        {"1", "0.5", "1"}, {"1", "1.5", "2"},   {"1", "2.5", "3"},
        {"5", "0.5", "3"}, {"-1", "2.5", "-3"}, {"1", "2.4", "2"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.cantidad) + " x " + caso.punto);
        Sembrar(c,
                {u"DELETE FROM documentoaux"_s,
                 u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, Punto, "
                 "FolioTabla, DocumentoTabla) VALUES ('/', 'Servicio', %1, 1, %2, 40, "
                 "'venta')"_s.arg(QString::fromLatin1(caso.cantidad),
                                  QString::fromLatin1(caso.punto))});
        // The rows are written straight into the table under folio 40, so the window must be
        // pointed at that set before the refresh reads it.
        ventana->Estado().FolioTabla() = u"40"_s;
        ventana->ActualizarDataArticulos();
        EXPECT_EQ(ventana->LblPuntos->text(), QString::fromLatin1(caso.mostrado));
        // The save stores what the label shows.
        const std::optional<TotalesDocumento> totales = LeerTotalesDocumento(c, u"40"_s);
        ASSERT_TRUE(totales);
        EXPECT_EQ(totales->Puntos, QString::fromLatin1(caso.mostrado).toDouble());
    }
}

// With price level 0 an entry is refused with a message and no set is taken, even though a
// discount is waiting to be applied.
TEST_F(FrmVentasMostradorArticulosTest, SinNivelDePrecioNoSeAgregaNiSeAplicaNada)
{
    const auto ventana = Abrir();
    ventana->Estado().venta.encabezado.nivelPrecio = 0;
    ventana->Estado().PorcentajeDescuento = 5;
    Entrar(*ventana, u"2*T"_s);
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
    EXPECT_FALSE(ventana->EtiError->text().isEmpty());
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux"_s).toInt(), 0);

    // At any real level these rows would change: E1 would round to 3, B1 would drop to a break
    // price and both would get the 5 percent. Here the refresh only fills in the totals, 2.5 x 1
    // and 25 x 10.
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Descuento, FolioTabla, "
             "DocumentoTabla) VALUES ('E1', 2.5, 1, 0, 40, 'venta'), "
             "('B1', 25, 10, 0, 40, 'venta')"_s});
    ventana->Estado().FolioTabla() = u"40"_s;
    ventana->ActualizarDataArticulos();
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo, Precio, Cantidad, Descuento, Total FROM documentoaux "
                    "ORDER BY Numero"_s),
              (std::vector<std::string>{"E1 | 1.000000 | 2.500000 | 0.000000 | 2.500000",
                                        "B1 | 10.000000 | 25.000000 | 0.000000 | 250.000000"}));
}

TEST_F(FrmVentasMostradorArticulosTest, BorrarLaUnicaLineaDejaCerosYOtroConjunto)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    Entrar(*ventana, u"2*T"_s);
    const QString folio = ventana->Estado().FolioTabla();
    ASSERT_NE(folio, u"0"_s);
    // Adds rows under the same folio in the two companion tables, because deleting the last line
    // has to clear those as well and not leave them behind with no document.
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('T', '%1')"_s.arg(folio),
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('T', '%1')"_s.arg(folio)});
    ventana->Grilla->setCurrentIndex(ventana->DataArticulos->index(0, 3));
    ventana->Eliminar();
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
    for (QLabel* etiqueta : {ventana->LblSubtotal, ventana->LblDescuento, ventana->LblTotal,
                             ventana->LblArticulos, ventana->LblPuntos})
        EXPECT_EQ(etiqueta->text(), u"0.00"_s);
    for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s})
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM %1"_s.arg(tabla)).toInt(), 0);
    // The window must be able to start again after being emptied, so the next entry has to take a
    // set of its own.
    Entrar(*ventana, u"T"_s);
    EXPECT_NE(ventana->Estado().FolioTabla(), u"0"_s);
    EXPECT_EQ(Lineas(*ventana), std::vector<std::string>{"T | 1.000000"});
}

TEST_F(FrmVentasMostradorArticulosTest, LaBusquedaDeProductosEntraElCodigo)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    // Both start at -1, a value the window does not pass, so the checks below also prove that the
    // search was opened.
    int estado = -1;
    double nivel = -1;
    // Plays the part of the search window through the globals it shares with its caller. It notes
    // the state and price level it was opened with, then answers with a code in ParametroDialogo1
    // and a state of 1, meaning that a product was picked.
    RegistroVentanas::Registrar(u"FrmBuscaProducto"_s, [&] {
        estado = modModulo::EstadoDialogo;
        nivel = modModulo::ValorDialogo;
        modModulo::ParametroDialogo1 = u"00153"_s;
        modModulo::EstadoDialogo = 1;
    });
    ventana->EjecutarComando(Comando::Busqueda);
    // The function holds references to locals of this test, so it must leave the registry before
    // they go out of scope.
    RegistroVentanas::Quitar(u"FrmBuscaProducto"_s);
    EXPECT_EQ(estado, 41);
    EXPECT_DOUBLE_EQ(nivel, 2);
    EXPECT_EQ(Lineas(*ventana), std::vector<std::string>{"00153 | 1.000000"});
    EXPECT_EQ(ventana->TxtProducto->text(), u"00153"_s);
}

// Two stations take their first set at the same time, and each must end with its own. The thread
// keeps its allocation open for 400 ms after inserting, long enough for the window's entry to run
// into it.
TEST_F(FrmVentasMostradorArticulosTest, DosVentanasEnDosConexionesTomanConjuntosDistintos)
{
    const std::unique_ptr<Conexion> otra = bd.NuevaConexion();
    std::atomic<bool> dentro{false};
    QString suyo;
    // Another station's first article, holding its allocation while the window adds its own.
    std::thread estacion([&] {
        EntradaProductos entradas(*otra);
        OpcionesEntrada opciones;
        opciones.IndicePrecio = 2;
        opciones.TipoDocumento = u"venta"_s;
        suyo = ConjuntoLineas(*otra).NuevoFolioTabla([&](const QString& folio) {
            const bool ok = entradas.InsertarLinea(opciones, u"T"_s, folio) != 0;
            // Set whether or not the insert worked, so the loop below cannot wait forever on a
            // failed one. The result still reaches NuevoFolioTabla through the return value.
            dentro = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            return ok;
        });
    });
    while (!dentro)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto ventana = Abrir();
    Entrar(*ventana, u"00153"_s);
    // Joined before any ASSERT, since leaving the test with the thread still joinable would end
    // the program. Only after this is it correct to read suyo, or to use otra for the second
    // window.
    estacion.join();
    const auto segunda = Abrir(*otra);
    Entrar(*segunda, u"00153"_s);

    const QString propio = ventana->Estado().FolioTabla();
    ASSERT_FALSE(suyo.isEmpty());
    EXPECT_NE(propio, u"0"_s);
    EXPECT_NE(propio, suyo);
    EXPECT_NE(segunda->Estado().FolioTabla(), propio);
    EXPECT_NE(segunda->Estado().FolioTabla(), suyo);
    // The T line of the other station must not show up in this window's set.
    EXPECT_EQ(Lineas(*ventana), std::vector<std::string>{"00153 | 1.000000"});
}
