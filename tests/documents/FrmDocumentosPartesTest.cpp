/*
 * Exercises how a document window finds its party, a customer or a supplier, and what loading that
 * party brings along: its data, condition, price level, photo and pending order. Tests drive the
 * window through its search box, result list, commands or keys, then read the outcome back from
 * the widgets, Modelo() or the tables. The tables, Registro settings, user rights and modModulo
 * dialog fields live outside the window and are shared with it, so each test seeds them before the
 * step that depends on them. A DialogosGuionados in scope answers the message boxes and keeps them
 * in Vistos().
 */
#include "documents/FrmDocumentosPartesPrueba.h"

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>

#include "core/CargarDatos.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/Plumeta.h"
#include "core/ventanas/Twips.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/RegistroDocumentos.h"
#include "documents/TotalesDocumento.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"
#include "support/FotoDePrueba.h"

TEST_F(PartesTest, CodigoExactoCargaElClienteSinMostrarLaLista)
{
    // Declared before the window, so it is destroyed after it: a box raised while the window goes
    // away still finds its script.
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    // A text equal to a code loads that party at once; the list is only for texts that name nobody
    // exactly.
    Buscar(*ventana, u"C001"_s);
    EXPECT_FALSE(ventana->GrillaBusqueda->isVisible());
    EXPECT_EQ(ventana->TxtBuscar->text(), u"C001"_s);
    EXPECT_EQ(ventana->TxtCodigo->text(), u"C001"_s);
    EXPECT_EQ(ventana->Modelo().encabezado.CodigoEmpresa, u"C001"_s);
    // Pairs of Dato index and expected text, covering indexes 1 to 14 without a gap. The values of
    // 4 to 6 turn up again in 9 to 11; 8 and 12 are listed as empty so that a shifted copy of the
    // data would be noticed.
    const std::pair<int, const char*> datos[] = {
        {1, "ANA LOPEZ"}, {2, "Norte 1"}, {3, "5551"},  {4, "01000"}, {5, "Leon"},
        {6, "Gto"},       {7, "LOAA1"},   {9, "01000"}, {10, "Leon"}, {11, "Gto"},
        {13, "V1"},       {14, "R1"},     {8, ""},      {12, ""}};
    for (const auto& [indice, texto] : datos) {
        SCOPED_TRACE(indice);
        // As std::string the text is compared with the literal by content.
        EXPECT_EQ(ventana->Dato[indice]->text().toStdString(), texto);
    }
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"03 Transferencia Electronica de Fondos"_s);
    EXPECT_EQ(ventana->TxtNoCuenta->text(), u"1234"_s);
    // The condition applied its level.
    EXPECT_EQ(ventana->CmbCond->currentText(), u"CR30"_s);
    // The combo and NivelPrecio hold the level separately, so both are checked: one changed
    // without the other would leave the screen and the window's own value apart.
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 3);
    EXPECT_EQ(ventana->NivelPrecio, 3);
    // Nothing was scripted, so an empty record shows the load raised no box.
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PartesTest, ListasDeLaBusquedaPorNombre)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    // Words match in any order and outer spaces do not count: "ana lopez" also finds LOPEZ ANA
    // MARIA. Spaces alone list everybody by name and ignore the limit, four rows with a limit of
    // 2. An empty text lists from the highest code down and obeys the limit, so 2 gives C003 and
    // C002; without the key all four come.
    const struct
    {
        QString texto;
        std::optional<QString> filas; // FilasFiltroDocumentos; nothing: no such key
        std::vector<std::string> codigos;
    } casos[] = {
        {u"ana lopez"_s, u"2"_s, {"C001", "C002"}},
        {u"lopez   "_s, u"2"_s, {"C001", "C002"}},
        {u"   "_s, u"2"_s, {"C001", "C003", "C002", "000"}},
        {QString(), u"2"_s, {"C003", "C002"}},
        {QString(), std::nullopt, {"C003", "C002", "C001", "000"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // The row of the previous case goes first, so a case without a limit really runs with no
        // such key.
        Sembrar(c, {u"DELETE FROM dato WHERE Dato='FilasFiltroDocumentos'"_s});
        if (caso.filas) {
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES "
                                   "('FilasFiltroDocumentos', ?)"_s,
                                   {*caso.filas}));
        }
        // The window is already open when the row changes; the settings have to be loaded again
        // for the next search to see it.
        CargarDatos();
        Buscar(*ventana, caso.texto);
        EXPECT_TRUE(ventana->GrillaBusqueda->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(ventana->GrillaBusqueda));
        EXPECT_EQ(Listados(*ventana), caso.codigos);
        // Listing is not loading: the name stays empty until a row is chosen, and no case of this
        // loop chooses one.
        EXPECT_TRUE(ventana->Dato[1]->text().isEmpty());
        // Esc goes back to the search box and the list goes away with the focus.
        QTest::keyClick(ventana->GrillaBusqueda, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(ventana->TxtBuscar));
        EXPECT_FALSE(ventana->GrillaBusqueda->isVisible());
    }
    // Name, street and IEPS registration show; code, telephone, condition and level do not.
    for (int i = 0; i < ModeloEmpresas::columnas; ++i) {
        // Columns 0 to 3 are the hidden ones, which makes column 4, the name, the first on view.
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->GrillaBusqueda->isColumnHidden(i), i < 4);
    }
}

