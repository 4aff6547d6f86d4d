/*
 * Exercises the document window against a seeded test database: opening saved documents, importing
 * others into a new one, clearing, and saving an invoice made from sale notes. The window and its
 * callers exchange requests through the shared `modModulo` state, so a test fills that state, or
 * registers a scripted search window that will, before it opens the window or runs a command. The
 * import then copies header data into the widgets and the model, and lines into a working set in
 * `documentoaux`, identified by the model's `FolioTabla`. Tests compare widgets, model, working
 * rows and the scripted dialogs seen.
 */
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ConjuntoLineas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ListaNotasFactura.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Starts from the ordinary test user and grants create, cancel and modify on the document kinds
// listed, so one session can serve tests of orders, invoices, quotations, sale notes and outputs.
clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // The loop walks addresses because an initializer list holds copies: listing the records
    // themselves would set the rights on temporaries and leave `usuario` as it was.
    for (clsPermisosDocumentos* registro :
         {&usuario.Venta, &usuario.Factura, &usuario.Cotizacion, &usuario.Pedido, &usuario.Salida,
          &usuario.Cobro, &usuario.Pago}) {
        registro->Crear = 1;
        registro->Cancelar = 1;
        registro->Modificar = 1;
    }
    return usuario;
}

/// What the search window answers: the chosen number and table, and its state.
struct Eleccion
{
    // An empty number together with an empty table is how the tests express a search that was
    // cancelled.
    QString numero;
    QString tabla;
    // Left in `EstadoDialogo` when the search closes. Imports here leave it at 0; the test that
    // reopens a quotation in its own window answers 1.
    int estado = 0;
    // Name of a table listing several sale notes, for an invoice that covers more than one. Empty
    // when a single document was chosen.
    QString lista = QString();
};

