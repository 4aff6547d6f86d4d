/*
 * Checks that saving a document moves stock by the difference from what was applied before, not by
 * the full quantity again. The tests save a captured set, often save it again unchanged or edited,
 * and compare product, warehouse and element counters after each step. Tables of cases cover how
 * the three modes and the document types combine. Other tests cover refused warehouses, rollback
 * of a whole unit, and the cleaning of captured serials and customs entries. The last group uses
 * products made of elements, whose stock follows the grouping's ratio.
 */
#include "documents/modDocumentoProductosPrueba.h"

#include "documents/modActualizar_existencias_agrupacion.h"

// Follows one sale through its life in each mode, starting from 20: saved with 5, saved again,
// raised to 7, and emptied. Codes and folios carry the mode number, so the three rounds share the
// database without touching each other's rows.
TEST_F(AplicarLineasTest, NotaDeVentaSeGuardaCambiaYSeQuita)
{
    for (quint8 modo : {modoExistencias, modoVerificador, modoAmbos}) {
        SCOPED_TRACE(NombreModo(modo));
        const QString codigo = u"V%1"_s.arg(modo);
        const QString folio = u"N%1"_s.arg(modo);
        Producto(codigo, 20, u"Producto"_s, 20);
        const QString set = NuevoSet();
        Linea(set, u"venta"_s, codigo, 5);

        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 15);
        // The counter that the mode does not use must stay at its seeded 20, which is why both are
        // seeded alike.
        EXPECT_EQ(modo == modoVerificador ? Existencias(codigo) : Verificador(codigo), 20);
        // In the verifier mode the saved quantity goes to the `Verificador` column and `Cantidad`
        // is 0; in the other two modes it is the reverse. `Actualizados` holds 5 either way.
        EXPECT_EQ(Filas(c,
                        u"SELECT Cantidad,Actualizados,Verificador FROM documentodescripcion "
                        "WHERE Folio='%1' AND Documento='venta'"_s.arg(folio)),
                  std::vector<std::string>{modo == modoVerificador ? "0 | 5 | 5" : "5 | 5 | 0"});

        // Nothing changed since the last save, so the difference is 0 and the counter stays at 15.
        // A save that ignored the applied quantity would leave 10.
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 15);

        // Going from 5 to 7 takes only the 2 missing units: 15 - 2 = 13.
        CambiarCantidad(set, codigo, 7);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 13);

        // With the captured line gone, the save has to find the old quantity in the lines saved
        // earlier and give back all 7: 13 + 7 = 20.
        QuitarLineas(set, codigo);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 20);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion WHERE Folio=?"_s, {folio}), 0);
    }
}

TEST_F(AplicarLineasTest, UnaUnidadDeshechaSeRepiteDesdeElPrincipio)
{
    Producto(u"A"_s, 20);
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"A"_s, 5);
    // The same object serves both attempts, unlike in `Guardar`, so anything it kept in memory
    // from the undone run would show up in the second one.
    modDocumentoProductos lineas(c, modoExistencias, 2);
    const auto aplicar = [&] {
        return lineas.AplicarLineasDocumento(u"N1"_s, u"venta"_s, 1, true, set, QString(), u"NA"_s);
    };
    // As after a deadlock: everything done is rolled back and the work runs again.
    EXPECT_FALSE(EjecutarEnTransaccion(c, [&] { return aplicar() && false; }));
    // The rollback must restore the stock and also the applied quantity of the captured line. If
    // `Actualizados` stayed at 5, the repeated run would see nothing left to move.
    EXPECT_EQ(Existencias(u"A"_s), 20);
    EXPECT_EQ(Numero(u"SELECT SUM(Actualizados) FROM documentoaux"_s), 0);
    ASSERT_TRUE(EjecutarEnTransaccion(c, aplicar));
    EXPECT_EQ(Existencias(u"A"_s), 15);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
}

