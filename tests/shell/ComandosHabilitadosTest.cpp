/*
 * Checks when the main window's menu items, toolbar buttons and dashboard pictures are enabled,
 * and that a key whose command cannot run does nothing. An item counts as available either because
 * the active child window has a handler for its command or because a window it opens is
 * registered. The tests therefore steer two inputs: the commands of HijaConComandos children and
 * the names given to RegistroVentanas. They then compare the items with the expected set or send
 * real key presses. Registrations made before the main window is built count at once; later ones
 * need ActualizarComandos. The last test adds a database and a session to check the cash drawer
 * messages.
 */
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/FrmPrincipal.h"
#include "shell/MenusPrincipal.h"
#include "shell/Tablero.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// A child window whose commands a test defines and drops while it is open.
class HijaConComandos : public QWidget, public ComandosVentana
{
public:
    // The commands are defined while the child is still outside the main window, so they are
    // already there when AgregarHija makes it the active child.
    explicit HijaConComandos(const std::vector<Comando>& comandos)
    {
        campo = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(campo);
        for (const Comando comando : comandos)
            Definir(comando);
    }

    void Definir(Comando comando)
    {
        // The handler only counts. It holds `this`, so it must not run after the child is
        // destroyed.
        DefinirComando(comando, [this, comando] { ++veces[comando]; });
    }
    // As the document window's F9 opens the serial capture: a window of another library.
    void DefinirAbriendo(Comando comando, const QString& ventana)
    {
        // Giving a window name ties the command to that window: until the name is registered,
        // Define and EjecutarComando answer false and the count stays untouched.
        DefinirComando(comando, ventana, [this, comando] { ++veces[comando]; });
    }
    void Quitar(Comando comando) { QuitarComando(comando); }

    QLineEdit* campo = nullptr;
    // An entry appears only when a handler first runs, so comparing the whole map also proves that
    // no other command ran.
    std::map<Comando, int> veces;
};

// The record command sent by each item that has one; the toolbar button of some.
struct ItemDeComando
{
    const char* elemento;
    Comando comando;
    int boton; // 0: none
};

// MnuImprCodBar and MnuModificarExistencias can also be enabled by a registered window of their
// own. EsperarHabilitados gives right answers for them only while FrmCodBarra and
// FrmModificarExistencias are unregistered or the command is in the expected set.
const ItemDeComando itemsDeComando[] = {
    {"MnuNuevo", Comando::Nuevo, 1},
    {"MnuEliminar", Comando::Eliminar, 3},
    {"MnuGuardar", Comando::Guardar, 4},
    {"MnuGardarImpr", Comando::GuardarImpr, 5},
    {"MnuCancelar", Comando::Cancelar, 6},
    {"MnuImportarDocumento", Comando::ImportarDocumento, 0},
    {"MnuImportar", Comando::Importar, 8},
    {"MnuExportar", Comando::Exportar, 9},
    {"MnuVerificarExistencias", Comando::VerificarExistencias, 0},
    {"MnuRegistrarSeries", Comando::RegistrarSeries, 0},
    {"MnuRegistrarPedimentos", Comando::RegistrarPedimentos, 0},
    {"MnuBuscar", Comando::Busqueda, 11},
    {"MnuPresentarArticulos", Comando::PresentarArticulos, 0},
    {"MnuRegistro", Comando::Registro, 0},
    {"MnuImprCodBar", Comando::ImprimirEtiquetas, 0},
    {"MnuModificarExistencias", Comando::ModificarExistencias, 0},
    {"MnuCopiar", Comando::Copiado, 0},
    {"MnuPegar", Comando::Pegado, 0},
};

class ComandosHabilitadosTest : public ::testing::Test
{
protected:
    void Mostrar()
    {
        // An ASSERT inside a helper leaves only the helper, so callers check HasFatalFailure()
        // right after this call before they use the window.
        principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
        ASSERT_TRUE(ActivarVentana(*principal));
    }

    HijaConComandos* AgregarHija(const std::vector<Comando>& comandos)
    {
        auto* hija = new HijaConComandos(comandos);
        principal->AgregarHija(hija);
        return hija;
    }

