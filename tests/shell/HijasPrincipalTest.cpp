// The frame and its child windows: adding, activating, closing, and what the frame shows of
// the active one.
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "core/modModulo.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/ComandosVentana.h"
#include "shell/FrmPrincipal.h"
#include "shell/PrincipalDePrueba.h"
#include "shell/Tablero.h"
#include "support/ActivarVentana.h"

using namespace Qt::StringLiterals;

namespace {

class HijasPrincipalTest : public PrincipalDePrueba
{ };

// A child that writes its folio into panel 2 while it is being built, as the document window
// and the counter sale do before their opener adds them to the frame.
class HijaConFolio : public QWidget, public ComandosVentana
{
public:
    explicit HijaConFolio(const QString& folio)
    {
        setWindowTitle(folio);
        Folio(folio);
    }
    void Folio(const QString& folio) { modModulo::Principal.PonerPanel(2, folio); }
};

// Closes `hija` with its frame's close box and lets the frame finish.
void CerrarConSuMarco(QWidget* hija)
{
    hija->parentWidget()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST_F(HijasPrincipalTest, UnaHijaQueSeNiegaMantieneElProgramaAbierto)
{
    const QStringList guardada{u"1500"_s, u"1200"_s, u"9000"_s, u"7000"_s};
    GuardarColocacion(guardada);
    FrmPrincipal* ventana = AbrirPorRegistro();
    ASSERT_NE(ventana, nullptr);
    const bool siempre = true;
    bool renuenteCierra = false;
    int preguntasDispuesta = 0;
    int preguntasRenuente = 0;
    ventana->AgregarHija(new HijaDePrueba(siempre, preguntasDispuesta, u"Clientes"_s));
    auto* renuente = new HijaDePrueba(renuenteCierra, preguntasRenuente, u"venta"_s);
    ventana->AgregarHija(renuente);
    ASSERT_EQ(ventana->Hijas().size(), 2);

    EXPECT_FALSE(ventana->close());
    EXPECT_EQ(preguntasDispuesta, 1);
    EXPECT_EQ(preguntasRenuente, 1);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(Abierta(), ventana);
    EXPECT_EQ(ventana->Hijas(), QList<QWidget*>{renuente});
    EXPECT_EQ(ventana->HijaActiva(), renuente);
    EXPECT_EQ(Colocacion(), guardada); // nothing stored while the program stays

    // Once the child lets go, the frame closes and stores its placement.
    renuenteCierra = true;
    const QRect normal = ventana->normalGeometry();
    const QStringList esperada = EnTwips(*ventana, normal);
    ASSERT_TRUE(Cerrar(ventana));
    EXPECT_EQ(preguntasRenuente, 2);
    EXPECT_EQ(Abierta(), nullptr);
    EXPECT_EQ(Colocacion(), esperada);
}

TEST_F(HijasPrincipalTest, MarcoParaLasVentanasHijas)
{
    EXPECT_EQ(Servicio<MarcoPrincipal>::Actual(), nullptr);
    auto ventana = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
    ventana->show();
    MarcoPrincipal* marco = Servicio<MarcoPrincipal>::Actual();
    ASSERT_EQ(marco, static_cast<MarcoPrincipal*>(ventana.get()));
    EXPECT_EQ(marco->HijaActiva(), nullptr);

    const bool cerrar = true;
    int preguntas = 0;
    auto* primera = new HijaDePrueba(cerrar, preguntas, u"Primera"_s);
    auto* segunda = new HijaDePrueba(cerrar, preguntas, u"Segunda"_s);
    marco->AgregarHija(primera);
    marco->AgregarHija(segunda);
    EXPECT_EQ(marco->HijaActiva(), segunda);
    EXPECT_EQ(marco->Hijas(), (QList<QWidget*>{primera, segunda}));
    EXPECT_TRUE(primera->isVisible());
    marco->ActivarHija(primera);
    EXPECT_EQ(marco->HijaActiva(), primera);
    QWidget ajena;
    marco->ActivarHija(&ajena); // not a child: nothing changes
    EXPECT_EQ(marco->HijaActiva(), primera);

    // The window menu lists the open children after its own items.
    QMenu* menuVentana = ventana->Submenu(u"mnuVentana"_s);
    emit menuVentana->aboutToShow();
    QStringList textos;
    for (QAction* accion : menuVentana->actions())
        if (!accion->isSeparator())
            textos.append(accion->text());
    EXPECT_EQ(textos,
              (QStringList{u"&Cascada"_s, u"Mosaico &Horizontal"_s, u"Mosaico &Vertical"_s,
                           QString(), u"&1 Primera"_s, u"&2 Segunda"_s}));
    ventana->Menu(u"mnuVentanaMosaicoVertical"_s)->trigger();
    const QRect area = ventana->MdiArea->viewport()->rect();
    EXPECT_EQ(primera->parentWidget()->geometry().x(), 0);
    EXPECT_EQ(segunda->parentWidget()->geometry().x(), area.width() / 2);
    ventana->Menu(u"mnuVentanaMosaicoHorizontal"_s)->trigger();
    EXPECT_EQ(segunda->parentWidget()->geometry().y(), area.height() / 2);
    EXPECT_EQ(segunda->parentWidget()->geometry().width(), area.width());

    ventana.reset();
    EXPECT_EQ(Servicio<MarcoPrincipal>::Actual(), nullptr);
    EXPECT_EQ(preguntas, 0);
}

TEST_F(HijasPrincipalTest, UnaHijaQueSeCierraSolaDejaElMarco)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    ventana.show();
    const bool cerrar = true;
    int preguntas = 0;
    auto* hija = new HijaDePrueba(cerrar, preguntas);
    ventana.AgregarHija(hija);
    auto* otra = new HijaDePrueba(cerrar, preguntas);
    ventana.AgregarHija(otra);
    otra->parentWidget()->showMinimized(); // a minimised frame hides its child: still open
    ASSERT_TRUE(hija->close());
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(ventana.Hijas(), QList<QWidget*>{otra});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(preguntas, 1); // not asked a second time
    EXPECT_EQ(ventana.Hijas(), QList<QWidget*>{otra});
    otra->parentWidget()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(preguntas, 2);
    EXPECT_TRUE(ventana.Hijas().isEmpty());
    EXPECT_EQ(ventana.HijaActiva(), nullptr);
    int marcosVisibles = 0;
    for (QMdiSubWindow* marco : ventana.MdiArea->subWindowList())
        marcosVisibles += marco->isVisible();
    EXPECT_EQ(marcosVisibles, 0);
}

TEST_F(HijasPrincipalTest, ActivadaConHijaEscribeElUsuario)
{
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Usuario = u"Ana"_s;
    FrmPrincipal ventana(ImpresorasSistema{});
    ventana.show();
    QWidget otra;
    otra.show();
    // Each window becomes active once the platform has it; poll, as activation is queued.
    const auto activar = [&ventana, &otra] {
        for (QWidget* w : {static_cast<QWidget*>(&otra), static_cast<QWidget*>(&ventana)})
            ActivarVentana(*w);
    };
    modModulo::Principal.PonerPanel(4, u"antes"_s);
    activar();
    ASSERT_TRUE(ventana.isActiveWindow());
    EXPECT_EQ(ventana.Paneles[3]->text(), u"antes"_s); // no child: left as it was

    const bool cerrar = true;
    int preguntas = 0;
    ventana.AgregarHija(new HijaDePrueba(cerrar, preguntas));
    activar();
    EXPECT_EQ(modModulo::Principal.Panel(4), u"Ana"_s);
    EXPECT_EQ(ventana.Paneles[3]->text(), u"Ana"_s);
}

TEST_F(HijasPrincipalTest, ElFolioSigueALaHijaActiva)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    ASSERT_TRUE(ActivarVentana(ventana));
    modModulo::RestablecerBarraEstado();
    auto* venta = new HijaConFolio(u"venta:  12"_s);
    ventana.AgregarHija(venta);
    auto* factura = new HijaConFolio(u"factura:  7"_s); // built while the sale is active
    ventana.AgregarHija(factura);
    const auto panel = [&ventana] { return ventana.Paneles[1]->text(); };
    EXPECT_EQ(panel(), u"factura:  7"_s);
    ventana.ActivarHija(venta);
    EXPECT_EQ(panel(), u"venta:  12"_s);
    ventana.ActivarHija(factura);
    EXPECT_EQ(panel(), u"factura:  7"_s);
    // A new folio of the active child is the one it shows from then on.
    factura->Folio(u"factura:  8"_s);
    ventana.ActivarHija(venta);
    ventana.ActivarHija(factura);
    EXPECT_EQ(panel(), u"factura:  8"_s);

