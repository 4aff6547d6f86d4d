// Saves of documents made from another: the origin's state, invoices of picked notes,
// returns, orders left pending and balances shared by a control number.
#include "documents/GuardarDocumentoPrueba.h"

#include <string>
#include <vector>

namespace {

// Writes a bare document header straight into the given table, without lines or totals, to serve
// as the origin of a save. It returns void because ASSERT_TRUE needs that, and a failure leaves
// this helper but does not stop the calling test.
void Origen(Conexion& c, const QString& tabla, int control, const QString& folio,
            const QString& tipo, const QString& estado)
{
    // The table name is put in with arg because a placeholder can stand for a value but not for an
    // identifier; the values themselves are bound.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO `%1` (Control_Documento,Folio_Documento,"
                           "Nombre_Documento,Estado_Documento,No_cliente) "
                           "VALUES (?,?,?,?,'C1')"_s.arg(tabla),
                           {control, folio, tipo, estado}))
        << c.UltimoError().Mensaje;
}

} // namespace

// Saving a document made from an order writes the new type into the order's state, or Facturado
// and the folio when it is an invoice. A state of Cancelado or Pagado closes the origin and must
// stay as it was.
TEST_F(GuardarDocumentoTest, ElOrigenSeMarcaConElTipoSalvoCerrado)
{
    struct Caso
    {
        QString tipo, estadoOrigen, esperado;
    };
    // The %1 stands for the folio of the new invoice, which is not known until the save returns.
    const std::vector<Caso> casos{
        {u"venta"_s, QString(), u"venta"_s},
        {u"venta"_s, u"Cancelado"_s, u"Cancelado"_s},
        {u"venta"_s, u"Pagado"_s, u"Pagado"_s},
        {u"factura"_s, QString(), u"Facturado %1"_s},
        {u"factura"_s, u"Cancelado"_s, u"Cancelado"_s},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString() + " " + caso.estadoOrigen.toStdString());
        ++n;
        const QString folioOrigen = u"P%1"_s.arg(n);
        // Round 1 creates order P1 with control 501 and a neighbour P10 with control 601. The
        // neighbour's folio begins with the origin's, so a search by prefix would mark it too.
        Origen(c, u"documento"_s, 500 + n, folioOrigen, u"pedido"_s, caso.estadoOrigen);
        // A neighbour with another folio is never touched.
        Origen(c, u"documento"_s, 600 + n, folioOrigen + u"0"_s, u"pedido"_s, QString());
        const QString set = QString::number(40 + n);
        Linea(c, set, caso.tipo, u"A"_s, 1, 100);
        AGuardar d = Documento(caso.tipo, set);
        d.documento.origen.DocumentoOrigen = u"pedido"_s;
        d.documento.origen.FolioOrigen = folioOrigen;
        d.documento.origen.TablaOrigen = u"documento"_s;
        d.documento.origen.NumeroControl = QString::number(500 + n);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        // A document made from a single origin keeps that origin's control number instead of
        // taking a new one.
        EXPECT_EQ(r.control, QString::number(500 + n));
        const QString esperado =
            caso.esperado.contains(u"%1"_s) ? caso.esperado.arg(r.folio) : caso.esperado;
        EXPECT_EQ(Filas(c,
                        u"SELECT Estado_Documento FROM documento WHERE Folio_Documento='"_s
                            + folioOrigen + u"' AND Nombre_Documento='pedido'"_s),
                  std::vector<std::string>{esperado.toStdString()});
        EXPECT_EQ(Filas(c,
                        u"SELECT Estado_Documento FROM documento WHERE Folio_Documento='"_s
                            + folioOrigen + u"0'"_s),
                  std::vector<std::string>{""});
    }
}

