/*
 * Checks the document search window from opening to choosing: which documents each mode and type
 * lists, how the filter, the limit and the sort shape them, and what is left behind on leaving.
 * State 42 imports a document for the given type and state 45 consults documents of that type.
 * Tests open the window through the shared fixture, act on it by keys, clicks or direct calls, and
 * read back the folios, the status bar and the SQL statement in use. The outcome travels through
 * the global values of modModulo, so several tests set these first to tell a value written from
 * one left alone. The last tests reach the window through its real callers, the main menu and the
 * payment form.
 */
#include "documents/BuscaDocumentoPrueba.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "core/Registro.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "documents/FrmDocumentos.h"
#include "documents/RegistroDocumentos.h"
#include "login/Modal.h"
#include "shell/FrmPrincipal.h"
#include "support/CapturaDePrueba.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

using Folios = std::vector<std::string>;

// Extends the shared fixture with typing into the filter bar of the document list.
class FrmBuscaDocumentoTest : public BuscaDocumentoPrueba
{
protected:
    // Does not press Enter, so just the rows already loaded are filtered; a test that wants the
    // database searched calls MostrarTodos or sends the key itself.
    static void Teclear(FrmBuscaDocumento& f, int columna, const QString& texto)
    {
        QLineEdit* celda = f.Grilla->CeldaFiltro(columna);
        celda->setFocus();
        celda->selectAll();
        // keyClicks with an empty text would send nothing and leave the old filter, so the
        // selected text is deleted instead.
        if (texto.isEmpty())
            QTest::keyClick(celda, Qt::Key_Delete);
        else
            QTest::keyClicks(celda, texto);
    }
};