TEST_F(AplicarLineasTest, UnProductoEnDosLineasSeMueveUnaVezPorLaSuma)
{
    struct Caso
    {
        quint8 modo;
        const char* tipo;
        double existencias; // after the save
        double almacen;
    };
    // Each product starts at 20 in both places and the two lines add up to 5. A sale takes them
    // from the product in both modes listed. An exit takes them from warehouse 02 in every mode,
    // and from the product as well only in `modoExistencias`.
    const Caso casos[] = {
        {modoExistencias, "venta", 15, 20},  {modoAmbos, "venta", 15, 20},
        {modoExistencias, "salida", 15, 15}, {modoAmbos, "salida", 20, 15},
        {modoVerificador, "salida", 20, 15},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        const QString tipo = QString::fromUtf8(caso.tipo);
        SCOPED_TRACE(std::string(NombreModo(caso.modo)) + " " + caso.tipo);
        const QString codigo = u"D%1"_s.arg(++n);
        Producto(codigo, 20);
        Almacen(codigo, 20);
        const QString set = NuevoSet();
        Linea(set, tipo, codigo, 2);
        Linea(set, tipo, codigo, 3);
        const QString almacen = tipo == u"salida"_s ? u"02"_s : QString();
        ASSERT_TRUE(Guardar(caso.modo, u"F%1"_s.arg(n), tipo, set, almacen));
        EXPECT_EQ(Existencias(codigo), caso.existencias);
        EXPECT_EQ(Almacen02(codigo), caso.almacen);
        // The lines must record 2 + 3 = 5 as applied between them. Marking the whole sum on each
        // line would give 10 and spoil the next save's difference.
        EXPECT_EQ(Numero(u"SELECT SUM(Actualizados) FROM documentoaux WHERE FolioTabla=?"_s,
                         {set.toLongLong()}),
                  5);

        ASSERT_TRUE(Guardar(caso.modo, u"F%1"_s.arg(n), tipo, set, almacen));
        EXPECT_EQ(Existencias(codigo), caso.existencias);
        EXPECT_EQ(Almacen02(codigo), caso.almacen);
    }
}

TEST_F(AplicarLineasTest, UnServicioSeGuardaSinMoverContadores)
{
    for (quint8 modo : {modoExistencias, modoVerificador, modoAmbos}) {
        SCOPED_TRACE(NombreModo(modo));
        const QString codigo = u"S%1"_s.arg(modo);
        const QString folio = u"N%1"_s.arg(modo);
        Producto(codigo, 20, u"Servicio"_s, 20);
        const QString set = NuevoSet();
        Linea(set, u"venta"_s, codigo, 5);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        CambiarCantidad(set, codigo, 8);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Existencias(codigo), 20);
        EXPECT_EQ(Verificador(codigo), 20);
        // The quantity sits in `Cantidad` or in `Verificador` depending on the mode, with 0 in the
        // other, so the sum checks all three modes with one query. It must be the edited 8, since
        // a service's lines are rewritten even though no counter moves.
        EXPECT_EQ(Numero(u"SELECT Cantidad+Verificador FROM documentodescripcion WHERE Folio=?"_s,
                         {folio}),
                  8);
    }
}

TEST_F(AplicarLineasTest, EntradaAlAlmacen02PorModo)
{
    struct Caso
    {
        quint8 modo;
        double existenciasTrasCuatro;
        double existenciasTrasSeis;
    };
    // The product starts at 10 and the warehouse at 3. An entry of 4 brings the warehouse to 7,
    // and raising it to 6 adds only 2 more, giving 9. The product follows, 14 and then 16, only in
    // `modoExistencias`.
    const Caso casos[] = {
        {modoExistencias, 14, 16},
        {modoVerificador, 10, 10},
        {modoAmbos, 10, 10},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(NombreModo(caso.modo));
        const QString codigo = u"E%1"_s.arg(caso.modo);
        const QString folio = u"EN%1"_s.arg(caso.modo);
        Producto(codigo, 10, u"Producto"_s, 10);
        Almacen(codigo, 3);
        const QString set = NuevoSet();
        Linea(set, u"entrada"_s, codigo, 4);
        ASSERT_TRUE(Guardar(caso.modo, folio, u"entrada"_s, set, u"02"_s));
        EXPECT_EQ(Almacen02(codigo), 7);
        EXPECT_EQ(Existencias(codigo), caso.existenciasTrasCuatro);
        // Stays at 10 even in `modoVerificador`: an entry into a warehouse does not move the
        // verifier counter.
        EXPECT_EQ(Verificador(codigo), 10);

        CambiarCantidad(set, codigo, 6);
        ASSERT_TRUE(Guardar(caso.modo, folio, u"entrada"_s, set, u"02"_s));
        EXPECT_EQ(Almacen02(codigo), 9);
        EXPECT_EQ(Existencias(codigo), caso.existenciasTrasSeis);
        EXPECT_EQ(Verificador(codigo), 10);
    }
}