/// Customers C1 and C3, quotations Q1 (two of A) and Q2 (one of B) of C1, quotation Q3 (one
/// of A) and the pending order P9 (one of B) of C3, sale notes V1 and V2 of C1.
class VentanaCargarTest : public ::testing::Test
{
protected:
    // Runs after the fixture's members exist, so the database and the session are ready when the
    // rows go in. Windows are opened later, by the tests, and find settings, decimals and data in
    // place.
    void SetUp() override
    {
        Servicio<BarrasImpresion>::Instalar(&barras);
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        // Saved settings can outlive a test, so the default customer is blanked here: a new window
        // must start with no customer for the checks on an empty search box to mean anything.
        for (const QString& tipo : {u"venta"_s, u"factura"_s, u"cotizacion"_s, u"pedido"_s})
            Registro().SaveSetting(tipo, u"ClientePredeterminado"_s, QString());
        // Quotations and orders have their header in `documento`, sale notes in `documentoventa`,
        // while the lines of both share `documentodescripcion`, matched by folio and kind. Control
        // numbers differ from document numbers (21 has 30, 1 has 40), so a mix-up of the two
        // shows. Two rows are deliberate exceptions: QN names a customer, NADIE, with no row in
        // `cliente`, and V3 is already cancelled.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('CONT', 0, 0)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Cp, Ciudad, "
                 "Estado, FormaPago, CondPago) VALUES "
                 "('C1', 'ANA LOPEZ', 'Norte 1', '01000', 'Leon', 'Gto', '', 'CONT'),"
                 "('C3', 'BETO CRUZ', 'Sur 2', '02000', 'Celaya', 'Gto', '', 'CONT')"_s,
                 u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
                 "Ieps_producto, Iva_producto) VALUES ('A', 'A', 10, '0', '0'), "
                 "('B', 'B', 5, '0', '0')"_s,
                 u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
                 "Nombre_Documento, No_cliente, Condicion_Pago, Observaciones_Documento, "
                 "Domicilio_Entrega, Saldo_Documento, Estado_Documento) VALUES "
                 "(21, 30, 'Q1', 'cotizacion', 'C1', 'CONT', 'obs Q1', 'Calle Q1', 20, ''),"
                 "(22, 31, 'Q2', 'cotizacion', 'C1', 'CONT', 'obs Q2', '', 5, ''),"
                 "(23, 32, 'Q3', 'cotizacion', 'C3', 'CONT', '', '', 10, ''),"
                 "(24, 33, 'P9', 'pedido', 'C3', 'CONT', '', '', 5, ''),"
                 "(25, 34, 'QN', 'cotizacion', 'NADIE', 'CONT', '', '', 5, '')"_s,
                 u"INSERT INTO documentoventa (No_Documento, Control_Documento, Folio_Documento, "
                 "Nombre_Documento, No_cliente, Condicion_Pago, Saldo_Documento, "
                 "Estado_Documento) VALUES (1, 40, 'V1', 'venta', 'C1', 'CONT', 0, ''),"
                 "(2, 41, 'V2', 'venta', 'C1', 'CONT', 0, ''),"
                 "(3, 42, 'V3', 'venta', 'C1', 'CONT', 0, 'Cancelado')"_s,
                 u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                 "Cantidad, Precio, Importe) VALUES "
                 "('Q1', 'cotizacion', 'A', 'A', 2, 10, 20),"
                 "('Q2', 'cotizacion', 'B', 'B', 1, 5, 5),"
                 "('Q3', 'cotizacion', 'A', 'A', 1, 10, 10),"
                 "('QN', 'cotizacion', 'A', 'A', 3, 10, 30),"
                 "('P9', 'pedido', 'B', 'B', 1, 5, 5),"
                 "('V1', 'venta', 'A', 'A', 1, 10, 10),"
                 "('V2', 'venta', 'A', 'A', 4, 10, 40),"
                 "('V3', 'venta', 'B', 'B', 1, 5, 5)"_s});
    }

    // The registered search window captures `this` and the bars are a member of the fixture, so
    // both registrations are withdrawn here, before the members are destroyed.
    void TearDown() override
    {
        RegistroVentanas::Limpiar();
        Servicio<BarrasImpresion>::Instalar(nullptr);
    }

    /// The search window as a stand-in that answers `eleccion` and counts its openings.
    void Buscador(const Eleccion& eleccion)
    {
        // `eleccion` is captured by copy because callers pass a temporary that is gone by the time
        // the search opens. A test changes the next answer by registering again under the same
        // name.
        RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [this, eleccion] {
            ++busquedas;
            // What the window asked must be recorded before the answer is written:
            // `ParametroDialogo1` brings the document kind in and takes the chosen number out, and
            // `EstadoDialogo` is reused in the same way.
            estadoAlBuscar = modModulo::EstadoDialogo;
            tipoAlBuscar = modModulo::ParametroDialogo1;
            modModulo::ParametroDialogo1 = eleccion.numero;
            modModulo::ParametroDialogo2 = eleccion.lista;
            modModulo::ParametroDialogo3 = eleccion.tabla;
            modModulo::EstadoDialogo = eleccion.estado;
        });
    }

    // Opens a visible window with no saved document. A test passes a `modo` other than 0 when the
    // way of opening matters, as with 102, which starts with a search.
    std::unique_ptr<FrmDocumentos> Nueva(const QString& tipo, int modo = 0)
    {
        return VentanaDocumentoDePrueba{
            .tipo = tipo, .modo = modo, .mostrar = MostrarVentana::Visible}
            .Abrir();
    }

    /// A window opened on saved document `numero` of `tabla`, as the consult menus open it.
    std::unique_ptr<FrmDocumentos> Consulta(const QString& tipo, const QString& numero,
                                            const QString& tabla)
    {
        // The constructor receives just the connection, so the request has to be in the shared
        // state before the window is built. The second parameter is the document kind here,
        // whereas in a search answer it is the list of notes.
        modModulo::EstadoDialogo = 45;
        modModulo::ParametroDialogo1 = numero;
        modModulo::ParametroDialogo2 = tipo;
        modModulo::ParametroDialogo3 = tabla;
        auto ventana = std::make_unique<FrmDocumentos>(c);
        ventana->show();
        return ventana;
    }

    // Reads the working rows from the database, not from the grid, so it shows what was really
    // stored. The cast drops the decimals of the column, giving rows such as "A | 2". A
    // `FolioTabla` that isn't a number converts to 0 and reads set 0.
    std::vector<std::string> Lineas(const FrmDocumentos& ventana)
    {
        return Filas(
            c,
            u"SELECT Codigo, CAST(Cantidad AS DOUBLE) FROM documentoaux WHERE "
            "FolioTabla=%1 ORDER BY Numero"_s.arg(ventana.Modelo().FolioTabla.toLongLong()));
    }

    BarrasDePrueba barras;
    // Order of declaration matters: `c` refers into `bd` and `sesion` is built on it, so `bd` must
    // come before both. Destruction runs the other way and ends the session while the database
    // still exists.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
    int busquedas = 0;
    // Stays at -1 until a search opens, so a search that didn't happen can't pass for one opened
    // with state 0.
    int estadoAlBuscar = -1;
    QString tipoAlBuscar;
};

} // namespace