TEST_F(FrmBuscaDocumentoTest, CadaDestinoDeImportacionListaSusOrigenes)
{
    const struct
    {
        const char* tipo;
        Folios folios;
    } casos[] = {
        {"cotizacion", {"Q1"}},
        {"pedido", {"Q1"}},
        {"venta", {"P1", "Q1"}},
        {"factura", {"N4", "N1"}},
        {"Enviar", {"N2", "N1"}},
        {"salida", {"N4", "N2", "N1"}},
        {"devolucion", {"N4", "N2", "N1"}},
        {"credito", {"N4", "N2", "N1"}},
        {"requisicion", {"R1"}},
        {"fechaentrega", {"R1"}},
        {"compra", {"E1", "R1"}},
        {"entrada", {"C1"}},
        {"rechazo", {"C1"}},
        {"saldofavor", {"SF2", "SF1", "CR2", "CR1", "E1", "R1", "P1", "Q2", "Q1"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        auto f = Abrir(42, QString::fromUtf8(caso.tipo));
        EXPECT_EQ(f->windowTitle(),
                  u"Importando un documento para: ''"_s + QString::fromUtf8(caso.tipo) + u"''"_s);
        EXPECT_EQ(Listados(*f), caso.folios);
        // Panel[2] shows the number of rows listed, so 9 for saldofavor.
        EXPECT_EQ(f->Panel[2]->text(), QString::number(caso.folios.size()));
        EXPECT_EQ(f->GrillaFolios->isVisible(), f->Busqueda().ConListaDeNotas());
    }
}

TEST_F(FrmBuscaDocumentoTest, SeleccionarDejaElDocumentoYSuTabla)
{
    const struct
    {
        const char* caso;
        int estado;
        const char* tipo;
        const char* folio;
        QString noDocumento;
        QString tabla;
        // The state the window leaves for its caller: an import ends in 0, or in 1 when the target
        // is a quotation, while a consultation keeps its 45.
        int estadoDespues;
    } casos[] = {
        {"import for a sale order", 42, "pedido", "Q1", u"21"_s, u"documento"_s, 0},
        {"import for a quotation", 42, "cotizacion", "Q1", u"21"_s, u"documento"_s, 1},
        {"import for an invoice", 42, "factura", "N1", u"1"_s, u"documentoventa"_s, 0},
        {"consult sale notes", 45, "venta", "N3", u"3"_s, u"documentoventa"_s, 45},
        {"consult purchases", 45, "compra", "C2", u"42"_s, u"documentocompra"_s, 45},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A marker that the modes without a notes list must leave untouched.
        modModulo::ParametroDialogo2 = u"antes"_s;
        auto f = Abrir(caso.estado, QString::fromUtf8(caso.tipo));
        Elegir(*f, caso.folio);
        QTest::keyClick(f->Grilla->Tabla(), Qt::Key_Return);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(modModulo::ParametroDialogo1, caso.noDocumento);
        // Numbers are unique only within a table, so the caller needs the table's name along with
        // the number to find the document.
        EXPECT_EQ(modModulo::ParametroDialogo3, caso.tabla);
        EXPECT_EQ(modModulo::EstadoDialogo, caso.estadoDespues);
        // Only the modes that gather notes hand out a table name: none listed, none handed.
        EXPECT_EQ(modModulo::ParametroDialogo2,
                  f->Busqueda().ConListaDeNotas() ? QString() : u"antes"_s);
    }
}

TEST_F(FrmBuscaDocumentoTest, ConsultaPorTipoConSuTablaYSuRegla)
{
    const struct
    {
        const char* tipo;
        Folios folios;
    } casos[] = {
        {"credito", {"CR1"}},
        {"saldofavor", {"SF2", "SF1"}},
        {"venta", {"N4", "N3", "N2", "N1"}},
        {"compra", {"C2", "C1"}},
        {"cotizacion", {"QX", "Q2", "Q1"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        auto f = Abrir(45, QString::fromUtf8(caso.tipo));
        EXPECT_EQ(f->windowTitle(),
                  u"Listando documentos de: ''"_s + QString::fromUtf8(caso.tipo) + u"''"_s);
        EXPECT_EQ(Listados(*f), caso.folios);
        EXPECT_FALSE(f->GrillaFolios->isVisible());
    }
}

TEST_F(FrmBuscaDocumentoTest, ElLimiteCuentaLaUnionOLaTablaSola)
{
    // The two rows pull the orders apart: V0 has the lower number, 31, with control number 12,
    // while Q3 has number 32 with control number 5.
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, Estado_Documento) VALUES (31, 12, 'V0', 'venta', ''), "
             "(32, 5, 'Q3', 'cotizacion', '')"_s});
    Dato(u"FilasBusquedaDocumentos"_s, u"2"_s);
    // Two parts: one order by control number over both tables, one limit for the union.
    auto factura = Abrir(42, u"factura"_s);
    // With both tables joined and cut at two rows, V0 pushes out N1 by its control number. A limit
    // on each part instead of on the union would let more than two rows through.
    EXPECT_EQ(Listados(*factura), (Folios{"N4", "V0"}));
    // No blank is added before UNION or ORDER BY, so each part of the query has to end with its
    // own.
    EXPECT_EQ(factura->SentenciaActual().sql,
              factura->Busqueda().ConsultaComplementaria() + u"UNION "_s
                  + factura->Busqueda().ConsultaDocumento()
                  + u"ORDER BY Control_Documento DESC LIMIT 2"_s);
    // One part: the newest by number, whatever their control numbers.
    auto venta = Abrir(42, u"venta"_s);
    // Q3 comes first for its number, 32, although its control number is just 5. V0 is absent
    // because a sale order is made from quotations and orders, not from sale notes.
    EXPECT_EQ(Listados(*venta), (Folios{"Q3", "P1"}));
    EXPECT_EQ(venta->SentenciaActual().sql,
              venta->Busqueda().ConsultaDocumento() + u"ORDER BY No_Documento DESC LIMIT 2"_s);
}

TEST_F(FrmBuscaDocumentoTest, CancelarYLaBarraDeTitulo)
{
    auto f = Abrir(42, u"factura"_s);
    // Escape during an import blanks ParametroDialogo1, which tells the caller that nothing was
    // chosen; the state stays at 42.
    QTest::keyClick(f->Grilla->Tabla(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(modModulo::ParametroDialogo1, QString());
    EXPECT_EQ(modModulo::EstadoDialogo, 42);

    auto g = Abrir(45, u"venta"_s);
    g->close();
    EXPECT_FALSE(g->isVisible());
    // Closing by the title bar leaves the parameter holding the type the window was opened with,
    // so a caller cannot take a non-empty value alone as a choice.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"venta"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 45);

    // An empty list: Seleccionar does nothing and the window stays.
    auto h = Abrir(45, u"devolucion"_s);
    // The rest of this case means nothing unless the list really is empty, hence the assertion.
    ASSERT_EQ(Listados(*h), Folios{});
    h->Seleccionar();
    QTest::keyClick(h->Grilla->Tabla(), Qt::Key_Return);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(modModulo::ParametroDialogo1, u"devolucion"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 45);
}

TEST_F(FrmBuscaDocumentoTest, ConUnaFilaElFiltroEsperaAMostrarTodos)
{
    // With a limit of one, the loaded list holds N4 and no other note.
    Dato(u"FilasBusquedaDocumentos"_s, u"1"_s);
    auto f = Abrir(45, u"venta"_s);
    ASSERT_EQ(Listados(*f), Folios{"N4"});
    Teclear(*f, colNombre, u"zeta"_s);
    // N4 does not match zeta and yet stays: with a single row loaded, typing does not filter, and
    // neither the filter panel nor the count changes.
    EXPECT_EQ(Listados(*f), Folios{"N4"});
    EXPECT_EQ(f->Panel[0]->text(), QString());
    EXPECT_EQ(f->Panel[2]->text(), u"1"_s);
    // With the cursor in the filter bar no row counts as current, so the Enter below searches
    // instead of choosing N4 and closing the window.
    EXPECT_FALSE(f->EnFila());
    QTest::keyClick(f->Grilla->CeldaFiltro(colNombre), Qt::Key_Return);
    EXPECT_TRUE(f->isVisible());
    // N2 lay beyond the limit, so it can only have come from the database.
    EXPECT_EQ(Listados(*f), Folios{"N2"});
    // The panel shows the condition with its value written in, using the column's alias as the
    // user sees it.
    EXPECT_EQ(f->Panel[0]->text(), u"Nombre LIKE '%zeta%'"_s);
    EXPECT_EQ(f->Panel[2]->text(), u"1"_s);
}

TEST_F(FrmBuscaDocumentoTest, FiltroEnLaListaYEnMostrarTodos)
{
    const struct
    {
        const char* caso;
        int columna;
        QString texto;
        Folios enLista; // over the loaded rows
        Folios enTodos; // after Mostrar Todos
    } casos[] = {
        {"contains, without regard to case", colNombre, u"ANA"_s, {"N1"}, {"N1"}},
        {"a quote is part of the value", colNombre, u"O'B"_s, {"N3"}, {"N3"}},
        {"a % keeps its wildcard meaning", colNombre, u"Ana%ez"_s, {"N1"}, {"N1"}},
        {"a full date in the text date column",
         colFecha,
         u"04/03/2026"_s,
         {"N2", "N1"},
         {"N2", "N1"}},
        {"part of a date is contained",
         colFecha,
         u"03/2026"_s,
         {"N4", "N3", "N2", "N1"},
         {"N4", "N3", "N2", "N1"}},
        {"a short date is only text", colFecha, u"4/3/2026"_s, {}, {}},
        {"a number column compares equal", 7, u"300"_s, {"N3"}, {"N3"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        auto f = Abrir(45, u"venta"_s);
        Teclear(*f, caso.columna, caso.texto);
        EXPECT_EQ(Listados(*f), caso.enLista);
        EXPECT_EQ(f->Panel[2]->text(), QString::number(caso.enLista.size()));
        f->MostrarTodos();
        EXPECT_EQ(Listados(*f), caso.enTodos);
        // A filtered search covers the whole table, so the limit is dropped.
        EXPECT_FALSE(f->SentenciaActual().sql.contains(u"LIMIT"_s));
        // The typed text travels as a bound value, which is why a quote such as the one in O'B
        // cannot break the statement.
        EXPECT_FALSE(f->SentenciaActual().sql.contains(caso.texto));
    }
}

TEST_F(FrmBuscaDocumentoTest, UnaFechaEnColumnaDeFechaYHoraTomaTodoElDia)
{
    // Here the date goes out unformatted, with its time, instead of as the day's text.
    Dato(u"CamposBusquedaDocumentos"_s, u"Fecha_Documento AS Momento,NombreCliente AS Nombre"_s);
    auto f = Abrir(45, u"venta"_s);
    // The columns of the setting start at 5 in the grid, after the window's own, so 5 is Momento.
    Teclear(*f, 5, u"04/03/2026"_s);
    EXPECT_EQ(Listados(*f), Folios{"N2"}); // the loaded rows compare the whole value
    QTest::keyClick(f->Grilla->CeldaFiltro(5), Qt::Key_Return);
    // N1 is of the same day but its whole value differs from the date typed; the database compares
    // the day alone and so finds both.
    EXPECT_EQ(Listados(*f), (Folios{"N2", "N1"}));
    EXPECT_EQ(f->Panel[0]->text(), u"DATE_FORMAT(Momento, '%Y-%m-%d') = '2026-03-04'"_s);
}

TEST_F(FrmBuscaDocumentoTest, SinFiltroMostrarTodosVuelveALaSentenciaDeCarga)
{
    Dato(u"FilasBusquedaDocumentos"_s, u"3"_s);
    auto f = Abrir(42, u"credito"_s);
    // Kept to show later that clearing the filter brings back exactly this statement, limit
    // included.
    const QString carga = f->SentenciaActual().sql;
    Teclear(*f, colNombre, u"e"_s);
    f->MostrarTodos();
    EXPECT_EQ(Listados(*f), (Folios{"N4", "N2", "N1"}));
    EXPECT_NE(f->SentenciaActual().sql, carga);
    // Each part carries the filter with its own value.
    EXPECT_EQ(f->SentenciaActual().valores, (QVariantList{u"%e%"_s, u"%e%"_s}));
    // Emptying the cell clears the applied filter at once, but the statement changes only at the
    // next MostrarTodos.
    Teclear(*f, colNombre, QString());
    EXPECT_EQ(f->FiltroAplicado(), QString());
    f->MostrarTodos();
    EXPECT_EQ(f->SentenciaActual().sql, carga);
    EXPECT_EQ(Listados(*f), (Folios{"N4", "N2", "N1"}));
    // An unreadable limit at Mostrar Todos lists nothing.
    Dato(u"FilasBusquedaDocumentos"_s, u"muchas"_s);
    f->MostrarTodos();
    EXPECT_EQ(Listados(*f), Folios{});
}

TEST_F(FrmBuscaDocumentoTest, TresClicsEnUnEncabezadoYUnaSegundaLlave)
{
    auto f = Abrir(45, u"venta"_s);
    QHeaderView* encabezado = f->Grilla->Tabla()->horizontalHeader();
    // Clicks the middle of the section, away from its edges, where a header takes the mouse for
    // resizing.
    const auto clic = [&](int columna) {
        QTest::mouseClick(encabezado->viewport(), Qt::LeftButton, {},
                          QPoint(encabezado->sectionViewportPosition(columna)
                                     + encabezado->sectionSize(columna) / 2,
                                 3));
    };
    const struct
    {
        int columna;
        Folios folios;
        QString marcaNombre;
    } pasos[] = {
        {colNombre, {"N1", "N4", "N3", "N2"}, u"Ascendente"_s},
        {colNombre, {"N2", "N3", "N4", "N1"}, u"Descendente"_s},
        {colNombre, {"N4", "N3", "N2", "N1"}, QString()},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.marcaNombre.toStdString());
        clic(paso.columna);
        EXPECT_EQ(Listados(*f), paso.folios);
        EXPECT_EQ(f->Grilla->MarcaOrden(colNombre), paso.marcaNombre);
    }
    // The date first, then the name within a day.
    clic(colFecha);
    clic(colNombre);
    EXPECT_EQ(Listados(*f), (Folios{"N1", "N2", "N3", "N4"}));
    clic(colNombre);
    EXPECT_EQ(Listados(*f), (Folios{"N2", "N1", "N3", "N4"}));
    EXPECT_EQ(f->Grilla->MarcaOrden(colFecha), u"Ascendente"_s);
    // Reversing the name must not promote it: the first key stays the one clicked first.
    EXPECT_EQ(f->Grilla->Modelo().Orden().Llaves().first().campo, u"Fecha"_s);
    // A refresh keeps the sort.
    QTest::keyClick(f->Grilla->Tabla(), Qt::Key_F5);
    EXPECT_EQ(Listados(*f), (Folios{"N2", "N1", "N3", "N4"}));
}

TEST_F(FrmBuscaDocumentoTest, LasCuatroPrimerasNuncaSeVenYLosAnchosSeGuardan)
{
    Registro registro;
    // Even with a wide width saved, the first four columns must stay hidden.
    for (int i = 0; i < 4; ++i)
        registro.SaveSetting(u"AnchoCol_BuscaDocumento"_s, u"Col%1"_s.arg(i), u"3000"_s);
    // Widths are in twips: 99.5 is too narrow, so column 5 is hidden, while the fraction of 1500.5
    // has to survive the reading. The second grid has its own section, where 50 hides column 1.
    registro.SaveSetting(u"AnchoCol_BuscaDocumento"_s, u"Col5"_s, u"99.5"_s);
    registro.SaveSetting(u"AnchoCol_BuscaDocumento"_s, u"Col6"_s, u"1500.5"_s);
    registro.SaveSetting(u"AnchoCol_BuscaDocumento2"_s, u"Col1"_s, u"50"_s);
    auto f = Abrir(45, u"venta"_s);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->Grilla->ColumnaVisible(i), i >= 4 && i != 5);
    }
    EXPECT_DOUBLE_EQ(f->Grilla->AnchoColumna(6), 1500.5);
    // A resize is written at once.
    f->Grilla->Tabla()->horizontalHeader()->resizeSection(7, 120);
    // The 120 given above are pixels; what is saved is the width in twips that AnchoColumna
    // reports.
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_BuscaDocumento"_s, u"Col7"_s, QString()),
              QString::number(f->Grilla->AnchoColumna(7)));

    // The lines of a row, by F4: only that document's, with the saved widths.
    Elegir(*f, "N1");
    QTest::keyClick(f->Grilla->Tabla(), Qt::Key_F4);
    ModeloGrilla& lineas = f->Grilla2->Modelo();
    ASSERT_EQ(lineas.FilasEnVista(), 2);
    EXPECT_EQ(lineas.Columnas().at(0).nombre, u"Codigo"_s);
    // A hidden column keeps its data: column 1 can be read here although the next check finds it
    // hidden.
    EXPECT_EQ(lineas.Valor(lineas.Marcador(1), 1).toString(), u"Tuerca"_s);
    EXPECT_FALSE(f->Grilla2->ColumnaVisible(1));
    EXPECT_TRUE(f->Grilla2->ColumnaVisible(0));
    // Enter in the lines goes back to the list; a double-click opens another row's lines.
    f->Grilla2->Tabla()->setFocus();
    QTest::keyClick(f->Grilla2->Tabla(), Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->Grilla->Tabla());
    Elegir(*f, "N2");
    const QRect celda = f->Grilla->Tabla()->visualRect(f->Grilla->Tabla()->currentIndex());
    // A real double-click begins with a plain click, so one is sent first.
    QTest::mouseClick(f->Grilla->Tabla()->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(f->Grilla->Tabla()->viewport(), Qt::LeftButton, {}, celda.center());
    // The former lines are replaced and not added to: N1 had two, N2 has one.
    ASSERT_EQ(lineas.FilasEnVista(), 1);
    EXPECT_EQ(lineas.Valor(lineas.Marcador(0), 1).toString(), u"Clavo"_s);
    // The button at a row's left edge opens that row's lines.
    QHeaderView* botones = f->Grilla->Tabla()->verticalHeader();
    // Section 3 is the fourth row, N1, as the notes are listed from N4 down. The click also has to
    // make that row current, since N2 was.
    QTest::mouseClick(botones->viewport(), Qt::LeftButton, {},
                      QPoint(botones->width() / 2,
                             botones->sectionViewportPosition(3) + botones->sectionSize(3) / 2));
    EXPECT_EQ(Listados(*f).at(size_t(f->Grilla->Tabla()->currentIndex().row())), "N1");
    EXPECT_EQ(lineas.FilasEnVista(), 2);
}

TEST_F(FrmBuscaDocumentoTest, CopiarIncluyeLasOcultasDelRango)
{
    auto f = Abrir(45, u"venta"_s);
    QApplication::clipboard()->setText(u"antes"_s);
    f->Grilla->Tabla()->clearSelection();
    // Copying with nothing selected must not wipe what the user had in the clipboard.
    f->Copiar();
    EXPECT_EQ(QApplication::clipboard()->text(), u"antes"_s);

    ModeloGrilla& m = f->Grilla->Modelo();
    QItemSelectionModel* seleccion = f->Grilla->Tabla()->selectionModel();
    // Rows N2 then N4, columns No_Documento (hidden) and Folio.
    for (int fila : {2, 0})
        seleccion->select(QItemSelection(m.index(fila, colNo), m.index(fila, colFolio)),
                          QItemSelectionModel::Select);
    f->Copiar();
    // Each cell is followed by a tab, the last one too, and each row by a carriage return and a
    // line feed.
    EXPECT_EQ(QApplication::clipboard()->text(), u"2\tventa   N2\t\r\n4\tventa   N4\t\r\n"_s);
}

TEST_F(FrmBuscaDocumentoTest, UnaColumnaQueNoExisteAvisaYDejaLaListaVacia)
{
    // This text is well formed, so it is sent and the database refuses it; the settings of the
    // next test are stopped before that.
    Dato(u"CamposBusquedaDocumentos"_s, u"NoHay AS Nada"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    auto f = Abrir(45, u"venta"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::Aceptar);
    // Only the beginning is compared, as the text goes on after the colon.
    EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(
        u"No se pudo leer la lista de documentos. Revisa las columnas del ajuste "
        "CamposBusquedaDocumentos:"_s));
    EXPECT_EQ(f->Grilla->Modelo().FilasEnVista(), 0);
    EXPECT_EQ(f->Panel[2]->text(), u"0"_s);
}

TEST_F(FrmBuscaDocumentoTest, UnAjusteDeColumnasQuePodriaApilarSentenciasNoSeEnvia)
{
    // One row serves as witness: if the DELETE in a setting were ever run, the count of cliente
    // would drop to 0.
    Sembrar(c, {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1', 'Ana')"_s});
    // The setting becomes part of the SELECT, so each of these could end the statement or change
    // what follows: a semicolon starts another, a comment mark swallows the rest, and an unclosed
    // quote takes in text up to the next one. The harmless comments are refused as well.
    const QString hostiles[] = {
        u"Folio_Documento; DELETE FROM cliente"_s,
        u"Folio_Documento AS F FROM documentoventa; DELETE FROM cliente; -- "_s,
        u"Folio_Documento AS F FROM documentoventa; DELETE FROM cliente; #"_s,
        u"Folio_Documento AS F -- nada"_s,
        u"Folio_Documento AS F # nada"_s,
        u"Folio_Documento /* nada */ AS F"_s,
        u"CONCAT(NombreCliente, ') AS F"_s,
    };
    for (const QString& valor : hostiles) {
        SCOPED_TRACE(valor.toStdString());
        Dato(u"CamposBusquedaDocumentos"_s, valor);
        DialogosGuionados guion{Respuesta::Aceptar};
        auto f = Abrir(45, u"venta"_s);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, BusquedaDocumentos::TextoCamposDocumentos());
        EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"''CamposBusquedaDocumentos''"_s));
        EXPECT_EQ(f->Grilla->Modelo().FilasEnVista(), 0);
        // An empty statement shows that the text was stopped before any query was made from it,
        // and not refused by the database.
        EXPECT_TRUE(f->SentenciaActual().sql.isEmpty());
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM cliente"_s).toInt(), 1);
    }

    // Functions, aliases, quoted names and commas inside parentheses or quotes still list.
    Dato(u"CamposBusquedaDocumentos"_s,
         u"DATE_FORMAT(Fecha_Documento,'%d/%m/%Y') AS Fecha, "
         "CONCAT(NombreCliente, ', ', 'y ''más''') AS `Nombre, con coma`, "
         "ROUND(Total_Documento, 2) AS Total"_s);
    {
        // No answer is scripted, since a valid setting must raise no message.
        DialogosGuionados guion;
        auto f = Abrir(45, u"venta"_s);
        EXPECT_TRUE(guion.Vistos().empty());
        EXPECT_EQ(Listados(*f), (Folios{"N4", "N3", "N2", "N1"}));
        const ModeloGrilla& m = f->Grilla->Modelo();
        // The comma inside the quoted alias does not split the column: the name arrives whole and
        // Total remains a column of its own.
        EXPECT_EQ(m.Columnas().at(colNombre).nombre, u"Nombre, con coma"_s);
        // Row 3 is N1. The doubled quotes around más come out as single ones, and the comma inside
        // the literal separates nothing.
        EXPECT_EQ(m.Valor(m.Marcador(3), colNombre).toString(), u"Ana Pérez, y 'más'"_s);
    }

    // The lines' setting the same way: no statement, the message naming it.
    Dato(u"CamposBusquedaProductos"_s,
         u"Codigo FROM documentodescripcion; DELETE FROM cliente; #"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    auto f = Abrir(45, u"venta"_s);
    // The documents' setting is still the valid one, so the list loads without a message and the
    // single one expected comes from opening the lines.
    Elegir(*f, "N1");
    f->AbrirLineas();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, BusquedaDocumentos::TextoCamposProductos());
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"''CamposBusquedaProductos''"_s));
    EXPECT_EQ(f->Grilla2->Modelo().FilasEnVista(), 0);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM cliente"_s).toInt(), 1);
}

