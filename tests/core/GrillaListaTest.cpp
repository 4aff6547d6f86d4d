/*
 * Runs GrillaLista, a grid that loads a query and lets the user sort, filter, resize, copy and
 * edit its rows, mostly against a small table on a real server. The CondicionFiltro tests need no
 * server: they turn the texts of the filter cells into a HAVING clause, its bound values and a
 * readable form. The other tests share a fixture that creates the table anew, and many of them
 * build a loaded grid, act on its filter cells, header or model, and compare the Ids left in view.
 * Saved widths and heights pass through Registro, and message boxes through the scripted dialogs.
 */
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include "core/Registro.h"
#include "core/db/Like.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

// Two text columns, a date-time and a decimal, since the filter builds a different condition for
// each kind. The order counts: the texts of a case are matched to these columns by position.
QList<Columna> ColumnasDePrueba()
{
    return {{u"Cliente"_s, SQL_WVARCHAR},
            {u"Nota"_s, SQL_VARCHAR},
            {u"Fecha"_s, SQL_TYPE_TIMESTAMP},
            {u"Saldo"_s, SQL_DECIMAL}};
}

// A configuration with `cambiar` applied to the defaults.
ConfiguracionGrilla Con(const std::function<void(ConfiguracionGrilla&)>& cambiar)
{
    ConfiguracionGrilla config;
    cambiar(config);
    return config;
}

// With fechaEnTexto set, a text that reads as a date and is typed over a text column is compared
// as a day instead of as contained text.
ReglasFiltro ReglasFinanzas()
{
    ReglasFiltro reglas;
    reglas.fechaEnTexto = true;
    return reglas;
}

