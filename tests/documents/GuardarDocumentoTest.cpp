/*
 * Saves sales, purchases, orders and stock exits against a real database and then reads the tables
 * back, so what is checked is the stored rows and not just the returned result. Each test stages
 * lines under a set number, adjusts the document or its payment, calls Guardar and compares
 * balances, stock, credit or payment rows with figures worked out by hand. The tests of refusals
 * also check the message given to the user and that no document row or stock change was left
 * behind. Unless a test changes them, the fixture's values apply: 1 March 2012, a 30-day term and
 * 100 units in stock.
 */
#include "documents/GuardarDocumentoPrueba.h"

#include <functional>
#include <string>
#include <vector>

TEST_F(GuardarDocumentoTest, NotaPagadaEnParteDejaSaldoCobroYCreditoUsado)
{
    Linea(c, u"11"_s, u"venta"_s, u"A"_s, 10, 100);
    AGuardar d = Documento(u"venta"_s, u"11"_s);
    Pagado(d, 600, {600, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;

    // 10 x 100 makes 1000, and 600 paid leaves 400. The interest date is 1 March plus the 30 days
    // of the term, which gives 31 March.
    EXPECT_EQ(
        Filas(c,
              u"SELECT Total_Documento, Abonado_Documento, Saldo_Documento, "
              "Fecha_Interes, Folio_Documento FROM documentoventa"_s),
        (std::vector<std::string>{"1000 | 600 | 400 | 2012-03-31 | " + r.folio.toStdString()}));
    // Nota_cobro holds the control number, whereas the document row above is checked by its folio.
    EXPECT_EQ(
        Filas(c,
              u"SELECT Cantidad_cobro, Nota_cobro, Efectivo_cobro, Caja_cobro, "
              "Usuario_cobro FROM cobro"_s),
        (std::vector<std::string>{"600 | " + r.control.toStdString() + " | 600 | 1 | PRUEBA"}));
    // The credit used grows by the unpaid 400, not by the total of 1000, while stock drops by the
    // full 10 units whatever was paid.
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s), 400);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 90);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
}

