/*
 * Checks how a stored document is turned into the working lines of a new one, against a seeded
 * database. A header read with LeerEncabezado is passed with an OpcionesCopia to CopiarLineas,
 * which fills documentoaux, and to CopiarCapturas, which fills serieaux and pedimentoaux. The
 * tests then read those tables back as text and compare the rows. Copies meant to succeed within
 * one test each get their own FolioTabla, so their rows do not mix. The status label is checked
 * apart from this, from plain values.
 */
#include <gtest/gtest.h>

#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "documents/CargaDocumento.h"
#include "documents/ListaNotasFactura.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// The list is created for this station and the copy runs for it too; a list of another station is
// refused. The expected rows and some queries spell the name out as caja1, so both must change
// together.
const QString equipo = u"caja1"_s;

/// Sale notes N1 and N2 with product X and a product Y sold at quantity 0, a note N3 of
/// its own product, a purchase C1 and a quotation Q1; serials and customs units that left
/// with N1 or entered with C1.
class CargaDocumentoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // EstadoDialogo lives outside the fixture, so a value left by an earlier test would
        // otherwise carry over into this one.
        modModulo::EstadoDialogo = 0;
        // The amounts agree with each other, so sums can be checked by hand: X on N1 is 20 - 2 + 1
        // + 3 = 22 and on N2 is 60 - 12 + 2 + 9 = 59. X has a different price and discount on each
        // note, which is what makes the effect of merging visible. Expected rows in the tests are
        // derived from these numbers.
        Sembrar(c,
                {u"INSERT INTO documentoventa (No_Documento, Control_Documento, Folio_Documento, "
                 "Nombre_Documento, No_cliente, Saldo_Documento, Estado_Documento) VALUES "
                 "(1, 10, 'N1', 'venta', 'C1', 0, ''), (2, 11, 'N2', 'venta', 'C1', 0, ''), "
                 "(3, 12, 'N3', 'venta', 'C2', 0, '')"_s,
                 u"INSERT INTO documentocompra (No_Documento, Control_Documento, Folio_Documento, "
                 "Nombre_Documento) VALUES (1, 20, 'C1', 'compra')"_s,
                 u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
                 "Nombre_Documento) VALUES (21, 30, 'Q1', 'cotizacion')"_s,
                 u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                 "Cantidad, Precio, Importe, Descuento, Descuentos, Ieps, Iva, Total, "
                 "FechaEntrega, Actualizados, Verificados, Costo) VALUES "
                 "('N1', 'venta', 'X', 'Equis', 2, 10, 20, 10, 2, 1, 3, 22, '2026-01-05', 2, 1, 4),"
                 "('N1', 'venta', 'Y', 'Ye', 0, 7, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 1),"
                 "('N2', 'venta', 'X', 'Equis', 3, 20, 60, 20, 12, 2, 9, 59, NULL, 3, 2, 4),"
                 "('N2', 'venta', 'Y', 'Ye', 0, 9, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 1),"
                 "('N3', 'venta', 'Z', 'Zeta', 1, 5, 5, 0, 0, 0, 0, 5, NULL, 0, 0, 1),"
                 "('C1', 'compra', 'X', 'Equis', 4, 3, 12, 0, 0, 0, 0, 12, NULL, 4, 0, 3),"
                 "('Q1', 'cotizacion', 'X', 'Equis', 1, 10, 10, 0, 0, 0, 0, 10, NULL, 0, 0, 4)"_s,
                 u"INSERT INTO serie (Codigo, Descripcion, Serie_Lote, Folio_Entrada, "
                 "Documento_Entrada, Folio_Salida, Documento_Salida) VALUES "
                 "('X', 'Equis', 'S-1', 'C1', 'compra', 'N1', 'venta'),"
                 "('X', 'Equis', 'S-2', 'C1', 'compra', '', ''),"
                 "('X', 'Equis', 'S-3', 'C1', 'compra', 'N2', 'venta')"_s,
                 u"INSERT INTO pedimento (No, Codigo, Descripcion, Pedimento, Folio_Entrada, "
                 "Documento_Entrada, Folio_Salida, Documento_Salida) VALUES "
                 "(50, 'X', 'Equis', 'P-50', 'C1', 'compra', 'N1', 'venta'),"
                 "(51, 'X', 'Equis', 'P-51', 'C1', 'compra', '', '')"_s});
    }

    // The number is No_Documento, not Control_Documento: 1 in documentoventa is N1, whose control
    // number is 10. A missing header is recorded as a failure and an empty one is returned,
    // because an ASSERT cannot be used in a function that returns a value.
    EncabezadoGuardado Encabezado(const QString& tabla, const QString& numero)
    {
        const std::optional<EncabezadoGuardado> e = carga.LeerEncabezado(tabla, numero);
        EXPECT_TRUE(e.has_value()) << tabla.toStdString() << " " << numero.toStdString();
        return e.value_or(EncabezadoGuardado());
    }

    // The type is that of the document being made, not of the source, so lines copied from a venta
    // carry DocumentoTabla factura. Merging, zeroed quantities and the list keep their defaults
    // until a test sets them.
    OpcionesCopia Opciones(const QString& folioTabla)
    {
        OpcionesCopia opciones;
        opciones.folioTabla = folioTabla;
        opciones.tipo = u"factura"_s;
        opciones.equipo = equipo;
        return opciones;
    }

    /// A list of the station's own holding notes 1 and 2.
    QString Lista()
    {
        const QString tabla = ListaNotasFactura::Crear(c, equipo);
        EXPECT_FALSE(tabla.isEmpty());
        // This object ends with the function while its table has to stay: the copies receive only
        // the table name and read the notes from there.
        ListaNotasFactura lista(c, tabla);
        EXPECT_TRUE(lista.Agregar(1, u"venta   N1"_s));
        EXPECT_TRUE(lista.Agregar(2, u"venta   N2"_s));
        return tabla;
    }

    // Casting to DOUBLE makes amounts print as plain numbers such as 16, without trailing
    // decimals. The order by Numero is needed because the tests compare whole lists and take the
    // first row by index.
    std::vector<std::string> Lineas(int folioTabla)
    {
        return Filas(
            c,
            u"SELECT Codigo, Descripcion, CAST(Cantidad AS DOUBLE), CAST(Precio AS DOUBLE), "
            "CAST(Descuento AS DOUBLE), CAST(Importe AS DOUBLE), CAST(Descuentos AS DOUBLE), "
            "CAST(Iva AS DOUBLE), CAST(Total AS DOUBLE), FechaEntrega, "
            "CAST(Actualizados AS DOUBLE), CAST(Verificados AS DOUBLE), Costo, Punto, "
            "Puntos, DocumentoTabla, ComputadoraTabla FROM documentoaux "
            "WHERE FolioTabla=%1 ORDER BY Numero"_s.arg(folioTabla));
    }

    // Members are built in the order they are declared, so the database must come before the
    // connection taken from it, and both before the object that uses the connection.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    CargaDocumento carga{c};
};

} // namespace

