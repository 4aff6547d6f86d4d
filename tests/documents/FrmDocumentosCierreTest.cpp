/*
 * Checks what a document window does with the working line sets in documentoaux, serieaux and
 * pedimentoaux when it opens and when it closes. Each test seeds rows in a test database, opens a
 * window through the fixture, and then compares the dialogs seen with the rows left behind.
 * Answers to dialogs are scripted in order, so a DialogosGuionados has to exist before the action
 * that may ask. Mode, type and the number of open documents travel in modModulo globals, which
 * outlive a single window and have to be set before it opens.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "platform/CopiasPrograma.h"
#include "shell/FrmPrincipal.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/OtraCopia.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString textoOferta =
    u"Korvatel encontró un documento ''auto recuperado'', ¿Deseas cargarlo?\r\n"
    "Presiona Cancelar si deseas eliminar el documento ''auto recuperado''"_s;

clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // The loop runs over pointers so that Crear is set inside usuario itself; iterating over the
    // five registers by value would change copies.
    for (clsPermisosDocumentos* registro :
         {&usuario.Venta, &usuario.Factura, &usuario.Compra, &usuario.Cobro, &usuario.Pago})
        registro->Crear = 1;
    usuario.AdministrarFolios = 1;
    usuario.ModificarPermisos = 1;
    return usuario;
}

class CierreTest : public ::testing::Test
{
protected:
    // The service is handed the address of a fixture member, so TearDown has to replace it with
    // null before the fixture is destroyed.
    void SetUp() override { Servicio<BarrasImpresion>::Instalar(&barras); }
    void TearDown() override { Servicio<BarrasImpresion>::Instalar(nullptr); }

    // The caller owns the window. Declared after the dialog script in a test, it is destroyed
    // before the script, and in any case before the fixture's connection and bars.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo, int modo = 0)
    {
        return VentanaDocumentoDePrueba{.tipo = tipo, .modo = modo}.Abrir();
    }

    /// This station left `venta` sets 7 and 9 and a `factura` set 12; another station a
    /// `venta` set 11. Each set has serial and customs rows.
    void SembrarInterrumpidos()
    {
        const QString propia = modModulo::NombreEquipo();
        // Adding a letter to the station's own name gives one that cannot be equal to it, whatever
        // machine runs the test.
        const QString otra = propia + u"x"_s;
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla, DocumentoTabla, "
                 "ComputadoraTabla) VALUES ('A', 1, 7, 'venta', '%1'), "
                 "('B', 2, 7, 'venta', '%1'), ('C', 1, 9, 'venta', '%1'), "
                 "('D', 1, 11, 'venta', '%2'), ('E', 1, 12, 'factura', '%1')"_s.arg(propia, otra)});
        // These rows carry neither type nor station, so FolioTabla alone ties them to a set. That
        // is why the tests can tell by folio whether a discard reached all three tables.
        for (const char* tabla : {"serieaux", "pedimentoaux"})
            Sembrar(c,
                    {u"INSERT INTO %1 (Codigo, FolioTabla) VALUES ('A', '7'), ('C', '9'), "
                     "('D', '11'), ('E', '12')"_s.arg(QString::fromLatin1(tabla))});
    }

    int Filas(const QString& tabla, const QString& folio)
    {
        // A table name cannot be bound as a parameter, so it is spliced into the text, while the
        // folio is bound. A set without rows counts as 0.
        return c.ValorEscalar(u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=?"_s.arg(tabla), {folio})
            .toInt();
    }

    /// Lines of set `folio` for a window to hold.
    void ConLineas(FrmDocumentos& ventana, const QString& folio)
    {
        // Two lines and one serial row, the source of the counts 2 and 1 expected after a refused
        // close. The rows go in first because Leer then loads them, and FolioTabla is set by hand
        // so that the window and its grid speak of the same set.
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla) VALUES "
                 "('A', 1, %1), ('B', 1, %1)"_s.arg(folio),
                 u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '%1')"_s.arg(folio)});
        ventana.Modelo().FolioTabla = folio;
        ventana.DataProductos->Leer(folio);
    }

    bool Existe(const QString& tabla)
    {
        // The search is limited to the current database, so a table of the same name in another
        // schema is not counted.
        return c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.tables WHERE "
                              "table_schema=DATABASE() AND table_name=?"_s,
                              {tabla})
                   .toInt()
            == 1;
    }

    // Order matters here: c and sesion are built from bd, so it must be declared before them.
    // Destruction runs in reverse, which keeps the database alive until its users are gone.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
    BarrasDePrueba barras;
};

} // namespace

// For a venta window at this station only sets 7 and 9 qualify, and the higher number is offered
// first. Cancelar on 9 deletes its rows in the three tables and leads to the offer of 7, which Si
// loads. Set 11 (other station) and set 12 (other type) are neither offered nor touched.
TEST_F(CierreTest, OfreceElMasNuevoYCancelarLoBorraYOfreceElSiguiente)
{
    SembrarInterrumpidos();
    DialogosGuionados guion{Respuesta::Cancelar, Respuesta::Si};
    const auto ventana = Abrir(u"venta"_s);

    ASSERT_EQ(guion.Vistos().size(), 2u);
    // Both offers have the same wording and name no folio, so which set was meant can only be told
    // from the rows and the FolioTabla checked further down.
    for (const auto& visto : guion.Vistos()) {
        EXPECT_EQ(visto.titulo, u"Aviso de Recuperación"_s);
        EXPECT_EQ(visto.texto, textoOferta);
        EXPECT_EQ(visto.botones, Botones::SiNoCancelar);
        EXPECT_EQ(visto.icono, Icono::Ninguno);
    }
    for (const char* tabla : {"documentoaux", "serieaux", "pedimentoaux"}) {
        SCOPED_TRACE(tabla);
        const QString nombre = QString::fromLatin1(tabla);
        EXPECT_EQ(Filas(nombre, u"9"_s), 0);
        for (const QString& folio : {u"7"_s, u"11"_s, u"12"_s})
            EXPECT_GT(Filas(nombre, folio), 0) << folio;
    }
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"7"_s);
    ASSERT_EQ(ventana->DataProductos->rowCount(), 2);
    EXPECT_EQ(ventana->DataProductos->index(0, 1).data().toString(), u"A"_s);
}

// Answering No keeps the set and ends the offers at once: 7 is not proposed after 9, and the
// window starts on folio 0 without lines. Because 9 is still stored, the second opening offers it
// again, followed by 7.
TEST_F(CierreTest, NoDejaElConjuntoParaDespues)
{
    SembrarInterrumpidos();
    {
        // The inner block ends the first window and its script before the second pair is made, so
        // each script counts its own dialogs only.
        DialogosGuionados guion{Respuesta::No};
        const auto ventana = Abrir(u"venta"_s);
        EXPECT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
        EXPECT_EQ(ventana->DataProductos->rowCount(), 0);
    }
    EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
    // Cancel on both: nothing of this type and station is left to offer.
    DialogosGuionados guion{Respuesta::Cancelar, Respuesta::Cancelar};
    const auto ventana = Abrir(u"venta"_s);
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"7"_s), 0);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"11"_s), 1);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"12"_s), 1);
}

// A stored set may belong to a window that is still working on it. Each case here meets one
// condition that rules the offer out, and expects no dialog, folio 0 and set 9 intact.
TEST_F(CierreTest, SinOfertaSiOtraVentanaPodriaSerSuDuena)
{
    SembrarInterrumpidos();
    const struct
    {
        const char* caso;
        int documentos;
        bool otraCopia;
        int modo;
    } casos[] = {
        {"otra ventana de documento", 2, false, 0},
        {"otra copia del programa", 1, true, 0},
        {"consulta", 1, false, 45},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Stays null unless the case asks for a second copy. Declared before the window, it
        // outlives it, so the other copy is present during the whole opening.
        std::unique_ptr<OtraCopia> copia;
        if (caso.otraCopia)
            copia = std::make_unique<OtraCopia>();
        // Abrir makes a single window, so the count is written by hand; 2 means another document
        // window beside this one.
        modModulo::DocumentosAbiertos = static_cast<quint16>(caso.documentos);
        modModulo::ParametroDialogo2 = u"venta"_s;
        modModulo::ParametroDialogo3 = u"documentoventa"_s;
        DialogosGuionados guion;
        // Mode 45 receives "1" in the place of the type; the type and a table name have been left
        // in ParametroDialogo2 and ParametroDialogo3 just before.
        const auto ventana = Abrir(caso.modo == 45 ? u"1"_s : u"venta"_s, caso.modo);
        EXPECT_TRUE(guion.Vistos().empty());
        EXPECT_EQ(ventana->Modelo().FolioTabla, u"0"_s);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
        if (caso.otraCopia) {
            EXPECT_EQ(modModulo::VentanasPrograma, 2);
        }
    }
    // The count is global and survives the fixture, so it goes back to zero for tests that run
    // later in the same process.
    modModulo::DocumentosAbiertos = 0;
}

// Closing without lines asks nothing but still cleans up. The serial row of set 5 goes although
// documentoaux has no line for it, and the row of set 6 shows that the deletion is limited to the
// window's own folio.
TEST_F(CierreTest, SinLineasCierraSinPreguntarYNoDejaNada)
{
    const auto ventana = Abrir(u"venta"_s);
    // A set whose last line went keeps no serial rows either.
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '5')"_s,
             u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('Z', '6')"_s});
    ventana->Modelo().FolioTabla = u"5"_s;
    ventana->DataProductos->Leer(u"5"_s);
    DialogosGuionados guion;
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Filas(u"serieaux"_s, u"5"_s), 0);
    EXPECT_EQ(Filas(u"serieaux"_s, u"6"_s), 1);
}

// A focused grid holds one empty row while the set has no lines, so rowCount() is 1 and Lineas()
// is 0. The three actions must go by the second figure; going by the first would raise a question
// about a document with nothing in it.
TEST_F(CierreTest, SinLineasNoPreguntaNadaAunqueLaGrillaTuvieraElFoco)
{
    Sembrar(c,
            {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
             "('MAY', 10, 3)"_s});
    const struct
    {
        const char* caso;
        std::function<void(FrmDocumentos&)> accion;
    } casos[] = {
        {"cerrar", [](FrmDocumentos& v) { EXPECT_TRUE(v.close()); }},
        {"nivel de precio",
         [](FrmDocumentos& v) {
             v.CmbPrecio->setCurrentIndex(2);
             // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
             // the test sends the signal itself.
             Q_EMIT v.CmbPrecio->activated(2);
             EXPECT_EQ(v.NivelPrecio, 2);
         }},
        {"condicion con descuento",
         [](FrmDocumentos& v) {
             v.ChkDescuento->setChecked(true);
             // MAY was seeded with PrecioVenta 3. No activated is sent here, so the change of
             // index alone has to bring that level into NivelPrecio.
             v.CmbCond->setCurrentIndex(v.CmbCond->findText(u"MAY"_s));
             EXPECT_EQ(v.NivelPrecio, 3);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const auto ventana = Abrir(u"venta"_s);
        ventana->resize(1000, 700);
        ventana->show();
        // Keyboard focus needs an active window and is delivered through events. Without
        // activation and the event pass below, the new row might not be open yet when it is
        // counted.
        QApplication::setActiveWindow(ventana.get());
        // The grid opens its empty new row when it takes the focus: no line of the set.
        ventana->Grilla->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(ventana->DataProductos->rowCount(), 1);
        ASSERT_EQ(ventana->DataProductos->Lineas(), 0);
        DialogosGuionados guion;
        caso.accion(*ventana);
        EXPECT_TRUE(guion.Vistos().empty());
    }
}

// No closes and deletes the lines and serials of set 3, Cancelar keeps window and rows, and Si
// runs into a refusal that also keeps both. Set 4 survives each answer, and FolioTabla still reads
// 3 even after the discard.
TEST_F(CierreTest, LasRespuestasDeLaPreguntaAlCerrar)
{
    const struct
    {
        const char* caso;
        Respuesta respuesta;
        bool cierra;
    } casos[] = {
        {"no", Respuesta::No, true},
        {"cancelar", Respuesta::Cancelar, false},
        // The checks before saving refuse (no line limit is set): the window stays.
        {"si", Respuesta::Si, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Cancelar and Si leave set 3 stored. Without emptying the tables first, the following
        // round would add two lines to the old ones and count 4 instead of 2.
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        c.Ejecutar(u"DELETE FROM serieaux"_s);
        const auto ventana = Abrir(u"venta"_s);
        ConLineas(*ventana, u"3"_s);
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla) VALUES "
                 "('X', 1, 4)"_s});
        // A saved document shown unchanged still asks.
        ventana->Modelo().NoDocumento = u"12"_s;
        ventana->Modelo().DocumentoModificado = 0;

        DialogosGuionados guion{caso.respuesta};
        // Si goes on to the checks, whose message needs an answer of its own; it is queued behind
        // the first one, which makes two dialogs for this case and one for the others.
        if (caso.respuesta == Respuesta::Si)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(ventana->close(), caso.cierra);
        ASSERT_EQ(guion.Vistos().size(), caso.respuesta == Respuesta::Si ? 2u : 1u);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].texto, u"¿Deseas GUARDAR los cambios al documento?"_s);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNoCancelar);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"3"_s), caso.cierra ? 0 : 2);
        EXPECT_EQ(Filas(u"serieaux"_s, u"3"_s), caso.cierra ? 0 : 1);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"4"_s), 1);
        EXPECT_EQ(ventana->Modelo().FolioTabla, u"3"_s);
    }
}

// Discarding a document also drops its table of notes, but only when the type is factura and the
// table bears this station's name. The first two cases each miss one of those conditions. The
// dropping case comes last, since the first case needs the same table to exist.
TEST_F(CierreTest, NoEnUnaFacturaBorraSuListaDeNotas)
{
    const QString propia = u"foliosfactura_"_s + modModulo::NombreEquipo() + u"_002"_s;
    // The x follows the station name directly, so the own name up to that point is a prefix of
    // this one too. A comparison that ignored the separator after it would take the table for its
    // own.
    const QString ajena = u"foliosfactura_"_s + modModulo::NombreEquipo() + u"x_002"_s;
    Sembrar(c,
            {u"CREATE TABLE `%1` (Folio varchar(15))"_s.arg(propia),
             u"CREATE TABLE `%1` (Folio varchar(15))"_s.arg(ajena)});
    const struct
    {
        const char16_t* tipo;
        QString tabla;
        bool borrada;
    } casos[] = {
        {u"venta", propia, false},
        {u"factura", ajena, false},
        {u"factura", propia, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.tipo).toStdString() + " " + caso.tabla.toStdString());
        const auto ventana = Abrir(QString::fromUtf16(caso.tipo));
        ConLineas(*ventana, u"3"_s);
        ventana->Modelo().origen.TablaFoliosFactura = caso.tabla;
        DialogosGuionados guion{Respuesta::No};
        EXPECT_TRUE(ventana->close());
        EXPECT_EQ(Filas(u"documentoaux"_s, u"3"_s), 0);
        EXPECT_EQ(Existe(caso.tabla), !caso.borrada);
    }
    EXPECT_TRUE(Existe(ajena));
}

// With CerrarVentana at 1 the two lines cause no question, and the set is discarded just as after
// No. The script is left without answers because no dialog is expected.
TEST_F(CierreTest, CerrarVentanaDescartaSinPreguntar)
{
    const auto ventana = Abrir(u"venta"_s);
    ConLineas(*ventana, u"3"_s);
    ventana->CerrarVentana = 1;
    DialogosGuionados guion;
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Filas(u"documentoaux"_s, u"3"_s), 0);
}

TEST_F(CierreTest, AlDescargarGuardaLaImpresionDeLasBarras)
{
    const struct
    {
        int estilo;
        const char16_t* guardado;
    } casos[] = {{1, u"1"}, {2, u"2"}, {3, u"3"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estilo);
        const auto ventana = Abrir(u"pedido"_s);
        // The bars are changed after the window has opened, so the stored values can only match if
        // they are read from the bars while it closes.
        barras.estilo = caso.estilo;
        barras.copias = u"4"_s;
        barras.impresora = u"Oficina"_s;
        // Another text is put in the panel first; "Listo." afterwards then proves that closing has
        // reset it.
        modModulo::Principal.PonerPanel(1, u"Ocupado"_s);
        DialogosGuionados guion;
        EXPECT_TRUE(ventana->close());
        const Registro registro;
        EXPECT_EQ(registro.GetSetting(u"pedido"_s, u"Impresion"_s, QString()),
                  QString::fromUtf16(caso.guardado));
        EXPECT_EQ(registro.GetSetting(u"pedido"_s, u"Copias"_s, QString()), u"4"_s);
        EXPECT_EQ(registro.GetSetting(u"pedido"_s, u"Impresora"_s, QString()), u"Oficina"_s);
        EXPECT_EQ(modModulo::Principal.Panel(1), u"Listo."_s);
    }
}

// Closing the main window asks its child first, and Cancelar there must stop the whole close: both
// windows stay, the two lines remain and the open count is still 1. A second attempt answered with
// No goes through and removes lines and count together.
TEST_F(CierreTest, CancelarAlCerrarElPrincipalLoMantieneAbierto)
{
    Servicio<BarrasImpresion>::Instalar(nullptr);
    FrmPrincipal principal(ImpresorasSistema{u"Caja"_s, {u"Caja"_s}});
    principal.show();
    RegistrarVentanasDocumentos();
    modModulo::EstadoDialogo = 0;
    // AbrirDocumento takes no arguments. Mode and type are read from these globals, so they have
    // to be in place, and the document windows registered, before the call.
    modModulo::ParametroDialogo1 = u"venta"_s;
    ASSERT_TRUE(AbrirDocumento());
    auto* venta = qobject_cast<FrmDocumentos*>(principal.HijaActiva());
    ASSERT_NE(venta, nullptr);
    ConLineas(*venta, u"3"_s);

    {
        DialogosGuionados guion{Respuesta::Cancelar};
        EXPECT_FALSE(principal.close());
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
    EXPECT_TRUE(principal.isVisible());
    EXPECT_EQ(principal.HijaActiva(), venta);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"3"_s), 2);
    EXPECT_EQ(modModulo::DocumentosAbiertos, 1);

    DialogosGuionados guion{Respuesta::No};
    EXPECT_TRUE(principal.close());
    // Objects released with deleteLater are destroyed only when their event is delivered. No event
    // loop runs here, so the events are sent by hand before the count is expected to reach 0.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"3"_s), 0);
    EXPECT_EQ(modModulo::DocumentosAbiertos, 0);
    // The registration is global, so it is removed before other tests run.
    RegistroVentanas::Quitar(u"FrmDocumentos"_s);
}
