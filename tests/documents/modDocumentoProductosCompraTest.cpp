// What a purchase's lines do besides the stock: costs and prices, serial numbers and lots.
#include "documents/modDocumentoProductosPrueba.h"

// Purchases against products whose stock, average cost and taxes are set beforehand. The tests
// save a working set and compare the product row afterwards, often saving again to see that
// nothing is applied twice.
class CostosCompraTest : public AplicarLineasTest
{
protected:
    // The last cost starts at 0, so a purchase that leaves costs alone shows 0 there. A failed
    // ASSERT_TRUE ends only this helper, not the test that called it.
    void ProductoConCosto(const QString& codigo, double existencias, const QVariant& promedio,
                          const QString& iva, const QString& ieps)
    {
        Producto(codigo, existencias);
        ASSERT_TRUE(c.Ejecutar(u"UPDATE producto SET Costo_promedio_producto=?,Iva_producto=?,"
                               "Ieps_producto=?,Ultimo_costo_producto=0 WHERE Codigo_producto=?"_s,
                               {promedio, iva, ieps, codigo}));
    }

    // Gives the row as one text, such as "20 | 50 | 45", or an empty text when the product does
    // not exist, which makes the comparison fail instead of reading past the end.
    std::string Costos(const QString& codigo)
    {
        const std::vector<std::string> filas =
            Filas(c,
                  u"SELECT Existencias_producto,Ultimo_costo_producto,Costo_promedio_producto FROM "
                  "producto WHERE Codigo_producto='%1'"_s.arg(codigo));
        return filas.empty() ? std::string() : filas.front();
    }
};

TEST_F(CostosCompraTest, UltimoCostoYPromedio)
{
    struct Caso
    {
        const char* nombre;
        bool conImpuestos;
        const char* iva;
        const char* ieps;
        const char* regimen;
        double existencias;
        QVariant promedio;
        const char* esperado; // stock | last cost | average
    };
    // Each case buys 10 units at 50. With taxes included, 10 in stock at 40 give (40 x 10 + 50 x
    // 10) / 20 = 45. Without them the cost is raised first: 50 x 1.16 = 58, or 50 x 1.08 x 1.16 =
    // 62.64 with IEPS. When the stock is zero or negative, or there is no average yet, the
    // purchase cost becomes the average. In the last case 520 / 12 is rounded to 43.33.
    const Caso casos[] = {
        {"con impuestos", true, "16", "0", "NA", 10, 40.0, "20 | 50 | 45"},
        {"sin impuestos, NA", false, "16", "0", "NA", 10, 40.0, "20 | 58 | 49"},
        {"sin impuestos, IEPS 8", false, "16", "8", "SI", 10, 40.0, "20 | 62.64 | 51.32"},
        {"existencia cero", true, "16", "0", "NA", 0, 40.0, "10 | 50 | 50"},
        {"existencia negativa", true, "16", "0", "NA", -4, 40.0, "6 | 50 | 50"},
        {"sin promedio", true, "16", "0", "NA", 10, QVariant(), "20 | 50 | 50"},
        {"tres decimales", true, "16", "0", "NA", 2, 10.0, "12 | 50 | 43.33"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString codigo = u"C%1"_s.arg(++n);
        ProductoConCosto(codigo, caso.existencias, caso.promedio, QString::fromUtf8(caso.iva),
                         QString::fromUtf8(caso.ieps));
        // A new set and product per case keep the lines and costs of earlier cases out of this
        // one.
        const QString set = NuevoSet();
        Linea(set, u"compra"_s, codigo, 10, 50);
        const QString folio = u"CO%1"_s.arg(n);
        ASSERT_TRUE(Guardar(modoExistencias, folio, u"compra"_s, set, QString(), 1,
                            caso.conImpuestos, QString::fromUtf8(caso.regimen)));
        EXPECT_EQ(Costos(codigo), caso.esperado);
        // An unchanged re-save applies nothing new: the average stays.
        ASSERT_TRUE(Guardar(modoExistencias, folio, u"compra"_s, set, QString(), 1,
                            caso.conImpuestos, QString::fromUtf8(caso.regimen)));
        EXPECT_EQ(Costos(codigo), caso.esperado);
    }
}

// Lines of the same product are averaged together by quantity, while the last cost comes from the
// last line alone.
TEST_F(CostosCompraTest, VariasLineasPromedianPorCantidadYUltimaDaElCosto)
{
    ProductoConCosto(u"A"_s, 10, 40.0, u"16"_s, u"0"_s);
    const QString set = NuevoSet();
    Linea(set, u"compra"_s, u"A"_s, 10, 50);
    Linea(set, u"compra"_s, u"A"_s, 10, 60);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set));
    // (40 x 10 + 55 x 20) / 30
    EXPECT_EQ(Costos(u"A"_s), "30 | 60 | 50");

    // Raised by 10 at 55: only the 10 new units are averaged in.
    Linea(set, u"compra"_s, u"A"_s, 10, 55);
    // The third line joins the two already in the set, and the document keeps its folio. The
    // expected average is (50 x 30 + 55 x 10) / 40 = 51.25; averaging the first 20 units again
    // would give another figure.
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set));
    EXPECT_EQ(Costos(u"A"_s), "40 | 55 | 51.25");
}

