/*
 * Drives the search window in the modes that gather sale notes, checking the list of notes beside
 * the documents and the database table behind it. The fixture seeds notes and lines, and its
 * helpers imitate the user by dragging a row across, typing a folio or an interval, or pressing
 * keys in the list. Tests then compare three views of the same state: the rows the grid shows, the
 * rows in the window's own table, and the values left in modModulo when a document is chosen. A
 * drag is a press, a move and a release, in that order, all sent to the document list.
 */
#include "documents/BuscaDocumentoPrueba.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "core/Registro.h"
#include "core/folios/ListasFactura.h"
#include "core/ventanas/Twips.h"
#include "documents/GuardarDocumento.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

using Folios = std::vector<std::string>;

/// Sale notes with numeric folios saved in key order, some of them closed, and their lines.
class FrmBuscaDocumentoFoliosTest : public BuscaDocumentoPrueba
{
protected:
    void SetUp() override
    {
        // The base runs first because these rows are added to its own; notes such as N1 and N2,
        // used below, are not seeded here.
        BuscaDocumentoPrueba::SetUp();
        // Keys 101 to 106 rise with the folios, so an interval can be followed by key. 1130, 1135
        // and 1138 carry a state that closes them, and D1 belongs to two notes. Of the four lines,
        // two are for note 1120 and one for note 1125; the last has folio 1125 too but belongs to
        // a quotation, so it must stay out of any count for notes.
        Sembrar(c,
                {u"INSERT INTO documentoventa (No_Documento, Control_Documento, "
                 "Folio_Documento, Nombre_Documento, Fecha_Documento, NombreCliente, "
                 "Estado_Documento, Observaciones_Documento) VALUES "
                 "(101, 31, '1120', 'venta', '2026-04-01', 'Ana', '', ''),"
                 "(102, 32, '1125', 'venta', '2026-04-01', 'Ana', '', ''),"
                 "(103, 33, '1130', 'venta', '2026-04-01', 'Ana', 'Pagado', ''),"
                 "(104, 34, '1135', 'venta', '2026-04-01', 'Ana', 'Cancelado', ''),"
                 "(105, 35, '1138', 'venta', '2026-04-01', 'Ana', 'Facturado 9', ''),"
                 "(106, 36, '1140', 'venta', '2026-04-01', 'Ana', '', ''),"
                 "(110, 37, 'D1', 'venta', '2026-04-02', 'Ana', '', ''),"
                 "(111, 38, 'D1', 'venta', '2026-04-02', 'Ana', '', '')"_s,
                 u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                 "Cantidad, Precio, Importe) VALUES ('1120', 'venta', 'A1', 'Tornillo', 1, 1, "
                 "1), ('1120', 'venta', 'A2', 'Tuerca', 1, 1, 1), ('1125', 'venta', 'A1', "
                 "'Tornillo', 1, 1, 1), ('1125', 'cotizacion', 'A1', 'Tornillo', 1, 1, 1)"_s});
    }

    /// The folios the notes list shows, in order.
    static Folios Notas(FrmBuscaDocumento& f)
    {
        Folios folios;
        ModeloGrilla& m = f.GrillaFolios->Modelo();
        const int col = m.Datos().IndiceColumna(u"Folio"_s);
        for (int i = 0; i < m.FilasEnVista(); ++i)
            folios.push_back(m.Valor(m.Marcador(i), col).toString().toStdString());
        return folios;
    }

    // Counts in the database rather than in the grid, so a test can tell a row hidden from view
    // from one that was not stored. The window must have a table: with an empty name the statement
    // would end at FROM.
    int FilasDeLaTabla(FrmBuscaDocumento& f)
    {
        return c.ValorEscalar(u"SELECT COUNT(*) FROM "_s + f.TablaFolios()).toInt();
    }