TEST_F(FrmBuscaDocumentoTest, AjustesQueFaltanTomanLosDeLaBase)
{
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato IN ('FilasBusquedaDocumentos', "
             "'CamposBusquedaDocumentos', 'CamposBusquedaProductos')"_s});
    // Has to follow the deletion, so that the window opens with the three settings absent.
    CargarDatos();
    auto f = Abrir(45, u"venta"_s);
    EXPECT_EQ(Listados(*f), (Folios{"N4", "N3", "N2", "N1"}));
    // Without a setting the limit is 100, and the lines further down come with five columns.
    EXPECT_TRUE(f->SentenciaActual().sql.endsWith(u"LIMIT 100"_s));
    EXPECT_EQ(f->Grilla->Modelo().Columnas().at(colNombre).nombre, u"Nombre"_s);
    Elegir(*f, "N1");
    f->AbrirLineas();
    EXPECT_EQ(f->Grilla2->Modelo().FilasEnVista(), 2);
    EXPECT_EQ(f->Grilla2->NumeroColumnas(), 5);
}

TEST_F(FrmBuscaDocumentoTest, MenusYBarraDeEstado)
{
    auto f = Abrir(45, u"factura"_s);
    // Reduces a menu to its texts, with a hyphen for a separator, so order and grouping can be
    // compared in one go.
    const auto textos = [](QMenu* menu) {
        QStringList t;
        for (QAction* a : menu->actions())
            t.append(a->isSeparator() ? u"-"_s : a->text());
        return t;
    };
    EXPECT_EQ(f->MnuAcciones->title(), u"&1 - Acciones"_s);
    EXPECT_EQ(textos(f->MnuAcciones),
              (QStringList{
                  u"&1 - Seleccionar              Enter"_s, u"&2 - Actualizar                F5"_s,
                  u"&3 - Mostrar Todos         F4"_s, u"&4 - Cancelar                  Esc"_s}));
    EXPECT_EQ(f->MnuEdicion->title(), u"&2 - Edicion"_s);
    EXPECT_EQ(textos(f->MnuEdicion), QStringList{u"&1 - Copiar                   Ctrl+C"_s});
    EXPECT_EQ(f->MnuCFDI->title(), u"&3 - CFDI"_s);
    // Seven items and one separator.
    EXPECT_EQ(textos(f->MnuCFDI).size(), 8);
    // Their stamping work does not exist yet: the seven items do nothing, so they are off.
    for (const QAction* accion : f->MnuCFDI->actions()) {
        if (!accion->isSeparator()) {
            EXPECT_FALSE(accion->isEnabled()) << accion->text();
        }
    }
    EXPECT_EQ(f->Panel[1]->text(), u"Documentos:"_s);
    EXPECT_EQ(f->Panel[0]->toolTip(), u"Filtro Aplicado"_s);
    EXPECT_EQ(f->Panel[2]->toolTip(), u"Número de Documentos"_s);
    // The right button pops up the edit menu over either grid.
    for (GrillaLista* grilla : {f->Grilla, f->Grilla2}) {
        QTest::mouseClick(grilla->Tabla()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(f->MnuEdicion->isVisible());
        // Hidden before the next turn, as otherwise the second grid would pass on the menu opened
        // by the first.
        f->MnuEdicion->hide();
    }
    // The design size is in twips and depends on the screen's resolution, so it is converted
    // rather than written in pixels.
    EXPECT_EQ(f->width(), TwipsAPixelesX(*f, 13500));
    EXPECT_EQ(f->height(), TwipsAPixelesY(*f, 8205));
}

// Each count panel shows its whole text beside a filter text far wider than the bar.
TEST_F(FrmBuscaDocumentoTest, LosPanelesDeLaBarraSeLeenEnteros)
{
    auto f = Abrir(42, u"factura"_s);
    f->Panel[0]->setText(QString(u"Nombre_Cliente LIKE '%Ferretería Núñez%' AND "_s).repeated(6));
    f->Panel[2]->setText(u"12345"_s);
    f->Panel[4]->setText(u"67890"_s);
    // The new texts change the size hints, and the layout is redone through posted events, so a
    // few rounds are let through before measuring.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(f->sbStatusBar->geometry().right(), f->rect().right());
    // Starts at 1 because Panel[0] holds the long filter and is the one allowed to be cut.
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const QLabel& panel = *f->Panel[i];
        EXPECT_TRUE(panel.isVisible());
        EXPECT_GE(panel.width(), panel.sizeHint().width());
        // The width inside the frame is measured apart, because a panel can be wide enough as a
        // whole and still clip its text.
        EXPECT_GE(panel.contentsRect().width(),
                  panel.fontMetrics().horizontalAdvance(panel.text()));
        // Its frame too, the last one's right edge included.
        EXPECT_LT(panel.mapTo(f.get(), panel.rect().topRight()).x(), f->rect().right());
    }
    EXPECT_EQ(f->Panel[3]->text(), u"Articulos:"_s);
    EXPECT_TRUE(GuardarCaptura(*f, u"busca-documento.png"_s));
}

