/*
 * Checks the main window from outside: its stored placement, menus, toolbars, status panels,
 * printer choice and shortcuts. A test first sets the shared state it depends on, such as the
 * station values in modModulo, the window registry or the stored settings, then opens the window
 * through the registry or builds it directly, drives its actions and reads the result back from
 * widgets and settings. That order matters, since a window takes its print style, title and
 * placement from that state when it is built. Placements are stored as twips in text form and
 * compared with pixel geometry through EnPixeles and EnTwips.
 */
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "core/Registro.h"
#include "core/VersionPrograma.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "shell/FrmPrincipal.h"
#include "shell/MenusPrincipal.h"
#include "shell/PrincipalDePrueba.h"
#include "shell/RegistroPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, apart from
// HijasPrincipalTest, which derives from the same base.
class FrmPrincipalTest : public PrincipalDePrueba
{ };

TEST_F(FrmPrincipalTest, PrimeraAperturaMaximizadaConColocacionPorDefecto)
{
    // Goes through the registry, as the program does, so the opener's own work, such as showing
    // the window maximised, is tested too. Tests that only need the built widgets construct
    // FrmPrincipal directly instead.
    FrmPrincipal* ventana = AbrirPorRegistro();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(ventana->isMaximized());
    EXPECT_FALSE(ventana->isModal());
    // The window is maximised, so geometry() would give the full screen size; normalGeometry()
    // gives the placement it returns to when restored.
    EXPECT_EQ(ventana->normalGeometry(), EnPixeles(*ventana, 1000, 1000, 6500, 6500));
    // Runs the event loop while the platform finishes maximising; compared at once, the frame
    // could still have its earlier size.
    QTest::qWait(600);
    // Asks for containment and not equality, because the borders of a maximised frame may reach
    // past the usable screen area.
    EXPECT_TRUE(ventana->frameGeometry().contains(ventana->screen()->availableGeometry()));
    EXPECT_EQ(ventana->Paneles[0]->text(), u"Listo."_s);
    // The title comes from the current connection; TituloSinConexionQuedaElDeDiseno covers the
    // case where there is none.
    EXPECT_EQ(ventana->windowTitle(), u"Sucursal Norte"_s);
    // Opening again shows the same window.
    EXPECT_TRUE(RegistroVentanas::Abrir(u"FrmPrincipal"_s));
    EXPECT_EQ(Abierta(), ventana);
    // Counts the top-level windows because comparing Abierta() alone would miss a second main
    // window that was created but not recorded as the open one.
    int principales = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        principales += qobject_cast<FrmPrincipal*>(w) != nullptr;
    EXPECT_EQ(principales, 1);
}

TEST_F(FrmPrincipalTest, ColocacionGuardadaAlCerrarYRestauradaAlAbrir)
{
    FrmPrincipal* ventana = AbrirPorRegistro();
    ASSERT_NE(ventana, nullptr);
    // Closing maximised stores the placement of the normal state.
    ASSERT_TRUE(Cerrar(ventana));
    EXPECT_EQ(Abierta(), nullptr);
    // Takes the pointer anew after each close, since the window closed before is no longer the
    // open one.
    ventana = AbrirPorRegistro();
    // The twips conversion takes a window as its argument, so the expected rectangle is worked out
    // from the reopened one.
    const QRect porDefecto = EnPixeles(*ventana, 1000, 1000, 6500, 6500);
    EXPECT_EQ(Colocacion(), EnTwips(*ventana, porDefecto));
    EXPECT_EQ(ventana->normalGeometry(), porDefecto);

    // Leaves the maximised state first; a rectangle given to a maximised window would not reliably
    // become its normal placement.
    ventana->showNormal();
    const QRect movida(90, 75, 600, 450);
    ventana->setGeometry(movida);
    // Stops here if the platform adjusted the requested rectangle, as the comparisons below would
    // then fail for a reason unrelated to saving.
    ASSERT_EQ(ventana->geometry(), movida);
    // Worked out before closing, while the window is still there to convert with. At 96 dpi a
    // pixel is 15 twips, so 90, 75, 600, 450 becomes 1350, 1125, 9000, 6750, and the way back to
    // pixels loses nothing.
    const QStringList esperada = EnTwips(*ventana, movida);
    ASSERT_TRUE(Cerrar(ventana));
    EXPECT_EQ(Colocacion(), esperada);
    ventana = AbrirPorRegistro();
    // The window was closed in its normal state and still opens maximised: the four stored numbers
    // carry the rectangle, not the state.
    EXPECT_TRUE(ventana->isMaximized());
    EXPECT_EQ(ventana->normalGeometry(), movida);
}