    // Every command item and its button are enabled exactly for the commands in `definidos`.
    void EsperarHabilitados(const std::set<Comando>& definidos)
    {
        // The whole table is walked, not just `definidos`, so an item wrongly left enabled fails
        // as well as one wrongly disabled.
        for (const ItemDeComando& item : itemsDeComando) {
            SCOPED_TRACE(item.elemento);
            const bool esperado = definidos.contains(item.comando);
            QAction* accion = principal->Menu(QString::fromUtf8(item.elemento));
            ASSERT_NE(accion, nullptr);
            EXPECT_EQ(accion->isEnabled(), esperado);
            if (item.boton != 0) {
                EXPECT_EQ(principal->Boton(item.boton)->isEnabled(), esperado);
            }
        }
    }

    void Teclear(const char* teclas)
    {
        // A key sequence can hold several combinations; [0] takes the first, so "Ctrl+F9" becomes
        // F9 with the Control modifier. The press goes to the widget with the focus, as from a
        // keyboard, or to the main window when nothing has it.
        const QKeyCombination tecla = QKeySequence(QString::fromUtf8(teclas))[0];
        QWidget* destino =
            QApplication::focusWidget() ? QApplication::focusWidget() : principal.get();
        QTest::keyClick(destino, tecla.key(), tecla.keyboardModifiers());
    }