// An invoice can gather several sale notes, named in a list table whose name travels in
// TablaFoliosFactura. The same save is tried twice, first with a trigger that breaks it and then
// without, to show that marking the notes and removing the list go together with storing the
// invoice.
TEST_F(GuardarDocumentoTest, FacturaDeNotasEscogidasLasMarcaYTomaOtroControl)
{
    Origen(c, u"documentoventa"_s, 71, u"V1"_s, u"venta"_s, QString());
    Origen(c, u"documentoventa"_s, 72, u"V2"_s, u"venta"_s, u"venta"_s);
    Origen(c, u"documentoventa"_s, 73, u"V3"_s, u"venta"_s, u"Cancelado"_s);
    Origen(c, u"documentoventa"_s, 74, u"V4"_s, u"venta"_s, QString()); // not picked
    // The list names V1, V2 and V3 and leaves V4 out. The trigger stops the save at the invoice's
    // lines.
    Sembrar(
        c,
        {u"CREATE TABLE foliosfactura_caja1_001 LIKE foliosfactura"_s,
         u"INSERT INTO foliosfactura_caja1_001 (Numero,Folio) VALUES (1,'V1'),(2,'V2'),(3,'V3')"_s,
         u"CREATE TRIGGER falla_linea BEFORE INSERT ON documentodescripcion "
         "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prueba'"_s});
    Linea(c, u"51"_s, u"factura"_s, u"A"_s, 2, 100);
    AGuardar d = Documento(u"factura"_s, u"51"_s);
    d.documento.origen.DocumentoOrigen = u"venta"_s;
    d.documento.origen.TablaOrigen = u"documentoventa"_s;
    d.documento.origen.TablaFoliosFactura = u"foliosfactura_caja1_001"_s;
    // Control 71 is that of V1. The invoice must not inherit it, because it stands for several
    // notes with different numbers.
    d.documento.origen.NumeroControl = u"71"_s;
    // COALESCE turns a null state into an empty text; otherwise CONCAT would return null and the
    // folio would be lost from the result.
    const auto estados = [&] {
        return Filas(c,
                     u"SELECT CONCAT(Folio_Documento,'=',COALESCE(Estado_Documento,'')) "
                     "FROM documentoventa ORDER BY Folio_Documento"_s);
    };

    // A failed save leaves the list and every note as they were.
    EXPECT_FALSE(GuardarPrueba(c).Guardar(d).Guardado());
    EXPECT_EQ(estados(), (std::vector<std::string>{"V1=", "V2=venta", "V3=Cancelado", "V4="}));
    // The list has to survive a failure, since the retry needs it to know which notes were picked.
    // In MariaDB a DROP TABLE commits and cannot be rolled back, so it must not happen before the
    // save is certain.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM foliosfactura_caja1_001"_s), 3);

    Sembrar(c, {u"DROP TRIGGER falla_linea"_s});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    const std::string facturado = "Facturado " + r.folio.toStdString();
    // V2 shows that a state of venta does not protect a note from being marked, while V3 stays
    // cancelled even though it is on the list.
    EXPECT_EQ(
        estados(),
        (std::vector<std::string>{"V1=" + facturado, "V2=" + facturado, "V3=Cancelado", "V4="}));
    // After a successful save the list table itself is gone, not merely emptied.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM information_schema.tables WHERE "
                     "table_schema=DATABASE() AND table_name='foliosfactura_caja1_001'"_s),
              0);
    EXPECT_FALSE(r.control.isEmpty());
    for (const char* viejo : {"71", "72", "73", "74"})
        EXPECT_NE(r.control.toStdString(), viejo);
    // The stored header must carry the same control number that the save returned.
    EXPECT_EQ(Filas(c,
                    u"SELECT Control_Documento FROM documento WHERE "
                    "Nombre_Documento='factura'"_s),
              std::vector<std::string>{r.control.toStdString()});
}

// The list name ends up inside SQL, so the save must refuse a name it does not recognise. The
// three tried are a list of caja2, a name that carries further statements after a backtick, and an
// ordinary table that is no list.
TEST_F(GuardarDocumentoTest, UnaListaAjenaONoValidaNoSeToca)
{
    Sembrar(c, {u"CREATE TABLE foliosfactura_caja2_001 LIKE foliosfactura"_s});
    Linea(c, u"52"_s, u"factura"_s, u"A"_s, 1, 100);
    for (const QString& lista :
         {u"foliosfactura_caja2_001"_s, u"foliosfactura_caja1_001`; DROP TABLE cliente; --"_s,
          u"cliente"_s}) {
        SCOPED_TRACE(lista);
        AGuardar d = Documento(u"factura"_s, u"52"_s);
        d.documento.origen.DocumentoOrigen = u"venta"_s;
        d.documento.origen.TablaOrigen = u"documentoventa"_s;
        d.documento.origen.TablaFoliosFactura = lista;
        EXPECT_FALSE(GuardarPrueba(c).Guardar(d).Guardado());
    }
    // No invoice was stored by any of the three tries.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documento"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM foliosfactura_caja2_001"_s), 0);
    // The fixture's one client is still there, so cliente was neither dropped as a list nor by the
    // statement inside the second name.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cliente"_s), 1);
}