// Runs every mode against four document types with a deliberately mixed set: a grouping, a product
// on two lines, a service and a code that has no product. Counters carry over from one round to
// the next, so each round is compared with its own first save and not with fixed numbers.
TEST_F(AplicarLineasTest, GuardarSinCambiosNoMueveNada)
{
    Sembrar(c, {u"INSERT INTO agrupacion VALUES ('KIT','ELEM',2,1)"_s});
    Producto(u"KIT"_s, 30);
    Producto(u"ELEM"_s, 50);
    Producto(u"P"_s, 40);
    Producto(u"SERV"_s, 0, u"Servicio"_s);
    for (const QString& codigo : {u"KIT"_s, u"P"_s, u"SERV"_s})
        Almacen(codigo, 25);
    const QString tipos[] = {u"venta"_s, u"entrada"_s, u"compra"_s, u"salida"_s};
    for (quint8 modo : {modoExistencias, modoVerificador, modoAmbos}) {
        for (const QString& tipo : tipos) {
            SCOPED_TRACE(std::string(NombreModo(modo)) + " " + tipo.toStdString());
            const QString set = NuevoSet();
            Linea(set, tipo, u"KIT"_s, 3);
            Linea(set, tipo, u"P"_s, 2);
            Linea(set, tipo, u"P"_s, 1);
            Linea(set, tipo, u"SERV"_s, 4);
            // This code is in neither `producto` nor `almacen`; the save must still succeed, and
            // repeat without effect.
            Linea(set, tipo, u"NOEXISTE"_s, 1);
            const QString folio = u"U%1%2"_s.arg(modo).arg(tipo);
            const QString almacen =
                (tipo == u"entrada"_s || tipo == u"salida"_s) ? u"02"_s : QString();
            ASSERT_TRUE(Guardar(modo, folio, tipo, set, almacen));
            const std::vector<std::string> tras = Contadores();
            ASSERT_TRUE(Guardar(modo, folio, tipo, set, almacen));
            EXPECT_EQ(Contadores(), tras);
            ASSERT_TRUE(Guardar(modo, folio, tipo, set, almacen));
            EXPECT_EQ(Contadores(), tras);
        }
    }
}

TEST_F(AplicarLineasTest, AlmacenQueNoExisteNoMueveNadaYFalla)
{
    Producto(u"A"_s, 10);
    Almacen(u"A"_s, 10);
    const QString set = NuevoSet();
    Linea(set, u"salida"_s, u"A"_s, 4);
    // At this point `dato` lists only `Almacen02`. The number ends up in a column name, which SQL
    // cannot take as a bound value, so near misses such as "2" or "0 2" and text with SQL in it
    // must be refused with no row changed.
    const QString numeros[] = {u"03"_s, u"2"_s, u""_s, u"02`=0 WHERE 1;--"_s, u"0 2"_s};
    for (const QString& numero : numeros) {
        SCOPED_TRACE(numero);
        EXPECT_FALSE(Guardar(modoExistencias, u"S1"_s, u"salida"_s, set, numero));
        EXPECT_EQ(Existencias(u"A"_s), 10);
        EXPECT_EQ(Almacen02(u"A"_s), 10);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 0);
    }
    // A warehouse of `dato` whose column is missing: the product moved first, and the failed
    // warehouse statement takes that back with the whole unit.
    Sembrar(c, {u"INSERT INTO dato VALUES ('Almacen03','Otra','Texto')"_s});
    EXPECT_FALSE(Guardar(modoExistencias, u"S1"_s, u"salida"_s, set, u"03"_s));
    EXPECT_EQ(Existencias(u"A"_s), 10);
    // The exit had no earlier successful save, so the applied quantity must be back at 0 along
    // with the product's 10.
    EXPECT_EQ(Numero(u"SELECT SUM(Actualizados) FROM documentoaux"_s), 0);
    // Without moving stock a warehouse is not needed.
    EXPECT_TRUE(Guardar(modoExistencias, u"S1"_s, u"salida"_s, set, QString(), 0));
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
}

