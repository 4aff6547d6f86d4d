#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "shell/FrmPrincipal.h"
#include "shell/Tablero.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// What a stand-in window saw when it was opened.
struct Apertura
{
    QString ventana;
    // These are copies, because modModulo may change again before the test looks at it.
    int estado = 0;
    QString p1, p2;
    QStringList resto; // ParametroDialogo3 to 5
    std::array<double, 3> valores{};
};

// Sent straight to the widget, so neither the real cursor nor what covers the widget has a part in
// it. No button is held, which makes it a plain hover.
void Mover(QWidget* destino, QPoint punto = QPoint(2, 2))
{
    QMouseEvent movimiento(QEvent::MouseMove, QPointF(punto), destino->mapToGlobal(QPointF(punto)),
                           Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &movimiento);
}

// Press and release at the same point. The press reports the left button as held and the release
// reports none, as Qt does for a real click. sendEvent returns after the handlers have run, so a
// test can check the result at once.
void Clic(QWidget* destino)
{
    const QPointF punto(3, 3);
    QMouseEvent presion(QEvent::MouseButtonPress, punto, destino->mapToGlobal(punto),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &presion);
    QMouseEvent suelta(QEvent::MouseButtonRelease, punto, destino->mapToGlobal(punto),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(destino, &suelta);
}

clsPermisosUsuario ConTodosLosDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // Goes through the permission table, so a right added there is granted here too. Tests that
    // need a refusal set single rights back to 0.
    for (const ColumnaPermiso& columna : clsPermisosUsuario::TablaPermisos())
        columna.Valor(usuario) = 1;
    return usuario;
}

class TableroTest : public ::testing::Test
{
protected:
    // Registers a stand-in under `nombre` that records its opening.
    void Registrar(const QString& nombre)
    {
        // The values are read when the window is opened, not when it is registered. The opener
        // keeps `this`, so it may run only while the fixture lives.
        RegistroVentanas::Registrar(nombre, [this, nombre] {
            aperturas.push_back(
                {nombre,
                 modModulo::EstadoDialogo,
                 modModulo::ParametroDialogo1,
                 modModulo::ParametroDialogo2,
                 {modModulo::ParametroDialogo3, modModulo::ParametroDialogo4,
                  modModulo::ParametroDialogo5},
                 {modModulo::ValorDialogo, modModulo::ValorDialogo2, modModulo::ValorDialogo3}});
        });
    }

    // The items' windows must be registered first: an item is enabled by them at building.
    void Abrir(ImpresorasSistema impresoras = {u"Caja"_s, {u"Caja"_s, u"Oficina"_s}})
    {
        principal = std::make_unique<FrmPrincipal>(impresoras);
        // A request to end is counted here, so that the test can check it and go on.
        principal->Terminar = [this] { ++terminado; };
        principal->resize(1100, 800);
        principal->show();
        // Lets the pending show and layout events run before a test reads places and sizes.
        QCoreApplication::processEvents();
        // Owned by the main window: the pointer is good until `principal` is reset, and Abrir sets
        // it anew.
        tablero = principal->ImgMenu;
    }

    // Expected places are given in twips, 1440 to the inch. At 96 dots per inch 15 twips make a
    // pixel, so 1275 become 85. The parameter is a double because some places fall on half twips,
    // such as 3270 - 247.5.
    int X(double twips) const { return TwipsAPixelesX(*principal, twips); }
    int Y(double twips) const { return TwipsAPixelesY(*principal, twips); }

    // Highlights button `i` and clicks its over picture, as the mouse does.
    void Pulsar(int i)
    {
        Mover(tablero->ImgBotonArriba[i]);
        // Without the highlight there is nothing to click: a failure here leaves the helper before
        // the click, and the caller then finds no opening.
        ASSERT_TRUE(tablero->ImgBotonSobre[i]->isVisible());
        Clic(tablero->ImgBotonSobre[i]);
    }

    // Three pixels under the top edge lies above the up pictures and the schemes whose places the
    // first test lists, so the move meets the background.
    void MoverSobreElFondo() { Mover(tablero, QPoint(tablero->width() - 3, 3)); }

    // A point of the client area under the dashboard.
    void MoverSobreElAreaVacia()
    {
        // The point is taken from the bottom edge, because the dashboard starts at the top and is
        // 9765 twips high, 651 pixels at 96 dots per inch.
        QWidget* area = principal->MdiArea->viewport();
        Mover(area, QPoint(5, area->height() - 5));
    }