// An invoice with no origin also writes a sale note under the same control number. The debt, the
// stock movement and the collection belong to the note, so that none of them is counted twice.
TEST_F(GuardarDocumentoTest, FacturaDirectaEscribeSuNotaDeVentaCompanera)
{
    Producto(u"Y"_s, 10);
    Linea(c, u"61"_s, u"factura"_s, u"Y"_s, 2, 100);
    AGuardar d = Documento(u"factura"_s, u"61"_s);
    // Two pieces at 100 make 200; 50 is paid now and 150 stays open.
    Pagado(d, 50, {50, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    const std::string control = r.control.toStdString();

    // The invoice shows the full 200, but its paid and open amounts stay at zero because the note
    // carries them.
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, Control_Documento, Total_Documento, "
                    "COALESCE(Abonado_Documento,0), COALESCE(Saldo_Documento,0) "
                    "FROM documento"_s),
              std::vector<std::string>{"factura | " + control + " | 200 | 0 | 0"});
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, Control_Documento, Estado_Documento, "
                    "Total_Documento, Abonado_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"venta | " + control + " | Facturado "
                                       + r.folio.toStdString() + " | 200 | 50 | 150"});
    // Both documents store the line, but Actualizados is 2 on the note and 0 on the invoice: the
    // note is the one that moved the stock.
    EXPECT_EQ(Filas(c,
                    u"SELECT Documento, Actualizados, Verificados FROM documentodescripcion "
                    "ORDER BY Documento"_s),
              (std::vector<std::string>{"factura | 0 | 0", "venta | 2 | 0"}));
    // Ten less two is 8; a result of 6 would mean that the invoice had taken the pieces as well.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='Y'"_s), 8);
    // The collection points to the control number that the invoice and its note share.
    EXPECT_EQ(Filas(c, u"SELECT Cantidad_cobro, Nota_cobro FROM cobro"_s),
              std::vector<std::string>{"50 | " + control});
    // The client's used credit grows by the open 150 once, and not by the total of 200.
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s), 150);
}

// Two returns are made from the same note, first of 300 and then of 50. The credit offered must
// follow the return at hand, so the second has to give 50 and not an accumulated 350.
TEST_F(GuardarDocumentoTest, CadaDevolucionDeUnaNotaOfreceLoDevuelto)
{
    Origen(c, u"documentoventa"_s, 81, u"V8"_s, u"venta"_s, QString());
    int n = 0;
    for (const double devuelto : {300.0, 50.0}) {
        SCOPED_TRACE(devuelto);
        // The working sets are 71 and 72, one for each return.
        const QString set = QString::number(70 + ++n);
        Linea(c, set, u"devolucion"_s, u"A"_s, 1, devuelto);
        AGuardar d = Documento(u"devolucion"_s, set);
        d.documento.origen.DocumentoOrigen = u"venta"_s;
        d.documento.origen.FolioOrigen = u"V8"_s;
        d.documento.origen.TablaOrigen = u"documentoventa"_s;
        d.documento.origen.NumeroControl = u"81"_s;
        // The forecast is asked for before the save, and the credit note stored below must carry
        // the same amount.
        EXPECT_EQ(GuardarPrueba(c).SaldoAFavorPrevisto(d), devuelto);
        d.respuestas.crearNotaSaldo = true;
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        // The highest No_Documento picks the credit note just written, as the earlier one is still
        // in the table on the second round.
        EXPECT_EQ(Numero(u"SELECT Total_Documento FROM documento WHERE Nombre_Documento='credito' "
                         "ORDER BY No_Documento DESC LIMIT 1"_s),
                  devuelto);
        // The return's own balance stays as its save left it.
        EXPECT_EQ(Filas(c,
                        u"SELECT COALESCE(Credito_Documento,0) FROM documento WHERE "
                        "Nombre_Documento='devolucion' AND Folio_Documento='"_s
                            + r.folio + u"'"_s),
                  std::vector<std::string>{"0"});
    }
    // Both credit notes carry control 81, taken from the sale they come from, so that number does
    // not identify a single document.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documento WHERE Nombre_Documento='credito' "
                     "AND Control_Documento=81"_s),
              2);
}