// Takes the test user and sets every permission to 0 except VentaConsultar, so what the menu
// allows can come from that one alone.
clsPermisosUsuario SoloConsultarVentas()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (const ColumnaPermiso& columna : clsPermisosUsuario::TablaPermisos())
        columna.Valor(usuario) = columna.nombre == u"VentaConsultar"_s ? 1 : 0;
    return usuario;
}

TEST_F(FrmBuscaDocumentoTest, DesdeElMenuDeConsultasAbreElDocumentoElegido)
{
    // The user is put in place before the main window is built, so that the menu is made for these
    // permissions.
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>(SoloConsultarVentas());
    RegistrarVentanasDocumentos();
    FrmPrincipal principal(ImpresorasSistema{});
    principal.show();
    QAction* consulta = principal.Menu(u"MnuConsultas13"_s);
    ASSERT_TRUE(consulta->isEnabled());
    DialogosGuionados guion;
    guion.PermitirMas();

    // Set up before the trigger, because trigger does not return until the search window has
    // closed; the steps have to run from inside.
    CuandoSeMuestre<FrmBuscaDocumento>([](FrmBuscaDocumento& f) {
        // It opens on the first row, in the list, where Enter chooses.
        EXPECT_EQ(f.focusWidget(), f.Grilla->Tabla());
        EXPECT_TRUE(f.EnFila());
        EXPECT_EQ(f.Grilla->Tabla()->currentIndex().row(), 0);
        QTest::keyClick(f.Grilla->Tabla(), Qt::Key_Escape);
    });
    consulta->trigger();
    // Escape must leave the main window without a document open.
    EXPECT_EQ(principal.HijaActiva(), nullptr);
    // The menu consults in state 45, yet 42 is what remains afterwards, both here and after a
    // choice.
    EXPECT_EQ(modModulo::EstadoDialogo, 42);

    CuandoSeMuestre<FrmBuscaDocumento>([](FrmBuscaDocumento& f) {
        EXPECT_EQ(f.windowTitle(), u"Listando documentos de: ''venta''"_s);
        Elegir(f, "N1");
        QTest::keyClick(f.Grilla->Tabla(), Qt::Key_Return);
    });
    consulta->trigger();
    // The cast gives null both when no child is active and when it is of another class, so the
    // assertion covers the two.
    auto* documento = qobject_cast<FrmDocumentos*>(principal.HijaActiva());
    ASSERT_NE(documento, nullptr);
    EXPECT_TRUE(documento->windowTitle().startsWith(u"Consultando Documento (venta : "_s))
        << documento->windowTitle().toStdString();
    EXPECT_EQ(modModulo::EstadoDialogo, 42);
}

