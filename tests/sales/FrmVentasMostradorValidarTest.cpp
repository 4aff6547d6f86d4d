/*
 * Checks ValidarVenta by starting from a sale that passes, spoiling one thing at a time and
 * comparing the result and the texts shown. The fixture opens a window on set 5, and its helpers
 * change the sale's lines, the customer's open notes, the settings and the user's rights. Validar
 * scripts the answers, runs the check and keeps the dialogs, so that a case can also look at their
 * title, buttons or default answer. Rows, rights and window state last through a test, so each
 * step builds on what the earlier ones left.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/modModulo.h"
#include "sales/FrmVentasMostrador.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The questions asked when the matching right is 1. They are compared whole, so a change of
// wording in the window must be made here too.
const QString pendiente = u"Este cliente tiene cuenta por pagar, ¿deseas generar otra?"_s;
const QString vencida = u"Este cliente tiene una cuenta vencida, ¿deseas generar otra?"_s;

/// A counter sale of customer C1 on set 5 that passes every check: the cases spoil one thing.
class FrmVentasMostradorValidarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // C1's credit of 100000 is far above the small amounts used, so the limit stays out of the
        // way until a case lowers it. Product S has no stock but belongs to the category Servicio.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('C30', 30)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago, Credito) "
                 "VALUES ('000', 'Mostrador', 'C30', 0), ('C1', 'Uno', 'C30', 100000)"_s,
                 u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
                 "P2_producto, P5_producto, Existencias_producto, Categoria_producto) VALUES "
                 "('00153', 'Cable', 12, 5, 10, 100, ''), "
                 "('S', 'Instalación', 50, 50, 50, 0, 'Servicio')"_s});
        Dato(u"ComprobarExistencias"_s, u"1"_s);
        modModulo::DecMoneda = 2;
        modModulo::DocumentosAbiertos = 2; // nothing is offered back
        ventana = std::make_unique<FrmVentasMostrador>(c);
        // Activation comes before the state is filled in, because opening loads its own customer,
        // line limit and folio and would overwrite these values.
        ventana->Activar();
        modModulo::DocumentosAbiertos = 0;
        EstadoMostrador& estado = ventana->Estado();
        // 255 is the highest limit a byte can hold, so the number of lines does not get in the way
        // of the other checks.
        estado.MaximoArticulos = 255;
        estado.FolioTabla() = u"5"_s;
        estado.ClientePredeterminado = u"000"_s;
        estado.venta.encabezado.CodigoEmpresa = u"C1"_s;
        estado.venta.encabezado.condicion = u"C30"_s;
        Derechos(2, 2, 2, 2);
    }

    // The old row is deleted first so that the key has a single value, and CargarDatos then runs
    // so that the program works with the new one.
    void Dato(const QString& clave, const QString& valor)
    {
        c.Ejecutar(u"DELETE FROM dato WHERE Dato=?"_s, {clave});
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES (?, ?)"_s, {clave, valor}));
        CargarDatos();
    }

    // Sets the rights on the global current user. As the pending-note and price cases show, 0
    // refuses with a notice, 1 asks and 2 lets the sale through in silence. The parameters
    // pendiente and vencida hide the texts of the same names.
    static void Derechos(quint8 pendiente, quint8 vencida, quint8 excedente, quint8 rango)
    {
        modModulo::UsuarioActual->NotaPendiente = pendiente;
        modModulo::UsuarioActual->NotaVencida = vencida;
        modModulo::UsuarioActual->SaldoExcedente = excedente;
        modModulo::UsuarioActual->RangoPrecios = rango;
    }

    // Amount and total are both quantity times price, with no discount or tax: 5 at the default
    // price of 10 gives 50. The line joins set 5, the window's own, unless told otherwise.
    void Linea(const QString& codigo, double cantidad, double precio = 10,
               const QString& conjunto = u"5"_s, double actualizados = 0)
    {
        ASSERT_TRUE(
            c.Ejecutar(u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, Importe, "
                       "Total, Actualizados, FolioTabla, DocumentoTabla) "
                       "VALUES (?, 'd', ?, ?, ?, ?, ?, ?, 'venta')"_s,
                       {codigo, cantidad, precio, cantidad * precio, cantidad * precio,
                        actualizados, conjunto}));
    }

    // The date is counted back from the database's current day, so the cases do not age. With C1's
    // 30-day condition, a note from 40 days ago is 10 days overdue.
    void Nota(const QString& folio, int diasAtras, double saldo)
    {
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento, Fecha_Documento, "
            "No_Cliente, Condicion_Pago, Saldo_Documento, Estado_Documento) "
            "VALUES ('venta', ?, CURDATE() - INTERVAL ? DAY, 'C1', 'C30', ?, '')"_s,
            {folio, diasAtras, saldo}));
    }

    /// Runs the checks and gives the texts shown.
    std::vector<QString> Validar(bool esperado, std::initializer_list<Respuesta> respuestas = {})
    {
        // The script must be in place before the check runs. The dialogs are copied to vistos
        // because this object ends with the call.
        DialogosGuionados dialogos(respuestas);
        // An EXPECT and not an ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(ventana->ValidarVenta(), esperado);
        std::vector<QString> textos;
        for (const auto& visto : dialogos.Vistos())
            textos.push_back(visto.texto);
        vistos = dialogos.Vistos();
        return textos;
    }

    // The order of these members matters: the connection and the session depend on the database,
    // and the window uses the connection. Members are destroyed in reverse, so the window goes
    // first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    std::unique_ptr<FrmVentasMostrador> ventana;
    std::vector<DialogosGuionados::Visto> vistos;
};

using Textos = std::vector<QString>;

} // namespace

TEST_F(FrmVentasMostradorValidarTest, LineasCondicionYClientePredeterminado)
{
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}), Textos{u"No hay Articulos en el documento"_s});
    Linea(u"00153"_s, 1);
    EXPECT_EQ(Validar(true), Textos{});

    // A limit of 0 lines refuses any sale.
    ventana->Estado().MaximoArticulos = 0;
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}),
              Textos{u"El número máximo de productos para este documento es de: ''0'' "
                     "productos."_s});
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].titulo, u"Korvatel - ¡Aviso!"_s);
    EXPECT_EQ(vistos[0].icono, Icono::Advertencia);
    ventana->Estado().MaximoArticulos = 255;

    // The default customer's notes and zero limit are not looked at; his condition is.
    ventana->Estado().venta.encabezado.CodigoEmpresa = u"000"_s;
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoventa SET No_Cliente='000'"_s));
    // A 2020 note on 30-day terms is long overdue and its 500 exceeds a credit of 0. With the
    // three customer rights at 0 it would be refused for anyone but the default customer.
    ASSERT_TRUE(c.Ejecutar(
        u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento, Fecha_Documento, "
        "No_Cliente, Condicion_Pago, Saldo_Documento) VALUES ('venta', 'X', '2020-01-01', "
        "'000', 'C30', 500)"_s));
    Derechos(0, 0, 0, 2);
    EXPECT_EQ(Validar(true), Textos{});
    ventana->Estado().venta.encabezado.condicion.clear();
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}),
              Textos{u"Debes elegir una condición de pago."_s});
}

TEST_F(FrmVentasMostradorValidarTest, NotasPendientesYVencidas)
{
    Linea(u"00153"_s, 1);
    Nota(u"N1"_s, 40, 10); // over 30 days: overdue
    Nota(u"N2"_s, 30, 10); // exactly 30: not yet
    Nota(u"N3"_s, 45, 10);
    Derechos(1, 1, 2, 2);
    // The pending question comes before the overdue one, and each is asked once although N1 and N3
    // are both overdue.
    EXPECT_EQ(Validar(true, {Respuesta::Si, Respuesta::Si}), (Textos{pendiente, vencida}));
    Derechos(2, 1, 2, 2);
    EXPECT_EQ(Validar(true, {Respuesta::Si}), Textos{vencida});
    EXPECT_EQ(Validar(false, {Respuesta::No}), Textos{vencida});
    Derechos(0, 2, 2, 2);
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}),
              Textos{u"Este cliente tiene cuenta por pagar."_s});
    // Only a 30-day note left: never overdue.
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoventa WHERE Folio_Documento<>'N2'"_s));
    // The overdue right at 0 makes this strict: if N2, exactly 30 days old, counted as overdue,
    // the sale would not pass in silence.
    Derechos(2, 0, 2, 2);
    EXPECT_EQ(Validar(true), Textos{});
}

TEST_F(FrmVentasMostradorValidarTest, LimiteDeCredito)
{
    const QString excede = u"Este cliente excede su límite de crédito."_s;
    ASSERT_TRUE(c.Ejecutar(u"UPDATE cliente SET Credito=1000 WHERE Codigo_cliente='C1'"_s));
    Derechos(2, 2, 0, 2);
    // Without open notes any amount passes.
    Linea(u"00153"_s, 15, 100);
    // The line is worth 1500 against a limit of 1000, yet it passes because the customer owes
    // nothing.
    EXPECT_EQ(Validar(true), Textos{});
    Nota(u"N1"_s, 1, 900);
    // Now 900 owed plus 1500 makes 2400, over the 1000 allowed.
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}), Textos{excede});
    Derechos(2, 2, 1, 2);
    EXPECT_EQ(Validar(false, {Respuesta::No}),
              Textos{u"El cliente excede su límite de crédito, ¿Deseas Continuar?"_s});
    // The total is read from the set: 900 + 100 is exactly the limit.
    Derechos(2, 2, 0, 2);
    // The row is changed directly in the table without telling the window, so a total remembered
    // from before would still give 2400 and fail.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoaux SET Cantidad=1, Importe=100, Total=100"_s));
    EXPECT_EQ(Validar(true), Textos{});
    // 900 + 150 = 1050, just past the limit.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoaux SET Cantidad=1.5, Importe=150, Total=150"_s));
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}), Textos{excede});
}

TEST_F(FrmVentasMostradorValidarTest, FolioEscritoYCapturas)
{
    Linea(u"00153"_s, 2);
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento) "
                           "VALUES ('venta', 'A0100')"_s));
    ventana->Estado().Folios->Manual = u"A0100"_s;
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}),
              Textos{u"El Folio:  A0100  ya existe, indica otro."_s});
    ventana->Estado().Folios->Manual = u"A0101"_s;
    EXPECT_EQ(Validar(true), Textos{});
    // Emptied so that the capture cases below go back to the automatic folio.
    ventana->Estado().Folios->Manual.clear();

    const struct
    {
        const char* tabla;
        const char* columna;
        QString texto;
    } tablas[] = {
        {"serieaux", "Serie_Lote",
         u"Debes revisar las Series o Lotes del Articulo ''00153'' "
         "antes de continuar."_s},
        {"pedimentoaux", "Pedimento",
         u"Debes revisar los Numeros de Pedimento del Articulo "
         "''00153'' antes de continuar."_s},
    };
    for (const auto& t : tablas) {
        SCOPED_TRACE(t.tabla);
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the number and the set are bound.
        const QString insertar =
            u"INSERT INTO %1 (Codigo, %2, FolioTabla) VALUES ('00153', ?, ?)"_s.arg(
                QString::fromLatin1(t.tabla), QString::fromLatin1(t.columna));
        // Another set's numbers are not this sale's.
        for (const char* numero : {"X1", "X2", "X3"})
            ASSERT_TRUE(c.Ejecutar(insertar, {QString::fromLatin1(numero), u"9"_s}));
        ASSERT_TRUE(c.Ejecutar(insertar, {u"A1"_s, u"5"_s}));
        // The line sells 2 and set 5 has one number, so having fewer than the quantity passes. If
        // set 9's three were counted there would be 4, and the sale would be refused.
        EXPECT_EQ(Validar(true), Textos{});
        ASSERT_TRUE(c.Ejecutar(insertar, {u"A2"_s, u"5"_s}));
        ASSERT_TRUE(c.Ejecutar(insertar, {u"A3"_s, u"5"_s}));
        // A1, A2 and A3 make three numbers for a quantity of 2, and the surplus is what gets
        // refused.
        EXPECT_EQ(Validar(false, {Respuesta::Aceptar}), Textos{t.texto});
        // Cleared so that surplus serial numbers do not also refuse the pass for the next table.
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM %1"_s.arg(QString::fromLatin1(t.tabla))));
    }
}

TEST_F(FrmVentasMostradorValidarTest, RangoDePrecios)
{
    Derechos(2, 2, 2, 0);
    Linea(u"00153"_s, 1, 5);  // P2
    Linea(u"00153"_s, 1, 10); // P5
    EXPECT_EQ(Validar(true), Textos{});
    // The product's prices are 12, 5 and 10. Both 5 and 10 were accepted, while 4.5 lies below the
    // lowest of them.
    Linea(u"00153"_s, 1, 4.5);
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}),
              Textos{u"El precio: $ 4.5 para el producto : 00153, esta fuera del rango "
                     "permitido, corrigelo."_s});
    Derechos(2, 2, 2, 1);
    EXPECT_EQ(Validar(false, {Respuesta::No}).size(), 1u);
    // vistos holds the dialogs of the latest Validar call, and its size is asserted before the
    // first one is read.
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].botones, Botones::SiNo);
    EXPECT_EQ(vistos[0].porDefecto, Respuesta::No);
    EXPECT_TRUE(vistos[0].texto.endsWith(u"¿Deseas continuar con la venta?"_s));
    EXPECT_EQ(Validar(true, {Respuesta::Si}).size(), 1u);
    Derechos(2, 2, 2, 2);
    EXPECT_EQ(Validar(true), Textos{});
}

TEST_F(FrmVentasMostradorValidarTest, Existencias)
{
    const QString corto = u"Solo hay 3 existencias suficientes para el producto : 00153"_s;
    // This gives S a stock of 3 as well, so its line of 4 would be short if services were counted.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE producto SET Existencias_producto=3"_s));
    Linea(u"S"_s, 4, 50); // a service with no stock is never short
    Linea(u"00153"_s, 5);
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}), Textos{corto});
    // This setting does not follow the scale of the rights: 0 asks, 1 refuses and 2 skips the
    // check.
    Dato(u"ComprobarExistencias"_s, u"0"_s);
    EXPECT_EQ(Validar(false, {Respuesta::No}),
              Textos{corto
                     + u"\r\n¿Deseas continuar con la venta aunque no tengas existencias "
                       "suficientes?"_s});
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].porDefecto, Respuesta::No);
    Dato(u"ComprobarExistencias"_s, u"2"_s);
    EXPECT_EQ(Validar(true), Textos{});

    // Two lines of one product share its stock.
    Dato(u"ComprobarExistencias"_s, u"1"_s);
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoaux WHERE Codigo='00153'"_s));
    Linea(u"00153"_s, 2);
    EXPECT_EQ(Validar(true), Textos{});
    Linea(u"00153"_s, 2);
    // Each line of 2 fits in the stock of 3, but together they need 4, so quantities have to be
    // added up by product.
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}), Textos{corto});
}

TEST_F(FrmVentasMostradorValidarTest, UnaConsultaFallidaRechaza)
{
    Linea(u"00153"_s, 1);
    Nota(u"N1"_s, 1, 10);
    Derechos(1, 2, 2, 2);
    // The customer's notes cannot be read: nothing is taken as "none".
    ASSERT_TRUE(c.Ejecutar(u"ALTER TABLE condpago RENAME TO condpago_fuera"_s));
    EXPECT_EQ(Validar(false, {Respuesta::Aceptar}),
              Textos{u"No se pudo revisar el documento antes de guardarlo, no se guardó. "
                     "Inténtalo de nuevo."_s});
    ASSERT_TRUE(c.Ejecutar(u"ALTER TABLE condpago_fuera RENAME TO condpago"_s));
}
