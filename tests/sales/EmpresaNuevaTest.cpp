// A company made from db/base.sql and the upgrade steps alone, with none of the demo's rows:
// its print formats give every document type and print style a line limit, so the document
// window and the counter sale sell from its first start.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/ScriptSql.h"
#include "core/modModulo.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/TiposDocumento.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "sales/FrmVentasMostrador.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

clsPermisosUsuario Cajero()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = 1;
    return usuario;
}

/// Each format's "NoArticulos" values, in the order stored: "tipo | estilo | valores".
std::vector<std::string> Limites(Conexion& c)
{
    return Filas(c,
                 u"SELECT Formulario, Forma, GROUP_CONCAT(Columna ORDER BY No) "
                 "FROM impresion WHERE Sector='Configurar' AND Campo='NoArticulos' "
                 "GROUP BY Formulario, Forma ORDER BY Formulario, Forma"_s);
}

class EmpresaNuevaTest : public ::testing::Test
{
protected:
    /// What a shop types in before its first sale: articles A1 to A20 at 10.00, a customer
    /// and, for the counter sale, the walk-in customer with its condition.
    void Surtir(bool mostrador)
    {
        QString articulos;
        for (int i = 1; i <= 20; ++i)
            articulos += u"%1('A%2', 'Artículo %2', 10, 10, 10, 10, 10, 100, 'Producto', '0', "
                         "'0')"_s.arg(i == 1 ? u""_s : u", "_s, QString::number(i));
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1', 'Uno')"_s,
                 u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
                 "P2_producto, P3_producto, P4_producto, P5_producto, Existencias_producto, "
                 "Categoria_producto, Iva_producto, Ieps_producto) VALUES "_s
                     + articulos});
        if (mostrador)
            Sembrar(c,
                    {u"INSERT INTO condpago (Codigo_cond, Nombre_cond, PrecioVenta) VALUES "
                     "('CONT', 'CONTADO', 5)"_s,
                     u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago) VALUES "
                     "('000', 'Mostrador', 'CONT')"_s});
        CargarDatos();
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Cajero()};
    DialogosGuionados dialogos;
};

} // namespace

TEST_F(EmpresaNuevaTest, CadaTipoYEstiloTieneSuLimiteDeLineas)
{
    // The demo's values: a ticket roll holds 50 lines, a printed note 15; credit notes and
    // credit balances keep the 15 the upgrade gives them in every style.
    std::vector<std::string> esperados;
    for (const TipoDocumento& tipo : TiposDocumento()) {
        if (!tipo.enCaja)
            continue;
        const bool saldo = tipo.clave == u"credito"_s || tipo.clave == u"saldofavor"_s;
        for (int estilo = 1; estilo <= 3; ++estilo)
            esperados.push_back(tipo.clave.toStdString() + " | " + std::to_string(estilo) + " | "
                                + (estilo == 1 && !saldo ? "50" : "15"));
    }
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(Limites(c), esperados);

    // The demo is made on top of such a company (tools/run): still one row a format.
    ErrorBd error;
    ASSERT_TRUE(EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
        << error.Mensaje;
    EXPECT_EQ(Limites(c), esperados);
}

TEST_F(EmpresaNuevaTest, ElMostradorVendeVeinteArticulosEnUnTicket)
{
    Surtir(true);
    FrmVentasMostrador ventana(c);
    ventana.Activar();
    ASSERT_TRUE(ActivarVentana(ventana));
    EXPECT_EQ(ventana.Estado().Impresion, 1);
    EXPECT_EQ(ventana.Estado().MaximoArticulos, 50);
    for (int i = 1; i <= 20; ++i) {
        ventana.TxtProducto->clear();
        QTest::keyClicks(ventana.TxtProducto, u"A"_s + QString::number(i));
        QTest::keyClick(ventana.TxtProducto, Qt::Key_Return);
    }
    EXPECT_TRUE(ventana.EtiError->text().isEmpty()) << ventana.EtiError->text().toStdString();
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux"_s).toInt(), 20);

    // Paid to the peso.
    ventana.PedirFormaPago = []() -> std::optional<DatosFormaPago> {
        DatosFormaPago pago;
        pago.modo = modModulo::EstadoDialogo;
        pago.importes[0] = modModulo::ValorDialogo;
        modModulo::ImportesPago = pago.importes;
        modModulo::ParametroDialogo1 = u"0.00"_s;
        modModulo::EstadoDialogo = 1;
        return pago;
    };
    ventana.MostrarCambio = [] {};
    ventana.Guardar();
    EXPECT_TRUE(dialogos.Vistos().empty());
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, No_Cliente, Total_Documento, Saldo_Documento "
                    "FROM documentoventa"_s),
              std::vector<std::string>{"venta | 000 | 200 | 0"});
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentodescripcion"_s).toInt(), 20);
}

TEST_F(EmpresaNuevaTest, LaNotaDeVentaGuardaQuinceLineas)
{
    Surtir(false);
    // A sale note printed on "Nota A".
    Registro().SaveSetting(u"venta"_s, u"Impresion"_s, u"2"_s);
    const auto v = VentanaDocumentoDePrueba{
        .tipo = u"venta"_s,
        .mostrar = MostrarVentana::Activa,
        .tamano = {
            1000, 700}}.Abrir();
    const int limite = v->MaximoLineas;
    ASSERT_EQ(limite, 15);
    PrepararParaGuardar(*v);
    // Its lines and its limit are the window's own, not the helper's.
    v->Modelo().FolioTabla = u"0"_s;
    v->MaximoLineas = limite;

    for (int i = 1; i <= 16; ++i)
        TeclearCodigo(*v, u"A"_s + QString::number(i));
    // As entry counts the lines already there, one more than the limit gets in...
    EXPECT_EQ(v->DataProductos->Lineas(), 16);
    EXPECT_TRUE(dialogos.Vistos().empty());
    // ...and the next is refused with the window's message.
    dialogos.Responder(Respuesta::Aceptar);
    TeclearCodigo(*v, u"A17"_s);
    EXPECT_EQ(v->DataProductos->Lineas(), 16);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].texto,
              u"El número máximo de productos para esta nota es de: ''15'' productos."_s);
    dialogos.Limpiar();

    // Sixteen lines are not saved.
    dialogos.Responder(Respuesta::Si); // "¿Deseas guardar el documento?"
    dialogos.Responder(Respuesta::Aceptar);
    v->Guardar();
    ASSERT_EQ(dialogos.Vistos().size(), 2u);
    EXPECT_EQ(dialogos.Vistos()[1].texto,
              u"El número máximo de productos para este documento es de: ''15'' productos."_s);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoventa"_s).toInt(), 0);
    dialogos.Limpiar();

    // Fifteen are.
    v->Grilla->setCurrentIndex(v->DataProductos->index(15, 1));
    v->Eliminar();
    ASSERT_EQ(v->DataProductos->Lineas(), 15);
    dialogos.Responder(Respuesta::Si);
    v->Guardar();
    EXPECT_EQ(v->Modelo().DocumentoValido, 1);
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, No_Cliente, Total_Documento "
                    "FROM documentoventa"_s),
              std::vector<std::string>{"venta | C1 | 150"});
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentodescripcion "
                             "WHERE Documento='venta'"_s)
                  .toInt(),
              15);
}