TEST_F(FrmBuscaDocumentoTest, NotaCreditoDelCobroTomaElSaldoDeLaElegida)
{
    RegistrarVentanasDocumentos();
    DialogosGuionados guion;
    guion.PermitirMas();
    // The payment form takes its data from these globals, so they are set before it is
    // constructed.
    modModulo::EstadoDialogo = 33;
    modModulo::ValorDialogo = 50;
    modModulo::ParametroDialogo2 = u"V-7"_s;
    modModulo::ParametroDialogo3 = u"credito"_s;
    modModulo::ParametroDialogo4 = u"C01"_s;
    FrmFormaPago cobro;
    ASSERT_TRUE(ActivarVentana(cobro));
    // Filled by reference while the click below is still running, so it has to outlive that call;
    // it is read only afterwards.
    Folios listadas;
    CuandoSeMuestre<FrmBuscaDocumento>([&listadas](FrmBuscaDocumento& f) {
        listadas = Listados(f);
        Elegir(f, "CR1");
        f.Seleccionar();
    });
    QTest::mouseClick(cobro.Credito(), Qt::LeftButton);
    // The search started from the payment form lists credit notes alone; the favour balances SF1
    // and SF2 are not mixed in.
    EXPECT_EQ(listadas, Folios{"CR1"});
    // The 80 belongs to the chosen note and differs from the 50 set in ValorDialogo, so the field
    // cannot have been filled from the amount to be paid.
    EXPECT_TRUE(cobro.Campo(1)->text().startsWith(u"80"_s)) << cobro.Campo(1)->text().toStdString();
}

} // namespace