    void TearDown() override
    {
        // The window goes first and its deferred deletions run next, while the session and the
        // database still exist; those are members and are destroyed after TearDown.
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd, ConTodosLosDerechos()};
    std::vector<Apertura> aperturas;
    std::unique_ptr<FrmPrincipal> principal;
    Tablero* tablero = nullptr;
    int terminado = 0;
};

} // namespace

TEST_F(TableroTest, VisibleAlAbrirConSusImagenesEnSuSitio)
{
    Abrir();
    ASSERT_NE(tablero, nullptr);
    EXPECT_TRUE(tablero->isVisible());
    // It lies directly on the viewport of the MDI area, not inside a child window of that area.
    EXPECT_EQ(tablero->parentWidget(), principal->MdiArea->viewport());
    EXPECT_EQ(tablero->pos(), QPoint(0, 0));
    EXPECT_EQ(tablero->height(), Y(9765));
    // The width is a lower limit, while the height above is exact.
    EXPECT_GE(tablero->width(), X(11400));
    // 254 is what BotonResaltado returns while no button is highlighted.
    EXPECT_EQ(tablero->BotonResaltado(), 254);

    const struct
    {
        // A sample of the buttons, in twips. Each number is converted by itself, so the rounding
        // of a width does not depend on the position.
        int boton, izquierda, arriba, ancho, alto;
    } botones[] = {
        {0, 135, 1275, 1050, 1455},   {4, 6030, 3225, 450, 510},   {9, 5865, 1755, 945, 1215},
        {17, 9810, 1590, 810, 1110},  {23, 7260, 4170, 945, 1110}, {32, 8850, 6900, 450, 495},
        {41, 14340, 6855, 810, 1080},
    };
    for (const auto& b : botones) {
        SCOPED_TRACE(b.boton);
        EXPECT_EQ(tablero->ImgBotonArriba[b.boton]->geometry(),
                  QRect(X(b.izquierda), Y(b.arriba), X(b.ancho), Y(b.alto)));
        EXPECT_TRUE(tablero->ImgBotonArriba[b.boton]->isVisible());
    }
    for (int i = 0; i < BotonesDelTablero; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(tablero->ImgBotonSobre[i]->isVisible());
        // Hidden over pictures wait to the right of the up pictures: button 41 ends at 14340 + 810
        // = 15150 twips, short of 15645.
        EXPECT_GE(tablero->ImgBotonSobre[i]->x(), X(15645));
    }
    const struct
    {
        int esquema, izquierda, arriba, ancho, alto;
    } esquemas[] = {
        {0, 4005, 1650, 2460, 1905}, {1, 8610, 1740, 1875, 1440},  {2, 12165, 1920, 1350, 1035},
        {3, 2880, 2355, 180, 210},   {4, 7575, 2295, 180, 210},    {5, 11325, 2295, 180, 210},
        {6, 5130, 4485, 180, 210},   {7, 2880, 6555, 180, 210},    {8, 7575, 6555, 180, 210},
        {9, 4005, 5520, 2460, 1905}, {10, 8955, 6105, 1350, 1035},
    };
    for (const auto& e : esquemas) {
        SCOPED_TRACE(e.esquema);
        EXPECT_EQ(tablero->ImgEsquema[e.esquema]->geometry(),
                  QRect(X(e.izquierda), Y(e.arriba), X(e.ancho), Y(e.alto)));
    }
}

