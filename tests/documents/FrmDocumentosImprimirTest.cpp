// The document window's printing as the window drives it: the print toolbars read at print
// time, what the printout is handed, the text printing and the label command.
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "shell/ComandosPrincipal.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ImpresionDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Each test scripts the toolbars through barras and reads the outcome from impresion, where layout
// jobs land in graficas and text jobs in textos, so neither a real toolbar nor a printer is
// involved. The two tests that need a real main window put the service back to null first.
class FrmDocumentosImprimirTest : public ::testing::Test
{
protected:
    // The service is given the address of a member, so it may only stay installed while this
    // fixture lives.
    void SetUp() override { Servicio<BarrasImpresion>::Instalar(&barras); }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the service lets go of barras while
        // it still exists.
        Servicio<BarrasImpresion>::Instalar(nullptr);
        // The printer list is static and would otherwise carry its names and current position into
        // the next test.
        Impresoras::Poner({});
    }

    // The caller owns the window. Opening it loads the stored settings of its type, so a test that
    // needs particular ones must save them before this call.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo)
    {
        return VentanaDocumentoDePrueba{.tipo = tipo}.Abrir();
    }

    // The order of these members matters: c refers into bd and sesion is built on it, so bd has to
    // be created first and destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    BarrasDePrueba barras;
    ImpresionDePrueba impresion;
};

} // namespace

TEST_F(FrmDocumentosImprimirTest, LasCopiasSonUnNumeroEnteroDe0a255)
{
    Registro registro;
    registro.SaveSetting(u"venta"_s, u"Copias"_s, u"1"_s);
    const auto ventana = Abrir(u"venta"_s);
    // Only whole numbers from 0 to 255 are taken as they are, and 0 is a valid count. Anything
    // else gives 1: 300 is not cut down to 255, and the bare caption "Cop." counts as no number.
    const struct
    {
        const char* caption;
        int copias;
    } casos[] = {{"Cop.", 1}, {"0", 0}, {"7", 7}, {"300", 1}, {"", 1}, {"-1", 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caption);
        // Starting from 1 each time keeps the 7 of one case from showing up in the next, where 300
        // must give 1.
        ventana->CopiasDocumento = 1;
        barras.copias = QString::fromUtf8(caso.caption);
        ventana->EjecutarComando(Comando::PropiedadesImpresion);
        EXPECT_EQ(ventana->CopiasDocumento, caso.copias);
    }

    // The closing stores the caption as it is; a stored caption loads by the same rule.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caption);
        registro.SaveSetting(u"venta"_s, u"Copias"_s, QString::fromUtf8(caso.caption));
        // The temporary window lasts only for this statement, so each stored caption is read by a
        // newly opened one.
        EXPECT_EQ(Abrir(u"venta"_s)->CopiasDocumento, caso.copias);
    }
}

TEST_F(FrmDocumentosImprimirTest, SinEstiloPulsadoLaFormaEs3)
{
    const auto ventana = Abrir(u"venta"_s);
    for (const int estilo : {1, 2, 3, 0}) {
        SCOPED_TRACE(estilo);
        barras.estilo = estilo;
        ventana->PropiedadesImpresion();
        // Styles 1 to 3 pass through unchanged, while 0, the toolbars' answer when no style is
        // pressed, becomes 3.
        EXPECT_EQ(ventana->FormaDocumento, estilo == 0 ? 3 : estilo);
    }
}

TEST_F(FrmDocumentosImprimirTest, LaImpresoraEsLaPrimeraDeEseNombreExacto)
{
    // The positions are 0 Otra, 1 caja, 2 Caja and 3 Caja, with Otra as the current printer. The
    // names differ by case and one is repeated, to show both the exact match and the choice of the
    // first.
    Impresoras::Poner({u"Otra"_s, {u"Otra"_s, u"caja"_s, u"Caja"_s, u"Caja"_s}});
    const auto ventana = Abrir(u"venta"_s);
    // The cases build on one another, since a name that matches nothing leaves the position where
    // it was: "CAJA" stays at the initial 0, and "Ninguna" and the empty name stay at the 2 that
    // "Caja" reached.
    const struct
    {
        const char* caption;
        int posicion;
    } casos[] = {{"CAJA", 0}, {"caja", 1}, {"Caja", 2}, {"Ninguna", 2}, {"", 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caption);
        barras.impresora = QString::fromUtf8(caso.caption);
        ventana->PropiedadesImpresion();
        // The window keeps the caption even when no printer has that name; only the position is
        // left alone.
        EXPECT_EQ(ventana->ImpresoraDocumento, barras.impresora);
        EXPECT_EQ(Impresoras::PosicionActual(), caso.posicion);
    }
}