    void TearDown() override
    {
        // The window goes first; the deferred deletions are then delivered by hand because no
        // event loop is running here to do it.
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<FrmPrincipal> principal;
};

TEST_F(ComandosHabilitadosTest, ElementoBotonEImagenSiguenAlRegistroDeSuVentana)
{
    // `registrada` marks the windows registered before the main window exists. `imagen` indexes
    // both picture arrays, ImgBotonArriba and ImgBotonSobre.
    const struct
    {
        const char* ventana;
        const char* elemento;
        int boton;  // 0: none
        int imagen; // the dashboard picture running the item
        bool registrada;
    } casos[] = {
        {"FrmClientes", "MnuClientes", 14, 2, true},
        {"FrmDocumentos", "MnuVenta", 17, 8, true},
        {"FrmBuscaDocumento", "MnuConsultas13", 0, 5, true},
        {"FrmProductos", "MnuProductos", 13, 24, false},
        {"FrmReportesEjecucion", "MnuEjecutarReporte", 19, 39, false},
        {"FrmCodBarra", "MnuImprCodBar", 0, 34, false},
        {"FrmOpciones", "MnuOpcPrograma", 0, 35, false},
    };
    for (const auto& caso : casos)
        if (caso.registrada)
            RegistroVentanas::Registrar(QString::fromUtf8(caso.ventana), [] {});
    principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
    const auto revisar = [this](const auto& caso, bool habilitado) {
        SCOPED_TRACE(caso.elemento);
        EXPECT_EQ(principal->Menu(QString::fromUtf8(caso.elemento))->isEnabled(), habilitado);
        if (caso.boton != 0) {
            EXPECT_EQ(principal->Boton(caso.boton)->isEnabled(), habilitado);
        }
        EXPECT_EQ(principal->ImgMenu->ImgBotonArriba[caso.imagen]->isEnabled(), habilitado);
        EXPECT_EQ(principal->ImgMenu->ImgBotonSobre[caso.imagen]->isEnabled(), habilitado);
    };
    for (const auto& caso : casos)
        revisar(caso, caso.registrada);
    // "Salir" runs no item and is always there.
    EXPECT_TRUE(principal->ImgMenu->ImgBotonSobre[41]->isEnabled());

    // A window registered later is enabled at the next update.
    for (const auto& caso : casos)
        RegistroVentanas::Registrar(QString::fromUtf8(caso.ventana), [] {});
    // The loop above also registered the first three names a second time, so this covers a
    // repeated registration too: those items must stay enabled.
    principal->ActualizarComandos();
    for (const auto& caso : casos)
        revisar(caso, true);
}

TEST_F(ComandosHabilitadosTest, UnComandoSeHabilitaSoloMientrasLaHijaActivaLoDefine)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    {
        SCOPED_TRACE("sin hija");
        EsperarHabilitados({});
    }
    // The two sets share no command, so one left over from the previous child would show as an
    // enabled item.
    const std::vector<Comando> deA = {Comando::Guardar, Comando::Busqueda, Comando::Registro,
                                      Comando::VerificarExistencias, Comando::Importar};
    const std::vector<Comando> deB = {Comando::Nuevo, Comando::Exportar, Comando::Copiado};
    HijaConComandos* a = AgregarHija(deA);
    {
        SCOPED_TRACE("A");
        EsperarHabilitados({deA.begin(), deA.end()});
    }
    HijaConComandos* b = AgregarHija(deB);
    {
        SCOPED_TRACE("B");
        EsperarHabilitados({deB.begin(), deB.end()});
    }
    principal->ActivarHija(a);
    {
        SCOPED_TRACE("A otra vez");
        EsperarHabilitados({deA.begin(), deA.end()});
    }
    // The active child's own changes show at once.
    a->Definir(Comando::RegistrarSeries);
    // The expected set is now deA without Importar plus RegistrarSeries, and it must hold without
    // a call to ActualizarComandos.
    a->Quitar(Comando::Importar);
    {
        SCOPED_TRACE("A cambiada");
        EsperarHabilitados({Comando::Guardar, Comando::Busqueda, Comando::Registro,
                            Comando::VerificarExistencias, Comando::RegistrarSeries});
    }
    // Switched off by a catalogue: off whatever the child defines, back on only where defined.
    principal->HabilitarComando(Comando::Guardar, false);
    EXPECT_FALSE(principal->Menu(u"MnuGuardar"_s)->isEnabled());
    EXPECT_FALSE(principal->Boton(4)->isEnabled());
    principal->HabilitarComando(Comando::Guardar, true);
    EXPECT_TRUE(principal->Menu(u"MnuGuardar"_s)->isEnabled());
    EXPECT_TRUE(principal->Boton(4)->isEnabled());
    // Guardar was just switched back on, yet B does not define it, so the item must go grey again
    // with the change of child.
    principal->ActivarHija(b);
    EXPECT_FALSE(principal->Menu(u"MnuGuardar"_s)->isEnabled());
    // Closing the last children leaves no command.
    for (QWidget* hija : {static_cast<QWidget*>(a), static_cast<QWidget*>(b)}) {
        // Ctrl+S closes the active child, so each one is brought to the front first. Pending
        // events are then processed to let the close finish.
        principal->ActivarHija(hija);
        Teclear("Ctrl+S");
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(principal->Hijas().isEmpty());
    {
        SCOPED_TRACE("cerradas");
        EsperarHabilitados({});
    }
}

TEST_F(ComandosHabilitadosTest, LosComandosConVentanaPropiaSeHabilitanPorElla)
{
    RegistroVentanas::Registrar(u"FrmCodBarra"_s, [] {});
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    // The label window opens without a child; the stock dialog is not registered.
    EXPECT_TRUE(principal->Menu(u"MnuImprCodBar"_s)->isEnabled());
    EXPECT_FALSE(principal->Menu(u"MnuModificarExistencias"_s)->isEnabled());
    // Either route is enough: this child enables the stock item although its dialog is not
    // registered, while the label item stays enabled through its window although the child does
    // not define that command.
    AgregarHija({Comando::ModificarExistencias});
    EXPECT_TRUE(principal->Menu(u"MnuImprCodBar"_s)->isEnabled());
    EXPECT_TRUE(principal->Menu(u"MnuModificarExistencias"_s)->isEnabled());
}

TEST_F(ComandosHabilitadosTest, UnComandoQueAbreUnaVentanaSeHabilitaSoloConElla)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    // None of the four windows is registered yet, so each handler given to the child must stay out
    // of reach from the menu, from the key and from a direct EjecutarComando.
    const struct
    {
        Comando comando;
        const char* ventana;
        const char* elemento;
        const char* tecla;
    } casos[] = {
        {Comando::RegistrarSeries, "FrmSeries", "MnuRegistrarSeries", "F9"},
        {Comando::RegistrarPedimentos, "FrmPedimentos", "MnuRegistrarPedimentos", "Ctrl+F9"},
        {Comando::ModificarExistencias, "FrmModificarExistencias", "MnuModificarExistencias",
         "Ctrl+Ins"},
        {Comando::ImprimirEtiquetas, "FrmCodBarra", "MnuImprCodBar", "Ctrl+F5"},
    };
    auto* hija = new HijaConComandos({});
    for (const auto& caso : casos)
        hija->DefinirAbriendo(caso.comando, QString::fromUtf8(caso.ventana));
    principal->AgregarHija(hija);
    hija->campo->setFocus();
    DialogosGuionados guion;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.elemento);
        EXPECT_FALSE(hija->Define(caso.comando));
        EXPECT_FALSE(principal->Menu(QString::fromUtf8(caso.elemento))->isEnabled());
        Teclear(caso.tecla);
        EXPECT_FALSE(hija->EjecutarComando(caso.comando));
    }
    // The refusal is silent: no handler ran and no message box was shown.
    EXPECT_TRUE(hija->veces.empty());
    EXPECT_TRUE(guion.Vistos().empty());

    // The library that builds a window enables the commands by registering it.
    RegistroVentanas::Registrar(u"FrmSeries"_s, [] {});
    // Only two of the four windows are registered; the other two commands serve as controls and
    // must stay disabled after the update.
    RegistroVentanas::Registrar(u"FrmCodBarra"_s, [] {});
    principal->ActualizarComandos();
    EXPECT_TRUE(principal->Menu(u"MnuRegistrarSeries"_s)->isEnabled());
    EXPECT_TRUE(principal->Menu(u"MnuImprCodBar"_s)->isEnabled());
    EXPECT_FALSE(principal->Menu(u"MnuRegistrarPedimentos"_s)->isEnabled());
    EXPECT_FALSE(principal->Menu(u"MnuModificarExistencias"_s)->isEnabled());
    Teclear("F9");
    Teclear("Ctrl+F5");
    EXPECT_EQ(
        hija->veces,
        (std::map<Comando, int>{{Comando::RegistrarSeries, 1}, {Comando::ImprimirEtiquetas, 1}}));
}

