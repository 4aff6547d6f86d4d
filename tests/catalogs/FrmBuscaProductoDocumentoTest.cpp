/*
 * Checks the path from a document's search command to the product dialog and back into the
 * document: the code chosen there must land in the code cell of the line being entered. The
 * command blocks while the dialog is open, so the user's steps are queued on a zero timer before
 * it is called.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/FrmBuscaProducto.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/GrillaLista.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

TEST(FrmBuscaProductoDocumentoTest, LaBusquedaDelDocumentoPoneElProductoEnLaLinea)
{
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    DialogosGuionados dialogos;
    dialogos.PermitirMas();
    // Two products, so that the filter has one to leave out: "pinz" matches Pinza alone.
    Sembrar(c,
            {u"DELETE FROM producto"_s,
             u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
             "Iva_producto, Ieps_producto, P1_producto, P5_producto) VALUES "
             "('M1', '', 'Martillo', '16', '0', 116, 100), "
             "('P2', '', 'Pinza', '16', '0', 50, 60)"_s});
    // Runs after the products are in place, and DecMoneda is set after it so that the load cannot
    // replace the value.
    CargarDatos();
    modModulo::DecMoneda = 2;
    RegistrarVentanasCatalogos();
    const auto ventana = VentanaDocumentoDePrueba{
        .tipo = u"venta"_s,
        .mostrar = MostrarVentana::Activa,
        .tamano = {1000,
                   700}}.Abrir();
    ASSERT_NE(ventana, nullptr);
    ventana->DataProductos->AbrirFilaNueva();
    // The new line is the last row of the model. Its number is kept to check afterwards that the
    // code went to this line and that the grid is still on it.
    const int fila = ventana->DataProductos->rowCount() - 1;
    ventana->Grilla->setFocus();
    // Column 1 of the line is the code cell, the one expected to receive the answer.
    ventana->Grilla->setCurrentIndex(ventana->DataProductos->index(fila, 1));
    ventana->GrillaActiva = 1;

    bool elegido = false;
    // The lambda captures by reference, which works because the test stays inside EjecutarComando
    // while it runs. The second Enter accepts the highlighted row and closes the dialog.
    QTimer::singleShot(0, [&] {
        FrmBuscaProducto* dialogo = FrmBuscaProducto::Abierto();
        ASSERT_NE(dialogo, nullptr);
        ActivarVentana(*dialogo);
        dialogo->Dato[0]->setFocus();
        QTest::keyClicks(dialogo->Dato[0], u"pinz"_s);
        QTest::keyClick(dialogo->Dato[0], Qt::Key_Return); // into the list, Pinza highlighted
        QApplication::processEvents();
        QTest::keyClick(dialogo->Grid->Tabla(), Qt::Key_Return);
        elegido = true;
    });
    ASSERT_TRUE(ventana->EjecutarComando(Comando::Busqueda));
    EXPECT_TRUE(elegido);
    // Gives events queued by the command a few turns to run before the line is checked.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"P2"_s);
    // The code cell of the line holds it, for the line's entry to take up.
    EXPECT_EQ(ventana->DataProductos->data(ventana->DataProductos->index(fila, 1)).toString(),
              u"P2"_s);
    EXPECT_EQ(ventana->Grilla->currentIndex().row(), fila);
}

} // namespace
