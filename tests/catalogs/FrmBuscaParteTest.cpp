/*
 * Drives the customer and supplier search dialog through its real widgets: listing, filtering,
 * choosing, column widths and copying. Opening the dialog blocks, so EnDialogo first queues the
 * steps on a zero timer and they run inside the dialog's event loop. The answer comes back through
 * the modModulo globals: EstadoDialogo is 1 when a row was chosen, and ParametroDialogo1 and
 * ParametroDialogo2 then hold its code and name. Tests read these globals both while the dialog is
 * open and after it closes. The last test reaches the same dialog through a document's search
 * command.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/FrmBuscaParte.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/ResaltarFoco.h"
#include "documents/FrmDocumentos.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Gives each test a fresh test database and session, with the customer and supplier tables
// emptied, plus helpers that act on the dialog as a user would. In the helpers rows count from 0
// and columns from 1, so column 1 is the code and column 2 the name.
class FrmBuscaParteTest : public ::testing::Test
{
protected:
    // Declared first because the connection and the session are both built from it. Members are
    // destroyed in reverse order, so it also outlives them.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};

    void SetUp() override
    {
        Sembrar(c, {u"DELETE FROM cliente"_s, u"DELETE FROM proveedor"_s});
        CargarDatos();
        RegistrarVentanasCatalogos();
        Registro registro;
        // Widths are saved when a dialog closes and read at the next opening, so leftovers of
        // another test would replace the defaults expected here. Col0 is the row number header,
        // Col1 to Col5 the five columns.
        for (const QString& seccion : {u"AnchoCol_BCL"_s, u"AnchoCol_BPV"_s})
            for (int i = 0; i < 6; ++i)
                registro.DeleteSetting(seccion, u"Col%1"_s.arg(i));
    }

    // 57 customers named "Cliente NN" and three Lopez, in another order than their codes.
    void Sesenta()
    {
        QStringList filas;
        // The first arg fills both %1 places and the second fills %2. With i = 1 the row is C001,
        // Cliente 57, Calle 001; with i = 57 it is C057, Cliente 01, Calle 057. Codes rise while
        // names fall, so a listing shows which of the two it follows.
        for (int i = 1; i <= 57; ++i)
            filas.append(
                u"('C%1', 'Cliente %2', 'Calle %1', 'Puebla', 'V1')"_s.arg(i, 3, 10, QChar(u'0'))
                    .arg(58 - i, 2, 10, QChar(u'0')));
        filas.append(u"('L1', 'Zoila Lopez', 'Sur 1', 'Toluca', 'V2')"_s);
        filas.append(u"('L2', 'Beto Lopez', 'Sur 2', 'Toluca', 'V2')"_s);
        filas.append(u"('L3', 'Ana Lopez', 'Sur 3', 'Puebla', 'V3')"_s);
        // Sixty rows in all, ten more than the dialog lists at opening.
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Ciudad, "
                 "Vendedor) VALUES "_s
                 + filas.join(u", "_s)});
    }

    // Opens the dialog by name as a caller does, runs `pasos` once it shows and returns when
    // it is closed; a dialog the steps leave open fails the test.
    void EnDialogo(const QString& nombre, const std::function<void(FrmBuscaParte&)>& pasos)
    {
        // Stays false when the timer finds no dialog and returns early, so a test whose steps were
        // skipped cannot pass.
        bool corrido = false;
        // Queued before Abrir, which does not return until the dialog closes; the timer fires from
        // the event loop running meanwhile. Capturing by reference works because these locals are
        // still alive while Abrir waits.
        QTimer::singleShot(0, [&] {
            FrmBuscaParte* dialogo = FrmBuscaParte::Abierto();
            if (!dialogo || !dialogo->isVisible()) {
                ADD_FAILURE() << "the dialog did not show";
                return;
            }
            EXPECT_TRUE(ActivarVentana(*dialogo));
            QApplication::processEvents();
            pasos(*dialogo);
            corrido = true;
            // Abierto() is asked first, so the pointer is used only while a dialog is still
            // registered as open.
            if (FrmBuscaParte::Abierto() && dialogo->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                // Ends the dialog so that Abrir returns; otherwise the test would hang instead of
                // failing.
                dialogo->done(0);
            }
        });
        ASSERT_TRUE(RegistroVentanas::Abrir(nombre));
        EXPECT_TRUE(corrido);
        EXPECT_EQ(FrmBuscaParte::Abierto(), nullptr); // each showing is a fresh dialog
    }

    void EnClientes(const std::function<void(FrmBuscaParte&)>& pasos)
    {
        EnDialogo(u"FrmBuscaCliente"_s, pasos);
    }

    // Reads the displayed text of a whole column, top to bottom. The model counts columns from 0,
    // hence the columna - 1.
    static std::vector<std::string> Columna(FrmBuscaParte& d, int columna)
    {
        std::vector<std::string> textos;
        const ModeloGrilla& modelo = d.Grid->Modelo();
        for (int f = 0; f < modelo.rowCount(); ++f)
            textos.push_back(modelo.data(modelo.index(f, columna - 1), Qt::DisplayRole)
                                 .toString()
                                 .toStdString());
        return textos;
    }

    // Selecting everything first makes the typed text replace the old filter. Taking the focus
    // also makes the box that had it lose it, and leaving a box with a filter in it runs the
    // listing.
    static void Escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus(Qt::MouseFocusReason);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }

    // The events are processed after the key so that queued work, such as a focus change, is done
    // before the caller checks anything.
    static void Tecla(QWidget* control, Qt::Key tecla)
    {
        QTest::keyClick(control, tecla);
        QApplication::processEvents();
    }

    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // table itself. With ShiftModifier the click extends the selection from the current cell.
    static void Clic(FrmBuscaParte& d, int fila, int columna,
                     Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        QTableView* tabla = d.Grid->Tabla();
        const QRect celda = tabla->visualRect(d.Grid->Modelo().index(fila, columna - 1));
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, teclas, celda.center());
        QApplication::processEvents();
    }
};

TEST_F(FrmBuscaParteTest, AlAbrirCincuentaSinOrden)
{
    Sesenta();
    // Stale values from an earlier dialog; opening with rows to list must replace them with 0 and
    // an empty text.
    modModulo::EstadoDialogo = 42;
    modModulo::ParametroDialogo1 = u"viejo"_s;
    EnClientes([&](FrmBuscaParte& d) {
        EXPECT_EQ(d.windowTitle(), u"Busqueda De Clientes"_s);
        EXPECT_EQ(d.Frame1->title(), u"Especificación del Cliente"_s);
        EXPECT_EQ(d.LblCampo[3]->text(), u"Vendedor:"_s);
        // Sixty customers exist, so this proves the limit of 50. The vertical header then numbers
        // the rows shown from 1 to 50.
        ASSERT_EQ(d.Grid->Modelo().rowCount(), 50);
        for (int f = 0; f < 50; ++f)
            EXPECT_EQ(d.Grid->Modelo().headerData(f, Qt::Vertical, Qt::DisplayRole).toInt(), f + 1);
        std::vector<std::string> encabezados;
        for (int i = 0; i < 5; ++i)
            encabezados.push_back(d.Grid->Modelo()
                                      .headerData(i, Qt::Horizontal, Qt::DisplayRole)
                                      .toString()
                                      .toStdString());
        EXPECT_EQ(
            encabezados,
            (std::vector<std::string>{"Código", "Nombre", "Domicilio", "Ciudad", "Vendedor"}));
        EXPECT_EQ(d.Grid->Configuracion().tituloNumeros, u"No."_s);
        // The server's order (the key's here), not the names'.
        EXPECT_EQ(Columna(d, 1).front(), "C001");
        // Row C001 carries the name numbered 58 - 1 = 57. A listing sorted by name would start
        // with Ana Lopez instead.
        EXPECT_EQ(Columna(d, 2).front(), "Cliente 57");
        EXPECT_EQ(Columna(d, 3).front(), "Calle 001");
        EXPECT_EQ(Columna(d, 5).front(), "V1");
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        EXPECT_EQ(modModulo::ParametroDialogo1, QString());
        EXPECT_EQ(QApplication::focusWidget(), d.Dato[0]);
        EXPECT_EQ(d.Dato[0]->palette().color(QPalette::Base), QColor::fromRgb(ColorFoco));
        // Escape closes the dialog with nothing chosen, which leaves EstadoDialogo at 0.
        Tecla(d.Dato[0], Qt::Key_Escape);
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
}

// The first Enter, in the filter box, lists the matches by name, moves the focus to the grid and
// chooses its first row at once: Ana Lopez, code L3, although L1 was inserted first. The second
// Enter, in the grid, only has to close the dialog with that choice.
TEST_F(FrmBuscaParteTest, EnterEligeElPrimeroYOtroEnterCierra)
{
    Sesenta();
    EnClientes([&](FrmBuscaParte& d) {
        Escribir(d.Dato[0], u"Lopez"_s);
        Tecla(d.Dato[0], Qt::Key_Return);
        EXPECT_EQ(Columna(d, 2),
                  (std::vector<std::string>{"Ana Lopez", "Beto Lopez", "Zoila Lopez"}));
        EXPECT_EQ(QApplication::focusWidget(), d.Grid->Tabla());
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"L3"_s);
        EXPECT_EQ(modModulo::ParametroDialogo2, u"Ana Lopez"_s);
        EXPECT_EQ(d.CeldaResaltada(), d.Grid->Modelo().index(0, 0));
        Tecla(d.Grid->Tabla(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"L3"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"Ana Lopez"_s);
}

TEST_F(FrmBuscaParteTest, AceptarTomaLaUnicaFilaONada)
{
    Sesenta();
    // Three listed by leaving the box for the button, none chosen since.
    EnClientes([&](FrmBuscaParte& d) {
        Escribir(d.Dato[0], u"Lopez"_s);
        // A real mouse click, not click(), because it moves the focus to the button. Leaving the
        // box is what lists the three Lopez rows; since no row is highlighted and there is more
        // than one, accepting chooses nothing.
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        QApplication::processEvents();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    // One match; two boxes narrow with AND.
    EnClientes([&](FrmBuscaParte& d) {
        Escribir(d.Dato[0], u"Lopez"_s);
        // Of the three Lopez only Ana lives in Puebla, so a single row is left and Aceptar takes
        // it without a highlight. The lower case text also shows that the filter ignores case.
        Escribir(d.Dato[2], u"puebla"_s);
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
        QApplication::processEvents();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"L3"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"Ana Lopez"_s);
}

TEST_F(FrmBuscaParteTest, UnFiltroSinCoincidenciasNoCambiaNada)
{
    Sesenta();
    EnClientes([&](FrmBuscaParte& d) {
        Escribir(d.Dato[0], u"Lopez"_s);
        Tecla(d.Dato[0], Qt::Key_Return);
        // Row 1 of the list sorted by name is Beto Lopez, so the choice moves from L3 to L2.
        Clic(d, 1, 2);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"L2"_s);
        // The name box still holds Lopez, and no row meets both filters. The previous three rows
        // and the choice of L2 have to survive the failed search.
        Escribir(d.Dato[1], u"no existe"_s);
        Tecla(d.Dato[1], Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Columna(d, 1), (std::vector<std::string>{"L3", "L2", "L1"}));
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"L2"_s);
        // The focus goes to the first box, even though the filter that found nothing was typed in
        // the second.
        EXPECT_EQ(QApplication::focusWidget(), d.Dato[0]);
        // Emptied and left: no listing.
        d.Dato[1]->clear();
        d.Dato[0]->clear();
        Tecla(d.Dato[0], Qt::Key_Tab);
        // Had leaving an empty box run a listing, there would be 50 rows here instead of the three
        // from before.
        EXPECT_EQ(Columna(d, 1).size(), 3u);
        // The close box keeps the choice, even from a box holding a filter not yet run.
        Escribir(d.Dato[2], u"Toluca"_s);
        d.close();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"L2"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"Beto Lopez"_s);
}

// In this dialog % and _ typed by the user work as SQL wildcards, while a quote is taken
// literally. The product search treats the same signs as plain text.
TEST_F(FrmBuscaParteTest, DobleClicYComodines)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
             "('A1', 'O''Brien'), ('A2', 'Al 50% menos'), ('A3', 'Al 500 menos'), "
             "('A4', 'Ana_Maria'), ('A5', 'AnaXMaria')"_s});
    // The text 50%menos finds both "50% menos" and "500 menos", since % stands for whatever lies
    // between. In Ana_Maria the _ stands for one character, so it matches both X and _. An empty
    // list of codes marks a filter that finds nothing.
    const struct
    {
        QString filtro;
        std::vector<std::string> codigos;
    } casos[] = {
        {u"O'Brien"_s, {"A1"}},
        {u"50%menos"_s, {"A2", "A3"}},
        {u"Ana_Maria"_s, {"A5", "A4"}}, // by name: X sorts before _
        {u"Al!"_s, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.filtro.toStdString());
        EnClientes([&](FrmBuscaParte& d) {
            Escribir(d.Dato[0], caso.filtro);
            Tecla(d.Dato[0], Qt::Key_Tab);
            // A filter without matches keeps the opening list, which here is all five customers.
            if (caso.codigos.empty())
                EXPECT_EQ(Columna(d, 1).size(), 5u);
            else
                EXPECT_EQ(Columna(d, 1), caso.codigos);
            d.CmdCancelar->click();
        });
        // Tab lists the matches but does not choose one, unlike Enter, so cancelling leaves no
        // answer.
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
    }
    EnClientes([&](FrmBuscaParte& d) {
        Escribir(d.Dato[0], u"O'Brien"_s);
        Tecla(d.Dato[0], Qt::Key_Tab);
        const QRect celda = d.Grid->Tabla()->visualRect(d.Grid->Modelo().index(0, 1));
        // A double-click's first press comes as a press.
        QTest::mousePress(d.Grid->Tabla()->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseRelease(d.Grid->Tabla()->viewport(), Qt::LeftButton, {}, celda.center());
        // The double-click both chooses the row and closes the dialog; if it did not close,
        // EnDialogo would report it as left open.
        QTest::mouseDClick(d.Grid->Tabla()->viewport(), Qt::LeftButton, {}, celda.center());
        QApplication::processEvents();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"O'Brien"_s);
}

// With the customer table empty the opening leaves EstadoDialogo as the caller set it, here 27.
// Enter in the empty grid neither chooses nor closes, and Aceptar then turns the value to 0.
TEST_F(FrmBuscaParteTest, SinFilasNadaSeElige)
{
    modModulo::EstadoDialogo = 27;
    EnClientes([&](FrmBuscaParte& d) {
        EXPECT_EQ(modModulo::EstadoDialogo, 27);
        d.Grid->Tabla()->setFocus();
        Tecla(d.Grid->Tabla(), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        d.CmdAceptar->click();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
}

TEST_F(FrmBuscaParteTest, LosAnchosVuelvenEnLaSiguienteApertura)
{
    Sesenta();
    // Saved before the first opening, so the dialog has to cope with a width it cannot read as a
    // number.
    Registro().SaveSetting(u"AnchoCol_BCL"_s, u"Col3"_s, u"ancho"_s);
    double inicial = 0;
    EnClientes([&](FrmBuscaParte& d) {
        // The registry names count from 1 for the columns, the grid from 0: Col3 is grid column 2.
        // The subtraction is written out to keep the registry number visible.
        inicial = d.Grid->AnchoColumna(3 - 1);
        d.Grid->PonerAnchoColumna(2 - 1, 2400);
        d.Grid->PonerAnchoColumna(5 - 1, 1500);
        // Cancelling discards the choice but still saves the widths.
        d.CmdCancelar->click();
    });
    EXPECT_EQ(inicial, 2000); // a width that is no number keeps the default
    Registro registro;
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_BCL"_s, u"Col2"_s), u"2400"_s);
    // Col0 was deleted in SetUp, so 450 is the default width of the number header, written on
    // closing along with the columns.
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_BCL"_s, u"Col0"_s), u"450"_s);
    registro.SaveSetting(u"AnchoCol_BCL"_s, u"Col0"_s, u"600"_s);
    EnClientes([&](FrmBuscaParte& d) {
        EXPECT_EQ(d.Grid->AnchoColumna(2 - 1), 2400);
        EXPECT_EQ(d.Grid->AnchoColumna(5 - 1), 1500);
        // A twip is 1/1440 inch, so at 96 pixels per inch 15 twips make a pixel and 600 / 15 = 40.
        EXPECT_EQ(d.Grid->Tabla()->verticalHeader()->width(), 40); // 600 twips
        d.close();
    });
    // The supplier's widths are its own.
    EnDialogo(u"FrmBuscaProveedor"_s, [&](FrmBuscaParte& d) {
        // Still the supplier's default, not the 2400 just saved for the customers, because each
        // dialog keeps its widths in a registry section of its own.
        EXPECT_EQ(d.Grid->AnchoColumna(2 - 1), 3000);
        d.close();
    });
}

TEST_F(FrmBuscaParteTest, ElProveedorMuestraCalleYNumero)
{
    Sembrar(c,
            {u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, Calle_proveedor, "
             "Num_proveedor, Ciudad_proveedor, Agente_proveedor) VALUES "
             "('P1', 'ACME', NULL, 15, 'Toluca', 'Pepe'), "
             "('P2', 'Bolsas SA', 'Norte', 7, 'Puebla', 'Juan')"_s});
    EnDialogo(u"FrmBuscaProveedor"_s, [&](FrmBuscaParte& d) {
        EXPECT_EQ(d.windowTitle(), u"Busqueda De Proveedores"_s);
        EXPECT_EQ(d.Frame1->title(), u"Especificación del Proveedor"_s);
        EXPECT_EQ(d.LblCampo[3]->text(), u"Agente:"_s);
        EXPECT_EQ(d.Grid->Modelo().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
                  u"Agente"_s);
        // The third column joins street and number with " # ". P1 has a NULL street, which counts
        // as empty text instead of blanking the whole cell, so " # 15" remains.
        EXPECT_EQ(Columna(d, 3), (std::vector<std::string>{" # 15", "Norte # 7"}));
        // The address filter reads the street alone; the agent's box its own column.
        Escribir(d.Dato[3], u"jua"_s);
        // Only Juan, the agent of P2, contains "jua". Enter also highlights that row, so the next
        // Enter in the grid accepts it.
        Tecla(d.Dato[3], Qt::Key_Return);
        EXPECT_EQ(Columna(d, 1), std::vector<std::string>{"P2"});
        Tecla(d.Grid->Tabla(), Qt::Key_Return);
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"P2"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"Bolsas SA"_s);
}

TEST_F(FrmBuscaParteTest, CopiaDeLaCeldaActualALaEsquina)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
             "('C001', 'Ana'), ('C002', 'Beto')"_s});
    EnClientes([&](FrmBuscaParte& d) {
        QClipboard* portapapeles = QApplication::clipboard();
        Clic(d, 0, 1);
        // Each copied cell is followed by a tab and each row by a carriage return, the last ones
        // included.
        EXPECT_EQ(portapapeles->text(), u"C001\t\r"_s);
        // The shift-click makes a block from row 0, column 1 to row 1, column 2, so two rows of
        // two cells are copied.
        Clic(d, 1, 2, Qt::ShiftModifier);
        EXPECT_EQ(portapapeles->text(), u"C001\tAna\t\rC002\tBeto\t\r"_s);
        d.close();
    });
}

TEST_F(FrmBuscaParteTest, LaBusquedaDelDocumentoTomaCodigoONombre)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
             "('C001', 'Ana'), ('C002', 'Beto')"_s,
             u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor) VALUES "
             "('P01', 'ACME SA')"_s});
    DialogosGuionados dialogos;
    dialogos.PermitirMas();
    // Both cases filter by name, but what reaches the document differs: the invoice search box
    // receives the customer's code, the purchase one the supplier's name.
    const struct
    {
        QString tipo;
        QString filtro;
        QString buscado;
    } casos[] = {
        {u"factura"_s, u"beto"_s, u"C002"_s},
        {u"compra"_s, u"acme"_s, u"ACME SA"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString());
        const auto ventana = VentanaDocumentoDePrueba{
            .tipo = caso.tipo,
            .mostrar = MostrarVentana::Activa,
            .tamano = {1000,
                       700}}.Abrir();
        ASSERT_NE(ventana, nullptr);
        // With 0 the search command opens the customer or supplier dialog and fills TxtBuscar; the
        // product search test sets 1 to fill a line instead.
        ventana->GrillaActiva = 0;
        bool elegido = false;
        // Queued first because EjecutarComando waits for the dialog to close. The first Enter
        // lists and highlights the match, the second accepts it. If no dialog is open the ASSERT
        // leaves just this lambda, and elegido stays false for the check below.
        QTimer::singleShot(0, [&] {
            FrmBuscaParte* d = FrmBuscaParte::Abierto();
            ASSERT_NE(d, nullptr);
            ActivarVentana(*d);
            Escribir(d->Dato[0], caso.filtro);
            QTest::keyClick(d->Dato[0], Qt::Key_Return);
            QApplication::processEvents();
            QTest::keyClick(d->Grid->Tabla(), Qt::Key_Return);
            elegido = true;
        });
        ASSERT_TRUE(ventana->EjecutarComando(Comando::Busqueda));
        EXPECT_TRUE(elegido);
        EXPECT_EQ(ventana->TxtBuscar->text(), caso.buscado);
    }
}

} // namespace