TEST(CondicionFiltroTest, ClausulaYValoresPorTipoDeColumna)
{
    // Each case gives one text per column, and an empty or blank one adds no condition. The clause
    // holds a question mark per condition and valores holds what is bound to them, in the same
    // order. Dates are read day first or year first and bound in one form: 05/01/2024 and 2024-1-5
    // both become 2024-01-05. Blanks count once there is other text, so a space before 12 stays in
    // the pattern.
    const struct
    {
        const char* caso;
        QStringList textos;
        QString clausula;
        QVariantList valores;
        QString legible;
    } casos[] = {
        {"text",
         {u"ab"_s, {}, {}, {}},
         u" HAVING `Cliente` LIKE ? ESCAPE '!'"_s,
         {u"%ab%"_s},
         u"Cliente LIKE '%ab%'"_s},
        {"text that reads as a date",
         {{}, u"05/01/2024"_s, {}, {}},
         u" HAVING DATE_FORMAT(`Nota`, '%Y-%m-%d') = ?"_s,
         {u"2024-01-05"_s},
         u"DATE_FORMAT(Nota, '%Y-%m-%d') = '2024-01-05'"_s},
        {"datetime",
         {{}, {}, u"2024-1-5"_s, {}},
         u" HAVING DATE_FORMAT(`Fecha`, '%Y-%m-%d') = ?"_s,
         {u"2024-01-05"_s},
         u"DATE_FORMAT(Fecha, '%Y-%m-%d') = '2024-01-05'"_s},
        {"number", {{}, {}, {}, u"12"_s}, u" HAVING `Saldo` = ?"_s, {u"12"_s}, u"Saldo = 12"_s},
        {"blanks only", {u"   "_s, u" "_s, {}, {}}, QString(), {}, QString()},
        {"a blank before 12 stays",
         {u" 12"_s, {}, {}, {}},
         u" HAVING `Cliente` LIKE ? ESCAPE '!'"_s,
         {u"% 12%"_s},
         u"Cliente LIKE '% 12%'"_s},
        {"wildcards and apostrophe are plain",
         {u"O'B_1%"_s, {}, {}, {}},
         u" HAVING `Cliente` LIKE ? ESCAPE '!'"_s,
         {u"%O'B!_1!%%"_s},
         u"Cliente LIKE '%O'B_1%%'"_s},
        {"two cells in column order",
         {{}, u"x"_s, {}, u"3"_s},
         u" HAVING `Nota` LIKE ? ESCAPE '!' AND `Saldo` = ?"_s,
         {u"%x%"_s, u"3"_s},
         u"Nota LIKE '%x%' AND Saldo = 3"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const CondicionFiltro condicion = CondicionFiltro::De(
            FiltroLista::Construir(ColumnasDePrueba(), caso.textos, ReglasFinanzas()));
        EXPECT_EQ(condicion.clausula, caso.clausula);
        EXPECT_EQ(condicion.valores, caso.valores);
        EXPECT_EQ(condicion.legible, caso.legible);
    }
}

TEST(CondicionFiltroTest, UnaFormaLike)
{
    // The escape character has to be escaped too, or a typed exclamation mark would swallow the
    // character after it: a%b_c!d becomes a!%b!_c!!d. With true as second argument the percent
    // sign and the underscore keep their wildcard sense and just the exclamation mark is doubled.
    EXPECT_EQ(EscaparLike(u"a%b_c!d"_s), u"a!%b!_c!!d"_s);
    EXPECT_EQ(PatronContiene(u"1_%!"_s), u"%1!_!%!!%"_s);
    EXPECT_EQ(PatronContiene(u"1_%!"_s, true), u"%1_%!!%"_s);
    EXPECT_EQ(FormaLike, u" LIKE ? ESCAPE '!'"_s);
}

// Rows with a text, a number, a date-time, a NULL and a yes/no column, on a real server.
class GrillaListaTest : public ::testing::Test
{
protected:
    // The rows carry the edge cases the tests lean on: capitals and an accent, an apostrophe, an
    // underscore, the same day at midnight and at 10:30, and a NULL in Fecha and in Nota. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(c.Ejecutar(
            u"CREATE TABLE lista (Id INT PRIMARY KEY, Cliente VARCHAR(40), Saldo DECIMAL(12,2), "
            "Fecha DATETIME NULL, Nota VARCHAR(40) NULL, Activo TINYINT(1)) DEFAULT CHARSET=utf8"_s));
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO lista VALUES (1, 'ANA LÓPEZ', 100.00, '2024-01-05 00:00:00', 'a', 1), "
            "(2, 'O''BRIEN', 12.00, '2024-01-05 10:30:00', '12%', 0), "
            "(3, 'ana maria', 250.50, '2024-01-06 00:00:00', NULL, 1), "
            "(4, 'PEDRO_X', 12.50, NULL, 'x 12', 1)"_s));
    }

    // Returns a grid already shown and loaded with the fixture's query. The load is checked with
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<GrillaLista> Grilla(ConfiguracionGrilla config = {})
    {
        auto grilla = std::make_unique<GrillaLista>(std::move(config));
        grilla->resize(900, 300);
        grilla->show();
        EXPECT_TRUE(grilla->Cargar(c, sql));
        return grilla;
    }

    // Walks the rows in view order: Marcador turns a place in the view into the marker that Valor
    // takes, and column 0 is Id. The list therefore shows both which rows the filter kept and how
    // the sort placed them.
    QList<int> Ids(GrillaLista& grilla)
    {
        QList<int> ids;
        for (int f = 0; f < grilla.Modelo().FilasEnVista(); ++f)
            ids.append(grilla.Modelo().Valor(grilla.Modelo().Marcador(f), 0).toInt());
        return ids;
    }

    // Keyboard focus is only settled in an active window, so tests that depend on it wait here
    // first. A failed ASSERT leaves this helper but not the test that called it.
    static void Activar(QWidget& ventana)
    {
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // Adds one range per row to the present selection, in the order given, since the copy follows
    // the order of selection: {3, 1} puts row 3 first. Both columns are included. Call
    // clearSelection before it to start afresh.
    static void Seleccionar(GrillaLista& grilla, QList<int> filas, int primera, int ultima)
    {
        QItemSelectionModel* seleccion = grilla.Tabla()->selectionModel();
        for (const int f : filas)
            seleccion->select(
                QItemSelection(grilla.Modelo().index(f, primera), grilla.Modelo().index(f, ultima)),
                QItemSelectionModel::Select);
    }

    // Must stay above c, which is a reference obtained from it; members are initialized in the
    // order they are declared.
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    // Sorted by Id, so an unsorted and unfiltered grid shows 1, 2, 3, 4. The tests address columns
    // by their place here: 1 is Cliente, 2 Saldo, 3 Fecha, 4 Nota and 5 Activo.
    const QString sql = u"SELECT Id, Cliente, Saldo, Fecha, Nota, Activo FROM lista ORDER BY Id"_s;
    DialogosGuionados dialogos;
};