// The label joins payment and state. Note 11, with balance 0, reads "Pagado / Facturado A7"; note
// 12 still owes 5, so the first half is empty but the separator stays: " / Facturado A7". The
// invoice and the quotations show their state alone, even at balance 0, and quotation 33, with no
// state, shows an empty label that still has a colour.
TEST_F(VentanaCargarTest, EtiquetaYFolioDelDocumentoConsultado)
{
    Sembrar(c,
            {u"INSERT INTO documentoventa (No_Documento, Folio_Documento, Nombre_Documento, "
             "Saldo_Documento, Estado_Documento) VALUES (11, 'V11', 'venta', 0, 'Facturado A7'),"
             "(12, 'V12', 'venta', 5, 'Facturado A7')"_s,
             u"INSERT INTO documento (No_Documento, Folio_Documento, Nombre_Documento, "
             "Saldo_Documento, Estado_Documento) VALUES (31, 'F1', 'factura', 0, 'Timbrado'),"
             "(32, 'Q31', 'cotizacion', 3, 'Cancelado'), (33, 'Q32', 'cotizacion', 0, '')"_s});
    const struct
    {
        QString tipo;
        QString numero;
        QString tabla;
        QString folio;
        QString texto;
        QString color;
    } casos[] = {
        {u"venta"_s, u"11"_s, u"documentoventa"_s, u"V11"_s, u"Pagado / Facturado A7"_s,
         u"#000080"_s},
        {u"venta"_s, u"12"_s, u"documentoventa"_s, u"V12"_s, u" / Facturado A7"_s, u"#000080"_s},
        {u"factura"_s, u"31"_s, u"documento"_s, u"F1"_s, u"Timbrado"_s, u"#008000"_s},
        {u"cotizacion"_s, u"32"_s, u"documento"_s, u"Q31"_s, u"Cancelado"_s, u"#c00000"_s},
        {u"cotizacion"_s, u"33"_s, u"documento"_s, u"Q32"_s, QString(), u"#008000"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero.toStdString());
        DialogosGuionados guion;
        const auto ventana = Consulta(caso.tipo, caso.numero, caso.tabla);
        EXPECT_EQ(ventana->LblEstadoDocumento->text(), caso.texto);
        EXPECT_EQ(ventana->LblEstadoDocumento->styleSheet(), u"color: "_s + caso.color + u';');
        EXPECT_TRUE(ventana->windowTitle().startsWith(u"Consultando Documento ("_s + caso.tipo
                                                      + u" : "_s + caso.folio + u")"_s))
            << ventana->windowTitle().toStdString();
        // Only a consulted invoice keeps its folio.
        EXPECT_EQ(ventana->Folio_Documento->isReadOnly(), caso.tipo == u"factura"_s);
        // Filling the widgets while loading must not count as an edit by the user.
        EXPECT_FALSE(ventana->Modelo().DocumentoModificado);
        EXPECT_TRUE(guion.Vistos().empty());
    }
}

TEST_F(VentanaCargarTest, NotaCanceladaConsultadaNoSeModificaNiSeCancela)
{
    // Zeroing quantities is for imports only: a consult shows them as saved.
    Registro().SaveSetting(u"venta"_s, u"ExistenciasCero"_s, u"1"_s);
    // One answer for each refusal expected below, in order: first the validation, then the cancel
    // command.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar};
    const auto ventana = Consulta(u"venta"_s, u"3"_s, u"documentoventa"_s);
    // The box does follow the saved setting, which gives the next check its weight: the line still
    // reads "B | 1" and not "B | 0".
    EXPECT_TRUE(ventana->ChkExistenciasCero->isChecked());
    EXPECT_EQ(ventana->LblEstadoDocumento->text(), u"Cancelado"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"B | 1"}));
    EXPECT_EQ(ventana->TxtCodigo->text(), u"C1"_s);
    // The line limit and the four combos get values before validating, and a single dialog is then
    // expected: the refusal for the cancelled state.
    ventana->MaximoLineas = 5;
    for (QComboBox* combo :
         {ventana->CmbPendiente, ventana->CmbVencida, ventana->CmbExcedente, ventana->CmbRango})
        combo->setCurrentIndex(2);
    // Set by hand because opening the document leaves it false, and the refusal under test
    // concerns a changed document.
    ventana->Modelo().DocumentoModificado = true;
    ventana->ValidarDocumento();
    EXPECT_FALSE(ventana->Modelo().DocumentoValido);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"No puedes modificar un documento Cancelado."_s);
    // True means the command was handled, not that the document was cancelled: here it ends in a
    // message.
    ASSERT_TRUE(ventana->EjecutarComando(Comando::Cancelar));
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"Este documento ya esta cancelado."_s);
}