TEST_F(PartesTest, EnterEnLaListaCargaLaFilaElegida)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    Buscar(*ventana, u"lopez"_s);
    // Return acts on the current row, so it is set first. The list for "lopez" runs C001, C002, so
    // row 1 is C002; column 4 is the first one not hidden.
    ventana->GrillaBusqueda->setCurrentIndex(ventana->DataBusqueda->index(1, 4));
    QTest::keyClick(ventana->GrillaBusqueda, Qt::Key_Return);
    // The typed text gives way to the code of the loaded party: "lopez" becomes C002.
    EXPECT_EQ(ventana->TxtBuscar->text(), u"C002"_s);
    EXPECT_EQ(ventana->Dato[1]->text(), u"LOPEZ ANA MARIA"_s);
    // No payment form of its own.
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"99 Otros"_s);
    // The focus moves on from the search box, and the list hides.
    EXPECT_FALSE(ventana->GrillaBusqueda->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(ventana->CmdBuscar));
}

TEST_F(PartesTest, AnchosDeLaListaDelRegistro)
{
    DialogosGuionados guion;
    // Widths are stored in twips, 1440 to the inch. At 96 dpi one pixel is 15 twips, so 3000 comes
    // to 200 pixels. The settings are in place before the window opens.
    Registro().SaveSetting(u"AnchoCol_BCL"_s, u"Col4"_s, u"3000"_s);
    Registro().SaveSetting(u"AnchoCol_BCL"_s, u"Col5"_s, u"99"_s);
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    Buscar(*ventana, u"lopez"_s);
    QTableView* grilla = ventana->GrillaBusqueda;
    EXPECT_EQ(grilla->columnWidth(4), TwipsAPixelesX(*grilla, 3000));
    // A stored width as small as 99 twips hides the column instead of drawing a sliver; column 6,
    // with nothing stored, stays on view.
    EXPECT_TRUE(grilla->isColumnHidden(5));
    EXPECT_FALSE(grilla->isColumnHidden(6));
    // Resizing a section, as a drag of its edge would, saves the new width at once and in twips:
    // 150 pixels are 2250 at 96 dpi.
    grilla->horizontalHeader()->resizeSection(6, 150);
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_BCL"_s, u"Col6"_s, QString()),
              QString::number(PixelesATwipsX(*grilla, 150)));
    // Only the resized column is written. Column 4 keeps the exact figure it had, not one rounded
    // through pixels and back.
    EXPECT_EQ(Registro().GetSetting(u"AnchoCol_BCL"_s, u"Col4"_s, QString()), u"3000"_s);
}

