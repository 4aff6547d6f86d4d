// The counter-sale window's set-up: its customer, folio, line limit, banners, the keys it
// keeps and its opening from the main menu.
#include "sales/VentasMostradorPrueba.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/ventanas/RegistroVentanas.h"
#include "sales/RegistroVentas.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"
#include "support/ImagenesDePrueba.h"

// With no customer row behind the saved default, activation asks for a code. A cancelled or empty
// answer just closes the window. A valid one is saved as the new default and a fresh window opens
// in place of the old one, which the test has to look for among the top-level windows.
TEST_F(FrmVentasMostradorTest, SinClientePredeterminadoLoPideYEmpiezaDeNuevo)
{
    // The default saved below is 000, so with C1 as the only customer left its lookup finds no
    // row.
    c.Ejecutar(u"DELETE FROM cliente"_s);
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
             "('C1', 'Caja Uno', 'MAY')"_s});
    RegistrarVentanasVentas();
    const struct
    {
        const char* caso;
        // nullopt stands for a cancelled dialog and is kept apart from an empty text, though both
        // must end the same way.
        std::optional<QString> respuesta;
    } casos[] = {
        {"cancelada", std::nullopt},
        {"vacia", u""_s},
        {"un codigo valido", u"C1"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The previous case leaves its adopted set in the table, so the rows are wiped and seeded
        // afresh. Otherwise the count of one row for set 9 would not hold on the second pass.
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        SembrarInterrumpidos();
        ::Registro().SaveSetting(u"venta"_s, u"ClientePredeterminado"_s, u"000"_s);
        // With the count at 1 the window offers the interrupted sale back before it looks at the
        // customer. That is why the script starts with a Si and the code comes second.
        modModulo::DocumentosAbiertos = 1;
        DialogosGuionados guion{Respuesta::Si};
        guion.ResponderEntrada(caso.respuesta);
        auto* venta = new VentaDePrueba(c, std::make_unique<BasculaDePrueba>(lecturas, leidas));
        // The window is held by a raw pointer and deletes itself on closing. The QPointer turns
        // null once that has happened, so it can be tested without touching freed memory.
        venta->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<VentaDePrueba> vigilada(venta);
        venta->show();
        venta->Activar();
        // Entry 0 is the recovery question and entry 1 the customer prompt. The assertion stops
        // the test before the index is used on a shorter list.
        ASSERT_EQ(guion.Vistos().size(), 2u);
        const auto& entrada = guion.Vistos()[1];
        EXPECT_EQ(entrada.tipo, DialogosGuionados::Tipo::Entrada);
        EXPECT_EQ(entrada.titulo, u"Codigo de Cliente para Ventas de Mostrador"_s);
        EXPECT_EQ(entrada.texto,
                  u"Debe indicar el codigo del cliente: ''Ventas de Mostrador''.\r\n"
                  "Si no lo sabe, puede consultarlo en el catalogo de ''Clientes''.\r\n"
                  "Si no existe, debe crearlo en el catalogo de ''Clientes''"_s);
        EXPECT_EQ(entrada.inicial, u"000"_s);
        // A deleteLater is not carried out by ordinary event processing at this level, so the
        // deferred deletions are sent by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vigilada.isNull()) << "the window closes";
        // The adopted set stays for a later opening.
        EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
        FrmVentasMostrador* nueva = nullptr;
        // Nothing returns the replacement window, so it is recognised by its state: visible, and
        // with VentanaIniciada still 0 because it has not been activated.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<FrmVentasMostrador*>(w);
                v && v->Estado().VentanaIniciada == 0 && !v->isHidden())
                nueva = v;
        // The test for nullopt comes first, since reading through an empty optional would be
        // undefined.
        if (!caso.respuesta || caso.respuesta->isEmpty()) {
            EXPECT_EQ(nueva, nullptr);
            EXPECT_EQ(modModulo::DocumentosAbiertos, 1);
            continue;
        }
        ASSERT_NE(nueva, nullptr);
        EXPECT_EQ(::Registro().GetSetting(u"venta"_s, u"ClientePredeterminado"_s), u"C1"_s);
        // This script holds no answers: the new window must find C1 in the settings and ask
        // nothing. It starts on set 0, not on the adopted set 9.
        DialogosGuionados sinPreguntas;
        nueva->Activar();
        EXPECT_TRUE(sinPreguntas.Vistos().empty());
        EXPECT_EQ(nueva->Estado().venta.encabezado.CodigoEmpresa, u"C1"_s);
        EXPECT_EQ(nueva->Estado().FolioTabla(), u"0"_s);
        nueva->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The counter is global, so it is put back for the tests that run after this one.
    modModulo::DocumentosAbiertos = 0;
}