TEST_F(CostosCompraTest, SinAplicarExistenciasNoCambiaCostos)
{
    ProductoConCosto(u"A"_s, 10, 40.0, u"16"_s, u"0"_s);
    const QString set = NuevoSet();
    Linea(set, u"compra"_s, u"A"_s, 10, 50);
    // The 0 saves the purchase without applying stock. Stock, last cost and average must keep
    // their starting values of 10, 0 and 40.
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set, QString(), 0));
    EXPECT_EQ(Costos(u"A"_s), "10 | 0 | 40");
    // The line itself is stored with its quantity of 10, but with 0 units marked as applied.
    EXPECT_EQ(Filas(c, u"SELECT Cantidad,Actualizados FROM documentodescripcion"_s),
              std::vector<std::string>{"10 | 0"});
}

TEST_F(CostosCompraTest, PreciosPorAjustes)
{
    struct Caso
    {
        const char* actualizar;
        const char* soloPrecio1;
        bool conImpuestos;
        quint8 aplicar;
        const char* esperado; // P1 | P2 | P3
    };
    // P1 takes the purchase price with taxes, and P2 and P3 add their percentages to it: 50.5,
    // then 50.5 x 1.10 = 55.55 and 50.5 x 1.20 = 60.6. Without taxes included, P1 is 50.5 x 1.16 =
    // 58.58. The fourth case shows that prices change even when stock is not applied; the third
    // changes P1 alone and the last changes none.
    const Caso casos[] = {
        {"1", "0", true, 1, "50.5 | 55.55 | 60.6"}, {"1", "0", false, 1, "58.58 | 64.44 | 70.3"},
        {"1", "1", true, 1, "50.5 | 1 | 1"},        {"1", "0", true, 0, "50.5 | 55.55 | 60.6"},
        {"0", "0", true, 1, "1 | 1 | 1"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        // The trace takes n before it is raised, so trace 0 belongs to product R1.
        SCOPED_TRACE(n);
        const QString codigo = u"R%1"_s.arg(++n);
        Producto(codigo, 10);
        // Both settings are written in each case, because they would otherwise carry over from the
        // case before. Prices start at 1 so that an untouched one is easy to tell.
        Sembrar(c,
                {u"UPDATE producto SET P1_producto=1,P2_producto=1,P3_producto=1,"
                 "Porc2_producto=10,Porc3_producto=20 WHERE Codigo_producto='%1'"_s.arg(codigo),
                 u"UPDATE dato SET Valor='%1' WHERE Dato='ActualizarPrecios'"_s.arg(
                     QString::fromUtf8(caso.actualizar)),
                 u"UPDATE dato SET Valor='%1' WHERE Dato='ActualizarSoloPrecio1'"_s.arg(
                     QString::fromUtf8(caso.soloPrecio1))});
        const QString set = NuevoSet();
        Linea(set, u"compra"_s, codigo, 10, 50.5);
        ASSERT_TRUE(Guardar(modoExistencias, u"P%1"_s.arg(n), u"compra"_s, set, QString(),
                            caso.aplicar, caso.conImpuestos));
        EXPECT_EQ(Filas(c,
                        u"SELECT P1_producto,P2_producto,P3_producto FROM producto WHERE "
                        "Codigo_producto='%1'"_s.arg(codigo)),
                  std::vector<std::string>{caso.esperado});
        EXPECT_EQ(Existencias(codigo), caso.aplicar ? 20 : 10);
    }
}

// The product checked is not on the purchase: with price updating on, saving a purchase of A also
// fills the missing average of OTRO from its P1, 33.
TEST_F(CostosCompraTest, PromedioSinValorTomaP1AlReprecio)
{
    Sembrar(c, {u"UPDATE dato SET Valor='1' WHERE Dato='ActualizarPrecios'"_s});
    Producto(u"OTRO"_s, 5);
    Sembrar(c,
            {u"UPDATE producto SET Costo_promedio_producto=NULL,P1_producto=33 "
             "WHERE Codigo_producto='OTRO'"_s});
    Producto(u"A"_s, 10);
    const QString set = NuevoSet();
    Linea(set, u"compra"_s, u"A"_s, 10, 50);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set));
    EXPECT_EQ(
        Numero(u"SELECT Costo_promedio_producto FROM producto WHERE Codigo_producto='OTRO'"_s), 33);
}

