/*
 * Runs a database upgrade from version 44 to 45 on a test database and checks what becomes of its
 * rows and columns. Most tests seed the old tables first, call ActualizarHasta(45), and then read
 * the result back through the same connection. Seeding has to come before the upgrade, because the
 * inserts use the old layout, such as the single Compras and Ventas flags of usuario. Expected
 * values are worked out by hand from the seeded rows, so a change to the seed alters the figures
 * in several tests. A scripted dialog object is alive during each upgrade and records what the
 * user would have been asked.
 */
#include <gtest/gtest.h>

#include "core/actualizacion/Paso44.h"
#include "core/actualizacion/SentenciaPaso.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Sentencia.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/Esquema.h"

using namespace Qt::StringLiterals;

namespace {

class Paso44Test : public ::testing::Test
{
protected:
    // ASSERT_TRUE needs a void function and returns only from this helper. After a failed
    // statement the caller carries on, so the first reported SQL error is the one to look at.
    void Ejecutar(const QString& sql, const QVariantList& valores = {})
    {
        ASSERT_TRUE(c.Ejecutar(sql, valores)) << c.UltimoError().Mensaje;
    }

    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return c.ValorEscalar(sql, valores);
    }

    // A small shop: notes with their receivables and returns, an invoice sharing its control
    // number with a note, a purchase, discounted documents and their lines.
    void Sembrar()
    {
        // The password is bound as a parameter with an explicit length because 0xff is never valid
        // in UTF-8. Any conversion to text on the way would change the bytes, which a later test
        // compares.
        Ejecutar(u"INSERT INTO usuario (Usuario, Nombre, Contrasena, Compras, Cajas, Existencias, "
                 "Ventas) VALUES ('ana', 'Ana Núñez', ?, 1, 1, 1, 0)"_s,
                 {QByteArray("\x01\x02\xff", 3)});
        // The two products differ only in IEPS, 0 against 8, so the line tests can tell that tax
        // apart from the 16 % VAT both carry.
        Ejecutar(
            u"INSERT INTO producto (Codigo_producto, Nombre_producto, Iva_producto, "
            "Ieps_producto) VALUES ('P1', 'Clavo', '16', '0'), ('P2', 'Refresco', '16', '8')"_s);
        // Rows belong together through Control: number 1 joins a note of 100 with a collection of
        // 30, a return of 20 and a cancelled return of 50. Number 2 is overpaid, 120 against 100.
        const char* documentos[] = {
            // No, Control, Folio, Nombre, Total, Descuento, Iva, Estado
            "(1, 1, 'V1', 'venta', 100, 0, 0, '')",
            "(2, 1, 'V1', 'cobrar', 0, 30, 0, '')",
            "(3, 1, 'D1', 'devolucion', 20, 0, 0, '')",
            "(4, 1, 'D2', 'devolucion', 50, 0, 0, 'Cancelado')",
            "(5, 2, 'V2', 'venta', 100, 0, 0, '')",
            "(6, 2, 'V2', 'cobrar', 0, 120, 0, '')",
            "(7, 3, 'F1', 'factura', 200, 0, 0, '')",
            "(8, 3, 'V3', 'venta', 200, 0, 0, '')",
            "(9, 4, 'C1', 'compra', 500, 0, 0, '')",
            "(10, 4, 'C1', 'pagar', 0, 100, 0, '')",
            "(11, 5, 'Q1', 'cotizacion', 100, 15, 16, '')",
            "(12, 6, 'P1', 'pedido', 100, 15, 0, '')",
        };
        for (const char* fila : documentos)
            Ejecutar(u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
                     "Nombre_Documento, Total_Documento, Descuento_Documento, Iva_Documento, "
                     "Estado_Documento) VALUES "_s
                     + QString::fromLatin1(fila));
        // Folio and Nombre tie a line to its document. X9 matches no row in documento, which
        // covers lines left without a header.
        const char* lineas[] = {
            // No, Folio, Nombre, Codigo, Cantidad, Precio, Descuento, Verificador
            "(1, 'Q1', 'cotizacion', 'P1', 1, 60, 10, 0)",
            "(2, 'Q1', 'cotizacion', 'P2', 1, 40, 5, 0)",
            "(3, 'P1', 'pedido', 'P1', 1, 50, 10, 0)",
            "(4, 'P1', 'pedido', 'P2', 1, 50, 10, 0)",
            "(5, 'X9', 'venta', 'P1', 2, 10, 5, 1)",
        };
        for (const char* fila : lineas)
            Ejecutar(u"INSERT INTO documentodescripcion (No, Folio, Nombre, Codigo, Cantidad, "
                     "Precio, Descuento, Verificador) VALUES "_s
                     + QString::fromLatin1(fila));
    }

