/*
 * Drives the product catalog window through mouse clicks, key presses and direct calls, and checks
 * the list, the detail fields and the status panels against a test database. Each test starts from
 * an empty product table, blank extra columns and fixed decimals, seeds its own rows, and then
 * opens the window. Settings, permissions and stored column widths are put in place before
 * opening, because the tests look at what the window makes of them as it opens. Expected rows
 * mostly come in descending code order, which is how the list stands until a header is clicked.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/FrmBuscaProducto.h"
#include "catalogs/FrmProductos.h"
#include "catalogs/ListaCatalogo.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Starts from the standard test user and overrides the two levels under test. Existencias picks
// the stock figure shown: with the seeded 7 and 3, level 0 shows 7, level 1 shows 3 and level 2
// their sum, 10. Costos at 0 masks prices and costs.
clsPermisosUsuario Usuario(quint8 costos, quint8 existencias)
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Costos = costos;
    usuario.Existencias = existencias;
    usuario.Producto.Consultar = 1;
    return usuario;
}

// Member order matters: the connection reference and the session both need the database built
// first. Destruction runs in reverse, so the window goes before the session and the connection it
// was given.
class FrmProductosTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<SesionDePrueba> sesion = std::make_unique<SesionDePrueba>(bd, Usuario(1, 1));
    std::unique_ptr<FrmProductos> ventana;

    void SetUp() override
    {
        // Counts, highest code and row positions in the tests assume that the seeded rows are the
        // whole table.
        Sembrar(c, {u"DELETE FROM producto"_s});
        Campos(u""_s);
        // The texts expected of a cleared view depend on these: two decimals give 0.00, three give
        // 0.000 and one gives 0.0.
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 3;
        modModulo::DecPorc = 1;
    }

    void TearDown() override { ventana.reset(); }

    // Writes the setting and then reloads the settings, so a window opened afterwards works with
    // the new value. The UPDATE only changes a row that exists; once a test deletes that row, this
    // helper can no longer set it. A failed ASSERT here leaves the helper, not the calling test.
    void Campos(const QString& valor)
    {
        ASSERT_TRUE(c.Ejecutar(u"UPDATE dato SET Valor=? WHERE Dato='CamposProductos'"_s, {valor}));
        CargarDatos();
    }

    // The fixed figures are what later tests look for: stock 7 and second stock 3, P1 12.5,
    // average cost 11.25 and Porc2 15. They differ from one another so that a value landing in the
    // wrong field shows up.
    void Producto(const QString& codigo, const QString& nombre,
                  const QString& categoria = u"Producto"_s, const QString& barras = QString())
    {
        // Values are bound, not pasted into the SQL, so a name such as TORNILLO O'HARA needs no
        // escaping.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                               "Categoria_producto, C_barras_producto, Existencias_producto, "
                               "Verificador_producto, P1_producto, Costo_promedio_producto, "
                               "P5_producto, Porc2_producto) VALUES (?, ?, ?, ?, 7, 3, 12.5, "
                               "11.25, 20, 15)"_s,
                               {codigo, nombre, categoria, barras}))
            << c.UltimoError().Mensaje.toStdString();
    }

    // Activation is part of opening: the first one loads a product, and the focus checks need an
    // active window. Assigning over a live window would build the new one before destroying the
    // old, so tests that reopen call reset first.
    void Abrir()
    {
        ventana = std::make_unique<FrmProductos>(c);
        ventana->resize(1000, 700);
        ASSERT_TRUE(ActivarVentana(*ventana));
    }

    // Valid only between Abrir and the reset of the window; the pointer is null outside that span,
    // and a reference kept across a reopening would dangle.
    ModeloGrilla& Modelo() { return ventana->Grilla->Modelo(); }
    QTableView* Tabla() { return ventana->Grilla->Tabla(); }

    // Reads the display text from the model in row order, so the result shows both which rows
    // passed the filter and how they are sorted.
    std::vector<std::string> Columna(int columna)
    {
        std::vector<std::string> textos;
        for (int f = 0; f < Modelo().rowCount(); ++f)
            textos.push_back(Modelo()
                                 .data(Modelo().index(f, columna), Qt::DisplayRole)
                                 .toString()
                                 .toStdString());
        return textos;
    }

    std::vector<std::string> Encabezados()
    {
        std::vector<std::string> nombres;
        // The leading colons are needed because the method Columna above hides the type of the
        // same name inside this class.
        for (const ::Columna& columna : Modelo().Columnas())
            nombres.push_back(columna.nombre.toStdString());
        return nombres;
    }

    // Clicks the middle of the header section, away from the edges where a press would start a
    // resize. The position is relative to the viewport, which is also the widget that receives the
    // click: a section at 40 that is 100 wide is clicked at x = 90.
    void ClicEncabezado(int columna)
    {
        QHeaderView* encabezado = Tabla()->horizontalHeader();
        const QPoint punto(encabezado->sectionViewportPosition(columna)
                               + encabezado->sectionSize(columna) / 2,
                           encabezado->height() / 2);
        QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {}, punto);
    }

    // The key goes to whichever widget has the focus at that moment, so callers must set the focus
    // first or know where the previous key left it.
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), tecla, mods);
    }
};

TEST_F(FrmProductosTest, ElMenuYElBotonAbrenUnaSolaVentana)
{
    Producto(u"P1"_s, u"UNO"_s);
    RegistrarVentanasCatalogos();
    FrmPrincipal principal{ImpresorasSistema{}};
    principal.show();
    ASSERT_TRUE(principal.Menu(u"MnuProductos"_s)->isEnabled());
    ASSERT_TRUE(principal.Boton(13)->isEnabled());
    principal.Menu(u"MnuProductos"_s)->trigger();
    ASSERT_EQ(principal.Hijas().size(), 1);
    auto* abierta = qobject_cast<FrmProductos*>(principal.HijaActiva());
    ASSERT_NE(abierta, nullptr);
    EXPECT_EQ(abierta->windowTitle(), u"Catálago de Productos"_s);
    // The state is read from the parent because the main window wraps the catalog in a subwindow,
    // and that wrapper is what gets maximized and later closed.
    EXPECT_TRUE(abierta->parentWidget()->isMaximized());
    EXPECT_EQ(abierta->CodigoCargado, u"P1"_s);
    principal.Boton(13)->trigger();
    EXPECT_EQ(principal.Hijas().size(), 1);
    EXPECT_EQ(principal.HijaActiva(), abierta);
    // The right button over the list pops up the main window's edit menu.
    QTableView* tabla = abierta->Grilla->Tabla();
    QTest::mouseClick(tabla->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(principal.MenuEdicion()->isVisible());
    principal.MenuEdicion()->hide();
    // Closing it resets the status bar.
    modModulo::Principal.PonerPanel(1, u"Otro"_s);
    // The panel was just given another text, so reading "Listo." afterwards proves that closing
    // wrote it.
    abierta->parentWidget()->close();
    // Objects released with deleteLater are destroyed only when this event is delivered. No event
    // loop is running here, so it is delivered by hand before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(modModulo::Principal.Panel(1), u"Listo."_s);
    EXPECT_EQ(principal.Hijas().size(), 0);
}

TEST_F(FrmProductosTest, ElTamanoLaPestanaConTeclasYElCierre)
{
    Producto(u"P1"_s, u"UNO"_s);
    RegistrarVentanasCatalogos();
    Abrir();
    ventana->resize(1200, 800);
    // With the usual 15 twips to the pixel, 5360 twips take about 357 pixels from the width, while
    // 120 and 600 take 8 and 40 from the height, leaving 752. The two heights are converted
    // separately because rounding their sum could give another result.
    EXPECT_EQ(ventana->Grilla->width(), 1200 - TwipsAPixelesX(*ventana, 5360));
    EXPECT_EQ(ventana->Grilla->height(),
              800 - TwipsAPixelesY(*ventana, 120) - TwipsAPixelesY(*ventana, 600));

    // The tab strip keeps its arrows; another key takes the focus to the tab's first field.
    ventana->TabStrip2->setFocus();
    Tecla(Qt::Key_Right);
    EXPECT_EQ(ventana->TabStrip2->currentIndex(), 1);
    EXPECT_TRUE(ventana->TabStrip2->hasFocus());
    // Frames 1 to 5 match the tabs counted from one, while the strip counts from zero: index 1
    // goes with Frame1[2]. The frame of the tab just left is disabled.
    EXPECT_TRUE(ventana->Frame1[2]->isEnabled());
    EXPECT_FALSE(ventana->Frame1[1]->isEnabled());
    Tecla(Qt::Key_A);
    EXPECT_TRUE(ventana->Dato[7]->hasFocus());

    // Closing the window closes the kept product search for good.
    QTimer::singleShot(0, [] {
        // Queued before the search is opened, so it can run from an event loop inside that call
        // and let it return. Hiding keeps the object alive, which is why Abierto still finds it
        // below and only the closing of the product window is seen to remove it.
        if (FrmBuscaProducto* busqueda = FrmBuscaProducto::Abierto())
            busqueda->hide();
    });
    RegistroVentanas::Abrir(u"FrmBuscaProducto"_s);
    ASSERT_NE(FrmBuscaProducto::Abierto(), nullptr);
    ventana->close();
    EXPECT_EQ(FrmBuscaProducto::Abierto(), nullptr);
}

// Widths are stored as text in twips, and 100 is the smallest that still shows a column: 99 hides
// the first, 100 keeps the second. The leading space in the third must not spoil the number; 1440
// twips are one inch, 96 pixels at 96 dpi.
TEST_F(FrmProductosTest, LosAnchosGuardadosOcultanBajoCien)
{
    Producto(u"P1"_s, u"UNO"_s);
    Registro().SaveSetting(u"AnchoCol_Productos"_s, u"Col0"_s, u"99"_s);
    Registro().SaveSetting(u"AnchoCol_Productos"_s, u"Col1"_s, u"100"_s);
    Registro().SaveSetting(u"AnchoCol_Productos"_s, u"Col2"_s, u" 1440"_s);
    Abrir();
    EXPECT_FALSE(ventana->Grilla->ColumnaVisible(0));
    EXPECT_TRUE(ventana->Grilla->ColumnaVisible(1));
    EXPECT_TRUE(ventana->Grilla->ColumnaVisible(2));
    EXPECT_EQ(Tabla()->columnWidth(2), TwipsAPixelesX(*ventana, 1440));
}

// Clicks on one header go through ascending, descending and unsorted, then start again. A click on
// a second header adds that column behind the first as a tie-breaker and does not replace it.
TEST_F(FrmProductosTest, LosClicsEnEncabezadosOrdenanEnCiclo)
{
    for (const auto& [codigo, nombre] :
         {std::pair{u"P1"_s, u"B"_s}, {u"P2"_s, u"A"_s}, {u"P3"_s, u"B"_s}})
        Producto(codigo, nombre);
    Abrir();
    const struct
    {
        int columna;
        const char* orden;
        const char* marcaNombre;
        const char* marcaCodigo;
    } pasos[] = {
        {1, "[Nombre]", "Ascendente", ""},
        {1, "[Nombre] DESC", "Descendente", ""},
        {1, "", "", ""},
        {1, "[Nombre]", "Ascendente", ""},
        {0, "[Nombre],[Codigo]", "Ascendente", "Ascendente"},
    };
    // The steps share one window and each builds on the order left by the one before, so they
    // cannot be rearranged or run alone.
    for (const auto& paso : pasos) {
        ClicEncabezado(paso.columna);
        SCOPED_TRACE(paso.orden);
        EXPECT_EQ(Modelo().Orden().Texto().toStdString(), paso.orden);
        EXPECT_EQ(ventana->Grilla->MarcaOrden(1).toStdString(), paso.marcaNombre);
        EXPECT_EQ(ventana->Grilla->MarcaOrden(0).toStdString(), paso.marcaCodigo);
    }
    // Name A puts P2 first; P1 and P3 share name B, so the code decides between them.
    EXPECT_EQ(Columna(0), (std::vector<std::string>{"P2", "P1", "P3"}));
}

// Filters in different columns must all match, and the text may stand anywhere in the value: O' is
// found inside TORNILLO O'HARA. A percent sign is an ordinary character here, so it finds one row
// and not all four.
TEST_F(FrmProductosTest, LaBarraDeFiltroCombinaColumnasYTomaElTextoLiteral)
{
    Producto(u"A10"_s, u"TORNILLO"_s);
    Producto(u"A11"_s, u"CLAVO"_s);
    Producto(u"B10"_s, u"TORNILLO O'HARA"_s);
    Producto(u"B11"_s, u"TORNILLO %"_s);
    Abrir();
    QLineEdit* codigo = ventana->Grilla->CeldaFiltro(0);
    QLineEdit* nombre = ventana->Grilla->CeldaFiltro(1);
    const struct
    {
        const char* codigo;
        const char* nombre;
        std::vector<std::string> filas;
    } casos[] = {
        {"A", "", {"A11", "A10"}},
        {"A", "TORN", {"A10"}},
        {"", "O'", {"B10"}},
        {"", "%", {"B11"}},
        {"", "", {"B11", "B10", "A11", "A10"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.codigo) + " / " + caso.nombre);
        // Both cells are emptied and retyped for every case, as text left from the previous case
        // would still filter. An empty text types nothing, so the Delete key alone has to clear
        // the filter.
        for (auto [celda, texto] : {std::pair{codigo, caso.codigo}, {nombre, caso.nombre}}) {
            celda->setFocus();
            celda->selectAll();
            QTest::keyClick(celda, Qt::Key_Delete);
            QTest::keyClicks(celda, QString::fromUtf8(texto));
        }
        EXPECT_EQ(Columna(0), caso.filas);
        EXPECT_EQ(modModulo::Principal.Panel(2),
                  u"Articulos: "_s + QString::number(caso.filas.size()));
    }
}

TEST_F(FrmProductosTest, UnRefrescoConservaLaFilaElOrdenYElFiltro)
{
    QStringList filas;
    // Since 37 and 400 share no factor, the products modulo 400 give each number from 0 to 399
    // once, in an order unlike that of the codes: P001 is ARTICULO 037 and P011 is ARTICULO 007.
    // Padding to three digits makes text order equal number order.
    for (int i = 0; i < 400; ++i)
        filas.append(u"('P%1', 'ARTICULO %2')"_s.arg(i, 3, 10, QChar(u'0'))
                         .arg((i * 37) % 400, 3, 10, QChar(u'0')));
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, Nombre_producto) VALUES "_s
             + filas.join(u", "_s)});
    Abrir();
    ClicEncabezado(1);
    QTest::keyClicks(ventana->Grilla->CeldaFiltro(1), u"ARTICULO"_s);
    Tabla()->setFocus();
    // Sorted by name, row 299 holds ARTICULO 299, far enough down that a refresh jumping back to
    // the top would be noticed.
    Tabla()->setCurrentIndex(Modelo().index(299, 1));
    const QString cargado = ventana->CodigoCargado;
    const std::string antes =
        Modelo().data(Modelo().index(299, 0), Qt::DisplayRole).toString().toStdString();
    Producto(u"Z1"_s, u"OTRO"_s); // the refresh reads afresh: this one stays filtered out
    // ARTICULO 0005 sorts between 000 and 001, so it enters near the top and pushes the later rows
    // down by one. Row 299 then shows ARTICULO 298.
    Producto(u"Z2"_s, u"ARTICULO 0005"_s);
    QTest::keyClick(Tabla(), Qt::Key_F5);
    // The refresh keeps the row number, not the product: the current row now shows another article
    // while the detail still holds the one loaded before.
    EXPECT_EQ(Tabla()->currentIndex().row(), 299);
    EXPECT_EQ(ventana->CodigoCargado, cargado); // the detail is not read again
    EXPECT_EQ(Modelo().rowCount(), 401);
    EXPECT_EQ(Modelo().Orden().Texto(), u"[Nombre]"_s);
    EXPECT_EQ(ventana->Grilla->CeldaFiltro(1)->text(), u"ARTICULO"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Articulos: 401"_s);
    // One more row sorts before it, so the 300th row now holds the one before.
    EXPECT_NE(Modelo().data(Modelo().index(299, 0), Qt::DisplayRole).toString().toStdString(),
              antes);
}

TEST_F(FrmProductosTest, CopiadoCopiaLasCeldasElegidasConLaListaEnfocada)
{
    Producto(u"a1"_s, u"b1"_s);
    Producto(u"a2"_s, u"b2"_s);
    Abrir();
    ASSERT_EQ(Columna(0), (std::vector<std::string>{"a2", "a1"}));
    QApplication::clipboard()->setText(u"antes"_s);
    Tabla()->setFocus();
    QItemSelectionModel* seleccion = Tabla()->selectionModel();
    seleccion->clearSelection();
    // The lower row is selected first on purpose. The expected text begins with a1, so copying
    // follows the order of selection and not the order on screen.
    seleccion->select(QItemSelection(Modelo().index(1, 0), Modelo().index(1, 1)),
                      QItemSelectionModel::Select);
    seleccion->select(QItemSelection(Modelo().index(0, 0), Modelo().index(0, 1)),
                      QItemSelectionModel::Select);
    ventana->EjecutarComando(Comando::Copiado);
    // A tab follows every cell, the last one of a row included, and each row ends in a carriage
    // return and line feed.
    EXPECT_EQ(QApplication::clipboard()->text(), u"a1\tb1\t\r\na2\tb2\t\r\n"_s);

    seleccion->clearSelection();
    ventana->EjecutarComando(Comando::Copiado);
    // With the list focused and nothing selected, the copy still takes place and replaces the old
    // clipboard text with an empty one.
    EXPECT_EQ(QApplication::clipboard()->text(), QString());

    // Away from the list the command copies nothing.
    QApplication::clipboard()->setText(u"antes"_s);
    // A cell is selected again so that the missing focus is the only reason left for not copying.
    seleccion->select(Modelo().index(0, 0), QItemSelectionModel::Select);
    static_cast<QLineEdit*>(ventana->Dato[0])->setFocus();
    ventana->EjecutarComando(Comando::Copiado);
    EXPECT_EQ(QApplication::clipboard()->text(), u"antes"_s);
}

// The rows stand as P3, P2, P1. P3 carries the text P1 as its barcode, so that a product code in
// the list can equal the barcode shown in the detail.
TEST_F(FrmProductosTest, MoverLaFilaCargaSoloOtroProducto)
{
    Producto(u"P1"_s, u"UNO"_s, u"Producto"_s, u"7501"_s);
    Producto(u"P2"_s, u"DOS"_s, u"Producto"_s, u"7502"_s);
    Producto(u"P3"_s, u"TRES"_s, u"Servicio"_s, u"P1"_s);
    Abrir();
    EXPECT_EQ(ventana->CodigoCargado, u"P3"_s);
    EXPECT_EQ(ventana->TextoDato(1), u"TRES"_s);
    // The first column holds the barcode in view: no load.
    Tabla()->setCurrentIndex(Modelo().index(2, 0));
    EXPECT_EQ(ventana->CodigoCargado, u"P3"_s);
    Tabla()->setCurrentIndex(Modelo().index(1, 1));
    EXPECT_EQ(ventana->CodigoCargado, u"P2"_s);
    EXPECT_EQ(ventana->TextoDato(0), u"7502"_s);
    EXPECT_EQ(ventana->TextoDato(8), u"15"_s);
    // The arrows move the focus out of the list and leave its row.
    Tabla()->setFocus();
    Tecla(Qt::Key_Down);
    EXPECT_NE(QApplication::focusWidget(), Tabla());
    Tabla()->setFocus();
    Tecla(Qt::Key_Up);
    EXPECT_NE(QApplication::focusWidget(), Tabla());
    EXPECT_EQ(Tabla()->currentIndex().row(), 1);
    EXPECT_EQ(ventana->CodigoCargado, u"P2"_s);
}

// Enter steps through seven sections and Shift+Enter goes back, both wrapping between 7 and 1.
// There are only five tabs, so sections 6 and 7 leave the shown tab as it is, and section 7 leaves
// the focus where it was too.
TEST_F(FrmProductosTest, EnterRecorreLasSeccionesYLlegaAlCampoQueSeEscribe)
{
    Producto(u"P1"_s, u"UNO"_s);
    Producto(u"P2"_s, u"DOS"_s);
    Abrir();
    Tabla()->setFocus();
    const struct
    {
        Qt::KeyboardModifiers mods;
        int seccion;
        int tab; // shown tab, 1 to 5
        QWidget* foco;
    } pasos[] = {
        {{}, 2, 2, ventana->Dato[7]},
        {{}, 3, 3, ventana->CmbGrupo},
        {{}, 4, 4, ventana->Dato[4]},
        {{}, 5, 5, ventana->Dato[21]},
        {{}, 6, 5, ventana->CmbImagen},
        {{}, 7, 5, ventana->CmbImagen},
        {{}, 1, 1, ventana->CmbCodigo},
        {Qt::ShiftModifier, 7, 1, ventana->CmbCodigo},
        {Qt::ShiftModifier, 6, 1, ventana->CmbImagen},
        {Qt::ShiftModifier, 5, 5, ventana->Dato[21]},
    };
    // Each step starts from the section, tab and focus left by the one before. That is why
    // sections 7 and 6 appear with tab 5 on the way forward and with tab 1 on the way back.
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.seccion);
        Tecla(Qt::Key_Return, paso.mods);
        EXPECT_EQ(ventana->SeccionActual, paso.seccion);
        EXPECT_EQ(ventana->TabStrip2->currentIndex(), paso.tab - 1);
        for (int tab = 1; tab <= 5; ++tab)
            EXPECT_EQ(ventana->Frame1[tab]->isEnabled(), tab == paso.tab);
        // A combo box may hold the focus through its inner line edit, so a focused descendant
        // counts as well.
        EXPECT_TRUE(paso.foco->hasFocus() || paso.foco->isAncestorOf(QApplication::focusWidget()));
    }

    // Typing in the name, Enter reaches the field and the section stays.
    ventana->TabStrip2->setCurrentIndex(0);
    auto* nombre = static_cast<QPlainTextEdit*>(ventana->Dato[1]);
    nombre->setFocus();
    QTest::keyClicks(nombre, u"AB"_s);
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_TRUE(nombre->toPlainText().contains(u'\n'));
    // Section 5 is left over from the last step of the table. Neither switching the tab directly
    // nor an Enter typed into the name changes it.
    EXPECT_EQ(ventana->SeccionActual, 5);

    // Enter in the code box loads the typed product and ends the typing.
    ventana->CmbCodigo->setFocus();
    // Selecting the old code first makes the typed one replace it and not join it.
    ventana->CmbCodigo->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u"P1"_s);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(ventana->CodigoCargado, u"P1"_s);
    EXPECT_EQ(ventana->TextoDato(1), u"UNO"_s);
    EXPECT_FALSE(ventana->EscribiendoDato());
    EXPECT_EQ(ventana->SeccionActual, 5);
    // The typing ended with the load, so this Enter moves on again, from section 5 to 6.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(ventana->SeccionActual, 6);
}

// The highest code is loaded at first activation, and clearing proposes the one after it, carrying
// within the same width: A0099 gives A0100.
TEST_F(FrmProductosTest, LaPrimeraActivacionCargaElCodigoMayorYBorrarProponeElSiguiente)
{
    Producto(u"A0001"_s, u"UNO"_s);
    Producto(u"A0099"_s, u"NOVENTA Y NUEVE"_s);
    Abrir();
    EXPECT_EQ(ventana->CodigoCargado, u"A0099"_s);
    EXPECT_EQ(ventana->CmbCodigo->currentText(), u"A0099"_s);
    EXPECT_EQ(ventana->TextoDato(1), u"NOVENTA Y NUEVE"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Articulos: 2"_s);

    ventana->Borrar_datos();
    EXPECT_EQ(ventana->CmbCodigo->currentText(), u"A0100"_s);
    EXPECT_TRUE(ventana->CodigoCargado.isEmpty());
    // Most cleared numbers become zero with the decimals set in SetUp, but fields 4 and 25 start
    // at one.
    const struct
    {
        int indice;
        const char* texto;
    } campos[] = {{0, ""},       {1, ""},      {2, "0.000"}, {3, "0.000"}, {4, "1.000"},
                  {5, "0.00"},   {7, "0.00"},  {8, "0.0"},   {15, "0.00"}, {19, "0.0"},
                  {20, "0.000"}, {21, "0.00"}, {22, "0.00"}, {25, "1.000"}};
    for (const auto& campo : campos) {
        SCOPED_TRACE(campo.indice);
        EXPECT_EQ(ventana->TextoDato(campo.indice).toStdString(), campo.texto);
    }
    EXPECT_EQ(ventana->TxtOtorgar[0]->text(), u"0.000"_s);
    EXPECT_EQ(ventana->CmbOfertado->currentText(), u"No"_s);
    EXPECT_EQ(ventana->CmbCategoria->currentText(), u"Producto"_s);

    // A code no product has leaves the view cleared, the typed code in its box.
    ventana->CmbCodigo->setEditText(u"NOHAY"_s);
    ventana->CmbCodigo_Enter();
    EXPECT_TRUE(ventana->CodigoCargado.isEmpty());
    EXPECT_EQ(ventana->CmbCodigo->currentText(), u"NOHAY"_s);
    EXPECT_EQ(ventana->TextoDato(1), QString());

    // The old window goes before the table is emptied, so the next one meets no products at its
    // first activation. With no highest code to count from, the code box stays empty, while the
    // other fields still get their cleared values.
    ventana.reset();
    Sembrar(c, {u"DELETE FROM producto"_s});
    Abrir();
    EXPECT_TRUE(ventana->CodigoCargado.isEmpty());
    EXPECT_EQ(ventana->CmbCodigo->currentText(), QString());
    EXPECT_EQ(ventana->TextoDato(4), u"1.000"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Articulos: 0"_s);
}

TEST_F(FrmProductosTest, LaCategoriaFiltraYLasClasificacionesTienenTope)
{
    Producto(u"P1"_s, u"UNO"_s);
    Producto(u"P2"_s, u"DOS"_s, u"Insumo"_s);
    Producto(u"P3"_s, u"TRES"_s, u"Insumo"_s);
    // This row has an empty group, which sorts before GRUPO 001 and so takes one of the 500 places
    // read.
    QStringList grupos{u"('G000', 'CON GRUPO VACIO', '')"_s};
    for (int i = 1; i <= 600; ++i)
        grupos.append(
            u"('G%1', 'X', 'GRUPO %2')"_s.arg(i, 3, 10, QChar(u'0')).arg(i, 3, 10, QChar(u'0')));
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, Nombre_producto, Grupo_producto) "
             "VALUES "_s
             + grupos.join(u", "_s)});
    Abrir();
    // There are 600 named groups besides the empty one. The limit applies before the empty value
    // is dropped, leaving 499 entries that begin at GRUPO 001.
    EXPECT_EQ(ventana->CmbGrupo->count(), 499); // 500 values, the empty one left out
    EXPECT_EQ(ventana->CmbGrupo->findText(QString()), -1);
    EXPECT_EQ(ventana->CmbGrupo->itemText(0), u"GRUPO 001"_s);
    EXPECT_EQ(ventana->CmbCategoria->count(), 7);

    ventana->TabStrip2->setCurrentIndex(2);
    ventana->CmbCategoria->setFocus();
    // A widget in a disabled frame cannot take the focus, so the tab has to be switched first.
    // Without the focus here the Enter below would go to another widget and the filter check would
    // mean nothing.
    ASSERT_TRUE(ventana->CmbCategoria->hasFocus());
    ventana->CmbCategoria->setCurrentIndex(ventana->CmbCategoria->findText(u"Insumo"_s));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Columna(0), (std::vector<std::string>{"P3", "P2"}));
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Articulos: 2"_s);
    EXPECT_FALSE(ventana->EscribiendoDato());
}

// Configured columns follow the three fixed ones, and an alias becomes the heading. A setting that
// cannot be used costs only those extra columns: the list still loads, after one message.
TEST_F(FrmProductosTest, CamposProductosSoloAceptaUnaListaDeColumnas)
{
    Producto(u"P1"_s, u"UNO"_s);
    Campos(u"Grupo_producto,Tipo_producto AS T"_s);
    Abrir();
    EXPECT_EQ(Encabezados(),
              (std::vector<std::string>{"Codigo", "Nombre", "Exist", "Grupo_producto", "T"}));
    ventana.reset();

    Campos(u"1);DROP TABLE x;--"_s);
    // The table named in the setting really exists, so the count near the end of this part can
    // show that it survived.
    Sembrar(c, {u"CREATE TABLE x (a INT)"_s});
    // The answer is scripted before opening, because the message appears while the window opens.
    DialogosGuionados guion{Respuesta::Aceptar};
    Abrir();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, TextoCamposProductosInvalido);
    EXPECT_EQ(Encabezados(), (std::vector<std::string>{"Codigo", "Nombre", "Exist"}));
    EXPECT_EQ(Columna(0), std::vector<std::string>{"P1"});
    // Once per window, not at every new query.
    ventana->TabStrip2->setCurrentIndex(2);
    ventana->CmbCategoria->setFocus();
    // Enter in the category box queries the list again with the same bad setting; the number of
    // dialogs seen must remain one.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Columna(0), std::vector<std::string>{"P1"});
    EXPECT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM x"_s), std::vector<std::string>{"0"});
    ventana.reset();

    // Well-formed names that are no columns: the same message and the fixed columns.
    Campos(u"Grupo_producto,NoEsColumna"_s);
    // Forgets the dialogs seen so far, so the count starts again for the next window, which needs
    // an answer of its own.
    guion.Limpiar();
    guion.Responder(Respuesta::Aceptar);
    Abrir();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, TextoCamposProductosInvalido);
    EXPECT_EQ(Encabezados(), (std::vector<std::string>{"Codigo", "Nombre", "Exist"}));
    EXPECT_EQ(Columna(0), std::vector<std::string>{"P1"});
    ventana.reset();

    // Without the setting the list shows the fixed columns, and no message.
    Sembrar(c, {u"DELETE FROM dato WHERE Dato='CamposProductos'"_s});
    CargarDatos();
    guion.Limpiar();
    // No answer is scripted this time, as no message is expected.
    Abrir();
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Encabezados(), (std::vector<std::string>{"Codigo", "Nombre", "Exist"}));
}

// Three outcomes are told apart: an empty setting gives an empty list, a malformed one gives
// nullopt, and a good one gives its columns. Without cost permission P1, last cost and average
// cost are dropped, whatever the letter case or alias, while P5 stays. Spaces after commas are
// trimmed; parentheses and backquotes make the whole setting invalid.
TEST_F(FrmProductosTest, CamposDelCatalogo)
{
    const struct
    {
        const char* valor;
        bool costos;
        std::optional<QStringList> esperado;
    } casos[] = {
        {"", true, QStringList{}},
        {"P1_producto AS Precio1,P5_producto AS Precio5", true,
         QStringList{u"P1_producto AS Precio1"_s, u"P5_producto AS Precio5"_s}},
        {"P1_producto AS Precio1,P5_producto AS Precio5", false,
         QStringList{u"P5_producto AS Precio5"_s}},
        {"ultimo_costo_producto, Costo_promedio_producto AS C, Grupo_producto", false,
         QStringList{u"Grupo_producto"_s}},
        {"Grupo_producto,Tipo_producto AS T", false,
         QStringList{u"Grupo_producto"_s, u"Tipo_producto AS T"_s}},
        {"1);DROP TABLE x;--", true, std::nullopt},
        {"Grupo_producto AS `x`", true, std::nullopt},
        {"SLEEP(5)", false, std::nullopt},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        EXPECT_EQ(CamposCatalogo(QString::fromUtf8(caso.valor), caso.costos), caso.esperado);
    }
}

TEST_F(FrmProductosTest, SinCostosNiSegundaExistenciaNoSeVen)
{
    Producto(u"P1"_s, u"UNO"_s);
    Campos(u"P1_producto AS Precio1,P5_producto AS Precio5"_s);
    const struct
    {
        quint8 costos;
        quint8 existencias;
        std::vector<std::string> columnas;
        const char* exist;
    } casos[] = {
        {0, 0, {"Codigo", "Nombre", "Exist", "Precio5"}, "7"},
        {1, 1, {"Codigo", "Nombre", "Exist", "Precio1", "Precio5"}, "3"},
        {1, 2, {"Codigo", "Nombre", "Exist", "Precio1", "Precio5"}, "10"},
    };
    // The permissions are changed before each opening and the window is destroyed at the end of
    // the pass, so every case is checked on a window built under its own user.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.exist);
        *modModulo::UsuarioActual = Usuario(caso.costos, caso.existencias);
        Abrir();
        EXPECT_EQ(Encabezados(), caso.columnas);
        EXPECT_EQ(Columna(2), std::vector<std::string>{caso.exist});
        EXPECT_EQ(ventana->Dato[3]->isHidden(), caso.existencias == 0);
        EXPECT_EQ(ventana->EtiquetaDato[3]->isHidden(), caso.existencias == 0);
        for (const auto& [indice, texto] :
             {std::pair{7, u"12.5"_s}, {21, u"12.5"_s}, {22, u"11.25"_s}}) {
            auto* caja = static_cast<QLineEdit*>(ventana->Dato[indice]);
            EXPECT_EQ(caja->text(), texto);
            // The field keeps its real text and only the display is masked, one zero for each
            // character: 12.5 appears as 0000 and 11.25 as 00000.
            EXPECT_EQ(caja->displayText(), caso.costos ? texto : QString(texto.size(), u'0'));
        }
        ventana.reset();
    }
}

// Every frame caption and tab reads whole; with KORVATEL_CAPTURAS set the window is also kept
// as a PNG there for a person to look at.
TEST_F(FrmProductosTest, LosTitulosYLasPestanasSeLeenEnteros)
{
    Producto(u"P1"_s, u"UNO"_s);
    Abrir();
    ventana->resize(1035, 700);
    // Lets the pending resize and layout events run, as the geometry read below would otherwise be
    // out of date.
    QApplication::processEvents();
    for (int tab = 1; tab <= 5; ++tab) {
        ventana->TabStrip2->setCurrentIndex(tab - 1);
        QApplication::processEvents();
        for (QGroupBox* marco : {ventana->Frame1[tab], ventana->Frame1[6], ventana->Frame1[0]}) {
            SCOPED_TRACE(marco->title().toStdString());
            // Rebuilds the option a group box hands to its style, so the style itself says where
            // the title is drawn with the current font. A title too long for its frame then gives
            // a rectangle that reaches past the edge.
            QStyleOptionGroupBox opcion;
            opcion.initFrom(marco);
            opcion.text = marco->title();
            opcion.textAlignment = marco->alignment();
            opcion.lineWidth = 1;
            opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect titulo = marco->style()->subControlRect(QStyle::CC_GroupBox, &opcion,
                                                                QStyle::SC_GroupBoxLabel, marco);
            EXPECT_TRUE(marco->rect().contains(titulo))
                << titulo.right() << " beyond " << marco->rect().right();
        }
        // The strip's tabs stand inside the strip, none clipped by its end.
        QTabBar* pestanas = ventana->TabStrip2;
        const QRect ultima = pestanas->tabRect(pestanas->count() - 1);
        // QRect::right() is the last pixel inside the rectangle, hence the minus one: in a strip
        // 300 wide the last tab may end at 299. Checking the last tab is enough, as the others
        // stand before it.
        EXPECT_LE(ultima.right(), pestanas->width() - 1);
    }
    ventana->TabStrip2->setCurrentIndex(0);
    QApplication::processEvents();
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    // An unset variable reads as an empty string and no picture is written. When it is set, the
    // folder must exist, since a failed save fails the test.
    if (!carpeta.isEmpty()) {
        EXPECT_TRUE(ventana->grab().toImage().save(carpeta + u"/FrmProductos.png"_s));
    }
}

} // namespace
