// The events of the lines grid, the search grid, the entry box and the option pictures, and
// the small commands.
#include "sales/VentasMostradorPrueba.h"

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "core/Registro.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/ActivarVentana.h"
#include "support/DialogosGuionados.h"

// Drives the counter-sale window with simulated keys, mouse events and direct calls, then checks
// the documentoaux rows, the window's widgets and the dialog globals in modModulo. Each test opens
// its own window with Abrir, and those that need lines in the grid load them with ConLineas.
// Dialogs are replaced by lambdas registered under the window name: they record the globals they
// are opened with, and some write an answer back into those same globals. Scale readings are
// queued in lecturas and counted in leidas. Where keyboard focus matters, the window has to be
// activated before keys are sent.
TEST_F(FrmVentasMostradorTest, AsteriscoEnCantidadLeeLaBascula)
{
    const struct
    {
        const char* caso;
        // No value means the scale gave no result and the cell is left alone; an empty string
        // still counts as a reading and is passed on to the cell.
        std::optional<QString> lectura;
        double cantidad; // the line's quantity afterwards
        bool texto;      // the reading went into the cell as its text
    } casos[] = {
        {"una lectura", u"2.5"_s, 2.5, true},
        {"sin resultado", std::nullopt, 1, false},
        {"lectura vacia", u""_s, 1, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The quantity is later looked up by code alone, so a line left by the previous case could
        // answer for this one.
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        const auto ventana = Abrir();
        ConLineas(*ventana, u"3"_s);
        ASSERT_TRUE(ActivarVentana(*ventana));
        ventana->Grilla->setFocus();
        ventana->Grilla->setCurrentIndex(ventana->DataArticulos->index(0, 3));
        // Attached after the lines are loaded, so it counts only errors raised from here on.
        QSignalSpy errores(ventana->DataArticulos, &ModeloLineas::ErrorDatos);
        lecturas = {caso.lectura};
        leidas = 0;
        QTest::keyClick(ventana->Grilla, Qt::Key_Asterisk);
        EXPECT_EQ(leidas, 1);
        // Lets events queued by the key press run before the table and the focus are checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(
            c.ValorEscalar(u"SELECT Cantidad FROM documentoaux WHERE Codigo='A'"_s).toDouble(),
            caso.cantidad);
        if (caso.texto) {
            EXPECT_TRUE(ventana->TxtProducto->hasFocus());
        }
        // An empty reading is handed to the cell, which refuses it as no number.
        EXPECT_EQ(errores.size(), caso.lectura && caso.lectura->isEmpty() ? 1 : 0);
    }
    // In another column "*" is a character.
    c.Ejecutar(u"DELETE FROM documentoaux"_s);
    const auto ventana = Abrir();
    ConLineas(*ventana, u"3"_s);
    ASSERT_TRUE(ActivarVentana(*ventana));
    const QModelIndex precio = ventana->DataArticulos->index(0, 4);
    ventana->Grilla->setFocus();
    ventana->Grilla->setCurrentIndex(precio);
    // With an editor open, the key goes to the line edit inside the cell rather than to the grid
    // itself.
    ventana->Grilla->edit(precio);
    auto* editor = ventana->Grilla->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The loop above left this at 1, so it must return to zero for the check that the scale is not
    // read.
    leidas = 0;
    QTest::keyClick(editor, Qt::Key_Asterisk);
    EXPECT_EQ(leidas, 0);
    EXPECT_TRUE(editor->text().contains(u'*'));
}