// For these types a save writes the document lines but moves no counter, and it prunes what was
// captured with the set. One folio, X1, serves all the types, because saved lines are told apart
// by folio and document type together.
TEST_F(AplicarLineasTest, TiposSinDireccionSoloReescribenLineasYLimpianCaptura)
{
    Producto(u"A"_s, 10);
    Almacen(u"A"_s, 10);
    const QString tipos[] = {u"cotizacion"_s,  u"pedido"_s,       u"credito"_s,
                             u"requisicion"_s, u"fechaentrega"_s, u"saldofavor"_s};
    for (const QString& tipo : tipos) {
        SCOPED_TRACE(tipo);
        const QString set = NuevoSet();
        Linea(set, tipo, u"A"_s, 4);
        // Only A is on the document. The rows for B belong to no line, and one customs entry for A
        // has no number; these are the ones the save has to drop, leaving S1 and P1.
        Sembrar(c,
                {u"INSERT INTO serieaux (Codigo,Serie_Lote,FolioTabla) VALUES "
                 "('A','S1','%1'),('B','S2','%1')"_s.arg(set),
                 u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
                 "('A','P1','%1'),('A','','%1'),('B','P2','%1')"_s.arg(set)});
        ASSERT_TRUE(Guardar(modoExistencias, u"X1"_s, tipo, set));
        EXPECT_EQ(Contadores(), (std::vector<std::string>{"A | 10 | 0", "almacen A | 10"}));
        EXPECT_EQ(Numero(u"SELECT SUM(Cantidad) FROM documentodescripcion WHERE Folio='X1' AND "
                         "Documento=?"_s,
                         {tipo}),
                  4);
        EXPECT_EQ(
            Filas(c, u"SELECT Codigo,Serie_Lote FROM serieaux WHERE FolioTabla='%1'"_s.arg(set)),
            std::vector<std::string>{"A | S1"});
        EXPECT_EQ(
            Filas(c, u"SELECT Codigo,Pedimento FROM pedimentoaux WHERE FolioTabla='%1'"_s.arg(set)),
            std::vector<std::string>{"A | P1"});
        // The captured rows that survive must stay in the capture tables: these types do not pass
        // them on to `serie` or `pedimento`.
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM serie"_s)
                      + Numero(u"SELECT COUNT(*) FROM pedimento"_s),
                  0);
    }
}

class AgrupacionTest : public AplicarLineasTest
{
protected:
    void SetUp() override
    {
        AplicarLineasTest::SetUp();
        Producto(u"KIT"_s, 100);
        Producto(u"ELEM"_s, 100);
    }

    // Replaces the whole grouping table, so KIT has exactly one element at a time. Each KIT moved
    // takes `unidades` / `porGrupo` of the element.
    void Elemento(double unidades, double porGrupo, const QString& elemento = u"ELEM"_s)
    {
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM agrupacion"_s));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO agrupacion VALUES ('KIT',?,?,?)"_s,
                               {elemento, unidades, porGrupo}));
    }
};