TEST_F(TableroTest, ResaltadoEnSuSitioYDeUnBotonAOtro)
{
    // Buttons 1 and 2 open the first window and 4 to 6 the second. Unregistered, their items would
    // be disabled and would not highlight.
    Registrar(u"FrmClientes"_s);
    Registrar(u"FrmBuscaDocumento"_s);
    Abrir();
    // Same size: at the up picture's place; small: larger, centred on it.
    const struct
    {
        // The offset is half the size of the up picture. Button 4 measures 450 by 510, so its over
        // picture starts at 6030 - 225 and 3225 - 255.
        int boton;
        double izquierda, arriba;
        int ancho, alto;
    } casos[] = {
        {2, 645, 1635, 1125, 1215},
        {5, 3975 - 225, 3270 - 247.5, 885, 1140},
        {4, 6030 - 225, 3225 - 255, 855, 1095},
        {6, 5025 - 225, 2760 - 247.5, 915, 1125},
        {1, 330, 2610, 1770, 750},
    };
    // The first button has no predecessor whose picture should have gone.
    int anterior = NingunBoton;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton);
        // Straight from the last button onto this one.
        Mover(tablero->ImgBotonArriba[caso.boton]);
        EXPECT_EQ(tablero->BotonResaltado(), caso.boton);
        QWidget* sobre = tablero->ImgBotonSobre[caso.boton];
        EXPECT_TRUE(sobre->isVisible());
        EXPECT_EQ(sobre->geometry(),
                  QRect(X(caso.izquierda), Y(caso.arriba), X(caso.ancho), Y(caso.alto)));
        // The mouse did not cross the background on its way, so the new highlight itself must have
        // put out the last one.
        if (anterior != NingunBoton) {
            EXPECT_FALSE(tablero->ImgBotonSobre[anterior]->isVisible());
        }
        // Over its own over picture, even where that passes beyond the up picture.
        Mover(sobre, QPoint(sobre->width() - 2, sobre->height() - 2));
        EXPECT_EQ(tablero->BotonResaltado(), caso.boton);
        EXPECT_TRUE(sobre->isVisible());
        anterior = caso.boton;
    }
    // Counts over the whole array, to catch a picture left visible on a button that the table does
    // not visit.
    int visibles = 0;
    for (QWidget* sobre : tablero->ImgBotonSobre)
        visibles += sobre->isVisible() ? 1 : 0;
    EXPECT_EQ(visibles, 1);

    MoverSobreElFondo();
    EXPECT_EQ(tablero->BotonResaltado(), 254);
    EXPECT_FALSE(tablero->ImgBotonSobre[anterior]->isVisible());
    EXPECT_TRUE(tablero->isVisible());
}