// Loading a number with no header must leave the window as it was. The header therefore has to be
// found before the working set is emptied or renumbered, or a failed load would cost the user the
// lines already entered.
TEST_F(VentanaCargarTest, SinEncabezadoNadaCambia)
{
    DialogosGuionados guion;
    const auto ventana = Nueva(u"pedido"_s);
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla, DocumentoTabla) "
             "VALUES ('B', 7, 9, 'pedido')"_s});
    // The window is pointed at the hand-made set 9 and its grid read from it, so there is
    // something to lose: one row of 7 pieces of B.
    ventana->Modelo().FolioTabla = u"9"_s;
    ventana->DataProductos->Leer(u"9"_s);
    ventana->CargarDocumento(u"99"_s, u"documento"_s);
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"9"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"B | 7"}));
    EXPECT_EQ(ventana->DataProductos->Lineas(), 1);
    EXPECT_TRUE(ventana->TxtBuscar->text().isEmpty());
    EXPECT_TRUE(guion.Vistos().empty());
}

// QN's customer code matches nobody. The code goes to the search box and the list opens for the
// user to choose, while the lines and the origin are loaded just the same: a missing customer
// doesn't abort the import.
TEST_F(VentanaCargarTest, EmpresaDesconocidaAbreLaListaYCargaLoDemas)
{
    DialogosGuionados guion;
    const auto ventana = Nueva(u"pedido"_s);
    Buscador({u"25"_s, u"documento"_s});
    ASSERT_TRUE(ventana->EjecutarComando(Comando::ImportarDocumento));
    EXPECT_EQ(busquedas, 1);
    EXPECT_EQ(estadoAlBuscar, 42);
    EXPECT_EQ(tipoAlBuscar, u"pedido"_s);
    EXPECT_TRUE(ventana->GrillaBusqueda->isVisible());
    EXPECT_EQ(ventana->TxtBuscar->text(), u"NADIE"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 3"}));
    EXPECT_EQ(ventana->DataProductos->Lineas(), 1);
    EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, u"QN"_s);
}

// Q1 picked from a quotation window, with state 1 in the answer, is opened as the saved document
// instead of being copied into a new one. Hence it has number 21 and no origin kind, though its
// control number 30 is still recorded in the origin.
TEST_F(VentanaCargarTest, CotizacionEnSuVentanaSeReabre)
{
    DialogosGuionados guion;
    const auto ventana = Nueva(u"cotizacion"_s);
    Buscador({u"21"_s, u"documento"_s, 1});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_TRUE(ventana->windowTitle().startsWith(u"Consultando Documento ("_s))
        << ventana->windowTitle().toStdString();
    EXPECT_EQ(ventana->Modelo().NoDocumento, u"21"_s);
    EXPECT_TRUE(ventana->Modelo().origen.DocumentoOrigen.isEmpty());
    EXPECT_EQ(ventana->Modelo().origen.NumeroControl, u"30"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 2"}));
    // A window showing a saved document imports nothing more.
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_EQ(busquedas, 1);
}

// Two quotations are imported in turn into one new order, and the second must replace the lines of
// the first, not add to them. Both belong to C1, who has no pending order, so no offer to open one
// interrupts and the script needs no answers.
TEST_F(VentanaCargarTest, PedidoDeCotizacionYSegundaImportacion)
{
    DialogosGuionados guion;
    const auto ventana = Nueva(u"pedido"_s);
    const struct
    {
        QString numero;
        QString folio;
        QString control;
        std::vector<std::string> lineas;
        QString observaciones;
    } casos[] = {{u"21"_s, u"Q1"_s, u"30"_s, {"A | 2"}, u"obs Q1"_s},
                 {u"22"_s, u"Q2"_s, u"31"_s, {"B | 1"}, u"obs Q2"_s}};
    // Keeps the set number given by the first import, to compare with the one in use after the
    // second.
    QString conjunto;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero.toStdString());
        Buscador({caso.numero, u"documento"_s});
        ventana->EjecutarComando(Comando::ImportarDocumento);
        // The result is a new order: the quotation gives its data and its control number, but its
        // own document number must not be taken, or the window would hold a saved document.
        EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
        EXPECT_EQ(ventana->TxtCodigo->text(), u"C1"_s);
        EXPECT_EQ(ventana->Dato[1]->text(), u"ANA LOPEZ"_s);
        EXPECT_EQ(ventana->CmbObservaciones->currentText(), caso.observaciones);
        EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, caso.folio);
        EXPECT_EQ(ventana->Modelo().origen.DocumentoOrigen, u"cotizacion"_s);
        EXPECT_EQ(ventana->Modelo().origen.TablaOrigen, u"documento"_s);
        EXPECT_EQ(ventana->Modelo().origen.NumeroControl, caso.control);
        EXPECT_EQ(Lineas(*ventana), caso.lineas);
        EXPECT_EQ(ventana->DataProductos->Lineas(), 1);
        // The second import reuses the window's set.
        if (conjunto.isEmpty())
            conjunto = ventana->Modelo().FolioTabla;
        EXPECT_EQ(ventana->Modelo().FolioTabla, conjunto);
        EXPECT_TRUE(ventana->windowTitle().startsWith(u"Documento ("_s)
                    || !ventana->windowTitle().startsWith(u"Consultando"_s));
    }
    // Cancelled in the search window: nothing changes.
    Buscador({QString(), QString()});
    // The empty answer has to be recognised before anything is cleared: the origin and the line of
    // Q2 must both survive.
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, u"Q2"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"B | 1"}));
}