// The customer's row fills the header, while a payment condition that does not exist leaves the
// condition empty, the price level at 0 and the discount at 0. The unknown code NOEXISTE must not
// reach the sale.
TEST_F(FrmVentasMostradorTest, ElClienteTraeSuCondicionNivelYDescuento)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
             "('SIN', 'Sin Condicion', 'NOEXISTE')"_s});
    {
        // This window lives in its own block, so it is gone before the default customer is changed
        // and the second window opens.
        const auto ventana = Abrir();
        const EstadoMostrador& estado = ventana->Estado();
        const EncabezadoDocumento& cliente = estado.venta.encabezado;
        EXPECT_EQ(cliente.CodigoEmpresa, u"000"_s);
        EXPECT_EQ(cliente.nombreEmpresa, u"Mostrador"_s);
        EXPECT_EQ(cliente.domicilio, u"Centro 1"_s);
        EXPECT_EQ(cliente.telefono, u"555"_s);
        EXPECT_EQ(cliente.condicion, u"MAY"_s);
        EXPECT_EQ(cliente.nivelPrecio, 3);
        EXPECT_EQ(cliente.formaPago, u"01"_s);
        EXPECT_EQ(cliente.numeroCuenta, u"1234"_s);
        EXPECT_DOUBLE_EQ(estado.PorcentajeDescuento, 12.5);
    }
    ::Registro().SaveSetting(u"venta"_s, u"ClientePredeterminado"_s, u"SIN"_s);
    const auto ventana = Abrir();
    EXPECT_EQ(ventana->Estado().venta.encabezado.CodigoEmpresa, u"SIN"_s);
    // QString() is null, but Qt compares null and empty strings as equal, so either passes here.
    EXPECT_EQ(ventana->Estado().venta.encabezado.condicion, QString());
    EXPECT_EQ(ventana->Estado().venta.encabezado.nivelPrecio, 0);
    EXPECT_DOUBLE_EQ(ventana->Estado().PorcentajeDescuento, 0);
}

// The next folio is the highest stored one plus one, here 14 + 1 = 15, and the title and the main
// window's panel must agree on it. A folio typed by hand replaces the computed one as it stands.
TEST_F(FrmVentasMostradorTest, TituloYPanelConElFolioYUnSoloNumeroDeControl)
{
    Sembrar(c,
            {u"INSERT INTO documentoventa (Folio_Documento, Nombre_Documento) VALUES "
             "('14', 'venta')"_s});
    const auto ventana = Abrir();
    EXPECT_EQ(ventana->windowTitle(), u"Ventas de Mostrador (Venta : 15)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"FOLIO:  15"_s);
    const QString control = ventana->Estado().Folios->Control;
    EXPECT_FALSE(control.isEmpty());
    // The stored control number is noted after opening. Refreshing the folio three times must
    // change neither it nor the one the window holds, or each redraw of the title would use up a
    // number.
    const QString guardado =
        c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
    for (int i = 0; i < 3; ++i)
        ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->Estado().Folios->Control, control);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
              guardado);
    ventana->Estado().Folios->Manual = u"A-7"_s;
    ventana->NumeroDeFolio();
    EXPECT_EQ(ventana->windowTitle(), u"Ventas de Mostrador (Venta : A-7)"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"FOLIO:  A-7"_s);
}

// The cases share one window and run in order, because a value that cannot be used leaves the
// earlier limit standing. The limit starts at 0, a missing row keeps it, 30 is taken, and then 300
// and -1 fall outside 0 to 255 and leave the 30.
TEST_F(FrmVentasMostradorTest, MaximoArticulosDelFormatoDentroDeUnByte)
{
    const struct
    {
        const char* caso;
        const char* columna; // nullptr: no row
        int esperado;
    } casos[] = {
        {"sin fila", nullptr, 0},
        {"con fila", "30", 30},
        {"fuera de rango", "300", 30},
        {"negativo", "-1", 30},
    };
    // The window opens on formats without limits, so the first case keeps its 0.
    c.Ejecutar(u"DELETE FROM impresion"_s);
    const auto ventana = Abrir();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM impresion"_s);
        if (caso.columna)
            Sembrar(c,
                    {u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) "
                     "VALUES ('venta', 1, 'Configurar', 'NoArticulos', %1)"_s.arg(
                         QString::fromLatin1(caso.columna))});
        ventana->Maximoproductos();
        EXPECT_EQ(ventana->Estado().MaximoArticulos, caso.esperado);
    }
}