// The locks belong to columns but depend on the current row, so each one is read only after the
// current cell has moved. Columns 1, 6 and 3 are checked before any move.
TEST_F(FrmVentasMostradorTest, LosBloqueosSiguenALaLineaYALosPermisos)
{
    const struct
    {
        const char* caso;
        const char* columnaPrecios;
        quint8 modificarDescuentos;
        bool precioProducto;    // lock of Precio on the product line
        bool descuentoProducto; // lock of Descuento on the product line
    } casos[] = {
        {"precios bloqueados y sin descuentos", "1", 0, true, true},
        {"todo permitido", "0", 2, false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        ::Registro().SaveSetting(u"venta"_s, u"ColumnaPrecios"_s,
                                 QString::fromLatin1(caso.columnaPrecios));
        // The setting and the permission are both in place before the window opens, so the result
        // does not depend on when they are read.
        modModulo::UsuarioActual->ModificarDescuentos = caso.modificarDescuentos;
        const auto ventana = Abrir();
        ConLineas(*ventana, u"3"_s);
        ventana->ActualizarDataArticulos();
        ModeloLineas& modelo = *ventana->DataArticulos;
        EXPECT_TRUE(modelo.Bloqueada(1));
        EXPECT_TRUE(modelo.Bloqueada(6));
        EXPECT_FALSE(modelo.Bloqueada(3));
        const auto ir = [&](int fila, int columna) {
            ventana->Grilla->setCurrentIndex(modelo.index(fila, columna));
        };
        // Row 0 is the product "A", row 1 the free line "/".
        ir(1, 2);
        // The same column gives opposite answers: description column 2 is open on the free line
        // and locked on the product line.
        EXPECT_FALSE(modelo.Bloqueada(2));
        ir(0, 2);
        EXPECT_TRUE(modelo.Bloqueada(2));
        ir(1, 4);
        EXPECT_FALSE(modelo.Bloqueada(4));
        EXPECT_FALSE(modelo.Bloqueada(5));
        ir(0, 4);
        // Only the product line follows the case: "1" with 0 locks both columns, "0" with 2 opens
        // both. The free line is open either way.
        EXPECT_EQ(modelo.Bloqueada(4), caso.precioProducto);
        EXPECT_EQ(modelo.Bloqueada(5), caso.descuentoProducto);
    }
}

// Registro called directly only leaves mode 41 behind; it opens the product dialog once a click on
// the picture has made Articulos the active panel.
TEST_F(FrmVentasMostradorTest, RegistroSoloTrasLaImagenDeRegistro)
{
    int abiertas = 0;
    int estadoVisto = -1;
    // Plays the product dialog: it notes the mode it was opened with before overwriting it with
    // its answer, 1 and the code P100. It holds locals by reference, so it must not run after this
    // test ends.
    RegistroVentanas::Registrar(u"FrmAltaProducto"_s, [&] {
        ++abiertas;
        estadoVisto = modModulo::EstadoDialogo;
        modModulo::EstadoDialogo = 1;
        modModulo::ParametroDialogo1 = u"P100"_s;
    });
    const auto ventana = Abrir();
    ventana->Registro();
    EXPECT_EQ(modModulo::EstadoDialogo, 41);
    EXPECT_EQ(abiertas, 0);
    EXPECT_EQ(ventana->capturas, 0);

    QTest::mouseClick(ventana->ImgBotonSobre[1], Qt::LeftButton);
    EXPECT_EQ(ventana->Estado().PanelActivo, u"Articulos"_s);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(estadoVisto, 41);
    EXPECT_EQ(ventana->TxtProducto->text(), u"P100"_s);
    EXPECT_EQ(ventana->capturas, 1);

    // Authorised by a supervisor, whose answer the gate leaves in the dialog mode.
    Sembrar(c,
            {u"INSERT INTO usuario (Usuario, Nombre, ProductoCrear) VALUES ('jefe', 'Jefe', 1)"_s});
    // Without the right to create products, the command has to go through FrmUsuario first. That
    // dialog leaves the mode at 7, yet the product dialog must still see 41, so the mode has to be
    // set again after the authorisation.
    modModulo::UsuarioActual->Producto.Crear = 0;
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] {
        modModulo::EstadoDialogo = 7;
        modModulo::ParametroDialogo1 = u"jefe"_s;
    });
    // Emptied so that the P100 from the first pass cannot satisfy the check below.
    ventana->TxtProducto->clear();
    ventana->Registro();
    EXPECT_EQ(abiertas, 2);
    EXPECT_EQ(estadoVisto, 41);
    EXPECT_EQ(ventana->TxtProducto->text(), u"P100"_s);
    EXPECT_EQ(ventana->capturas, 2);
}