TEST_F(FrmPrincipalTest, ColocacionIlegibleTomaSuValorPorDefecto)
{
    // Each value falls back on its own. "abc" becomes 1000, "1500" is kept, and the empty text and
    // "7,5" both become 6500, so one bad value does not discard the good one beside it.
    GuardarColocacion({u"abc"_s, u"1500"_s, u""_s, u"7,5"_s});
    // Built without being shown, so it is not maximised and geometry() is already the placement
    // read by the constructor.
    FrmPrincipal ventana(ImpresorasSistema{});
    EXPECT_EQ(ventana.geometry(), EnPixeles(ventana, 1000, 1500, 6500, 6500));
}

TEST_F(FrmPrincipalTest, CerrarMinimizadaConservaLaColocacionGuardada)
{
    const QStringList guardada{u"1500"_s, u"1200"_s, u"9000"_s, u"7000"_s};
    GuardarColocacion(guardada);
    FrmPrincipal* ventana = AbrirPorRegistro();
    ASSERT_NE(ventana, nullptr);
    // Shows that the stored placement was read on opening; otherwise the final check could pass
    // with a window that ignores the setting altogether.
    EXPECT_EQ(ventana->normalGeometry(), EnPixeles(*ventana, 1500, 1200, 9000, 7000));
    ventana->showMinimized();
    ASSERT_TRUE(ventana->isMinimized());
    ASSERT_TRUE(Cerrar(ventana));
    // A minimised window has no useful rectangle to store, so closing it must leave the four
    // earlier values exactly as they were.
    EXPECT_EQ(Colocacion(), guardada);
}

TEST_F(FrmPrincipalTest, SalirTerminaSinPreguntarNiGuardar)
{
    const QStringList guardada{u"1500"_s, u"1200"_s, u"9000"_s, u"7000"_s};
    GuardarColocacion(guardada);
    FrmPrincipal* ventana = AbrirPorRegistro();
    ASSERT_NE(ventana, nullptr);
    // The child would refuse to close if asked. With the counter, this tells an exit that skips
    // the question from one that asks and ignores the answer.
    const bool cerrar = false;
    int preguntas = 0;
    auto* hija = new HijaDePrueba(cerrar, preguntas);
    ventana->AgregarHija(hija);
    ventana->showNormal();
    // Moves the window away from the stored placement, so that a save on exit would change the
    // setting and be noticed.
    ventana->setGeometry(90, 75, 600, 450);
    int terminado = 0;
    // Replaces the step that ends the program with a counter; the test process must survive to
    // check what the exit did.
    ventana->Terminar = [&terminado] { ++terminado; };

    ventana->Menu(u"mnuSalir"_s)->trigger();
    EXPECT_EQ(terminado, 1);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(Colocacion(), guardada);
    // The child is still listed, so the exit neither closed it nor took it out of the frame on the
    // way.
    EXPECT_EQ(ventana->Hijas(), QList<QWidget*>{hija});
}

TEST_F(FrmPrincipalTest, ModoReducidoOcultaSoloPagosYProveedores)
{
    // Two station values are compared: 3 gives the normal menus and 254 the reduced ones. The sets
    // hold names of visible items, so differences show up by name.
    modModulo::Estacion.SegundosConexiones = 3;
    const std::set<QString> normal = Visibles();
    modModulo::Estacion.SegundosConexiones = 254;
    const std::set<QString> reducido = Visibles();

    std::set<QString> faltan;
    for (const QString& nombre : normal)
        if (!reducido.count(nombre))
            faltan.insert(nombre);
    EXPECT_EQ(faltan, (std::set<QString>{u"mnuPagos"_s, u"MnuProveedores"_s}));
    // The other half of the comparison: the reduced menus may lose items but must not show one
    // that the normal menus hide.
    for (const QString& nombre : reducido)
        EXPECT_TRUE(normal.count(nombre)) << nombre;
    // Hidden in the design, in both modes.
    for (const QString& oculto :
         {u"MnuModificar"_s, u"MnuTraspasos"_s, u"MnuDistribucion"_s, u"MnuProduccion"_s,
          u"MnuEdicion"_s, u"MnuCambios"_s, u"MnuConsultaPagos"_s, u"MnuBancos"_s,
          u"MnuGuardarTodos"_s, u"MnuEliminarRepetidos"_s}) {
        SCOPED_TRACE(oculto);
        EXPECT_FALSE(normal.count(oculto));
    }
    // The supplier button of the toolbar stays in the reduced mode.
    FrmPrincipal ventana(ImpresorasSistema{});
    // The station value is still 254 here. QAction::isVisible() is the action's own flag, so the
    // window need not be shown for this check.
    EXPECT_TRUE(ventana.findChild<QAction*>(u"tbProveedores"_s)->isVisible());
}