TEST_F(FrmDocumentosImprimirTest, LasBarrasSeLeenAlImprimir)
{
    Registro registro;
    // The stored 2, 2 and Caja differ from the 3, 4 and Oficina put on the toolbars later, so a
    // job made from the loaded settings would be noticed.
    registro.SaveSetting(u"venta"_s, u"Impresion"_s, u"2"_s);
    registro.SaveSetting(u"venta"_s, u"Copias"_s, u"2"_s);
    registro.SaveSetting(u"venta"_s, u"Impresora"_s, u"Caja"_s);
    const auto ventana = Abrir(u"venta"_s);
    ventana->Folio_Documento->setText(u"A00007"_s);
    // The spaces around the figure check that the printout gets the box's text untrimmed.
    ventana->TxtTotales[5]->setText(u" 12.50 "_s);

    // A style and copies changed on the toolbars just before printing are the ones printed.
    barras.estilo = 3;
    barras.copias = u"4"_s;
    barras.impresora = u"Oficina"_s;
    ventana->ImprimirConFormato(u"venta"_s);
    ASSERT_EQ(impresion.graficas.size(), 1);
    // This reference points into the recorded list, so it is not used after the second print,
    // which may move the elements.
    const TrabajoDocumentoVentana& trabajo = impresion.graficas[0];
    EXPECT_EQ(trabajo.formulario, u"venta"_s);
    EXPECT_EQ(trabajo.forma, 3);
    EXPECT_EQ(trabajo.copias, 4);
    EXPECT_EQ(trabajo.impresora, u"Oficina"_s);
    EXPECT_EQ(trabajo.folio, u"A00007"_s);
    EXPECT_EQ(trabajo.articulos, u" 12.50 "_s);
    EXPECT_EQ(trabajo.tablaDocumento, u"documentoventa"_s);
    EXPECT_EQ(trabajo.tablaEmpresa, u"cliente"_s);
    EXPECT_EQ(trabajo.condicionEmpresa, u"CondPago"_s);
    EXPECT_TRUE(impresion.textos.isEmpty());

    // A pick, another window brought forward and this one again: the window's own settings.
    const auto otra = Abrir(u"factura"_s);
    // The toolbars hold 5 and 1 when ventana comes forward again, yet its second job must still
    // carry its own 4 and 3.
    barras.copias = u"5"_s;
    barras.estilo = 1;
    otra->Activar();
    ventana->Activar();
    ventana->ImprimirConFormato(u"venta"_s);
    ASSERT_EQ(impresion.graficas.size(), 2);
    EXPECT_EQ(impresion.graficas[1].copias, 4);
    EXPECT_EQ(impresion.graficas[1].forma, 3);
}

TEST_F(FrmDocumentosImprimirTest, ElModoTextoImprimeUnaVezEnLaImpresoraDeEseMomento)
{
    const auto ventana = Abrir(u"compra"_s);
    impresion.modoTexto = true;
    barras.copias = u"3"_s;
    barras.impresora = u"Caja"_s;
    // A pick made while the layout printing reads the format.
    impresion.AlImprimir = [this](const TrabajoDocumentoVentana&) {
        barras.impresora = u"/dev/usb/lp0"_s;
    };
    // In text mode one call makes both jobs, the layout one first. The hook runs in between, and
    // three copies still give a single text job.
    ventana->ImprimirConFormato(u"compra"_s);
    ASSERT_EQ(impresion.graficas.size(), 1);
    ASSERT_EQ(impresion.textos.size(), 1);
    // The text job looks up the printer after the layout job has run, so it gets the new pick and
    // not Caja.
    EXPECT_EQ(impresion.textos[0].impresora, u"/dev/usb/lp0"_s);
    EXPECT_EQ(impresion.textos[0].tablaDocumento, u"documentocompra"_s);
    EXPECT_EQ(impresion.textos[0].tablaEmpresa, u"proveedor"_s);
    EXPECT_EQ(impresion.textos[0].condicionEmpresa, u"Cond_pago_proveedor"_s);
}