// Mode 102 opens the search as part of opening the window. When that search is cancelled, what
// remains is a usable blank invoice: right kind, set "0", no lines and no origin.
TEST_F(VentanaCargarTest, DesdeElTableroEmpiezaConLaBusqueda)
{
    DialogosGuionados guion;
    // Registered before the window is created, because the search runs while it opens.
    Buscador({QString(), QString()});
    const auto ventana = Nueva(u"factura"_s, 102);
    EXPECT_EQ(busquedas, 1);
    EXPECT_EQ(tipoAlBuscar, u"factura"_s);
    EXPECT_EQ(ventana->Modelo().TipoDocumento, u"factura"_s);
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
    EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
    EXPECT_TRUE(ventana->Modelo().origen.DocumentoOrigen.isEmpty());
    EXPECT_EQ(ventana->DataProductos->Lineas(), 0);
    EXPECT_TRUE(ventana->TxtBuscar->text().isEmpty());
}

// An invoice can gather several notes through a list table. The answer names note 2, which becomes
// the origin folio, but the lines come from the notes in the list and not from note 2 alone.
TEST_F(VentanaCargarTest, FacturaDeNotasListadas)
{
    DialogosGuionados guion;
    const QString lista = ListaNotasFactura::Crear(c, modModulo::NombreEquipo());
    ASSERT_FALSE(lista.isEmpty());
    ListaNotasFactura notas(c, lista);
    ASSERT_TRUE(notas.Agregar(1, u"venta   V1"_s));
    ASSERT_TRUE(notas.Agregar(2, u"venta   V2"_s));
    const auto ventana = Nueva(u"factura"_s);
    // Accumulating merges equal products: 1 of A from V1 and 4 from V2 become one line of 5.
    ventana->ChkAcumulado->setChecked(true);
    Buscador({u"2"_s, u"documentoventa"_s, 0, lista});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_EQ(ventana->Modelo().origen.TablaFoliosFactura, lista);
    EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, u"V2"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 5"}));
    // Without the box every line of every note; zeroed quantities in an import.
    ventana->ChkAcumulado->setChecked(false);
    ventana->ChkExistenciasCero->setChecked(true);
    // The search answers with the same list again. An import drops the list it replaces, so it
    // must notice that old and new are one table; both notes are still read here, giving two
    // lines.
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 0", "A | 0"}));
    EXPECT_EQ(guion.Vistos().size(), 0u);
}

// Customer C3 has the pending order P9, so importing Q3 brings up the offer in the middle of the
// load. Accepting it opens P9 inside the running import, which then goes on and puts Q3's lines in
// place of P9's: "A | 1" instead of "B | 1".
TEST_F(VentanaCargarTest, OfertaAceptadaDuranteLaImportacion)
{
    DialogosGuionados guion{Respuesta::Si};
    const auto ventana = Nueva(u"pedido"_s);
    Buscador({u"23"_s, u"documento"_s});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"Esta Persona o Empresa tiene pedido pendiente, ¿Deseas abrirlo y actualizarlo?"_s);
    // The offered order is shown, with the lines of the quotation imported.
    EXPECT_EQ(ventana->Modelo().NoDocumento, u"24"_s);
    EXPECT_TRUE(ventana->windowTitle().startsWith(u"Consultando Documento (pedido : P9)"_s))
        << ventana->windowTitle().toStdString();
    EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, u"Q3"_s);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 1"}));
    // Counts the rows of numbered sets across the table: the line loaded for P9 must not be left
    // behind in a set that no window uses.
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla<>0"_s),
              (std::vector<std::string>{"1"}));
}