// Closing writes the toolbar choices and the sale's own keys to the settings, and the next window
// reads them back.
TEST_F(FrmVentasMostradorTest, AlDescargarGuardaLasClavesDeVenta)
{
    for (int estilo : {1, 2, 3}) {
        SCOPED_TRACE(estilo);
        // The window opens before the toolbar values are set, because opening loads the saved ones
        // over them.
        auto ventana = Abrir();
        barras.estilo = estilo;
        barras.copias = u"2"_s;
        barras.impresora = u"Caja"_s;
        ventana->Estado().ClientePredeterminado = u"000"_s;
        ventana->Estado().TipoDeDescuento = u"Dinero"_s;
        ASSERT_TRUE(ventana->close());
        const ::Registro registro;
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"Impresion"_s), QString::number(estilo));
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"Copias"_s), u"2"_s);
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"Impresora"_s), u"Caja"_s);
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"ClientePredeterminado"_s), u"000"_s);
        EXPECT_EQ(registro.GetSetting(u"venta"_s, u"TipoDeDescuento"_s), u"Dinero"_s);
    }
    // The next window takes them up and puts them on the toolbars.
    barras.estilo = 0;
    // The toolbars are blanked so that what appears after opening can come only from the settings.
    // The style must be 3, the last one the loop saved.
    barras.copias.clear();
    barras.impresora.clear();
    const auto ventana = Abrir();
    EXPECT_EQ(barras.estilo, 3);
    EXPECT_EQ(barras.copias, u"2"_s);
    EXPECT_EQ(barras.impresora, u"Caja"_s);
    EXPECT_EQ(ventana->Estado().TipoDeDescuento, u"Dinero"_s);
}

TEST_F(FrmVentasMostradorTest, LosAnunciosRotanConElReloj)
{
    // Declared before the window, so the folder with the pictures is removed after the window is
    // gone.
    QTemporaryDir carpeta;
    c.Ejecutar(u"DELETE FROM dato WHERE Dato LIKE 'VM%'"_s);
    const QColor colores[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QImage imagen(8, 8, QImage::Format_RGB32);
        imagen.fill(colores[i]);
        const QString ruta = carpeta.filePath(u"banner%1.png"_s.arg(i + 1));
        ASSERT_TRUE(imagen.save(ruta));
        Sembrar(
            c,
            {u"INSERT INTO dato (Dato, Valor) VALUES ('VMImagen%1', '%2')"_s.arg(i + 1).arg(ruta)});
    }
    const auto ventana = Abrir();
    QLabel* banners[] = {ventana->Image1, ventana->Image2, ventana->Image3};
    for (QLabel* banner : banners)
        EXPECT_FALSE(banner->pixmap().isNull());
    EXPECT_TRUE(ventana->Timer1->isActive());
    EXPECT_EQ(ventana->Timer1->interval(), 5000);
    // Gives the number of the single banner shown, 0 when none is, and -1 when two or more are.
    // With banners 1 and 2 both visible, cual goes from 1 to -1 and stays there.
    const auto visible = [&] {
        int cual = 0;
        // isVisibleTo asks whether the banner would show if the window did, so the answer does not
        // depend on the window being on screen.
        for (int i = 0; i < 3; ++i)
            if (banners[i]->isVisibleTo(ventana.get()))
                cual = cual == 0 ? i + 1 : -1;
        return cual;
    };
    // What each tick left shown, read by a slot that runs after the window's own: a busy
    // machine may let several ticks pass between two looks from here.
    std::vector<int> vistos;
    QObject::connect(ventana->Timer1, &QTimer::timeout, ventana.get(),
                     [&] { vistos.push_back(visible()); });
    // The interval is shortened only after the real 5000 ms has been checked, so the test need not
    // wait for full turns.
    ventana->Timer1->setInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(vistos.size() >= 4, 5000);
    // More than four ticks may have run by now. The first four are enough: the first tick shows
    // banner 1, and the fourth wraps round to it.
    vistos.resize(4);
    EXPECT_EQ(vistos, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(FrmVentasMostradorTest, SinClavesDeAnunciosQuedanVaciosYElRelojCorre)
{
    c.Ejecutar(u"DELETE FROM dato WHERE Dato LIKE 'VM%'"_s);
    const auto ventana = Abrir();
    for (QLabel* banner : {ventana->Image1, ventana->Image2, ventana->Image3})
        EXPECT_TRUE(banner->pixmap().isNull());
    EXPECT_TRUE(ventana->Timer1->isActive());
    // Called directly instead of waiting for the clock. The turn goes to banner 1 even though it
    // has no picture.
    ventana->RotarImagenes();
    EXPECT_TRUE(ventana->Image1->isVisibleTo(ventana.get()));
    EXPECT_FALSE(ventana->Image2->isVisibleTo(ventana.get()));
}

// Banners and the logo are paths every station shares: one naming a FIFO, a device or a
// file over the bound leaves its picture empty and the window opens at once.
TEST_F(FrmVentasMostradorTest, UnaImagenQueNoEsUnArchivoNormalNoDetieneLaApertura)
{
    ImagenesDePrueba imagenes;
    // Preparar makes its own fatal checks, which by themselves would end only that function. The
    // wrapper ends the test too.
    ASSERT_NO_FATAL_FAILURE(imagenes.Preparar());
    const struct
    {
        const char* caso;
        QStringList banners;
        QString logo;
        std::vector<bool> vistos; // banners 1 to 3, then the logo
    } casos[] = {
        {"FIFO, dispositivo y demasiado grande",
         {imagenes.tuberia, u"/dev/zero"_s, imagenes.grande},
         imagenes.tuberia,
         {false, false, false, false}},
        {"junto a imágenes normales",
         {imagenes.tuberia, imagenes.normal, imagenes.normal},
         imagenes.normal,
         {false, true, true, true}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM dato WHERE Dato LIKE 'VM%' OR Dato='ImgImpresiones'"_s);
        // Keys are numbered from 1 while the list counts from 0, so banners[0] goes under
        // VMImagen1.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES (?, ?)"_s,
                                   {u"VMImagen%1"_s.arg(i + 1), caso.banners[i]}));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES ('ImgImpresiones', ?)"_s,
                               {caso.logo}));
        CargarDatos();
        QElapsedTimer reloj;
        // Opening a FIFO for reading waits for a writer, and /dev/zero has no end, so reading
        // either path as a picture would hang or run on far past the one-second bound.
        reloj.start();
        const auto ventana = Abrir();
        EXPECT_LT(reloj.elapsed(), 1000);
        EXPECT_EQ(ventana->Estado().VentanaIniciada, 1);
        const std::vector<bool> vistos{
            !ventana->Image1->pixmap().isNull(), !ventana->Image2->pixmap().isNull(),
            !ventana->Image3->pixmap().isNull(), !ventana->ImgMPL->pixmap().isNull()};
        EXPECT_EQ(vistos, caso.vistos);
    }
}