// Serial numbers and lots go from capture rows in serieaux to records in serie when the document
// is saved. A purchase gives a record its entry folio and a sale its exit folio, so the tests
// capture, save and then compare the records.
class SeriesTest : public AplicarLineasTest
{
protected:
    // DocumentoTabla is 'venta' for purchases too, so in these tests it is the set number that
    // ties a capture row to its document.
    void Captura(const QString& set, const QString& codigo, const QString& numero,
                 const QString& descripcion = QString(), const QString& folioSalida = QString(),
                 const QString& documentoSalida = QString())
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serieaux (Codigo,Descripcion,Serie_Lote,Folio_Salida,"
                               "Documento_Salida,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                               "VALUES (?,?,?,?,?,?,'venta','caja1')"_s,
                               {codigo, descripcion, numero, folioSalida, documentoSalida, set}))
            << c.UltimoError().Mensaje;
    }

    // Rows without an exit folio come before those with one for the same number and entry.
    // Expected lists have to follow this order, as they are compared position by position.
    std::vector<std::string> Series()
    {
        return Filas(c,
                     u"SELECT Codigo,Serie_Lote,Folio_Entrada,Documento_Entrada,Folio_Salida,"
                     "Documento_Salida FROM serie ORDER BY Serie_Lote,Folio_Entrada,"
                     "Folio_Salida"_s);
    }
};

TEST_F(SeriesTest, SinRegistroPrevioQuedaUnaVezConEstaVentaComoSalida)
{
    Producto(u"A"_s, 10);
    // Another sale issued X1 from a recorded entry before.
    Sembrar(c,
            {u"INSERT INTO serie (Codigo,Descripcion,Serie_Lote,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "('A','','X1','C9','compra','N0','venta')"_s});
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"A"_s, 2);
    // This description marks a unit with no recorded entry. X1 must get a new record without
    // entry, and the record that N0 already issued must stay as it is.
    Captura(set, u"A"_s, u"X1"_s, u"Sin Registro Previo"_s);
    Captura(set, u"A"_s, u"X2"_s, u"Sin Registro Previo"_s);
    const std::vector<std::string> esperadas{"A | X1 |  |  | N1 | venta",
                                             "A | X1 | C9 | compra | N0 | venta",
                                             "A | X2 |  |  | N1 | venta"};
    // Saving the same sale three times must leave one record per captured unit, not add one with
    // each save.
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
        EXPECT_EQ(Series(), esperadas);
    }
}

// The three units of lot L1 have identical records, so the number alone cannot tell them apart.
// One captured row must issue exactly one of them.
TEST_F(SeriesTest, UnaUnidadDelLotePorCadaFilaCapturada)
{
    Producto(u"A"_s, 0);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 3);
    for (int i = 0; i < 3; ++i)
        Captura(compra, u"A"_s, u"L1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));

    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 1);
    Captura(venta, u"A"_s, u"L1"_s);
    const std::vector<std::string> esperadas{"A | L1 | C1 | compra |  | ",
                                             "A | L1 | C1 | compra |  | ",
                                             "A | L1 | C1 | compra | N1 | venta"};
    // The second save must recognise the unit that N1 already holds; issuing another would leave
    // only one unit of L1 free.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta));
        EXPECT_EQ(Series(), esperadas);
    }
}

// Saving a purchase again must not lose the sales already recorded on its units. Here the capture
// rows carry the exit; LaCompraConservaSalidasQueSuCapturaNoLleva covers those that do not.
TEST_F(SeriesTest, GuardarDeNuevoLaCompraConservaLasSalidas)
{
    Producto(u"A"_s, 0);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 2);
    Captura(compra, u"A"_s, u"S1"_s);
    Captura(compra, u"A"_s, u"S2"_s);
    Captura(compra, u"A"_s, QString()); // a unit whose number was never typed
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));

    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 1);
    Captura(venta, u"A"_s, u"S1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta));

    // The purchase taken up again: its capture rows carry what the records hold.
    Sembrar(c,
            {u"UPDATE serieaux SET Folio_Salida='N1',Documento_Salida='venta' "
             "WHERE FolioTabla='%1' AND Serie_Lote='S1'"_s.arg(compra)});
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));
    // Only two records are expected from three capture rows: the one without a number leaves none.
    EXPECT_EQ(Series(),
              (std::vector<std::string>{"A | S1 | C1 | compra | N1 | venta",
                                        "A | S2 | C1 | compra |  | "}));
}