// Follows an invoice of several notes through to saving: the notes are marked with its folio, the
// invoice gets a control number of its own, and the list table disappears.
TEST_F(VentanaCargarTest, FacturaDeTresNotasGuardadaLasMarca)
{
    // The shared rows carry no line totals and no stock, so both are filled in before an invoice
    // is saved from them. V4 adds a second product to the notes.
    Sembrar(c,
            {u"INSERT INTO documentoventa (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Condicion_Pago, Estado_Documento) VALUES "
             "(4, 43, 'V4', 'venta', 'C1', 'CONT', '')"_s,
             u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
             "Cantidad, Precio, Importe, Total) VALUES ('V4', 'venta', 'B', 'B', 2, 5, 10, 10)"_s,
             u"UPDATE documentodescripcion SET Total=Importe"_s,
             u"UPDATE producto SET Existencias_producto=100, Categoria_producto='Producto'"_s});
    const QString lista = ListaNotasFactura::Crear(c, modModulo::NombreEquipo());
    ASSERT_FALSE(lista.isEmpty());
    ListaNotasFactura notas(c, lista);
    // Note 3 is left out because it is cancelled.
    for (const auto& [numero, folio] : {std::pair{1, u"V1"_s}, {2, u"V2"_s}, {4, u"V4"_s}})
        ASSERT_TRUE(notas.Agregar(numero, u"venta   "_s + folio));
    const auto ventana = Nueva(u"factura"_s);
    ventana->ChkModoLector->setChecked(true);
    ventana->ChkPago->setChecked(false);
    Buscador({u"1"_s, u"documentoventa"_s, 0, lista});
    DialogosGuionados guion;
    ventana->EjecutarComando(Comando::ImportarDocumento);
    ASSERT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 1", "A | 4", "B | 2"}));
    ventana->MaximoLineas = 10;
    for (QComboBox* combo :
         {ventana->CmbPendiente, ventana->CmbVencida, ventana->CmbExcedente, ventana->CmbRango})
        combo->setCurrentIndex(2);
    // These hooks take the place of the payment form, the change display and the printing, so
    // `Guardar` can run to its end unattended. The payment hook returns an optional that holds
    // default data, not an empty one.
    ventana->PedirFormaPago = [] { return std::optional<DatosFormaPago>(DatosFormaPago()); };
    ventana->MostrarCambio = [] {};
    ventana->AlImprimir = [](const QString&) {};
    ventana->Guardar();
    ASSERT_EQ(ventana->Modelo().DocumentoValido, 1);
    const std::vector<std::string> factura =
        Filas(c,
              u"SELECT Folio_Documento, Control_Documento FROM documento "
              "WHERE Nombre_Documento='factura'"_s);
    ASSERT_EQ(factura.size(), 1u);
    // A row reads "folio | control", so the text before the first separator is the folio that the
    // notes must now name in their state.
    const std::string folio = factura[0].substr(0, factura[0].find(" | "));
    for (const std::string& fila : Filas(c,
                                         u"SELECT Estado_Documento FROM documentoventa "
                                         "WHERE No_Documento IN (1, 2, 4)"_s))
        EXPECT_EQ(fila, "Facturado " + folio);
    // An order keeps the control number of its quotation, but this invoice joins notes with
    // different ones, 40, 41 and 43, and must take none of them.
    for (const char* control : {"40", "41", "43"})
        EXPECT_EQ(factura[0].find(std::string(" | ") + control), std::string::npos);
    // The list is a real table, so its absence is checked in the schema. The model has to forget
    // the name as well, or the window would go on pointing at a dropped table.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA=DATABASE() AND TABLE_NAME=?"_s,
                             {lista})
                  .toInt(),
              0);
    EXPECT_TRUE(ventana->Modelo().origen.TablaFoliosFactura.isEmpty());
}

