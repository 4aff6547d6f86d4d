/*
 * Drives the line grid of a document window the way a user does, with focus, typed text and
 * function keys, and checks what reaches documentoaux, the totals, the cursor and the stored
 * settings. The helpers form one path: Agregar opens the new row and hands the code to Escribir,
 * which types into the visible editor and presses Enter, and Lineas then reads the posted rows.
 * Products, prices and decimals are fixed in SetUp, so expected amounts can be worked out by hand.
 * Some effects come later, through Timer1 or queued events, so tests wait or process events before
 * they look.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/CapturaDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

using Filas_ = std::vector<std::string>;

class FrmDocumentosGrillaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two decimals for money and quantities are what make totals read "60.00" and cells
        // "1.00"; the values are global, so they are set again for each test.
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::DecPorc = 2;
        // P2 costs 50 at level 1 and 60 at level 5, so its price in a line shows which level was
        // used: new lines here come out at 60. The NoArticulos rows give the three document types
        // opened in these tests a limit of 500 lines.
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM impresion WHERE Campo='NoArticulos'"_s,
                 u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
                 "Iva_producto, Ieps_producto, P1_producto, P5_producto, Descuento_producto, "
                 "Costo_promedio_producto) VALUES "
                 "('M1', '', 'Martillo', '16', '0', 116, 100, 0, 50), "
                 "('P2', '', 'Pinza', '16', '0', 50, 60, 0, 20), "
                 "('/', '', 'Artículo libre', '0', '0', 0, 0, 0, 0)"_s,
                 u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) VALUES "
                 "('venta', 1, 'Configurar', 'NoArticulos', 500), "
                 "('cotizacion', 1, 'Configurar', 'NoArticulos', 500), "
                 "('factura', 1, 'Configurar', 'NoArticulos', 500)"_s});
        // Runs after the seeding, so anything it loads already reflects these rows.
        CargarDatos();
    }

    // The window is shown active and with a fixed size because these tests depend on keyboard
    // focus and on column widths.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo = u"venta"_s)
    {
        return VentanaDocumentoDePrueba{
            .tipo = tipo, .mostrar = MostrarVentana::Activa, .tamano = {1000, 700}}
            .Abrir();
    }

    static void Procesar()
    {
        // Handling one event may post others, such as closing an editor and then moving the
        // cursor. Several passes let such chains settle before the test looks at the result.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    /// Opens the editor of cell (`fila`, `columna`), types `texto` over what it holds and
    /// presses Enter there.
    static void Escribir(FrmDocumentos& v, int fila, int columna, const QString& texto)
    {
        const QModelIndex celda = v.DataProductos->index(fila, columna);
        v.Grilla->setFocus();
        v.Grilla->setCurrentIndex(celda);
        v.Grilla->edit(celda);
        QLineEdit* editor = Editor(v);
        // A fatal failure leaves only this helper, not the test that called it, so the message
        // names the cell to make later failures understandable.
        ASSERT_NE(editor, nullptr) << "no editor at " << fila << ", " << columna;
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        Procesar();
    }

    static QLineEdit* Editor(const FrmDocumentos& v)
    {
        // Item views create their editors as children of the viewport. A finished editor may stay
        // there hidden until it is deleted, so only a visible one counts as open.
        for (QLineEdit* caja : v.Grilla->viewport()->findChildren<QLineEdit*>())
            if (caja->isVisible())
                return caja;
        return nullptr;
    }

    /// A product typed into the new row's code cell.
    static void Agregar(FrmDocumentos& v, const QString& codigo)
    {
        // Once the new row is open it is the last one, which is why rowCount() - 1 finds it;
        // column 1 holds the code.
        v.DataProductos->AbrirFilaNueva();
        Escribir(v, v.DataProductos->rowCount() - 1, 1, codigo);
    }

    std::vector<std::string> Lineas(const FrmDocumentos& v, const QString& columnas)
    {
        // Reads the database rather than the model, so only posted changes show. The folio is
        // taken from the window at each call because it changes when a set is freed and a new one
        // begins.
        return Filas(c,
                     u"SELECT %1 FROM documentoaux WHERE FolioTabla=%2 ORDER BY Numero"_s.arg(
                         columnas, v.Modelo().FolioTabla));
    }

    static QString Celda(const FrmDocumentos& v, int fila, int columna)
    {
        return v.DataProductos->data(v.DataProductos->index(fila, columna)).toString();
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    // One script serves the whole test, so Vistos() keeps growing across windows and checks of its
    // size count from the beginning of the test.
    DialogosGuionados dialogos;
};

} // namespace

TEST_F(FrmDocumentosGrillaTest, CantidadYPrecioRecalculanLaLineaYElCursorSeQueda)
{
    // With desglose 1 the price is split from its 16 % tax: 60 / 1.16 = 51.72, two of them make
    // 103.44, the tax is 16.55 and the total 119.99, not 120, because the net price is rounded
    // first. A typed 116.00 is likewise read as tax included and becomes 100 plus 16. With
    // desglose 0 the price stays whole and the tax is 0.
    const struct
    {
        int desglose;
        int columna;
        const char* texto;
        const char* linea; // Cantidad | Precio | Importe | Iva | Total
        const char* total;
    } casos[] = {
        {0, 3, "3", "3.000000 | 60.000000 | 180.000000 | 0.000000 | 180.000000", "180.00"},
        {1, 3, "2", "2.000000 | 51.720000 | 103.440000 | 16.550000 | 119.990000", "119.99"},
        {1, 4, "116.00", "1.000000 | 100.000000 | 100.000000 | 16.000000 | 116.000000", "116.00"},
        {0, 4, "75", "1.000000 | 75.000000 | 75.000000 | 0.000000 | 75.000000", "75.00"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.desglose << " " << caso.columna);
        Registro().SaveSetting(AjusteMostrarDesglose(u"venta"_s), QString::number(caso.desglose));
        const auto v = Abrir();
        Agregar(*v, u"P2"_s);
        // Cleared once the line exists, so the 1 expected below has to come from the edit.
        v->Modelo().DocumentoModificado = 0;
        Escribir(*v, 0, caso.columna, QString::fromLatin1(caso.texto));
        EXPECT_EQ(Lineas(*v, u"Cantidad, Precio, Importe, Iva, Total"_s), (Filas_{caso.linea}));
        EXPECT_EQ(v->TxtTotales[4]->text(), QString::fromLatin1(caso.total));
        EXPECT_EQ(v->Grilla->currentIndex().row(), 0);
        EXPECT_EQ(v->Grilla->currentIndex().column(), caso.columna);
        EXPECT_EQ(v->Modelo().DocumentoModificado, 1);
        EXPECT_TRUE(dialogos.Vistos().empty());
        // Gives up the set before the next round; lines left behind could bring up a recovery
        // question, and this test expects no dialogs.
        v->LimpiarDocumento();
    }
}

// M1 sells at 100: net 86.21, less 10 % (8.62) leaves 77.59, tax 12.41, total 90. P2 has no
// discount: 51.72 plus 8.28 gives 60, which also replaces the false 999 and so proves that the
// line not being edited was recalculated.
TEST_F(FrmDocumentosGrillaTest, UnDescuentoRecalculaTodasLasLineas)
{
    Registro().SaveSetting(AjusteMostrarDesglose(u"venta"_s), u"1"_s);
    const auto v = Abrir();
    v->ChkDescuentos->setCheckState(Qt::Checked);
    v->ChkDescuento->setChecked(true);
    Agregar(*v, u"M1"_s);
    Agregar(*v, u"P2"_s);
    // A stale total on the other line: only a recalculation of the whole set mends it.
    Sembrar(c,
            {u"UPDATE documentoaux SET Total=999 WHERE FolioTabla=%1 AND Codigo='P2'"_s.arg(
                v->Modelo().FolioTabla)});
    Escribir(*v, 0, 5, u"10"_s);
    EXPECT_EQ(Lineas(*v, u"Codigo, Descuento, Descuentos, Iva, Total"_s),
              (Filas_{"M1 | 10.000000 | 8.620000 | 12.410000 | 90.000000",
                      "P2 | 0.000000 | 0.000000 | 8.280000 | 60.000000"}));
    EXPECT_EQ(v->Grilla->currentIndex().row(), 0);
    EXPECT_EQ(v->Grilla->currentIndex().column(), 5);
}

// Whether a description can be edited depends on both the line and the cursor: the cell is open
// only in the "/" line and only while it is the current one. Flags are therefore checked after
// each move.
TEST_F(FrmDocumentosGrillaTest, LaDescripcionSoloSeEscribeEnLaLineaLibre)
{
    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    Agregar(*v, u"/"_s);
    ASSERT_EQ(Lineas(*v, u"Codigo"_s), (Filas_{"P2", "/"}));
    // Adding "/" leaves the cursor in its description, open for typing.
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(1, 2));
    EXPECT_TRUE(v->DataProductos->flags(v->DataProductos->index(1, 2)) & Qt::ItemIsEditable);

    Escribir(*v, 1, 2, u"Tornillo especial"_s);
    EXPECT_EQ(Lineas(*v, u"Descripcion"_s), (Filas_{"Pinza", "Tornillo especial"}));
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(1, 2));

    // Leaving the cell locks it again.
    v->Grilla->setCurrentIndex(v->DataProductos->index(1, 3));
    EXPECT_FALSE(v->DataProductos->flags(v->DataProductos->index(1, 2)) & Qt::ItemIsEditable);

    // A product's description takes no typing.
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 2));
    EXPECT_FALSE(v->DataProductos->flags(v->DataProductos->index(0, 2)) & Qt::ItemIsEditable);
    // Qt opens no editor for an item without the editable flag, so even a direct request must
    // leave none visible.
    v->Grilla->edit(v->DataProductos->index(0, 2));
    EXPECT_EQ(Editor(*v), nullptr);
    EXPECT_EQ(Lineas(*v, u"Descripcion"_s), (Filas_{"Pinza", "Tornillo especial"}));
}

// Follows a set from two lines to none. While a line remains the folio is kept; with the last one
// the window returns to folio 0 and the serial and customs rows of the old folio go too, so that a
// later set with the same number does not inherit them.
TEST_F(FrmDocumentosGrillaTest, EliminarLaUltimaLineaLiberaElConjunto)
{
    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    Agregar(*v, u"M1"_s);
    const QString folio = v->Modelo().FolioTabla;
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('P2', '%1')"_s.arg(folio),
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('P2', '%1')"_s.arg(folio)});

    // One of two: the other line and the set stay.
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 3));
    v->Modelo().DocumentoModificado = 0;
    v->EjecutarComando(Comando::Eliminar);
    EXPECT_EQ(Lineas(*v, u"Codigo"_s), (Filas_{"M1"}));
    EXPECT_EQ(v->Modelo().FolioTabla, folio);
    EXPECT_EQ(v->Modelo().DocumentoModificado, 1);
    EXPECT_TRUE(v->Timer1->isActive());
    // Waits beyond the timer's delay. It must have stopped by then, which shows that each deletion
    // triggers one delayed pass and not a repeating one.
    QTest::qWait(150);
    EXPECT_FALSE(v->Timer1->isActive());

    // The last one: no rows, no set, and nothing of it for a later set of that number.
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 1));
    v->Eliminar();
    EXPECT_EQ(v->DataProductos->rowCount(), 0);
    EXPECT_EQ(v->Modelo().FolioTabla, u"0"_s);
    for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s})
        EXPECT_EQ(
            c.ValorEscalar(u"SELECT COUNT(*) FROM %1 WHERE FolioTabla='%2'"_s.arg(tabla, folio))
                .toInt(),
            0)
            << tabla;
    // The delayed pass now runs with folio 0, and it must not bring rows back into the empty grid.
    QTest::qWait(150);
    EXPECT_EQ(v->DataProductos->rowCount(), 0);

    // Without a current row nothing is deleted; the rest still runs.
    v->Modelo().DocumentoModificado = 0;
    v->Eliminar();
    EXPECT_EQ(v->Modelo().DocumentoModificado, 1);
    EXPECT_TRUE(v->Timer1->isActive());

    // A foreign line in set 40 makes the next number predictable: the new set takes 41, one above
    // the highest in use.
    Sembrar(c, {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES ('X', 40)"_s});
    Agregar(*v, u"P2"_s);
    EXPECT_EQ(v->Modelo().FolioTabla, u"41"_s);
    EXPECT_EQ(Lineas(*v, u"Codigo"_s), (Filas_{"P2"}));
    EXPECT_TRUE(dialogos.Vistos().empty());
}

TEST_F(FrmDocumentosGrillaTest, F5RefrescaYVaALaUltimaLineaShiftF5No)
{
    const auto v = Abrir();
    for (const QString& codigo : {u"P2"_s, u"M1"_s, u"P2"_s})
        Agregar(*v, codigo);
    v->Grilla->setFocus();
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 3));
    // The row is stored without the grid knowing, so the line count tells whether a reread took
    // place: Shift+F5 stays at 3, plain F5 reaches 4 and puts the cursor on the last line's code
    // with nothing selected.
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES ('Z', %1)"_s.arg(
                v->Modelo().FolioTabla)});

    QTest::keyClick(v->Grilla, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(v->DataProductos->Lineas(), 3);
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(0, 3));

    QTest::keyClick(v->Grilla, Qt::Key_F5);
    EXPECT_EQ(v->DataProductos->Lineas(), 4);
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(3, 1));
    EXPECT_TRUE(v->Grilla->selectionModel()->selectedIndexes().isEmpty());
}

// Resizing a header stores the measure at once, under a section that includes the document type,
// but a column too narrow to be useful is hidden only at the next refresh. A second venta window
// takes over both measures, while a factura window keeps its column visible.
TEST_F(FrmDocumentosGrillaTest, LasMedidasSeGuardanYUnaColumnaAngostaSeOculta)
{
    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    // The 60 twips are rounded to whole pixels and converted back when stored, so the checks
    // accept a range instead of exactly 60.
    v->Grilla->horizontalHeader()->resizeSection(4, TwipsAPixelesX(*v->Grilla, 60));
    const double ancho = Registro().GetSetting(u"AnchoCol_venta"_s, u"Col4"_s).toDouble();
    EXPECT_GT(ancho, 0);
    EXPECT_LT(ancho, 100);
    EXPECT_FALSE(v->Grilla->isColumnHidden(4));
    v->Grilla->setFocus();
    QTest::keyClick(v->Grilla, Qt::Key_F5);
    EXPECT_TRUE(v->Grilla->isColumnHidden(4));
    // Hiding stores nothing of its own.
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_venta"_s, u"Col4"_s).toDouble(), ancho);

    v->Grilla->verticalHeader()->resizeSection(0, 40);
    // The height is kept in twips as the text of a float, so the expected text goes through the
    // same conversion.
    EXPECT_EQ(Registro().GetSetting(u"AltoFila_venta"_s, u"Fila"_s),
              QString::number(float(PixelesATwipsY(*v->Grilla, 40))));

    // A set left in the table would be offered for recovery to the next window.
    v->LimpiarDocumento();
    const auto otra = Abrir();
    EXPECT_TRUE(otra->Grilla->isColumnHidden(4));
    EXPECT_EQ(otra->Grilla->verticalHeader()->defaultSectionSize(), 40);
    const auto factura = Abrir(u"factura"_s);
    EXPECT_FALSE(factura->Grilla->isColumnHidden(4));
}

// The lines take the grid's whole width: the description gets what the other columns leave,
// at any window width, and keeps one line; none of it is stored as the user's width.
TEST_F(FrmDocumentosGrillaTest, LaDescripcionOcupaElAnchoDeLaGrilla)
{
    const QString larga = u"Martillo de uña con mango de fibra 16 oz"_s;
    Sembrar(c,
            {u"UPDATE producto SET Nombre_producto='%1' WHERE Codigo_producto='M1'"_s.arg(larga)});
    const auto v = Abrir();
    for (const QString& codigo : {u"M1"_s, u"P2"_s, u"M1"_s})
        Agregar(*v, codigo);
    // Adds up the visible columns, to be compared with the width of the viewport.
    const auto ocupado = [&] {
        int suma = 0;
        for (int i = 0; i < v->DataProductos->columnCount(); ++i)
            if (!v->Grilla->isColumnHidden(i))
                suma += v->Grilla->columnWidth(i);
        return suma;
    };
    // The width 1035 comes twice, so shrinking back after 1400 is covered as well as growing. At
    // 700 the other columns leave too little room, and there the columns may reach beyond the
    // viewport.
    const QSize tamanos[] = {{1035, 700}, {1400, 800}, {1035, 700}, {700, 600}};
    for (const QSize& tamano : tamanos) {
        SCOPED_TRACE(tamano.width());
        v->resize(tamano);
        Procesar();
        const int vista = v->Grilla->viewport()->width();
        if (tamano.width() >= 1035) {
            EXPECT_EQ(ocupado(), vista);
            // The cell's text margins as item views lay them out.
            const int margen =
                2 * (v->Grilla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            EXPECT_GE(v->Grilla->columnWidth(2),
                      v->Grilla->fontMetrics().horizontalAdvance(larga) + margen);
        } else {
            EXPECT_GE(ocupado(), vista);
        }
    }
    EXPECT_FALSE(v->Grilla->wordWrap());
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_venta"_s, u"Col2"_s), QString());
    v->resize(1280, 760);
    Procesar();
    EXPECT_TRUE(GuardarCaptura(*v, u"documento-lineas.png"_s));
}

// Text that is no number is dropped without a message: nothing is posted, Timer1 is started, and
// its reread brings back 1.00. With Cargando at 1 the same mistake produces one dialog and no
// delayed reread.
TEST_F(FrmDocumentosGrillaTest, LetrasEnLaCantidadSeCallanYSeReleen)
{
    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    Escribir(*v, 0, 3, u"abc"_s);
    EXPECT_TRUE(dialogos.Vistos().empty());
    EXPECT_TRUE(v->Timer1->isActive());
    QTest::qWait(150);
    EXPECT_EQ(Celda(*v, 0, 3), u"1.00"_s);
    EXPECT_EQ(Lineas(*v, u"Cantidad, Importe"_s), (Filas_{"1.000000 | 60.000000"}));

    // While the window loads the grid tells.
    v->Cargando = 1;
    // Queued before typing, because the dialog comes up while Enter is being handled inside
    // Escribir.
    dialogos.Responder(Respuesta::Aceptar);
    Escribir(*v, 0, 3, u"x"_s);
    v->Cargando = 0;
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_FALSE(v->Timer1->isActive());
    EXPECT_EQ(Lineas(*v, u"Cantidad"_s), (Filas_{"1.000000"}));
}

// In reader mode Enter goes down one row to the code column, whichever column was edited. After P2
// is added that is the empty new row; after the quantity of row 0 it is row 1, where M1 already
// stands. With the mode off, Enter moves from column 2 to column 3 of the same row.
TEST_F(FrmDocumentosGrillaTest, EnterEnModoLectorBajaALaFilaNueva)
{
    const auto v = Abrir();
    v->ChkModoLector->setChecked(true);
    Agregar(*v, u"P2"_s);
    ASSERT_EQ(Lineas(*v, u"Codigo"_s), (Filas_{"P2"}));
    // Down on the new row: the next code scanned is a new line, not a change of this one.
    EXPECT_TRUE(v->DataProductos->EsFilaNueva(v->Grilla->currentIndex().row()));
    EXPECT_EQ(v->Grilla->currentIndex().column(), 1);
    Escribir(*v, v->Grilla->currentIndex().row(), 1, u"M1"_s);
    EXPECT_EQ(Lineas(*v, u"Codigo"_s), (Filas_{"P2", "M1"}));

    // From another column: back to the code column, one row down.
    Escribir(*v, 0, 3, u"2"_s);
    EXPECT_EQ(Lineas(*v, u"Cantidad"_s), (Filas_{"2.000000", "1.000000"}));
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(1, 1));

    // Out of reader mode Enter goes on along the row.
    v->ChkModoLector->setChecked(false);
    v->Grilla->setFocus();
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 2));
    QTest::keyClick(v->Grilla, Qt::Key_Return);
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(0, 3));
    // The focus may rest on the grid or on an editor opened inside it, and both count as being in
    // the grid.
    EXPECT_TRUE(v->Grilla->hasFocus() || v->Grilla->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(dialogos.Vistos().empty());
}

// Opening an editor takes the focus away from the grid itself, yet the mark must stay at 1 because
// the editor belongs to the grid. It falls to 0 only when the focus moves to a control outside,
// here TxtBuscar.
TEST_F(FrmDocumentosGrillaTest, LaMarcaDeFocoSigueALaGrilla)
{
    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    v->Grilla->setFocus();
    Procesar();
    EXPECT_EQ(v->GrillaActiva, 1);
    v->Grilla->edit(v->DataProductos->index(0, 3));
    Procesar();
    ASSERT_NE(Editor(*v), nullptr);
    EXPECT_EQ(v->GrillaActiva, 1);
    v->TxtBuscar->setFocus();
    Procesar();
    EXPECT_EQ(v->GrillaActiva, 0);
}

// Both commands pass their data through the modModulo globals, so the registered lambdas copy
// those at the moment of opening. The test then compares what each window would have received for
// a new and for a saved document, and makes sure that nothing opens for a quotation, an empty row
// or a line without description.
TEST_F(FrmDocumentosGrillaTest, CapturasDeSeriesYPedimentos)
{
    struct Recibido
    {
        QString p1, p2, p3, p4, p5;
        double valor = 0;
    };
    std::vector<std::pair<QString, Recibido>> recibidos;
    // The name is captured by value because the loop variable ends with each turn, while the
    // lambda is called much later.
    for (const QString& nombre : {u"FrmSeries"_s, u"FrmPedimentos"_s})
        RegistroVentanas::Registrar(nombre, [&recibidos, nombre] {
            recibidos.push_back({nombre,
                                 {modModulo::ParametroDialogo1, modModulo::ParametroDialogo2,
                                  modModulo::ParametroDialogo3, modModulo::ParametroDialogo4,
                                  modModulo::ParametroDialogo5, modModulo::ValorDialogo}});
        });
    // Fills the globals with values that no command would pass. A "-" or -1 found later shows that
    // the command left that parameter alone, as FrmPedimentos does with the second, the fifth and
    // the number.
    const auto limpiarParametros = [] {
        for (QString* p : {&modModulo::ParametroDialogo1, &modModulo::ParametroDialogo2,
                           &modModulo::ParametroDialogo3, &modModulo::ParametroDialogo4,
                           &modModulo::ParametroDialogo5})
            *p = u"-"_s;
        modModulo::ValorDialogo = -1;
    };

    // A quotation takes no captures.
    {
        const auto v = Abrir(u"cotizacion"_s);
        Agregar(*v, u"P2"_s);
        v->Grilla->setCurrentIndex(v->DataProductos->index(0, 3));
        v->Modelo().DocumentoModificado = 0;
        v->RegistrarSeries();
        v->RegistrarPedimentos();
        EXPECT_TRUE(recibidos.empty());
        EXPECT_EQ(v->Modelo().DocumentoModificado, 0);
    }

    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    // A quantity other than the initial 1 shows that FrmSeries receives the line's current figure.
    Escribir(*v, 0, 3, u"4"_s);
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 3));
    // The folio box shows A-15 in both cases, but it is passed on only when NoDocumento marks the
    // document as saved; a new one passes an empty text.
    const struct
    {
        const char* caso;
        QString noDocumento;
        QString folio;
    } casos[] = {{"new", QString(), QString()}, {"saved", u"77"_s, u"A-15"_s}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        recibidos.clear();
        v->Modelo().NoDocumento = caso.noDocumento;
        v->Folio_Documento->setText(u"A-15"_s);
        // Member pointers send both commands through the same steps. Their order here decides the
        // positions read below: first FrmSeries, then FrmPedimentos.
        for (auto comando :
             {&FrmDocumentos::RegistrarSeries, &FrmDocumentos::RegistrarPedimentos}) {
            limpiarParametros();
            v->Modelo().DocumentoModificado = 0;
            ((*v).*comando)();
            EXPECT_EQ(v->Modelo().DocumentoModificado, 1);
        }
        ASSERT_EQ(recibidos.size(), 2u);
        const Recibido& series = recibidos[0].second;
        EXPECT_EQ(recibidos[0].first, u"FrmSeries"_s);
        EXPECT_EQ(series.p1, u"P2"_s);
        EXPECT_EQ(series.p2, v->Modelo().FolioTabla);
        EXPECT_EQ(series.p3, u"Pinza"_s);
        EXPECT_EQ(series.p4, caso.folio);
        EXPECT_EQ(series.p5, u"venta"_s);
        EXPECT_EQ(series.valor, 4);
        const Recibido& pedimentos = recibidos[1].second;
        EXPECT_EQ(recibidos[1].first, u"FrmPedimentos"_s);
        EXPECT_EQ(pedimentos.p1, u"documentoaux"_s);
        EXPECT_EQ(pedimentos.p2, u"-"_s);
        EXPECT_EQ(pedimentos.p3, v->Modelo().FolioTabla);
        EXPECT_EQ(pedimentos.p4, caso.folio);
        EXPECT_EQ(pedimentos.p5, u"-"_s);
        EXPECT_EQ(pedimentos.valor, -1);
    }
    v->Modelo().NoDocumento.clear();

    // The new row has no product; neither has a line without description.
    recibidos.clear();
    v->DataProductos->AbrirFilaNueva();
    v->Grilla->setCurrentIndex(v->DataProductos->index(v->DataProductos->rowCount() - 1, 1));
    v->RegistrarSeries();
    Sembrar(c,
            {u"UPDATE documentoaux SET Descripcion='' WHERE FolioTabla=%1"_s.arg(
                v->Modelo().FolioTabla)});
    // The blank description was written straight to the table, so the grid has to read its lines
    // again before the commands can see it.
    v->ActualizarDataProductos();
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 1));
    v->RegistrarSeries();
    v->RegistrarPedimentos();
    EXPECT_TRUE(recibidos.empty());
}

// Ctrl+F6 leaves the folio, the price level and an Activo mark of 1 in a separate settings area
// and starts the presenter program. A small shell script takes its place here and writes a marker
// file when it runs. On returning to the window, that mark decides whether the lines are read
// again.
TEST_F(FrmDocumentosGrillaTest, PresentadorDeArticulos)
{
    const QString programa = QDir(CarpetaProgramaDePrueba()).filePath(u"Presentador"_s);
    const QString marca = QDir(CarpetaProgramaDePrueba()).filePath(u"arrancado"_s);
    {
        // The file object ends with this block, which flushes and closes the script before it is
        // made executable and started.
        QFile guion(programa);
        ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
        guion.write("#!/bin/sh\necho ok > \"$(dirname \"$0\")/arrancado\"\n");
    }
    QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const Registro presentador(u"Korvatel2011"_s);
    const auto leer = [&](const char* clave) {
        return presentador.GetSetting(u"Configuracion"_s, QString::fromLatin1(clave));
    };

    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    v->CmbPrecio->setCurrentIndex(3);
    v->Grilla->setFocus();
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 3));
    QTest::keyClick(v->Grilla, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(leer("TablaDocumento"), v->Modelo().FolioTabla);
    EXPECT_EQ(leer("PrecioProducto"), u"P3"_s);
    EXPECT_EQ(leer("Activo"), u"1"_s);
    // The program runs as a process of its own, so its marker file may appear some time after the
    // key press; the wait gives up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 5000));

    // What the presenter changed shows once, when the window comes back.
    Sembrar(
        c,
        {u"UPDATE documentoaux SET Cantidad=5 WHERE FolioTabla=%1"_s.arg(v->Modelo().FolioTabla)});
    // Activo is 1, so the lines are read again, the 5 appears and the mark returns to 0. The
    // second activation finds 0 and skips the reread, which is why the 6 stored afterwards does
    // not show.
    v->Activar();
    EXPECT_EQ(Celda(*v, 0, 3), u"5.00"_s);
    EXPECT_EQ(leer("Activo"), u"0"_s);
    Sembrar(
        c,
        {u"UPDATE documentoaux SET Cantidad=6 WHERE FolioTabla=%1"_s.arg(v->Modelo().FolioTabla)});
    v->Activar();
    EXPECT_EQ(Celda(*v, 0, 3), u"5.00"_s);

    // No level chosen: the level new lines take; no program: nothing shown.
    QFile::remove(programa);
    // Index 0 counts as no choice, just like -1: both give P5, whereas index 3 gave P3 above.
    // Activo is set to 1 again even though the program file has been removed.
    for (int indice : {-1, 0}) {
        SCOPED_TRACE(indice);
        v->CmbPrecio->setCurrentIndex(indice);
        v->EjecutarComando(Comando::PresentarArticulos);
        EXPECT_EQ(leer("PrecioProducto"), u"P5"_s);
        EXPECT_EQ(leer("Activo"), u"1"_s);
    }
    EXPECT_TRUE(dialogos.Vistos().empty());
}

// A rejected update must leave nothing half done: the line keeps quantity 1 and amount 60, the
// editor is closed, the cursor stays in the quantity column and the total is written again over
// the marker "?".
TEST_F(FrmDocumentosGrillaTest, UnPosteoFallidoTerminaLaEdicionYMuestraLosTotales)
{
    // The trigger raises an error on the server for the value 13 alone, so adding the line works
    // normally and only the later edit fails.
    Sembrar(c,
            {u"CREATE TRIGGER rechazar_trece BEFORE UPDATE ON documentoaux FOR EACH ROW "
             "BEGIN IF NEW.Cantidad = 13 THEN "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazada'; END IF; END"_s});
    const auto v = Abrir();
    Agregar(*v, u"P2"_s);
    v->TxtTotales[4]->setText(u"?"_s);
    // The statement's own report, whose retry is declined; the grid adds none.
    dialogos.Responder(Respuesta::No);
    Escribir(*v, 0, 3, u"13"_s);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_TRUE(dialogos.Vistos()[0].texto.contains(u"rechazada"_s));
    EXPECT_EQ(Lineas(*v, u"Cantidad, Importe"_s), (Filas_{"1.000000 | 60.000000"}));
    EXPECT_EQ(v->TxtTotales[4]->text(), u"60.00"_s);
    EXPECT_EQ(Editor(*v), nullptr);
    EXPECT_EQ(v->Grilla->currentIndex().column(), 3);
}