TEST_F(FrmVentasMostradorTest, ComandosDeExistenciasSeriesYPedimentos)
{
    struct Vista
    {
        QString ventana;
        int estado;
        QString p1, p2, p3, p4, p5;
        double valor;
    };
    std::vector<Vista> vistas;
    // The name is captured by value because the list it comes from is gone once the loop ends,
    // while the lambdas run later.
    for (const QString& nombre : {u"FrmModificarExistencias"_s, u"FrmSeries"_s, u"FrmPedimentos"_s})
        RegistroVentanas::Registrar(nombre, [&vistas, nombre] {
            vistas.push_back({nombre, modModulo::EstadoDialogo, modModulo::ParametroDialogo1,
                              modModulo::ParametroDialogo2, modModulo::ParametroDialogo3,
                              modModulo::ParametroDialogo4, modModulo::ParametroDialogo5,
                              modModulo::ValorDialogo});
        });
    const auto ventana = Abrir();
    // Without a current line nothing opens.
    ventana->RegistrarSeries();
    ventana->RegistrarPedimentos();
    EXPECT_TRUE(vistas.empty());

    // The stock command takes its code from the entry box, so it needs no current line in the
    // grid.
    ventana->TxtProducto->setText(u"A"_s);
    ventana->ModificarExistencias();
    ConLineas(*ventana, u"3"_s);
    ventana->Grilla->setCurrentIndex(ventana->DataArticulos->index(0, 3));
    // A leftover value that RegistrarSeries must clear: the series dialog is expected to see an
    // empty fourth parameter.
    modModulo::ParametroDialogo4 = u"antes"_s;
    ventana->RegistrarSeries();
    ventana->RegistrarPedimentos();
    // Stops the test here if a dialog did not open, since the checks below index the vector
    // directly.
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_EQ(vistas[0].ventana, u"FrmModificarExistencias"_s);
    EXPECT_EQ(vistas[0].estado, 42);
    EXPECT_EQ(vistas[0].p1, u"A"_s);
    EXPECT_EQ(vistas[1].ventana, u"FrmSeries"_s);
    EXPECT_EQ(vistas[1].p1, u"A"_s);
    EXPECT_EQ(vistas[1].p2, u"3"_s);
    EXPECT_EQ(vistas[1].p3, u"Tornillo"_s);
    EXPECT_EQ(vistas[1].p4, QString());
    EXPECT_EQ(vistas[1].p5, u"venta"_s);
    EXPECT_DOUBLE_EQ(vistas[1].valor, 1);
    EXPECT_EQ(vistas[2].ventana, u"FrmPedimentos"_s);
    EXPECT_EQ(vistas[2].p1, u"documentoaux"_s);
    EXPECT_EQ(vistas[2].p3, u"3"_s);
    EXPECT_EQ(vistas[2].p4, QString());
}

