/*
 * Drives the product search dialog through its widgets and checks its listing, filters, price
 * columns, stock figures, picture preview, copying and saved widths. EnDialogo queues the steps on
 * a zero timer because opening the dialog blocks. The caller's mode and price level go in through
 * modModulo::EstadoDialogo and ValorDialogo, and the answer returns in EstadoDialogo and
 * ParametroDialogo1. Some ways of closing keep the dialog with its filter and columns for the next
 * opening while others start afresh, so how a test ends its steps matters to the opening that
 * follows.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/FrmBuscaProducto.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/ResaltarFoco.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/FotoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Starts from the usual test user and changes two permissions. Costos decides whether the first
// price column, column 4, may be shown; Existencias decides which figure the stock column holds.
clsPermisosUsuario Usuario(quint8 costos, quint8 existencias = 0)
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Costos = costos;
    usuario.Existencias = existencias;
    return usuario;
}

// Holds a database and a session for each test, and helpers that count rows from 0 and columns
// from 1. Column 1 is the code, 2 the name, 3 the stock, and 4 to 8 are the five prices.
class FrmBuscaProductoTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    // Held by pointer so that a test can end the session and begin another with other permissions.
    // Declared after bd, which it uses, so it is destroyed before it.
    std::unique_ptr<SesionDePrueba> sesion = std::make_unique<SesionDePrueba>(bd, Usuario(1));

    void SetUp() override
    {
        // Has to come before CargarDatos, which loads the price column width of 1300 that the
        // tests expect.
        Sembrar(c,
                {u"DELETE FROM producto"_s,
                 u"UPDATE dato SET Valor='1300' WHERE Dato='BPAnchoPrecio'"_s});
        CargarDatos();
        // Set after CargarDatos, so that these values hold whatever the load wrote. P1 to P5
        // become the headers of columns 4 to 8.
        modModulo::DecMoneda = 2;
        modModulo::MostrarSolo1Precio = 0;
        modModulo::P1 = u"Costo"_s;
        modModulo::P2 = u"Público"_s;
        modModulo::P3 = u"Mayoreo"_s;
        modModulo::P4 = u"Medio"_s;
        modModulo::P5 = u"Distribuidor"_s;
        RegistrarVentanasCatalogos();
    }

    // A dialog that was only hidden would carry its filter and price column over to the next test.
    void TearDown() override { FrmBuscaProducto::Descargar(); }

    // The texts are bound as parameters, so names with quotes, % or _ are stored exactly as given.
    // The fixed figures differ from one another, so a test can tell which field a cell came from:
    // stock 7, Verificador_producto 3, and prices 1234.5, 2, 3, 4 and 5.
    void Producto(const QString& codigo, const QString& nombre, const QString& barras = QString(),
                  const QString& grupo = QString(), const QString& descripcion = QString())
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                               "C_barras_producto, Grupo_producto, DescripcionAvanzada, "
                               "Existencias_producto, Verificador_producto, P1_producto, "
                               "P2_producto, P3_producto, P4_producto, P5_producto) "
                               "VALUES (?, ?, ?, ?, ?, 7, 3, 1234.5, 2, 3, 4, 5)"_s,
                               {codigo, nombre, barras, grupo, descripcion}))
            << c.UltimoError().Mensaje.toStdString();
    }

    void Doscientos()
    {
        QStringList filas;
        // 37 and 200 share no factor, so i * 37 % 200 yields each number from 0 to 199 once and no
        // name repeats. For example P001 is ARTICULO 037 and P006 is 222 % 200, ARTICULO 022.
        for (int i = 0; i < 200; ++i)
            // Names in another order than the codes, so the sort shows.
            filas.append(u"('P%1', 'ARTICULO %2')"_s.arg(i, 3, 10, QChar(u'0'))
                             .arg((i * 37) % 200, 3, 10, QChar(u'0')));
        Sembrar(c,
                {u"INSERT INTO producto (Codigo_producto, Nombre_producto) VALUES "_s
                 + filas.join(u", "_s)});
    }

    // Opens the dialog by name as a caller does, runs `pasos` in it once it shows and returns
    // when it is hidden or closed; a dialog the steps leave open fails the test.
    void EnDialogo(const std::function<void(FrmBuscaProducto&)>& pasos)
    {
        bool corrido = false;
        // Must be queued before Abrir, which waits until the dialog is hidden or closed. If the
        // dialog did not show, corrido stays false and the check after Abrir fails as well.
        QTimer::singleShot(0, [&] {
            FrmBuscaProducto* dialogo = FrmBuscaProducto::Abierto();
            if (!dialogo || !dialogo->isVisible()) {
                ADD_FAILURE() << "the dialog did not show";
                return;
            }
            EXPECT_TRUE(ActivarVentana(*dialogo));
            QApplication::processEvents();
            pasos(*dialogo);
            corrido = true;
            if (dialogo->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                // Hiding is enough to make Abrir return, so a forgotten dialog fails the test
                // instead of hanging it.
                dialogo->hide();
            }
        });
        ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmBuscaProducto"_s));
        EXPECT_TRUE(corrido);
    }

    // Gives the column's texts as displayed, so prices come with their separators and decimals,
    // and a cell with nothing to show is an empty string.
    static std::vector<std::string> Columna(FrmBuscaProducto& d, int columna)
    {
        std::vector<std::string> textos;
        const ModeloGrilla& modelo = d.Grid->Modelo();
        for (int f = 0; f < modelo.rowCount(); ++f)
            textos.push_back(modelo.data(modelo.index(f, columna - 1), Qt::DisplayRole)
                                 .toString()
                                 .toStdString());
        return textos;
    }

    // The old text is selected and so replaced by the new one; the other boxes keep theirs and go
    // on narrowing the list.
    static void Escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus(Qt::MouseFocusReason);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }

    // In a filter box Enter lists the matches and moves to the grid; in the grid it accepts the
    // highlighted row.
    static void Enter(QWidget* control)
    {
        QTest::keyClick(control, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The cell's rectangle is in viewport coordinates, so the viewport gets the click. The cell
    // clicked becomes the highlighted one and its row the answer.
    static void Clic(FrmBuscaProducto& d, int fila, int columna,
                     Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        QTableView* tabla = d.Grid->Tabla();
        const QRect celda = tabla->visualRect(d.Grid->Modelo().index(fila, columna - 1));
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, teclas, celda.center());
        QApplication::processEvents();
    }
};

TEST_F(FrmBuscaProductoTest, UnDialogoNuevoMuestraLosPrimerosCincuentaPorNombre)
{
    Doscientos();
    // A leftover mode from the caller; as there are products to list, opening turns it to 0.
    modModulo::EstadoDialogo = 41;
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_EQ(d.windowTitle(), u"Busqueda De Productos"_s);
        ASSERT_EQ(d.Grid->Modelo().rowCount(), 50);
        for (int f = 0; f < 50; ++f)
            EXPECT_EQ(d.Grid->Modelo().headerData(f, Qt::Vertical, Qt::DisplayRole).toInt(), f + 1);
        const std::vector<std::string> nombres = Columna(d, 2);
        // The 200 names run from 000 to 199, so the first fifty by name end at 049. P000 is first
        // because 0 * 37 = 0.
        EXPECT_EQ(nombres.front(), "ARTICULO 000");
        EXPECT_EQ(nombres.back(), "ARTICULO 049");
        EXPECT_TRUE(std::is_sorted(nombres.begin(), nombres.end()));
        EXPECT_EQ(Columna(d, 1).front(), "P000");
        EXPECT_EQ(Columna(d, 1)[1], "P173"); // 173 * 37 = 6401, name 001
        std::vector<std::string> encabezados;
        for (int i = 0; i < 9; ++i)
            encabezados.push_back(d.Grid->Modelo()
                                      .headerData(i, Qt::Horizontal, Qt::DisplayRole)
                                      .toString()
                                      .toStdString());
        // Column 9 has an empty header; columns 4 to 8 take theirs from modModulo::P1 to P5.
        EXPECT_EQ(encabezados,
                  (std::vector<std::string>{"Código", "Nombre", "Exist.", "Costo", "Público",
                                            "Mayoreo", "Medio", "Distribuidor", ""}));
        EXPECT_EQ(d.Grid->Configuracion().tituloNumeros, u"No."_s);
        EXPECT_TRUE(d.Grid->CeldaFiltro(0) == nullptr || !d.Grid->CeldaFiltro(0)->isVisible());
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        EXPECT_EQ(modModulo::ParametroDialogo1, QString());
        EXPECT_EQ(QApplication::focusWidget(), d.Dato[0]);
        // No header sort.
        QTest::mouseClick(
            d.Grid->Tabla()->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(d.Grid->Tabla()->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(Columna(d, 2).front(), "ARTICULO 000");
        d.CmdCancelar->click();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
}

TEST_F(FrmBuscaProductoTest, LosFiltrosBuscanPartesYSeCombinan)
{
    Producto(u"A1"_s, u"Zanahoria"_s, u"7501234500011"_s, u"VERDURA"_s);
    Producto(u"A2"_s, u"Brocoli"_s, u"7509999"_s, u"VERDURA"_s, u"lleva 12345 en su ficha"_s);
    Producto(u"12345"_s, u"Manzana"_s, QString(), u"FRUTA"_s);
    Producto(u"A4"_s, u"Pera"_s, u"880000"_s, u"FRUTA"_s);
    Producto(u"Q1"_s, u"O'Brien \"Tito\" 50% y_1"_s);
    Producto(u"Q2"_s, u"Obrien Tito 500 yx1"_s);
    EnDialogo([&](FrmBuscaProducto& d) {
        ASSERT_EQ(d.Grid->Modelo().rowCount(), 6);
        Escribir(d.Dato[0], u"2345"_s);
        // Three products match in three different fields: A2 by its description, 12345 by its code
        // and A1 by its barcode. By name they come out as Brocoli, Manzana, Zanahoria.
        Enter(d.Dato[0]);
        // Name, code, barcode and description, by name.
        EXPECT_EQ(Columna(d, 1), (std::vector<std::string>{"A2", "12345", "A1"}));
        EXPECT_EQ(QApplication::focusWidget(), d.Grid->Tabla());
        EXPECT_EQ(modModulo::EstadoDialogo, 1); // the list's first row, highlighted
        EXPECT_EQ(modModulo::ParametroDialogo1, u"A2"_s);

        // The second box filters by group. The first still holds 2345, so both conditions apply
        // and Manzana, in group FRUTA, drops out.
        Escribir(d.Dato[1], u"verd"_s);
        Enter(d.Dato[1]);
        EXPECT_EQ(Columna(d, 1), (std::vector<std::string>{"A2", "A1"}));

        // Here % and _ are plain characters. As wildcards, "50%" would also find the 500 of Q2 and
        // "y_1" its yx1; the quotes must likewise reach the query as text.
        const struct
        {
            QString texto;
            std::vector<std::string> codigos;
        } literales[] = {
            {u"O'Brien"_s, {"Q1"}},
            {u"\"Tito\""_s, {"Q1"}},
            {u"50%"_s, {"Q1"}},
            {u"y_1"_s, {"Q1"}},
        };
        // The group filter has to go first, because Q1 has no group and "verd" would exclude it.
        d.Dato[1]->clear();
        for (const auto& caso : literales) {
            SCOPED_TRACE(caso.texto.toStdString());
            Escribir(d.Dato[0], caso.texto);
            Enter(d.Dato[0]);
            EXPECT_EQ(Columna(d, 1), caso.codigos);
        }

        // A text that matches nothing: the list and the answer stay, the focus goes back.
        Escribir(d.Dato[0], u"2345"_s);
        Enter(d.Dato[0]);
        ASSERT_EQ(Columna(d, 1), (std::vector<std::string>{"A2", "12345", "A1"}));
        // Row 2 is Zanahoria, so the answer becomes A1. Choosing a row other than the first shows
        // below that the failed search did not reset it.
        Clic(d, 2, 2);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"A1"_s);
        Escribir(d.Dato[0], u"NADA ASI"_s);
        Enter(d.Dato[0]);
        QApplication::processEvents();
        EXPECT_EQ(Columna(d, 1), (std::vector<std::string>{"A2", "12345", "A1"}));
        EXPECT_EQ(QApplication::focusWidget(), d.Dato[0]);
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        // Accepts the row chosen before the failed search, although the box still holds the text
        // that matched nothing.
        d.CmdAceptar->click();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"A1"_s);
}

TEST_F(FrmBuscaProductoTest, AceptarTomaElUnicoProductoONada)
{
    Producto(u"A1"_s, u"Zanahoria"_s);
    Producto(u"A2"_s, u"Brocoli"_s);
    // Several listed, none highlighted: nothing is picked.
    modModulo::EstadoDialogo = 41;
    EnDialogo([&](FrmBuscaProducto& d) { d.CmdAceptar->click(); });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    // One listed: it is the answer without being highlighted. Tab leaves the box.
    EnDialogo([&](FrmBuscaProducto& d) {
        Escribir(d.Dato[0], u"zana"_s);
        QTest::keyClick(d.Dato[0], Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(Columna(d, 1), std::vector<std::string>{"A1"});
        // Leaving with Tab lists but highlights nothing, so the state is still 0. Aceptar then
        // takes the row because it is the single one.
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        d.CmdAceptar->click();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"A1"_s);
}

TEST_F(FrmBuscaProductoTest, EstadoDelDialogoMientrasEstaAbierto)
{
    // Nothing to list: the caller's mode stays until a filling finds products.
    modModulo::EstadoDialogo = 41;
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_EQ(modModulo::EstadoDialogo, 41);
        EXPECT_EQ(d.Grid->Modelo().rowCount(), 0);
        // Added while the dialog is open, so they appear only once a filter is run. Both names
        // contain an "o" and are listed as Brocoli, Zanahoria, which makes row 1 product A1.
        Producto(u"A1"_s, u"Zanahoria"_s);
        Producto(u"A2"_s, u"Brocoli"_s);
        Escribir(d.Dato[0], u"o"_s);
        QTest::keyClick(d.Dato[0], Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        Clic(d, 1, 2);
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"A1"_s);
        // Cancelling withdraws a choice already made, whereas closing the window, as the last case
        // shows, keeps it.
        d.CmdCancelar->click();
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
    });
    // Hiding and closing turn any mode but 1 to 0.
    modModulo::EstadoDialogo = 41;
    EnDialogo([&](FrmBuscaProducto& d) { d.hide(); });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    modModulo::EstadoDialogo = 41;
    EnDialogo([&](FrmBuscaProducto& d) { d.close(); });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    // Closing disposes of the dialog, unlike the hiding that other endings do.
    EXPECT_EQ(FrmBuscaProducto::Abierto(), nullptr);
    modModulo::EstadoDialogo = 41;
    EnDialogo([&](FrmBuscaProducto& d) {
        Clic(d, 0, 1);
        d.close();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
}

// Accepting by double-click keeps the dialog with its filter, list and price column for the next
// opening. Accepting with Enter in the grid discards it, so the opening after that starts empty
// with the first fifty products.
TEST_F(FrmBuscaProductoTest, DobleClicConservaYEnterEmpiezaDeNuevo)
{
    modModulo::MostrarSolo1Precio = 1;
    Doscientos();
    // With a single price shown, level n is column n + 3: level 2 is column 5 and level 3 is
    // column 6.
    modModulo::ValorDialogo = 2;
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_TRUE(d.Grid->ColumnaVisible(5 - 1));
        Escribir(d.Dato[0], u"ARTICULO 19"_s);
        Enter(d.Dato[0]);
        // ARTICULO 190 to ARTICULO 199 match; ARTICULO 019 does not, as a 0 follows its space.
        ASSERT_EQ(d.Grid->Modelo().rowCount(), 10);
        const QTableView* tabla = d.Grid->Tabla();
        const QRect celda = tabla->visualRect(d.Grid->Modelo().index(2, 1));
        // A double-click's first press comes as a press.
        QTest::mousePress(tabla->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseRelease(tabla->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(tabla->viewport(), Qt::LeftButton, {}, celda.center());
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1.left(1), u"P"_s);
    // The caller asks for another level, but the dialog kept from before goes on with column 5
    // until a new one is made.
    modModulo::ValorDialogo = 3;
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_EQ(d.Dato[0]->text(), u"ARTICULO 19"_s);
        EXPECT_EQ(d.Grid->Modelo().rowCount(), 10);
        // The price column chosen when it was made stays.
        EXPECT_TRUE(d.Grid->ColumnaVisible(5 - 1));
        EXPECT_FALSE(d.Grid->ColumnaVisible(6 - 1));
        // A new filtering writes the prices of the column shown, not of the new level.
        Escribir(d.Dato[0], u"ARTICULO 18"_s);
        Enter(d.Dato[0]);
        ASSERT_EQ(d.Grid->Modelo().rowCount(), 10);
        // These products were inserted without prices, so the visible column shows 0.00 and the
        // hidden one is left empty.
        EXPECT_EQ(Columna(d, 5).at(0), "0.00");
        EXPECT_EQ(Columna(d, 6).at(0), "");
        d.Grid->Tabla()->setFocus();
        Enter(d.Grid->Tabla());
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_EQ(d.Dato[0]->text(), QString());
        EXPECT_EQ(d.Grid->Modelo().rowCount(), 50);
        EXPECT_EQ(modModulo::ParametroDialogo1, QString());
        EXPECT_FALSE(d.Grid->ColumnaVisible(5 - 1));
        // The new dialog reads ValorDialogo again, still 3, and so shows column 6.
        EXPECT_TRUE(d.Grid->ColumnaVisible(6 - 1));
        d.CmdCancelar->click();
    });
}

TEST_F(FrmBuscaProductoTest, ColumnasDePrecioYExistencias)
{
    Producto(u"A1"_s, u"Zanahoria"_s);
    // When a single price is shown, a level outside 1 to 5 becomes 5, so both 0 and 7 show column
    // 8 and ValorDialogo ends as 5. A level of 2.5 is kept but matches no column. Level 1 without
    // the cost permission shows none. With solo1 at 0 ValorDialogo stays at 9, and the permission
    // alone decides on column 4. Prices of hidden columns are not written at all.
    const struct
    {
        quint8 solo1;
        double valor;
        quint8 costos;
        double valorDespues;
        std::vector<int> visibles; // price columns 4 to 8 shown
        std::vector<std::string> precios;
    } casos[] = {
        {1, 0, 1, 5, {8}, {"", "", "", "", "5.00"}},
        {1, 7, 1, 5, {8}, {"", "", "", "", "5.00"}},
        {1, 1, 1, 1, {4}, {"1,234.50", "", "", "", ""}},
        {1, 1, 0, 1, {}, {"", "", "", "", ""}},
        {1, 2.5, 1, 2.5, {}, {"", "", "", "", ""}},
        {1, 3, 0, 3, {6}, {"", "", "3.00", "", ""}},
        {0, 9, 1, 9, {4, 5, 6, 7, 8}, {"1,234.50", "2.00", "3.00", "4.00", "5.00"}},
        {0, 9, 0, 9, {5, 6, 7, 8}, {"", "2.00", "3.00", "4.00", "5.00"}},
    };
    for (const auto& caso : casos) {
        // Packs the case into one number for the failure message: solo1 1, level 2.5 and
        // permission 1 give 100 + 25 + 1 = 126.
        SCOPED_TRACE(caso.solo1 * 100 + caso.valor * 10 + caso.costos);
        // The old session must end before the new one begins. Assigning alone would build the new
        // one first and destroy the old one after it.
        sesion.reset();
        sesion = std::make_unique<SesionDePrueba>(bd, Usuario(caso.costos));
        CargarDatos();
        // Set again because CargarDatos has just been run.
        modModulo::DecMoneda = 2;
        modModulo::MostrarSolo1Precio = caso.solo1;
        modModulo::ValorDialogo = caso.valor;
        EnDialogo([&](FrmBuscaProducto& d) {
            std::vector<int> visibles;
            std::vector<std::string> precios;
            for (int columna = 4; columna <= 8; ++columna) {
                if (d.Grid->ColumnaVisible(columna - 1))
                    visibles.push_back(columna);
                precios.push_back(Columna(d, columna).at(0));
            }
            EXPECT_EQ(visibles, caso.visibles);
            EXPECT_EQ(precios, caso.precios);
            if (caso.solo1 && !caso.visibles.empty()) {
                // The width comes from the BPAnchoPrecio value stored in SetUp.
                EXPECT_EQ(d.Grid->AnchoColumna(caso.visibles[0] - 1), 1300);
            }
            // Enter in the grid discards the dialog, so the next case picks its price column anew
            // instead of keeping this one.
            d.Grid->Tabla()->setFocus();
            Enter(d.Grid->Tabla());
        });
        EXPECT_EQ(modModulo::ValorDialogo, caso.valorDespues);
    }
    // The product has stock 7 and verifier figure 3: permission 0 shows the first, 1 the second
    // and 2 their sum, 10.
    const std::pair<quint8, std::string> existencias[] = {{0, "7"}, {1, "3"}, {2, "10"}};
    for (const auto& [permiso, texto] : existencias) {
        SCOPED_TRACE(int(permiso));
        sesion.reset();
        sesion = std::make_unique<SesionDePrueba>(bd, Usuario(1, permiso));
        EnDialogo([&](FrmBuscaProducto& d) {
            EXPECT_EQ(Columna(d, 3).at(0), texto);
            d.close();
        });
    }
}

TEST_F(FrmBuscaProductoTest, SinAnchoDePrecioLaColumnaConservaElSuyo)
{
    Producto(u"A1"_s, u"Zanahoria"_s);
    // Two ways of having no usable width: a stored text that is no number, and no row at all, for
    // which the empty string is the sign.
    for (const QString& valor : {u"ancho"_s, QString()}) {
        SCOPED_TRACE(valor.toStdString());
        Sembrar(c, {u"DELETE FROM dato WHERE Dato='BPAnchoPrecio'"_s});
        if (!valor.isEmpty()) {
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES ('BPAnchoPrecio', ?)"_s,
                                   {valor}));
        }
        CargarDatos();
        modModulo::MostrarSolo1Precio = 1;
        modModulo::ValorDialogo = 3;
        // Price level 3 is column 6, so its own saved width, 1700, must be used in place of the
        // general price width.
        Registro().SaveSetting(u"AnchoCol_BPR"_s, u"Col6"_s, u"1700"_s);
        EnDialogo([&](FrmBuscaProducto& d) {
            EXPECT_TRUE(d.Grid->ColumnaVisible(6 - 1));
            EXPECT_EQ(d.Grid->AnchoColumna(6 - 1), 1700);
            EXPECT_FALSE(d.Grid->ColumnaVisible(5 - 1));
            d.close();
        });
    }
}

TEST_F(FrmBuscaProductoTest, LaVistaPreviaLeeLaFotoDeMemoria)
{
    Producto(u"A1"_s, u"Con foto"_s);
    Producto(u"A2"_s, u"Sin foto"_s);
    const QByteArray jpeg = JpegRojo(40, 30);
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_TRUE(c.Ejecutar(
        u"INSERT INTO fotoproducto (Codigo_fotoproducto, Imagen1) VALUES ('A1', ?)"_s, {jpeg}));
    // Counts the SELECTs of this database session. It goes through modModulo::Conexion because the
    // counter is kept per connection. Reading it is itself a SELECT, so two readings with nothing
    // between them differ by 1.
    const auto consultas = [] {
        return modModulo::Conexion
            ->ValorEscalar(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                           "WHERE VARIABLE_NAME='COM_SELECT'"_s)
            .toInt();
    };
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_FALSE(d.ChkMostrar->isChecked());
        // By name "Con foto" comes before "Sin foto", so row 0 is the product with a picture. With
        // the box unchecked, clicking it must neither query nor draw anything.
        int antes = consultas();
        Clic(d, 0, 2);                     // "Con foto"
        EXPECT_EQ(consultas() - antes, 1); // the status query itself
        EXPECT_TRUE(d.Boton0->pixmap().isNull());

        d.ChkMostrar->setChecked(true);
        antes = consultas();
        // Another cell of the same row, so the highlight moves and the preview is asked for again
        // now that the box is checked.
        Clic(d, 0, 1);
        EXPECT_EQ(consultas() - antes, 2); // one read of the picture
        EXPECT_FALSE(d.Boton0->pixmap().isNull());
        // The centre of the 40 by 30 picture. JPEG loses some colour precision, so a strong red is
        // asked for and not an exact value.
        EXPECT_EQ(d.Boton0->pixmap().toImage().pixelColor(20, 15).red() > 200, true);
        Clic(d, 1, 1); // "Sin foto"
        // Moving to a product without a picture has to clear the preview, or the previous photo
        // would seem to belong to it.
        EXPECT_TRUE(d.Boton0->pixmap().isNull());
        d.close();
    });
    // The program folder must still be empty, hidden files included: the photo is shown without a
    // temporary file there.
    EXPECT_EQ(QDir(CarpetaProgramaDePrueba())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_EQ(Registro().GetSetting(u"MostrarImg_BPR"_s, u"Valor"_s), u"1"_s);
}

TEST_F(FrmBuscaProductoTest, ElBloqueCopiadoVaDeLaCeldaActualALaEsquina)
{
    Producto(u"A1"_s, u"Ana"_s);
    Producto(u"A2"_s, u"Beto"_s);
    Producto(u"A3"_s, u"Carla"_s);
    EnDialogo([&](FrmBuscaProducto& d) {
        QClipboard* portapapeles = QApplication::clipboard();
        Clic(d, 0, 1);
        // The first click set the start at row 0, column 1, so the block is two rows by two
        // columns. Each cell ends in a tab and each row in a carriage return.
        Clic(d, 1, 2, Qt::ShiftModifier);
        EXPECT_EQ(portapapeles->text(), u"A1\tAna\t\rA2\tBeto\t\r"_s);
        // Drawn upwards from its start: nothing above the current cell is copied.
        Clic(d, 2, 2);
        Clic(d, 0, 1, Qt::ShiftModifier);
        EXPECT_EQ(portapapeles->text(), QString());
        // A plain click starts a new block of one cell, which shows that copying works again after
        // the empty one.
        Clic(d, 2, 1);
        EXPECT_EQ(portapapeles->text(), u"A3\t\r"_s);
        d.close();
    });
}

TEST_F(FrmBuscaProductoTest, LaCeldaResaltadaSeVeAmarilla)
{
    Producto(u"A1"_s, u"Ana"_s);
    Producto(u"A2"_s, u"Beto"_s);
    EnDialogo([&](FrmBuscaProducto& d) {
        Clic(d, 1, 2);
        const QModelIndex celda = d.Grid->Modelo().index(1, 1);
        EXPECT_EQ(d.CeldaResaltada(), celda);
        const QRect rect = d.Grid->Tabla()->visualRect(celda);
        // The viewport is grabbed because visualRect uses its coordinates. The point is four
        // pixels in from the cell's right edge, where the background shows and not the name.
        const QImage imagen = d.Grid->Tabla()->viewport()->grab().toImage();
        EXPECT_EQ(imagen.pixelColor(rect.right() - 4, rect.center().y()),
                  QColor::fromRgb(ColorFoco));
        Clic(d, 0, 2);
        EXPECT_EQ(d.CeldaResaltada(), d.Grid->Modelo().index(0, 1));
        d.close();
    });
}

TEST_F(FrmBuscaProductoTest, SinCostosNoSeGuardaElAnchoDeLaColumnaOculta)
{
    Producto(u"A1"_s, u"Zanahoria"_s);
    // Replaces the session of SetUp with one that may not see costs, then loads the data for that
    // user.
    sesion.reset();
    sesion = std::make_unique<SesionDePrueba>(bd, Usuario(0));
    CargarDatos();
    // Stands for a width kept from a user who could see the cost column.
    Registro().SaveSetting(u"AnchoCol_BPR"_s, u"Col4"_s, u"1200"_s);
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_FALSE(d.Grid->ColumnaVisible(4 - 1));
        d.Grid->PonerAnchoColumna(2 - 1, 2000);
        d.close();
    });
    Registro registro;
    // The hidden column is skipped on closing, so its 1200 survives. Visible columns are all
    // written, changed or not: column 2 with its new 2000, column 8 with the 1100 it already had.
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_BPR"_s, u"Col4"_s), u"1200"_s);
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_BPR"_s, u"Col2"_s), u"2000"_s);
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_BPR"_s, u"Col8"_s), u"1100"_s);
    // A user with the permission sees the column at the width kept.
    sesion.reset();
    sesion = std::make_unique<SesionDePrueba>(bd, Usuario(1));
    CargarDatos();
    EnDialogo([&](FrmBuscaProducto& d) {
        EXPECT_TRUE(d.Grid->ColumnaVisible(4 - 1));
        EXPECT_EQ(d.Grid->AnchoColumna(4 - 1), 1200);
        EXPECT_EQ(d.Grid->AnchoColumna(2 - 1), 2000);
        d.close();
    });
}

} // namespace