TEST_F(FrmPrincipalTest, BarraDeMenusYAtajos)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    // Collects the captions in bar order, ampersands included, so a change of order, text or
    // access key fails. Hidden menus are left out, as the user does not see them.
    QStringList barra;
    for (QAction* menu : ventana.menuBar()->actions())
        if (menu->isVisible())
            barra.append(menu->text());
    EXPECT_EQ(barra,
              (QStringList{u"&1 - Actividades"_s, u"&2 - Registros"_s, u"&3 - Ver"_s,
                           u"&4 - Catálogos"_s, u"&5 - Consultas"_s, u"&6 - Almacenes"_s,
                           u"&7 - Herramientas"_s, u"&8 - Ventana"_s, u"&9 - Ayuda"_s}));
    // Every key of the table is one the key system understands, written back the same.
    for (const ElementoMenu& elemento : MenusPrincipal()) {
        // Items without a key have an empty text in the table and nothing to compare.
        if (elemento.atajo.isEmpty())
            continue;
        SCOPED_TRACE(elemento.nombre);
        EXPECT_EQ(ventana.Menu(elemento.nombre)->shortcut().toString(QKeySequence::PortableText),
                  elemento.atajo);
    }
    // "Edicion" only names its keys: Ctrl+C and Ctrl+V stay the child's own.
    EXPECT_TRUE(ventana.Menu(u"MnuCopiar"_s)->shortcut().isEmpty());
    // Having no shortcut must not be achieved by hiding the item; it stays in its menu.
    EXPECT_TRUE(ventana.Menu(u"MnuCopiar"_s)->isVisible());
    // The same caption under two menus names two controls.
    EXPECT_EQ(ventana.Menu(u"MnuConsultas13"_s)->text(), ventana.Menu(u"MnuVenta"_s)->text());
}

TEST_F(FrmPrincipalTest, ElementosSinVentanaRegistradaDeshabilitados)
{
    // Empty openers are enough, since the items depend on the name being registered and nothing is
    // opened here. They are registered before the window is built.
    RegistroVentanas::Registrar(u"FrmClientes"_s, [] {});
    RegistroVentanas::Registrar(u"FrmDocumentos"_s, [] {});
    FrmPrincipal ventana(ImpresorasSistema{});
    // One registered window can serve several items: FrmDocumentos enables MnuVenta, MnuEntradas
    // and tbVentas. MnuProductos stays disabled for lack of a window, while MnuCerrar and mnuSalir
    // need none. MnuNuevo and MnuGuardar are disabled as no child is open to take the command.
    const struct
    {
        const char* nombre;
        bool habilitado;
    } casos[] = {
        {"MnuClientes", true},      {"tbClientes", true},        {"MnuVenta", true},
        {"MnuEntradas", true},      {"tbVentas", true},          {"MnuProductos", false},
        {"tbProductos", false},     {"MnuConsultas13", false},   {"mnuCobros", false},
        {"MnuAbrirCajon", true},    {"MnuMensajeria", false},    {"MnuCerrarSesion", false},
        {"tbCerrarSesion", false},  {"MnuNuevo", false},         {"tbNuevo", false},
        {"MnuGuardar", false},      {"MnuCerrar", true},         {"mnuSalir", true},
        {"mnuAyudaAcercaDe", true}, {"mnuVentanaCascada", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString nombre = QString::fromUtf8(caso.nombre);
        // Menu() gives null for a name that is not a menu item, so toolbar names such as
        // tbClientes are looked up among the window's actions.
        QAction* accion =
            ventana.Menu(nombre) ? ventana.Menu(nombre) : ventana.findChild<QAction*>(nombre);
        ASSERT_NE(accion, nullptr);
        EXPECT_EQ(accion->isEnabled(), caso.habilitado);
    }
}

TEST_F(FrmPrincipalTest, BotonesDeLaBarraDeComandosPorPosicion)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    const QList<QAction*> botones = ventana.tbToolBar->actions();
    // The order is part of what is tested. An empty text stands for a separator, and two in a row,
    // at positions 20 and 21, are two separate separators.
    const char* claves[] = {"Nuevo",
                            "Modificar",
                            "Eliminar",
                            "Guardar",
                            "GuardarImpr",
                            "Cancelar",
                            "",
                            "Importar",
                            "Exportar",
                            "",
                            "Buscar",
                            "",
                            "Productos",
                            "Clientes",
                            "Proveedores",
                            "",
                            "Ventas",
                            "Compras",
                            "Reportes",
                            "",
                            "",
                            "CerrarSesion"};
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(botones.size(), qsizetype(std::size(claves)));
    for (qsizetype i = 0; i < botones.size(); ++i) {
        // Counts from 1 in the message, while the indexes below count from 0: botones[7] is
        // position 8, "Importar".
        SCOPED_TRACE("position " + std::to_string(i + 1));
        const QString clave = QString::fromUtf8(claves[i]);
        EXPECT_EQ(botones[i]->isSeparator(), clave.isEmpty());
        if (!clave.isEmpty()) {
            EXPECT_EQ(botones[i]->data().toString(), clave);
        }
    }
    EXPECT_FALSE(botones[1]->isVisible()); // "Modificar" never shows
    EXPECT_EQ(botones[4]->toolTip(), u"Guardar e Imprimir"_s);
    EXPECT_TRUE(botones[7]->icon().isNull()); // "Importar" has no picture
}