TEST_F(TableroTest, ElFondoAlineaLaImpresoraGuardada)
{
    // "Caja" and "Oficina" are installed and "Caja" is the default. In the last row the caption
    // already equals the stored name, so nothing is aligned and the current printer stays "Caja",
    // although "Oficina" is installed.
    const struct
    {
        const char* caso;
        const char* guardada; // nullptr: nothing stored
        const char* caption;  // what the printer button shows first
        const char* captionDespues;
        const char* actualDespues;
    } casos[] = {
        {"nothing stored empties the caption", nullptr, "Caja", "", "Caja"},
        {"an installed printer becomes current", "Oficina", "Caja", "Oficina", "Oficina"},
        {"a printer not installed: the caption only", "Remota", "Caja", "Remota", "Caja"},
        {"an equal caption changes nothing", "Oficina", "Oficina", "Oficina", "Caja"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Registro registro;
        // Each case sets or deletes the value, so nothing stored by the case before is left.
        if (caso.guardada)
            registro.SaveSetting(u"Principal"_s, u"Impresora"_s, QString::fromUtf8(caso.guardada));
        else
            registro.DeleteSetting(u"Principal"_s, u"Impresora"_s);
        Abrir();
        // The caption alone, the current printer left as the default.
        principal->Toolbar2->findChild<QToolButton*>(u"Impresora"_s)
            ->setText(QString::fromUtf8(caso.caption));
        // The starting point for `actualDespues`: a change to "Oficina" can then come only from
        // the move below.
        ASSERT_EQ(principal->ImpresoraActual(), u"Caja"_s);
        MoverSobreElFondo();
        EXPECT_EQ(principal->CaptionImpresora(), QString::fromUtf8(caso.captionDespues));
        EXPECT_EQ(principal->ImpresoraActual(), QString::fromUtf8(caso.actualDespues));
        // Destroyed before the next round. The assignment in Abrir builds the new window before it
        // deletes the old one, so two main windows would otherwise be alive together.
        principal.reset();
    }
}

TEST_F(TableroTest, CadaBotonAbreSuElementoConSuModo)
{
    for (const char* ventana :
         {"FrmClientes", "FrmProductos", "FrmProveedores", "FrmVentasMostrador", "FrmDocumentos",
          "FrmBuscaDocumento", "FrmFinanzas", "FrmModificarExistencias", "FrmUsuario",
          "FrmCodBarra", "FrmOpciones", "FrmCorteCaja", "FrmConversar", "FrmReportesEjecucion",
          "RespaldarDatos"})
        Registrar(QString::fromUtf8(ventana));
    Abrir();
    // No row of the table expects 7, so finding it in a window proves that the button left the
    // state alone.
    const int antes = 7; // the dialog state before each click
    const struct
    {
        // An empty parameter means that the window must get an empty text, not that it is left
        // unchecked. Button 4 must pass state 45 and "venta" twice; button 2 passes neither state
        // nor text, so its window sees 7 and two empty texts.
        int boton;
        const char* ventana;
        int estado; // -1: as before
        const char* p1;
        const char* p2;
    } casos[] = {
        {0, "FrmClientes", 101, "", ""},
        {1, "FrmClientes", 103, "", ""},
        {2, "FrmClientes", -1, "", ""},
        {3, "FrmClientes", 102, "", ""},
        {4, "FrmBuscaDocumento", 45, "venta", "venta"},
        {5, "FrmBuscaDocumento", 45, "venta", "venta"},
        {6, "FrmBuscaDocumento", 45, "venta", "venta"},
        {7, "FrmVentasMostrador", -1, "", ""},
        {8, "FrmDocumentos", 101, "venta", ""},
        {9, "FrmDocumentos", 100, "venta", ""},
        {10, "FrmProductos", 102, "", ""},
        {11, "FrmProductos", 103, "", ""},
        {12, "FrmProductos", 101, "", ""},
        {13, "FrmProveedores", 102, "", ""},
        {14, "FrmProveedores", 103, "", ""},
        {15, "FrmProveedores", 101, "", ""},
        {16, "FrmDocumentos", -1, "factura", ""},
        {17, "FrmDocumentos", 102, "factura", ""},
        {18, "FrmBuscaDocumento", 45, "factura", "factura"},
        {19, "FrmBuscaDocumento", 45, "factura", "factura"},
        {20, "FrmFinanzas", 12, "venta", "consulta"},
        {21, "FrmFinanzas", 12, "venta", "consulta"},
        {22, "FrmFinanzas", 12, "venta", ""},
        {23, "FrmModificarExistencias", 100, "", ""},
        {24, "FrmProductos", -1, "", ""},
        {25, "FrmProveedores", -1, "", ""},
        {26, "FrmBuscaDocumento", 45, "compra", "compra"},
        {27, "FrmBuscaDocumento", 45, "compra", "compra"},
        {28, "FrmBuscaDocumento", 45, "compra", "compra"},
        {29, "FrmDocumentos", -1, "compra", ""},
        {30, "FrmFinanzas", 12, "compra", ""},
        {31, "FrmFinanzas", 12, "compra", "consulta"},
        {32, "FrmFinanzas", 12, "compra", "consulta"},
        {33, "FrmUsuario", 12, "", ""},
        {34, "FrmCodBarra", -1, "", ""},
        {35, "FrmOpciones", -1, "", ""},
        {36, "FrmCorteCaja", 12, "", ""},
        // 37, the company switch, is the login's own list of connections.
        {38, "FrmConversar", -1, "", ""},
        {39, "FrmReportesEjecucion", -1, "", ""},
        {40, "RespaldarDatos", -1, "", ""},
    };
    // A marker for both parameters; a window that receives it got a value its button did not set.
    const QString fijo = u"(antes)"_s;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton);
        // The click of the round before hid the dashboard, and its buttons can be used again only
        // after this move. It comes before the values are set, so that they are fresh at the
        // click.
        MoverSobreElAreaVacia();
        ASSERT_TRUE(tablero->isVisible());
        modModulo::EstadoDialogo = antes;
        modModulo::ParametroDialogo1 = modModulo::ParametroDialogo2 = fijo;
        // Emptied in each round, so that the count below covers this click alone.
        aperturas.clear();
        DialogosGuionados guion;
        Pulsar(caso.boton);
        ASSERT_EQ(aperturas.size(), 1u);
        EXPECT_EQ(aperturas[0].ventana, QString::fromUtf8(caso.ventana));
        EXPECT_EQ(aperturas[0].estado, caso.estado == -1 ? antes : caso.estado);
        // What the button does not pass, the window does not get from the last one.
        EXPECT_EQ(aperturas[0].p1, QString::fromUtf8(caso.p1));
        EXPECT_EQ(aperturas[0].p2, QString::fromUtf8(caso.p2));
        EXPECT_FALSE(tablero->isVisible());
        EXPECT_TRUE(guion.Vistos().empty());
    }
    // No button of the table may ask the program to end; that is left to button 41, which has its
    // own test.
    EXPECT_EQ(terminado, 0);
}

