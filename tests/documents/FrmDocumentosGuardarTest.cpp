/*
 * Tests what a document window leaves behind when it is saved, saved and printed, or closed, by
 * checking rows in a test database, the print actions recorded and the state of the window's
 * model. The fixture seeds one client and one product, and its Abrir puts a one-line working set
 * under FolioTabla 3 and loads it into a window. Tests script the payment step and the dialogs,
 * trigger the save, and then query the tables through the fixture's own connection. A completed
 * save of a new document empties set 3 and moves the model to FolioTabla "0", while a cancelled or
 * failed one keeps set 3 for another try. The failure tests provoke errors with database triggers
 * or a proxy that interferes with COMMIT.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QThread>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ImpresionDePrueba.h"
#include "support/ProxyQueCorta.h"
#include "support/SesionDePrueba.h"
#include "support/TimbradoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Starts from the standard test user and turns on Venta.Modificar, for the tests that save over a
// sale that is already stored.
clsPermisosUsuario UsuarioQueModifica()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Modificar = 1;
    return usuario;
}

class GuardarVentanaTest : public ::testing::Test
{
protected:
    // Installs the shared services and seeds the base data before each test. The tax fields are
    // '0', so a line of 1000 gives a document total of 1000, and the stock of 100 is the figure
    // that later stock checks count down from.
    void SetUp() override
    {
        Servicio<BarrasImpresion>::Instalar(&barras);
        // Formatted print jobs are recorded with a prefix, while actions reported by the window
        // itself are added bare. One list can therefore show which of the two routes a print took.
        impresion.AlImprimir = [this](const TrabajoDocumentoVentana& trabajo) {
            impresiones.append(u"ImprimirConFormato:"_s + trabajo.formulario);
        };
        modModulo::DecMoneda = 2;
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1','Uno')"_s,
                 u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                 "Existencias_producto, Categoria_producto, Iva_producto, Ieps_producto) "
                 "VALUES ('A','A',100,'Producto','0','0')"_s});
    }
    // barras is a member of the fixture and dies with it, so the global service pointer has to be
    // cleared here or it would dangle into the next test.
    void TearDown() override { Servicio<BarrasImpresion>::Instalar(nullptr); }

    /// A new document of `tipo` with one line worth `importe`, ready to pass the checks.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo, double importe = 1000,
                                         Conexion* conexion = nullptr)
    {
        auto ventana = VentanaDocumentoDePrueba{.tipo = tipo, .conexion = conexion}.Abrir();
        ventana->Modelo().encabezado.RegIepsEmpresa = u"NA"_s;
        PrepararParaGuardar(*ventana);
        // Reader mode suppresses the confirmation question, so tests that keep it on can call
        // Guardar without scripting an answer for it.
        ventana->ChkModoLector->setChecked(true);
        ventana->ChkActualizarInventario->setChecked(true);
        ventana->Fecha->setDate(QDate(2012, 3, 1));
        // The line is inserted through the fixture's connection even when the window is given
        // another one, so seeding does not depend on the link under test. Each call adds a row to
        // set 3, so a test that opens a second window after an unsaved one must empty documentoaux
        // first.
        EXPECT_TRUE(c.Ejecutar(u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, "
                               "Importe, Total, FolioTabla, DocumentoTabla) "
                               "VALUES ('A', 'A', 1, ?, ?, ?, 3, ?)"_s,
                               {importe, importe, importe, tipo}));
        // The row has to be in the table before this read, because this is what brings it into the
        // window's grid model.
        ventana->DataProductos->Leer(u"3"_s);
        // Both callbacks capture the fixture, so the window must not outlive it; the tests keep it
        // in a local variable.
        ventana->AlImprimir = [this](const QString& accion) { impresiones.append(accion); };
        ventana->MostrarCambio = [this] { ++cambios; };
        return ventana;
    }

    /// The tender dialog as accepted with `entregado` in cash, or cancelled.
    void Tender(FrmDocumentos& ventana, std::optional<double> entregado)
    {
        ventana.PedirFormaPago = [this, entregado]() -> std::optional<DatosFormaPago> {
            ++tenders;
            if (!entregado) {
                modModulo::EstadoDialogo = 0;
                return std::nullopt;
            }
            DatosFormaPago datos;
            // The mode is read from EstadoDialogo before that global is overwritten with 1 below.
            // Swapping the two would make modo 1 whatever value it held on entry.
            datos.modo = modModulo::EstadoDialogo;
            datos.importes[0] = *entregado;
            modModulo::ImportesPago = datos.importes;
            modModulo::ValorDialogo = *entregado;
            modModulo::EstadoDialogo = 1;
            return datos;
        };
    }

    double Numero(const QString& sql) { return c.ValorEscalar(sql).toDouble(); }
    QString Control()
    {
        return c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
    }

    BarrasDePrueba barras;
    ImpresionDePrueba impresion;
    BaseDePrueba bd{VersionActual};
    // c refers to a connection owned by bd, and sesion is built from bd, so bd has to stay
    // declared before both of them.
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioQueModifica()};
    // Filled by the window's AlImprimir and by the print service hook. Tests that loop over cases
    // clear it themselves between cases.
    QStringList impresiones;
    int cambios = 0;
    int tenders = 0;
};

} // namespace

// A partly paid new sale: the total is 1000 and 600 is handed over, so 600 is stored as paid and
// 400 as the balance, with one matching payment row.
TEST_F(GuardarVentanaTest, NotaNuevaPagadaEnParteSeGuardaYLaVentanaSeLimpia)
{
    const auto ventana = Abrir(u"venta"_s);
    ventana->ChkPago->setChecked(true);
    Tender(*ventana, 600);
    DialogosGuionados guion; // reader mode: no question
    ventana->Guardar();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
    EXPECT_EQ(ventana->ImportePagado, 600);
    EXPECT_EQ(tenders, 1);
    EXPECT_EQ(cambios, 1);
    EXPECT_TRUE(impresiones.isEmpty());
    // Filas gives each row as one string with its columns joined by " | ", so the expected text
    // depends on the column order of the SELECT.
    EXPECT_EQ(Filas(c,
                    u"SELECT Total_Documento, Abonado_Documento, Saldo_Documento, No_cliente "
                    "FROM documentoventa"_s),
              std::vector<std::string>{"1000 | 600 | 400 | C1"});
    EXPECT_EQ(Numero(u"SELECT Cantidad_cobro FROM cobro"_s), 600);
    // The window is ready for another document: the model has no document number, its set is "0",
    // and the rows of working set 3 are gone.
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
    EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=3"_s), 0);
}

// Typing into the totals boxes must not change what is stored. Box 0 accepts the key but its text
// is display only, and boxes 1 to 5 ignore it.
TEST_F(GuardarVentanaTest, UnSubtotalTecleadoNoSeGuardaYLosDemasTotalesNoSeTeclean)
{
    const auto ventana = Abrir(u"venta"_s);
    ventana->ActualizarDataProductos();
    ASSERT_EQ(ventana->TxtTotales[0]->text(), u"1,000.00"_s);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QString antes = ventana->TxtTotales[i]->text();
        // With the whole text selected, an accepted key replaces it, so box 0 goes from "1,000.00"
        // to exactly "5". Without the selection the result would depend on the cursor position.
        ventana->TxtTotales[i]->selectAll();
        QTest::keyClicks(ventana->TxtTotales[i], u"5"_s);
        EXPECT_EQ(ventana->TxtTotales[i]->text(), i == 0 ? u"5"_s : antes);
    }
    // The next display of the totals replaces what was typed.
    ventana->MostrarTotales();
    EXPECT_EQ(ventana->TxtTotales[0]->text(), u"1,000.00"_s);

    // Types over the subtotal again, this time with no refresh before saving. The stored subtotal
    // must still be 1000, taken from the lines and not from the box.
    ventana->TxtTotales[0]->selectAll();
    QTest::keyClicks(ventana->TxtTotales[0], u"5"_s);
    ventana->ChkPago->setChecked(true);
    Tender(*ventana, 1000);
    DialogosGuionados guion;
    ventana->Guardar();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
    EXPECT_EQ(Filas(c, u"SELECT Subtotal_Documento, Total_Documento FROM documentoventa"_s),
              std::vector<std::string>{"1000 | 1000"});
}

// A cancelled payment stops the save before it has any effect: no sale, no payment, no new control
// number, and the working line stays so that the user can go on.
TEST_F(GuardarVentanaTest, ElTenderCanceladoNoEscribeNiNumera)
{
    const auto ventana = Abrir(u"venta"_s);
    ventana->ChkPago->setChecked(true);
    Tender(*ventana, std::nullopt);
    // Read before saving so that the comparison afterwards shows that no number was used up by the
    // cancelled attempt.
    const QString control = Control();
    DialogosGuionados guion;
    ventana->Guardar();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 0);
    EXPECT_EQ(Control(), control);
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"3"_s);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=3"_s), 1);
}

// With reader mode off, each kind of save asks first. The wording and the default button differ:
// Yes for a plain save, No when it would also print. Answering No must leave nothing stored.
TEST_F(GuardarVentanaTest, SinModoLectorSePreguntaAntes)
{
    struct Caso
    {
        bool imprimir;
        const char* pregunta;
        Respuesta porDefecto;
    };
    for (const Caso& caso :
         {Caso{false, "¿Deseas guardar el documento?", Respuesta::Si},
          Caso{true, "¿Deseas guardar e imprimir el documento?", Respuesta::No}}) {
        SCOPED_TRACE(caso.pregunta);
        const auto ventana = Abrir(u"venta"_s);
        ventana->ChkModoLector->setChecked(false);
        DialogosGuionados guion{Respuesta::No};
        caso.imprimir ? ventana->GuardarImpr() : ventana->Guardar();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, QString::fromUtf8(caso.pregunta));
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, caso.porDefecto);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
        // The refused save leaves its line in set 3. Without this delete the next case would open
        // with two lines.
        Sembrar(c, {u"DELETE FROM documentoaux"_s});
    }
}

// Follows an invoice down three routes: viewing the PDF after a plain save, printing the CFDI
// after save and print, and falling back to the formatted print when no stamping service is
// installed.
TEST_F(GuardarVentanaTest, FacturaConFormatoCFDIVeOImprimeDespuesDeConfirmar)
{
    struct Caso
    {
        bool imprimir;
        const char* accion;
        bool timbrado; // a stamping service is installed
    };
    TimbradoFalso timbrado;
    for (const Caso& caso : {Caso{false, "CmdVerPDF", true}, Caso{true, "CmdImprimirCFDI", true},
                             Caso{true, "ImprimirConFormato:factura", false}}) {
        // The service is set before the window opens, because the enabled state of the boxes is
        // checked as soon as it is open.
        SCOPED_TRACE(caso.accion);
        // Without the service the CFDI boxes are off: ticked, they would leave nothing printed.
        Servicio<TimbradoCFDI>::Instalar(caso.timbrado ? &timbrado : nullptr);
        // Asking for the state relative to the parent leaves out the disabled tab page around the
        // boxes, which would otherwise make them read as disabled in each case.
        const auto ventana = Abrir(u"factura"_s);
        // On their own tab, which is covered (and so disabled) until chosen.
        for (const QCheckBox* caja : {ventana->ChkImprimirCFDI, ventana->ChkTimbrarAlGuardarCFDI})
            EXPECT_EQ(caja->isEnabledTo(caja->parentWidget()), caso.timbrado);
        ventana->ChkImprimirCFDI->setChecked(true);
        // With the service present, stamping on save is left off and only the CFDI printing box is
        // ticked. Without it both are ticked by code although disabled, to show that they no
        // longer divert the print.
        ventana->ChkTimbrarAlGuardarCFDI->setChecked(!caso.timbrado);
        ventana->ChkPago->setChecked(true);
        Tender(*ventana, 1200);
        // Stays at -1 if the window's callback never runs. That is what happens in the third case,
        // whose print goes through the service hook, and so the check on it is limited to the
        // cases with stamping.
        int guardadas = -1;
        // This replaces the callback that Abrir installed, so it has to record the action itself
        // as well as count the invoices stored at that moment.
        ventana->AlImprimir = [&](const QString& accion) {
            impresiones.append(accion);
            guardadas =
                Numero(u"SELECT COUNT(*) FROM documento WHERE Nombre_Documento='factura'"_s);
        };
        const int antes = Numero(u"SELECT COUNT(*) FROM documento"_s);
        DialogosGuionados guion;
        caso.imprimir ? ventana->GuardarImpr() : ventana->Guardar();
        // 1200 was handed over for a total of 1000. The paid amount is capped at the total, so the
        // 200 of change does not count as payment.
        EXPECT_EQ(ventana->ImportePagado, 1000);
        EXPECT_EQ(impresiones, QStringList{QString::fromLatin1(caso.accion)});
        if (caso.timbrado) {
            EXPECT_EQ(guardadas, antes + 1); // the CFDI work comes after the commit
        }
        impresiones.clear();
        Sembrar(c, {u"DELETE FROM documentoaux"_s});
    }
    // timbrado lives in this function, so the global pointer to it is withdrawn before it goes out
    // of scope.
    Servicio<TimbradoCFDI>::Instalar(nullptr);
}

// Saving over a stored sale skips the payment step even though the payment box is ticked, updates
// the row and closes the window instead of clearing it for a new document.
TEST_F(GuardarVentanaTest, UnDocumentoGuardadoNoOfreceTenderYCierraSuVentana)
{
    Sembrar(c,
            {u"INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente) VALUES (7, '1', 'venta', 'C1')"_s});
    const auto ventana = Abrir(u"venta"_s);
    // The document number, the control number and the modified flag together make the window treat
    // its content as the stored sale seeded above. The control number has to match the seeded 7.
    ventana->Modelo().NoDocumento =
        c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
    ventana->Modelo().origen.NumeroControl = u"7"_s;
    ventana->Modelo().DocumentoModificado = 1;
    ventana->ChkPago->setChecked(true);
    Tender(*ventana, 500);
    // The window must be visible first, or the later check that it is hidden would pass without
    // any close.
    ventana->show();
    DialogosGuionados guion;
    ventana->Guardar();
    EXPECT_EQ(tenders, 0);
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(Numero(u"SELECT Total_Documento FROM documentoventa"_s), 1000);
    // The seeded sale has no lines of its own, so the whole quantity of 1 comes off the stock: 100
    // becomes 99.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto"_s), 99);
}

// A payment row that cannot be inserted must undo the entire save, sale, stock and control number
// included. The window has to stay usable, so that the same document can be saved once the cause
// is gone.
TEST_F(GuardarVentanaTest, UnFalloDejaElDocumentoYNoImprime)
{
    Sembrar(c,
            {u"CREATE TRIGGER falla_cobro BEFORE INSERT ON cobro FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prueba'"_s});
    const auto ventana = Abrir(u"venta"_s);
    ventana->ChkPago->setChecked(true);
    Tender(*ventana, 1000);
    const QString control = Control();
    {
        // Scoped so that this script ends before the retry, which gets its own and is expected to
        // need no answers.
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->GuardarImpr();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(u"No se pudo guardar el documento"_s))
            << guion.Vistos()[0].texto;
    }
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 0);
    EXPECT_TRUE(impresiones.isEmpty());
    EXPECT_EQ(cambios, 0);
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"3"_s);
    EXPECT_TRUE(ventana->Modelo().origen.NumeroControl.isEmpty());
    EXPECT_EQ(Control(), control);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto"_s), 100);
    EXPECT_TRUE(ventana->isEnabled());

    // With the trigger dropped, the same window and the same payment callback save at once.
    // Exactly one sale and one print show that the failed attempt left no trace.
    Sembrar(c, {u"DROP TRIGGER falla_cobro"_s});
    DialogosGuionados guion;
    ventana->GuardarImpr();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
    EXPECT_EQ(impresiones, QStringList{u"ImprimirConFormato:venta"_s});
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
}

// The message must hold the server's text alone after the fixed prefix. One case uses an error
// raised by the trigger, the other a real duplicate key error from the server.
TEST_F(GuardarVentanaTest, UnFalloDelServidorSeLeeSinLasEtiquetasDelConector)
{
    // Holds 'uno' from the start, so the second trigger's insert of the same key is sure to fail.
    Sembrar(c,
            {u"CREATE TABLE unica (k VARCHAR(5) PRIMARY KEY)"_s,
             u"INSERT INTO unica VALUES ('uno')"_s});
    struct Caso
    {
        QString disparador;
        QString texto;
    };
    const Caso casos[] = {
        {u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prueba'"_s,
         u"No se pudo guardar el documento: prueba"_s},
        {u"INSERT INTO unica VALUES ('uno')"_s,
         u"No se pudo guardar el documento: Duplicate entry 'uno' for key 'PRIMARY'"_s},
    };
    // One window serves both cases, which works because a failed save leaves its working set and
    // model in place.
    const auto ventana = Abrir(u"venta"_s);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        Sembrar(c,
                {u"CREATE TRIGGER falla_cobro BEFORE INSERT ON cobro FOR EACH ROW "_s
                 + caso.disparador});
        ventana->ChkPago->setChecked(true);
        Tender(*ventana, 1000);
        {
            DialogosGuionados guion{Respuesta::Aceptar};
            ventana->Guardar();
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, caso.texto);
        }
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
        Sembrar(c, {u"DROP TRIGGER falla_cobro"_s});
    }
}

// Answering Yes when closing runs the same checks as a normal save. If they refuse, the window
// stays open with nothing stored; once corrected, it saves and closes.
TEST_F(GuardarVentanaTest, ElSiDelCierreRevisaYGuarda)
{
    {
        const auto ventana = Abrir(u"venta"_s);
        ventana->CmbCond->setCurrentIndex(-1); // refused by the checks
        ventana->show();
        // Yes answers the offer to save, and Aceptar dismisses the message from the check that
        // refuses it.
        DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
        EXPECT_FALSE(ventana->close());
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
        ventana->CmbCond->setCurrentIndex(0);
        DialogosGuionados otro{Respuesta::Si};
        EXPECT_TRUE(ventana->close());
    }
    // Counted after the window has been destroyed, so this covers what remains once it is gone:
    // the sale, and no working lines.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux"_s), 0);
}

// Lowering a fully paid sale of 1000 to 800 leaves 200 in the client's favour, and a credit note
// is offered. Yes creates it and No does not, but the sale records the credit of 200 in both
// cases. Raising it to 1100 leaves a balance of 100 and asks nothing.
TEST_F(GuardarVentanaTest, UnaNotaGuardadaQueBajaOfreceSuSaldoAFavorAntesDeEscribir)
{
    struct Caso
    {
        double importe;
        std::optional<Respuesta> respuesta; // none: nothing may be asked
        int notas;
        const char* saldoYCredito;
    };
    const std::vector<Caso> casos{
        {800, Respuesta::Si, 1, "0 | 200"},
        {800, Respuesta::No, 0, "0 | 200"},
        {1100, std::nullopt, 0, "100 | 0"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.importe);
        // Resets the sale, the notes and the working lines, so each case starts from the same sale
        // paid in full and the counts below belong to that case.
        Sembrar(c,
                {u"DELETE FROM documentoventa"_s, u"DELETE FROM documento"_s,
                 u"DELETE FROM documentoaux"_s,
                 u"INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
                 "Nombre_Documento, No_cliente, Total_Documento, Abonado_Documento, "
                 "Saldo_Documento, Credito_Documento) "
                 "VALUES (9, '1', 'venta', 'C1', 1000, 1000, 0, 0)"_s});
        const auto ventana = Abrir(u"venta"_s, caso.importe);
        ventana->Modelo().NoDocumento =
            c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
        ventana->Modelo().origen.NumeroControl = u"9"_s;
        ventana->Modelo().DocumentoModificado = 1;
        {
            DialogosGuionados guion;
            if (caso.respuesta)
                guion.Responder(*caso.respuesta);
            ventana->Guardar();
            if (caso.respuesta) {
                ASSERT_EQ(guion.Vistos().size(), 1u);
                EXPECT_EQ(guion.Vistos()[0].texto,
                          u"Se ha generado un saldo a Favor de $ 200, ¿deseas crear una nota de "
                          "credito?"_s);
                EXPECT_EQ(guion.Vistos()[0].titulo, u"Actualizar Datos"_s);
                EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
                EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
            } else {
                EXPECT_TRUE(guion.Vistos().empty());
            }
        }
        EXPECT_EQ(Filas(c, u"SELECT Saldo_Documento, Credito_Documento FROM documentoventa"_s),
                  std::vector<std::string>{caso.saldoYCredito});
        EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM documento"_s),
                  std::vector<std::string>{std::to_string(caso.notas)});
        // The note takes the sale's control number 9 and has its full 200 still to be used. The
        // final 0 means that it is stored without description lines.
        if (caso.notas)
            EXPECT_EQ(Filas(c,
                            u"SELECT Nombre_Documento, Control_Documento, Total_Documento, "
                            "Saldo_Documento, (SELECT COUNT(*) FROM documentodescripcion d "
                            "WHERE d.Documento='credito') FROM documento"_s),
                      std::vector<std::string>{"credito | 9 | 200 | 200 | 0"});
    }
}

// A deadlock makes the save start over inside a single call to Guardar. The user's answer has to
// be kept for the second attempt, and nothing from the first may remain.
TEST_F(GuardarVentanaTest, UnGuardadoReintentadoTrasInterbloqueoPreguntaUnaVezYCreaUnaNota)
{
    // The marker table survives the rollback, so the deadlock strikes only the first attempt.
    Sembrar(c,
            {u"CREATE TABLE interbloqueo_visto (n INT) ENGINE=Aria"_s,
             u"CREATE TRIGGER interbloqueo_una_vez BEFORE INSERT ON documentodescripcion "
             "FOR EACH ROW BEGIN IF (SELECT COUNT(*) FROM interbloqueo_visto)=0 THEN "
             "INSERT INTO interbloqueo_visto VALUES (1); SIGNAL SQLSTATE '40001' "
             "SET MYSQL_ERRNO=1213, MESSAGE_TEXT='interbloqueo'; END IF; END"_s,
             u"INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Total_Documento, Abonado_Documento, "
             "Saldo_Documento, Credito_Documento) "
             "VALUES (9, '1', 'venta', 'C1', 1000, 1000, 0, 0)"_s});
    const auto ventana = Abrir(u"venta"_s, 800);
    ventana->Modelo().NoDocumento =
        c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
    ventana->Modelo().origen.NumeroControl = u"9"_s;
    ventana->Modelo().DocumentoModificado = 1;
    {
        DialogosGuionados guion{Respuesta::Si};
        ventana->Guardar();
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
    // One marker row proves that the trigger did fire; with 0 the test would have passed without
    // any retry.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM interbloqueo_visto"_s), 1);
    EXPECT_EQ(Filas(c, u"SELECT Nombre_Documento, Total_Documento FROM documento"_s),
              std::vector<std::string>{"credito | 200"});
    EXPECT_EQ(Filas(c, u"SELECT Saldo_Documento, Credito_Documento FROM documentoventa"_s),
              std::vector<std::string>{"0 | 200"});
    // The stock falls by 1 and not by 2, so the first attempt's change was undone before the
    // second.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto"_s), 99);
}

// Covers a connection lost at COMMIT, when the client cannot tell whether the sale was stored. The
// window looks for the outcome if it can reconnect, and otherwise keeps the set and checks on the
// next save, so a sale is neither lost nor doubled.
TEST_F(GuardarVentanaTest, UnaConfirmacionSinRespuestaSeResuelveMirandoElConjunto)
{
    // What reached the server and whether it can be reached again, against what the window
    // says and what is stored after a second Guardar.
    enum class Corte
    {
        RespuestaPerdida,   // the server committed; its answer never came
        ConfirmacionPerdida // the server never heard COMMIT
    };
    struct Caso
    {
        const char* nombre;
        Corte corte;
        bool servidorInalcanzable; // until the second Guardar
        QString texto;             // the first message
        int notasTrasElPrimero;
    };
    const QString guardado =
        u"Se perdió la conexión al guardar, pero el documento sí quedó guardado."_s;
    const std::vector<Caso> casos{
        {"guardada", Corte::RespuestaPerdida, false, guardado, 1},
        {"no guardada", Corte::ConfirmacionPerdida, false,
         u"Se perdió la conexión al guardar y el documento no se guardó; no se cambió nada. "
         "Guárdalo otra vez."_s,
         0},
        {"guardada sin servidor", Corte::RespuestaPerdida, true,
         u"Se perdió la conexión al guardar y no se sabe si el documento quedó guardado. Cuando "
         "vuelva la conexión, guárdalo otra vez: primero se comprobará si ya quedó guardado."_s,
         1},
        {"no guardada sin servidor", Corte::ConfirmacionPerdida, true,
         u"Se perdió la conexión al guardar y no se sabe si el documento quedó guardado. Cuando "
         "vuelva la conexión, guárdalo otra vez: primero se comprobará si ya quedó guardado."_s,
         0},
    };
    const DatosServidor& servidor = BaseDePrueba::Servidor();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Sembrar(c,
                {u"DELETE FROM documentoventa"_s, u"DELETE FROM cobro"_s,
                 u"DELETE FROM documentoaux"_s, u"DELETE FROM documentodescripcion"_s});
        // Locals are destroyed in reverse order, so the window goes before its connection and the
        // connection before the proxy it runs through.
        ProxyQueCorta proxy;
        Conexion cortada;
        ASSERT_TRUE(cortada.Abrir(CadenaHacia(proxy.Puerto(), servidor, bd.Nombre())))
            << cortada.UltimoError().Mensaje;
        const auto ventana = Abrir(u"venta"_s, 1000, &cortada);
        ventana->ChkPago->setChecked(true);
        Tender(*ventana, 1000);
        impresiones.clear();
        cambios = 0;
        // Armed after the window is open, so that the COMMIT affected is the one sent by the save.
        if (caso.corte == Corte::RespuestaPerdida)
            proxy.Cortar("COMMIT");
        else
            proxy.Tragar("COMMIT");
        // The open link still has to carry the save up to COMMIT, as the third case expects a
        // stored sale. What is refused is the attempt to connect again and look.
        proxy.Rechazar(caso.servidorInalcanzable);
        {
            DialogosGuionados guion{Respuesta::Aceptar};
            ventana->GuardarImpr();
            ASSERT_FALSE(guion.Vistos().empty());
            // The last dialog is the one compared, so this does not require it to have been the
            // only one.
            EXPECT_EQ(guion.Vistos().back().texto, caso.texto);
        }
        // The server may take a moment to roll back the transaction of a closed connection.
        for (int i = 0; i < 50 && Numero(u"SELECT COUNT(*) FROM documentoventa"_s) != 0
             && caso.corte == Corte::ConfirmacionPerdida;
             ++i)
            QThread::msleep(20);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), caso.notasTrasElPrimero);
        // The first save is settled only if the window could look and found the sale. It then
        // prints and moves on to set "0"; in the other three cases it prints nothing and keeps set
        // 3.
        const bool resuelto = !caso.servidorInalcanzable && caso.notasTrasElPrimero == 1;
        EXPECT_EQ(impresiones.size(), resuelto ? 1 : 0);
        EXPECT_EQ(ventana->Modelo().FolioTabla, resuelto ? u"0"_s : u"3"_s);

        // Saving again never stores the sale twice, and stores it when it was not.
        proxy.Rechazar(false);
        if (!resuelto) {
            DialogosGuionados guion{Respuesta::Aceptar};
            Tender(*ventana, 1000);
            ventana->GuardarImpr();
            if (caso.notasTrasElPrimero == 1) {
                ASSERT_EQ(guion.Vistos().size(), 1u);
                EXPECT_EQ(guion.Vistos()[0].texto, guardado);
                // Still 1 from the first save: finding the sale already stored ends the second one
                // without asking for payment again.
                EXPECT_EQ(tenders, 1);
            }
            EXPECT_EQ(impresiones.size(), 1);
            EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
        }
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=3"_s), 0);
        // Stock is not reset between cases and each one sells one unit, so the expected figure
        // follows the case's position: 99 after the first, then 98, 97 and 96. The loop must keep
        // its reference to the vector element for this subtraction to work.
        EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto"_s),
                  100 - (&caso - casos.data() + 1));
        // The fixture's counter runs across the cases, so it is cleared for the check of a single
        // payment request in the next one.
        tenders = 0;
    }
}

// If the working set cannot be deleted, the save as a whole has to fail. Otherwise the sale would
// be stored while its lines stayed in set 3, ready to be saved a second time.
TEST_F(GuardarVentanaTest, UnConjuntoQueNoSePuedeBorrarNoGuardaNada)
{
    const auto ventana = Abrir(u"venta"_s);
    const QString control = Control();
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER conjunto_fijo BEFORE DELETE ON documentoaux "
                           "FOR EACH ROW SIGNAL SQLSTATE '45000' "
                           "SET MESSAGE_TEXT='no se borra'"_s))
        << c.UltimoError().Mensaje;
    DialogosGuionados guion{Respuesta::Aceptar};
    ventana->Guardar();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto"_s), 100);
    EXPECT_EQ(Control(), control);
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"3"_s);
}

// The amount in the question must show all its digits. Qt's default formatting of a double keeps
// six significant ones, which would turn 12345.67 into 12345.7 and 1234567.89 into 1.23457e+06.
TEST_F(GuardarVentanaTest, ElSaldoAFavorSeMuestraConTodasSusCifras)
{
    struct Caso
    {
        double abonado; // against lines of 800
        QString cifra;
    };
    // Each amount paid is the expected figure plus the 800 of the new lines: 13145.67 - 800 =
    // 12345.67 and 1235367.89 - 800 = 1234567.89.
    const std::vector<Caso> casos{{13145.67, u"12345.67"_s}, {1235367.89, u"1234567.89"_s}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cifra);
        Sembrar(c, {u"DELETE FROM documentoventa"_s, u"DELETE FROM documentoaux"_s});
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
                               "Nombre_Documento, No_cliente, Total_Documento, Abonado_Documento, "
                               "Saldo_Documento, Credito_Documento) "
                               "VALUES (9, '1', 'venta', 'C1', ?, ?, 0, 0)"_s,
                               {caso.abonado, caso.abonado}));
        const auto ventana = Abrir(u"venta"_s, 800);
        ventana->Modelo().NoDocumento =
            c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
        ventana->Modelo().origen.NumeroControl = u"9"_s;
        ventana->Modelo().DocumentoModificado = 1;
        DialogosGuionados guion{Respuesta::No};
        ventana->Guardar();
        ASSERT_FALSE(guion.Vistos().empty());
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"Se ha generado un saldo a Favor de $ "_s + caso.cifra
                      + u", ¿deseas crear una nota de credito?"_s);
    }
}

// After a save, typing should be able to go on without the mouse: the focus is in the grid, on its
// last row and in column 1, the second one since columns count from 0.
TEST_F(GuardarVentanaTest, TrasElCambioElFocoQuedaEnElCodigoDeLaLineaNueva)
{
    const auto ventana = Abrir(u"venta"_s);
    ventana->show();
    // Qt reports a focus widget just for the active window, so without showing and activating it
    // the check below would see null.
    QApplication::setActiveWindow(ventana.get());
    ventana->ChkPago->setChecked(true);
    Tender(*ventana, 1000);
    DialogosGuionados guion;
    ventana->Guardar();
    ASSERT_EQ(cambios, 1);
    EXPECT_EQ(QApplication::focusWidget(), ventana->Grilla);
    EXPECT_EQ(ventana->Grilla->currentIndex().row(), ventana->DataProductos->rowCount() - 1);
    EXPECT_EQ(ventana->Grilla->currentIndex().column(), 1);
}

// Goes through the ways of saving in turn within one database, so the expected number of sales
// builds up: 1, still 1 after the cancelled payment, then 2 and 3. Nothing may be printed until
// the last step.
TEST_F(GuardarVentanaTest, SoloGuardarEImprimirImprimeYNuncaSinGuardar)
{
    {
        const auto ventana = Abrir(u"venta"_s);
        barras.estilo = 2;
        DialogosGuionados guion;
        ventana->Guardar();
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
        EXPECT_TRUE(impresiones.isEmpty());
    }
    {
        const auto ventana = Abrir(u"venta"_s);
        ventana->ChkPago->setChecked(true);
        Tender(*ventana, std::nullopt);
        DialogosGuionados guion;
        ventana->GuardarImpr();
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
        EXPECT_TRUE(impresiones.isEmpty());
        // The cancelled save kept its line in set 3. The blocks that do save need no such cleanup,
        // because saving empties the set.
        Sembrar(c, {u"DELETE FROM documentoaux"_s});
    }
    {
        const auto ventana = Abrir(u"venta"_s);
        ventana->show();
        DialogosGuionados guion{Respuesta::Si};
        EXPECT_TRUE(ventana->close()); // the save offered on closing
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 2);
        EXPECT_TRUE(impresiones.isEmpty());
    }
    const auto ventana = Abrir(u"venta"_s);
    DialogosGuionados guion;
    ventana->GuardarImpr();
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 3);
    EXPECT_EQ(impresiones, QStringList{u"ImprimirConFormato:venta"_s});
}

// Save and print on a stored credit note must print it and close the window without writing to it.
TEST_F(GuardarVentanaTest, UnaNotaDeCreditoConsultadaSeImprimeSinGuardarseYSeCierra)
{
    Sembrar(c,
            {u"INSERT INTO documento (Control_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, Total_Documento, Saldo_Documento) "
             "VALUES (9, 'NC1', 'credito', 'C1', 200, 150)"_s,
             u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Cantidad, Precio) "
             "VALUES ('NC1', 'credito', 'A', 2, 100)"_s});
    // Captures the note's folio, amounts and line count in one row, so comparing it before and
    // after shows any change. The window is loaded with a line of 1000, so a save would be
    // expected to disturb the stored 200.
    const char* nota = "SELECT Folio_Documento, Total_Documento, Saldo_Documento, "
                       "(SELECT COUNT(*) FROM documentodescripcion) FROM documento";
    const std::vector<std::string> antes = Filas(c, QString::fromUtf8(nota));
    const auto ventana = Abrir(u"credito"_s);
    ventana->Modelo().NoDocumento =
        c.ValorEscalar(u"SELECT No_Documento FROM documento"_s).toString();
    ventana->Folio_Documento->setText(u"NC1"_s);
    ventana->show();
    // Replaces the fixture's hook to record the folio in place of the format name, which shows
    // that the job refers to the stored note NC1.
    impresion.AlImprimir = [&](const TrabajoDocumentoVentana& trabajo) {
        impresiones.append(trabajo.folio);
    };
    DialogosGuionados guion;
    ventana->GuardarImpr();
    EXPECT_EQ(impresiones, QStringList{u"NC1"_s});
    EXPECT_EQ(Filas(c, QString::fromUtf8(nota)), antes);
    EXPECT_FALSE(ventana->isVisible());
}