TEST_F(FrmPrincipalTest, EstiloDeImpresionPulsaSuBoton)
{
    // The style is text counted from 0 and the button is a number counted from 1, so "2" presses
    // button 3. Spaces around the number are accepted, as " 2" shows, but "2a" is not read as 2.
    // Empty, non-numeric and out-of-range texts such as "3" or "-1" press button 1.
    const struct
    {
        const char* estilo;
        int pulsado;
    } casos[] = {{"0", 1}, {"1", 2},  {"2", 3}, {" 2", 3}, {"", 1},
                 {"x", 1}, {"2a", 1}, {"3", 1}, {"-1", 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estilo);
        modModulo::Estacion.EstiloImpresion = QString::fromUtf8(caso.estilo);
        // A new window for each case, because the style is read when the window is built.
        FrmPrincipal ventana(ImpresorasSistema{});
        EXPECT_EQ(ventana.EstiloPulsado(), caso.pulsado);
        int pulsados = 0;
        for (QAction* boton : ventana.Toolbar1->actions())
            pulsados += boton->isChecked();
        // Counting the checked buttons makes sure that the fallback cases press one button and do
        // not leave the group empty or with two pressed.
        EXPECT_EQ(pulsados, 1);
    }
}

TEST_F(FrmPrincipalTest, BotonesDeEstiloYCopias)
{
    modModulo::Estacion.EstiloImpresion = u"0"_s;
    FrmPrincipal ventana(ImpresorasSistema{});
    // The way back of the style mapping: a click stores the button number less one, as text, so
    // button 3 stores "2". Ending on "NotaB" again leaves style "2" and button 3, which the checks
    // on the copies below rely on.
    const struct
    {
        const char* boton;
        const char* estilo;
        int pulsado;
    } clics[] = {{"NotaB", "2", 3}, {"NotaA", "1", 2}, {"Ticket", "0", 1}, {"NotaB", "2", 3}};
    for (const auto& clic : clics) {
        SCOPED_TRACE(clic.boton);
        ventana.findChild<QAction*>(QString::fromUtf8(clic.boton))->trigger();
        EXPECT_EQ(modModulo::Estacion.EstiloImpresion, QString::fromUtf8(clic.estilo));
        EXPECT_EQ(ventana.EstiloPulsado(), clic.pulsado);
    }
    auto* copias = ventana.findChild<QToolButton*>(u"Copias"_s);
    ASSERT_NE(copias, nullptr);
    EXPECT_EQ(copias->text(), u"Cop."_s);
    QStringList entradas;
    for (QAction* entrada : copias->menu()->actions())
        entradas.append(entrada->text());
    EXPECT_EQ(entradas, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    // Index 2 is the third entry, "3"; the chosen number becomes the button's caption.
    copias->menu()->actions().at(2)->trigger();
    EXPECT_EQ(ventana.CaptionCopias(), u"3"_s);
    EXPECT_EQ(modModulo::Estacion.EstiloImpresion, u"2"_s); // copies leave the style
    // A click on the copies face leaves the style too.
    copias->click();
    EXPECT_EQ(modModulo::Estacion.EstiloImpresion, u"2"_s);
    EXPECT_EQ(ventana.EstiloPulsado(), 3);
}

TEST_F(FrmPrincipalTest, ImpresoraElegidaSeGuardaSoloSinVentanaHija)
{
    // The first value is the system's current printer and the list holds the installed ones. The
    // menu keeps the list's order, with the current printer not moved to the front.
    FrmPrincipal ventana(ImpresorasSistema{u"Caja"_s, {u"Oficina"_s, u"Caja"_s, u"Bodega"_s}});
    auto* impresora = ventana.findChild<QToolButton*>(u"Impresora"_s);
    ASSERT_NE(impresora, nullptr);
    EXPECT_EQ(ventana.CaptionImpresora(), u"Caja"_s);
    EXPECT_EQ(ventana.ImpresoraActual(), u"Caja"_s);
    QStringList lista;
    for (QAction* entrada : impresora->menu()->actions())
        lista.append(entrada->text());
    EXPECT_EQ(lista, (QStringList{u"Oficina"_s, u"Caja"_s, u"Bodega"_s}));

    impresora->menu()->actions().at(0)->trigger();
    EXPECT_EQ(ventana.CaptionImpresora(), u"Oficina"_s);
    EXPECT_EQ(ventana.ImpresoraActual(), u"Oficina"_s);
    // With no child open, the choice belongs to the frame itself and is stored for the next start.
    EXPECT_EQ(registro.GetSetting(u"Principal"_s, u"Impresora"_s), u"Oficina"_s);

    const bool cerrar = true;
    int preguntas = 0;
    // From here a child is open, so a choice changes the caption and the current printer but must
    // leave the stored one alone.
    ventana.AgregarHija(new HijaDePrueba(cerrar, preguntas));
    impresora->menu()->actions().at(2)->trigger();
    EXPECT_EQ(ventana.CaptionImpresora(), u"Bodega"_s);
    EXPECT_EQ(ventana.ImpresoraActual(), u"Bodega"_s);
    // "Oficina" is the value stored before the child was added; "Bodega" here would mean that a
    // choice made for one child had become the frame's own.
    EXPECT_EQ(registro.GetSetting(u"Principal"_s, u"Impresora"_s), u"Oficina"_s);
}

TEST_F(FrmPrincipalTest, UnaVentanaQueImprimeCargaSusValoresEnLasBarras)
{
    modModulo::Estacion.EstiloImpresion = u"0"_s;
    // Held by pointer so that the test can destroy the window midway and look at what remains
    // registered afterwards.
    auto ventana =
        std::make_unique<FrmPrincipal>(ImpresorasSistema{u"Caja"_s, {u"Oficina"_s, u"Caja"_s}});
    BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual();
    ASSERT_EQ(barras, static_cast<BarrasImpresion*>(ventana.get()));
    // Print jobs find them under the main window's word, and only under it.
    EXPECT_EQ(BarrasImpresion::De(u"Principal"_s), barras);
    // The lookup is case-sensitive and gives null for an unknown word, so a caller has to check
    // the result.
    EXPECT_EQ(BarrasImpresion::De(u"principal"_s), nullptr);
    EXPECT_EQ(BarrasImpresion::De(u"Finanzas"_s), nullptr);

    // Takes the button number, counted from 1, and not the station's text counted from 0: 3 here
    // matches the style "2".
    barras->PonerEstilo(3);
    barras->PonerCopias(u"2"_s);
    barras->PonerImpresora(u"Oficina"_s);
    EXPECT_EQ(barras->Estilo(), 3);
    EXPECT_EQ(barras->Copias(), u"2"_s);
    EXPECT_EQ(ventana->ImpresoraActual(), u"Oficina"_s);
    // A window loading its own values changes neither the station's style nor the stored
    // printer of the frame.
    EXPECT_EQ(modModulo::Estacion.EstiloImpresion, u"0"_s);
    EXPECT_TRUE(registro.GetSetting(u"Principal"_s, u"Impresora"_s).isEmpty());

    // A stored printer since uninstalled is named but not made current; a style out of range
    // leaves the pressed button.
    barras->PonerImpresora(u"Bodega"_s);
    // Button numbers start at 1, so 0 is out of range and button 3 stays pressed.
    barras->PonerEstilo(0);
    EXPECT_EQ(barras->Impresora(), u"Bodega"_s);
    EXPECT_EQ(ventana->ImpresoraActual(), u"Oficina"_s);
    EXPECT_EQ(barras->Estilo(), 3);

    // Destroying the window must withdraw it as the current service; otherwise later callers would
    // get a pointer to a window that is gone.
    ventana.reset();
    EXPECT_EQ(Servicio<BarrasImpresion>::Actual(), nullptr);
    EXPECT_EQ(BarrasImpresion::De(u"Principal"_s), nullptr);
    // The current printer is the program's, not the window's: it outlives it.
    EXPECT_EQ(Impresoras::Actual(), u"Oficina"_s);
}

TEST_F(FrmPrincipalTest, SinImpresorasLaBarraQuedaVacia)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    EXPECT_TRUE(ventana.CaptionImpresora().isEmpty());
    // The menu exists even with no printers, without a placeholder entry that could be chosen by
    // mistake.
    EXPECT_TRUE(ventana.findChild<QToolButton*>(u"Impresora"_s)->menu()->actions().isEmpty());
}