    // bd must stay declared before c: members are initialised in declaration order, and c is a
    // reference obtained from bd.
    BaseDePrueba bd{44};
    Conexion& c = bd.ConexionPrueba();
};

TEST_F(Paso44Test, LlevaLosDocumentosYSusSaldosALasTablasNuevas)
{
    Sembrar();
    DialogosGuionados guion;
    ASSERT_TRUE(bd.ActualizarHasta(45));
    // No replies were scripted, and an upgrade of well-formed data is expected to ask nothing.
    EXPECT_TRUE(guion.Vistos().empty());

    struct Saldo
    {
        int no;
        QString folio;
        double abonado, devolucion, saldo, credito;
    };
    // V1 owes 100 - 30 - 20 = 50, as the cancelled return of 50 does not count. V2 was paid 120
    // for 100, so its balance stops at 0 and the extra 20 becomes credit. The invoice arrives as a
    // venta with a dot added to its folio and its full 200 still owed.
    const Saldo ventas[] = {
        {1, u"V1"_s, 30, 20, 50, 0}, {5, u"V2"_s, 120, 0, 0, 20}, {7, u"F1."_s, 0, 0, 200, 0}};
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM documentoventa"_s).toInt(), 3);
    for (const Saldo& v : ventas) {
        SCOPED_TRACE(v.no);
        auto rs = c.Consultar(u"SELECT Folio_Documento, Nombre_Documento, Abonado_Documento, "
                              "Devolucion_Documento, Saldo_Documento, Credito_Documento FROM "
                              "documentoventa WHERE No_Documento=?"_s,
                              {v.no});
        ASSERT_TRUE(rs && rs->Siguiente());
        EXPECT_EQ(rs->Valor(0).toString(), v.folio);
        EXPECT_EQ(rs->Valor(1).toString(), u"venta"_s);
        EXPECT_DOUBLE_EQ(rs->Valor(2).toDouble(), v.abonado);
        EXPECT_DOUBLE_EQ(rs->Valor(3).toDouble(), v.devolucion);
        EXPECT_DOUBLE_EQ(rs->Valor(4).toDouble(), v.saldo);
        EXPECT_DOUBLE_EQ(rs->Valor(5).toDouble(), v.credito);
    }
    // The payment row of 100 is folded into the purchase, 500 - 100 = 400. The last Siguiente must
    // fail, which proves that no second row came across.
    auto compra = c.Consultar(u"SELECT No_Documento, Abonado_Documento, Saldo_Documento FROM "
                              "documentocompra"_s);
    ASSERT_TRUE(compra && compra->Siguiente());
    EXPECT_EQ(compra->Valor(0).toInt(), 9);
    EXPECT_DOUBLE_EQ(compra->Valor(1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(compra->Valor(2).toDouble(), 400);
    EXPECT_FALSE(compra->Siguiente());

    // What stays in documento: returns, the invoice, and the note whose control number the
    // invoice took; nothing is lost.
    QList<int> quedan;
    auto rs = c.Consultar(u"SELECT No_Documento FROM documento ORDER BY No_Documento"_s);
    while (rs && rs->Siguiente())
        quedan.append(rs->Valor(0).toInt());
    // Document 7 is expected both here and in documentoventa, so the invoice is copied rather than
    // moved. Rows 1, 5 and 9 moved to the new tables, and 2, 6 and 10 survive only as paid
    // amounts. A failed query leaves the list empty and fails here too.
    EXPECT_EQ(quedan, (QList<int>{3, 4, 7, 8, 11, 12}));

    // 6 is the highest Control_Documento in the seed, not the number of documents, which is 12.
    EXPECT_EQ(Valor(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(), u"6"_s);
    EXPECT_EQ(Valor(u"SELECT Valor FROM dato WHERE Dato='FilasFinanzas'"_s).toString(), u"100"_s);
    EXPECT_EQ(Valor(u"SELECT Valor FROM dato WHERE Dato='DatoIntervaloInteres'"_s).toString(),
              u"MONTH"_s);
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM dato WHERE Dato='IntervaloFotos'"_s).toInt(), 1);
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM dato WHERE Dato='InteravaloFotos'"_s).toInt(), 0);
    EXPECT_EQ(bd.Version(), 45);
}

TEST_F(Paso44Test, RecalculaLasLineasConDescuentosEImpuestos)
{
    Sembrar();
    DialogosGuionados guion;
    ASSERT_TRUE(bd.ActualizarHasta(45));

    // The two flags are joined into one string so that a single query checks both. Q1 has a header
    // discount of 15, equal to its line discounts 10 + 5, and a tax of 16. P1 has 15 against 10 +
    // 10, and no tax.
    EXPECT_EQ(Valor(u"SELECT CONCAT(Descuento_Dinero, Desglosar_Precio) FROM documento WHERE "
                    "Folio_Documento='Q1'"_s)
                  .toString(),
              u"11"_s);
    EXPECT_EQ(Valor(u"SELECT CONCAT(Descuento_Dinero, Desglosar_Precio) FROM documento WHERE "
                    "Folio_Documento='P1'"_s)
                  .toString(),
              u"00"_s);
    struct Linea
    {
        int numero;
        double importe, descuentos, ieps, iva, total;
    };
    const Linea lineas[] = {
        {1, 60, 10, 0, 8, 58},      // money discount; VAT 16 % of 50
        {2, 40, 5, 2.8, 5.6, 43.4}, // IEPS 8 % and VAT 16 % of 35
        {3, 50, 5, 0, 0, 45},       // percentage discount, no taxes shown apart
        {4, 50, 5, 0, 0, 45},       {5, 30, 0, 0, 0, 30}, // (2 + 1) x 10, without a header
    };
    for (const Linea& l : lineas) {
        SCOPED_TRACE(l.numero);
        auto rs = c.Consultar(u"SELECT Importe, Descuentos, Ieps, Iva, Total FROM "
                              "documentodescripcion WHERE Numero=?"_s,
                              {l.numero});
        ASSERT_TRUE(rs && rs->Siguiente());
        // A tolerance is used because amounts such as 2.8 have no exact binary form.
        EXPECT_NEAR(rs->Valor(0).toDouble(), l.importe, 1e-9);
        EXPECT_NEAR(rs->Valor(1).toDouble(), l.descuentos, 1e-9);
        EXPECT_NEAR(rs->Valor(2).toDouble(), l.ieps, 1e-9);
        EXPECT_NEAR(rs->Valor(3).toDouble(), l.iva, 1e-9);
        EXPECT_NEAR(rs->Valor(4).toDouble(), l.total, 1e-9);
    }
}

TEST_F(Paso44Test, LosUsuariosYLasTablasQuedanConSuNuevoOrden)
{
    Sembrar();
    DialogosGuionados guion;
    ASSERT_TRUE(bd.ActualizarHasta(45));

    const QStringList usuario = NombresColumnas(c, u"usuario"_s);
    // The size is asserted first; the columns after the first three must then equal the permission
    // list in the same order, not merely contain it.
    ASSERT_EQ(usuario.size(), 100);
    EXPECT_EQ(usuario.mid(3), clsPermisosUsuario::ColumnasPermisos());
    auto rs = c.Consultar(u"SELECT Nombre, Contrasena, CompraCrear, CorteCajaCrear, Existencias, "
                          "VentaCrear, CompraConsultar, CorteCajaConsultar, ModificarTablas FROM "
                          "usuario WHERE Usuario='ana'"_s);
    ASSERT_TRUE(rs && rs->Siguiente());
    EXPECT_EQ(rs->Valor(0).toString(), u"Ana Núñez"_s);
    EXPECT_EQ(rs->Valor(1).toByteArray(), QByteArray("\x01\x02\xff", 3));
    QStringList banderas;
    for (int i = 2; i < 9; ++i)
        banderas.append(rs->Valor(i).toString());
    // The old Compras, Cajas and Existencias flags of 1 give the first three ones, and Ventas 0
    // gives VentaCrear 0. The old flags do not grant the matching Consultar permissions, which
    // stay 0.
    EXPECT_EQ(banderas.join(u','), u"1,1,1,0,0,0,0"_s);

    QStringList encabezado{u"No_Documento"_s,
                           u"Control_Documento"_s,
                           u"Folio_Documento"_s,
                           u"Nombre_Documento"_s,
                           u"Fecha_Documento"_s,
                           u"Fecha_Interes"_s,
                           u"No_cliente"_s,
                           u"NombreCliente"_s,
                           u"Condicion_Pago"_s,
                           u"Tipo_Moneda"_s,
                           u"Tipo_Cambio"_s,
                           u"Descuento_Dinero"_s,
                           u"Desglosar_Precio"_s,
                           u"Vendedor_Documento"_s,
                           u"Ruta_Cliente"_s,
                           u"Domicilio_Entrega"_s,
                           u"Ciudad_Entrega"_s,
                           u"Estado_Entrega"_s,
                           u"Pais_Entrega"_s,
                           u"CP_Entrega"_s,
                           u"AlmacenDe_documento"_s,
                           u"AlmacenPara_documento"_s,
                           u"Usuario_Documento"_s,
                           u"Computadora_Documento"_s,
                           u"Estado_Documento"_s,
                           u"Subtotal_Documento"_s,
                           u"Descuento_Documento"_s,
                           u"Ieps_Documento"_s,
                           u"Iva_Documento"_s,
                           u"Total_Documento"_s,
                           u"Abonado_Documento"_s,
                           u"Devolucion_Documento"_s,
                           u"Interes_Documento"_s,
                           u"Saldo_Documento"_s,
                           u"Credito_Documento"_s,
                           u"Puntos_Documento"_s,
                           u"Desglose_ieps"_s,
                           u"Desglose_iva"_s,
                           u"Observaciones_Documento"_s};
    // One list serves all three tables, so a column added, removed or moved in just one of them
    // fails under that table's trace.
    for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(NombresColumnas(c, tabla), encabezado);
    }
    EXPECT_EQ(NombresColumnas(c, u"documentodescripcion"_s).size(), 18);
    EXPECT_EQ(NombresColumnas(c, u"documentoaux"_s).size(), 14);
    EXPECT_EQ(NombresColumnas(c, u"producto"_s).contains(u"Fecha_modificacion_producto"_s), true);
}

TEST_F(Paso44Test, SinDocumentosNoHayNumeroDeControl)
{
    DialogosGuionados guion;
    ASSERT_TRUE(bd.ActualizarHasta(45));
    // With nothing seeded the row must be absent altogether; a row holding zero would fail.
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM dato WHERE Dato='ControlDocumento'"_s).toInt(), 0);
    EXPECT_EQ(Valor(u"SELECT COUNT(*) FROM documentoventa"_s).toInt(), 0);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(Paso44Test, DosVecesPreguntaYNoPierdeNada)
{
    Sembrar();
    {
        // The inner block ends the first dialog script before the second one is created, so the
        // dialogs seen later belong to the second run alone.
        DialogosGuionados guion;
        ASSERT_TRUE(bd.ActualizarHasta(45));
    }
    const QString cuentas =
        u"SELECT CONCAT_WS(',', (SELECT COUNT(*) FROM usuario), (SELECT COUNT(*) FROM documento), "
        "(SELECT COUNT(*) FROM documentoventa), (SELECT COUNT(*) FROM documentocompra), "
        "(SELECT COUNT(*) FROM documentodescripcion))"_s;
    const QString antes = Valor(cuentas).toString();
    EXPECT_EQ(antes, u"1,6,3,1,5"_s);

    // Setting the stored version back makes the step run again over tables it has already
    // converted.
    Ejecutar(u"UPDATE dato SET Valor='44' WHERE Dato='Actualizacion'"_s);
    DialogosGuionados guion;
    // Every question is answered No. The 40 replies are an allowance; the test does not check how
    // many are used.
    for (int i = 0; i < 40; ++i)
        guion.Responder(Respuesta::No);
    ASSERT_TRUE(bd.ActualizarHasta(45));
    EXPECT_FALSE(guion.Vistos().empty());
    for (const auto& visto : guion.Vistos()) {
        EXPECT_EQ(visto.titulo, u"Aviso Korvatel"_s);
        EXPECT_TRUE(visto.texto.startsWith(u"Indica al Técnico el sig. mensaje:\r\n\r\n"_s));
    }
    EXPECT_EQ(Valor(cuentas).toString(), antes);
    // Row counts would miss balances changed by the second run, so the sum is checked as well: 50
    // + 0 + 200 = 250.
    EXPECT_EQ(Valor(u"SELECT SUM(Saldo_Documento) FROM documentoventa"_s).toDouble(), 250);
}

} // namespace