TEST_F(AgrupacionTest, LosElementosSiguenALaAgrupacion)
{
    struct Caso
    {
        double unidades;
        double porGrupo;
        std::vector<double> lineas;
        double elemento; // change of the element
    };
    // The change is the total quantity times units per group: 3 x 2 / 1 = 6, and 2 x 1 / 4 = 0.5.
    // Lines of 1 and 2 count as 3. With 0 as the divisor the element stays still and the save
    // succeeds, and 0 units also move nothing.
    const Caso casos[] = {
        {2, 1, {3}, -6}, {1, 4, {2}, -0.5}, {2, 1, {1, 2}, -6}, {3, 0, {2}, 0}, {0, 1, {2}, 0},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(++n);
        Elemento(caso.unidades, caso.porGrupo);
        // Stock is not reset between cases, so each one measures from the values it finds.
        const double kit = Existencias(u"KIT"_s);
        const double elemento = Existencias(u"ELEM"_s);
        const QString set = NuevoSet();
        double total = 0;
        for (double cantidad : caso.lineas) {
            Linea(set, u"venta"_s, u"KIT"_s, cantidad);
            total += cantidad;
        }
        ASSERT_TRUE(Guardar(modoExistencias, u"N%1"_s.arg(n), u"venta"_s, set));
        EXPECT_EQ(Existencias(u"KIT"_s), kit - total);
        EXPECT_DOUBLE_EQ(Existencias(u"ELEM"_s), elemento + caso.elemento);
    }
}

// Two elements go into each KIT. Selling 3 takes 6 and leaves 94; saving again takes nothing;
// raising the line to 5 takes 2 x 2 = 4 more and leaves 90.
TEST_F(AgrupacionTest, SubirDeTresACincoTomaDosVecesLaRazon)
{
    Elemento(2, 1);
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"KIT"_s, 3);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"ELEM"_s), 94);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"ELEM"_s), 94);
    CambiarCantidad(set, u"KIT"_s, 5);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"ELEM"_s), 90);
    EXPECT_EQ(Existencias(u"KIT"_s), 95);

    // Cancelling gives back what the saved lines applied.
    modActualizar_existencias_agrupacion agrupacion(c, modoExistencias);
    // `Aplicadas` selects the saved lines by folio and type, and "+" adds their elements back: 5 x
    // 2 = 10, from 90 to 100. The call runs in a transaction of its own, as a save does.
    ASSERT_TRUE(EjecutarEnTransaccion(c, [&] {
        return agrupacion.ActualizarExistenciasElementos(
            LineasAgrupacion::Aplicadas(u"N1"_s, u"venta"_s), u"+"_s);
    }));
    EXPECT_EQ(Existencias(u"ELEM"_s), 100);
}

TEST_F(AgrupacionTest, OtrosModosYServiciosNoMuevenElementos)
{
    Elemento(2, 1);
    // In these two modes a sale of KIT leaves its element at 100, although `modoAmbos` does move
    // the stock of KIT itself.
    for (quint8 modo : {modoVerificador, modoAmbos}) {
        SCOPED_TRACE(NombreModo(modo));
        const QString set = NuevoSet();
        Linea(set, u"venta"_s, u"KIT"_s, 3);
        ASSERT_TRUE(Guardar(modo, u"M%1"_s.arg(modo), u"venta"_s, set));
        EXPECT_EQ(Existencias(u"ELEM"_s), 100);
    }
    Producto(u"SERV"_s, 100, u"Servicio"_s);
    // The element is now a service, so even `modoExistencias`, which would take 6 from an ordinary
    // product, leaves it at 100.
    Elemento(2, 1, u"SERV"_s);
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"KIT"_s, 3);
    ASSERT_TRUE(Guardar(modoExistencias, u"M9"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"SERV"_s), 100);
}

TEST_F(AgrupacionTest, LaLlamadaDelEditorNoCambiaNada)
{
    Elemento(2, 1);
    modActualizar_existencias_agrupacion agrupacion(c, modoExistencias);
    const std::vector<std::string> antes = Contadores();
    // Both calls must report success without moving anything: one passes 0 as its last argument,
    // the other a code that has no grouping.
    EXPECT_TRUE(agrupacion.MoverExistenciasAgrupacion(3, u"KIT"_s, 0));
    EXPECT_TRUE(agrupacion.MoverExistenciasAgrupacion(3, u"NADA"_s, 5));
    EXPECT_EQ(Contadores(), antes);
}