TEST_F(FrmPrincipalTest, PanelesSiguenElEstadoPrincipal)
{
    // The user is set before the window is built, so the empty user panel below shows that
    // building does not copy the name by itself.
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Usuario = u"beto"_s;
    FrmPrincipal ventana(ImpresorasSistema{});
    // Opening writes nothing: the login's reset fills the panels.
    EXPECT_EQ(ventana.Paneles[0]->text(), u"Listo."_s);
    EXPECT_TRUE(ventana.Paneles[3]->text().isEmpty());
    modModulo::RestablecerBarraEstado();
    EXPECT_EQ(ventana.Paneles[3]->text(), u"beto"_s);
    EXPECT_EQ(ventana.Paneles[4]->text(), u"002"_s);

    // Panels are numbered from 1 in the state and from 0 in the window, so panel 2 is Paneles[1].
    // The window must follow each write at once: no events are processed before the checks.
    modModulo::Principal.PonerPanel(2, u"venta:  A1024"_s);
    modModulo::Principal.PonerPanel(1, u"Modificando el Cliente : C01"_s);
    EXPECT_EQ(ventana.Paneles[1]->text(), u"venta:  A1024"_s);
    EXPECT_EQ(ventana.Paneles[0]->text(), u"Modificando el Cliente : C01"_s);
    modModulo::Principal.PonerTitulo(u"Sucursal Sur"_s);
    EXPECT_EQ(ventana.windowTitle(), u"Sucursal Sur"_s);

    for (int panel = 1; panel <= 7; ++panel) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(ventana.Paneles[panel - 1]->toolTip(), EstadoPrincipal::TipPanel(panel));
        EXPECT_EQ(ventana.Paneles[panel - 1]->parentWidget(), ventana.sbStatusBar);
    }
    // Date and time in the Mexican form, whatever the machine's locale.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4}$"_s)
                    .match(ventana.Paneles[5]->text())
                    .hasMatch())
        << ventana.Paneles[5]->text();
    // Left open at the end, unlike the date's pattern, so text may follow the minutes: "9:05" and
    // "12:30 p.m." both match, "9:5" does not.
    EXPECT_TRUE(
        QRegularExpression(u"^\\d{1,2}:\\d\\d"_s).match(ventana.Paneles[6]->text()).hasMatch())
        << ventana.Paneles[6]->text();
}