// Invoicing picked notes leaves its list table and the last condition in the dialog protocol,
// and a dashboard preset is left behind where the opened window runs nothing with it.
TEST_F(TableroTest, NingunValorDeOtraVentanaLlegaALaQueSeAbre)
{
    for (const char* ventana : {"FrmClientes", "FrmProveedores", "FrmProductos", "FrmCondPago"})
        Registrar(QString::fromUtf8(ventana));
    Abrir();
    // Fills the three numbers and the five texts. The state is not among them, because the loop
    // sets it by itself.
    const auto sobras = [] {
        modModulo::ParametroDialogo1 = u"PRV00"_s;
        modModulo::ParametroDialogo2 = u"foliosfactura_vm_001"_s;
        modModulo::ParametroDialogo3 = modModulo::ParametroDialogo4 = modModulo::ParametroDialogo5 =
            u"venta"_s;
        modModulo::ValorDialogo = 1200;
        modModulo::ValorDialogo2 = 2;
        modModulo::ValorDialogo3 = 1;
    };
    const struct
    {
        // Both ways in are tried, the dashboard button and the menu item, since each must clear
        // the leftovers.
        int boton; // -1: the menu item
        const char* elemento;
        const char* ventana;
        int estado;
    } casos[] = {
        {0, "MnuClientes", "FrmClientes", 101}, // the quick customer registration
        {-1, "MnuCondicionesdepago", "FrmCondPago", 12},
        {15, "MnuProveedores", "FrmProveedores", 101},
        {-1, "MnuProductos", "FrmProductos", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.elemento);
        MoverSobreElAreaVacia();
        sobras();
        // A preset left from before reaches no window it was not given to.
        modModulo::EstadoDialogo = 102;
        aperturas.clear();
        DialogosGuionados guion;
        // trigger() runs the action as choosing it in the menu does.
        if (caso.boton >= 0)
            Pulsar(caso.boton);
        else
            principal->Menu(QString::fromUtf8(caso.elemento))->trigger();
        ASSERT_EQ(aperturas.size(), 1u);
        const Apertura& vista = aperturas[0];
        EXPECT_EQ(vista.ventana, QString::fromUtf8(caso.ventana));
        // The 102 set above must not come through: the window sees 101, 12 or, where the item has
        // no mode, 0.
        EXPECT_EQ(vista.estado, caso.estado);
        EXPECT_EQ(vista.p1, QString());
        EXPECT_EQ(vista.p2, QString());
        EXPECT_EQ(vista.resto, (QStringList{QString(), QString(), QString()}));
        EXPECT_EQ(vista.valores, (std::array<double, 3>{}));
        // Used once: a catalogue activated later finds no preset.
        EXPECT_EQ(modModulo::EstadoDialogo, caso.estado == 101 ? 0 : caso.estado);
        EXPECT_TRUE(guion.Vistos().empty());
    }
}

TEST_F(TableroTest, PermisoRechazadoNoAbreNadaYOcultaElTablero)
{
    // Withdrawn from the user of the running session; the other rights stay granted.
    modModulo::UsuarioActual->Cliente.Consultar = 0;
    // Nobody authorises.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    // The window is registered all the same, so that the item is enabled and the refusal can come
    // from the missing right alone.
    Registrar(u"FrmClientes"_s);
    Abrir();
    {
        // The one answer is for the notice that names the missing right.
        DialogosGuionados guion{Respuesta::Aceptar};
        Pulsar(2);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"ClienteConsultar"_s));
    }
    EXPECT_TRUE(aperturas.empty());
    EXPECT_FALSE(tablero->isVisible());

    // Back at the next move over the empty client area.
    MoverSobreElAreaVacia();
    EXPECT_TRUE(tablero->isVisible());

    // An open child window hides it, whatever the mouse does.
    auto* hija = new QWidget;
    // Adding the child hides the dashboard at once, without a move of the mouse.
    principal->AgregarHija(hija);
    EXPECT_FALSE(tablero->isVisible());
    MoverSobreElAreaVacia();
    EXPECT_FALSE(tablero->isVisible());
    // Not even a direct request followed by a move over its background shows the dashboard while
    // the child window is open.
    tablero->MostrarTablero(true);
    MoverSobreElFondo();
    EXPECT_FALSE(tablero->isVisible());
}