// With pedidoPendiente set, what a sale leaves undelivered from an order moves to a new order with
// a control number of its own. The original order is marked as sold in either case.
TEST_F(GuardarDocumentoTest, LoNoEntregadoDeUnPedidoQuedaEnOtroPedido)
{
    struct Caso
    {
        double entregado;
        std::vector<std::string> pendiente; // lines of the new order
    };
    // The order is for 10 pieces at 10 with a tax of 10. Delivering 6 leaves 4, with Importe 4 *
    // 10 = 40, Iva 10 * 4 / 10 = 4 and Total 44. Delivering 10 leaves nothing, so no new order may
    // appear.
    const std::vector<Caso> casos{
        {6, {"A | 4 | 10 | 40 | 4 | 44"}},
        {10, {}},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entregado);
        ++n;
        // Both rounds use folio P5, so the documents of the first one must be removed before the
        // second starts.
        Sembrar(c, {u"DELETE FROM documento"_s, u"DELETE FROM documentodescripcion"_s});
        Origen(c, u"documento"_s, 90 + n, u"P5"_s, u"pedido"_s, QString());
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,"
                               "Descripcion,Cantidad,Precio,Importe,Iva,Total,Verificador) "
                               "VALUES ('P5','pedido','A','A',10,10,100,10,110,0)"_s))
            << c.UltimoError().Mensaje;
        const QString set = QString::number(80 + n);
        Linea(c, set, u"venta"_s, u"A"_s, caso.entregado, 10);
        AGuardar d = Documento(u"venta"_s, set);
        d.documento.origen.DocumentoOrigen = u"pedido"_s;
        d.documento.origen.FolioOrigen = u"P5"_s;
        d.documento.origen.TablaOrigen = u"documento"_s;
        d.documento.origen.NumeroControl = QString::number(90 + n);
        d.documento.encabezado.pedidoPendiente = true;
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(Filas(c, u"SELECT Estado_Documento FROM documento WHERE Folio_Documento='P5'"_s),
                  std::vector<std::string>{"venta"});
        // The join with the header drops lines that belong to no order, so the check also proves
        // that the new order has a header under the same folio.
        EXPECT_EQ(Filas(c,
                        u"SELECT d.Codigo, d.Cantidad, d.Precio, d.Importe, d.Iva, d.Total "
                        "FROM documentodescripcion d JOIN documento h ON "
                        "h.Folio_Documento=d.Folio AND h.Nombre_Documento=d.Documento "
                        "WHERE d.Documento='pedido' AND d.Folio<>'P5'"_s),
                  caso.pendiente);
        const auto pedidos = Filas(c,
                                   u"SELECT Control_Documento, Total_Documento FROM documento "
                                   "WHERE Nombre_Documento='pedido' AND Folio_Documento<>'P5'"_s);
        if (caso.pendiente.empty()) {
            EXPECT_TRUE(pedidos.empty());
            continue;
        }
        ASSERT_EQ(pedidos.size(), 1u);
        // A row reads as control, separator, total. Cutting from the first separator checks the
        // total, which is 0 in the new order's header, without knowing the control number
        // beforehand.
        EXPECT_EQ(pedidos[0].substr(pedidos[0].find(" | ")), " | 0");
        const std::string control = pedidos[0].substr(0, pedidos[0].find(" | "));
        // The sale keeps the control number of P5, so the pending order cannot share it.
        EXPECT_NE(control, r.control.toStdString());
        // The counter moved past it: the next document cannot be handed the same number.
        EXPECT_GT(Numero(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s),
                  std::stod(control) - 1);
    }
}

// A credit note is the exception among the origins: it empties the state of its invoice instead of
// writing its own type there. F2 is a second invoice that must keep its state, which shows that
// the update is limited to the origin's folio.
TEST_F(GuardarDocumentoTest, UnaNotaDeCreditoDeUnOrigenLimpiaSuEstado)
{
    Origen(c, u"documento"_s, 95, u"F1"_s, u"factura"_s, u"Facturado 3"_s);
    Origen(c, u"documento"_s, 96, u"F2"_s, u"factura"_s, u"Facturado 4"_s);
    Linea(c, u"88"_s, u"credito"_s, u"A"_s, 1, 10);
    AGuardar d = Documento(u"credito"_s, u"88"_s);
    d.documento.origen.DocumentoOrigen = u"factura"_s;
    d.documento.origen.FolioOrigen = u"F1"_s;
    d.documento.origen.TablaOrigen = u"documento"_s;
    d.documento.origen.NumeroControl = u"95"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c,
                    u"SELECT Folio_Documento, Estado_Documento FROM documento "
                    "WHERE Nombre_Documento='factura' ORDER BY Folio_Documento"_s),
              (std::vector<std::string>{"F1 | ", "F2 | Facturado 4"}));
}