TEST_F(PartesTest, ProveedorNoTocaFormaCuentaNiRuta)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"compra"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    // These three boxes get values the supplier does not have, so a load that wrote to them, even
    // with an empty text, would show below.
    ventana->CmbFormaPago->setEditText(u"01 Efectivo"_s);
    ventana->TxtNoCuenta->setText(u"999"_s);
    ventana->Dato[14]->setText(u"RUTA X"_s);
    Buscar(*ventana, u"P01"_s);
    EXPECT_EQ(ventana->Dato[1]->text(), u"ACME SA"_s);
    EXPECT_EQ(ventana->Dato[4]->text(), u"38000"_s);
    EXPECT_EQ(ventana->Dato[13]->text(), u"JUAN"_s);
    // The condition is not among the fields left alone: it still comes from the supplier.
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"01 Efectivo"_s);
    EXPECT_EQ(ventana->TxtNoCuenta->text(), u"999"_s);
    EXPECT_EQ(ventana->Dato[14]->text(), u"RUTA X"_s);
    // The IEPS registration is kept for customers; a supplier leaves it empty in the header.
    EXPECT_TRUE(ventana->Modelo().encabezado.RegIepsEmpresa.isEmpty());
}

TEST_F(PartesTest, DocumentoGuardadoConservaVendedorRutaYCondicionSinOferta)
{
    // C001 gets an open order, so the offer would be made if the document were a new one.
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Nombre_Documento, No_cliente, "
             "Estado_documento) VALUES (8, 'pedido', 'C001', '')"_s});
    DialogosGuionados guion; // any question fails the test
    const auto ventana = Abrir(u"venta"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    // A number in NoDocumento makes the document a saved one. The seller, route and condition set
    // below differ from those of C001, which are V1, R1 and CR30, so either source can be told
    // from the other.
    ventana->Modelo().NoDocumento = u"7"_s;
    ventana->Dato[13]->setText(u"VX"_s);
    ventana->Dato[14]->setText(u"RX"_s);
    ventana->CmbCond->setEditText(u"CONT"_s);
    Buscar(*ventana, u"C001"_s);
    // The address does change, which proves the party was loaded and the other fields were kept on
    // purpose.
    EXPECT_EQ(ventana->Dato[2]->text(), u"Norte 1"_s);
    EXPECT_EQ(ventana->Dato[13]->text(), u"VX"_s);
    EXPECT_EQ(ventana->Dato[14]->text(), u"RX"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"CONT"_s);
    // A set number of "0" means no lines of the order were brought in.
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
}

TEST_F(PartesTest, NotaConPedidoPendientePreguntaUnaVez)
{
    // Two open orders and a closed one for the same customer, each with its own line code, so the
    // code that ends up in the grid tells which order was taken.
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Estado_documento) VALUES "
             "(5, 50, 'A5', 'pedido', 'C003', ''), (6, 60, 'A6', 'pedido', 'C003', ''), "
             "(7, 70, 'A7', 'pedido', 'C003', 'Cerrado')"_s,
             u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Cantidad) VALUES "
             "('A5', 'pedido', 'L5', 1), ('A6', 'pedido', 'L6', 1), ('A7', 'pedido', 'L7', 1)"_s});
    // One answer is scripted for one question; a second question during the load would find none.
    DialogosGuionados guion{Respuesta::Si};
    const auto ventana = Abrir(u"venta"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    // Loading the order runs the party search again; it offers nothing more.
    Buscar(*ventana, u"C003"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    const auto& visto = guion.Vistos()[0];
    EXPECT_EQ(visto.texto,
              u"Este cliente tiene pedido pendiente, ¿Deseas abrirlo y concluir la venta?"_s);
    EXPECT_EQ(visto.titulo, u"Aviso"_s);
    EXPECT_EQ(visto.icono, Icono::Pregunta);
    EXPECT_EQ(visto.botones, Botones::SiNo);
    // No is the default button, so a hasty Enter does not replace the document being written.
    EXPECT_EQ(visto.porDefecto, Respuesta::No);
    // A6 is the newest of the open orders. A5 is older, and A7, though newer still, is Cerrado.
    EXPECT_EQ(Cargadas(*ventana), std::vector<std::string>{"L6"});
    // The order is the origin of a new sale and is not itself opened for editing: the number stays
    // empty and origen holds where the lines came from.
    EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
    EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, u"A6"_s);
    EXPECT_EQ(ventana->Modelo().origen.DocumentoOrigen, u"pedido"_s);
    EXPECT_EQ(ventana->Modelo().origen.TablaOrigen, u"documento"_s);

    // A later choice of the party asks again.
    guion.Responder(Respuesta::No);
    Buscar(*ventana, u"C003"_s);
    EXPECT_EQ(guion.Vistos().size(), 2u);
    // Refusing the offer leaves the lines already in the document as they were.
    EXPECT_EQ(Cargadas(*ventana), std::vector<std::string>{"L6"});
}

