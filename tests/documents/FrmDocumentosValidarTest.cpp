/*
 * These tests open a document window over a test database, run ValidarDocumento and read its
 * verdict from Modelo().DocumentoValido, where 1 lets the save go on and 0 refuses it. Lines are
 * seeded straight into documentoaux under FolioTabla 3 and brought into the grid with
 * DataProductos->Leer, so the rows must exist before that call. Dialogs are answered by a
 * DialogosGuionados script, whose Vistos() then tells which message was shown. Print bars,
 * database and session come from one fixture and must be in place before a window is opened.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class ValidarVentanaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service keeps a pointer to a member of the fixture, so TearDown has to clear it
        // before the members are destroyed.
        Servicio<BarrasImpresion>::Instalar(&barras);
        modModulo::DecMoneda = 2;
    }
    void TearDown() override { Servicio<BarrasImpresion>::Instalar(nullptr); }

    // PrepararParaGuardar runs on the window before a test gets it, so a refusal comes from what
    // the test itself changes afterwards.
    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo)
    {
        auto ventana = VentanaDocumentoDePrueba{.tipo = tipo}.Abrir();
        PrepararParaGuardar(*ventana);
        return ventana;
    }

    BarrasDePrueba barras;
    BaseDePrueba bd{VersionActual};
    // This refers to the connection owned by bd, so bd has to stay declared above it; sesion is
    // built from bd as well.
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

} // namespace

TEST_F(ValidarVentanaTest, LaVentanaGuardaElResultadoDeLasRevisiones)
{
    const auto ventana = Abrir(u"venta"_s);
    {
        DialogosGuionados guion{Respuesta::Aceptar};
        // Starting from 1 proves that the 0 below was written by the validation and is not a
        // leftover.
        ventana->Modelo().DocumentoValido = 1;
        ventana->ValidarDocumento();
        EXPECT_EQ(ventana->Modelo().DocumentoValido, 0);
        // The size is asserted first because the next check indexes element 0.
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"No hay Articulos en el documento"_s);
    }
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, FolioTabla, "
             "DocumentoTabla) VALUES ('A', 1, 10, 10, 3, 'venta')"_s});
    ventana->DataProductos->Leer(u"3"_s);
    {
        DialogosGuionados guion;
        ventana->ValidarDocumento();
        EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
    }
    // The condition box left empty: refused.
    ventana->CmbCond->setCurrentIndex(-1);
    DialogosGuionados guion{Respuesta::Aceptar};
    ventana->ValidarDocumento();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 0);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Debes elegir una condición de pago."_s);
}

TEST_F(ValidarVentanaTest, LaFacturaDeUnaLineaLlevaLosTotalesDeSusLineas)
{
    const auto ventana = Abrir(u"factura"_s);
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, Descuentos, Ieps, "
             "Iva, Total, FolioTabla, DocumentoTabla) VALUES "
             "('A', 1, 10, 10, 1, 0, 1.44, 10.44, 3, 'factura'), "
             "('B', 2, 5, 10, 0, 0, 1.6, 11.6, 3, 'factura')"_s});
    ventana->DataProductos->Leer(u"3"_s);
    ventana->Modelo().origen.TablaFoliosFactura = u"x"_s;
    // The script answers yes to the question and then types Varios, which must come back as the
    // description of the merged line.
    DialogosGuionados guion{Respuesta::Si};
    guion.ResponderEntrada(u"Varios"_s);
    ventana->ValidarDocumento();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
    // The two rows become one with their sums: Importe 10 + 10 = 20, Descuentos 1 + 0 = 1, Iva
    // 1.44 + 1.6 = 3.04 and Total 10.44 + 11.6 = 22.04. The code of the merged line is a slash.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo, Descripcion, Importe, Descuentos, Iva, Total "
                    "FROM documentoaux WHERE FolioTabla=3"_s),
              std::vector<std::string>{"/ | Varios | 20.000000 | 1.000000 | 3.040000 | 22.040000"});
    // The grid shows the one line the save will store.
    EXPECT_EQ(ventana->DataProductos->Lineas(), 1);
}

TEST_F(ValidarVentanaTest, LasExistenciasSeRevisanAlFinalYSoloSiSeActualizaElInventario)
{
    Sembrar(c,
            {u"UPDATE dato SET Valor='1' WHERE Dato='ComprobarExistencias'"_s,
             u"INSERT INTO producto (Codigo_producto, Nombre_producto, Existencias_producto) "
             "VALUES ('A', 'A', 3)"_s,
             u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, FolioTabla, "
             "DocumentoTabla) VALUES ('A', 5, 10, 50, 3, 'venta')"_s});
    // The setting has to be changed in dato before it is loaded here, and loaded before the window
    // opens.
    CargarDatos();
    const auto ventana = Abrir(u"venta"_s);
    ventana->DataProductos->Leer(u"3"_s);

    // The line asks for 5 pieces and the product has 3, so with this box ticked the sale must be
    // refused.
    ventana->ChkActualizarInventario->setChecked(true);
    {
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->ValidarDocumento();
        EXPECT_EQ(ventana->Modelo().DocumentoValido, 0);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"Solo hay 3 existencias suficientes para el producto : A"_s);
    }
    // Without moving stock on saving, the shortage does not stop the save.
    ventana->ChkActualizarInventario->setChecked(false);
    DialogosGuionados guion;
    ventana->ValidarDocumento();
    EXPECT_EQ(ventana->Modelo().DocumentoValido, 1);
}
