/*
 * Tests the window that lists the impresion rows of one key and one format, from first use to
 * opening it from the main menu. A pick in either list reloads the grid and is kept in the
 * settings, from which the next window takes it back. Adding or modifying opens FrmCampoImpresion
 * modally, so the call that opens it does not return until it closes. A test therefore registers
 * its steps with CuandoSeMuestre first, and those steps must end by closing the editor. The grid
 * is then read again to see what the refresh did.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "login/Modal.h"
#include "printing/FormatoPrueba.h"
#include "printing/FrmCampoImpresion.h"
#include "printing/FrmFormatoImpresion.h"
#include "printing/RegistroImpresion.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString preguntaEliminar = u"Deseas eliminar este registro"_s;

class FrmFormatoImpresionTest : public ::testing::Test
{
protected:
    // Rows already in the table would upset the exact lists and counts expected below.
    void SetUp() override { Sembrar(c, {u"DELETE FROM impresion"_s}); }

    // Waits until the window is really on screen, since later steps use cell positions and column
    // widths. The check is an EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    std::unique_ptr<FrmFormatoImpresion> Abrir()
    {
        auto ventana = std::make_unique<FrmFormatoImpresion>();
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        return ventana;
    }

    // The `No` of the rows listed, top to bottom.
    static std::vector<int> Listados(FrmFormatoImpresion& ventana)
    {
        const ModeloGrilla& modelo = ventana.GrillaBusqueda->Modelo();
        // Found by name, so the helper does not depend on where the column stands.
        const int columnaNo = modelo.Datos().IndiceColumna(u"No"_s);
        std::vector<int> nos;
        for (int fila = 0; fila < modelo.rowCount(); ++fila)
            nos.push_back(modelo.Valor(modelo.Marcador(fila), columnaNo).toInt());
        return nos;
    }

    // Moves the current cell without a click. The column counts too, because a refresh is expected
    // to return to the same row and column.
    static void IrA(FrmFormatoImpresion& ventana, int fila, int columna = 0)
    {
        QTableView* tabla = ventana.GrillaBusqueda->Tabla();
        tabla->setCurrentIndex(tabla->model()->index(fila, columna));
    }

    // Keys go to the inner table view: Return opens the editor on the current row and F5 refreshes
    // the list.
    static void Teclear(FrmFormatoImpresion& ventana, Qt::Key tecla)
    {
        QTest::keyClick(ventana.GrillaBusqueda->Tabla(), tecla);
    }

    // The condition is pasted into the SQL as it is, so callers pass a complete expression; 1=1
    // counts the whole table.
    int Contar(const QString& condicion)
    {
        return c.ValorEscalar(u"SELECT COUNT(*) FROM impresion WHERE "_s + condicion).toInt();
    }

    // Declared first because sesion and c are both initialised from it.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    Conexion& c = bd.ConexionPrueba();
};

TEST_F(FrmFormatoImpresionTest, PrimerUsoSinNadaElegidoYAgregarSinLlaveNiFormato)
{
    // This row carries exactly what the window holds with nothing chosen, an empty key and format
    // -1, and still must not be listed.
    InsertarRenglon(c, u""_s, -1, u"Cuerpo"_s);
    auto ventana = Abrir();
    EXPECT_EQ(ventana->windowTitle(), u"Formato de Impresion"_s);
    EXPECT_EQ(ventana->CmbDocumento->currentText(), u""_s);
    EXPECT_EQ(ventana->CmbFormato->currentIndex(), -1);
    EXPECT_EQ(ventana->FormatoElegido(), -1);
    EXPECT_EQ(ventana->GrillaBusqueda->Modelo().rowCount(), 0);
    EXPECT_EQ(ventana->CmbDocumento->count(), 17);
    EXPECT_EQ(ventana->CmbDocumento->itemText(2), u"codigobarra"_s);
    // Positions in this list are the format numbers: Nota B is entry 3 and is stored as 3.
    EXPECT_EQ(ventana->CmbFormato->itemText(3), u"Nota B"_s);

    // Nothing to change or delete in an empty list.
    DialogosGuionados guion;
    ventana->CmdModificar->click();
    ventana->CmdEliminar->click();
    Teclear(*ventana, Qt::Key_Return);
    EXPECT_TRUE(guion.Vistos().empty());

    // Shows that the steps below did run; if the editor did not open, their checks would be
    // skipped without notice.
    bool visto = false;
    CuandoSeMuestre<FrmCampoImpresion>([&](FrmCampoImpresion& editor) {
        visto = true;
        EXPECT_EQ(modModulo::ParametroDialogo1, u"IdNuevo"_s);
        EXPECT_EQ(modModulo::ParametroDialogo2, u""_s);
        EXPECT_EQ(modModulo::ParametroDialogo3, u"-1"_s);
        EXPECT_EQ(editor.CmbDocumento->currentText(), u""_s);
        EXPECT_EQ(editor.FormatoElegido(), -1);
        // Closes the modal editor, without which the click on CmdAgregar would not return.
        QTest::keyClick(editor.TxtColumna, Qt::Key_Escape);
    });
    ventana->CmdAgregar->click();
    EXPECT_TRUE(visto);
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    // Only the row inserted at the start, so cancelling has added nothing.
    EXPECT_EQ(Contar(u"1=1"_s), 1);
}

TEST_F(FrmFormatoImpresionTest, LaLlaveElFormatoYLosAnchosVuelvenAlReabrir)
{
    InsertarRenglon(c, u"factura"_s, 2, u"Cuerpo"_s);
    int anchoNo = 0;
    int anchoEstrecho = 0;
    {
        // The block ends this window before its stored widths are read and another one is opened.
        auto ventana = Abrir();
        Elegir(ventana->CmbDocumento, u"factura"_s);
        EXPECT_EQ(Registro().GetSetting(u"Formulario_FIM"_s, u"Documento"_s), u"factura"_s);
        EXPECT_EQ(ventana->GrillaBusqueda->Modelo().rowCount(), 0); // no format chosen yet
        // A pick with the keyboard: down from "Ticket" is "Nota A".
        ventana->CmbFormato->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, while an arrow key does, so this key press is
        // what counts as the user's pick.
        QTest::keyClick(ventana->CmbFormato, Qt::Key_Down);
        EXPECT_EQ(ventana->FormatoElegido(), 2);
        EXPECT_EQ(Registro().GetSetting(u"Formulario_FIM"_s, u"Formato"_s), u"2"_s);
        ASSERT_EQ(ventana->GrillaBusqueda->NumeroColumnas(), 15);
        EXPECT_EQ(ventana->GrillaBusqueda->Modelo().headerData(8, Qt::Horizontal, Qt::DisplayRole),
                  u"Tamaño"_s);
        QHeaderView* encabezado = ventana->GrillaBusqueda->Tabla()->horizontalHeader();
        encabezado->resizeSection(0, 40);
        // Widths are stored in twips, so the expected values are converted while the window still
        // exists. At 96 dpi a pixel is 15 twips: 40 pixels give 600, and 5 give 75, which is below
        // the limit of 100.
        anchoNo = PixelesATwipsX(*ventana, 40);
        anchoEstrecho = PixelesATwipsX(*ventana, 5);
        encabezado->resizeSection(3, 5); // under 100 twips
        EXPECT_FALSE(encabezado->isSectionHidden(3)) << "hidden only from the next refresh";
        Teclear(*ventana, Qt::Key_F5);
        EXPECT_TRUE(encabezado->isSectionHidden(3));
    }
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_FIM"_s, u"Col0"_s), QString::number(anchoNo));
    // The hidden column keeps its narrow width in the settings rather than a 0.
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_FIM"_s, u"Col3"_s), QString::number(anchoEstrecho));
    // The second pass shows that opening and closing the window without changes leaves the stored
    // choice and widths as they were.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        auto ventana = Abrir();
        EXPECT_EQ(ventana->CmbDocumento->currentText(), u"factura"_s);
        EXPECT_EQ(ventana->CmbFormato->currentText(), u"Nota A"_s);
        EXPECT_EQ(ventana->GrillaBusqueda->Modelo().rowCount(), 1);
        QTableView* tabla = ventana->GrillaBusqueda->Tabla();
        EXPECT_EQ(tabla->columnWidth(0), 40);
        EXPECT_TRUE(tabla->isColumnHidden(3));
        // The neighbour stays visible, so only the narrowed column was hidden.
        EXPECT_FALSE(tabla->isColumnHidden(4));
    }
}

TEST_F(FrmFormatoImpresionTest, ListaElFormatoElegidoPorSectorImpresosPrimero)
{
    const int ticket = InsertarRenglon(c, u"venta"_s, 1, u"Cuerpo"_s);
    // Format 0 is a real format and must list its own rows, not be taken for no choice.
    const int f0 = InsertarRenglon(c, u"venta"_s, 0, u"Cuerpo"_s);
    InsertarRenglon(c, u"compra"_s, 1, u"Cuerpo"_s);
    auto ventana = Abrir();
    Elegir(ventana->CmbDocumento, u"venta"_s);
    Elegir(ventana->CmbFormato, u"Ticket"_s);
    EXPECT_EQ(Listados(*ventana), std::vector<int>{ticket});
    Elegir(ventana->CmbFormato, u"F0"_s);
    EXPECT_EQ(Listados(*ventana), std::vector<int>{f0});

    Sembrar(c, {u"DELETE FROM impresion"_s});
    // Stored out of order: every sector, printed and not, rows and columns mixed.
    const int pie = InsertarRenglon(c, u"venta"_s, 3, u"Pie"_s, 1, 1, 1);
    // After the sector come Activado, Fila and Columna. This row is not printed but sits at 0, 0,
    // so by position alone it would lead its sector.
    const int cuerpoNo = InsertarRenglon(c, u"venta"_s, 3, u"Cuerpo"_s, 0, 0, 0);
    const int cuerpo2 = InsertarRenglon(c, u"venta"_s, 3, u"Cuerpo"_s, 1, 2, 1);
    const int cuerpo1b = InsertarRenglon(c, u"venta"_s, 3, u"Cuerpo"_s, 1, 1, 5);
    // Shares Fila 1 with the row before it and differs only in Columna, 2 against 5, so Columna
    // decides between them.
    const int cuerpo1a = InsertarRenglon(c, u"venta"_s, 3, u"Cuerpo"_s, 1, 1, 2);
    const int pagare = InsertarRenglon(c, u"venta"_s, 3, u"Pagare"_s, 1, 9, 9);
    const int encabezado = InsertarRenglon(c, u"venta"_s, 3, u"Encabezado"_s, 1, 0, 0);
    const int configurar = InsertarRenglon(c, u"venta"_s, 3, u"Configurar"_s, 1, 5, 5);
    Elegir(ventana->CmbFormato, u"Nota B"_s);
    // Sectors run alphabetically; within one, printed rows come first, then Fila, then Columna.
    // Cuerpo therefore gives 1,2 then 1,5 then 2,1, and last the unprinted row.
    EXPECT_EQ(Listados(*ventana),
              (std::vector<int>{configurar, cuerpo1a, cuerpo1b, cuerpo2, cuerpoNo, encabezado,
                                pagare, pie}));

    // Switched to "No imprimir" in the editor, the row goes below the printed ones.
    IrA(*ventana, 1, 4);
    // Registered before the key press, because Teclear returns only after the editor has closed.
    CuandoSeMuestre<FrmCampoImpresion>([](FrmCampoImpresion& editor) {
        EXPECT_EQ(editor.CmbSector->currentText(), u"Cuerpo"_s);
        editor.OptImprimir[1]->click();
        QTest::keyClick(editor.TxtFila, Qt::Key_Return);
    });
    Teclear(*ventana, Qt::Key_Return);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // cuerpo1a is now unprinted at Fila 1, so it also falls behind cuerpoNo, which is unprinted at
    // Fila 0.
    EXPECT_EQ(Listados(*ventana),
              (std::vector<int>{configurar, cuerpo1b, cuerpo2, cuerpoNo, cuerpo1a, encabezado,
                                pagare, pie}));
    // The refresh returns to the position, not to the record: row 1 now holds cuerpo1b.
    EXPECT_EQ(ventana->GrillaBusqueda->Tabla()->currentIndex().row(), 1);
    EXPECT_EQ(ventana->GrillaBusqueda->Tabla()->currentIndex().column(), 4);

    // Given another key or format, a row leaves the list.
    const struct
    {
        // The row to edit, the object name of the editor's list to change, the entry to pick there
        // and the No that must disappear.
        int fila;
        const char* lista;
        const char* texto;
        // Both changes edit row 0: once configurar has left, cuerpo1b is the first row.
        int sale;
    } cambios[] = {{0, "CmbDocumento", "compra", configurar}, {0, "CmbFormato", "F9", cuerpo1b}};
    size_t quedanEsperadas = 8;
    for (const auto& cambio : cambios) {
        SCOPED_TRACE(cambio.texto);
        IrA(*ventana, cambio.fila);
        CuandoSeMuestre<FrmCampoImpresion>([&](FrmCampoImpresion& editor) {
            Elegir(editor.findChild<QComboBox*>(QString::fromUtf8(cambio.lista)),
                   QString::fromUtf8(cambio.texto));
            editor.CmdAceptar->click();
        });
        // A double-click is a click and then a second press.
        QTableView* tabla = ventana->GrillaBusqueda->Tabla();
        // Taken from the current cell, so that the double-click lands on the row chosen by IrA.
        const QPoint punto = tabla->visualRect(tabla->currentIndex()).center();
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(tabla->viewport(), Qt::LeftButton, {}, punto);
        const std::vector<int> quedan = Listados(*ventana);
        EXPECT_EQ(std::find(quedan.begin(), quedan.end(), cambio.sale), quedan.end());
        // The macro evaluates its arguments once, so the count drops by one per change: 7, then 6.
        EXPECT_EQ(quedan.size(), --quedanEsperadas);
    }
}

TEST_F(FrmFormatoImpresionTest, EliminarPreguntaYSoloConSiBorraDejandoSuRastro)
{
    const int primero = InsertarRenglon(c, u"cobro"_s, 1, u"Cuerpo"_s, 1, 1);
    const int segundo = InsertarRenglon(c, u"cobro"_s, 1, u"Cuerpo"_s, 1, 2);
    auto ventana = Abrir();
    Elegir(ventana->CmbDocumento, u"cobro"_s);
    Elegir(ventana->CmbFormato, u"Ticket"_s);
    IrA(*ventana, 1);
    // Counted beforehand, since the check is on the difference and the table may already hold
    // entries.
    const int auditoriaAntes = c.ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s).toInt();

    // The replies are used in order, No for the first click and Si for the second.
    DialogosGuionados guion{Respuesta::No, Respuesta::Si};
    ventana->CmdEliminar->click();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, preguntaEliminar);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
    // After No both the list and the table keep their two rows.
    EXPECT_EQ(Listados(*ventana), (std::vector<int>{primero, segundo}));
    EXPECT_EQ(Contar(u"1=1"_s), 2);

    ventana->CmdEliminar->click();
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(Listados(*ventana), std::vector<int>{primero});
    EXPECT_EQ(Contar(u"No=%1"_s.arg(segundo)), 0);
    // Exactly one entry more: the deletion leaves a trace, the refused attempt does not.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM registroactividad"_s).toInt(),
              auditoriaAntes + 1);
}

TEST_F(FrmFormatoImpresionTest, ElListadoVuelveASuFilaSoloDentroDeLas255Primeras)
{
    QStringList filas;
    // i is stored as Fila, the sort order within the sector, so row i of the grid is the row with
    // Fila i.
    for (int i = 0; i < 300; ++i)
        filas.append(u"('pago', 1, 'Cuerpo', 1, %1, 0)"_s.arg(i));
    Sembrar(c,
            {u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, Fila, Columna) "
             "VALUES "_s
             + filas.join(u", "_s)});
    auto ventana = Abrir();
    Elegir(ventana->CmbDocumento, u"pago"_s);
    Elegir(ventana->CmbFormato, u"Ticket"_s);
    QTableView* tabla = ventana->GrillaBusqueda->Tabla();
    ASSERT_EQ(tabla->model()->rowCount(), 300);

    // Rows count from 0, so 254 is the last position that a refresh restores.
    IrA(*ventana, 254, 11); // the 255th row
    Teclear(*ventana, Qt::Key_F5);
    EXPECT_EQ(tabla->currentIndex().row(), 254);
    EXPECT_EQ(tabla->currentIndex().column(), 11);

    // Row 280, beyond that limit, so the refresh after adding goes back to the first row.
    IrA(*ventana, 279, 11);
    CuandoSeMuestre<FrmCampoImpresion>([](FrmCampoImpresion& editor) {
        EXPECT_EQ(editor.CmbDocumento->currentText(), u"pago"_s);
        EXPECT_EQ(editor.CmbFormato->currentText(), u"Ticket"_s);
        QTest::keyClick(editor.TxtAlto, Qt::Key_Return);
    });
    ventana->CmdAgregar->click();
    ASSERT_EQ(tabla->model()->rowCount(), 301);
    EXPECT_EQ(tabla->currentIndex().row(), 0);
}

TEST_F(FrmFormatoImpresionTest, UnaLlaveEscritaSinElegirSeUsaEnElSiguienteRefresco)
{
    // The quotes in the key must not break the query that fills the grid.
    InsertarRenglon(c, u"Especial 'X'"_s, 1, u"Cuerpo"_s);
    auto ventana = Abrir();
    Elegir(ventana->CmbFormato, u"Ticket"_s);
    // Typed keys stay as typed: nothing completes them to an entry of the list.
    QTest::keyClicks(ventana->CmbDocumento->lineEdit(), u"fac"_s);
    EXPECT_EQ(ventana->CmbDocumento->currentText(), u"fac"_s);
    // Setting the text is not a pick, so the grid stays empty until the refresh below reads the
    // box.
    ventana->CmbDocumento->setEditText(u"Especial 'X'"_s);
    EXPECT_EQ(ventana->GrillaBusqueda->Modelo().rowCount(), 0);
    Teclear(*ventana, Qt::Key_F5);
    EXPECT_EQ(ventana->GrillaBusqueda->Modelo().rowCount(), 1);
    // The typed key has listed its row, yet only a pick from the list is kept in the settings.
    EXPECT_EQ(Registro().GetSetting(u"Formulario_FIM"_s, u"Documento"_s), u""_s);
}

TEST_F(FrmFormatoImpresionTest, ElMenuAbreElDisenadorUnaVezRegistrado)
{
    auto principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
    ASSERT_TRUE(ActivarVentana(*principal));
    QAction* menu = principal->Menu(u"MnuFormaImpresion"_s);
    ASSERT_NE(menu, nullptr);
    // Nothing has registered the designer yet, so its menu entry is disabled.
    EXPECT_FALSE(menu->isEnabled());

    RegistrarImpresion();
    Impresoras::Poner({});
    // The entry does not change by itself when a window is registered; the commands have to be
    // updated first.
    principal->ActualizarComandos();
    ASSERT_TRUE(menu->isEnabled());
    bool abierto = false;
    CuandoSeMuestre<FrmFormatoImpresion>([&](FrmFormatoImpresion& ventana) {
        abierto = true;
        EXPECT_TRUE(ventana.isModal());
        // The designer is modal, so trigger() returns only after this close.
        ventana.close();
    });
    menu->trigger();
    EXPECT_TRUE(abierto);
    principal.reset();
    // No event loop is running here to carry out deferred deletions, so they are forced before the
    // fixture takes down the session and the database.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