TEST_F(PartesTest, NombreEditableSoloConElCodigoGenerico)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    // "Ubicación": its boxes can take the focus.
    ventana->TabStrip2->setCurrentIndex(1);
    // The typed "xy" must be dropped for C003 and added for 000, the generic code, whose name
    // becomes PUBLICO EN GENERALxy.
    const struct
    {
        QString codigo;
        QString nombre;
    } casos[] = {{u"C003"_s, u"BETO CRUZ"_s}, {u"000"_s, u"PUBLICO EN GENERALxy"_s}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        Buscar(*ventana, caso.codigo);
        ventana->Dato[1]->setFocus();
        // Lets pending events run, so the box has settled its read-only state before the keys
        // arrive.
        QCoreApplication::processEvents();
        // End drops any selection and puts the cursor after the last letter; otherwise the typed
        // letters could replace the name or land inside it.
        QTest::keyClick(ventana->Dato[1], Qt::Key_End);
        QTest::keyClicks(ventana->Dato[1], u"xy"_s);
        EXPECT_EQ(ventana->Dato[1]->text(), caso.nombre);
        // Another box taking the focus makes the name read-only again.
        ventana->Dato[2]->setFocus();
        EXPECT_TRUE(ventana->Dato[1]->isReadOnly());
    }
}

TEST_F(PartesTest, BusquedaConOtraListaNoCambiaElIepsDelClienteCargado)
{
    DialogosGuionados guion;
    // "Desglosar Impuestos": the document recalculation works the IEPS out by the party.
    Registro().SaveSetting(AjusteMostrarDesglose(u"factura"_s), u"1"_s);
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    ventana->ChkDescuento->setChecked(false);
    ConLineas(*ventana);
    // The two customers give different IEPS for the same line, 0 and 1.6, so a figure taken from
    // the wrong one cannot pass unnoticed.
    const struct
    {
        QString cargado;
        std::string ieps;
    } casos[] = {{u"C001"_s, "0.000000"}, {u"C002"_s, "1.600000"}};
    guion.PermitirMas(); // the discount and re-price questions: No
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cargado);
        Buscar(*ventana, caso.cargado);
        // A search listing the other party, not loading it.
        Buscar(*ventana, u"lopez ana"_s);
        // The current row is made the other party's on purpose: with C001 loaded it is row 1,
        // C002, and with C002 loaded it is row 0, C001. The recalculation has to follow the loaded
        // party and not this row.
        ventana->GrillaBusqueda->setCurrentIndex(
            ventana->DataBusqueda->index(caso.cargado == u"C001"_s ? 1 : 0, 4));
        ventana->CalcularTotalesDocumento();
        // Read from the table because the recalculation writes the tax into the lines; the text
        // carries six decimals.
        EXPECT_EQ(Filas(c, u"SELECT Ieps FROM documentoaux WHERE Codigo='A'"_s),
                  std::vector<std::string>{caso.ieps});
    }
}