// Through the main window: the menu item counts the window, Ctrl+A in the entry box reaches
// the quick registration, and closing gives the count back.
TEST_F(FrmVentasMostradorTest, DesdeElMenuPrincipal)
{
    Servicio<BarrasImpresion>::Instalar(nullptr);
    RegistrarVentanasVentas();
    int registros = 0;
    // The opener registered under this name only counts its calls, which shows that the shortcut
    // got there without putting up a window.
    RegistroVentanas::Registrar(u"FrmAltaProducto"_s, [&] { ++registros; });
    FrmPrincipal principal(ImpresorasSistema{});
    ASSERT_TRUE(ActivarVentana(principal));
    // The count is compared with its value before the menu is used, so the test does not depend on
    // what earlier tests left.
    const quint16 abiertos = modModulo::DocumentosAbiertos;
    QAction* accion = principal.Menu(u"MnuVentasMostrador"_s);
    ASSERT_NE(accion, nullptr);
    // No answers are scripted, and the last check requires that opening, the shortcut and closing
    // raise no dialog.
    DialogosGuionados guion;
    accion->trigger();
    // The window finishes starting from queued events, so they are run before its state is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(modModulo::DocumentosAbiertos, abiertos + 1);
    auto* venta = qobject_cast<FrmVentasMostrador*>(principal.HijaActiva());
    ASSERT_NE(venta, nullptr);
    EXPECT_EQ(venta->Estado().VentanaIniciada, 1);
    EXPECT_TRUE(venta->parentWidget()->isMaximized());

    // The shortcut is tried with the articles panel active and the focus in the entry box. The
    // focus is asserted first, so a failure there is not mistaken for a lost key.
    venta->Estado().PanelActivo = u"Articulos"_s;
    venta->TxtProducto->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(venta->TxtProducto->hasFocus());
    // Cleared beforehand, so the 41 found afterwards was set by this key press.
    modModulo::EstadoDialogo = 0;
    QTest::keyClick(venta->TxtProducto, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(modModulo::EstadoDialogo, 41);
    EXPECT_EQ(registros, 1);

    QPointer<FrmVentasMostrador> vigilada(venta);
    // The parent widget is what is maximised and closed here, and the sale must be destroyed along
    // with it.
    venta->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(vigilada.isNull());
    EXPECT_EQ(modModulo::DocumentosAbiertos, abiertos);
    EXPECT_TRUE(guion.Vistos().empty());
}
