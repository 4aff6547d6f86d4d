/*
 * Checks how a document window compares its lines with the stock on hand, adjusts them, and opens
 * the stock adjustment window. The fixture seeds three products and a set of three lines, and the
 * tests then run commands or methods on the window and read the outcome from documentoaux, the
 * grid or the dialogs. The column Actualizados, the quantity already applied to stock, decides how
 * much a line still needs, so several tests reset it to 0 before they start.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>

#include "core/CargarDatos.h"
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

clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    return usuario;
}

class VentanaExistenciasTest : public ::testing::Test
{
protected:
    void SetUp() override { Servicio<BarrasImpresion>::Instalar(&barras); }
    void TearDown() override
    {
        // The registered lambda refers to local variables of its test, so it must not remain
        // afterwards. Removing it here also covers a test cut short by a failed ASSERT.
        RegistroVentanas::Quitar(u"FrmModificarExistencias"_s);
        Servicio<BarrasImpresion>::Instalar(nullptr);
    }

    std::unique_ptr<FrmDocumentos> AbrirVenta()
    {
        return VentanaDocumentoDePrueba{.tipo = u"venta"_s}.Abrir();
    }

    /// Set 5: 10 of X (4 in stock, 10 applied), 3 of the service S (none in stock), 2 of Z
    /// (none).
    void ConLineas(FrmDocumentos& ventana)
    {
        Sembrar(c,
                {u"INSERT INTO producto (Codigo_producto,Nombre_producto,Existencias_producto,"
                 "Categoria_producto,Iva_producto,Ieps_producto) VALUES "
                 "('X','X',4,'Producto','0','0'),('S','S',0,'Servicio','0','0'),"
                 "('Z','Z',0,'Producto','0','0')"_s,
                 u"INSERT INTO documentoaux (Codigo,Cantidad,Precio,Importe,Actualizados,"
                 "FolioTabla,DocumentoTabla) VALUES ('X',10,2.5,25,10,5,'venta'),"
                 "('S',3,7,21,0,5,'venta'),('Z',2,1,2,0,5,'venta')"_s});
        // The rows are stored before this point because Leer loads them by folio; FolioTabla is
        // set as well, so that commands working on the window's set find the same lines.
        ventana.Modelo().FolioTabla = u"5"_s;
        ventana.DataProductos->Leer(u"5"_s);
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
    BarrasDePrueba barras;
};

} // namespace

// X is cut from 10 to the 4 in stock and its amount follows: 4 x 2.5 = 10. Z has no stock, so its
// line disappears. S keeps its 3 without any stock, because its category is Servicio.
TEST_F(VentanaExistenciasTest, VerificarExistenciasAjustaLasLineasYLasVuelveALeer)
{
    DialogosGuionados guion;
    const auto ventana = AbrirVenta();
    ConLineas(*ventana);
    // A new document: X holds nothing yet, so 4 are left of its 10.
    Sembrar(c, {u"UPDATE documentoaux SET Actualizados=0"_s});
    // A marker text: if it is still there after the command, the totals were not calculated again.
    ventana->TxtTotales[4]->setText(u"sin calcular"_s);

    ventana->Modelo().DocumentoModificado = 0;
    ASSERT_TRUE(ventana->EjecutarComando(Comando::VerificarExistencias));
    EXPECT_EQ(ventana->Modelo().DocumentoModificado, 1);

    // Multiplying by 1e0 turns the decimal columns into floating point, so they read 4 and 10
    // without trailing zeros.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo,Cantidad*1e0,Importe*1e0 FROM documentoaux "
                    "ORDER BY Numero"_s),
              (std::vector<std::string>{"X | 4 | 10", "S | 3 | 21"}));
    ASSERT_EQ(ventana->DataProductos->Lineas(), 2);
    EXPECT_EQ(ventana->DataProductos->index(0, 3).data(Qt::EditRole).toDouble(), 4);
    EXPECT_NE(ventana->TxtTotales[4]->text(), u"sin calcular"_s);
    EXPECT_TRUE(guion.Vistos().empty());

    // Now it fits: a second run changes nothing and leaves the document unmodified.
    ventana->Modelo().DocumentoModificado = 0;
    ASSERT_TRUE(ventana->EjecutarComando(Comando::VerificarExistencias));
    EXPECT_EQ(ventana->Modelo().DocumentoModificado, 0);
    EXPECT_EQ(ventana->DataProductos->Lineas(), 2);
}

// The lambda takes the place of the window and notes the globals at the moment of opening. Row 1
// of the grid is S. Without a current row the window still opens, and the code passed is empty
// instead of the value left from before.
TEST_F(VentanaExistenciasTest, ModificarExistenciasAbreElAjusteConElCodigoDeLaFilaActual)
{
    DialogosGuionados guion;
    const auto ventana = AbrirVenta();
    ConLineas(*ventana);
    int estado = -1;
    QString codigo = u"sin abrir"_s;
    RegistroVentanas::Registrar(u"FrmModificarExistencias"_s, [&] {
        estado = modModulo::EstadoDialogo;
        codigo = modModulo::ParametroDialogo1;
    });

    ventana->Grilla->setCurrentIndex(ventana->DataProductos->index(1, 2));
    ASSERT_TRUE(ventana->EjecutarComando(Comando::ModificarExistencias));
    EXPECT_EQ(estado, 42);
    EXPECT_EQ(codigo, u"S"_s);

    ventana->Grilla->setCurrentIndex(QModelIndex());
    modModulo::ParametroDialogo1 = u"anterior"_s;
    ASSERT_TRUE(ventana->EjecutarComando(Comando::ModificarExistencias));
    EXPECT_EQ(estado, 42);
    EXPECT_EQ(codigo, QString());
}

TEST_F(VentanaExistenciasTest, LaComprobacionLeeElAjusteYElEstadoDeLaVentana)
{
    Sembrar(c, {u"UPDATE dato SET Valor='1' WHERE Dato='ComprobarExistencias'"_s});
    // Loads the changed setting, so it has to run after the UPDATE and before the check is made.
    CargarDatos();
    DialogosGuionados guion;
    const auto ventana = AbrirVenta();
    ConLineas(*ventana);
    Sembrar(c, {u"UPDATE documentoaux SET Actualizados=0"_s});
    guion.Responder(Respuesta::Aceptar);

    // X needs 10 and has 4. Z is short too, yet a single message appears, so the check ends at the
    // first shortage it meets.
    EXPECT_FALSE(ventana->ComprobarExistenciasDocumento());
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos().front().texto,
              u"Solo hay 4 existencias suficientes para el producto : X"_s);
}

// The conditions are changed one at a time. The quantities are replaced only for a devolucion that
// has a source and no document number; until all three hold, X keeps its 10. The method returns
// true even when it does nothing, so the stored value has to be read after each call.
TEST_F(VentanaExistenciasTest, SoloUnDocumentoNuevoConOrigenTomaLoAplicado)
{
    DialogosGuionados guion;
    const auto ventana = AbrirVenta();
    ConLineas(*ventana);
    const auto aplicados = [&] {
        return c.ValorEscalar(u"SELECT Actualizados FROM documentoaux WHERE Codigo='X'"_s)
            .toDouble();
    };
    ventana->Modelo().TipoDocumento = u"devolucion"_s;
    ASSERT_TRUE(ventana->TomarAplicadosOrigen()); // no source
    EXPECT_EQ(aplicados(), 10);
    ventana->Modelo().origen.DocumentoOrigen = u"venta"_s;
    ventana->Modelo().NoDocumento = u"31"_s;
    ASSERT_TRUE(ventana->TomarAplicadosOrigen()); // a saved document keeps its own
    EXPECT_EQ(aplicados(), 10);
    ventana->Modelo().TipoDocumento = u"factura"_s;
    ventana->Modelo().NoDocumento.clear();
    ASSERT_TRUE(ventana->TomarAplicadosOrigen());
    EXPECT_EQ(aplicados(), 10);
    ventana->Modelo().TipoDocumento = u"devolucion"_s;
    ASSERT_TRUE(ventana->TomarAplicadosOrigen());
    EXPECT_EQ(aplicados(), 0);
}