TEST_F(ComandosHabilitadosTest, LaTeclaDeUnComandoSinManejadorNoHaceNada)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    // Ctrl+G comes last and is the key of Guardar, the one command the child defines. The seven
    // before it must neither do anything nor stop it from running.
    const char* teclas[] = {"Ctrl+B", "Ctrl+A",        "F9",     "Ctrl+F9",
                            "Ctrl+I", "Ctrl+Shift+F6", "Ctrl+N", "Ctrl+G"};
    {
        SCOPED_TRACE("sin hija");
        for (const char* tecla : teclas)
            Teclear(tecla);
    }
    HijaConComandos* hija = AgregarHija({Comando::Guardar});
    hija->campo->setFocus();
    for (const char* tecla : teclas) {
        SCOPED_TRACE(tecla);
        Teclear(tecla);
    }
    // Only the one command it defines ran.
    EXPECT_EQ(hija->veces, (std::map<Comando, int>{{Comando::Guardar, 1}}));
    EXPECT_TRUE(guion.Vistos().empty());
}

class CajonDelMenuTest : public ComandosHabilitadosTest
{
protected:
    void Impresora(const QString& valor)
    {
        // The old row is deleted before the insert so that a single value remains from case to
        // case, and CargarDatos then reads it into the program's settings.
        Sembrar(bd.ConexionPrueba(),
                {u"DELETE FROM dato WHERE Dato='ImpresoraCajon'"_s,
                 u"INSERT INTO dato (Dato, Valor) VALUES ('ImpresoraCajon', '%1')"_s.arg(valor)});
        CargarDatos();
    }

    // `sesion` is built from `bd`, so this order matters: members are created top down and
    // destroyed in reverse. TearDown has already dropped the main window by then.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
};

TEST_F(CajonDelMenuTest, AbrirCajonDiceEnEspanolPorQueNoPuede)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    // The first two cases carry a nonzero code, so only the port can be at fault; the third has a
    // usable port and code 0, so the message must be about the code.
    const struct
    {
        const char* impresora;
        int codigo;
        QString texto;
    } casos[] = {
        {"", 1, u"No hay un puerto de cajón configurado en este equipo."_s},
        {"../cajon", 1,
         u"El puerto de cajón configurado (../cajon) no es un puerto ni una impresora válidos."_s},
        {"LPT1", 0, u"No hay un código de cajón configurado en este equipo."_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.impresora);
        Impresora(QString::fromUtf8(caso.impresora));
        // Set after Impresora, so that the case's code is in place when the key arrives, whatever
        // the reload did.
        modModulo::Estacion.CodigoCajon = static_cast<quint8>(caso.codigo);
        // The item stays enabled even when the drawer cannot open; the user learns the reason from
        // the message and not from a grey item.
        ASSERT_TRUE(principal->Menu(u"MnuAbrirCajon"_s)->isEnabled());
        DialogosGuionados guion{Respuesta::Aceptar};
        Teclear("Ctrl+F1");
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, caso.texto);
    }
}

} // namespace