TEST_F(PartesTest, BusquedaYRegistroSegunElFoco)
{
    std::vector<std::string> abiertas;
    const auto registrar = [&](const QString& nombre, std::function<void()> efecto) {
        RegistroVentanas::Registrar(nombre, [&abiertas, nombre, efecto] {
            abiertas.push_back(nombre.toStdString());
            EXPECT_EQ(modModulo::EstadoDialogo, 42);
            efecto();
        });
    };
    // Starts at a value no combo position chosen here can give, so it shows whether the product
    // search ran and what it received.
    double valorProducto = -1;
    registrar(u"FrmBuscaProducto"_s, [&] {
        valorProducto = modModulo::ValorDialogo;
        modModulo::EstadoDialogo = 0;
    });
    registrar(u"FrmBuscaCliente"_s, [] {
        modModulo::ParametroDialogo1 = u"C002"_s;
        modModulo::EstadoDialogo = 1;
    });
    registrar(u"FrmBuscaProveedor"_s, [] {
        modModulo::ParametroDialogo1 = u"P01"_s;
        modModulo::ParametroDialogo2 = u"ACME SA"_s;
        modModulo::EstadoDialogo = 1;
    });
    registrar(u"FrmAltaCliente"_s, [] {
        modModulo::ParametroDialogo1 = u"C009"_s;
        modModulo::EstadoDialogo = 1;
    });
    registrar(u"FrmAltaProducto"_s, [] { modModulo::EstadoDialogo = 0; });

    DialogosGuionados guion;
    const auto venta = Abrir(u"factura"_s);
    venta->CmbPrecio->setCurrentIndex(4);
    // GrillaActiva picks the target of both commands: 1, the lines, means products, and 0 means
    // the party.
    venta->GrillaActiva = 1;
    ASSERT_TRUE(venta->EjecutarComando(Comando::Busqueda));
    // The product search is handed the price level of the window, here position 4 of the combo.
    EXPECT_EQ(valorProducto, 4);
    ASSERT_TRUE(venta->EjecutarComando(Comando::Registro));
    venta->GrillaActiva = 0;
    ASSERT_TRUE(venta->EjecutarComando(Comando::Busqueda));
    EXPECT_EQ(venta->TxtBuscar->text(), u"C002"_s);
    ASSERT_TRUE(venta->EjecutarComando(Comando::Registro));
    EXPECT_EQ(venta->TxtBuscar->text(), u"C009"_s);

    // GrillaActiva is left as the window opened with it, and that means the party.
    const auto compra = Abrir(u"compra"_s);
    ASSERT_TRUE(compra->EjecutarComando(Comando::Busqueda));
    // A customer comes back by its code, ParametroDialogo1, but a supplier by its name,
    // ParametroDialogo2; hence ACME SA and not P01.
    EXPECT_EQ(compra->TxtBuscar->text(), u"ACME SA"_s);
    // A customer registered from a supplier window would put a customer code in its search.
    ASSERT_TRUE(compra->EjecutarComando(Comando::Registro));
    EXPECT_EQ(compra->TxtBuscar->text(), u"ACME SA"_s);
    // Six commands and five windows: the last one was handled, as its true result says, without
    // opening anything.
    EXPECT_EQ(abiertas,
              (std::vector<std::string>{"FrmBuscaProducto", "FrmAltaProducto", "FrmBuscaCliente",
                                        "FrmAltaCliente", "FrmBuscaProveedor"}));
}