TEST_F(GrillaListaTest, ClicsEnEncabezadoRecorrenElOrdenConSusMarcas)
{
    auto grilla = Grilla();
    const int A = 1; // Cliente
    const int B = 2; // Saldo
    // Successive clicks take a column from unsorted to ascending, to descending and out of the
    // order again. A new column joins at the end, and one that changes direction keeps its place:
    // with Cliente and Saldo both ascending, a click on Cliente gives Cliente descending and still
    // first, and the next one leaves Saldo alone. Each step starts from the state the previous one
    // left, so the rows of this table cannot be reordered.
    const struct
    {
        int columna;
        QString orden;
        QString marcaA;
        QString marcaB;
    } pasos[] = {
        {A, u"[Cliente]"_s, EstiloAscendente, {}},
        {A, u"[Cliente] DESC"_s, EstiloDescendente, {}},
        {A, {}, {}, {}},
        {A, u"[Cliente]"_s, EstiloAscendente, {}},
        {B, u"[Cliente],[Saldo]"_s, EstiloAscendente, EstiloAscendente},
        {A, u"[Cliente] DESC,[Saldo]"_s, EstiloDescendente, EstiloAscendente},
        {A, u"[Saldo]"_s, {}, EstiloAscendente},
        {B, u"[Saldo] DESC"_s, {}, EstiloDescendente},
        {A, u"[Saldo] DESC,[Cliente]"_s, EstiloAscendente, EstiloDescendente},
        {B, u"[Cliente]"_s, EstiloAscendente, {}},
    };
    int n = 0;
    for (const auto& paso : pasos) {
        SCOPED_TRACE(++n);
        // Emits the header's own signal, so the grid's connection to it is tested without a mouse.
        grilla->Tabla()->horizontalHeader()->sectionClicked(paso.columna);
        EXPECT_EQ(grilla->Modelo().Orden().Texto(), paso.orden);
        EXPECT_EQ(grilla->MarcaOrden(A), paso.marcaA);
        EXPECT_EQ(grilla->MarcaOrden(B), paso.marcaB);
        EXPECT_EQ(grilla->MarcaOrden(0), QString());
    }
    // Letter case and accents ignored, as the server's collation orders.
    EXPECT_EQ(Ids(*grilla), (QList<int>{1, 3, 2, 4}));
    // Starting from Cliente ascending, the five calls turn it descending, drop it, add Saldo, turn
    // Saldo descending and add Cliente behind it.
    for (const int columna : {A, A, B, B, A})
        grilla->OrdenarGrilla(columna);
    ASSERT_EQ(grilla->Modelo().Orden().Texto(), u"[Saldo] DESC,[Cliente]"_s);
    // The balances run 250.50, 100.00, 12.50 and 12.00. No two are equal, so Cliente as second key
    // changes nothing here.
    EXPECT_EQ(Ids(*grilla), (QList<int>{3, 1, 4, 2}));
    EXPECT_NE(grilla->Modelo().headerData(B, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"Saldo"_s); // the marker shows in the header
    // A picture of the grid is saved only when the environment names a folder for it. Pending
    // events are run first so that the last sort is painted.
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (!carpeta.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(grilla->grab().save(carpeta + u"/GrillaLista.png"_s));
    }
}

TEST_F(GrillaListaTest, ElDisenoSeAplicaTrasOrdenarSoloDondeSeConfigura)
{
    for (const bool tras : {true, false}) {
        SCOPED_TRACE(tras);
        ConfiguracionGrilla config;
        config.seccionAnchos = u"AnchoCol_cobrar"_s;
        config.ocultasPorPosicion = {0, 1};
        config.disenoTrasOrden = tras;
        int propios = 0;
        // Counts how often the window's own adjustments run: once with the load, and a second time
        // after the sort only when disenoTrasOrden is set.
        config.ajustesPropios = [&propios](GrillaLista&) { ++propios; };
        auto grilla = Grilla(config);
        EXPECT_FALSE(grilla->ColumnaVisible(0));
        EXPECT_FALSE(grilla->ColumnaVisible(1));
        EXPECT_EQ(propios, 1);
        // The width is saved and column 1 is shown by hand after the load, so only a second pass
        // over the layout can bring the width of 2880 and hide the column again. That tells
        // whether the sort applied it.
        Registro().SaveSetting(u"AnchoCol_cobrar"_s, u"Col2"_s, u"2880"_s);
        grilla->PonerColumnaVisible(1, true);
        grilla->OrdenarGrilla(2);
        EXPECT_EQ(grilla->AnchoColumna(2) == 2880, tras);
        EXPECT_EQ(grilla->ColumnaVisible(1), !tras);
        EXPECT_FALSE(grilla->ColumnaVisible(0));
        EXPECT_EQ(propios, tras ? 2 : 1);
        // Without this the second pass would already find the width when it loads, and its check
        // that the sort leaves the column alone would fail.
        Registro().DeleteSetting(u"AnchoCol_cobrar"_s, u"Col2"_s);
    }
}

TEST_F(GrillaListaTest, LaClausulaCorreEnElServidorTrasUnGroupBy)
{
    auto grilla = Grilla(Con([](auto& g) { g.reglas = ReglasFinanzas(); }));
    // The underscore and the percent sign are plain characters, so o_b finds nothing and _ finds
    // only PEDRO_X. The server compares the day alone, hence 05/01/2024 gives rows 1 and 2
    // although row 2 is at 10:30.
    const struct
    {
        int columna;
        QString texto;
        QList<int> enServidor;
    } casos[] = {
        {1, u"an"_s, {1, 3}},
        {1, u"o'b"_s, {2}},
        {1, u"o_b"_s, {}},
        {1, u"_"_s, {4}},
        {3, u"05/01/2024"_s, {1, 2}},
        {3, u"no es fecha"_s, {}},
        {2, u"12"_s, {2}},
        {4, u"%"_s, {2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Sets the cell under test and empties the others in the same pass, so no text from the
        // previous case is left to narrow the result.
        for (int i = 0; i < grilla->NumeroColumnas(); ++i)
            grilla->CeldaFiltro(i)->setText(i == caso.columna ? caso.texto : QString());
        const CondicionFiltro& condicion = grilla->Condicion();
        ConjuntoDatos rs;
        // The clause has to follow GROUP BY, where HAVING can test the alias Saldo of the sum; a
        // WHERE could not. Id is the key, so each group is a single row and the sum equals its own
        // Saldo.
        ASSERT_TRUE(rs.Abrir(c,
                             u"SELECT Id, Cliente, SUM(Saldo) AS Saldo, Fecha, Nota FROM lista "
                             "GROUP BY Id"_s
                                 + condicion.clausula + u" ORDER BY Id"_s,
                             condicion.valores))
            << rs.UltimoError().Mensaje;
        QList<int> ids;
        for (const QVariantList& fila : rs.Filas())
            ids.append(fila.at(0).toInt());
        EXPECT_EQ(ids, caso.enServidor);
    }
}

TEST_F(GrillaListaTest, ElFiltroDelClienteSobreLasFilasCargadas)
{
    int totales = 0;
    ConfiguracionGrilla config = Con([](auto& g) { g.reglas = ReglasFinanzas(); });
    config.totales = [&totales] { ++totales; };
    auto grilla = Grilla(config);
    // Over the loaded rows a date-time must equal the typed day at midnight, so 05/01/2024 keeps
    // row 1 and not row 2, unlike the clause on the server. Case and accents are ignored: lopez
    // finds LÓPEZ. Numbers are compared by value, so 12.5 finds 12.50, and a space before 12 finds
    // x 12 but not 12%.
    const struct
    {
        int columna;
        QString texto;
        QList<int> ids;
    } casos[] = {
        {1, u"an"_s, {1, 3}},      {1, u"lopez"_s, {1}},
        {1, u"o'b"_s, {2}},        {1, u"_"_s, {4}},
        {1, u"o_b"_s, {}},         {4, u"%"_s, {2}},
        {4, u" 12"_s, {4}},        {4, u"   "_s, {1, 2, 3, 4}},
        {3, u"05/01/2024"_s, {1}}, {2, u"12.5"_s, {4}},
        {5, u"0"_s, {2}},          {0, u"3"_s, {3}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        for (int i = 0; i < grilla->NumeroColumnas(); ++i)
            grilla->CeldaFiltro(i)->setText(i == caso.columna ? caso.texto : QString());
        EXPECT_EQ(Ids(*grilla), caso.ids);
    }
    // A text that is no value of its column keeps the rows and skips the totals.
    grilla->CeldaFiltro(0)->setText(QString());
    grilla->CeldaFiltro(1)->setText(u"a"_s);
    ASSERT_EQ(Ids(*grilla), (QList<int>{1, 3}));
    // Each wrong text is typed while Cliente is still filtered by a, so the rows to keep are 1 and
    // 3 and not the whole table. The cell is emptied again at the end, which is a valid change and
    // may run the totals, so the count is taken anew in each pass.
    for (const auto& [columna, texto] : {std::pair{3, u"no es fecha"_s}, {2, u"doce"_s}}) {
        const int antes = totales;
        grilla->CeldaFiltro(columna)->setText(texto);
        EXPECT_EQ(Ids(*grilla), (QList<int>{1, 3}));
        EXPECT_EQ(totales, antes);
        EXPECT_FALSE(grilla->Condicion().Vacia());
        grilla->CeldaFiltro(columna)->setText(QString());
    }
    // avisarErrorFiltro was left at its default, so the two failed filters raised no message.
    EXPECT_TRUE(dialogos.Vistos().empty());
}

// A day typed over a text column keeps the rows that show that day, where the window reads
// dates there; elsewhere it is a plain contains test.
TEST_F(GrillaListaTest, UnaFechaSobreUnaColumnaDeTexto)
{
    for (const bool fechas : {true, false}) {
        SCOPED_TRACE(fechas);
        GrillaLista grilla(Con([fechas](auto& g) { g.reglas.fechaEnTexto = fechas; }));
        ASSERT_TRUE(grilla.Cargar(
            c, u"SELECT Id, DATE_FORMAT(Fecha, '%d/%m/%Y %H:%i') AS Dia FROM lista ORDER BY Id"_s));
        // Dia arrives as text such as 05/01/2024 10:30, which does not contain 5/1/2024 because of
        // the zero before the month. Read as a day, the typed text matches rows 1 and 2 whatever
        // their hour.
        grilla.CeldaFiltro(1)->setText(u"5/1/2024"_s);
        EXPECT_EQ(Ids(grilla), fechas ? (QList<int>{1, 2}) : (QList<int>{}));
        grilla.CeldaFiltro(1)->setText(u"2024-01-06"_s);
        EXPECT_EQ(Ids(grilla), fechas ? (QList<int>{3}) : (QList<int>{}));
    }
}

// The inventory family says why a filter failed; the finance family says nothing.
TEST_F(GrillaListaTest, UnFiltroFallidoSeAvisaSoloDondeLaVentanaLoPide)
{
    for (const bool avisar : {false, true}) {
        SCOPED_TRACE(avisar);
        // The dialogs outlive the pass, so what they have seen is cleared to count per pass. The
        // reply is queued before the text is typed because the message comes up while setText
        // runs.
        dialogos.Limpiar();
        if (avisar)
            dialogos.Responder(Respuesta::Aceptar);
        int cambios = 0;
        auto grilla = Grilla(Con([avisar](auto& g) { g.avisarErrorFiltro = avisar; }));
        grilla->AlCambiarFiltro = [&cambios] { ++cambios; };
        grilla->CeldaFiltro(2)->setText(u"doce"_s);
        EXPECT_EQ(Ids(*grilla), (QList<int>{1, 2, 3, 4}));
        // The change is announced once even though the filter failed and the rows stayed as they
        // were.
        EXPECT_EQ(cambios, 1);
        ASSERT_EQ(dialogos.Vistos().size(), avisar ? 1u : 0u);
        if (avisar) {
            EXPECT_EQ(dialogos.Vistos()[0].texto,
                      u"Filtro:\r\nEl texto escrito no es un valor de su columna."_s);
            EXPECT_EQ(dialogos.Vistos()[0].titulo, u"Korvatel"_s);
        }
    }
}

TEST_F(GrillaListaTest, ComodinesConSuSentidoLikeDondeLaVentanaLoPide)
{
    ConfiguracionGrilla config;
    config.reglas.comodinesLike = true;
    auto grilla = Grilla(config);
    // The underscore stands for exactly one character here, so a_a matches the ANA in rows 1 and
    // 3. In the same way p%x spans the whole of PEDRO_X. The bound value keeps the wildcards
    // unescaped.
    grilla->CeldaFiltro(1)->setText(u"a_a"_s);
    EXPECT_EQ(Ids(*grilla), (QList<int>{1, 3}));
    EXPECT_EQ(grilla->Condicion().valores, (QVariantList{u"%a_a%"_s}));
    grilla->CeldaFiltro(1)->setText(u"p%x"_s);
    EXPECT_EQ(Ids(*grilla), (QList<int>{4}));
}

TEST_F(GrillaListaTest, ConUnaFilaElCambioSoloRehaceLaCondicion)
{
    int totales = 0;
    ConfiguracionGrilla config = Con([](auto& g) { g.detenerConUnaFila = true; });
    config.totales = [&totales] { ++totales; };
    auto grilla = Grilla(config);
    grilla->CeldaFiltro(1)->setText(u"pedro"_s);
    ASSERT_EQ(Ids(*grilla), (QList<int>{4}));
    ASSERT_EQ(totales, 1);
    // With a single row in view the change reaches the condition, which becomes empty, but neither
    // the rows nor the totals: row 4 stays although nothing filters it any more.
    grilla->CeldaFiltro(1)->setText(QString());
    EXPECT_EQ(Ids(*grilla), (QList<int>{4}));
    EXPECT_EQ(totales, 1);
    EXPECT_TRUE(grilla->Condicion().Vacia());
    // On the full table this text would keep row 1 alone. The view still holds row 4, while the
    // clause already names Nota.
    grilla->CeldaFiltro(4)->setText(u"a"_s);
    EXPECT_EQ(grilla->Condicion().clausula, u" HAVING `Nota` LIKE ? ESCAPE '!'"_s);
    EXPECT_EQ(Ids(*grilla), (QList<int>{4}));
}

TEST_F(GrillaListaTest, CondicionFijaYPanelDeArticulos)
{
    ConfiguracionGrilla config;
    // A condition that belongs to the window and not to a cell. Greater than 50 leaves the
    // balances 100.00 and 250.50, rows 1 and 3.
    CondicionColumna fija;
    fija.campo = u"Saldo"_s;
    fija.operador = CondicionColumna::Operador::MayorQue;
    fija.texto = u"50"_s;
    config.condicionesFijas = {fija};
    config.panelArticulos = true;
    auto grilla = Grilla(config);
    // A lone blank is no condition, but typing it is a change that runs the filter, so the
    // readable text shows the fixed condition by itself. The panel of the shared main window then
    // gives the number of rows in view, and zero is written too.
    grilla->CeldaFiltro(1)->setText(u" "_s);
    EXPECT_EQ(Ids(*grilla), (QList<int>{1, 3}));
    EXPECT_EQ(grilla->Condicion().legible, u"Saldo > 50"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Articulos: 2"_s);
    grilla->CeldaFiltro(1)->setText(u"zz"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Articulos: 0"_s);
}

TEST_F(GrillaListaTest, AnchosYAltosEnTwips)
{
    // Saved sizes are in twips, 1440 to the inch, which at 96 dots per inch makes 15 to a pixel:
    // the height of 450 shows as 30 pixels. A width under 100 hides the column, so 99.9 does and
    // 100 does not. The 2475.5 comes back with its fraction, although it is no whole number of
    // pixels.
    Registro registro;
    registro.SaveSetting(u"AnchoCol_Inventario"_s, u"Col1"_s, u"99.9"_s);
    registro.SaveSetting(u"AnchoCol_Inventario"_s, u"Col2"_s, u"100"_s);
    registro.SaveSetting(u"AnchoCol_Inventario"_s, u"Col3"_s, u"2475.5"_s);
    registro.SaveSetting(u"AltoFila_Productos"_s, u"Fila"_s, u"450"_s);
    registro.SaveSetting(u"AltoFila_TraspasoOrigen"_s, u"Fila"_s, u"600"_s);
    auto grilla = Grilla(Con([](auto& g) {
        g.seccionAnchos = u"AnchoCol_Inventario"_s;
        g.seccionAlto = u"AltoFila_Productos"_s;
        g.altoEscribible = true;
    }));
    const double anchoInicial = grilla->AnchoColumna(4);
    EXPECT_FALSE(grilla->ColumnaVisible(1));
    EXPECT_TRUE(grilla->ColumnaVisible(2));
    EXPECT_EQ(grilla->AnchoColumna(3), 2475.5);
    EXPECT_EQ(grilla->AnchoColumna(4), anchoInicial); // no entry: the present width
    EXPECT_EQ(grilla->AltoFila(), 450);
    EXPECT_EQ(grilla->Tabla()->rowHeight(0), 30);

    // A restore never shows a hidden column again.
    registro.SaveSetting(u"AnchoCol_Inventario"_s, u"Col1"_s, u"1440"_s);
    grilla->AplicarDisenoGrilla();
    EXPECT_FALSE(grilla->ColumnaVisible(1));

    // A resize is saved at once and only for the column that changed: 96 pixels by 15 gives 1440
    // for Col4, while Col2 keeps its entry.
    grilla->Tabla()->horizontalHeader()->resizeSection(4, 96);
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_Inventario"_s, u"Col4"_s), u"1440"_s);
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_Inventario"_s, u"Col2"_s), u"100"_s);
    // Resizing one row sets the height for all of them, and 20 pixels are saved as 300 twips.
    grilla->Tabla()->verticalHeader()->resizeSection(0, 20);
    EXPECT_EQ(registro.GetSetting(u"AltoFila_Productos"_s, u"Fila"_s), u"300"_s);
    EXPECT_EQ(grilla->Tabla()->rowHeight(2), 20);

    // altoEscribible is not set here, so the grid reads its saved height but a resize does not
    // write it back: 25 pixels would be 375, and the entry stays at 600.
    auto origen = Grilla(Con([](auto& g) { g.seccionAlto = u"AltoFila_TraspasoOrigen"_s; }));
    EXPECT_EQ(origen->AltoFila(), 600);
    origen->Tabla()->verticalHeader()->resizeSection(0, 25);
    EXPECT_EQ(registro.GetSetting(u"AltoFila_TraspasoOrigen"_s, u"Fila"_s), u"600"_s);
}

TEST_F(GrillaListaTest, CopiarLaSeleccion)
{
    QWidget ventana;
    // The window is the parent of these widgets and deletes them, so they are made with new and
    // not kept by the test.
    auto* grilla = new GrillaLista({}, &ventana);
    auto* otra = new GrillaLista({}, &ventana);
    auto* fuera = new QLineEdit(&ventana);
    ventana.resize(900, 600);
    grilla->setGeometry(0, 0, 900, 280);
    otra->setGeometry(0, 300, 900, 280);
    ventana.show();
    Activar(ventana);
    ASSERT_TRUE(grilla->Cargar(c, sql));
    ASSERT_TRUE(otra->Cargar(c, u"SELECT Nota, Id FROM lista ORDER BY Id DESC"_s));
    grilla->PonerColumnaVisible(4, false);

    QClipboard* portapapeles = QApplication::clipboard();
    portapapeles->setText(u"antes"_s);
    // NoUpdate moves the current cell without touching the selection. The copy has to leave this
    // cell where it is, which is checked afterwards.
    grilla->Tabla()->selectionModel()->setCurrentIndex(grilla->Modelo().index(0, 0),
                                                       QItemSelectionModel::NoUpdate);
    Seleccionar(*grilla, {3, 1}, 3, 5);
    // The copy looks for a grid of the list that holds the focus. With the focus in another widget
    // it returns false and the clipboard keeps its text, even though a selection exists.
    fuera->setFocus();
    EXPECT_FALSE(GrillaLista::CopiarSeleccion({grilla, otra}));
    EXPECT_EQ(portapapeles->text(), u"antes"_s);

    // Every cell is followed by a tab, the last one included, and every row by a carriage return
    // and line feed. Column 4 was hidden above and is still copied, as it lies between columns 3
    // and 5.
    grilla->Tabla()->setFocus();
    ASSERT_TRUE(GrillaLista::CopiarSeleccion({grilla, otra}));
    // In the order selected; a NULL gives nothing; the hidden Nota column inside the range.
    EXPECT_EQ(portapapeles->text(), u"\tx 12\t1\t\r\n05/01/2024 10:30:00\t12%\t0\t\r\n"_s);
    EXPECT_EQ(grilla->Tabla()->currentIndex().row(), 0);

    grilla->Tabla()->clearSelection();
    Seleccionar(*grilla, {0, 1}, 1, 2);
    ASSERT_TRUE(GrillaLista::CopiarSeleccion({grilla, otra}));
    EXPECT_EQ(portapapeles->text(), u"ANA LÓPEZ\t100.00\t\r\nO'BRIEN\t12.00\t\r\n"_s);

    // Whole rows copy every column; the grid in use is the one holding the focus.
    otra->Tabla()->selectRow(1);
    otra->Tabla()->setFocus();
    ASSERT_TRUE(GrillaLista::CopiarSeleccion({grilla, otra}));
    EXPECT_EQ(portapapeles->text(), u"\t3\t\r\n"_s);

    // A focused grid without a selection still counts as a copy: it returns true and empties the
    // clipboard, unlike the case with the focus elsewhere.
    otra->Tabla()->clearSelection();
    portapapeles->setText(u"antes"_s);
    ASSERT_TRUE(GrillaLista::CopiarSeleccion({grilla, otra}));
    EXPECT_EQ(portapapeles->text(), QString());
}

TEST_F(GrillaListaTest, LaCopiaAnclada)
{
    QList<Columna> columnas(2);
    columnas[0].nombre = u"Código"_s;
    columnas[1].nombre = u"Nombre"_s;
    for (Columna& columna : columnas)
        columna.tipoSql = SQL_VARCHAR;
    ConfiguracionGrilla config;
    config.barraFiltro = false;
    config.avisoSinRegistros = true;
    GrillaLista grilla(config);
    grilla.show();
    // The header row alone: the catalogues' prefix, and nothing to copy.
    grilla.Mostrar(ConjuntoDatos::Desde(columnas, {}));
    EXPECT_EQ(grilla.TextoAnclado(), TextoSinRegistros);

    grilla.Mostrar(ConjuntoDatos::Desde(columnas, {{u"C001"_s, u"Ana"_s}, {u"C002"_s, u"Beto"_s}}));
    QItemSelectionModel* seleccion = grilla.Tabla()->selectionModel();
    // Imitates a drag from the first cell to the second: the selection is replaced and the end
    // cell becomes the current one. The result depends on where the drag began, which is why both
    // ends are passed and not just the area.
    const auto trazar = [&](int fila0, int columna0, int fila1, int columna1) {
        const QModelIndex inicio = grilla.Modelo().index(fila0, columna0);
        const QModelIndex fin = grilla.Modelo().index(fila1, columna1);
        seleccion->select(QItemSelection(inicio, fin), QItemSelectionModel::ClearAndSelect);
        seleccion->setCurrentIndex(fin, QItemSelectionModel::NoUpdate);
        return grilla.TextoAnclado();
    };
    struct Caso
    {
        const char* nombre;
        int fila0, columna0, fila1, columna1;
        QString texto;
    };
    // Rows and columns are walked upwards from the start cell to the end cell. A drag that ends
    // above its start therefore yields no rows, and one that ends to the left yields its rows
    // without cells, only their endings. Here a row ends in a bare carriage return.
    const Caso casos[] = {
        {"one cell", 0, 0, 0, 0, u"C001\t\r"_s},
        {"down and right", 0, 0, 1, 1, u"C001\tAna\t\rC002\tBeto\t\r"_s},
        {"upwards from its start", 1, 0, 0, 0, QString()},
        {"leftwards from its start", 0, 1, 1, 0, u"\r\r"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(trazar(caso.fila0, caso.columna0, caso.fila1, caso.columna1), caso.texto);
    }
    // Without the switch an empty grid copies nothing at all.
    GrillaLista sinAviso(ConfiguracionGrilla{});
    sinAviso.Mostrar(ConjuntoDatos::Desde(columnas, {}));
    EXPECT_EQ(sinAviso.TextoAnclado(), QString());
}

TEST_F(GrillaListaTest, ElBotonDerechoMuestraElMenuDeLaVentana)
{
    QWidget ventana;
    auto* grilla = new GrillaLista({}, &ventana);
    ventana.resize(900, 300);
    grilla->setGeometry(0, 0, 900, 300);
    QMenu menu(u"&2 - Edicion"_s, &ventana);
    QAction* copiar = menu.addAction(u"&1 - Copiar                      Ctrl+C"_s);
    QObject::connect(copiar, &QAction::triggered, &ventana,
                     [grilla] { GrillaLista::CopiarSeleccion({grilla}); });
    grilla->PonerMenu(&menu);
    int clics = 0;
    grilla->AlClicDerecho = [&clics] { ++clics; };
    ventana.show();
    Activar(ventana);
    ASSERT_TRUE(grilla->Cargar(c, sql));
    Seleccionar(*grilla, {1}, 0, 1);

    QWidget* celdas = grilla->Tabla()->viewport();
    // The centre of the cell in row 1, column 1, in the coordinates of the viewport, so the clicks
    // must be sent to the viewport and not to the table.
    const QPoint punto = grilla->Tabla()->visualRect(grilla->Modelo().index(1, 1)).center();
    QTest::mouseClick(celdas, Qt::LeftButton, {}, punto);
    QTest::mouseClick(celdas, Qt::MiddleButton, {}, punto);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(clics, 0);
    // The left click has changed the selection, so the two cells are selected again before the
    // right click.
    grilla->Tabla()->clearSelection();
    Seleccionar(*grilla, {1}, 0, 1);
    QTest::mouseClick(celdas, Qt::RightButton, {}, punto);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(clics, 1);
    QApplication::clipboard()->setText(u"antes"_s);
    // The menu is closed and its events are run before the action is triggered by hand. The copied
    // text has both cells, which shows that the right click did not shrink the selection to the
    // cell under the pointer.
    menu.hide();
    QCoreApplication::processEvents();
    copiar->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"2\tO'BRIEN\t\r\n"_s);
}

TEST_F(GrillaListaTest, EdicionConSusGanchos)
{
    ConfiguracionGrilla config;
    config.editable = true;
    // An edit is written to this table, in the row whose Id matches.
    config.tablaEdicion = u"lista"_s;
    config.llaveEdicion = u"Id"_s;
    auto grilla = Grilla(config);
    grilla->BloquearColumna(0);
    ModeloGrilla& modelo = grilla->Modelo();
    bool aceptar = false;
    int despues = 0;
    std::optional<ErrorBd> fallo;
    // A false from this hook refuses the edit before anything is written. It reads aceptar by
    // reference, so the test can switch from refusing to accepting without setting it again.
    modelo.AntesDeEditar = [&](int, int, const QVariant&) { return aceptar; };
    modelo.DespuesDeEditar = [&](int, int) { ++despues; };
    grilla->AlFallarEscritura = [&](const ErrorBd& error) { fallo = error; };

    EXPECT_FALSE(modelo.flags(modelo.index(0, 0)) & Qt::ItemIsEditable);
    // After a refusal the cell keeps its text and DespuesDeEditar is not called.
    EXPECT_FALSE(modelo.setData(modelo.index(0, 1), u"RECHAZADO"_s, Qt::EditRole));
    EXPECT_EQ(modelo.data(modelo.index(0, 1), Qt::DisplayRole).toString(), u"ANA LÓPEZ"_s);
    EXPECT_EQ(despues, 0);

    aceptar = true;
    // The apostrophe has to reach the server as part of the name, so the row is read back with a
    // query and not from the grid.
    EXPECT_TRUE(modelo.setData(modelo.index(0, 1), u"ANA L. O'DONNELL"_s, Qt::EditRole));
    EXPECT_EQ(despues, 1);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Cliente FROM lista WHERE Id = 1"_s).toString(),
              u"ANA L. O'DONNELL"_s);

    // Shown as a box, the column is read and written through the check role. Row 1 is Id 2, whose
    // Activo starts at 0, so ticking it must store 1.
    grilla->MostrarComoCasilla(5);
    EXPECT_EQ(modelo.data(modelo.index(1, 5), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(modelo.setData(modelo.index(1, 5), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(c.ValorEscalar(u"SELECT Activo FROM lista WHERE Id = 2"_s).toInt(), 1);

    // Makes the server itself refuse every update from here on. The edit then passes the hook and
    // fails at the write: the cell goes back to its old text, AlFallarEscritura gets the server's
    // message, and the count stays at the two edits that worked.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER lista_rechaza BEFORE UPDATE ON lista FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No se permite'"_s));
    EXPECT_FALSE(modelo.setData(modelo.index(2, 1), u"OTRO"_s, Qt::EditRole));
    ASSERT_TRUE(fallo.has_value());
    EXPECT_TRUE(fallo->Mensaje.contains(u"No se permite"_s));
    EXPECT_EQ(modelo.data(modelo.index(2, 1), Qt::DisplayRole).toString(), u"ana maria"_s);
    EXPECT_EQ(despues, 2);
}

TEST_F(GrillaListaTest, CargarDeNuevoQuitaOrdenYFiltroSalvoDondeSeConservan)
{
    for (const bool conserva : {false, true}) {
        SCOPED_TRACE(conserva);
        auto grilla = Grilla(Con([conserva](auto& g) { g.recargaConserva = conserva; }));
        grilla->OrdenarGrilla(2);
        // An r is found in O'BRIEN, ana maria and PEDRO_X. By ascending Saldo, 12.00, 12.50 and
        // 250.50, they come as 2, 4, 3, an order that differs from the query's and so reveals
        // whether the second load kept it.
        grilla->CeldaFiltro(1)->setText(u"r"_s);
        ASSERT_EQ(Ids(*grilla), (QList<int>{2, 4, 3}));
        ASSERT_TRUE(grilla->Cargar(c, sql));
        EXPECT_EQ(Ids(*grilla), conserva ? (QList<int>{2, 4, 3}) : (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(grilla->MarcaOrden(2), conserva ? EstiloAscendente : QString());
    }
}

} // namespace