TEST_F(GuardarDocumentoTest, LasColumnasDeTenderSonLoEntregado)
{
    struct Caso
    {
        const char* nombre;
        double aplicado;
        std::array<double, 10> importes;
        std::string fila;
    };
    // Cantidad_cobro is the amount applied and the other columns are what was handed over, so 450
    // paid with 500 in cash stores both figures. In the second case the amounts add up to 210
    // while 300 is applied, which shows that neither is derived from the other. The query lists
    // the deposit (last slot, 60) before the dollars (fifth slot, 50), hence the order of the last
    // two values.
    const Caso casos[] = {
        {"cambio en efectivo",
         450,
         {500, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "450 | 500 | 0 | 0 | 0 | 0 | 0"},
        {"mezcla", 300, {10, 20, 30, 40, 50, 0, 0, 0, 0, 60}, "300 | 10 | 20 | 30 | 40 | 60 | 50"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Removes the previous case's payment, since the check expects exactly one row in the
        // table.
        Sembrar(c, {u"DELETE FROM cobro"_s});
        Linea(c, u"12"_s, u"venta"_s, u"A"_s, 1, 450);
        AGuardar d = Documento(u"venta"_s, u"12"_s);
        Pagado(d, caso.aplicado, caso.importes);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(Filas(c,
                        u"SELECT Cantidad_cobro, Efectivo_cobro, Vale_cobro, Tarjeta_cobro, "
                        "Cheque_cobro, Deposito_cobro, Dolar_cobro FROM cobro"_s),
                  std::vector<std::string>{caso.fila});
    }
}

TEST_F(GuardarDocumentoTest, CompraPagadaDeLaCajaNombraElPeriodo)
{
    // Box 1 has one closed period and one open; the payment must carry the Id of the open one, so
    // a lookup by box alone would not be enough.
    Sembrar(c,
            {u"INSERT INTO cortecaja (NumeroCaja, CorteRealizado) VALUES ('1', 1)"_s,
             u"INSERT INTO cortecaja (NumeroCaja, CorteRealizado) VALUES ('1', 0)"_s});
    const QString abierto =
        c.ValorEscalar(u"SELECT Id FROM cortecaja WHERE CorteRealizado=0"_s).toString();
    Linea(c, u"13"_s, u"compra"_s, u"A"_s, 2, 50);
    AGuardar d = Documento(u"compra"_s, u"13"_s);
    Pagado(d, 100, {100, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 423);
    // Pagado has to run first: it fills the optional, and dereferencing it while empty is
    // undefined behaviour.
    d.respuestas.pago->pagoDeCaja = true;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c,
                    u"SELECT Cantidad_pago, Nota_pago, Descripcion_pago, Tipo_pago, "
                    "Efectivo_pago, Caja_pago, IdCorteCaja FROM pago"_s),
              (std::vector<std::string>{"100 | " + r.control.toStdString()
                                        + " | PAGO DE COMPRA A PROVEEDORES | 0 | 100 | 1 | "
                                        + abierto.toStdString()}));
    // 2 x 50 is paid in full, so no balance remains, and a purchase adds to stock: 100 + 2 = 102.
    EXPECT_EQ(Numero(u"SELECT Saldo_Documento FROM documentocompra"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
              102);
}

TEST_F(GuardarDocumentoTest, FechaDeInteresPorCondicion)
{
    struct Caso
    {
        const char* condicion;
        int posponer;
        const char* esperada;
    };
    // Postponed days are added to those of the term: 30 + 5 = 35 days from 1 March is 5 April. A
    // term that is not in condpago works as a single day, so 1 + 5 = 6 days gives 7 March.
    const Caso casos[] = {
        {"30D", 5, "2012-04-05"}, {"NOEXISTE", 5, "2012-03-07"}, {"30D", 0, "2012-03-31"}};
    int set = 20;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.condicion);
        // Each case gets its own set, 21 to 23, so that its line does not mix with those of the
        // others.
        const QString folioTabla = QString::number(++set);
        Linea(c, folioTabla, u"pedido"_s, u"A"_s, 1, 10);
        AGuardar d = Documento(u"pedido"_s, folioTabla);
        d.documento.encabezado.condicion = QString::fromLatin1(caso.condicion);
        d.documento.encabezado.PosponerVencimiento = caso.posponer;
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        // Documents from earlier cases stay in the table, so the row is picked by the control
        // number just returned.
        EXPECT_EQ(Texto(c.ValorEscalar(u"SELECT Fecha_Interes FROM documento WHERE "
                                       "Control_Documento=?"_s,
                                       {r.control.toLongLong()})),
                  caso.esperada);
    }
}

TEST_F(GuardarDocumentoTest, UnFolioEscritoQueYaExisteSeRechazaDentro)
{
    // Only the name and folio are seeded, which is enough for a typed folio on another order to
    // clash.
    Sembrar(c,
            {u"INSERT INTO documento (Nombre_Documento, Folio_Documento) VALUES "
             "('pedido','X1')"_s});
    Linea(c, u"41"_s, u"pedido"_s, u"A"_s, 1, 10);
    AGuardar d = Documento(u"pedido"_s, u"41"_s);
    d.documento.encabezado.folioManual = u"X1"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(r.Guardado());
    EXPECT_EQ(r.mensaje, u"El Folio:  X1  ya existe, indica otro."_s);
    // The single row is the seeded one, so the refused order was not inserted.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documento"_s), 1);
}

