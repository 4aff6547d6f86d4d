/*
 * Drives the document window through its Cancel command on a seeded test database and checks what
 * is left in the rows, in the dialogs shown and in the window itself. A test builds a window that
 * stands for one seeded document, scripts the answers to the dialogs, runs the command and then
 * compares the database with a snapshot or with expected values. The script has to exist before
 * the command runs, because the answers are consumed while the command executes. Failures come
 * from triggers, from a proxy that cuts the connection, from a fake stamping service and from a
 * second connection working at the same time.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/cfdi/TimbradoCFDI.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "platform/AbridorArchivos.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ProxyQueCorta.h"
#include "support/SesionDePrueba.h"
#include "support/TimbradoDePrueba.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Starts from the ordinary test user and walks a list of pointers to members, so the same two
// rights are switched on for the four document kinds. Tests that need a refusal turn a single
// right off afterwards.
clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (clsPermisosDocumentos clsPermisosUsuario::*tipo :
         {&clsPermisosUsuario::Venta, &clsPermisosUsuario::Factura, &clsPermisosUsuario::Compra,
          &clsPermisosUsuario::Salida}) {
        (usuario.*tipo).Crear = 1;
        (usuario.*tipo).Cancelar = 1;
    }
    return usuario;
}

// The dialog texts are compared in full, accents and final punctuation included, so a change of
// wording in the window has to be repeated here.
const QString confirmacion = u"¿Deseas cancelar este documento?"_s;
const QString yaCancelado = u"Este documento ya esta cancelado."_s;
const QString tituloYaCancelado = u"Problema de cancelación."_s;
// When the answer to COMMIT is lost, neither success nor failure can be claimed, so the text asks
// the user to look the document up before trying again.
const QString sinRespuesta =
    u"Se perdió la conexión al cancelar y no se sabe si el documento quedó cancelado. "
    "Consúltalo antes de intentarlo otra vez."_s;

class VentanaCancelarTest : public ::testing::Test
{
protected:
    // The installed services point at members of the fixture. They go in before a test opens its
    // window and come out again in TearDown, while those members are still alive.
    void SetUp() override
    {
        Servicio<BarrasImpresion>::Instalar(&barras);
        AbridorArchivos::Instalar(&abridor);
        Reponer();
    }

    /// The invoice 12 of sale note V2 (control 8) and the sale note V1 of 5 units.
    void Reponer()
    {
        // The tables are emptied first so that tests looping over several cases can call this
        // again and start from the same rows. Triggers and the auxiliary tables are not touched
        // here; a test that uses them clears them itself.
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM documentoventa"_s,
                 u"DELETE FROM documentodescripcion"_s, u"DELETE FROM cobro"_s,
                 u"DELETE FROM documento"_s, u"DELETE FROM documentocfdi"_s});
        // Stock starts at 10 and V1 holds 5 units, so cancelling V1 must leave 15. The payment
        // belongs to V1 through control 7, and invoice 12 belongs to V2 through control 8. V3
        // reads 'Facturado 120' on purpose: a loose match on 'Facturado 12' would change it as
        // well.
        Sembrar(c,
                {u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                 "Existencias_producto,Categoria_producto,Iva_producto,Ieps_producto) "
                 "VALUES ('A','A',10,'Producto','0','0')"_s,
                 u"INSERT INTO documentoventa (No_Documento,Control_Documento,"
                 "Folio_Documento,Nombre_Documento,Estado_Documento) VALUES "
                 "(1,7,'V1','venta',''),(2,8,'V2','venta','Facturado 12'),"
                 "(3,9,'V3','venta','Facturado 120')"_s,
                 u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,Descripcion,"
                 "Cantidad,Actualizados) VALUES ('V1','venta','A','A',5,5),"
                 "('12','factura','A','A',5,5)"_s,
                 u"INSERT INTO cobro (Folio_cobro,Nota_cobro,Cantidad_cobro) VALUES "
                 "('1','7',50)"_s,
                 u"INSERT INTO documento (No_Documento,Control_Documento,Folio_Documento,"
                 "Nombre_Documento,Estado_Documento) VALUES (5,8,'12','factura','')"_s,
                 u"INSERT INTO documentocfdi (Folio,Documento) VALUES ('12','factura')"_s});
    }
    void TearDown() override
    {
        // Tests install a stamping service that is local to their body and is already destroyed at
        // this point, so the pointer must not survive into the next test.
        Servicio<TimbradoCFDI>::Instalar(nullptr);
        AbridorArchivos::Instalar(nullptr);
        Servicio<BarrasImpresion>::Instalar(nullptr);
    }

    // The window is opened visible because the tests read isVisible() afterwards to tell whether
    // the cancellation closed it.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo, Conexion& conexion)
    {
        return VentanaDocumentoDePrueba{
            .tipo = tipo, .conexion = &conexion, .mostrar = MostrarVentana::Visible}
            .Abrir();
    }

    /// The window showing a saved document.
    std::unique_ptr<FrmDocumentos> Guardado(const QString& tipo, const QString& no,
                                            const QString& control, const QString& folio,
                                            Conexion* conexion = nullptr)
    {
        // The identity of the document is written into the model by hand, so the arguments have to
        // agree with a row seeded by Reponer. A null connection means the one of the fixture.
        auto ventana = Abrir(tipo, conexion ? *conexion : c);
        ventana->Modelo().NoDocumento = no;
        ventana->Modelo().origen.NumeroControl = control;
        ventana->Folio_Documento->setText(folio);
        // An empty state label makes the window take the document as active. It is also what goes
        // stale when another window cancels the same document.
        ventana->LblEstadoDocumento->setText(QString());
        return ventana;
    }

    // Stands for the seeded invoice 12 with the electronic option checked. The user and password
    // typed here come back in the call recorded by the fake service.
    std::unique_ptr<FrmDocumentos> FacturaElectronica(Conexion* conexion = nullptr)
    {
        auto ventana = Guardado(u"factura"_s, u"5"_s, u"8"_s, u"12"_s, conexion);
        ventana->ChkUsarCFDI->setChecked(true);
        ventana->TxtUsuarioCFDI->setText(u"usuario"_s);
        ventana->TxtContrasenaCFDI->setText(u"clave"_s);
        return ventana;
    }

    // No WHERE is needed because Reponer leaves a single product.
    double Existencias()
    {
        return c.ValorEscalar(u"SELECT Existencias_producto FROM producto"_s).toDouble();
    }
    QString Estado(const QString& tabla, int no)
    {
        // A table name cannot be bound as a parameter, so it is concatenated, while the number is
        // bound. An empty state and a null one compare equal as QString, so callers can expect
        // either.
        return c
            .ValorEscalar(u"SELECT Estado_Documento FROM "_s + tabla + u" WHERE No_Documento=?"_s,
                          {no})
            .toString();
    }
    // Takes a snapshot to compare before and after a command. Stock and document states are read
    // by value, in a fixed order; payments, lines and electronic data are only counted.
    std::vector<std::string> Todo()
    {
        std::vector<std::string> filas;
        for (const QString& sql :
             {u"SELECT Existencias_producto FROM producto"_s,
              u"SELECT No_Documento,Estado_Documento FROM documentoventa ORDER BY 1"_s,
              u"SELECT No_Documento,Estado_Documento FROM documento ORDER BY 1"_s,
              u"SELECT COUNT(*) FROM cobro"_s, u"SELECT COUNT(*) FROM documentodescripcion"_s,
              u"SELECT COUNT(*) FROM documentocfdi"_s})
            for (const std::string& fila : Filas(c, sql))
                filas.push_back(fila);
        return filas;
    }

    // The order of these members matters: the connection is taken from the database and the
    // session is built on it, so the database must be constructed first and destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
    BarrasDePrueba barras;
    AbridorGrabador abridor;
};

// A document without a number has nothing to cancel in the database. The user is still asked once,
// with No as the default, and the window stays open.
TEST_F(VentanaCancelarTest, UnDocumentoNuevoSoloSeLimpia)
{
    const auto ventana = Abrir(u"venta"_s, c);
    const auto antes = Todo();
    DialogosGuionados guion{Respuesta::Si};
    ASSERT_TRUE(ventana->EjecutarComando(Comando::Cancelar));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, confirmacion);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ventana->isVisible());
}

// The row in the database still has an empty state, so the label alone causes this refusal. It
// comes before the confirmation, which is why the only dialog is the notice.
TEST_F(VentanaCancelarTest, UnDocumentoCanceladoNoSeCancelaOtraVez)
{
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
    ventana->LblEstadoDocumento->setText(u"Cancelado"_s);
    const auto antes = Todo();
    DialogosGuionados guion{Respuesta::Aceptar};
    ASSERT_TRUE(ventana->EjecutarComando(Comando::Cancelar));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Este documento ya esta cancelado."_s);
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Problema de cancelación."_s);
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ventana->isVisible());
}

// Goes through the required order: the sale is refused while its invoice is active, the invoice is
// cancelled, and then the same sale can be cancelled.
TEST_F(VentanaCancelarTest, UnaVentaConFacturaActivaEsperaALaFactura)
{
    // Moves the invoice from control 8 to control 7, which makes it the invoice of V1.
    Sembrar(c, {u"UPDATE documento SET Control_Documento=7"_s});
    const auto antes = Todo();
    {
        const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
        DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
        ventana->EjecutarComando(Comando::Cancelar);
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[1].texto,
                  u"No puede cancelar una venta que contenga una factura activa."_s);
        EXPECT_EQ(Todo(), antes);
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_EQ(ventana->Modelo().NoDocumento, u"1"_s);
    }
    {
        // Cancelling the invoice marks its row instead of deleting it, and that mark is what lets
        // the sale through below.
        const auto factura = Guardado(u"factura"_s, u"5"_s, u"7"_s, u"12"_s);
        DialogosGuionados guion{Respuesta::Si};
        factura->EjecutarComando(Comando::Cancelar);
        EXPECT_EQ(Estado(u"documento"_s, 5), u"Cancelado"_s);
        EXPECT_FALSE(factura->isVisible());
    }
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
    DialogosGuionados guion{Respuesta::Si};
    ventana->EjecutarComando(Comando::Cancelar);
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u"Cancelado"_s);
    // The 5 units of V1 return to the 10 in stock, and the payment of the note is deleted along
    // with the cancellation.
    EXPECT_EQ(Existencias(), 15);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM cobro"_s).toInt(), 0);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(ventana->Modelo().NoDocumento.isEmpty());
}

// The right is taken from the current user before the window is opened. The number of dialogs is
// left open, so only the last one is checked.
TEST_F(VentanaCancelarTest, SinPermisoSeRehusa)
{
    modModulo::UsuarioActual->Venta.Cancelar = 0;
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
    const auto antes = Todo();
    DialogosGuionados guion;
    guion.PermitirMas();
    ventana->EjecutarComando(Comando::Cancelar);
    ASSERT_FALSE(guion.Vistos().empty());
    EXPECT_EQ(guion.Vistos().back().texto,
              u"Este usuario necesita tener activo el permiso VentaCancelar"_s);
    EXPECT_EQ(guion.Vistos().back().titulo, u"Cancelación no permitida."_s);
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ventana->isVisible());
}

// The trigger rejects the update that returns the stock. The payment and the state of the note
// must then be as before, which holds only if all the changes share one transaction.
TEST_F(VentanaCancelarTest, UnaSentenciaQueFallaNoDejaNadaYConservaLaVentana)
{
    Sembrar(c,
            {u"CREATE TRIGGER falla BEFORE UPDATE ON producto FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla a proposito'"_s});
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
    const auto antes = Todo();
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    ventana->EjecutarComando(Comando::Cancelar);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    // Only the beginning is compared, which leaves room for the detail of the error after it.
    EXPECT_TRUE(guion.Vistos()[1].texto.startsWith(
        u"No se pudo cancelar el documento; no se cambió nada."_s));
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(ventana->Modelo().NoDocumento, u"1"_s);
}

// The window talks to the server through the proxy, while the fixture keeps its direct connection.
// The window must stay open with its number, since the user has to look that document up.
TEST_F(VentanaCancelarTest, UnaConfirmacionSinRespuestaLoDice)
{
    ProxyQueCorta proxy;
    Conexion conexion;
    ASSERT_TRUE(conexion.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())));
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s, &conexion);
    // Armed once the window is ready, so that only what the cancellation sends can trigger the
    // cut.
    proxy.Cortar("COMMIT");
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    ventana->EjecutarComando(Comando::Cancelar);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto,
              u"Se perdió la conexión al cancelar y no se sabe si el documento quedó cancelado. "
              "Consúltalo antes de intentarlo otra vez."_s);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(ventana->Modelo().NoDocumento, u"1"_s);
}

// Runs the same invoice against four answers of the service. The window closes in all of them,
// even when the service rejects the cancellation; what differs is the rows, the calls and the
// receipts opened.
TEST_F(VentanaCancelarTest, LaFacturaElectronicaSigueLaRespuestaDelServicio)
{
    struct Caso
    {
        const char* nombre;
        // The first value is the error text, empty on success, and the second is the path of the
        // receipt.
        ResultadoCFDI cancelar;
        // Answer to the separate request for a receipt, which is made only when the service says
        // the invoice was already cancelled.
        ResultadoCFDI acuse;
        std::vector<Respuesta> respuestas; // after the two confirmations
        QString estadoFactura;             // empty: the invoice is gone
        QString estadoNota;
        QStringList llamadas;
        QStringList abiertos;
    };
    const QString cancelarLlamada = u"Cancelar 12 usuario clave"_s;
    // An invoice the service does not know is deleted after one more Yes. One already cancelled
    // there counts as cancelled, and both receipts are opened in order. In these cases the note
    // loses its 'Facturado 12'; after a rejection both rows keep their state.
    const Caso casos[] = {
        {"cancelada",
         {QString(), u"/f/acuse.pdf"_s},
         {},
         {},
         u"Cancelado"_s,
         QString(),
         {cancelarLlamada},
         {u"/f/acuse.pdf"_s}},
        {"nunca timbrada",
         {u"Error al cancelar el CFDI.\nDATO NO ENCONTRADO"_s, QString()},
         {},
         {Respuesta::Si},
         QString(),
         QString(),
         {cancelarLlamada},
         {}},
        {"ya cancelada",
         {u"Error al cancelar el CFDI.\nFolio Cancelado previamente"_s, u"/f/a.pdf"_s},
         {QString(), u"/f/b.pdf"_s},
         {Respuesta::Aceptar},
         u"Cancelado"_s,
         QString(),
         {cancelarLlamada, u"Acuse 12"_s},
         {u"/f/a.pdf"_s, u"/f/b.pdf"_s}},
        {"rechazada",
         {u"Error al cancelar el CFDI.\nSin conexion"_s, QString()},
         {},
         {Respuesta::Aceptar},
         u""_s,
         u"Facturado 12"_s,
         {cancelarLlamada},
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Reponer();
        TimbradoFalso servicio;
        servicio.cancelar = caso.cancelar;
        servicio.acuse = caso.acuse;
        Servicio<TimbradoCFDI>::Instalar(&servicio);
        // The recorder belongs to the fixture, so paths opened by the previous case would
        // otherwise be counted in this one.
        abridor.Abiertos.clear();
        {
            const auto ventana = FacturaElectronica();
            // The first Yes answers the general confirmation and the second the electronic one;
            // the answers of the case follow in order.
            DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
            for (Respuesta respuesta : caso.respuestas)
                guion.Responder(respuesta);
            ventana->EjecutarComando(Comando::Cancelar);
            EXPECT_EQ(guion.Vistos()[1].texto, u"¿Deseas cancelar la Factura Electronica?"_s);
            EXPECT_EQ(guion.Vistos()[1].porDefecto, Respuesta::No);
            EXPECT_FALSE(ventana->isVisible());
        }
        EXPECT_EQ(servicio.llamadas, caso.llamadas);
        EXPECT_EQ(abridor.Abiertos, caso.abiertos);
        // Null and empty mean different things here: QString() expects the invoice to be gone,
        // while u""_s, used by the rejected case, is not null and expects a row with an empty
        // state.
        if (caso.estadoFactura.isNull()) {
            EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documento"_s).toInt(), 0);
            EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentocfdi"_s).toInt(), 0);
            EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentodescripcion WHERE "
                                     "Documento='factura'"_s)
                          .toInt(),
                      0);
        } else {
            EXPECT_EQ(Estado(u"documento"_s, 5), caso.estadoFactura);
        }
        EXPECT_EQ(Estado(u"documentoventa"_s, 2), caso.estadoNota);
        // V3 belongs to invoice 120, so cancelling invoice 12 must leave it alone.
        EXPECT_EQ(Estado(u"documentoventa"_s, 3), u"Facturado 120"_s);
        EXPECT_EQ(Existencias(), 10); // the sale note carries the stock
    }
}

// Calls the electronic step directly. With nothing saved it has to report success without asking
// anything or calling the service.
TEST_F(VentanaCancelarTest, UnaFacturaSinGuardarNoLlamaAlServicio)
{
    TimbradoFalso servicio;
    Servicio<TimbradoCFDI>::Instalar(&servicio);
    // An empty control number read as a number gives 0. With the seeded row at control 0, a
    // cancellation that ignored the missing number would hit that row and show up in the snapshot.
    Sembrar(c, {u"UPDATE documento SET Control_Documento=0"_s});
    const auto ventana = FacturaElectronica();
    ventana->Modelo().NoDocumento.clear();
    ventana->Modelo().origen.NumeroControl.clear();
    const auto antes = Todo();
    DialogosGuionados guion;
    EXPECT_TRUE(ventana->CancelarFacturaElectronica());
    EXPECT_TRUE(servicio.llamadas.isEmpty());
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Todo(), antes);
}

// No stamping service is installed, so the notice takes the place of the electronic confirmation
// and the invoice stays active.
TEST_F(VentanaCancelarTest, SinServicioDeTimbradoNoCambiaNada)
{
    const auto ventana = FacturaElectronica();
    const auto antes = Todo();
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    ventana->EjecutarComando(Comando::Cancelar);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_TRUE(
        guion.Vistos()[1].texto.startsWith(u"El servicio de timbrado no está disponible"_s));
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(abridor.Abiertos.isEmpty());
}

// The second window must find out from the database that the note is cancelled, whether it shares
// the connection or has its own. Returning the units twice would leave 20 in stock instead of 15.
TEST_F(VentanaCancelarTest, DosVentanasCancelanLaMismaNotaUnaSolaVez)
{
    auto otra = bd.NuevaConexion();
    struct Caso
    {
        const char* nombre;
        Conexion* segunda;
    };
    const Caso casos[] = {{"la misma estación", &c}, {"otra estación", otra.get()}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Reponer();
        // Both windows are prepared before either one cancels, so the second works with data that
        // is out of date.
        const auto primera = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
        const auto segunda = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s, caso.segunda);
        {
            DialogosGuionados guion{Respuesta::Si};
            primera->EjecutarComando(Comando::Cancelar);
            EXPECT_FALSE(primera->isVisible());
        }
        EXPECT_EQ(Existencias(), 15);
        const auto antes = Todo();

        // Its label still reads as it was loaded.
        DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
        segunda->EjecutarComando(Comando::Cancelar);
        ASSERT_EQ(guion.Vistos().size(), 2u);
        // Unlike the refusal based on the label, this one comes after the confirmation, so it is
        // the second dialog.
        EXPECT_EQ(guion.Vistos()[1].texto, yaCancelado);
        EXPECT_EQ(guion.Vistos()[1].titulo, tituloYaCancelado);
        EXPECT_EQ(Todo(), antes);
        EXPECT_TRUE(segunda->isVisible());
        EXPECT_EQ(segunda->Modelo().NoDocumento, u"1"_s);
    }
}

// Repeats the cancellation from the same window after an unknown outcome. The retry has to read
// the stored state, since the window itself still shows the note as active.
TEST_F(VentanaCancelarTest, TrasUnaConfirmacionSinRespuestaNoSeDevuelveDosVeces)
{
    ProxyQueCorta proxy;
    Conexion conexion;
    ASSERT_TRUE(conexion.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())));
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s, &conexion);
    proxy.Cortar("COMMIT");
    {
        DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
        ventana->EjecutarComando(Comando::Cancelar);
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[1].texto, sinRespuesta);
    }
    // The commit reached the server before the answer was lost.
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u"Cancelado"_s);
    // Read through the direct connection of the fixture. It must still be 15 after the retry,
    // which the snapshot below verifies.
    EXPECT_EQ(Existencias(), 15);
    const auto antes = Todo();

    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    ventana->EjecutarComando(Comando::Cancelar);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, yaCancelado);
    EXPECT_EQ(guion.Vistos()[1].titulo, tituloYaCancelado);
    EXPECT_EQ(Todo(), antes);
    EXPECT_TRUE(ventana->isVisible());
}

// Set 42 belongs to this window and set 43 to another one. Cancelling must delete the first from
// the three auxiliary tables and never touch the second.
TEST_F(VentanaCancelarTest, ElConjuntoDeLaVentanaSeBorraConLaCancelacion)
{
    struct Caso
    {
        const char* nombre;
        bool noSeBorra; // a trigger refuses to delete the window's lines
    };
    for (const Caso caso : {Caso{"se borra", false}, Caso{"no se puede borrar", true}}) {
        SCOPED_TRACE(caso.nombre);
        Reponer();
        // The trigger is dropped before the deletes because it would reject the one on
        // documentoaux.
        Sembrar(c,
                {u"DROP TRIGGER IF EXISTS noborra"_s, u"DELETE FROM documentoaux"_s,
                 u"DELETE FROM serieaux"_s, u"DELETE FROM pedimentoaux"_s,
                 u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,FolioTabla,"
                 "DocumentoTabla) VALUES ('A','A',5,42,'venta'),('A','A',1,43,'venta')"_s,
                 u"INSERT INTO serieaux (Codigo,Serie_Lote,FolioTabla) VALUES "
                 "('A','S1','42'),('A','S2','43')"_s,
                 u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
                 "('A','P1','42'),('A','P2','43')"_s});
        // Created after the cleanup and the inserts, so that the first delete it meets is the one
        // made by the cancellation.
        if (caso.noSeBorra)
            Sembrar(c,
                    {u"CREATE TRIGGER noborra BEFORE DELETE ON documentoaux FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no se borra'"_s});
        const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
        ventana->Modelo().FolioTabla = u"42"_s;
        const auto antes = Todo();
        DialogosGuionados guion{Respuesta::Si};
        if (caso.noSeBorra)
            guion.Responder(Respuesta::Aceptar);
        ventana->EjecutarComando(Comando::Cancelar);

        // If the lines cannot be deleted, set 42 must remain in the three tables and the note must
        // stay active: deleting the set and cancelling succeed or fail together.
        const std::vector<std::string> conjuntos =
            caso.noSeBorra ? std::vector<std::string>{"42", "43"} : std::vector<std::string>{"43"};
        for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s})
            EXPECT_EQ(Filas(c, u"SELECT FolioTabla FROM "_s + tabla + u" ORDER BY 1"_s), conjuntos)
                << tabla;
        if (caso.noSeBorra) {
            ASSERT_EQ(guion.Vistos().size(), 2u);
            EXPECT_TRUE(guion.Vistos()[1].texto.startsWith(
                u"No se pudo cancelar el documento; no se cambió nada."_s));
            EXPECT_EQ(Todo(), antes);
            EXPECT_TRUE(ventana->isVisible());
            // The window keeps its set number, so its lines are still reachable for another
            // attempt.
            EXPECT_EQ(ventana->Modelo().FolioTabla, u"42"_s);
        } else {
            EXPECT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(Estado(u"documentoventa"_s, 1), u"Cancelado"_s);
            EXPECT_EQ(Existencias(), 15);
            EXPECT_FALSE(ventana->isVisible());
        }
    }
}

// Another station saves invoice 13 for control 7, that of V1, while the sale is being cancelled.
// The cancellation must take the uncommitted invoice into account; a check that overlooked it
// would leave a cancelled sale with an active invoice.
TEST_F(VentanaCancelarTest, UnaFacturaQueOtraEstacionGuardaDetieneLaVenta)
{
    const auto ventana = Guardado(u"venta"_s, u"1"_s, u"7"_s, u"V1"_s);
    auto otra = bd.NuevaConexion();
    // Shared by both threads while they run, hence atomic. The plain guardada is read only after
    // join, which orders the accesses.
    std::atomic<bool> guardando{false};
    bool guardada = false;
    // The invoice is written but not yet committed when the window checks; it commits while
    // the cancellation runs.
    std::thread estacion([&] {
        guardada = bool(EjecutarEnTransaccion(*otra, [&] {
            if (!otra->Ejecutar(u"INSERT INTO documento (No_Documento,Control_Documento,"
                                "Folio_Documento,Nombre_Documento,Estado_Documento) "
                                "VALUES (6,7,'13','factura','')"_s))
                return false;
            // Raised between the insert and the commit. The pause keeps the transaction open for
            // 1.5 seconds so the cancellation starts inside that gap.
            guardando = true;
            std::this_thread::sleep_for(1500ms);
            return true;
        }));
        // Raised again for the case where the insert fails, so the main thread does not wait out
        // its 10 second limit.
        guardando = true;
    });
    QElapsedTimer espera;
    espera.start();
    while (!guardando && espera.elapsed() < 10000)
        std::this_thread::sleep_for(10ms);

    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    ventana->EjecutarComando(Comando::Cancelar);
    // The join comes before the ASSERT: returning from the test with a joinable thread would
    // terminate the program.
    estacion.join();
    ASSERT_TRUE(guardada);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto,
              u"No puede cancelar una venta que contenga una factura activa."_s);
    // The sale is untouched: no state, the 10 units in stock and its payment still there.
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u""_s);
    EXPECT_EQ(Existencias(), 10);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM cobro"_s).toInt(), 1);
    EXPECT_TRUE(ventana->isVisible());
}

// The service has already cancelled the invoice and that cannot be rolled back, so the message
// must say so and ask for the cancellation to be repeated. The window stays open to allow it.
TEST_F(VentanaCancelarTest, UnaFacturaCanceladaEnElServicioQueAquiNoSeMarcaLoDice)
{
    const QString noMarcada =
        u"La factura quedó cancelada en el servicio de timbrado, pero no se pudo marcar como "
        "cancelada aquí: vuelve a cancelarla."_s;
    // Used when COMMIT gets no answer: the local mark may or may not have been stored, so the text
    // does not claim that it failed.
    const QString noSeSabe =
        u"La factura quedó cancelada en el servicio de timbrado, pero se perdió la conexión y no "
        "se sabe si quedó marcada como cancelada aquí: vuelve a cancelarla."_s;
    struct Caso
    {
        const char* nombre;
        ResultadoCFDI cancelar;
        bool sinRespuesta; // the answer to COMMIT is lost; otherwise the marking fails
        std::vector<Respuesta> respuestas; // after the two confirmations
        QString texto;
    };
    // The second case needs one more answer because the notice of the service comes before the
    // message about the failed mark, which makes four dialogs instead of three.
    const Caso casos[] = {
        {"cancelada, falla aquí",
         {QString(), u"/f/acuse.pdf"_s},
         false,
         {Respuesta::Aceptar},
         noMarcada},
        {"ya cancelada, falla aquí",
         {u"Error al cancelar el CFDI.\nFolio Cancelado previamente"_s, u"/f/a.pdf"_s},
         false,
         {Respuesta::Aceptar, Respuesta::Aceptar},
         noMarcada},
        {"cancelada, sin respuesta",
         {QString(), u"/f/acuse.pdf"_s},
         true,
         {Respuesta::Aceptar},
         noSeSabe},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Reponer();
        // Reponer can run with the old trigger in place, because it only deletes and inserts. The
        // trigger must be gone for the last case, where the update has to succeed for COMMIT to be
        // reached.
        Sembrar(c, {u"DROP TRIGGER IF EXISTS falla"_s});
        if (!caso.sinRespuesta)
            Sembrar(c,
                    {u"CREATE TRIGGER falla BEFORE UPDATE ON documento FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='falla a proposito'"_s});
        TimbradoFalso servicio;
        servicio.cancelar = caso.cancelar;
        servicio.acuse = {QString(), u"/f/b.pdf"_s};
        Servicio<TimbradoCFDI>::Instalar(&servicio);
        abridor.Abiertos.clear();
        // The three cases connect through the proxy, but only the last one has it cut the
        // connection.
        ProxyQueCorta proxy;
        Conexion conexion;
        ASSERT_TRUE(
            conexion.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())));
        const auto ventana = FacturaElectronica(&conexion);
        if (caso.sinRespuesta)
            proxy.Cortar("COMMIT");
        DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
        for (Respuesta respuesta : caso.respuestas)
            guion.Responder(respuesta);
        ventana->EjecutarComando(Comando::Cancelar);

        ASSERT_EQ(guion.Vistos().size(), 2 + caso.respuestas.size());
        EXPECT_TRUE(guion.Vistos().back().texto.startsWith(caso.texto))
            << guion.Vistos().back().texto;
        EXPECT_EQ(guion.Vistos().back().icono, Icono::Critico);
        EXPECT_TRUE(ventana->isVisible());
        // The rows are checked only when the mark failed, where the rollback must leave both the
        // invoice and its note as they were.
        if (!caso.sinRespuesta) {
            EXPECT_EQ(Estado(u"documento"_s, 5), u""_s);
            EXPECT_EQ(Estado(u"documentoventa"_s, 2), u"Facturado 12"_s);
        }
        // The fake service ends with this iteration, so it is uninstalled first. If an ASSERT
        // leaves the test earlier, TearDown does it.
        Servicio<TimbradoCFDI>::Instalar(nullptr);
    }
    Sembrar(c, {u"DROP TRIGGER IF EXISTS falla"_s});
}

} // namespace