    /// The point of the document list's cell of `folio`, in its viewport.
    static QPoint Celda(FrmBuscaDocumento& f, const std::string& folio)
    {
        const Folios folios = Listados(f);
        const auto donde = std::find(folios.begin(), folios.end(), folio);
        // On an unknown folio the failure is recorded but the test goes on, with the point (0, 0).
        if (donde == folios.end()) {
            ADD_FAILURE() << folio << " is not in the list";
            return {};
        }
        // The position in Listados serves as the view row, so this holds only while the list is
        // not sorted or reloaded in between.
        const QModelIndex celda = f.Grilla->Modelo().index(int(donde - folios.begin()), colFolio);
        return f.Grilla->Tabla()->visualRect(celda).center();
    }

    /// Presses on the row of `folio` and moves the mouse far enough to drag it.
    static void Empezar(FrmBuscaDocumento& f, const std::string& folio)
    {
        // Leaves the left button down, so a release has to follow. Events go to the viewport
        // because visualRect gives its positions in viewport coordinates.
        QWidget* vista = f.Grilla->Tabla()->viewport();
        const QPoint desde = Celda(f, folio);
        QTest::mousePress(vista, Qt::LeftButton, {}, desde);
        QTest::mouseMove(vista, desde + QPoint(QApplication::startDragDistance() + 5, 0));
    }

    /// The point `enFolios` of the notes list's viewport, in the document list's viewport.
    static QPoint SobreNotas(FrmBuscaDocumento& f, QPoint enFolios = {10, 5})
    {
        // Passes through global coordinates as the two viewports share no origin. The result
        // normally falls outside the document list, which is what a drag to its neighbour looks
        // like from there.
        return f.Grilla->Tabla()->viewport()->mapFromGlobal(
            f.GrillaFolios->Tabla()->viewport()->mapToGlobal(enFolios));
    }

    // Ends a drag begun by Empezar. Both events go to the document list although the pointer is
    // over the notes, since Qt keeps sending the mouse to the widget where the button was pressed.
    static void Soltar(FrmBuscaDocumento& f)
    {
        QWidget* vista = f.Grilla->Tabla()->viewport();
        QTest::mouseMove(vista, SobreNotas(f));
        QTest::mouseRelease(vista, Qt::LeftButton, {}, SobreNotas(f));
    }

    static void Arrastrar(FrmBuscaDocumento& f, const std::string& folio)
    {
        Empezar(f, folio);
        Soltar(f);
    }

    /// Types `texto` into the notes list's filter bar and presses Enter there.
    static void Escribir(FrmBuscaDocumento& f, const QString& texto)
    {
        QLineEdit* celda = f.GrillaFolios->CeldaFiltro(1);
        // A failed assertion leaves this helper only; the calling test carries on.
        ASSERT_TRUE(celda);
        celda->setFocus();
        // Selecting the old text first makes the new text replace it instead of being appended.
        celda->selectAll();
        QTest::keyClicks(celda, texto);
        QTest::keyClick(celda, Qt::Key_Return);
    }
};

} // namespace

TEST_F(FrmBuscaDocumentoFoliosTest, CadaVentanaCreaSuTablaAlAbrir)
{
    const QString prefijo = PrefijoListasFactura(modModulo::NombreEquipo());
    auto factura = Abrir(42, u"factura"_s);
    auto enviar = Abrir(42, u"Enviar"_s);
    // The number after the station's prefix grows with each table, so two windows open at once on
    // one station do not share a list.
    EXPECT_EQ(factura->TablaFolios(), prefijo + u"001"_s);
    EXPECT_EQ(enviar->TablaFolios(), prefijo + u"002"_s);
    EXPECT_EQ(FilasDeLaTabla(*factura), 0);
    EXPECT_EQ(factura->GrillaFolios->Modelo().Datos().Columnas().size(), 2);
    // Column 0 is kept out of sight; the folio the user reads and filters by is column 1, which is
    // why the other tests index that one.
    EXPECT_FALSE(factura->GrillaFolios->ColumnaVisible(0));
    EXPECT_TRUE(factura->GrillaFolios->ColumnaVisible(1));
    EXPECT_EQ(factura->GrillaFolios->toolTip(),
              u"Arrastra las notas que quieras facturar hasta esta lista. Tambien puedes "
              "escribir los folios de las notas o intervalos de folios, como por ejemplo: "
              "1120-1140"_s);
    EXPECT_LE(factura->Grilla->width(), TwipsAPixelesX(*factura, 10575));
    EXPECT_EQ(factura->Panel[4]->text(), u"0"_s);
    // Only the two modes that gather notes make a table.
    auto consulta = Abrir(45, u"venta"_s);
    auto pedido = Abrir(42, u"pedido"_s);
    EXPECT_TRUE(consulta->TablaFolios().isEmpty());
    EXPECT_TRUE(pedido->TablaFolios().isEmpty());
    EXPECT_FALSE(pedido->GrillaFolios->isVisible());
    // The count stays at the two tables made above, so neither the consultation nor the order
    // added one.
    EXPECT_EQ(ListasFacturaDeEstacion(c, modModulo::NombreEquipo()).size(), 2);
}