TEST_F(CargaDocumentoTest, EtiquetaDeEstado)
{
    // Differs from the other expected colours, so the saldofavor case can only pass if the colour
    // handed in comes back unchanged.
    const QColor antes(1, 2, 3);
    // Type, balance, state and consulta decide together. A venta with balance 0 joins Pagado to
    // its state; with balance 5 the first half is empty but the separator stays, giving " /
    // Facturado A7". A factura with balance 0 shows Timbrado alone, without Pagado.
    const struct
    {
        QString tipo;
        double saldo;
        QString estado;
        bool consulta;
        QString texto;
        QColor color;
    } casos[] = {
        {u"venta"_s, 0, u"Facturado A7"_s, true, u"Pagado / Facturado A7"_s, QColor(0, 0, 128)},
        {u"venta"_s, 5, u"Facturado A7"_s, true, u" / Facturado A7"_s, QColor(0, 0, 128)},
        {u"factura"_s, 0, u"Timbrado"_s, true, u"Timbrado"_s, QColor(0, 128, 0)},
        {u"cotizacion"_s, 3, u"Cancelado"_s, true, u"Cancelado"_s, QColor(192, 0, 0)},
        {u"cotizacion"_s, 0, QString(), true, QString(), QColor(0, 128, 0)},
        {u"compra"_s, 0, QString(), false, u"Pagado"_s, QColor(0, 128, 0)},
        {u"saldofavor"_s, 2, QString(), true, QString(), antes},
        // A note taken into an invoice is never shown as invoiced.
        {u"factura"_s, 0, u"Facturado A7"_s, false, QString(), QColor(0, 128, 0)},
        {u"venta"_s, 0, u"Facturado A7"_s, false, u"Pagado"_s, QColor(0, 128, 0)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.tipo + u" "_s + caso.estado).toStdString());
        const EtiquetaEstado etiqueta =
            CargaDocumento::Etiqueta(caso.tipo, caso.saldo, caso.estado, caso.consulta, antes);
        EXPECT_EQ(etiqueta.texto, caso.texto);
        EXPECT_EQ(etiqueta.color, caso.color);
    }
}