TEST_F(GuardarDocumentoTest, UnGuardadoSinPagoDejaElTotalComoSaldoYActualizaElCredito)
{
    // The deliberately wrong 999 tells recalculation from addition: adding the new balance would
    // give 1249, but the test expects 250, the customer's real outstanding balance.
    Sembrar(c, {u"UPDATE cliente SET Ejercido=999"_s});
    Linea(c, u"51"_s, u"venta"_s, u"A"_s, 1, 250);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"51"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT Saldo_Documento FROM documentoventa"_s), 250);
    // Without a payment in the answers no cobro row is written, not even one for zero.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente"_s), 250);
    EXPECT_FALSE(c.ValorEscalar(u"SELECT Ult_compra FROM cliente"_s).isNull());
}

TEST_F(GuardarDocumentoTest, UnCambioDeFolioMueveLineasYSeries)
{
    Linea(c, u"61"_s, u"pedido"_s, u"A"_s, 1, 10);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"pedido"_s, u"61"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // Links a serial number to the order through its folio, as text and not by control number, so
    // it would be orphaned if the rename left it behind.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serie (Codigo, Folio_Salida, Documento_Salida) "
                           "VALUES ('A', ?, 'pedido')"_s,
                           {r.folio}));
    // Nothing is staged under set 0, so this second save brings no new lines; the one already
    // stored has to follow the new folio.
    AGuardar d = Documento(u"pedido"_s, u"0"_s);
    // The existing document number makes this a save over the same document, which is why the
    // control number must not change and only one row is expected at the end.
    d.documento.NoDocumento = c.ValorEscalar(u"SELECT No_Documento FROM documento"_s).toString();
    d.documento.encabezado.folioManual = u"N9"_s;
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(otra.Guardado()) << otra.mensaje;
    EXPECT_EQ(otra.folio, u"N9"_s);
    EXPECT_EQ(otra.control, r.control);
    EXPECT_EQ(Filas(c, u"SELECT Folio FROM documentodescripcion"_s),
              std::vector<std::string>{"N9"});
    EXPECT_EQ(Filas(c, u"SELECT Folio_Salida FROM serie"_s), std::vector<std::string>{"N9"});
    EXPECT_EQ(Filas(c, u"SELECT Folio_Documento FROM documento"_s), std::vector<std::string>{"N9"});
}

TEST_F(GuardarDocumentoTest, UnaSalidaGuardadaSeReaplicaEnSuAlmacen)
{
    // A warehouse is a column of almacen, and its dato row gives the name shown for it: code 02
    // means column Almacen02, called Bodega. Both columns start at 20 so that a movement in the
    // wrong one shows.
    Sembrar(c,
            {u"ALTER TABLE almacen ADD Almacen02 double default 0, ADD Almacen03 double "
             "default 0"_s,
             u"INSERT INTO dato VALUES ('Almacen02','Bodega','Texto'), "
             "('Almacen03','Tienda','Texto')"_s,
             u"INSERT INTO almacen (Codigo, Almacen02, Almacen03) VALUES ('A', 20, 20)"_s});
    Linea(c, u"81"_s, u"salida"_s, u"A"_s, 5, 10);
    AGuardar d = Documento(u"salida"_s, u"81"_s);
    d.documento.encabezado.almacen = u"02"_s;
    d.documento.encabezado.almacenNombre = u"Bodega"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c, u"SELECT Almacen02, Almacen03 FROM almacen"_s),
              std::vector<std::string>{"15 | 20"});

    // Reopened with the box on another warehouse: the saved one is corrected.
    Linea(c, u"82"_s, u"salida"_s, u"A"_s, 8, 10);
    // Marks 5 of the 8 units as already moved; Linea writes 0 there, as for a new line. The second
    // save therefore takes out only 3 more: 15 - 3 = 12.
    Sembrar(c, {u"UPDATE documentoaux SET Actualizados=5 WHERE FolioTabla=82"_s});
    d.documento.FolioTabla = u"82"_s;
    d.documento.NoDocumento = c.ValorEscalar(u"SELECT No_Documento FROM documento"_s).toString();
    d.documento.DocumentoModificado = true;
    // The document was saved against Bodega, so choosing Tienda now must neither move its 20 units
    // nor change the warehouse name stored in the document.
    d.documento.encabezado.almacen = u"03"_s;
    d.documento.encabezado.almacenNombre = u"Tienda"_s;
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(otra.Guardado()) << otra.mensaje;
    EXPECT_EQ(Filas(c, u"SELECT Almacen02, Almacen03 FROM almacen"_s),
              std::vector<std::string>{"12 | 20"});
    EXPECT_EQ(Filas(c, u"SELECT AlmacenDe_documento FROM documento"_s),
              std::vector<std::string>{"Bodega"});
}