TEST_F(FrmBuscaDocumentoFoliosTest, LosAnchosDeLaListaSeLeenEnCadaActualizacion)
{
    Registro registro;
    // Column 0 gets a generous width on purpose: it has to stay hidden whatever is saved for it.
    registro.SaveSetting(u"AnchoCol_GrillaFolios"_s, u"Col0"_s, u"3000"_s);
    registro.SaveSetting(u"AnchoCol_GrillaFolios"_s, u"Col1"_s, u"1500.5"_s);
    auto f = Abrir(42, u"factura"_s);
    EXPECT_FALSE(f->GrillaFolios->ColumnaVisible(0));
    EXPECT_DOUBLE_EQ(f->GrillaFolios->AnchoColumna(1), 1500.5);
    // A width below 100 twips hides the column at the next refresh.
    registro.SaveSetting(u"AnchoCol_GrillaFolios"_s, u"Col1"_s, u"99.9"_s);
    // Saving alone changes nothing on screen. The typed folio below refreshes the list, and only
    // then is 99.9 read.
    EXPECT_TRUE(f->GrillaFolios->ColumnaVisible(1));
    Escribir(*f, u"1120"_s);
    EXPECT_FALSE(f->GrillaFolios->ColumnaVisible(1));
}

TEST_F(FrmBuscaDocumentoFoliosTest, SoltarUnaNotaLaAgregaUnaSolaVez)
{
    // No answer is scripted, as none of these drops should raise a message; Vistos is checked to
    // be empty.
    DialogosGuionados guion;
    auto f = Abrir(42, u"factura"_s);
    Empezar(*f, "N1");
    // While dragged the row is current and shown whole; the list's cell follows the pointer.
    QTableView* tabla = f->Grilla->Tabla();
    EXPECT_EQ(Listados(*f)[size_t(tabla->currentIndex().row())], "N1");
    EXPECT_TRUE(tabla->selectionModel()->isRowSelected(tabla->currentIndex().row(), {}));
    Soltar(*f);
    EXPECT_EQ(Notas(*f), Folios({"N1"}));
    // The table stores the note's document number, 1 for N1, and not just its folio.
    EXPECT_EQ(c.ValorEscalar(u"SELECT Numero FROM "_s + f->TablaFolios()).toInt(), 1);
    // Back to the cell marquee once dropped.
    EXPECT_EQ(tabla->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_FALSE(tabla->selectionModel()->isRowSelected(tabla->currentIndex().row(), {}));
    QWidget* vista = tabla->viewport();

    Empezar(*f, "N1");
    // This move comes before Soltar so that the current row can be checked in mid-drag: the point
    // lies over the first row, where N1 already is.
    QTest::mouseMove(vista, SobreNotas(*f));
    EXPECT_EQ(f->GrillaFolios->Tabla()->currentIndex().row(), 0);
    Soltar(*f);
    EXPECT_EQ(Notas(*f), Folios({"N1"}));
    EXPECT_TRUE(guion.Vistos().empty());
    // A paid note the list shows goes in too; a row of another header table is no sale note.
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, Fecha_Documento, Estado_Documento) VALUES "
             "(2, 39, 'V9', 'venta', '2026-04-03', '')"_s});
    // V9 was inserted behind the open window, so the list has to be read again before the row can
    // be dragged.
    f->ActualizarLista();
    Arrastrar(*f, "1130");
    Arrastrar(*f, "V9");
    // 1130 has key 103 and N1 has key 1, and the higher one is shown first. V9 lives in the
    // documento table, so dropping it left no trace.
    EXPECT_EQ(Notas(*f), Folios({"1130", "N1"}));
    // Released outside the list, nothing is added.
    Empezar(*f, "1120");
    QTest::mouseRelease(vista, Qt::LeftButton, {}, Celda(*f, "1125"));
    EXPECT_EQ(Notas(*f), Folios({"1130", "N1"}));
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmBuscaDocumentoFoliosTest, UnMovimientoSinBotonTerminaElArrastre)
{
    auto f = Abrir(42, u"factura"_s);
    Empezar(*f, "N1");
    QTableView* tabla = f->Grilla->Tabla();
    // Selecting whole rows is the outward sign that a drag is under way.
    EXPECT_EQ(tabla->selectionBehavior(), QAbstractItemView::SelectRows);
    // The button went up where the list did not see it.
    QWidget* vista = tabla->viewport();
    const QPoint sobre = SobreNotas(*f);
    // Built by hand so that it reports no button held, which is how the list learns that the
    // release happened elsewhere.
    QMouseEvent suelto(QEvent::MouseMove, QPointF(Celda(*f, "1120")),
                       QPointF(vista->mapToGlobal(Celda(*f, "1120"))), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(vista, &suelto);
    EXPECT_EQ(tabla->selectionBehavior(), QAbstractItemView::SelectItems);
    // Arriving over the notes after the drag has ended, this release must not add N1.
    QMouseEvent arriba(QEvent::MouseButtonRelease, QPointF(sobre),
                       QPointF(vista->mapToGlobal(sobre)), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(vista, &arriba);
    EXPECT_TRUE(Notas(*f).empty());
}

TEST_F(FrmBuscaDocumentoFoliosTest, AlEnviarSeArrastraUnaNotaFacturada)
{
    auto f = Abrir(42, u"Enviar"_s);
    // N2 is offered when sending but not when importing for an invoice, so it shows that this mode
    // takes the notes of its own list.
    Arrastrar(*f, "N2");
    EXPECT_EQ(Notas(*f), Folios({"N2"}));
}

TEST_F(FrmBuscaDocumentoFoliosTest, IntervalosEscritos)
{
    const struct
    {
        const char* caso;
        const char* antes; // a note put in the list first
        QString texto;
        Folios notas;
        bool aviso;
    } casos[] = {
        {"a range by key, open notes only",
         nullptr,
         u"1120-1140"_s,
         {"1140", "1125", "1120"},
         false},
        {"blanks around", nullptr, u"  1120-1125 "_s, {"1125", "1120"}, false},
        {"one folio", nullptr, u"1120"_s, {"1120"}, false},
        {"first and last hyphen", nullptr, u"1120-x-1125"_s, {"1125", "1120"}, false},
        {"backwards", nullptr, u"1140-1120"_s, {}, false},
        {"a paid note alone", nullptr, u"1130"_s, {}, false},
        {"an unknown folio", nullptr, u"9999"_s, {}, false},
        {"holding a listed note", "1125", u"1120-1140"_s, {"1125"}, false},
        {"a folio of two notes", nullptr, u"D1"_s, {}, true},
        {"a range to a folio of two notes", nullptr, u"1120-D1"_s, {}, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        DialogosGuionados guion{Respuesta::Aceptar};
        auto f = Abrir(42, u"factura"_s);
        Folios esperadas = caso.notas;
        // A null here means the list starts empty; it must not reach Arrastrar, which builds a
        // std::string from it.
        if (caso.antes)
            Arrastrar(*f, caso.antes);
        Escribir(*f, caso.texto);
        EXPECT_EQ(Notas(*f), esperadas);
        // The text stays exactly as typed, blanks included, even when it added nothing.
        EXPECT_EQ(f->GrillaFolios->CeldaFiltro(1)->text(), caso.texto);
        // Enter in the filter bar adds notes; it must not also choose a document and close the
        // window.
        EXPECT_TRUE(f->isVisible());
        // The filter bar only takes the text: the list is never narrowed by it.
        EXPECT_EQ(f->GrillaFolios->Modelo().FilasEnVista(), FilasDeLaTabla(*f));
        if (caso.aviso) {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto,
                      u"El folio D1 corresponde a varias notas de venta; no se agregó ninguna "
                      "nota."_s);
        } else {
            EXPECT_TRUE(guion.Vistos().empty());
        }
    }
}

TEST_F(FrmBuscaDocumentoFoliosTest, LaTablaSeEntregaSegunElModoYLasNotas)
{
    const struct
    {
        const char* caso;
        QString tipo;
        QString texto; // typed into the list; empty for none
        bool entrega;
    } casos[] = {
        {"an invoice of one note", u"factura"_s, u"1120"_s, false},
        {"an invoice of two notes", u"factura"_s, u"1120-1125"_s, true},
        {"an invoice of none", u"factura"_s, QString(), false},
        {"sending one note", u"Enviar"_s, u"1120"_s, true},
        {"sending none", u"Enviar"_s, QString(), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A leftover value shows that the parameter is cleared, and not merely left alone, when no
        // table is handed over.
        modModulo::ParametroDialogo2 = u"antes"_s;
        auto f = Abrir(42, caso.tipo);
        if (!caso.texto.isEmpty())
            Escribir(*f, caso.texto);
        // The chosen row decides ParametroDialogo1, whichever notes were typed into the list.
        Elegir(*f, "N1");
        f->Seleccionar();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(modModulo::ParametroDialogo1, u"1"_s);
        EXPECT_EQ(modModulo::ParametroDialogo2, caso.entrega ? f->TablaFolios() : QString());
        if (caso.entrega)
            EXPECT_TRUE(EsListaFacturaDeEstacion(modModulo::ParametroDialogo2,
                                                 EstacionGuardado::Actual().computadora));
    }
}

TEST_F(FrmBuscaDocumentoFoliosTest, ElPanelCuentaLasPartidasYSuprimirQuitaLaNota)
{
    auto f = Abrir(42, u"factura"_s);
    Escribir(*f, u"1120-1125"_s);
    // Two lines of 1120 and one of 1125; the quotation's line with folio 1125 is not counted.
    EXPECT_EQ(f->Panel[4]->text(), u"3"_s);
    QTableView* lista = f->GrillaFolios->Tabla();
    lista->setFocus();
    lista->setCurrentIndex(f->GrillaFolios->Modelo().index(1, 1)); // 1120
    QTest::keyClick(lista, Qt::Key_Delete);
    EXPECT_EQ(Notas(*f), Folios({"1125"}));
    EXPECT_EQ(f->Panel[4]->text(), u"1"_s);
    // The index is asked for again because the deletion changed the rows; 1125 has moved up to row
    // 0.
    lista->setCurrentIndex(f->GrillaFolios->Modelo().index(0, 1));
    QTest::keyClick(lista, Qt::Key_Delete);
    EXPECT_TRUE(Notas(*f).empty());
    EXPECT_EQ(FilasDeLaTabla(*f), 0);
    EXPECT_EQ(f->Panel[4]->text(), u"0"_s);
    // Panel 5 belongs to the invoice only.
    auto enviar = Abrir(42, u"Enviar"_s);
    Escribir(*enviar, u"1120"_s);
    EXPECT_TRUE(enviar->Panel[4]->text().isEmpty());
}

TEST_F(FrmBuscaDocumentoFoliosTest, EnterEnLaListaTrasMoverseEligeLaFilaDeDocumentos)
{
    auto f = Abrir(42, u"factura"_s);
    Escribir(*f, u"1120-1140"_s);
    ASSERT_TRUE(f->isVisible());
    Elegir(*f, "1125");
    QTableView* lista = f->GrillaFolios->Tabla();
    lista->setFocus();
    lista->setCurrentIndex(f->GrillaFolios->Modelo().index(0, 1));
    QTest::keyClick(lista, Qt::Key_Down);
    // Moving inside the notes list does not lose the row chosen in the documents, so Enter can
    // still take it.
    EXPECT_TRUE(f->EnFila());
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    // 102 is the key of 1125, the row chosen in the documents, and not that of the note the cursor
    // moved to.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"102"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, f->TablaFolios());
}