TEST_F(FrmPrincipalTest, TituloSinConexionQuedaElDeDiseno)
{
    // The index points to no connection; the window must still build and keep its design title.
    modModulo::ConexionActual = 5; // no such record
    FrmPrincipal ventana(ImpresorasSistema{});
    EXPECT_EQ(ventana.windowTitle(), u"Korvatel"_s);
}

TEST_F(FrmPrincipalTest, MenuVerMuestraYOcultaLasBarras)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    // A child widget reports itself visible only while its window is shown, so without this the
    // toolbar and status bar checks would fail whatever the menu did.
    ventana.show();
    QAction* herramientas = ventana.Menu(u"mnuVerBarraHerramientas"_s);
    QAction* estado = ventana.Menu(u"mnuVerBarraEstado"_s);
    EXPECT_TRUE(herramientas->isChecked());
    EXPECT_TRUE(estado->isChecked());

    herramientas->trigger();
    EXPECT_FALSE(herramientas->isChecked());
    EXPECT_FALSE(ventana.tbToolBar->isVisible());
    EXPECT_TRUE(ventana.Toolbar1->isVisible()); // the print toolbars stay
    EXPECT_TRUE(ventana.Toolbar2->isVisible());
    EXPECT_TRUE(ventana.sbStatusBar->isVisible());
    // The second trigger shows that the item is a real toggle, with its check mark and the bar
    // changing together both ways.
    herramientas->trigger();
    EXPECT_TRUE(herramientas->isChecked());
    EXPECT_TRUE(ventana.tbToolBar->isVisible());

    estado->trigger();
    EXPECT_FALSE(estado->isChecked());
    EXPECT_FALSE(ventana.sbStatusBar->isVisible());
    EXPECT_TRUE(ventana.tbToolBar->isVisible());
    estado->trigger();
    EXPECT_TRUE(ventana.sbStatusBar->isVisible());
}