TEST_F(TableroTest, ElementoDeshabilitadoNoCorreNiDejaSuModo)
{
    // No customer catalogue registered: its item and its pictures are disabled.
    Abrir();
    // Both must hold before the mouse acts, or the checks below would prove nothing about a
    // disabled item.
    ASSERT_FALSE(principal->Menu(u"MnuClientes"_s)->isEnabled());
    ASSERT_FALSE(tablero->ImgBotonSobre[0]->isEnabled());
    modModulo::EstadoDialogo = 7;
    DialogosGuionados guion;
    Mover(tablero->ImgBotonArriba[0]);
    EXPECT_EQ(tablero->BotonResaltado(), NingunBoton);
    // The click goes straight to the picture, although no highlight has shown it. The state must
    // still be 7 afterwards, so a button may not write its mode unless its item runs.
    Clic(tablero->ImgBotonSobre[0]);
    EXPECT_EQ(modModulo::EstadoDialogo, 7);
    EXPECT_TRUE(tablero->isVisible());
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(TableroTest, SalirTerminaSinGuardarLaColocacion)
{
    Registrar(u"FrmClientes"_s);
    Abrir();
    DialogosGuionados guion;
    // Button 41 ends the program: it calls Terminar once and opens no window.
    Pulsar(41);
    EXPECT_EQ(terminado, 1);
    EXPECT_TRUE(aperturas.empty());
    EXPECT_TRUE(guion.Vistos().empty());
    // The default text comes back only when nothing is stored under the key, so these two checks
    // show that leaving by this button wrote no placement.
    EXPECT_EQ(Registro().GetSetting(u"Settings"_s, u"MainLeft"_s, u"(nada)"_s), u"(nada)"_s);
    EXPECT_EQ(Registro().GetSetting(u"Settings"_s, u"MainWidth"_s, u"(nada)"_s), u"(nada)"_s);
}

TEST_F(TableroTest, ElModoSobreviveALaAutorizacionDeUnSupervisor)
{
    // The supervisor holds exactly the three rights that the session's user loses below, one for
    // each button of the table.
    ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
        u"INSERT INTO usuario (Usuario, Nombre, ProductoModificar, ClienteConsultar, VentaCrear) "
        "VALUES ('jefe', 'Jefe', 1, 1, 1)"_s));
    modModulo::UsuarioActual->Producto.Modificar = 0;
    modModulo::UsuarioActual->Cliente.Consultar = 0;
    modModulo::UsuarioActual->Venta.Crear = 0;
    // The supervisor "jefe" authorises, leaving his answer in the dialog state.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] {
        modModulo::EstadoDialogo = 1;
        modModulo::ParametroDialogo1 = u"jefe"_s;
    });
    for (const char* ventana : {"FrmModificarExistencias", "FrmClientes", "FrmDocumentos"})
        Registrar(QString::fromUtf8(ventana));
    Abrir();
    const struct
    {
        // Button 9 passes a text as well, so it shows that the first parameter also outlives the
        // supervisor's answer. The other two must get it empty.
        int boton;
        const char* ventana;
        int estado;
        const char* p1;
    } casos[] = {
        {23, "FrmModificarExistencias", 100, ""},
        {0, "FrmClientes", 101, ""},
        {9, "FrmDocumentos", 100, "venta"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton);
        MoverSobreElAreaVacia();
        // Neither this 7 nor the supervisor's 1 may reach the window: button 23 must still deliver
        // 100.
        modModulo::EstadoDialogo = 7;
        modModulo::ParametroDialogo1.clear();
        aperturas.clear();
        DialogosGuionados guion;
        Pulsar(caso.boton);
        // The authorisation window keeps no record of its opening, so the one entry is the window
        // that the button asked for.
        ASSERT_EQ(aperturas.size(), 1u);
        EXPECT_EQ(aperturas[0].ventana, QString::fromUtf8(caso.ventana));
        EXPECT_EQ(aperturas[0].estado, caso.estado);
        EXPECT_EQ(aperturas[0].p1, QString::fromUtf8(caso.p1)); // not the supervisor's name
        EXPECT_TRUE(guion.Vistos().empty());
    }
}
