/*
 * Tests the options dialog of the counter sale, both by itself and opened from a sale window. The
 * dialog is a single shared instance that survives being hidden, so the fixture deletes it after
 * each test, and tests that need fresh lists or rights delete it themselves. Mostrado shows it
 * without modality so that keys can be sent directly. Opciones goes through the sale window, where
 * the dialog is modal and has to be driven from a timer. What Aceptar did is then read from the
 * sale's state, the modModulo globals and the database.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "sales/FrmOpcionesVentasMostrador.h"
#include "sales/FrmVentasMostrador.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The test user with the rights to sell and to register customers. The right to collect payments
// is left to the caller, because it decides between cash and credit.
clsPermisosUsuario Cajero(quint8 cobro = 1)
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = cobro;
    usuario.Cliente.Crear = 1;
    return usuario;
}

// Column 0 holds the customer code. The rows are read in grid order, so comparing the result
// checks the sorting as well as the matches.
std::vector<std::string> Codigos(const FrmOpcionesVentasMostrador& dialogo)
{
    std::vector<std::string> codigos;
    for (int i = 0; i < dialogo.DataBusqueda->rowCount(); ++i)
        codigos.push_back(dialogo.DataBusqueda->Valor(i, 0).toStdString());
    return codigos;
}

// The pointer moving over `control`, as the window system reports it.
void Mover(QWidget* control, QPoint lugar = {5, 5})
{
    // The event is sent straight to the widget, so the test does not depend on where the real
    // pointer is. The global position is worked out from the local one to keep the two consistent.
    QMouseEvent movimiento(QEvent::MouseMove, lugar, control->mapToGlobal(lugar), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &movimiento);
}

QStringList Elementos(const QComboBox& combo)
{
    QStringList elementos;
    for (int i = 0; i < combo.count(); ++i)
        elementos.append(combo.itemText(i));
    return elementos;
}

// Holds a database with five customers, a logged-in cashier and the helpers that show, search and
// answer the dialog.
class FrmOpcionesVentasMostradorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter customer 000 has condition MAY, with 12.5 percent off and price level 3.
        // C004 names a condition that has no row in condpago. The names put "Juan" and "Perez" in
        // different orders for the word search.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('MAY', 12.5, 3), ('CON', 0, 1)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Telefono, "
                 "CondPago) VALUES ('000', 'Mostrador', 'Centro 1', '555', 'MAY'), "
                 "('C001', 'Juan Perez Lopez', 'Norte 5', '111', 'MAY'), "
                 "('C002', 'Perez Juan Carlos', 'Sur 9', '222', 'CON'), "
                 "('C003', 'Juana Ruiz', 'Este 3', '333', 'CON'), "
                 "('C004', 'Pedro Sin Condicion', 'Oeste 4', '444', 'NADA')"_s});
        CargarDatos();
    }
    // The shared dialog would otherwise pass its fields and lists on to the next test. It goes
    // before the fixture's database does, and deleting a null pointer is harmless when a test left
    // no dialog.
    void TearDown() override { delete FrmOpcionesVentasMostrador::Existente(); }

    /// The dialog shown and active, not modal, so a test can drive it with keys.
    FrmOpcionesVentasMostrador& Mostrado()
    {
        FrmOpcionesVentasMostrador& dialogo = FrmOpcionesVentasMostrador::Instancia(c);
        // A modal dialog would block the window it belongs to. The tests here send keys and clicks
        // themselves and need the call to return.
        dialogo.setModal(false);
        EXPECT_TRUE(ActivarVentana(dialogo));
        return dialogo;
    }

    // Puts the text in at once and presses Enter, which is what starts the search. Where the focus
    // ends depends on the result: the name for an exact code, the grid for a list.
    void Buscar(FrmOpcionesVentasMostrador& dialogo, const QString& texto)
    {
        dialogo.TxtBuscar->setFocus();
        dialogo.TxtBuscar->setText(texto);
        QTest::keyClick(dialogo.TxtBuscar, Qt::Key_Return);
    }

    // Without a value the row stays deleted, which is a different case from a row with unusable
    // text. The value is bound as a parameter, so even text that looks like SQL is stored as it
    // is.
    void PonerFilasFiltro(const std::optional<QString>& valor)
    {
        Sembrar(c, {u"DELETE FROM dato WHERE Dato='FilasFiltroDocumentos'"_s});
        if (valor) {
            ASSERT_TRUE(c.Ejecutar(
                u"INSERT INTO dato (Dato, Valor) VALUES ('FilasFiltroDocumentos', ?)"_s, {*valor}));
        }
        // The settings are read again after the change, so that the next search works with the new
        // limit.
        CargarDatos();
    }

    /// A counter-sale window set up for the counter customer.
    std::unique_ptr<FrmVentasMostrador> Venta()
    {
        auto ventana = std::make_unique<FrmVentasMostrador>(c);
        ventana->Activar();
        return ventana;
    }

    /// Runs the window's sale options; `enDialogo` acts on the modal dialog while it shows.
    void Opciones(FrmVentasMostrador& ventana,
                  const std::function<void(FrmOpcionesVentasMostrador&)>& enDialogo)
    {
        // The timer is set first because OpcionesVenta returns only when the dialog has closed.
        // Capturing by reference is fine here: the callback runs inside that call, while this
        // function's variables still exist. The flag catches a dialog that never opened, whose
        // checks would otherwise be skipped unnoticed.
        bool visto = false;
        QTimer::singleShot(0, [&] {
            FrmOpcionesVentasMostrador* dialogo = FrmOpcionesVentasMostrador::Existente();
            ASSERT_NE(dialogo, nullptr);
            ASSERT_TRUE(dialogo->isVisible());
            visto = true;
            enDialogo(*dialogo);
            // Whatever the test did, the modal loop ends.
            if (dialogo->isVisible())
                dialogo->CmdCancelar->click();
        });
        ventana.OpcionesVenta();
        EXPECT_TRUE(visto);
    }

    // Tells a key without a row from a key with an empty value, which a plain conversion to text
    // would show as the same empty string.
    QString Banner(const QString& clave)
    {
        const QVariant valor = c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato=?"_s, {clave});
        return valor.isNull() ? u"<sin fila>"_s : valor.toString();
    }

    // Members are built in this order and destroyed in reverse: the connection belongs to the test
    // database and the session uses it, so the database has to come first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Cajero()};
};

} // namespace

// An exact code skips the grid and fills the fields at once. C002 has condition CON, whose price
// level is 1, and the focus moves to the name so that the cashier can go on from there.
TEST_F(FrmOpcionesVentasMostradorTest, UnCodigoExactoLlenaLosCamposSinMostrarLaGrilla)
{
    FrmOpcionesVentasMostrador& dialogo = Mostrado();
    Buscar(dialogo, u"C002"_s);
    EXPECT_FALSE(dialogo.GrillaBusqueda->isVisible());
    EXPECT_EQ(dialogo.TxtCodigo->text(), u"C002"_s);
    EXPECT_EQ(dialogo.TxtNombre->text(), u"Perez Juan Carlos"_s);
    EXPECT_EQ(dialogo.TxtDomicilio->text(), u"Sur 9"_s);
    EXPECT_EQ(dialogo.TxtTelefono->text(), u"222"_s);
    EXPECT_EQ(dialogo.CmbCond->currentText(), u"CON"_s);
    EXPECT_EQ(dialogo.CmbPrecio->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialogo.TxtNombre));

    // A customer whose condition has no row keeps the condition and level shown.
    Buscar(dialogo, u"C004"_s);
    EXPECT_EQ(dialogo.TxtCodigo->text(), u"C004"_s);
    EXPECT_EQ(dialogo.TxtNombre->text(), u"Pedro Sin Condicion"_s);
    EXPECT_EQ(dialogo.TxtDomicilio->text(), u"Oeste 4"_s);
    EXPECT_EQ(dialogo.TxtTelefono->text(), u"444"_s);
    EXPECT_EQ(dialogo.CmbCond->currentText(), u"CON"_s);
    EXPECT_EQ(dialogo.CmbPrecio->currentIndex(), 1);
}

// Words match in whatever order they are typed and the result is sorted by name. Without text the
// newest codes come first, and only then does the limit apply: "juan" returns three rows under a
// limit of 2, while an empty search returns two. Blanks alone count as a text that matches
// everyone, so they list the five customers by name.
TEST_F(FrmOpcionesVentasMostradorTest, LaBusquedaPorPalabrasYSinTexto)
{
    FrmOpcionesVentasMostrador& dialogo = Mostrado();
    const struct
    {
        QString texto;
        std::optional<QString> filas; // FilasFiltroDocumentos; nothing: no such key
        std::vector<std::string> codigos;
    } casos[] = {
        {u"juan perez"_s, u"2"_s, {"C001", "C002"}},
        {u"perez juan"_s, u"2"_s, {"C001", "C002"}},
        {u"juan"_s, u"2"_s, {"C001", "C003", "C002"}},
        {QString(), u"2"_s, {"C004", "C003"}},
        {QString(), u" 3 "_s, {"C004", "C003", "C002"}},
        // Only a whole number limits the list; any other text reaches no statement.
        {QString(), u"abc"_s, {"C004", "C003", "C002", "C001", "000"}},
        {QString(), u"5; DROP TABLE cliente"_s, {"C004", "C003", "C002", "C001", "000"}},
        {QString(), std::nullopt, {"C004", "C003", "C002", "C001", "000"}},
        {u"   "_s, u"2"_s, {"C001", "C003", "000", "C004", "C002"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString() + " / " + caso.filas.value_or(u"-"_s).toStdString());
        PonerFilasFiltro(caso.filas);
        // Cleared so that the later check on the code proves that this search took no row, and not
        // that an earlier value was empty.
        dialogo.TxtCodigo->clear();
        Buscar(dialogo, caso.texto);
        EXPECT_TRUE(dialogo.GrillaBusqueda->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialogo.GrillaBusqueda));
        EXPECT_EQ(Codigos(dialogo), caso.codigos);
        // The Enter that started the search took no row.
        EXPECT_TRUE(dialogo.TxtCodigo->text().isEmpty());
        // Escape hides the grid and gives the focus back to the search box, which leaves the
        // dialog ready for the next case.
        QTest::keyClick(dialogo.GrillaBusqueda, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialogo.TxtBuscar));
        EXPECT_FALSE(dialogo.GrillaBusqueda->isVisible());
    }
    // The five customers are still there after the limit that contained a DROP statement.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM cliente"_s).toInt(), 5);

    // A further Enter on the grid takes its current row.
    PonerFilasFiltro(u"50"_s);
    Buscar(dialogo, u"juan perez"_s);
    // The first row is C001, by name "Juan Perez Lopez". One step down reaches C002, and Enter
    // takes that one.
    QTest::keyClick(dialogo.GrillaBusqueda, Qt::Key_Down);
    QTest::keyClick(dialogo.GrillaBusqueda, Qt::Key_Return);
    EXPECT_EQ(dialogo.TxtCodigo->text(), u"C002"_s);
    EXPECT_FALSE(dialogo.GrillaBusqueda->isVisible());
}

TEST_F(FrmOpcionesVentasMostradorTest, LaGrillaSusColumnasYSusTeclas)
{
    Registro registro;
    // Widths are saved in twips under the name used for the customer lists. Column 4, the name,
    // gets 3000; column 5, the address, gets 99, just under the 100 that makes a column visible.
    registro.SaveSetting(u"AnchoCol_BCL"_s, u"Col4"_s, u"3000"_s);
    registro.SaveSetting(u"AnchoCol_BCL"_s, u"Col5"_s, u"99"_s);
    FrmOpcionesVentasMostrador& dialogo = Mostrado();
    Buscar(dialogo, u"juan"_s);
    for (int i = 0; i < ModeloEmpresas::columnas; ++i) {
        SCOPED_TRACE(i);
        // Only the name shows: the address is narrower than 100 twips here.
        EXPECT_EQ(dialogo.GrillaBusqueda->isColumnHidden(i), i != 4);
    }
    // Converted back from pixels, since the grid works in pixels and the setting in twips. The
    // value has to survive the trip.
    EXPECT_EQ(PixelesATwipsX(*dialogo.GrillaBusqueda, dialogo.GrillaBusqueda->columnWidth(4)),
              3000);

    registro.SaveSetting(u"AnchoCol_BCL"_s, u"Col5"_s, u"2000"_s);
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES "
             "('C005', 'Juan Nuevo')"_s});
    // F5 runs the last search again and goes back to the search box.
    QTest::keyRelease(dialogo.GrillaBusqueda, Qt::Key_F5);
    EXPECT_EQ(Codigos(dialogo), (std::vector<std::string>{"C005", "C001", "C003", "C002"}));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialogo.TxtBuscar));
    EXPECT_FALSE(dialogo.GrillaBusqueda->isVisible());
    EXPECT_FALSE(dialogo.GrillaBusqueda->isColumnHidden(5));
    EXPECT_TRUE(dialogo.GrillaBusqueda->isColumnHidden(6));

    // The search box is light blue while it has the focus.
    EXPECT_EQ(dialogo.TxtBuscar->palette().color(QPalette::Base), QColor(0xED, 0xED, 0xFE));
    // The old text is left selected, so the next key typed replaces it.
    EXPECT_EQ(dialogo.TxtBuscar->selectedText(), u"juan"_s);

    // Widths and the row height the user gives are kept for the customer lists.
    Buscar(dialogo, u"juan"_s);
    // Resizing the header from code sends the same signal as a drag with the mouse, so it goes
    // through the same saving of the width and the row height.
    dialogo.GrillaBusqueda->horizontalHeader()->resizeSection(4, 150);
    dialogo.GrillaBusqueda->verticalHeader()->resizeSection(0, 47);
    EXPECT_EQ(registro.GetSetting(u"AnchoCol_BCL"_s, u"Col4"_s, QString()),
              QString::number(PixelesATwipsX(*dialogo.GrillaBusqueda, 150)));
    EXPECT_EQ(registro.GetSetting(u"AltoFila_BCL"_s, u"Fila"_s, QString()),
              QString::number(PixelesATwipsY(*dialogo.GrillaBusqueda, 47)));

    // A double-click takes the row.
    const QModelIndex primera = dialogo.DataBusqueda->index(0, 4);
    const QRect celda = dialogo.GrillaBusqueda->visualRect(primera);
    QWidget* vista = dialogo.GrillaBusqueda->viewport();
    // A double-click's first press comes as a press.
    QTest::mousePress(vista, Qt::LeftButton, {}, celda.center());
    QTest::mouseRelease(vista, Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(vista, Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(dialogo.TxtCodigo->text(), u"C005"_s);
    // C005 was inserted without an address, and the missing value must come out as an empty field.
    EXPECT_TRUE(dialogo.TxtDomicilio->text().isEmpty());
    EXPECT_FALSE(dialogo.GrillaBusqueda->isVisible());
    EXPECT_EQ(dialogo.TxtBuscar->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

// Covers what the dialog loads when it is created. Each series of folios gets one proposal, the
// newest series first. The number after the letters goes up and keeps its zeros, so A0099 gives
// A0100 and A9 grows to A10. Text without digits, or with zeros alone, gets a 1 added at the end:
// ABC1 and A0001. Only the first run of digits counts, so B12X3 gives B13.
TEST_F(FrmOpcionesVentasMostradorTest, ListasDeCreacion)
{
    const struct
    {
        const char* caso;
        QStringList folios; // oldest first
        QStringList propuestas;
    } casos[] = {
        {"tres series", {u"15"_s, u"B7"_s, u"A0099"_s}, {u"A0100"_s, u"B8"_s, u"16"_s}},
        {"A9", {u"A9"_s}, {u"A10"_s}},
        {"sin digitos", {u"ABC"_s}, {u"ABC1"_s}},
        {"solo ceros", {u"A000"_s}, {u"A0001"_s}},
        {"digitos despues", {u"B12X3"_s}, {u"B13"_s}},
        {"sin notas", {}, {u"1"_s}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Sembrar(c, {u"DELETE FROM documentoventa"_s});
        int numero = 0;
        // The rising document number is what makes a later folio newer than an earlier one.
        for (const QString& folio : caso.folios)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentoventa (No_Documento, Folio_Documento, "
                                   "Nombre_Documento) VALUES (?, ?, 'venta')"_s,
                                   {++numero, folio}));
        // The lists are filled during construction, so a dialog that already exists would still
        // show the proposals of the previous case.
        delete FrmOpcionesVentasMostrador::Existente();
        FrmOpcionesVentasMostrador& dialogo = FrmOpcionesVentasMostrador::Instancia(c);
        EXPECT_EQ(Elementos(*dialogo.CmbFolio_Documento), caso.propuestas);
        EXPECT_TRUE(dialogo.TxtFolio->text().isEmpty());
        const int ultima = dialogo.CmbFolio_Documento->count() - 1;
        // Setting the index from code does not send activated, so the signal is sent by hand as a
        // user's choice would. Until then the folio field stays empty, as checked just above.
        emit dialogo.CmbFolio_Documento->activated(ultima);
        EXPECT_EQ(dialogo.TxtFolio->text(), caso.propuestas.last());
    }

    FrmOpcionesVentasMostrador& dialogo = FrmOpcionesVentasMostrador::Instancia(c);
    // The blank first entry makes the index equal to the price level, so level 3 is entry 3.
    EXPECT_EQ(Elementos(*dialogo.CmbPrecio),
              (QStringList{QString(), u"P1 (Costo)"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s}));
    EXPECT_EQ(Elementos(*dialogo.CmbFormaPago), (QStringList{u"Credito"_s, u"Contado"_s}));
    // The last entry opens the catalogue and is no condition, so it is cut off before comparing.
    // The rest is sorted because the order of the conditions is not being tested.
    QStringList condiciones = Elementos(*dialogo.CmbCond).mid(0, dialogo.CmbCond->count() - 1);
    condiciones.sort();
    EXPECT_EQ(condiciones, (QStringList{u"CON"_s, u"MAY"_s}));
    EXPECT_EQ(dialogo.CmbCond->itemText(dialogo.CmbCond->count() - 1),
              u"Mostrar Condiciones de Pago"_s);

    // Choosing the catalogue entry keeps the condition the box held.
    dialogo.CmbCond->setEditText(u"MAY"_s);
    const int entrada = dialogo.CmbCond->count() - 1;
    // Repeats what picking the entry does: the box first takes on its text, then the signal
    // arrives. The dialog has to put back the condition that was there before.
    dialogo.CmbCond->setCurrentIndex(entrada);
    emit dialogo.CmbCond->textActivated(dialogo.CmbCond->itemText(entrada));
    EXPECT_EQ(dialogo.CmbCond->currentText(), u"MAY"_s);

    // Without any condition the list stays empty.
    Sembrar(c, {u"DELETE FROM condpago"_s});
    delete FrmOpcionesVentasMostrador::Existente();
    // The catalogue entry is left out as well, so the count is 0 and not 1.
    EXPECT_EQ(FrmOpcionesVentasMostrador::Instancia(c).CmbCond->count(), 0);
}

TEST_F(FrmOpcionesVentasMostradorTest, CancelarNoCambiaNadaYAceptarGuardaLasTresRutas)
{
    // Sets up three situations for the banner rows: the first exists and is empty, the second has
    // no row and the third has a value that nobody edits.
    Sembrar(c,
            {u"UPDATE dato SET Valor='sin cambio.jpg' WHERE Dato='VMImagen3'"_s,
             u"DELETE FROM dato WHERE Dato='VMImagen2'"_s});
    const auto ventana = Venta();
    const EncabezadoDocumento antes = ventana->Estado().venta.encabezado;
    ASSERT_EQ(antes.CodigoEmpresa, u"000"_s);
    // The discount comes from condition MAY of the counter customer.
    EXPECT_DOUBLE_EQ(ventana->Estado().PorcentajeDescuento, 12.5);

    // Changes the fields in every part of the dialog but leaves the code and the telephone alone,
    // so that Aceptar can also be checked for not touching what was not edited.
    const auto editar = [](FrmOpcionesVentasMostrador& dialogo) {
        dialogo.TxtNombre->setText(u"Otro Nombre"_s);
        dialogo.TxtDomicilio->setText(u"Otra Calle"_s);
        dialogo.CmbCond->setEditText(u"CON"_s);
        dialogo.CmbPrecio->setCurrentIndex(2);
        dialogo.CmbFormaPago->setCurrentIndex(0);
        dialogo.OptFormaDescuento[1]->setChecked(true);
        dialogo.TxtCodigoMostrador->setText(u"C003"_s);
        dialogo.TxtBanner[0]->setText(u"C:\\Banners\\uno.jpg"_s);
        dialogo.TxtBanner[1]->setText(u"/tmp/dos.jpg"_s);
    };
    // Both ways of giving up must do the same. The second pass also shows that the shared dialog
    // is filled from the sale again and does not bring back the edits dropped in the first.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancelar");
        Opciones(*ventana, [&](FrmOpcionesVentasMostrador& dialogo) {
            // The window filled the fields from its sale.
            EXPECT_EQ(dialogo.TxtCodigo->text(), u"000"_s);
            EXPECT_EQ(dialogo.TxtNombre->text(), u"Mostrador"_s);
            EXPECT_EQ(dialogo.TxtDomicilio->text(), u"Centro 1"_s);
            EXPECT_EQ(dialogo.TxtTelefono->text(), u"555"_s);
            EXPECT_EQ(dialogo.CmbCond->currentText(), u"MAY"_s);
            EXPECT_EQ(dialogo.CmbPrecio->currentIndex(), 3);
            EXPECT_EQ(dialogo.CmbFormaPago->currentIndex(), 1);
            EXPECT_TRUE(dialogo.OptFormaDescuento[0]->isChecked());
            EXPECT_EQ(dialogo.TxtCodigoMostrador->text(), u"000"_s);
            EXPECT_EQ(dialogo.TxtBanner[2]->text(), u"sin cambio.jpg"_s);
            editar(dialogo);
            if (escape)
                QTest::keyClick(&dialogo, Qt::Key_Escape);
            else
                dialogo.CmdCancelar->click();
            EXPECT_FALSE(dialogo.isVisible());
        });
        // The dialog reports through this global: 0 when cancelled, 1 when accepted.
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        const EstadoMostrador& estado = ventana->Estado();
        EXPECT_EQ(estado.venta.encabezado.nombreEmpresa, u"Mostrador"_s);
        EXPECT_EQ(estado.venta.encabezado.domicilio, u"Centro 1"_s);
        EXPECT_EQ(estado.venta.encabezado.condicion, u"MAY"_s);
        EXPECT_EQ(estado.venta.encabezado.nivelPrecio, 3);
        EXPECT_EQ(estado.FormaDeVenta, 1);
        EXPECT_EQ(estado.TipoDeDescuento, u"Porcentaje"_s);
        EXPECT_EQ(estado.ClientePredeterminado, u"000"_s);
        EXPECT_EQ(Banner(u"VMImagen1"_s), QString());
    }

    Opciones(*ventana, [&](FrmOpcionesVentasMostrador& dialogo) {
        editar(dialogo);
        // Stored behind the dialog's back: Aceptar writes the box back unchanged.
        Sembrar(c, {u"UPDATE dato SET Valor='otro.jpg' WHERE Dato='VMImagen3'"_s});
        dialogo.CmdAceptar->click();
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // The price level is the 2 chosen by hand and not the 1 that belongs to CON, whereas the
    // discount does follow the condition and drops from 12.5 to 0.
    const EstadoMostrador& estado = ventana->Estado();
    EXPECT_EQ(estado.venta.encabezado.CodigoEmpresa, u"000"_s);
    EXPECT_EQ(estado.venta.encabezado.nombreEmpresa, u"Otro Nombre"_s);
    EXPECT_EQ(estado.venta.encabezado.domicilio, u"Otra Calle"_s);
    EXPECT_EQ(estado.venta.encabezado.telefono, u"555"_s);
    EXPECT_EQ(estado.venta.encabezado.condicion, u"CON"_s);
    EXPECT_EQ(estado.venta.encabezado.nivelPrecio, 2);
    EXPECT_EQ(estado.FormaDeVenta, 0);
    EXPECT_EQ(estado.TipoDeDescuento, u"Dinero"_s);
    EXPECT_EQ(estado.ClientePredeterminado, u"C003"_s);
    EXPECT_DOUBLE_EQ(estado.PorcentajeDescuento, 0);
    EXPECT_EQ(Banner(u"VMImagen1"_s), u"C:\\Banners\\uno.jpg"_s);
    // Aceptar updates the rows that exist and adds none, so the path typed for the second banner
    // is not stored.
    EXPECT_EQ(Banner(u"VMImagen2"_s), u"<sin fila>"_s);
    EXPECT_EQ(Banner(u"VMImagen3"_s), u"sin cambio.jpg"_s);
}

// The steps run on one sale and build on each other. Accepting the assigned number unchanged sets
// no manual folio; another text does. Typing the assigned number again later does not remove the
// manual one: X5 stays, and it is what the box shows next time, until X6 replaces it. The assigned
// number itself never changes.
TEST_F(FrmOpcionesVentasMostradorTest, ElFolioManualSoloCambiaConOtroTexto)
{
    const auto ventana = Venta();
    ASSERT_TRUE(ventana->Estado().Folios);
    const QString asignado = ventana->Estado().Folios->Asignado;
    ASSERT_FALSE(asignado.isEmpty());
    const struct
    {
        QString escrito;
        QString visto; // what the box shows when the dialog opens
        QString manual;
    } pasos[] = {
        {asignado, asignado, QString()},
        {u"X5"_s, asignado, u"X5"_s},
        {asignado, u"X5"_s, u"X5"_s},
        {u"X6"_s, u"X5"_s, u"X6"_s},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.escrito.toStdString());
        Opciones(*ventana, [&](FrmOpcionesVentasMostrador& dialogo) {
            EXPECT_EQ(dialogo.TxtFolio->text(), paso.visto);
            dialogo.TxtFolio->setText(paso.escrito);
            dialogo.CmdAceptar->click();
        });
        EXPECT_EQ(ventana->Estado().Folios->Manual, paso.manual);
        EXPECT_EQ(ventana->Estado().Folios->Asignado, asignado);
    }
}

// Two rules with different timing. Whether the payment box is enabled is settled when the shared
// dialog is created, while the value it shows follows the user's right at each opening. So a
// dialog created without the right stays disabled after the right is granted, and yet shows cash.
TEST_F(FrmOpcionesVentasMostradorTest, LaFormaDePagoSigueAlUsuarioDeLaCreacion)
{
    const struct
    {
        const char* caso;
        quint8 creador;
        quint8 despues;
        bool habilitada;
    } casos[] = {
        {"creado sin derecho de cobro", 0, 1, false},
        {"creado con derecho de cobro", 1, 0, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Starts each case without a dialog. The first inner pass then creates it with the
        // creator's right, and the second reuses it with the other one.
        delete FrmOpcionesVentasMostrador::Existente();
        for (const quint8 cobro : {caso.creador, caso.despues}) {
            modModulo::UsuarioActual->Cobro.Crear = cobro;
            // A new sale for each pass, since the sale takes its starting form of payment from the
            // user's right at that moment.
            const auto ventana = Venta();
            Opciones(*ventana, [&](FrmOpcionesVentasMostrador& dialogo) {
                EXPECT_EQ(dialogo.CmbFormaPago->isEnabled(), caso.habilitada);
                // A user without the right sells on credit.
                EXPECT_EQ(dialogo.CmbFormaPago->currentIndex(), cobro == 0 ? 0 : 1);
                dialogo.CmdAceptar->click();
            });
            EXPECT_EQ(ventana->Estado().FormaDeVenta, cobro == 0 ? 0 : 1);
        }
    }
}

TEST_F(FrmOpcionesVentasMostradorTest, ElClienteNuevoSeTomaConEnter)
{
    int abiertas = 0;
    int modoVisto = -1;
    // Stands in for the registration window. It notes the mode it was called with, then answers
    // through the same globals as the real dialogs: the new code in ParametroDialogo1 and 1 for
    // accepted.
    RegistroVentanas::Registrar(u"FrmAltaCliente"_s, [&] {
        ++abiertas;
        modoVisto = modModulo::EstadoDialogo;
        modModulo::ParametroDialogo1 = u"C003"_s;
        modModulo::EstadoDialogo = 1;
    });
    FrmOpcionesVentasMostrador& dialogo = Mostrado();

    // Refused: the gate's message ends the command.
    modModulo::UsuarioActual->Cliente.Crear = 0;
    // The authorisation window answers 0, which means that nobody gave permission. The command
    // must stop before the registration window opens.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    {
        DialogosGuionados guion{Respuesta::Aceptar};
        dialogo.CmdAgregar->click();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"Este usuario no tiene permiso para realizar esta "
                  "acción.\r\nDebe tener activo el permiso: "
                  "''ClienteCrear''"_s);
    }
    EXPECT_EQ(abiertas, 0);
    EXPECT_TRUE(dialogo.TxtBuscar->text().isEmpty());

    // Allowed by the user's own right, then by a supervisor's.
    Sembrar(c,
            {u"INSERT INTO usuario (Usuario, Nombre, ClienteCrear) VALUES ('jefe', 'Jefe', 1)"_s});
    // Registering under the same name replaces the refusing window. This one answers with the user
    // jefe, who has the right in the table just filled.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] {
        modModulo::EstadoDialogo = 7;
        modModulo::ParametroDialogo1 = u"jefe"_s;
    });
    // First with the user's own right, then without it, where jefe has to authorise. Both must end
    // in the same result and without a message.
    for (const quint8 derecho : {1, 0}) {
        SCOPED_TRACE(derecho);
        modModulo::UsuarioActual->Cliente.Crear = derecho;
        dialogo.TxtBuscar->clear();
        dialogo.TxtCodigo->clear();
        DialogosGuionados guion;
        dialogo.CmdAgregar->click();
        EXPECT_EQ(modoVisto, 41);
        // The new code is only placed in the search box. The customer is taken by the Enter
        // further down, which finds it as an exact code.
        EXPECT_EQ(dialogo.TxtBuscar->text(), u"C003"_s);
        // The activation after the registration is the dialog's own again.
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        QTest::keyClick(dialogo.TxtBuscar, Qt::Key_Return);
        EXPECT_EQ(dialogo.TxtCodigo->text(), u"C003"_s);
        EXPECT_EQ(dialogo.TxtNombre->text(), u"Juana Ruiz"_s);
        EXPECT_TRUE(guion.Vistos().empty());
    }
    // One opening for each permitted pass. The refused attempt adds none.
    EXPECT_EQ(abiertas, 2);
}

// The banner page is a panel moved in and out of view, not hidden: it sits at 0 when shown and
// beyond the edge of the window otherwise, first at 12000 twips and at 13000 after being sent
// back.
TEST_F(FrmOpcionesVentasMostradorTest, PaginaBannersYBotones)
{
    FrmOpcionesVentasMostrador& dialogo = Mostrado();
    const int fuera = TwipsAPixelesX(dialogo, 12000);
    EXPECT_EQ(dialogo.Panel->x(), fuera);

    // Hovering brings up a second image on top of the first, so the click that follows has to go
    // to the one on top, as it would with a real pointer.
    Mover(dialogo.ImgBotonArriba[0]);
    EXPECT_TRUE(dialogo.ImgBotonSobre[0]->isVisible());
    EXPECT_EQ(dialogo.BotonResaltado, 0);
    QTest::mouseClick(dialogo.ImgBotonSobre[0], Qt::LeftButton);
    EXPECT_EQ(dialogo.Panel->x(), 0);
    EXPECT_FALSE(dialogo.ImgBotonArriba[0]->isVisible());
    EXPECT_FALSE(dialogo.ImgBotonSobre[0]->isVisible());
    EXPECT_TRUE(dialogo.ImgBotonArriba[1]->isVisible());

    {
        DialogosGuionados guion;
        // The two answers are used in order, a path and then a cancelled choice, so the clicks
        // below have to go to banner 2 first and banner 1 second. The cancelled one keeps the text
        // it had.
        guion.ResponderArchivo(u"/srv/banners/tres.gif"_s);
        guion.ResponderArchivo(std::nullopt);
        dialogo.TxtBanner[1]->setText(u"queda.jpg"_s);
        dialogo.CmdBanner[2]->click();
        dialogo.CmdBanner[1]->click();
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Abrir Imagen"_s);
        EXPECT_EQ(guion.Vistos()[0].filtros, u"Imagenes(jpg;bmp;gif) (*.jpg *.bmp *.gif)"_s);
        EXPECT_EQ(dialogo.TxtBanner[2]->text(), u"/srv/banners/tres.gif"_s);
        EXPECT_EQ(dialogo.TxtBanner[1]->text(), u"queda.jpg"_s);
    }

    // Moving over the dialog itself takes the highlight away, and 254 is the value BotonResaltado
    // then holds instead of a button index.
    Mover(&dialogo, {400, 300});
    EXPECT_EQ(dialogo.BotonResaltado, 254);
    Mover(dialogo.ImgBotonArriba[1]);
    EXPECT_TRUE(dialogo.ImgBotonSobre[1]->isVisible());
    QTest::mouseClick(dialogo.ImgBotonSobre[1], Qt::LeftButton);
    EXPECT_EQ(dialogo.Panel->x(), TwipsAPixelesX(dialogo, 13000));
    EXPECT_TRUE(dialogo.ImgBotonArriba[0]->isVisible());
    EXPECT_FALSE(dialogo.ImgBotonArriba[1]->isVisible());
    EXPECT_FALSE(dialogo.ImgBotonSobre[1]->isVisible());

    // Enter in a field presses no button.
    dialogo.TxtNombre->setFocus();
    // In a QDialog, Enter normally presses the default button, which here would close the window
    // in the middle of filling it in.
    QTest::keyClick(dialogo.TxtNombre, Qt::Key_Return);
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(FrmOpcionesVentasMostradorTest, ElCierreDeLaBarraOcultaHastaQueCierraUnaVenta)
{
    FrmOpcionesVentasMostrador* dialogo = &Mostrado();
    dialogo->TxtBuscar->setText(u"queda"_s);
    // close returns false because the dialog refuses to be closed and hides itself instead. The
    // same object stays available with what was typed in it.
    EXPECT_FALSE(dialogo->close());
    EXPECT_FALSE(dialogo->isVisible());
    ASSERT_EQ(FrmOpcionesVentasMostrador::Existente(), dialogo);

    // Shown again, it is as it was left.
    dialogo = &Mostrado();
    EXPECT_EQ(dialogo->TxtBuscar->text(), u"queda"_s);
    const int condiciones = dialogo->CmbCond->count();

    // Closing a sale window sets Cerrar on the shared dialog. From then on closing the dialog
    // really ends it, and the next use builds a new one.
    auto ventana = Venta();
    {
        DialogosGuionados guion;
        EXPECT_TRUE(ventana->close());
    }
    EXPECT_EQ(dialogo->Cerrar, 1);
    // Inserted while the old dialog still exists, so one more entry later proves that the list was
    // loaded again.
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond) VALUES ('NUEVA')"_s});
    EXPECT_TRUE(dialogo->close());
    EXPECT_EQ(FrmOpcionesVentasMostrador::Existente(), nullptr);
    // The old dialog is deleted through a deferred event, which is delivered here explicitly
    // because the test runs no event loop. After this the old pointer must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    FrmOpcionesVentasMostrador& nuevo = FrmOpcionesVentasMostrador::Instancia(c);
    EXPECT_EQ(nuevo.Cerrar, 0);
    EXPECT_EQ(nuevo.CmbCond->count(), condiciones + 1);
    EXPECT_TRUE(nuevo.TxtBuscar->text().isEmpty());
}

// The discount mode the sale has is the option the cashier sees chosen: the chosen button
// draws differently from the other. With KORVATEL_CAPTURAS set the dialog is also kept as a
// PNG there.
TEST_F(FrmOpcionesVentasMostradorTest, LaFormaDeDescuentoDeLaVentaSeVeElegida)
{
    const auto ventana = Venta();
    ASSERT_EQ(ventana->Estado().TipoDeDescuento, u"Porcentaje"_s);
    for (const QString& tipo : {u"Porcentaje"_s, u"Dinero"_s}) {
        SCOPED_TRACE(tipo.toStdString());
        // The mode is set in the sale before the dialog opens, since the dialog takes it from
        // there while being filled.
        ventana->Estado().TipoDeDescuento = tipo;
        Opciones(*ventana, [&](FrmOpcionesVentasMostrador& dialogo) {
            const int elegida = tipo == u"Porcentaje"_s ? 0 : 1;
            EXPECT_TRUE(dialogo.OptFormaDescuento[elegida]->isChecked());
            EXPECT_FALSE(dialogo.OptFormaDescuento[1 - elegida]->isChecked());
            QApplication::processEvents();
            // The same button drawn chosen and not: only the mark tells them apart.
            QRadioButton& boton = *dialogo.OptFormaDescuento[elegida];
            const QImage marcada = boton.grab().toImage();
            // Qt does not let the checked button of an exclusive group be unchecked by itself, so
            // exclusivity is lifted for the second picture. The mark is put back before
            // exclusivity is, which leaves the group as it was.
            boton.setAutoExclusive(false);
            boton.setChecked(false);
            const QImage sinMarca = boton.grab().toImage();
            boton.setChecked(true);
            boton.setAutoExclusive(true);
            ASSERT_EQ(marcada.size(), sinMarca.size());
            // The mark stands out from the box it is drawn in: some pixel changes by far.
            int mayor = 0;
            for (int y = 0; y < marcada.height(); ++y)
                for (int x = 0; x < marcada.width(); ++x) {
                    const QColor a = marcada.pixelColor(x, y);
                    const QColor b = sinMarca.pixelColor(x, y);
                    // Keeps the largest change found in a single pixel, adding up the three colour
                    // channels. Black on white would give 765, so asking for more than 300 rejects
                    // a mark that is there but hardly visible.
                    mayor = qMax(mayor,
                                 qAbs(a.red() - b.red()) + qAbs(a.green() - b.green())
                                     + qAbs(a.blue() - b.blue()));
                }
            EXPECT_GT(mayor, 300);
            // Without the variable nothing is written, so an ordinary run leaves no pictures
            // behind. The mode is part of the file name, so the second pass does not overwrite the
            // first.
            const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
            if (!carpeta.isEmpty()) {
                EXPECT_TRUE(dialogo.grab().save(carpeta + u"/FrmOpcionesVentasMostrador-"_s + tipo
                                                + u".png"_s));
            }
        });
    }
}