// BotonResaltado holds the index of the highlighted picture, or 254 when none is.
TEST_F(FrmVentasMostradorTest, LaImagenDeOpcionesSeResaltaYLaVentanaLaApaga)
{
    const auto ventana = Abrir();
    ventana->resize(1000, 700);
    ASSERT_TRUE(ActivarVentana(*ventana));
    EXPECT_EQ(ventana->Estado().BotonResaltado, 254);
    QTest::mouseMove(ventana->ImgBotonArriba[0], QPoint(5, 5));
    // Sent straight to the picture with no button pressed, so the highlight does not depend on the
    // real cursor position.
    QMouseEvent movimiento(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ventana->ImgBotonArriba[0], &movimiento);
    EXPECT_EQ(ventana->Estado().BotonResaltado, 0);
    EXPECT_TRUE(ventana->ImgBotonSobre[0]->isVisible());
    // The highlighted picture must cover the normal one exactly; mapTo turns the latter's origin
    // into window coordinates for the comparison.
    EXPECT_EQ(ventana->ImgBotonSobre[0]->pos(),
              ventana->ImgBotonArriba[0]->mapTo(ventana.get(), QPoint(0, 0)));
    QMouseEvent fuera(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // Delivered to the window itself rather than to a picture, which is what turns the highlight
    // off.
    QApplication::sendEvent(ventana.get(), &fuera);
    EXPECT_EQ(ventana->Estado().BotonResaltado, 254);
    EXPECT_FALSE(ventana->ImgBotonSobre[0]->isVisible());
    // The error line takes the registration picture's place.
    ventana->PonerError(u"No existe"_s);
    // isHidden looks at the widget's own hidden state, not at whether its parents are on screen.
    EXPECT_TRUE(ventana->ImgBotonArriba[1]->isHidden());
    ventana->PonerError(QString());
    EXPECT_FALSE(ventana->ImgBotonArriba[1]->isHidden());
}

TEST_F(FrmVentasMostradorTest, LaBusquedaEntraElCodigoElegido)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    QStandardItemModel resultado(0, 2);
    resultado.setHorizontalHeaderLabels({u"Descripcion"_s, u"Codigo_producto"_s});
    resultado.appendRow({new QStandardItem(u"Clavo"_s), new QStandardItem(u"P7"_s)});
    QTableView& busqueda = *ventana->GrillaBusqueda;
    busqueda.setModel(&resultado);
    // Restores the starting point before each gesture, because a choice moves the focus to the
    // entry box. Clearing that box keeps the P7 of one case from passing the next.
    const auto enLaBusqueda = [&] {
        busqueda.show();
        QCoreApplication::processEvents();
        busqueda.setFocus();
        busqueda.setCurrentIndex(resultado.index(0, 0));
        ventana->TxtProducto->clear();
    };
    const struct
    {
        const char* caso;
        std::function<void()> accion;
        std::optional<QString> lectura;
        // The quantity passed along with the code: 1 unless the scale gives a number, so "0.75"
        // adds 0.75 and an empty reading falls back to 1.
        double cantidad;
    } casos[] = {
        {"enter", [&] { QTest::keyClick(&busqueda, Qt::Key_Return); }, std::nullopt, 1},
        {"doble clic", [&] { Q_EMIT busqueda.doubleClicked(resultado.index(0, 0)); }, std::nullopt,
         1},
        {"asterisco del teclado numerico con peso",
         [&] { QTest::keyClick(&busqueda, Qt::Key_Asterisk, Qt::KeypadModifier); }, u"0.75"_s,
         0.75},
        {"asterisco del teclado numerico sin numero",
         [&] { QTest::keyClick(&busqueda, Qt::Key_Asterisk, Qt::KeypadModifier); }, u""_s, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        enLaBusqueda();
        // Leaves only this case's article in the list, so the size check and index 0 refer to it.
        ventana->agregados.clear();
        lecturas = {caso.lectura};
        caso.accion();
        ASSERT_EQ(ventana->agregados.size(), 1u);
        EXPECT_EQ(ventana->agregados[0].first, u"P7"_s);
        EXPECT_DOUBLE_EQ(ventana->agregados[0].second, caso.cantidad);
        EXPECT_EQ(ventana->TxtProducto->text(), u"P7"_s);
        // The stand-in refuses the article: the focus goes back to the entry box.
        EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    }
    enLaBusqueda();
    QTest::keyClick(&busqueda, Qt::Key_Escape);
    EXPECT_TRUE(busqueda.isHidden());
    EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    // Without rows Enter only gives the focus back.
    QStandardItemModel vacio(0, 2);
    busqueda.setModel(&vacio);
    busqueda.show();
    busqueda.setFocus();
    ventana->agregados.clear();
    QTest::keyClick(&busqueda, Qt::Key_Return);
    EXPECT_TRUE(ventana->agregados.empty());
    EXPECT_TRUE(ventana->TxtProducto->hasFocus());
    // Detaches the local model, which is destroyed before the window because it was declared after
    // it.
    busqueda.setModel(nullptr);
}

TEST_F(FrmVentasMostradorTest, LaCajaDeEntradaCapturaConEnterF4YDobleClic)
{
    const auto ventana = Abrir();
    ASSERT_TRUE(ActivarVentana(*ventana));
    QLineEdit& entrada = *ventana->TxtProducto;
    entrada.setFocus();
    // Lets the focus change take effect before the colours and font of the focused box are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(entrada.palette().color(QPalette::Base), QColor(237, 237, 254));
    EXPECT_EQ(entrada.font().pointSize(), 18);
    EXPECT_TRUE(entrada.font().bold());
    // Masked so that a vertical alignment flag does not affect the comparison.
    EXPECT_EQ(entrada.alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(entrada.toolTip(),
              u"Escribe la \"Cantidad\" despues el simbolo \"*\" y por ultimo el \"Codigo\" "
              "del articulo. Ejem. 3*00153"_s);
    // The capture count is cumulative: Enter, F4 and a double click add one each, and an ordinary
    // digit leaves it at 3.
    QTest::keyClick(&entrada, Qt::Key_Return);
    EXPECT_EQ(ventana->capturas, 1);
    QTest::keyClick(&entrada, Qt::Key_F4);
    EXPECT_EQ(ventana->capturas, 2);
    QTest::mouseDClick(&entrada, Qt::LeftButton);
    EXPECT_EQ(ventana->capturas, 3);
    QTest::keyClick(&entrada, Qt::Key_5);
    EXPECT_EQ(ventana->capturas, 3);
}