// Reloading a document must keep hold of its set number even while another station is asking for
// numbers. If a reload left the number unoccupied for a moment, the other station could be given
// it and the lines of two windows would mix.
TEST_F(VentanaCargarTest, RecargarMientrasOtraEstacionTomaNumeros)
{
    DialogosGuionados guion;
    const auto ventana = Nueva(u"pedido"_s);
    Buscador({u"21"_s, u"documento"_s});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    const QString propio = ventana->Modelo().FolioTabla;
    ASSERT_NE(propio, u"0"_s);
    // The thread works on its own connection, as another station would, and so doesn't interleave
    // its statements with those of the window on `c`.
    const std::unique_ptr<Conexion> otra = bd.NuevaConexion();
    std::atomic<bool> fin{false};
    // Written by the thread and read here after `join`, so it needs no lock.
    std::vector<QString> tomados;
    std::thread estacion([&] {
        ConjuntoLineas suyos(*otra);
        while (!fin) {
            // The callback stores a row under the proposed number, which is what marks the set as
            // taken for other stations.
            const QString numero = suyos.NuevoFolioTabla([&](const QString& folio) {
                return otra->Ejecutar(u"INSERT INTO documentoaux (Codigo, FolioTabla, "
                                      "ComputadoraTabla) VALUES ('Z', ?, 'OTRA')"_s,
                                      {folio.toLongLong()});
            });
            tomados.push_back(numero);
            // Given up at once: the window's set is then the highest in use.
            if (!numero.isEmpty())
                suyos.Descartar(numero);
        }
    });
    for (int i = 0; i < 30; ++i) {
        ventana->CargarDocumento(u"21"_s, u"documento"_s);
        // Between the start of the thread and `join` the checks are `EXPECT`: a failing `ASSERT`
        // would return from the test and destroy a running `std::thread`, which terminates the
        // program.
        EXPECT_EQ(ventana->Modelo().FolioTabla, propio);
    }
    fin = true;
    estacion.join();
    // Without at least one number taken meanwhile, the reloads would have met no competition and
    // the test would prove nothing.
    EXPECT_FALSE(tomados.empty());
    for (const QString& numero : tomados)
        EXPECT_NE(numero, propio);
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 2"}));
    EXPECT_TRUE(guion.Vistos().empty());
}

// The document stores the warehouse by name, "Bodega", while the combo and the model work with the
// code, the digits of the key `Almacen02`. Opening the document has to translate one into the
// other, and the combo is locked because a saved output keeps its warehouse.
TEST_F(VentanaCargarTest, SalidaConsultadaMuestraSuAlmacenFijo)
{
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato LIKE 'Almacen%'"_s,
             u"INSERT INTO dato VALUES ('Almacen01','Principal','Texto'), "
             "('Almacen02','Bodega','Texto')"_s,
             u"INSERT INTO documento (No_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, AlmacenDe_documento) VALUES (51, 'S1', 'salida', 'C1', 'Bodega')"_s});
    DialogosGuionados guion;
    const auto ventana = Consulta(u"salida"_s, u"51"_s, u"documento"_s);
    EXPECT_EQ(ventana->CmbAlmacen->currentData().toString(), u"02"_s);
    EXPECT_EQ(ventana->CmbAlmacen->currentText(), u"Bodega"_s);
    EXPECT_FALSE(ventana->CmbAlmacen->isEnabled());
    EXPECT_EQ(ventana->Modelo().encabezado.almacen, u"02"_s);
    // A new one chooses freely.
    const auto nueva = Nueva(u"salida"_s);
    EXPECT_TRUE(nueva->CmbAlmacen->isEnabled());
}

// What a consult locks is the next document's again once the window is cleared.
TEST_F(VentanaCargarTest, AlLimpiarNadaQuedaBloqueadoDeLaConsulta)
{
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato LIKE 'Almacen%'"_s,
             u"INSERT INTO dato VALUES ('Almacen01','Principal','Texto'), "
             "('Almacen02','Bodega','Texto')"_s,
             u"INSERT INTO documento (No_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, AlmacenDe_documento) VALUES (51, 'S1', 'salida', 'C1', 'Bodega'), "
             "(52, 'F7', 'factura', 'C1', '')"_s});
    // The two kinds lock different things: the invoice its folio box, the output its warehouse
    // combo. Both widgets are checked in both rounds.
    for (const auto& [tipo, numero] : {std::pair{u"factura"_s, u"52"_s}, {u"salida"_s, u"51"_s}}) {
        SCOPED_TRACE(tipo.toStdString());
        DialogosGuionados guion;
        const auto ventana = Consulta(tipo, numero, u"documento"_s);
        // Proves the document was really loaded; a window that had loaded nothing would pass the
        // checks for unlocked widgets without testing the clearing.
        ASSERT_EQ(ventana->Modelo().NoDocumento, numero);
        ventana->LimpiarDocumento();
        EXPECT_FALSE(ventana->Folio_Documento->isReadOnly());
        EXPECT_TRUE(ventana->CmbAlmacen->isEnabled());
        EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
    }
}