TEST_F(FrmDocumentosImprimirTest, CadaTipoDaSusTablasFijas)
{
    const struct
    {
        const char* tipo;
        const char* tabla;
        const char* empresa;
    } casos[] = {
        {"cotizacion", "documento", "cliente"},     {"pedido", "documento", "cliente"},
        {"venta", "documentoventa", "cliente"},     {"factura", "documento", "cliente"},
        {"salida", "documento", "cliente"},         {"devolucion", "documento", "cliente"},
        {"credito", "documento", "cliente"},        {"requisicion", "documento", "proveedor"},
        {"fechaentrega", "documento", "proveedor"}, {"compra", "documentocompra", "proveedor"},
        {"entrada", "documento", "proveedor"},      {"rechazo", "documento", "proveedor"},
        {"saldofavor", "documento", "proveedor"},
    };
    // One sale window prints every key, which shows that the tables follow the key passed in and
    // not the window's own type.
    const auto ventana = Abrir(u"venta"_s);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        impresion.graficas.clear();
        ventana->ImprimirConFormato(QString::fromUtf8(caso.tipo));
        ASSERT_EQ(impresion.graficas.size(), 1);
        EXPECT_EQ(impresion.graficas[0].tablaDocumento, QString::fromUtf8(caso.tabla));
        EXPECT_EQ(impresion.graficas[0].tablaEmpresa, QString::fromUtf8(caso.empresa));
    }
    // A key of no type prints nothing.
    impresion.graficas.clear();
    // Table names come from a fixed match on the key, so text that matches no type yields no job
    // instead of a table name made from it.
    ventana->ImprimirConFormato(u"documento; DROP TABLE cliente"_s);
    EXPECT_TRUE(impresion.graficas.isEmpty());
}

TEST_F(FrmDocumentosImprimirTest, LosBotonesDeEstiloYCopiasReleenLasBarras)
{
    Servicio<BarrasImpresion>::Instalar(nullptr);
    FrmPrincipal principal{ImpresorasSistema{}};
    ASSERT_TRUE(ActivarVentana(principal));
    // The unique_ptr gives the window up because it is handed to principal as a child.
    auto* ventana = VentanaDocumentoDePrueba{.tipo = u"venta"_s}.Abrir().release();
    principal.AgregarHija(ventana);
    principal.ActivarHija(ventana);
    ASSERT_EQ(principal.HijaActiva(), ventana);

    principal.PonerCopias(u"6"_s);
    // PonerCopias only changes the caption; the click is what makes the active window read it.
    principal.Toolbar1->findChild<QToolButton*>(u"Copias"_s)->click();
    EXPECT_EQ(ventana->CopiasDocumento, 6);
    principal.PonerCopias(u"2"_s);
    // A style button reads the copies as well, so the count goes from 6 to 2 without a click on
    // the copies button.
    principal.Toolbar1->actions().at(1)->trigger(); // "Nota A"
    EXPECT_EQ(ventana->FormaDocumento, 2);
    EXPECT_EQ(ventana->CopiasDocumento, 2);
}

TEST_F(FrmDocumentosImprimirTest, LasEtiquetasAbrenUnaSolaVentanaVacia)
{
    Servicio<BarrasImpresion>::Instalar(nullptr);
    FrmPrincipal principal{ImpresorasSistema{}};
    ASSERT_TRUE(ActivarVentana(principal));
    int aperturas = 0;
    QString parametro;
    // This opener takes the place of the label window, counting its openings and noting the
    // parameter it finds. It captures locals by reference, so it is removed at the end of the
    // test.
    RegistroVentanas::Registrar(u"FrmCodBarra"_s, [&] {
        ++aperturas;
        parametro = modModulo::ParametroDialogo1;
        auto* etiquetas = new QWidget;
        etiquetas->setWindowTitle(u"Imprimir Códigos de Barras"_s);
        principal.AgregarHija(etiquetas);
    });
    auto* ventana = VentanaDocumentoDePrueba{.tipo = u"venta"_s}.Abrir().release();
    principal.AgregarHija(ventana);
    // The first round opens the label window; the second must find it and bring it forward,
    // leaving the count at 1.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        principal.ActivarHija(ventana);
        ASSERT_EQ(principal.HijaActiva(), ventana);
        // A marker value shows whether the command writes a parameter: the opener must still find
        // it, which means no document was passed on.
        modModulo::ParametroDialogo1 = u"sin tocar"_s;
        principal.Comandos().EjecutarElemento(u"MnuImprCodBar"_s);
        EXPECT_EQ(aperturas, 1);
        EXPECT_NE(principal.HijaActiva(), ventana);
        EXPECT_EQ(principal.HijaActiva()->windowTitle(), u"Imprimir Códigos de Barras"_s);
    }
    EXPECT_EQ(parametro, u"sin tocar"_s);
    EXPECT_EQ(principal.Hijas().size(), 2);
    RegistroVentanas::Quitar(u"FrmCodBarra"_s);
}
