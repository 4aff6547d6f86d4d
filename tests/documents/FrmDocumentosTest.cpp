/*
 * Tests the document window, FrmDocumentos, and the queries behind it in DatosVentanaDocumento
 * against a test database. A typical test seeds rows or settings, opens a window through the
 * fixture, acts on its public widgets and then compares widgets, model and tables. Global state
 * carries much of the control: dialog parameters, the main window's panels, the window registry
 * and the settings are shared, so whatever a window reads at opening has to be in place before it
 * opens. The print toolbars are replaced by a test double, except where a real main window is
 * built to check activation between child windows.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ScriptSql.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "documents/DatosVentanaDocumento.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/TiposDocumento.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "shell/FrmPrincipal.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The main window's print toolbars as a document window sees them.
clsPermisosUsuario UsuarioConDerechos()
{
    // Starts from the standard test user and grants the create right on seven document kinds.
    // Tests about refusals take this result and set a single right back to 0, so the refusal can
    // only come from that right.
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (clsPermisosDocumentos* registro :
         {&usuario.Venta, &usuario.Factura, &usuario.Salida, &usuario.Compra, &usuario.Cobro,
          &usuario.Pago, &usuario.NotaCredito})
        registro->Crear = 1;
    return usuario;
}

// Base fixture: a database, a connection to it and the toolbar double, but no session. Tests that
// need a user with particular rights derive from this one and open their own session.
class FrmDocumentosTest : public ::testing::Test
{
protected:
    // The service holds a bare pointer to the member. TearDown withdraws it while barras is still
    // alive, and by then the windows a test held as locals are gone.
    void SetUp() override { Servicio<BarrasImpresion>::Instalar(&barras); }
    void TearDown() override { Servicio<BarrasImpresion>::Instalar(nullptr); }

    // tipo is normally the type key, such as "venta", but in consultation mode 45 it carries the
    // document number instead. The caller owns the window, so a temporary one closes at the end of
    // the statement.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo, int modo = 0)
    {
        return VentanaDocumentoDePrueba{.tipo = tipo, .modo = modo}.Abrir();
    }

    // Stores a bare document header. The first arg call fills %1 to %3 at once, leaving %4 for the
    // control number and %5 for the currency. The values are pasted between quotes, so they must
    // not contain a quote themselves, and a null currency is stored as an empty text.
    void Guardado(const QString& tabla, const QString& tipo, const QString& folio, int control = 0,
                  const QString& moneda = QString())
    {
        Sembrar(c,
                {u"INSERT INTO %1 (Nombre_Documento, Folio_Documento, Control_Documento, "
                 "Tipo_Moneda) VALUES ('%2', '%3', %4, '%5')"_s.arg(tabla, tipo, folio)
                     .arg(control)
                     .arg(moneda)});
    }

    // The order of these members matters: c is bound to a connection that bd hands out, so bd has
    // to be built first and destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    BarrasDePrueba barras;
};

// The session is built after the base fixture, when bd already exists, and ends before bd does. It
// is also in place before SetUp runs, so each window of these tests opens with all seven create
// rights.
class FrmDocumentosConDerechos : public FrmDocumentosTest
{
protected:
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
};

} // namespace

// Consulting a stored document: the window must show the saved type, folio and control number and
// refuse a change of type. The control number 880 appears in the title as the group.
TEST_F(FrmDocumentosConDerechos, ConsultaSinListaDeTiposYConSuFolio)
{
    Guardado(u"documento"_s, u"factura"_s, u"A0107"_s, 880);
    const QString no = c.ValorEscalar(u"SELECT MAX(No_Documento) FROM documento"_s).toString();
    // The first parameter is taken by the document number, so type and table travel in the second
    // and third. They have to be set before the window opens.
    modModulo::ParametroDialogo2 = u"factura"_s;
    modModulo::ParametroDialogo3 = u"documento"_s;
    const auto ventana = Abrir(no, 45);

    // An empty list is what keeps the type fixed here: there is nothing to choose, and the text
    // typed below must not reach the model either.
    EXPECT_EQ(ventana->CmbDocumento->count(), 0);
    EXPECT_EQ(ventana->Modelo().NoDocumento, no);
    EXPECT_EQ(ventana->windowTitle(), u"Consultando Documento (factura : A0107)-(Grupo : 880)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"factura:  A0107"_s);

    DialogosGuionados guion; // a type change would ask nothing and change nothing
    ventana->CmbDocumento->setEditText(u"venta"_s);
    EXPECT_EQ(ventana->Modelo().TipoDocumento, u"factura"_s);
    EXPECT_EQ(ventana->Modelo().Tabla(), u"documento"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

// The immediate payment box depends on the opening mode, the stored option and two create rights.
// The table crosses them so that the stored value contradicts the mode wherever the mode should
// win.
TEST_F(FrmDocumentosTest, PagoInmediatoPorModoYDerechos)
{
    // Two copies of the full user, each short of one right, because the two refusals end
    // differently: without the collection right the box stays disabled, without the payment right
    // it ends enabled but unchecked.
    clsPermisosUsuario sinCobros = UsuarioConDerechos();
    sinCobros.Cobro.Crear = 0;
    clsPermisosUsuario sinPagos = UsuarioConDerechos();
    sinPagos.Pago.Crear = 0;
    const struct
    {
        const char* caso;
        int modo;
        const char* guardado;
        const clsPermisosUsuario usuario;
        bool marcado;
        bool habilitado;
    } casos[] = {
        {"101 ticks whatever is stored", 101, "0", UsuarioConDerechos(), true, true},
        {"100 clears whatever is stored", 100, "1", UsuarioConDerechos(), false, true},
        {"any other mode takes the stored option", 0, "1", UsuarioConDerechos(), true, true},
        {"no create right on collections", 101, "1", sinCobros, false, false},
        // The set-up disables the box; loading the rights ticks "Realizar Cobros", which
        // enables it again, still unchecked.
        {"no create right on payments", 101, "1", sinPagos, false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A fresh session for each row. The window is declared after it and so closes first, never
        // outliving the user it was opened with.
        SesionDePrueba sesion(bd, caso.usuario);
        // Written before opening, since the window takes the option while it is being set up. The
        // row for mode 100 stores "1" and must find "0" afterwards, which shows that the box is
        // written back.
        Registro().SaveSetting(u"venta"_s, u"PagoInmediato"_s, QString::fromLatin1(caso.guardado));
        const auto ventana = Abrir(u"venta"_s, caso.modo);
        EXPECT_EQ(ventana->ChkPago->isChecked(), caso.marcado);
        EXPECT_EQ(ventana->ChkPago->isEnabled(), caso.habilitado);
        // The box keeps its value for the next window of the type.
        EXPECT_EQ(Registro().GetSetting(u"venta"_s, u"PagoInmediato"_s),
                  caso.marcado ? u"1"_s : u"0"_s);
    }
}

// A refused change of type must leave the window as it was. Going back to "salida" fills the
// warehouse list a second time, so the test makes sure the entries are replaced and not added to
// the old ones.
TEST_F(FrmDocumentosTest, CambioRechazadoVuelveAlTipoConCadaAlmacenUnaVez)
{
    // The existing warehouses are removed first so that the counts below are exact. The digits
    // after "Almacen" become the item's data: Almacen01 gives "01" with the text "General".
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato LIKE 'Almacen%'"_s,
             u"INSERT INTO dato (Dato, Valor) VALUES ('Almacen01', 'General'), "
             "('Almacen02', 'Bodega')"_s});
    // Only the sale right is missing, so the window can open as "salida" and the refusal comes at
    // the switch to "venta".
    clsPermisosUsuario usuario = UsuarioConDerechos();
    usuario.Venta.Crear = 0;
    SesionDePrueba sesion(bd, usuario);
    // The supervisor cancels the authorisation.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    const auto ventana = Abrir(u"salida"_s);
    ASSERT_EQ(ventana->CmbAlmacen->count(), 2);

    // One scripted answer for the one message expected. The authorisation window is the function
    // registered above, which reports a cancel by leaving the dialog state at 0.
    DialogosGuionados guion{Respuesta::Aceptar};
    ventana->CmbDocumento->setCurrentIndex(ventana->CmbDocumento->findText(u"venta"_s));

    // Must be an ASSERT: the next check indexes the first message and would read past the end of
    // an empty list.
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"Este usuario no tiene permiso para realizar esta "
              "acción.\r\nDebe tener activo el permiso: ''VentaCrear''"_s);
    EXPECT_EQ(ventana->Modelo().TipoDocumento, u"salida"_s);
    EXPECT_EQ(ventana->CmbDocumento->currentText(), u"salida"_s);
    EXPECT_FALSE(ventana->CmbAlmacen->isHidden());
    // Still two, not four, after the list has been filled for the second time. The order and the
    // selected first entry must also match those of a new window.
    ASSERT_EQ(ventana->CmbAlmacen->count(), 2);
    EXPECT_EQ(ventana->CmbAlmacen->itemText(0), u"General"_s);
    EXPECT_EQ(ventana->CmbAlmacen->itemData(0).toString(), u"01"_s);
    EXPECT_EQ(ventana->CmbAlmacen->itemText(1), u"Bodega"_s);
    EXPECT_EQ(ventana->CmbAlmacen->itemData(1).toString(), u"02"_s);
    EXPECT_EQ(ventana->CmbAlmacen->currentIndex(), 0);
}

// Typing a valid key changes type, table, visible controls and title together. "salida" shows the
// warehouse and hides the payment box, and "venta" does the reverse.
TEST_F(FrmDocumentosConDerechos, CambioDeTipoYTitulos)
{
    const auto ventana = Abrir(u"salida"_s);
    EXPECT_EQ(ventana->windowTitle(), u"Salida de Almacen"_s);
    EXPECT_TRUE(ventana->ChkPago->isHidden());

    ventana->CmbDocumento->setEditText(u"venta"_s);
    EXPECT_EQ(ventana->Modelo().TipoDocumento, u"venta"_s);
    EXPECT_EQ(ventana->Modelo().Tabla(), u"documentoventa"_s);
    EXPECT_TRUE(ventana->CmbAlmacen->isHidden());
    EXPECT_TRUE(ventana->LblAlmacen->isHidden());
    EXPECT_FALSE(ventana->ChkPago->isHidden());
    EXPECT_EQ(ventana->windowTitle(), u"Venta"_s);

    // credito has no caption of its own; the window keeps the one it has.
    EXPECT_EQ(Abrir(u"credito"_s)->windowTitle(), u"Documentos"_s);
    // The type also decides which table the other party comes from: a purchase looks among the
    // suppliers.
    EXPECT_EQ(Abrir(u"compra"_s)->Modelo().TablaEmpresa(), u"proveedor"_s);
}

// Free text in the type box is accepted only if it is exactly one of the seven keys offered for
// the group. The samples are a key of another group, a text with a quote in it, a key in capitals,
// an unlisted word and a mere prefix.
TEST_F(FrmDocumentosConDerechos, ElTipoSoloAceptaLasClavesDeSuGrupo)
{
    const auto ventana = Abrir(u"venta"_s);
    EXPECT_EQ(ventana->CmbDocumento->count(), 7);
    const QString textos[] = {u"compra"_s, u"venta' OR '1"_s, u"VENTA"_s, u"cobrar"_s, u"v"_s};
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto);
        DialogosGuionados guion;
        ventana->CmbDocumento->setEditText(texto);
        // The model is checked twice, while the rejected text is still in the box and after
        // editing ends. The box itself only has to show the old key again once editing has
        // finished, so a user can pass through partial texts such as "v".
        EXPECT_EQ(ventana->Modelo().TipoDocumento, u"venta"_s);
        emit ventana->CmbDocumento->lineEdit()->editingFinished();
        EXPECT_EQ(ventana->CmbDocumento->currentText(), u"venta"_s);
        EXPECT_EQ(ventana->Modelo().Tabla(), u"documentoventa"_s);
    }
    // The registry got no section of a text that is no type.
    EXPECT_EQ(Registro().GetSetting(u"venta' OR '1"_s, u"PagoInmediato"_s, u"nada"_s), u"nada"_s);
}

// The currency list is built from the saved documents. MXN is stored under two types but listed
// once, the document without a currency adds no entry, and nothing is preselected.
TEST_F(FrmDocumentosConDerechos, MonedasUnaVezCadaUna)
{
    EXPECT_EQ(Abrir(u"venta"_s)->CmbMoneda->count(), 0);
    Guardado(u"documento"_s, u"factura"_s, u"1"_s, 0, u"MXN"_s);
    Guardado(u"documento"_s, u"factura"_s, u"2"_s, 0, u"USD"_s);
    Guardado(u"documento"_s, u"pedido"_s, u"1"_s, 0, u"MXN"_s);
    Guardado(u"documento"_s, u"pedido"_s, u"2"_s, 0, QString());
    const auto ventana = Abrir(u"venta"_s);
    QStringList monedas;
    for (int i = 0; i < ventana->CmbMoneda->count(); ++i)
        monedas.append(ventana->CmbMoneda->itemText(i));
    // Sorted before comparing, so the test does not depend on the order in which the window lists
    // the currencies.
    monedas.sort();
    EXPECT_EQ(monedas, (QStringList{u"MXN"_s, u"USD"_s}));
    EXPECT_EQ(ventana->CmbMoneda->currentText(), QString());
}

// Folio proposals: one for each series, found by taking the newest folio of the series and adding
// one. The query is checked first, then how the window uses the list.
TEST_F(FrmDocumentosConDerechos, SeriesDeFolios)
{
    DatosVentanaDocumento datos(c);
    // With no saved document of the type there is no series to continue, so the only proposal is
    // "1".
    EXPECT_EQ(datos.ListarSeriesFolio(u"factura"_s, u"documento"_s), QStringList{u"1"_s});

    Guardado(u"documento"_s, u"factura"_s, u"B0043"_s);
    Guardado(u"documento"_s, u"factura"_s, u"A0106"_s);
    Guardado(u"documento"_s, u"factura"_s, u"B0044"_s);
    Guardado(u"documento"_s, u"factura"_s, u"A0107"_s);
    Guardado(u"documento"_s, u"pedido"_s, u"C0001"_s);
    // A0107 gives A0108 and B0044 gives B0045, with the leading zeros kept. C0001 belongs to
    // another type and must not appear.
    EXPECT_EQ(datos.ListarSeriesFolio(u"factura"_s, u"documento"_s),
              (QStringList{u"A0108"_s, u"B0045"_s}));

    // With purely numeric folios the first digit acts as the series. Of 1 to 25, series 2 ends at
    // 25 and gives 26, series 1 ends at 19 and gives 20, and 3 to 9 stand alone, which makes nine
    // proposals.
    for (int folio = 1; folio <= 25; ++folio)
        Guardado(u"documentoventa"_s, u"venta"_s, QString::number(folio));
    const std::optional<QStringList> numericos =
        datos.ListarSeriesFolio(u"venta"_s, u"documentoventa"_s);
    ASSERT_TRUE(numericos);
    EXPECT_EQ(numericos->size(), 9);
    EXPECT_EQ(numericos->value(0), u"26"_s);
    EXPECT_EQ(numericos->value(1), u"20"_s);
    EXPECT_TRUE(numericos->contains(u"10"_s)); // series 9, newest folio 9

    // A table that is none of the header tables never reaches a statement.
    EXPECT_FALSE(datos.ListarSeriesFolio(u"factura"_s, u"usuario"_s));

    const auto ventana = Abrir(u"factura"_s);
    ASSERT_EQ(ventana->CmbFolio_Documento->count(), 2);
    EXPECT_EQ(ventana->Folio_Documento->text(), u"A0108"_s);
    // Emitted by hand because Qt sends activated only for a choice made by the user, not when the
    // index is set from code. The handler must copy the folio to the text box and remember it as
    // picked manually.
    emit ventana->CmbFolio_Documento->activated(1);
    EXPECT_EQ(ventana->Folio_Documento->text(), u"B0045"_s);
    EXPECT_EQ(ventana->FoliosDocumento().Manual, u"B0045"_s);
    // A new proposal forgets the folio picked.
    ventana->AjustarTituloYFolio();
    EXPECT_EQ(ventana->FoliosDocumento().Manual, QString());
}

// Title and status panel of a new document. The group appears only because the model already has a
// control number, and it is that number, 5521, not the 5520 of the last saved document.
TEST_F(FrmDocumentosConDerechos, FolioDeUnDocumentoNuevoEnElTitulo)
{
    Guardado(u"documento"_s, u"factura"_s, u"A0107"_s, 5520);
    const auto ventana = Abrir(u"factura"_s);
    ventana->Modelo().origen.NumeroControl = u"5521"_s; // taken from a source document
    ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->windowTitle(), u"Documento (factura : A0108)-(Grupo : 5521)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"factura:  A0108"_s);

    // A folio picked manually takes precedence: without it, NumeroDeFolio would propose A0108
    // again.
    ventana->FoliosDocumento().Manual = u"Z0001"_s;
    ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->Folio_Documento->text(), u"Z0001"_s);
}

// Showing a folio must be free of side effects on the control counter. The document has no control
// number yet, so the title has no group part and the counter stays at 5520 after NumeroDeFolio has
// run.
TEST_F(FrmDocumentosConDerechos, UnDocumentoNuevoNoGastaNumeroDeControlAlMostrarSuFolio)
{
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato='ControlDocumento'"_s,
             u"INSERT INTO dato (Dato, Valor) VALUES ('ControlDocumento', '5520')"_s});
    Guardado(u"documento"_s, u"factura"_s, u"A0107"_s, 5520);
    const auto ventana = Abrir(u"factura"_s);
    ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->Modelo().origen.NumeroControl, QString());
    EXPECT_EQ(ventana->windowTitle(), u"Documento (factura : A0108)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"factura:  A0108"_s);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
              u"5520"_s);
}

// Clearing removes the window's own working set, its lines, series and customs entries, and resets
// the document's data. What belongs to the window and not to the document, such as the accumulate
// box and the print style, must survive.
TEST_F(FrmDocumentosConDerechos, LimpiarBorraElConjuntoYConservaLoDemas)
{
    const auto ventana = Abrir(u"venta"_s);
    // Two sets are seeded, 7 for this window and 8 as if it belonged to another one, so that a
    // delete without the right filter would be noticed.
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla) VALUES "
             "('A', 2, 7), ('B', 1, 7), ('C', 1, 8)"_s,
             u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '7'), ('C', '8')"_s,
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '7')"_s});
    // The model decides which set the window works on, while the line model has to be told to read
    // it. Both need the same number, or the refresh would total other rows than those cleared.
    ventana->Modelo().FolioTabla = u"7"_s;
    ventana->DataProductos->Leer(u"7"_s);
    ventana->ActualizarDataProductos();
    ASSERT_EQ(ventana->DataProductos->rowCount(), 2);
    // The sixth box adds up the quantities and does not count the lines: 2 of A and 1 of B make 3.
    EXPECT_EQ(ventana->TxtTotales[5]->text().toDouble(), 3);

    ventana->Dato[1]->setText(u"Ferretería Núñez"_s);
    ventana->ChkAcumulado->setChecked(true);
    ventana->Modelo().NoDocumento = u"12"_s;
    ventana->Modelo().origen.NumeroControl = u"99"_s;
    ventana->Modelo().origen.DocumentoOrigen = u"pedido"_s;
    ventana->Modelo().DocumentoModificado = 1;
    barras.estilo = 3;
    ventana->LimpiarDocumento();

    // "0" means that the window has no working set, so a later clearing cannot touch the rows of
    // set 7 again.
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
    for (const char* tabla : {"documentoaux", "serieaux", "pedimentoaux"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=7"_s.arg(
                                     QString::fromLatin1(tabla)))
                      .toInt(),
                  0);
    }
    // The line of set 8 is still there: only the set the window was using is deleted.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=8"_s).toInt(), 1);
    EXPECT_EQ(ventana->DataProductos->rowCount(), 0);
    EXPECT_EQ(ventana->TxtTotales[5]->text().toDouble(), 0);
    EXPECT_EQ(ventana->Modelo().NoDocumento, QString());
    EXPECT_EQ(ventana->Modelo().origen.NumeroControl, QString());
    EXPECT_EQ(ventana->Modelo().origen.DocumentoOrigen, QString());
    EXPECT_EQ(ventana->Modelo().DocumentoModificado, 0);
    // The party goes with its document: the default party "000" is none here.
    EXPECT_EQ(ventana->Dato[1]->text(), QString());
    EXPECT_TRUE(ventana->ChkAcumulado->isChecked());
    EXPECT_EQ(barras.estilo, 3);
    // The payment form and the party search go back to their defaults and are not left empty.
    EXPECT_EQ(ventana->CmbFormaPago->currentText(), u"Efectivo"_s);
    EXPECT_EQ(ventana->TxtBuscar->text(), u"000"_s);
}

// Printer, style and copies are stored for each type and pushed to the shared toolbars when a
// window opens or is activated. With several windows open, the toolbars must follow the active
// one.
TEST_F(FrmDocumentosConDerechos, ImpresionDelTipoEnLasBarras)
{
    Registro registro;
    registro.SaveSetting(u"venta"_s, u"Impresora"_s, u"Caja HP"_s);
    registro.SaveSetting(u"venta"_s, u"Impresion"_s, u"3"_s);
    registro.SaveSetting(u"venta"_s, u"Copias"_s, u"2"_s);
    const auto venta = Abrir(u"venta"_s);
    EXPECT_EQ(barras.impresora, u"Caja HP"_s);
    EXPECT_EQ(barras.estilo, 3);
    EXPECT_EQ(barras.copias, u"2"_s);

    // Another window loads its own; the sale note's come back when it is activated.
    const auto pedido = Abrir(u"pedido"_s);
    // Nothing is stored for "pedido", so the defaults apply: no printer, style 1 and one copy.
    // They must overwrite the values the sale left behind.
    EXPECT_EQ(barras.impresora, QString());
    EXPECT_EQ(barras.estilo, 1);
    EXPECT_EQ(barras.copias, u"1"_s);
    venta->Activar();
    EXPECT_EQ(barras.impresora, u"Caja HP"_s);
    EXPECT_EQ(barras.estilo, 3);
    EXPECT_EQ(barras.copias, u"2"_s);
}

// Activating the window re-reads the lines only when a mark has been set in the presenter's
// registry. The row count shows which happened: 1 means the lines in memory were kept, 2 means
// they were read again.
TEST_F(FrmDocumentosConDerechos, ActivarConElPresentadorReleeUnaVez)
{
    const auto ventana = Abrir(u"venta"_s);
    Sembrar(c, {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES ('A', 4)"_s});
    ventana->Modelo().FolioTabla = u"4"_s;
    ventana->DataProductos->Leer(u"4"_s);
    // Inserted after the model has read the set, so this row stays out of sight until the next
    // read.
    Sembrar(c, {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES ('B', 4)"_s});
    ventana->Activar();
    EXPECT_EQ(ventana->DataProductos->rowCount(), 1); // no mark: nothing re-read

    // The mark lives in the presenter's registry, not in the program's.
    Registro().SaveSetting(u"Configuracion"_s, u"Activo"_s, u"1"_s);
    ventana->Activar();
    EXPECT_EQ(ventana->DataProductos->rowCount(), 1);

    Registro(u"Korvatel2011"_s).SaveSetting(u"Configuracion"_s, u"Activo"_s, u"1"_s);
    ventana->Activar();
    EXPECT_EQ(ventana->DataProductos->rowCount(), 2);
    // The mark is reset once used; otherwise each later activation would read the lines again.
    EXPECT_EQ(Registro(u"Korvatel2011"_s).GetSetting(u"Configuracion"_s, u"Activo"_s), u"0"_s);
}

// The maximum number of lines is looked up by type and print style. Of the four rows seeded, only
// the first two can serve a sale: the third is for another type and the fourth lies in another
// sector.
TEST_F(FrmDocumentosConDerechos, LimiteDeLineasDelTipoYEstilo)
{
    Sembrar(c,
            {u"DELETE FROM impresion WHERE Campo='NoArticulos'"_s,
             u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) VALUES "
             "('venta', 2, 'Configurar', 'NoArticulos', 10), "
             "('venta', 3, 'Configurar', 'NoArticulos', 20), "
             "('factura', 1, 'Configurar', 'NoArticulos', 30), "
             "('venta', 1, 'Otro', 'NoArticulos', 40)"_s});
    Registro registro;
    registro.SaveSetting(u"venta"_s, u"Impresion"_s, u"2"_s);
    EXPECT_EQ(Abrir(u"venta"_s)->MaximoLineas, 10);

    // Style 1 of a sale note has no row of its own: a fresh window starts at 0.
    registro.SaveSetting(u"venta"_s, u"Impresion"_s, u"1"_s);
    const auto ventana = Abrir(u"venta"_s);
    EXPECT_EQ(ventana->MaximoLineas, 0);

    const struct
    {
        int estilo;
        // The order of the steps matters. Style 3 sets 20, style 1 has no row and so keeps that
        // 20, and style 2 then sets 10. The same style 1 gave 0 in the fresh window because there
        // was no earlier limit to keep.
        int limite;
    } cambios[] = {{3, 20}, {1, 20}, {2, 10}};
    for (const auto& cambio : cambios) {
        SCOPED_TRACE(cambio.estilo);
        barras.estilo = cambio.estilo;
        // The command takes the style from the toolbars, which is why the double is changed first.
        ventana->EjecutarComando(Comando::PropiedadesImpresion);
        EXPECT_EQ(ventana->FormaDocumento, cambio.estilo);
        EXPECT_EQ(ventana->MaximoLineas, cambio.limite);
    }
}

// The two tax boxes, indexes 2 and 3, start hidden and follow the breakdown options: option 2
// shows them and option 0 hides them again. The checks use isHidden, which tells the widget's own
// state even when its window is not on screen.
TEST_F(FrmDocumentosConDerechos, PanelDeTotales)
{
    const auto ventana = Abrir(u"venta"_s);
    const QString etiquetas[] = {u"Subtotal:"_s, u"Desc.:"_s, u"I.E.P.S.:"_s,
                                 u"I.V.A.:"_s,   u"Total:"_s, u"Articulos: "_s};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->LblTotales[i]->text(), etiquetas[i]);
        // Only the subtotal can be typed over.
        EXPECT_EQ(ventana->TxtTotales[i]->isReadOnly(), i != 0);
        EXPECT_TRUE(ventana->TxtTotales[i]->alignment() & Qt::AlignRight);
        EXPECT_EQ(ventana->TxtTotales[i]->isHidden(), i == 2 || i == 3);
    }
    ventana->OptDesglose[2]->setChecked(true);
    EXPECT_FALSE(ventana->TxtTotales[2]->isHidden());
    EXPECT_FALSE(ventana->LblTotales[3]->isHidden());
    ventana->OptDesglose[0]->setChecked(true);
    EXPECT_TRUE(ventana->TxtTotales[3]->isHidden());
}

// Opening through the registry without a main window: the document becomes a maximised top-level
// window, and the count of open documents follows its creation and destruction.
TEST_F(FrmDocumentosConDerechos, RegistradaComoLaVentanaDeDocumentos)
{
    RegistrarVentanasDocumentos();
    modModulo::ParametroDialogo1 = u"venta"_s;
    modModulo::EstadoDialogo = 0;
    ASSERT_TRUE(AbrirDocumento());
    EXPECT_EQ(modModulo::DocumentosAbiertos, 1);
    QWidget* ventana = nullptr;
    // AbrirDocumento returns only whether it succeeded, so the window has to be found among the
    // application's top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<FrmDocumentos*>(w))
            ventana = w;
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isMaximized());
    EXPECT_EQ(static_cast<FrmDocumentos*>(ventana)->Modelo().TipoDocumento, u"venta"_s);
    // Deleted by hand, since no smart pointer or parent holds it here. The count must drop to 0 in
    // the destructor, not only on a normal close.
    delete ventana;
    EXPECT_EQ(modModulo::DocumentosAbiertos, 0);
    // The registry is shared by the whole process, so the entry is taken out again before other
    // tests run.
    RegistroVentanas::Quitar(u"FrmDocumentos"_s);
}

// Loads the demo company over a database of the current version and asks for the limit of each
// type marked enCaja in styles 1 to 3. Each combination needs a limit above 0.
TEST(EmpresaDemoTest, LimiteDeLineasParaCadaTipoYEstilo)
{
    BaseDePrueba bd(VersionActual);
    ErrorBd error;
    ASSERT_TRUE(EjecutarScript(bd.ConexionPrueba(),
                               QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
        << error.Mensaje;
    DatosVentanaDocumento datos(bd.ConexionPrueba());
    for (const TipoDocumento& tipo : TiposDocumento()) {
        if (!tipo.enCaja)
            continue;
        for (int estilo = 1; estilo <= 3; ++estilo) {
            SCOPED_TRACE(tipo.clave.toStdString() + " " + std::to_string(estilo));
            const std::optional<int> limite = datos.LimiteLineas(tipo.clave, estilo);
            ASSERT_TRUE(limite);
            EXPECT_GT(*limite, 0);
        }
    }
    // One row each: the upgrade's own rows were not doubled.
    EXPECT_EQ(bd.ConexionPrueba()
                  .ValorEscalar(u"SELECT COUNT(*) FROM impresion WHERE Campo='NoArticulos' "
                                "AND Sector='Configurar' GROUP BY Formulario, Forma "
                                "ORDER BY COUNT(*) DESC LIMIT 1"_s)
                  .toInt(),
              1);
}

// The setting's name and sector must match in case, but the type need not: the row is stored for
// "venta", the question asks for "Venta", and the first case still finds 12.
TEST(LimiteLineasTest, ElNombreDelAjusteYSuSectorSeComparanExactos)
{
    BaseDePrueba bd(VersionActual);
    DatosVentanaDocumento datos(bd.ConexionPrueba());
    const struct
    {
        const char* sector;
        const char* campo;
        int esperado; // -1: no limit
    } casos[] = {
        {"Configurar", "NoArticulos", 12},
        {"Configurar", "noarticulos", -1},
        {"configurar", "NoArticulos", -1},
        {"Configurar", "NOARTICULOS", -1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.sector) + " " + caso.campo);
        // The table is emptied for each case, so a row left by the case before cannot answer for
        // this one.
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM impresion"_s));
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
            u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) "
            "VALUES ('venta', 2, ?, ?, 12)"_s,
            {QString::fromUtf8(caso.sector), QString::fromUtf8(caso.campo)}));
        const std::optional<int> limite = datos.LimiteLineas(u"Venta"_s, 2);
        if (caso.esperado < 0)
            EXPECT_FALSE(limite);
        else
            EXPECT_EQ(limite, std::optional<int>(caso.esperado));
    }
}

// Formatting the grid hides columns 0 and 7 and leaves column 1 in view, and columns 2 and 6
// cannot be edited. A refresh must then keep the selected cell while it reads the lines and totals
// again.
TEST_F(FrmDocumentosConDerechos, FormatearGrillaOcultaLasClavesYGuardaLaPosicion)
{
    const auto ventana = Abrir(u"venta"_s);
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla) VALUES "
             "('A', 1, 3), ('B', 2, 3), ('C', 3, 3), ('Z', 1, 0)"_s});
    ventana->Modelo().FolioTabla = u"3"_s;
    ventana->DataProductos->Leer(u"3"_s);
    ventana->FormatearGrillaLineas();
    EXPECT_TRUE(ventana->Grilla->isColumnHidden(0));
    EXPECT_TRUE(ventana->Grilla->isColumnHidden(7));
    EXPECT_FALSE(ventana->Grilla->isColumnHidden(1));
    const ModeloLineas& modelo = *ventana->DataProductos;
    EXPECT_FALSE(modelo.flags(modelo.index(0, 2)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(modelo.flags(modelo.index(0, 6)).testFlag(Qt::ItemIsEditable));
    // Rows of no set go at every refresh, whatever their station.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=0"_s).toInt(), 0);

    // Selects the third line, fourth column. In Qt a model reset clears a view's current index, so
    // the position is worth checking after the refresh. The total of 6 is the sum of the
    // quantities 1, 2 and 3.
    ventana->Grilla->setCurrentIndex(modelo.index(2, 3));
    ventana->ActualizarDataProductos();
    EXPECT_EQ(ventana->Grilla->currentIndex().row(), 2);
    EXPECT_EQ(ventana->Grilla->currentIndex().column(), 3);
    EXPECT_EQ(ventana->TxtTotales[5]->text(), u"6"_s);
}

// The same printing rules with a real main window. Values are read from its captions, not from the
// fixture's double, and Activar is never called directly: activating the child window must be
// enough.
TEST_F(FrmDocumentosConDerechos, HijaMaximizadaDelPrincipalQueCargaSusBarrasAlActivarse)
{
    Registro registro;
    registro.SaveSetting(u"venta"_s, u"Impresora"_s, u"Oficina"_s);
    registro.SaveSetting(u"venta"_s, u"Impresion"_s, u"2"_s);
    registro.SaveSetting(u"venta"_s, u"Copias"_s, u"3"_s);
    FrmPrincipal principal(ImpresorasSistema{u"Caja"_s, {u"Caja"_s, u"Oficina"_s}});
    principal.show();
    RegistrarVentanasDocumentos();

    modModulo::ParametroDialogo1 = u"venta"_s;
    ASSERT_TRUE(AbrirDocumento());
    auto* venta = qobject_cast<FrmDocumentos*>(principal.HijaActiva());
    ASSERT_NE(venta, nullptr);
    // The document is wrapped in an MDI subwindow, and it is that parent, not the document itself,
    // that carries the maximised state.
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(venta->parentWidget()));
    EXPECT_TRUE(venta->parentWidget()->isMaximized());
    EXPECT_EQ(principal.CaptionImpresora(), u"Oficina"_s);
    EXPECT_EQ(principal.EstiloPulsado(), 2);
    EXPECT_EQ(principal.CaptionCopias(), u"3"_s);
    EXPECT_TRUE(venta->Define(Comando::Nuevo));
    EXPECT_TRUE(venta->EjecutarComando(Comando::Nuevo)); // and nothing happens
    // Its commands that open a window nobody registered yet are off, keys included.
    for (const char* elemento : {"MnuRegistrarSeries", "MnuRegistrarPedimentos",
                                 "MnuModificarExistencias", "MnuImprCodBar"}) {
        SCOPED_TRACE(elemento);
        EXPECT_FALSE(principal.Menu(QString::fromUtf8(elemento))->isEnabled());
    }

    modModulo::ParametroDialogo1 = u"pedido"_s;
    ASSERT_TRUE(AbrirDocumento());
    EXPECT_EQ(principal.Hijas().size(), 2);
    EXPECT_EQ(modModulo::DocumentosAbiertos, 2);
    // The second document has nothing stored, so the main window now shows style 1 and one copy,
    // although the sale with its own settings is still open behind it.
    EXPECT_EQ(principal.EstiloPulsado(), 1);
    EXPECT_EQ(principal.CaptionCopias(), u"1"_s);

    principal.ActivarHija(venta);
    EXPECT_EQ(principal.CaptionImpresora(), u"Oficina"_s);
    EXPECT_EQ(principal.EstiloPulsado(), 2);
    EXPECT_EQ(principal.CaptionCopias(), u"3"_s);
    RegistroVentanas::Quitar(u"FrmDocumentos"_s);
}

// The third status panel must name the folio of whichever document is active, through opening,
// switching and clearing.
TEST_F(FrmDocumentosConDerechos, LaBarraMuestraElFolioDeLaVentanaActiva)
{
    FrmPrincipal principal(ImpresorasSistema{u"Caja"_s, {u"Caja"_s}});
    principal.show();
    RegistrarVentanasDocumentos();
    const auto abrir = [&principal](const QString& tipo) {
        modModulo::ParametroDialogo1 = tipo;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // lambda that returns one. The callers check the pointer instead, as the cast gives null
        // if no document is active.
        EXPECT_TRUE(AbrirDocumento());
        return qobject_cast<FrmDocumentos*>(principal.HijaActiva());
    };
    // Builds the expected text from the window's own fields, with two spaces after the colon, so
    // the test holds whatever folio is proposed.
    const auto folioDe = [](FrmDocumentos* ventana) {
        return ventana->Modelo().TipoDocumento + u":  "_s + ventana->Folio_Documento->text();
    };
    FrmDocumentos* venta = abrir(u"venta"_s);
    ASSERT_NE(venta, nullptr);
    EXPECT_EQ(modModulo::Principal.Panel(2), folioDe(venta));
    FrmDocumentos* pedido = abrir(u"pedido"_s);
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(modModulo::Principal.Panel(2), folioDe(pedido));
    principal.ActivarHija(venta);
    EXPECT_EQ(modModulo::Principal.Panel(2), folioDe(venta));
    // Clearing for the next document shows that document's folio, not an empty panel.
    venta->LimpiarDocumento();
    EXPECT_EQ(modModulo::Principal.Panel(2), folioDe(venta));
    principal.ActivarHija(pedido);
    EXPECT_EQ(modModulo::Principal.Panel(2), folioDe(pedido));
    RegistroVentanas::Quitar(u"FrmDocumentos"_s);
}

// Layout after a resize, the tab frames and the mouse handling. Distances are given in twips: at
// 96 dots per inch a pixel is 15 twips, so 1200 pixels are 18000 twips and a margin of 600 is 40
// pixels.
TEST_F(FrmDocumentosConDerechos, ReacomodoYRatonSobreLosMarcos)
{
    const auto ventana = Abrir(u"venta"_s);
    ventana->resize(1200, 800);
    ventana->show();
    // Sizes read back in twips round once more on the way to pixels.
    const auto x = [&](int twips) { return TwipsAPixelesX(*ventana, twips); };
    const auto y = [&](int twips) { return TwipsAPixelesY(*ventana, twips); };
    const int ancho = PixelesATwipsX(*ventana, 1200);
    const int alto = PixelesATwipsY(*ventana, 800);
    const QRect totales = ventana->FrameTotales->geometry();
    const QRect grilla = ventana->Grilla->geometry();
    const int anchoTotales = PixelesATwipsX(*ventana, totales.width());
    const int altoTotales = PixelesATwipsY(*ventana, totales.height());
    const int arribaGrilla = PixelesATwipsY(*ventana, grilla.top());
    // The totals sit 200 twips from the right edge and 600 from the bottom, and the grid gives up
    // their width plus 400. One pixel of tolerance absorbs the rounding in both directions.
    EXPECT_NEAR(totales.left(), x(ancho - anchoTotales - 200), 1);
    EXPECT_NEAR(totales.top(), y(alto - altoTotales - 600), 1);
    EXPECT_NEAR(grilla.width(), x(ancho - anchoTotales - 400), 1);
    EXPECT_NEAR(grilla.height(), y(alto - arribaGrilla - 600), 1);
    EXPECT_EQ(ventana->ImgProducto->geometry().left(), totales.left());

    // Only the selected tab's frame is in view and enabled.
    ventana->TabStrip2->setCurrentIndex(3);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ventana->FrmCliente[i]->isEnabled(), i == 4);
        EXPECT_EQ(ventana->FrmCliente[i]->geometry().left() < ventana->width(), i == 4);
    }

    for (int i = 0; i <= 7; ++i) {
        SCOPED_TRACE(i);
        // Set again for each frame so that each one has to clear the mark itself. This loop also
        // includes frame 0, which belongs to no tab.
        ventana->ToolTipMostrado = 1;
        QMouseEvent movimiento(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the result can be checked at once
        // without running the event loop.
        QApplication::sendEvent(ventana->FrmCliente[i], &movimiento);
        EXPECT_EQ(ventana->ToolTipMostrado, 0);
    }
}
