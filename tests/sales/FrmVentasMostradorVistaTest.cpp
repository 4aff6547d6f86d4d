// The counter sale as it draws: its lines grid across the window, the change shown over it.
// With KORVATEL_CAPTURAS set the pictures are also kept as PNGs there for a person to look at.
#include "sales/VentasMostradorPrueba.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/Registro.h"
#include "core/salida/FrmCambio.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"

namespace {

void GuardarCaptura(const QImage& imagen, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("KORVATEL_CAPTURAS");
    if (!carpeta.isEmpty()) {
        EXPECT_TRUE(imagen.save(carpeta + u"/"_s + nombre));
    }
}

} // namespace

TEST_F(FrmVentasMostradorTest, LaRejillaDeLineasOcupaElAnchoDeLaVentana)
{
    DialogosGuionados guion;
    const auto ventana = Abrir();
    ventana->resize(1035, 700);
    ASSERT_TRUE(ActivarVentana(*ventana));
    const QString descripciones[] = {
        u"Cable THW calibre 12 color rojo, rollo de 100 metros"_s,
        u"Pinzas de electricista de 8 pulgadas con mango aislado"_s,
        u"Cinta de aislar negra de 19 mm por 20 metros"_s,
        u"Foco LED de 9 W luz blanca, base E27"_s,
        u"Contacto doble polarizado con placa de aluminio"_s,
    };
    QString valores;
    for (int i = 0; i < 5; ++i)
        valores += u"%1('P%2', '%3', %4, %5, 21, 'venta', '%6')"_s.arg(
            i == 0 ? QString() : u", "_s, QString::number(i + 1), descripciones[i],
            QString::number(i + 1), QString::number(12.5 * (i + 1)), modModulo::NombreEquipo());
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, FolioTabla, "
             "DocumentoTabla, ComputadoraTabla) VALUES "_s
             + valores});
    ventana->Estado().FolioTabla() = u"21"_s;
    ventana->ActualizarDataArticulos();
    QApplication::processEvents();

    QTableView& grilla = *ventana->Grilla;
    ASSERT_EQ(ventana->DataArticulos->Lineas(), 5);
    const auto ocupaElAncho = [&grilla] {
        EXPECT_GE(grilla.horizontalHeader()->length(), grilla.viewport()->width() - 1);
        EXPECT_LE(grilla.horizontalHeader()->length(), grilla.viewport()->width() + 1);
    };
    ocupaElAncho();
    // No banner has a picture: the lines take their column too.
    EXPECT_GE(grilla.width(), ventana->width() - 40);
    // Each description whole on its line.
    const int anchoDescripcion = grilla.columnWidth(2);
    for (const QString& descripcion : descripciones)
        EXPECT_LT(grilla.fontMetrics().horizontalAdvance(descripcion), anchoDescripcion - 8)
            << descripcion.toStdString();
    GuardarCaptura(ventana->grab().toImage(), u"FrmVentasMostrador.png"_s);

    // A wider window widens the description; that width is the window's, not one to keep.
    ventana->resize(1300, 700);
    QApplication::processEvents();
    ocupaElAncho();
    EXPECT_GT(grilla.columnWidth(2), anchoDescripcion);
    EXPECT_TRUE(::Registro().GetSetting(u"AnchoCol_venta"_s, u"Col2"_s).isEmpty());
}

// The change after a sale shows whole over the sale, centred on the screen, even when the
// sale's window is wider than the screen.
TEST_F(FrmVentasMostradorTest, ElCambioSeVeEnteroSobreLaVenta)
{
    DialogosGuionados guion;
    const auto ventana = Abrir();
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    ventana->setGeometry(pantalla.left() + 60, pantalla.top() + 60, pantalla.width() + 200,
                         pantalla.height());
    ASSERT_TRUE(ActivarVentana(*ventana));
    ConLineas(*ventana, u"21"_s);
    ventana->ActualizarDataArticulos();
    modModulo::ParametroDialogo1 = u"198"_s;
    bool visto = false;
    QTimer::singleShot(0, [&, ventana = ventana.get()] {
        auto* cambio = qobject_cast<FrmCambio*>(QApplication::activeModalWidget());
        ASSERT_NE(cambio, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(cambio));
        visto = true;
        EXPECT_TRUE(cambio->isWindow());
        EXPECT_EQ(cambio->TextoImporte(), u"$198.00"_s);
        EXPECT_TRUE(pantalla.contains(cambio->frameGeometry()))
            << cambio->frameGeometry().x() << "," << cambio->frameGeometry().y();
        EXPECT_LE((cambio->geometry().center() - pantalla.center()).manhattanLength(), 2);
        ventana->repaint(); // the screen's picture holds what the window last painted
        GuardarCaptura(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                       u"FrmCambio.png"_s);
        cambio->accept();
    });
    FrmCambio::Mostrar();
    EXPECT_TRUE(visto);
}