// The first insert into cobro fails as a deadlock, so the save is rolled back and run again. The
// pending order is created along the way, and a value kept from the first run could leave it
// twice.
TEST_F(GuardarDocumentoTest, UnGuardadoReintentadoDejaUnSoloPedidoPendiente)
{
    // The mark table uses Aria, which does not take part in the InnoDB rollback. Its row therefore
    // outlives the failed try, and the trigger finds it and lets the second one through. In an
    // InnoDB table the mark would be undone and the deadlock would come back on every retry.
    Sembrar(c,
            {u"CREATE TABLE interbloqueo_visto (n INT) ENGINE=Aria"_s,
             u"CREATE TRIGGER interbloqueo_una_vez BEFORE INSERT ON cobro "
             "FOR EACH ROW BEGIN IF (SELECT COUNT(*) FROM interbloqueo_visto)=0 THEN "
             "INSERT INTO interbloqueo_visto VALUES (1); SIGNAL SQLSTATE '40001' "
             "SET MYSQL_ERRNO=1213, MESSAGE_TEXT='interbloqueo'; END IF; END"_s});
    Origen(c, u"documento"_s, 97, u"P7"_s, u"pedido"_s, QString());
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,"
                           "Descripcion,Cantidad,Precio,Importe,Total,Verificador) "
                           "VALUES ('P7','pedido','A','A',10,10,100,100,0)"_s));
    // Six of the ten ordered pieces are delivered, so four are left for a pending order.
    Linea(c, u"89"_s, u"venta"_s, u"A"_s, 6, 10);
    AGuardar d = Documento(u"venta"_s, u"89"_s);
    Pagado(d, 60, {60, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    d.documento.origen.DocumentoOrigen = u"pedido"_s;
    d.documento.origen.FolioOrigen = u"P7"_s;
    d.documento.origen.TablaOrigen = u"documento"_s;
    d.documento.origen.NumeroControl = u"97"_s;
    d.documento.encabezado.pedidoPendiente = true;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // One row proves that the trigger fired, and so that the save below really was a repeated one.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM interbloqueo_visto"_s), 1);
    // The two headers are P7 and one pending order; the sale itself is stored in documentoventa.
    EXPECT_EQ(Filas(c,
                    u"SELECT Folio_Documento, Estado_Documento FROM documento "
                    "ORDER BY No_Documento"_s)
                  .size(),
              2u);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion WHERE Documento='pedido' "
                     "AND Folio<>'P7'"_s),
              1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1);
    // The six pieces leave the stock once, 100 to 94; applying both tries would give 88.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 94);
}

// A control number can be shared by an order and its invoice, so a balance written by control
// number alone would also change the order.
TEST_F(GuardarDocumentoTest, UnSaldoSoloCambiaSuPropioDocumento)
{
    // An order with a balance of its own; the invoice made from it shares its control number.
    Origen(c, u"documento"_s, 90, u"P9"_s, u"pedido"_s, QString());
    // The UPDATE has no WHERE, so it must run before the other two headers are inserted, or it
    // would overwrite their balances.
    Sembrar(c,
            {u"UPDATE documento SET Total_Documento=700, Saldo_Documento=0, "
             "Abonado_Documento=0"_s,
             u"INSERT INTO documento (Control_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, Total_Documento, Saldo_Documento) VALUES (91, 'F0', 'factura', "
             "'C1', 50, 50)"_s,
             u"INSERT INTO documento (Control_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, Total_Documento, Saldo_Documento) VALUES (92, '1', 'credito', "
             "'C1', 30, 30)"_s});
    Linea(c, u"75"_s, u"factura"_s, u"A"_s, 1, 1000);
    AGuardar d = Documento(u"factura"_s, u"75"_s);
    d.documento.origen.DocumentoOrigen = u"pedido"_s;
    d.documento.origen.FolioOrigen = u"P9"_s;
    d.documento.origen.TablaOrigen = u"documento"_s;
    d.documento.origen.NumeroControl = u"90"_s;
    // The invoice is for 1000 and 400 is paid, which leaves 600 open.
    Pagado(d, 400, {400, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // The invoice takes the payment and the balance, while the order under the same control 90
    // keeps its zeros.
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, COALESCE(Abonado_Documento,0), "
                    "COALESCE(Saldo_Documento,0) FROM documento WHERE Control_Documento=90 "
                    "ORDER BY No_Documento"_s),
              (std::vector<std::string>{"pedido | 0 | 0", "factura | 400 | 600"}));
    // The invoices' open balances, each once; the credit note is no debt.
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s), 650);
}