// Both records share product and Pedimento, so only their No differs. The capture row names 8, and
// record 7 must stay without an exit even though it comes first.
TEST_F(SeriesTest, PedimentosSeEmitenPorSuNumeroYSeBorraLaCaptura)
{
    Producto(u"A"_s, 0);
    Sembrar(c,
            {u"INSERT INTO pedimento (No,Codigo,Descripcion,Pedimento,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "(7,'A','','P-1','C1','compra','',''),(8,'A','','P-1','C1','compra','','')"_s});
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"A"_s, 1);
    Sembrar(c,
            {u"INSERT INTO pedimentoaux (Numero,Codigo,Descripcion,Pedimento,FolioTabla) "
             "VALUES (8,'A','','P-1','%1')"_s.arg(set)});
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Filas(c, u"SELECT No,Folio_Salida,Documento_Salida FROM pedimento ORDER BY No"_s),
              (std::vector<std::string>{"7 |  | ", "8 | N1 | venta"}));
    // The capture rows are gone after the save, unlike the issued record, which remains.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM pedimentoaux"_s), 0);
}

// Saving a sale, a purchase or a quotation must leave the capture rows of another working set as
// they were.
TEST_F(SeriesTest, OtrosConjuntosNoSeTocan)
{
    Producto(u"A"_s, 10);
    const QString otro = NuevoSet();
    // This set has a line for B only but captures for A and B, so it also holds capture rows whose
    // product is on no line of the set.
    Linea(otro, u"venta"_s, u"B"_s, 1);
    Captura(otro, u"A"_s, u"X9"_s);
    Captura(otro, u"B"_s, u"X8"_s);
    Sembrar(c,
            {u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
             "('A','P9','%1'),('B','','%1')"_s.arg(otro)});
    // One query covers both capture tables, so a row lost, added or changed in either shows up in
    // the comparison.
    const std::vector<std::string> antes =
        Filas(c, u"SELECT * FROM serieaux UNION ALL SELECT * FROM pedimentoaux"_s);

    for (const QString& tipo : {u"venta"_s, u"compra"_s, u"cotizacion"_s}) {
        SCOPED_TRACE(tipo);
        const QString set = NuevoSet();
        Linea(set, tipo, u"C"_s, 1);
        ASSERT_TRUE(Guardar(modoExistencias, u"F1"_s, tipo, set));
        EXPECT_EQ(Filas(c, u"SELECT * FROM serieaux UNION ALL SELECT * FROM pedimentoaux"_s),
                  antes);
    }
}

// Serial records do not depend on stock being applied: both documents are saved with 0, and the
// unit still gets its entry and its exit while the stock stays at 10.
TEST_F(SeriesTest, SinAplicarExistenciasSeRegistranLasSeries)
{
    Producto(u"A"_s, 10);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 1);
    Captura(compra, u"A"_s, u"S1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra, QString(), 0));
    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 1);
    Captura(venta, u"A"_s, u"S1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta, QString(), 0));
    EXPECT_EQ(Series(), std::vector<std::string>{"A | S1 | C1 | compra | N1 | venta"});
    EXPECT_EQ(Existencias(u"A"_s), 10);
}

// The purchase is saved again from capture rows that know nothing of the later sale, so the exits
// can only be kept from the records themselves. Single numbers, a lot with repeated units and
// pedimentos are covered together.
TEST_F(SeriesTest, LaCompraConservaSalidasQueSuCapturaNoLleva)
{
    Producto(u"A"_s, 0);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 5);
    for (const QString& numero : {u"S1"_s, u"S2"_s, u"L1"_s, u"L1"_s, u"L1"_s})
        Captura(compra, u"A"_s, numero);
    Sembrar(c,
            {u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
             "('A','P1','%1'),('A','P1','%1')"_s.arg(compra)});
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));

    // A sale issues units while the purchase's capture rows stay as they were taken.
    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 3);
    Captura(venta, u"A"_s, u"S1"_s);
    Captura(venta, u"A"_s, u"L1"_s);
    Captura(venta, u"A"_s, u"L1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta));
    // The sale captured no pedimento, so the exit is written straight into one of the two
    // identical records.
    Sembrar(c,
            {u"UPDATE pedimento SET Folio_Salida='N1',Documento_Salida='venta' "
             "ORDER BY No LIMIT 1"_s});

    // Two of the three L1 units and S1 are issued, which leaves one L1 and S2 free. Keeping the
    // exits per number would not be enough for L1: how many of its units were issued must also
    // survive.
    const std::vector<std::string> esperadas{
        "A | L1 | C1 | compra |  | ", "A | L1 | C1 | compra | N1 | venta",
        "A | L1 | C1 | compra | N1 | venta", "A | S1 | C1 | compra | N1 | venta",
        "A | S2 | C1 | compra |  | "};
    EXPECT_EQ(Series(), esperadas);
    // The second round shows that the result of the first can itself be saved again without
    // doubling records or dropping exits.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));
        EXPECT_EQ(Series(), esperadas);
        EXPECT_EQ(Filas(c, u"SELECT Pedimento,Folio_Salida FROM pedimento ORDER BY Folio_Salida"_s),
                  (std::vector<std::string>{"P1 | ", "P1 | N1"}));
    }
}