TEST_F(FrmPrincipalTest, TextosDeAyuda)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    // Scripts one answer for each expected dialog, so the modal boxes return without a user, and
    // records what each one showed.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar};
    ventana.Menu(u"mnuAyudaContenido"_s)->trigger();
    ventana.Menu(u"mnuAyudaBusqueda"_s)->trigger();
    ventana.Menu(u"mnuAyudaAcercaDe"_s)->trigger();
    // Has to stop on a wrong count, since the records are indexed below.
    ASSERT_EQ(guion.Vistos().size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guion.Vistos()[i].texto, u"Ayuda por el momento no disponible."_s);
        EXPECT_EQ(guion.Vistos()[i].titulo, u"Sucursal Norte"_s); // the window's title
        EXPECT_EQ(guion.Vistos()[i].icono, Icono::Informacion);
        EXPECT_EQ(guion.Vistos()[i].botones, Botones::Aceptar);
    }
    EXPECT_EQ(guion.Vistos()[2].texto, TextoVersion());
    // The version box carries the design title, unlike the two help messages, which use the title
    // of the current connection.
    EXPECT_EQ(guion.Vistos()[2].titulo, u"Korvatel"_s);
    EXPECT_EQ(guion.Vistos()[2].icono, Icono::Ninguno);
    // Each part is a lone 0 or starts with a digit from 1 to 9: "Version 1.0.12" matches, "Version
    // 1.02.3" does not.
    const QRegularExpression sinCerosIzquierda(
        u"^Version (0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"_s);
    EXPECT_TRUE(sinCerosIzquierda.match(TextoVersion()).hasMatch()) << TextoVersion();
    EXPECT_EQ(TextoVersion(),
              u"Version %1.%2.%3"_s.arg(VersionMayor()).arg(VersionMenor()).arg(VersionRevision()));
}

TEST_F(FrmPrincipalTest, AtajosActivosSoloEnElementosVisiblesYHabilitados)
{
    RegistroVentanas::Registrar(u"FrmDocumentos"_s, [] {});
    RegistroVentanas::Registrar(u"FrmFinanzas"_s, [] {});
    // Rights of their own, so the items open without asking a supervisor.
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Venta.Crear = 1;
    modModulo::UsuarioActual->Cobro.Consultar = 1;
    // Selects the reduced menus, which is what hides mnuPagos in the F3 case.
    modModulo::Estacion.SegundosConexiones = 254;
    FrmPrincipal ventana(ImpresorasSistema{});
    // Shortcuts are matched against the active window. Without activation, the cases that expect 0
    // would pass without proving anything.
    ASSERT_TRUE(ActivarVentana(ventana));
    // The expected count is how often the item's triggered signal fires for one key press. Zero
    // covers different reasons: disabled items such as MnuProductos, hidden ones such as
    // MnuGuardarTodos, and MnuCopiar, which has no shortcut of its own.
    const struct
    {
        const char* tecla;
        const char* elemento;
        int veces;
    } casos[] = {
        {"F6", "MnuVenta", 1},
        {"Ctrl+Shift+F6", "MnuPresentarArticulos", 0}, // no child defines the command
        {"Ctrl+N", "MnuNuevo", 0},
        {"F2", "mnuCobros", 1},
        {"F3", "mnuPagos", 0},         // hidden in the reduced menus
        {"Ctrl+W", "MnuProductos", 0}, // no product catalogue registered
        {"F11", "MnuAsignarVenta", 0},
        {"Ctrl+H", "MnuGuardarTodos", 0},
        {"Ctrl+Q", "MnuChecarAdeudos", 0},
        {"Ctrl+C", "MnuCopiar", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tecla);
        int veces = 0;
        QAction* accion = ventana.Menu(QString::fromUtf8(caso.elemento));
        ASSERT_NE(accion, nullptr);
        // Listens to the action itself, so the count does not depend on what the registered opener
        // does.
        const auto conexion = QObject::connect(accion, &QAction::triggered, [&veces] { ++veces; });
        // Takes the first combination of the sequence, which holds both the key and its modifiers:
        // "Ctrl+N" gives N with Control.
        const QKeyCombination tecla = QKeySequence(QString::fromUtf8(caso.tecla))[0];
        // Sends a real key press and does not call trigger(), which would skip the shortcut
        // matching under test.
        QTest::keyClick(&ventana, tecla.key(), tecla.keyboardModifiers());
        // The connection refers to this round's counter, so it must be cut before the counter goes
        // out of scope.
        QObject::disconnect(conexion);
        EXPECT_EQ(veces, caso.veces);
    }
}