TEST_F(CargaDocumentoTest, UnaLineaPorLineaGuardada)
{
    const EncabezadoGuardado n1 = Encabezado(u"documentoventa"_s, u"1"_s);
    EXPECT_EQ(n1.folio, u"N1"_s);
    EXPECT_EQ(n1.noCliente, u"C1"_s);
    OpcionesCopia opciones = Opciones(u"7"_s);
    ASSERT_TRUE(carga.CopiarLineas(u"documentoventa"_s, n1, opciones));
    // The copy is not verbatim: the delivery date 2026-01-05 becomes null and Verificados goes
    // from 1 to 0, while price, discount, Iva, total and Actualizados are kept. The line with
    // quantity 0 is copied as well and keeps its price of 7.
    EXPECT_EQ(Lineas(7),
              (std::vector<std::string>{
                  "X | Equis | 2 | 10 | 10 | 20 | 2 | 3 | 22 | (null) | 2 | 0 | 4 | 0 | 1 "
                  "| factura | caja1",
                  "Y | Ye | 0 | 7 | 0 | 0 | 0 | 0 | 0 | (null) | 0 | 0 | 1 | 0 | 0 | "
                  "factura | caja1"}));
    // Zeroed quantities zero the amount; taxes and totals wait for the recomputation.
    opciones.folioTabla = u"8"_s;
    opciones.cantidadesEnCero = true;
    ASSERT_TRUE(carga.CopiarLineas(u"documentoventa"_s, n1, opciones));
    EXPECT_EQ(Lineas(8)[0],
              "X | Equis | 0 | 10 | 10 | 0 | 2 | 3 | 22 | (null) | 2 | 0 | 4 | 0 | 1 "
              "| factura | caja1");
    // Two ways to get no header: a number that no row has, and a table that is not one of the
    // header tables.
    EXPECT_FALSE(carga.LeerEncabezado(u"documentoventa"_s, u"99"_s).has_value());
    EXPECT_FALSE(carga.LeerEncabezado(u"producto"_s, u"1"_s).has_value());
}

TEST_F(CargaDocumentoTest, NotasDeUnaListaAcumuladasPorProducto)
{
    const QString lista = Lista();
    // The header is that of the note the cursor stood on, which need not be listed.
    const EncabezadoGuardado n3 = Encabezado(u"documentoventa"_s, u"3"_s);
    // Once a list is named, the lines come from its notes and not from the header's note, so
    // product Z of N3 must not appear in any of these sets.
    OpcionesCopia opciones = Opciones(u"7"_s);
    opciones.listaNotas = lista;
    opciones.acumular = true;
    ASSERT_TRUE(carga.CopiarLineas(u"documentoventa"_s, n3, opciones));
    // Quantities and amounts are added: 2 + 3 = 5 and 20 + 60 = 80. The price is then 80 / 5 = 16,
    // while the discount is the plain average of 10 and 20, not weighted by quantity. Y has a
    // total quantity of 0, so there is nothing to divide by and its price is 0 instead of 7 or 9.
    EXPECT_EQ(Lineas(7),
              (std::vector<std::string>{
                  "X | Equis | 5 | 16 | 15 | 80 | 14 | 12 | 81 | (null) | 5 | 0 | 4 | 0 "
                  "| 3 | factura | caja1",
                  "Y | Ye | 0 | 0 | 0 | 0 | 0 | 0 | 0 | (null) | 0 | 0 | 1 | 0 | 0 | "
                  "factura | caja1"}));
    opciones.folioTabla = u"8"_s;
    opciones.cantidadesEnCero = true;
    ASSERT_TRUE(carga.CopiarLineas(u"documentoventa"_s, n3, opciones));
    // Unlike the copy of a single note, a merged copy with zeroed quantities keeps its amount of
    // 80 and the price of 16 worked out from the real quantities.
    EXPECT_EQ(Lineas(8)[0],
              "X | Equis | 0 | 16 | 15 | 80 | 14 | 12 | 81 | (null) | 5 | 0 | 4 | 0 "
              "| 3 | factura | caja1");
    // Without merging every line of every listed note.
    opciones.folioTabla = u"9"_s;
    opciones.cantidadesEnCero = false;
    opciones.acumular = false;
    ASSERT_TRUE(carga.CopiarLineas(u"documentoventa"_s, n3, opciones));
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo, CAST(Cantidad AS DOUBLE) FROM documentoaux "
                    "WHERE FolioTabla=9 ORDER BY Numero"_s),
              (std::vector<std::string>{"X | 2", "Y | 0", "X | 3", "Y | 0"}));

    // Only the station's own lists and the header tables go into a statement.
    for (const auto& [tabla, nombreLista] :
         {std::pair{u"documentoventa"_s, u"foliosfactura_caja2_001"_s},
          std::pair{u"documentoventa"_s, u"producto"_s}, std::pair{u"cliente"_s, lista}}) {
        SCOPED_TRACE(nombreLista.toStdString());
        opciones.listaNotas = nombreLista;
        opciones.folioTabla = u"10"_s;
        // The first two pairs fail on the list name; the third has a valid list but a table that
        // is not a header table. Both calls have to refuse, one with false and the other with 0.
        EXPECT_FALSE(carga.CopiarLineas(tabla, n3, opciones));
        EXPECT_EQ(carga.CopiarCapturas(tabla, n3, opciones), 0);
    }
    // The refused copies all aimed at set 10, so one look at the end shows that none of them left
    // lines behind.
    EXPECT_TRUE(Lineas(10).empty());
}