    CerrarConSuMarco(factura);
    ASSERT_EQ(ventana.HijaActiva(), venta);
    EXPECT_EQ(panel(), u"venta:  12"_s);
    CerrarConSuMarco(venta);
    ASSERT_TRUE(ventana.Hijas().isEmpty());
    EXPECT_EQ(panel(), QString());
}

TEST_F(HijasPrincipalTest, ElTableroVuelveAlCerrarseLaUltimaHija)
{
    FrmPrincipal ventana(ImpresorasSistema{});
    ASSERT_TRUE(ActivarVentana(ventana));
    ASSERT_TRUE(ventana.ImgMenu->isVisible());
    const bool cerrar = true;
    int preguntas = 0;
    auto* primera = new HijaDePrueba(cerrar, preguntas, u"Primera"_s);
    auto* segunda = new HijaDePrueba(cerrar, preguntas, u"Segunda"_s);
    ventana.AgregarHija(primera);
    ventana.AgregarHija(segunda);
    EXPECT_FALSE(ventana.ImgMenu->isVisible());
    // By its frame's close box, and by "&Cerrar" (Ctrl+S), which asks the child itself.
    CerrarConSuMarco(segunda);
    EXPECT_FALSE(ventana.ImgMenu->isVisible()); // one child is still open
    ventana.Menu(u"MnuCerrar"_s)->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ventana.Hijas().isEmpty());
    EXPECT_EQ(preguntas, 2);
    EXPECT_TRUE(ventana.ImgMenu->isVisible());
    // For a look at it: KORVATEL_CAPTURAS names the folder of the picture.
    if (const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS"); !carpeta.isEmpty()) {
        ventana.resize(1100, 800);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ventana.grab().save(carpeta + u"/tablero-de-vuelta.png"_s));
    }
}

} // namespace