// The window painted, for a look at it: KORVATEL_CAPTURA names the picture's file.
TEST_F(FrmPrincipalTest, CapturaDeLaVentana)
{
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Usuario = u"ADMIN"_s;
    modModulo::Estacion.EstiloImpresion = u"1"_s;
    FrmPrincipal* ventana = AbrirPorRegistro();
    ASSERT_NE(ventana, nullptr);
    // Fills the panels after opening, as the window does not fill them itself; the user would be
    // missing from the picture otherwise.
    modModulo::RestablecerBarraEstado();
    const bool cerrar = true;
    int preguntas = 0;
    auto* hija = new HijaDePrueba(cerrar, preguntas, u"venta"_s);
    ventana->AgregarHija(hija);
    // The child's parent is the MDI frame around it; resizing that sets the size of the whole
    // child window, border included.
    hija->parentWidget()->resize(420, 260);
    QString archivo = qEnvironmentVariable("KORVATEL_CAPTURA");
    if (archivo.isEmpty())
        archivo = CarpetaProgramaDePrueba() + u"/principal.png"_s;
    // Let the maximised placement and the layout settle before the picture.
    QElapsedTimer reloj;
    reloj.start();
    // Processes events for 300 ms in slices of up to 20 ms; a plain sleep would leave the pending
    // resize and paint events unhandled.
    while (reloj.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage imagen = ventana->grab().toImage();
    // An empty image would make the save below fail with a misleading message about the file.
    ASSERT_FALSE(imagen.isNull());
    EXPECT_TRUE(imagen.save(archivo)) << archivo;
}

} // namespace

// The keys a user reads beside the items of the menus, as the menu table of the main window
// gives them: each item shows its own, "Captura de Compra" as its sibling "Venta" does.
TEST_F(FrmPrincipalTest, LosElementosMuestranSuTecla)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    // Includes mnuPagos and MnuProveedores, which the reduced menus hide, so this list holds for
    // the normal menus.
    const struct
    {
        const char* nombre;
        const char* tecla;
    } casos[] = {
        {"MnuVentasMostrador", "Ctrl+F6"},
        {"MnuVenta", "F6"},
        {"MnuFacturar", "F7"},
        {"MnuCompra", "F8"},
        {"mnuCobros", "F2"},
        {"mnuPagos", "F3"},
        {"mnuCortedeCaja", "Ctrl+F2"},
        {"MnuElegirEmpresa", "Ctrl+E"},
        {"MnuCerrar", "Ctrl+S"},
        {"MnuProductos", "Ctrl+W"},
        {"MnuModificarExistencias", "Ctrl+Ins"},
        {"MnuClientes", "Ctrl+J"},
        {"MnuVendedores", "Ctrl+K"},
        {"MnuProveedores", "Ctrl+L"},
        {"MnuAbrirCajon", "Ctrl+F1"},
        {"MnuOpcPrograma", "Ctrl+O"},
        {"MnuMensajeria", "Ctrl+M"},
        {"MnuEjecutarReporte", "Ctrl+R"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QAction* accion = ventana.Menu(QString::fromUtf8(caso.nombre));
        ASSERT_NE(accion, nullptr);
        // Looks at visibility and not at enabling: with no windows registered, items such as
        // MnuProductos are disabled but must still show their key.
        EXPECT_TRUE(accion->isVisible());
        // Compares key sequences, not their text, and parses the expected one in the portable
        // form, so the result does not depend on how the machine's language names the keys.
        EXPECT_EQ(accion->shortcut(),
                  QKeySequence(QString::fromUtf8(caso.tecla), QKeySequence::PortableText));
    }
    // Checks the place as well as the key: MnuCompra must be an entry of this submenu itself,
    // since a lookup by name would also find it elsewhere.
    QMenu* compras = ventana.Submenu(u"MnuCompras"_s);
    ASSERT_NE(compras, nullptr);
    EXPECT_TRUE(compras->actions().contains(ventana.Menu(u"MnuCompra"_s)));
}