TEST_F(CargaDocumentoTest, SeriesYPedimentosQueEntraronOSalieron)
{
    // The expected count is of steps done, not of rows: the quotation has no serials or customs
    // units and still gives 4. The purchase gives 3 because its customs step fails as a whole, so
    // unit 51 is missing too although no set holds it. The cases must run in this order, since the
    // first one is what takes unit 50.
    const struct
    {
        QString tabla;
        QString numero;
        QString folioTabla;
        int hechas;
        std::vector<std::string> series;
        std::vector<std::string> pedimentos;
    } casos[] = {
        {u"documentoventa"_s, u"1"_s, u"1"_s, 4, {"S-1"}, {"50 | P-50"}},
        // Unit 50 is held by set 1 already: the purchase's customs copy adds none, silently.
        {u"documentocompra"_s, u"1"_s, u"2"_s, 3, {"S-1", "S-2", "S-3"}, {}},
        {u"documento"_s, u"21"_s, u"3"_s, 4, {}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tabla.toStdString());
        const EncabezadoGuardado e = Encabezado(caso.tabla, caso.numero);
        const OpcionesCopia opciones = Opciones(caso.folioTabla);
        EXPECT_EQ(carga.CopiarCapturas(caso.tabla, e, opciones), caso.hechas);
        // Serials are matched by entry or exit document: N1 finds only S-1, which left with it,
        // while C1 finds all three that entered with it, including those already sold.
        EXPECT_EQ(Filas(c,
                        u"SELECT Serie_Lote FROM serieaux WHERE FolioTabla='%1' "
                        "AND DocumentoTabla='factura' AND ComputadoraTabla='caja1' "
                        "ORDER BY Serie_Lote"_s.arg(caso.folioTabla)),
                  caso.series);
        EXPECT_EQ(Filas(c,
                        u"SELECT Numero, Pedimento FROM pedimentoaux WHERE FolioTabla='%1' "
                        "ORDER BY Numero"_s.arg(caso.folioTabla)),
                  caso.pedimentos);
    }

    // The units of listed notes take new numbers.
    OpcionesCopia opciones = Opciones(u"4"_s);
    // Set 1 still holds unit 50 from the loop above, so keeping that number would collide as it
    // did for the purchase. With new numbers all 4 steps succeed. S-1 left with N1 and S-3 with
    // N2; S-2 never left and is not copied.
    opciones.listaNotas = Lista();
    EXPECT_EQ(carga.CopiarCapturas(u"documentoventa"_s, Encabezado(u"documentoventa"_s, u"3"_s),
                                   opciones),
              4);
    EXPECT_EQ(Filas(c, u"SELECT Serie_Lote FROM serieaux WHERE FolioTabla='4' ORDER BY 1"_s),
              (std::vector<std::string>{"S-1", "S-3"}));
    // Only the difference from 50 is checked, because the new number itself is not fixed; the
    // comparison yields 1 when it holds.
    EXPECT_EQ(Filas(c, u"SELECT Numero<>50, Pedimento FROM pedimentoaux WHERE FolioTabla='4'"_s),
              (std::vector<std::string>{"1 | P-50"}));
}