// A list of notes an import replaces is dropped at once: nothing else would drop it.
TEST_F(VentanaCargarTest, LaSegundaImportacionSueltaLaListaDeLaPrimera)
{
    // A count of 1 in the current schema means the table is there. Asking the schema avoids a
    // failing query on a table that was dropped.
    const auto existe = [&](const QString& tabla) {
        return c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                              "TABLE_SCHEMA=DATABASE() AND TABLE_NAME=?"_s,
                              {tabla})
                   .toInt()
            == 1;
    };
    // Makes a list of V1 and V2 and returns its name. The `ListaNotasFactura` object ends with the
    // lambda but the table stays, to be handed to the import. `EXPECT` is used because `ASSERT`
    // can't appear in a function that returns a value.
    const auto lista = [&] {
        const QString tabla = ListaNotasFactura::Crear(c, modModulo::NombreEquipo());
        ListaNotasFactura notas(c, tabla);
        EXPECT_TRUE(notas.Agregar(1, u"venta   V1"_s));
        EXPECT_TRUE(notas.Agregar(2, u"venta   V2"_s));
        return tabla;
    };
    DialogosGuionados guion;
    const auto ventana = Nueva(u"factura"_s);
    const QString primera = lista();
    Buscador({u"2"_s, u"documentoventa"_s, 0, primera});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    ASSERT_EQ(ventana->Modelo().origen.TablaFoliosFactura, primera);

    // Cancelled: the list stays the window's.
    Buscador({QString(), QString()});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_TRUE(existe(primera));

    const QString segunda = lista();
    Buscador({u"1"_s, u"documentoventa"_s, 0, segunda});
    // The new list takes over first by name, then by content: the old table must be gone, the new
    // one present, and the lines those of the two notes, once each.
    ventana->EjecutarComando(Comando::ImportarDocumento);
    EXPECT_EQ(ventana->Modelo().origen.TablaFoliosFactura, segunda);
    EXPECT_FALSE(existe(primera));
    EXPECT_TRUE(existe(segunda));
    EXPECT_EQ(Lineas(*ventana), (std::vector<std::string>{"A | 1", "A | 4"}));

    // One note alone comes without a list; the window's one goes too.
    Buscador({u"1"_s, u"documentoventa"_s, 0, QString()});
    ventana->EjecutarComando(Comando::ImportarDocumento);
    // An answer with no list has to clear the stored name too, not just drop the table.
    EXPECT_TRUE(ventana->Modelo().origen.TablaFoliosFactura.isEmpty());
    EXPECT_FALSE(existe(segunda));
    EXPECT_TRUE(guion.Vistos().empty());
}

// A saved invoice opened shows its own folio wherever a folio shows, never the one proposed
// for the next invoice.
TEST_F(VentanaCargarTest, LaFacturaConsultadaMuestraSuFolio)
{
    // The later folio A0108 and the other series, B0044, make a proposed next folio different from
    // A0107, so showing the wrong one can't go unnoticed. The control number, 880, is what the
    // title gives as the group.
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente) VALUES (61, 880, 'A0107', 'factura', 'C1'), "
             "(62, 881, 'A0108', 'factura', 'C1'), (63, 882, 'B0044', 'factura', 'C1')"_s});
    DialogosGuionados guion;
    const auto ventana = Consulta(u"factura"_s, u"61"_s, u"documento"_s);
    EXPECT_EQ(ventana->windowTitle(), u"Consultando Documento (factura : A0107)-(Grupo : 880)"_s);
    EXPECT_EQ(ventana->Folio_Documento->text(), u"A0107"_s);
    EXPECT_EQ(ventana->Modelo().encabezado.folio, u"A0107"_s);
    EXPECT_EQ(ventana->CmbFolio_Documento->currentText(), u"A0107"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"factura:  A0107"_s);
    // Coming back to the window refreshes it, and that must not replace the saved folio with a
    // proposed one.
    ventana->Activar();
    EXPECT_EQ(ventana->Folio_Documento->text(), u"A0107"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}