TEST_F(GuardarDocumentoTest, NuncaSeAplicaMasQueElTotalGuardado)
{
    Linea(c, u"91"_s, u"venta"_s, u"A"_s, 1, 1000);
    AGuardar d = Documento(u"venta"_s, u"91"_s);
    Pagado(d, 1200, {1200, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // The applied amount is capped at the total, 1000 of the 1200 offered, so the balance stops at
    // 0 instead of becoming -200. The cash column still keeps the 1200 received.
    EXPECT_EQ(r.importePagado, 1000);
    EXPECT_EQ(Filas(c, u"SELECT Abonado_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"1000 | 0"});
    EXPECT_EQ(Filas(c, u"SELECT Cantidad_cobro, Efectivo_cobro FROM cobro"_s),
              std::vector<std::string>{"1000 | 1200"});
}

TEST_F(GuardarDocumentoTest, UnSaldoNecesitaUnaEmpresaValida)
{
    struct Caso
    {
        const char* nombre;
        QString tipo;
        QString empresa;
        double pagado; // of a total of 300
        bool guardado;
        QString mensaje;
    };
    const QString sinCliente = u"Este documento deja un saldo de $ 300 y no tiene un cliente "
                               "válido: elige el cliente o págalo completo. No se guardó nada."_s;
    // The rule depends on the balance left, not on the company alone: 300 unpaid or 200 after a
    // part payment needs a valid one, while a fully paid sale does not. A code missing from the
    // table, such as NO, counts the same as an empty one. A quotation passes although nothing is
    // paid. Purchases are checked against the suppliers, and their message says so.
    const std::vector<Caso> casos{
        {"factura sin cliente", u"factura"_s, QString(), 0, false, sinCliente},
        {"nota de cliente que no existe", u"venta"_s, u"NO"_s, 0, false, sinCliente},
        {"nota en parte", u"venta"_s, QString(), 100, false,
         u"Este documento deja un saldo de $ 200 y no tiene un cliente válido: elige el cliente "
         "o págalo completo. No se guardó nada."_s},
        {"compra sin proveedor", u"compra"_s, QString(), 0, false,
         u"Este documento deja un saldo de $ 300 y no tiene un proveedor válido: elige el "
         "proveedor o págalo completo. No se guardó nada."_s},
        {"nota pagada sin cliente", u"venta"_s, QString(), 300, true, QString()},
        {"cotización sin cliente", u"cotizacion"_s, QString(), 0, true, QString()},
        {"factura de cliente", u"factura"_s, u"C1"_s, 0, true, QString()},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString set = QString::number(80 + ++n);
        Linea(c, set, caso.tipo, u"B"_s, 3, 100);
        AGuardar d = Documento(caso.tipo, set);
        d.documento.encabezado.CodigoEmpresa = caso.empresa;
        // With nothing paid, the answers stay as Documento built them, with no payment attached by
        // this test.
        if (caso.pagado > 0)
            Pagado(d, caso.pagado, {caso.pagado, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   caso.tipo == u"compra"_s ? 423 : 42);
        // Read again for each case, because the sales that do get saved lower the stock of B.
        const double antes = Numero(u"SELECT Existencias_producto FROM producto "
                                    "WHERE Codigo_producto='B'"_s);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        EXPECT_EQ(r.Guardado(), caso.guardado);
        EXPECT_EQ(r.mensaje, caso.mensaje);
        if (!caso.guardado)
            EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto "
                             "WHERE Codigo_producto='B'"_s),
                      antes);
    }
}

TEST_F(GuardarDocumentoTest, LoQueNoCabeSeRechazaSinEscribir)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(AGuardar&)> cambiar;
        QString mensaje;
    };
    const QString largo256(256, u'x');
    // The three long values exceed their limit by exactly one: 256 of 255, 6 of 5 and 16 of 15.
    // The emoji values are short enough, so they are refused for their characters, which lie
    // outside the Basic Multilingual Plane. Each message names the field as the user knows it.
    const std::vector<Caso> casos{
        {"observaciones largas",
         [&](AGuardar& d) { d.documento.encabezado.observaciones = largo256; },
         u"El campo Observaciones admite a lo más 255 caracteres y tiene 256. Acórtalo e "
         "inténtalo de nuevo; no se guardó nada."_s},
        {"código postal largo", [](AGuardar& d) { d.documento.encabezado.cp = u"123456"_s; },
         u"El campo Código postal admite a lo más 5 caracteres y tiene 6. Acórtalo e inténtalo "
         "de nuevo; no se guardó nada."_s},
        {"folio largo",
         [](AGuardar& d) { d.documento.encabezado.folioManual = u"1234567890123456"_s; },
         u"El campo Folio admite a lo más 15 caracteres y tiene 16. Acórtalo e inténtalo de "
         "nuevo; no se guardó nada."_s},
        {"folio con emoji",
         [](AGuardar& d) { d.documento.encabezado.folioManual = u"7\U0001F600"_s; },
         u"El campo Folio tiene caracteres que no se pueden guardar (emojis u otros símbolos "
         "especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s},
        {"nombre con emoji",
         [](AGuardar& d) { d.documento.encabezado.nombreEmpresa = u"Ana 🌮"_s; },
         u"El campo Nombre tiene caracteres que no se pueden guardar (emojis u otros símbolos "
         "especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s},
    };
    // Staged once, outside the loop, because every attempt here uses set 91.
    Linea(c, u"91"_s, u"venta"_s, u"A"_s, 1, 100);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        AGuardar d = Documento(u"venta"_s, u"91"_s);
        caso.cambiar(d);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        EXPECT_FALSE(r.Guardado());
        EXPECT_EQ(r.mensaje, caso.mensaje);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    }
    // Spanish text, quotes and a full-length value are stored as typed.
    AGuardar d = Documento(u"venta"_s, u"91"_s);
    // 36 characters plus 218 make 254, inside the limit of 255. The same text takes 262 bytes in
    // UTF-8, so it only fits if the length is counted in characters. The euro sign lies inside the
    // Basic Multilingual Plane and is accepted, unlike the emojis.
    d.documento.encabezado.observaciones =
        u"Ñandú \"El Güero\" O'Brien ¿sí? ¡no! €"_s + QString(218, u'y');
    d.documento.encabezado.cp = u"06700"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(c.ValorEscalar(u"SELECT Observaciones_Documento FROM documentoventa"_s).toString(),
              d.documento.encabezado.observaciones);
}

TEST_F(GuardarDocumentoTest, UnControlQueNoCabeNoGuardaYLoDice)
{
    // The counter holds the last number used, so the next save asks for 8388608. The maximum,
    // 8388607, is 2^23 - 1, the top of a signed three-byte integer. The old row is deleted first
    // so that only one counter value exists.
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato='ControlDocumento'"_s,
             u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES "
             "('ControlDocumento', '8388607', '')"_s});
    Linea(c, u"95"_s, u"venta"_s, u"A"_s, 1, 100);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"95"_s));
    EXPECT_FALSE(r.Guardado());
    EXPECT_EQ(r.mensaje,
              u"El número de control 8388608 ya no cabe en los documentos (el máximo "
              "es 8388607); no se guardó nada."_s);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    // Unchanged stock shows that the refusal undid or preceded the stock movement, as well as the
    // document row.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
              100);
}