TEST_F(PartesTest, CtrlADesdeUnCampoDeTextoEsElRegistroRapido)
{
    std::vector<std::string> abiertas;
    for (const QString& nombre : {u"FrmAltaCliente"_s, u"FrmAltaProducto"_s})
        RegistroVentanas::Registrar(nombre, [&abiertas, nombre] {
            abiertas.push_back(nombre.toStdString());
            modModulo::EstadoDialogo = 0;
        });
    // AbrirDocumento works on the main window and the key has to travel through it, so this test
    // uses a real one where the others open the document alone.
    FrmPrincipal principal(ImpresorasSistema{});
    principal.show();
    RegistrarVentanasDocumentos();
    modModulo::EstadoDialogo = 0;
    // The document type goes in through the dialog parameter, not as an argument.
    modModulo::ParametroDialogo1 = u"factura"_s;
    ASSERT_TRUE(AbrirDocumento());
    auto* ventana = qobject_cast<FrmDocumentos*>(principal.HijaActiva());
    ASSERT_NE(ventana, nullptr);
    // Qt gives the keyboard focus only within the active window; without this the focus checks
    // below would fail.
    ASSERT_TRUE(ActivarVentana(principal));

    DialogosGuionados guion;
    // The party's search box: a customer is registered.
    ventana->TxtBuscar->setFocus();
    // Some text is needed first: in an empty box, select all would leave no selection and the
    // check below would prove nothing.
    QTest::keyClicks(ventana->TxtBuscar, u"C0"_s);
    ASSERT_EQ(QApplication::focusWidget(), ventana->TxtBuscar);
    QTest::keyClick(ventana->TxtBuscar, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(abiertas, std::vector<std::string>{"FrmAltaCliente"});
    // Ctrl+A is also select all in a line edit. No selection shows that the command won the key.
    EXPECT_FALSE(ventana->TxtBuscar->hasSelectedText());

    // The code cell's editor in the lines grid: a product is registered.
    ventana->Grilla->setFocus();
    QCoreApplication::processEvents();
    // Column 1 of the last row is the code cell where a product is entered.
    const QModelIndex celda =
        ventana->DataProductos->index(ventana->DataProductos->rowCount() - 1, 1);
    ventana->Grilla->setCurrentIndex(celda);
    ventana->Grilla->edit(celda);
    QLineEdit* editor = nullptr;
    // The view creates the editor as a child of its viewport and offers no direct access to it, so
    // it is looked for there; hidden boxes are passed over.
    for (QLineEdit* caja : ventana->Grilla->viewport()->findChildren<QLineEdit*>())
        if (caja->isVisible())
            editor = caja;
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(abiertas, (std::vector<std::string>{"FrmAltaCliente", "FrmAltaProducto"}));
    EXPECT_TRUE(guion.Vistos().empty());

    // A second script for closing: whatever is asked gets No.
    DialogosGuionados cierre{Respuesta::No};
    cierre.PermitirMas();
    principal.close();
    // Objects waiting for deferred deletion are normally removed by the event loop, which does not
    // run here; this removes them while principal still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PartesTest, ClientePredeterminadoYToolTipDelNombre)
{
    // Takes the place of the tooltip service and keeps each request instead of drawing a balloon.
    struct Globo : Plumeta
    {
        void MostrarToolTip(QWidget* control, const QString& titulo, const QString& texto,
                            int icono, int transparencia) override
        {
            vistos.push_back({control, titulo, texto, icono, transparencia});
        }
        struct Visto
        {
            QWidget* control;
            QString titulo;
            QString texto;
            int icono;
            int transparencia;
        };
        std::vector<Visto> vistos;
    } globo;
    // The service holds a pointer to a local object, so the test has to take it out again before
    // globo goes out of scope.
    Servicio<Plumeta>::Instalar(&globo);
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    ventana->Dato[15]->setText(u"C003"_s);
    // "Ubicación": its boxes take the pointer.
    ventana->TabStrip2->setCurrentIndex(1);
    // The default customer is saved as soon as the box changes, under the document type.
    EXPECT_EQ(Registro().GetSetting(u"factura"_s, u"ClientePredeterminado"_s, QString()),
              u"C003"_s);

    // Sends the move straight to the widget, so the result does not depend on where the real
    // pointer is, and it has been handled when the call returns.
    const auto mover = [&](QWidget* destino) {
        QMouseEvent movimiento(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(destino, &movimiento);
    };
    mover(ventana->Dato[2]);
    // While ToolTipMostrado is 1, no tip is shown. Moving over the address sets it, so the name
    // stays silent until the pointer has crossed the frame around the boxes, which arms the tip
    // again.
    EXPECT_EQ(ventana->ToolTipMostrado, 1);
    mover(ventana->Dato[1]);
    EXPECT_TRUE(globo.vistos.empty());
    mover(ventana->FrmCliente[0]);
    mover(ventana->Dato[1]);
    ASSERT_EQ(globo.vistos.size(), 1u);
    EXPECT_EQ(globo.vistos[0].control, static_cast<QWidget*>(ventana->Dato[1]));
    EXPECT_EQ(globo.vistos[0].titulo, u"              Nombre del cliente"_s);
    EXPECT_EQ(globo.vistos[0].texto,
              u"\n       Muestra a que cliente se esta elaborando el documento."_s);
    EXPECT_EQ(globo.vistos[0].icono, 0);
    EXPECT_EQ(globo.vistos[0].transparencia, 100);
    Servicio<Plumeta>::Instalar(nullptr);
}

// Clearing for the next document takes the party, its condition and its level together: the
// default party comes whole, "Conservar datos del Cliente" keeps the one shown whole, and
// with neither the next document starts with none, as a window just opened.
TEST_F(PartesTest, AlLimpiarLaEmpresaSeVaConSuCondicionYSuNivel)
{
    // The third case also has C003 as default, so it shows that keeping the party wins over the
    // default. The starting level is 3 in all cases; the results 0 and 1 can therefore only come
    // from the clearing.
    const struct
    {
        const char* caso;
        QString predeterminado;
        bool conservar;
        QString codigo;
        QString nombre;
        QString condicion;
        int nivel;
    } casos[] = {
        {"sin predeterminado", QString(), false, QString(), QString(), QString(), 0},
        {"predeterminado", u"C003"_s, false, u"C003"_s, u"BETO CRUZ"_s, u"CONT"_s, 1},
        {"conservar", u"C003"_s, true, u"C001"_s, u"ANA LOPEZ"_s, u"CR30"_s, 3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        DialogosGuionados guion;
        const auto ventana = Abrir(u"venta"_s);
        Mostrar(*ventana);
        ventana->Dato[15]->setText(caso.predeterminado);
        ventana->ChkConservarCliente->setChecked(caso.conservar);
        // Without the price right: the level would stay the first party's.
        ventana->ChkPrecios->setChecked(false);
        Buscar(*ventana, u"C001"_s);
        // If the level were not 3 here, the checks after clearing would prove nothing.
        ASSERT_EQ(ventana->CmbPrecio->currentIndex(), 3);
        ventana->LimpiarDocumento();
        EXPECT_EQ(ventana->TxtBuscar->text(), caso.codigo);
        EXPECT_EQ(ventana->TxtCodigo->text(), caso.codigo);
        EXPECT_EQ(ventana->Modelo().encabezado.CodigoEmpresa, caso.codigo);
        EXPECT_EQ(ventana->Dato[1]->text(), caso.nombre);
        EXPECT_EQ(ventana->CmbCond->currentText(), caso.condicion);
        EXPECT_EQ(ventana->Modelo().encabezado.condicion, caso.condicion);
        EXPECT_EQ(ventana->CmbPrecio->currentIndex(), caso.nivel);
        EXPECT_EQ(ventana->NivelPrecio, caso.nivel);
        EXPECT_TRUE(guion.Vistos().empty());
    }
}

TEST_F(PartesTest, FotoDelClienteDesdeLaBase)
{
    // An odd size, 8 by 6, lets the pixmap be recognised later as this very picture.
    const QByteArray jpeg = JpegRojo(8, 6);
    ASSERT_FALSE(jpeg.isEmpty());
    // C002 has a row with no image in it, which must behave as having no photo.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES "
                           "('C001', ?), ('C002', NULL)"_s,
                           {jpeg}));
    DialogosGuionados guion;
    guion.PermitirMas();
    const auto ventana = Abrir(u"factura"_s);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    // The order counts. C002 comes after C001, so a photo left over from the previous customer
    // would be seen; the last case repeats C001 with the box unticked, which must clear the
    // picture again.
    const struct
    {
        bool mostrar;
        QString codigo;
        bool conFoto;
    } casos[] = {{true, u"C001"_s, true},
                 {true, u"C002"_s, false},
                 {true, u"C001"_s, true},
                 {false, u"C001"_s, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo + (caso.mostrar ? u" con"_s : u" sin"_s));
        ventana->ChkMostrarImagen->setChecked(caso.mostrar);
        Buscar(*ventana, caso.codigo);
        const QPixmap foto = ventana->ImgProducto->pixmap();
        EXPECT_EQ(!foto.isNull(), caso.conFoto);
        if (caso.conFoto) {
            EXPECT_EQ(foto.size(), QSize(8, 6));
        }
    }
}

TEST_F(PartesTest, RegistroSinDerechoNoAbreNada)
{
    int aperturas = 0;
    for (const QString& nombre : {u"FrmAltaCliente"_s, u"FrmAltaProducto"_s})
        RegistroVentanas::Registrar(nombre, [&] { ++aperturas; });
    // Rights are taken away from the logged-in user before the window opens.
    modModulo::UsuarioActual->Cliente.Crear = 0;
    modModulo::UsuarioActual->Producto.Crear = 0;
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar}; // the two refusals
    const auto ventana = Abrir(u"factura"_s);
    ventana->TxtBuscar->setText(u"C001"_s);
    // 0 asks to register a customer and 1 a product; each is refused with one message.
    for (const quint8 grilla : {0, 1}) {
        SCOPED_TRACE(grilla);
        ventana->GrillaActiva = grilla;
        // A refused command still counts as handled, so it returns true.
        ASSERT_TRUE(ventana->EjecutarComando(Comando::Registro));
    }
    EXPECT_EQ(aperturas, 0);
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(ventana->TxtBuscar->text(), u"C001"_s);
}
