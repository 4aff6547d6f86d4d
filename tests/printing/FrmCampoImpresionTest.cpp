/*
 * Drives the editor of one impresion row through its widgets and compares the outcome with the
 * stored row. The request travels in the modModulo globals, which must be filled before the window
 * is constructed; the answer comes back in EstadoDialogo, 1 after a save and 0 otherwise. The
 * tests show the editor without blocking, act on it directly and then read the table again. Where
 * an action raises a message box or a file dialog, its scripted reply is set up beforehand.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "printing/FormatoPrueba.h"
#include "printing/FrmCampoImpresion.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString textoNoNumerico = u"Este campo debe ser numérico"_s;

// Keeps the order of the list, so comparing the result with a QStringList checks sorting and
// duplicates as well as content.
QStringList Entradas(const QComboBox* lista)
{
    QStringList entradas;
    for (int i = 0; i < lista->count(); ++i)
        entradas.append(lista->itemText(i));
    return entradas;
}

class FrmCampoImpresionTest : public ::testing::Test
{
protected:
    // Starts from an empty table, because the tests expect exact row counts and take the highest
    // No as the row just saved.
    void SetUp() override { Sembrar(c, {u"DELETE FROM impresion"_s}); }

    // IdNuevo in place of a row number asks for a new row, with documento and formato as its
    // proposed key and format. The format travels as text, which lets a test pass something that
    // is not a number.
    std::unique_ptr<FrmCampoImpresion> Nuevo(const QString& documento, const QString& formato)
    {
        modModulo::ParametroDialogo1 = u"IdNuevo"_s;
        modModulo::ParametroDialogo2 = documento;
        modModulo::ParametroDialogo3 = formato;
        return Mostrar();
    }

    // Opens a stored row by its number. The other two parameters get values that no stored row
    // here has, so an editor that read them instead of the row would fail the checks on key and
    // format.
    std::unique_ptr<FrmCampoImpresion> Existente(int no)
    {
        modModulo::ParametroDialogo1 = QString::number(no);
        modModulo::ParametroDialogo2 = u"sin uso"_s;
        modModulo::ParametroDialogo3 = u"7"_s;
        return Mostrar();
    }

    // Clears EstadoDialogo before construction, so a later 1 can only come from the editor. It
    // uses show() and returns at once, leaving the test free to work the widgets; the caller owns
    // the window.
    std::unique_ptr<FrmCampoImpresion> Mostrar()
    {
        modModulo::EstadoDialogo = 0;
        auto editor = std::make_unique<FrmCampoImpresion>();
        editor->show();
        return editor;
    }

    // The fourteen columns the editor writes, of row `no`.
    std::string Renglon(int no)
    {
        // Filas gives one string per row with the columns joined by a bar between spaces, so an
        // empty text shows as two spaces between bars. Columna comes before Fila in this list, and
        // the expected strings depend on that order.
        const std::vector<std::string> filas = Filas(
            c,
            u"SELECT Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, `Tamaño`, "
            "Remarcado, Columna, Fila, Ancho, Alto, Comentarios FROM impresion WHERE No=%1"_s.arg(
                no));
        // A missing row gives an empty string, which fails the comparison legibly; front() on an
        // empty vector would be undefined behaviour.
        return filas.empty() ? std::string() : filas.front();
    }

    int UltimoNo() { return c.ValorEscalar(u"SELECT MAX(No) FROM impresion"_s).toInt(); }

    // The order of these members matters: the session and the connection reference are both
    // initialised from bd, and bd must outlive them.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    Conexion& c = bd.ConexionPrueba();
};

TEST_F(FrmCampoImpresionTest, UnRenglonNuevoProponeLlaveFormatoEImprimirYSeGuardaConEnter)
{
    auto editor = Nuevo(u"factura"_s, u"2"_s);
    EXPECT_EQ(editor->windowTitle(), u"Configurando"_s);
    EXPECT_EQ(editor->CmbDocumento->currentText(), u"factura"_s);
    EXPECT_EQ(editor->CmbFormato->currentText(), u"Nota A"_s);
    EXPECT_TRUE(editor->OptImprimir[0]->isChecked());
    for (const QLineEdit* caja : {editor->TxtTamano, editor->TxtColumna, editor->TxtFila,
                                  editor->TxtAncho, editor->TxtAlto})
        EXPECT_EQ(caja->text(), u"0"_s) << caja->objectName().toStdString();
    EXPECT_EQ(editor->CmbSector->currentText(), u""_s);
    EXPECT_EQ(editor->CmbTipo->currentText(), u""_s);
    EXPECT_EQ(editor->CmbCampo->count(), 0);
    EXPECT_FALSE(editor->BtnRemarcado->isChecked());
    // These counts are tied to the lists the editor offers, so adding a type or a key there means
    // changing them here.
    EXPECT_EQ(Entradas(editor->CmbTipo).size(), 10);
    EXPECT_EQ(Entradas(editor->CmbDocumento).size(), 15);
    // The key caja is not offered in the list, yet a stored row may carry it; the test of saved
    // rows covers that case.
    EXPECT_FALSE(Entradas(editor->CmbDocumento).contains(u"caja"_s));

    QTest::keyClick(editor->TxtFila, Qt::Key_Return);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_FALSE(editor->isVisible());
    // Read in the order of Renglon: key, format, empty Sector and Tipo, Activado 1, empty Campo
    // and Alineacion, six zeros from Tamaño to Alto, and empty comments.
    EXPECT_EQ(Renglon(UltimoNo()), "factura | 2 |  |  | 1 |  |  | 0 | 0 | 0 | 0 | 0 | 0 | ");

    // A format number that names no format proposes none, and is stored as -1.
    for (const QString& formato : {u"-1"_s, u"10"_s, u"x"_s}) {
        SCOPED_TRACE(formato.toStdString());
        auto otro = Nuevo(u"venta"_s, formato);
        EXPECT_EQ(otro->CmbFormato->currentText(), u""_s);
        otro->CmdAceptar->click();
        // The first ten characters are exactly the key, the separator and the format: 5 for venta,
        // 3 for the bar with its spaces and 2 for -1.
        EXPECT_EQ(Renglon(UltimoNo()).substr(0, 10), "venta | -1");
    }
}

// Every case opens the same stored row apart from its key, makes one edit and compares the whole
// row, so a column changed by accident shows up too.
TEST_F(FrmCampoImpresionTest, UnRenglonGuardadoVuelveComoSeEscribio)
{
    const struct
    {
        const char* caso;
        QString formulario;
        // Runs after the loaded values have been checked and before the save; the caja case edits
        // nothing, to show that a key missing from the list survives a plain save.
        std::function<void(FrmCampoImpresion&)> editar;
        std::string esperado;
    } casos[] = {
        {"otro formato", u"factura"_s,
         [](FrmCampoImpresion& e) { Elegir(e.CmbFormato, u"Ticket"_s); },
         "factura | 1 | Cuerpo | Campo | 1 | Total | Derecha | 10 | 1 | 2 | 3 | 4 | 5 | Nota"},
        {"caja", u"caja"_s, [](FrmCampoImpresion&) {},
         "caja | 2 | Cuerpo | Campo | 1 | Total | Derecha | 10 | 1 | 2 | 3 | 4 | 5 | Nota"},
        {"comillas", u"factura"_s,
         [](FrmCampoImpresion& e) {
             // Quotes and backslashes have to reach the database and come back unchanged, both in
             // the comments and in a path typed as the field.
             e.TxtObservaciones->setPlainText(u"O'Brien \\ \"sí\""_s);
             e.CmbCampo->setEditText(u"C:\\Logos\\logo's.jpg"_s);
         },
         "factura | 2 | Cuerpo | Campo | 1 | C:\\Logos\\logo's.jpg | Derecha | 10 | 1 | 2 | 3 | 4 "
         "| 5 | O'Brien \\ \"sí\""},
        {"decimales", u"factura"_s,
         [](FrmCampoImpresion& e) {
             // Decimals and negative numbers are accepted. An emptied box is stored as 0, and the
             // blanks around -0.75 are dropped.
             e.TxtColumna->setText(u"2.5"_s);
             e.TxtTamano->setText(u""_s);
             e.TxtAlto->setText(u" -0.75 "_s);
         },
         "factura | 2 | Cuerpo | Campo | 1 | Total | Derecha | 0 | 1 | 2.5 | 3 | 4 | -0.75 | Nota"},
        {"no imprimir, sin negrita", u"factura"_s,
         [](FrmCampoImpresion& e) {
             // The second option stores Activado 0, and a click on the pressed bold button turns
             // its 1 into 0.
             e.OptImprimir[1]->click();
             e.BtnRemarcado->click();
         },
         "factura | 2 | Cuerpo | Campo | 0 | Total | Derecha | 10 | 0 | 2 | 3 | 4 | 5 | Nota"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Emptied for every case, so that the count of 1 at the end speaks of this case alone.
        Sembrar(c, {u"DELETE FROM impresion"_s});
        // The values follow the table's own column order. The leading NULL leaves the row number
        // to the database, and 2, 3, 4, 5 are Columna, Fila, Ancho and Alto.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO impresion VALUES (NULL, ?, 2, 'Cuerpo', 'Campo', 1, "
                               "'Total', 'Derecha', 10, 1, 2, 3, 4, 5, 'Nota')"_s,
                               {caso.formulario}));
        const int no = UltimoNo();
        auto editor = Existente(no);
        EXPECT_EQ(editor->CmbDocumento->currentText(), caso.formulario);
        EXPECT_EQ(editor->CmbFormato->currentText(), u"Nota A"_s);
        EXPECT_EQ(editor->CmbSector->currentText(), u"Cuerpo"_s);
        EXPECT_EQ(editor->CmbCampo->currentText(), u"Total"_s);
        EXPECT_TRUE(editor->OptImprimir[0]->isChecked());
        EXPECT_TRUE(editor->BtnRemarcado->isChecked());
        EXPECT_EQ(editor->TxtTamano->text(), u"10"_s);
        EXPECT_EQ(editor->TxtAlto->text(), u"5"_s);
        EXPECT_EQ(editor->TxtObservaciones->toPlainText(), u"Nota"_s);
        caso.editar(*editor);
        editor->CmdAceptar->click();
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(Renglon(no), caso.esperado);
        // Still one row: saving an existing row updates it in place and inserts nothing.
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM impresion"_s).toInt(), 1);
    }
}

TEST_F(FrmCampoImpresionTest, ValoresVaciosMuestranLoInicialYSeGuardanSinFallar)
{
    // Everything but the row number is NULL, the emptiest row the editor can be asked to load.
    Sembrar(c,
            {u"INSERT INTO impresion VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
             "NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s});
    const int no = UltimoNo();
    auto editor = Existente(no);
    EXPECT_EQ(editor->CmbDocumento->currentText(), u""_s);
    EXPECT_EQ(editor->CmbFormato->currentIndex(), -1);
    // A NULL Activado opens as not printed, unlike a new row, which proposes printing.
    EXPECT_TRUE(editor->OptImprimir[1]->isChecked());
    EXPECT_FALSE(editor->BtnRemarcado->isChecked());
    EXPECT_EQ(editor->TxtColumna->text(), u"0"_s);
    editor->CmdAceptar->click();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // Saving replaces the NULLs with what the editor showed: -1 for no format and 0 for the
    // numbers.
    EXPECT_EQ(Renglon(no), " | -1 |  |  | 0 |  |  | 0 | 0 | 0 | 0 | 0 | 0 | ");

    // A row gone meanwhile opens with the initial values and changes nothing.
    auto ido = Existente(no + 100);
    EXPECT_EQ(ido->TxtTamano->text(), u"0"_s);
    EXPECT_TRUE(ido->OptImprimir[1]->isChecked());
    ido->CmdAceptar->click();
    // The one row left is the one saved above: saving a number that no longer exists must not
    // insert it again.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM impresion"_s).toInt(), 1);
}

// The decimal sign is the point, so 1,5 is refused just like letters, a unit after the number or a
// second point.
TEST_F(FrmCampoImpresionTest, UnNumeroQueNoEsNumeroNoSeGuarda)
{
    const struct
    {
        const char* caja;
        QString texto;
    } casos[] = {
        {"TxtTamano", u"abc"_s}, {"TxtColumna", u"abc"_s}, {"TxtFila", u"1,5"_s},
        {"TxtAncho", u"2cm"_s},  {"TxtAlto", u"1.2.3"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caja);
        auto editor = Nuevo(u"venta"_s, u"1"_s);
        ASSERT_TRUE(ActivarVentana(*editor));
        // The lookup goes by object name, so the names in the table must match those of the
        // editor's widgets.
        auto* caja = editor->findChild<QLineEdit*>(QString::fromUtf8(caso.caja));
        ASSERT_NE(caja, nullptr);
        caja->setText(caso.texto);
        // Takes the focus away from the wrong box first, so that finding it there afterwards is
        // the editor's doing.
        editor->TxtObservaciones->setFocus();
        // Must exist before the key press, because the warning would otherwise wait for a reply.
        DialogosGuionados guion{Respuesta::Aceptar};
        // Enter is pressed in a box other than the wrong one, TxtAlto when TxtTamano is the wrong
        // one, which shows that saving checks more than the box in use.
        QTest::keyClick(editor->TxtTamano == caja ? editor->TxtAlto : editor->TxtTamano,
                        Qt::Key_Return);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, textoNoNumerico);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_TRUE(editor->isVisible());
        // The focus returns to the wrong box and its text stays, so the user can correct it.
        EXPECT_EQ(editor->focusWidget(), caja);
        EXPECT_EQ(caja->text(), caso.texto);
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM impresion"_s).toInt(), 0);
    }
}

TEST_F(FrmCampoImpresionTest, UnFalloAlGuardarDejaElEditorAbiertoConLoEscrito)
{
    auto editor = Nuevo(u"venta"_s, u"1"_s);
    editor->TxtObservaciones->setPlainText(u"escrito"_s);
    // Renamed only once the editor is open, so that loading works and just the save fails.
    Sembrar(c, {u"RENAME TABLE impresion TO impresion_fuera"_s});
    {
        DialogosGuionados guion{Respuesta::No}; // the executor's retry question
        editor->CmdAceptar->click();
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(editor->TxtObservaciones->toPlainText(), u"escrito"_s);

    // With the table back, the same window saves what was typed before the failure, so the failed
    // attempt has lost nothing.
    Sembrar(c, {u"RENAME TABLE impresion_fuera TO impresion"_s});
    editor->CmdAceptar->click();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(Renglon(UltimoNo()), "venta | 1 |  |  | 1 |  |  | 0 | 0 | 0 | 0 | 0 | 0 | escrito");
}

TEST_F(FrmCampoImpresionTest, EscYElBotonDeCerrarNoEscribenNada)
{
    const struct
    {
        const char* caso;
        std::function<void(FrmCampoImpresion&)> cerrar;
    } casos[] = {
        {"Esc", [](FrmCampoImpresion& e) { QTest::keyClick(e.TxtColumna, Qt::Key_Escape); }},
        {"cerrar", [](FrmCampoImpresion& e) { e.close(); }},
        {"CmdCancelar", [](FrmCampoImpresion& e) { e.CmdCancelar->click(); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        auto editor = Nuevo(u"venta"_s, u"1"_s);
        // Set to 1 by hand, so the 0 expected below has to be written by the act of closing.
        modModulo::EstadoDialogo = 1;
        // A pending change, so that a way of closing that saved would leave a row to count.
        editor->TxtColumna->setText(u"3"_s);
        caso.cerrar(*editor);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM impresion"_s).toInt(), 0);
    }
}

// Picking a type or the sector Configurar refills the field list from values already stored in
// impresion, sorted and without repeats.
TEST_F(FrmCampoImpresionTest, LaListaDeCamposSaleDelTipoODelSectorElegido)
{
    InsertarRenglon(c, u"venta"_s, 1, u"Encabezado"_s, 1, 0, 0, u"Imagen"_s, u"c:\\logo.jpg"_s);
    // b.gif is stored under two other keys and must appear once in the image list of venta, so the
    // list is gathered across keys.
    InsertarRenglon(c, u"factura"_s, 2, u"Pie"_s, 1, 0, 0, u"Imagen"_s, u"b.gif"_s);
    InsertarRenglon(c, u"caja"_s, 3, u"Pie"_s, 1, 0, 0, u"Imagen"_s, u"b.gif"_s);
    // The type is matched with its case: this lower-case row stays out of the Imagen list.
    InsertarRenglon(c, u"venta"_s, 1, u"Pie"_s, 1, 0, 0, u"imagen"_s, u"minusculas.jpg"_s);
    InsertarRenglon(c, u"venta"_s, 1, u"Encabezado"_s, 1, 0, 0, u"Campo"_s, u"Folio"_s);
    InsertarRenglon(c, u"venta"_s, 1, u"Encabezado"_s, 1, 0, 0, u""_s, u"Nada"_s);
    InsertarRenglon(c, u"venta"_s, 1, u"Configurar"_s, 1, 0, 0, u""_s, u"PosicionPie"_s);
    InsertarRenglon(c, u"venta"_s, 2, u"Configurar"_s, 1, 0, 0, u""_s, u"Copias"_s);
    InsertarRenglon(c, u"venta"_s, 3, u"Configurar"_s, 1, 0, 0, u""_s, u"Copias"_s);

    auto editor = Nuevo(u"venta"_s, u"1"_s);
    editor->CmbCampo->setEditText(u"escrito"_s);
    Elegir(editor->CmbTipo, u"Imagen"_s);
    EXPECT_EQ(Entradas(editor->CmbCampo), (QStringList{u"b.gif"_s, u"c:\\logo.jpg"_s}));
    EXPECT_EQ(editor->CmbCampo->currentText(), u""_s);
    Elegir(editor->CmbTipo, u""_s);
    // An empty type lists the fields of rows without a type, whatever their sector; Copias is
    // stored for two formats and shows once.
    EXPECT_EQ(Entradas(editor->CmbCampo), (QStringList{u"Copias"_s, u"Nada"_s, u"PosicionPie"_s}));

    Elegir(editor->CmbTipo, u"Campo"_s);
    editor->CmbCampo->setEditText(u"Nuevo"_s);
    Elegir(editor->CmbSector, u"Encabezado"_s);
    EXPECT_EQ(Entradas(editor->CmbCampo), QStringList{u"Folio"_s});
    // Picking an ordinary sector leaves the typed field alone, whereas Configurar below clears it.
    EXPECT_EQ(editor->CmbCampo->currentText(), u"Nuevo"_s);
    Elegir(editor->CmbSector, u"Configurar"_s);
    // Nada also has no type but belongs to Encabezado, so the sector Configurar leaves it out.
    EXPECT_EQ(Entradas(editor->CmbCampo), (QStringList{u"Copias"_s, u"PosicionPie"_s}));
    EXPECT_EQ(editor->CmbCampo->currentText(), u""_s);
    Elegir(editor->CmbTipo, u"Circulo"_s);
    // No stored row has this type, so nothing is offered, but a field can still be typed.
    EXPECT_TRUE(Entradas(editor->CmbCampo).isEmpty());
    EXPECT_TRUE(editor->CmbCampo->isEditable());
}

TEST_F(FrmCampoImpresionTest, ElBotonDeImagenPoneLaRutaElegida)
{
    auto editor = Nuevo(u"venta"_s, u"1"_s);
    editor->CmbCampo->setEditText(u"antes"_s);
    DialogosGuionados guion;
    // The replies are used in order: first a cancelled dialog, which must keep the text, then a
    // chosen path with a space in it.
    guion.ResponderArchivo(std::nullopt);
    guion.ResponderArchivo(u"/srv/logos/logo 1.jpg"_s);
    editor->CmdBanner->click();
    EXPECT_EQ(editor->CmbCampo->currentText(), u"antes"_s);
    editor->CmdBanner->click();
    EXPECT_EQ(editor->CmbCampo->currentText(), u"/srv/logos/logo 1.jpg"_s);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[0].tipo, DialogosGuionados::Tipo::AbrirArchivo);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Abrir Imagen"_s);
    EXPECT_EQ(guion.Vistos()[0].filtros, u"Imagenes(jpg;bmp;gif) (*.jpg *.bmp *.gif)"_s);
}

TEST_F(FrmCampoImpresionTest, AlEntrarEnUnaCajaSuTextoQuedaSeleccionadoHasta255)
{
    auto editor = Nuevo(u"venta"_s, u"1"_s);
    ASSERT_TRUE(ActivarVentana(*editor));
    // 45 characters more than the selection may cover.
    const QString largo(300, u'x');
    editor->TxtObservaciones->setPlainText(largo);
    editor->TxtColumna->setText(u"12.5"_s);
    editor->TxtColumna->setFocus();
    // Lets the event loop run, so that a selection made after the focus event is in place when it
    // is read.
    QTest::qWait(20);
    EXPECT_EQ(editor->TxtColumna->selectedText(), u"12.5"_s);
    editor->TxtObservaciones->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(editor->TxtObservaciones->textCursor().selectedText().size(), 255);
    EXPECT_EQ(editor->TxtObservaciones->textCursor().selectionStart(), 0);

    // Enter in the comments saves, as in every box; Ctrl+Enter breaks the line.
    editor->TxtObservaciones->setPlainText(u"uno"_s);
    // setPlainText leaves the cursor at the start, where the line break and dos would land before
    // uno.
    editor->TxtObservaciones->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->TxtObservaciones, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(editor->TxtObservaciones, u"dos"_s);
    QTest::keyClick(editor->TxtObservaciones, Qt::Key_Return);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // Skips the last bar and the space after it, which leaves the comments column; this works
    // because the text itself holds no bar.
    EXPECT_EQ(Renglon(UltimoNo()).substr(Renglon(UltimoNo()).rfind('|') + 2), "uno\ndos");
}

} // namespace
