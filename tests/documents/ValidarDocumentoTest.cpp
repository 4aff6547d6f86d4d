/*
 * Checks what the validator refuses, asks or lets pass before a document is saved, using rows in a
 * test database and scripted answers to its dialogs. A typical case changes one thing in the
 * passing document of the fixture, queues an answer if a dialog is expected, and compares both the
 * result and the text shown. Cases of one test share the same document and database, so what a
 * case leaves behind must be reset or overwritten by the next. Tests that read the validator's
 * state after the run build it themselves instead of calling the fixture's Validar.
 */
#include "documents/ValidarDocumentoPrueba.h"

#include "core/Registro.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/Ayudas.h"

// The document has no lines in set 5, and the refusal is the same for each listed type, whatever
// its stock direction or permissions.
TEST_F(ValidarDocumentoTest, UnDocumentoSinLineasNuncaPasa)
{
    for (const char16_t* tipo :
         {u"cotizacion", u"pedido", u"venta", u"factura", u"salida", u"devolucion", u"credito",
          u"requisicion", u"fechaentrega", u"compra", u"entrada", u"rechazo", u"saldofavor"}) {
        SCOPED_TRACE(QString::fromUtf16(tipo));
        documento.TipoDocumento = QString::fromUtf16(tipo);
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_FALSE(Validar());
        EsperarAviso(guion, u"No hay Articulos en el documento"_s);
    }
    // The set that belongs to no window has no lines either.
    Linea(u"A"_s, 1, 10, u"0"_s);
    documento.FolioTabla = u"0"_s;
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_FALSE(Validar());
    EsperarAviso(guion, u"No hay Articulos en el documento"_s);
}

// A document counts as a modification when it already has a number and is marked as changed. An
// unchanged invoice and a new return both pass, because one of the two conditions is missing.
TEST_F(ValidarDocumentoTest, ElDerechoAModificarSoloParaUnDocumentoGuardadoYCambiado)
{
    Linea(u"A"_s, 1);
    const struct
    {
        const char16_t* tipo;
        const char16_t* noDocumento;
        bool modificado;
        bool pasa;
        QString texto;
    } casos[] = {
        {u"pedido", u"7", true, true, {}},
        {u"factura", u"7", false, true, {}},
        {u"devolucion", u"", true, true, {}},
        {u"factura", u"7", true, false,
         u"Una factura no puede ser modificada, debes cancelarla y volver a crearla."_s},
        {u"devolucion", u"7", true, false,
         u"Una devolucion no puede ser modificada, debes cancelarla y volver a crearla."_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.tipo));
        documento.TipoDocumento = QString::fromUtf16(caso.tipo);
        documento.NoDocumento = QString::fromUtf16(caso.noDocumento);
        documento.DocumentoModificado = caso.modificado;
        documento.origen.TablaFoliosFactura = u"x"_s; // no credit questions for the invoice
        DialogosGuionados guion;
        if (!caso.pasa)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), caso.pasa);
        if (!caso.pasa)
            EsperarAviso(guion, caso.texto);
        else
            EXPECT_TRUE(guion.Vistos().empty());
    }
    // Without the right, and nobody to authorise it, the save is refused.
    modModulo::UsuarioActual->Pedido.Modificar = 0;
    documento.TipoDocumento = u"pedido"_s;
    documento.NoDocumento = u"7"_s;
    documento.DocumentoModificado = true;
    DialogosGuionados guion;
    // The number of dialogs in the authorisation path is left open. The test requires a refusal
    // and at least one dialog, not a particular sequence.
    guion.PermitirMas();
    EXPECT_FALSE(Validar());
    EXPECT_FALSE(guion.Vistos().empty());
}

// Two things are wrong at once, too many lines and no payment condition. The single dialog about
// the lines proves that this limit is checked first.
TEST_F(ValidarDocumentoTest, ElLimiteDeLineasAntesQueLaCondicion)
{
    Linea(u"A"_s, 1);
    Linea(u"B"_s, 1);
    opciones.maximoLineas = 1;
    documento.encabezado.condicion.clear();
    // A limit of 0 is taken literally and is exceeded by two lines just as 1 is; it does not
    // switch the check off.
    for (const int limite : {1, 0}) {
        SCOPED_TRACE(limite);
        opciones.maximoLineas = limite;
        documento.TipoDocumento = u"venta"_s;
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_FALSE(Validar());
        EsperarAviso(
            guion,
            u"El número máximo de productos para este documento es de: ''%1'' productos."_s.arg(
                limite),
            u"Korvatel - ¡Aviso!"_s, Icono::Advertencia);

        // An invoice gets a question where the sale got a refusal, because its lines can be merged
        // into one concept. Answering No refuses the document and must leave both lines untouched.
        documento.TipoDocumento = u"factura"_s;
        DialogosGuionados no{Respuesta::No};
        EXPECT_FALSE(Validar());
        ASSERT_EQ(no.Vistos().size(), 1u);
        EsperarPregunta(no.Vistos()[0],
                        u"El número máximo de productos para este documento es de: ''%1'' "
                        "productos, ¿deseas guardarlo bajo un concepto único?"_s.arg(limite));
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=5"_s), 2);
    }
}

// Accepting the question replaces the lines of the invoice with one line that carries the document
// totals and the concept typed by the user. Cancelling the text entry does not stop the
// conversion: the line is written with an empty description.
TEST_F(ValidarDocumentoTest, LaFacturaDeUnaSolaLinea)
{
    const struct
    {
        const char* caso;
        std::optional<QString> respuesta;
        QString concepto;
    } casos[] = {
        {"escrito", u"Servicios del mes"_s, u"Servicios del mes"_s},
        {"cancelado", std::nullopt, QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Removes the merged line left by the previous case, so each case starts from exactly two
        // lines.
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        documento.TipoDocumento = u"factura"_s;
        Linea(u"A"_s, 2, 10);
        Linea(u"B"_s, 1, 5);
        // Serial and customs numbers belong to the products being merged away. They are seeded to
        // show that the conversion deletes them with the lines.
        Sembrar(c,
                {u"INSERT INTO serieaux (Codigo, Serie_Lote, FolioTabla) VALUES "
                 "('A', 'S1', '5'), ('A', 'S2', '5')"_s,
                 u"INSERT INTO pedimentoaux (Codigo, Pedimento, FolioTabla) VALUES "
                 "('A', 'P1', '5')"_s});
        // The last concept used is offered as the initial text, and the new answer is stored in
        // its place. After a cancelled entry the stored concept is empty, not "Anterior".
        Registro().SaveSetting(u"factura"_s, u"Concepto"_s, u"Anterior"_s);
        opciones.maximoLineas = 1;
        // 3c to 3e would refuse: they are skipped after the conversion.
        documento.encabezado.condicion.clear();
        documento.encabezado.estadoDocumento = u"Facturado A1"_s;
        documento.origen.TablaFoliosFactura = u"x"_s;
        // The first value is the sum of the lines, 2 × 10 + 1 × 5 = 25, and becomes both price and
        // amount. The discount 1, the taxes 2 and 4 and the total 30 go to their own columns, with
        // 25 - 1 + 2 + 4 = 30.
        documento.totales = {25, 1, 2, 4, 30, 3};

        DialogosGuionados guion{Respuesta::Si};
        guion.ResponderEntrada(caso.respuesta);
        // The validator is kept in a variable because UnaLinea reports, after Validar, that the
        // lines were merged.
        ValidadorDocumento validador(c, documento, opciones);
        EXPECT_TRUE(validador.Validar());
        EXPECT_TRUE(validador.UnaLinea());
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[1].tipo, DialogosGuionados::Tipo::Entrada);
        EXPECT_EQ(guion.Vistos()[1].texto, u"Indica el concepto que se imprimirá en la factura:"_s);
        EXPECT_EQ(guion.Vistos()[1].titulo, u"Concepto para la Factura"_s);
        EXPECT_EQ(guion.Vistos()[1].inicial, u"Anterior"_s);
        EXPECT_EQ(Registro().GetSetting(u"factura"_s, u"Concepto"_s, u"?"_s), caso.concepto);
        // The merged line has the code "/", quantity 1, today as delivery date and the type
        // `factura`. The result holds a single row, so the original lines A and B are gone.
        EXPECT_EQ(Filas(c,
                        u"SELECT Codigo, Descripcion, Cantidad, Precio, Descuento, Importe, "
                        "Descuentos, Ieps, Iva, Total, Actualizados, Verificados, "
                        "DocumentoTabla, FechaEntrega = CURDATE() FROM documentoaux "
                        "WHERE FolioTabla=5"_s),
                  std::vector<std::string>{
                      "/ | " + caso.concepto.toStdString()
                      + " | 1.000000 | 25.000000 | 1.000000 | 25.000000 | 1.000000 | 2.000000 | "
                        "4.000000 | 30.000000 | 0.000000 | 0.000000 | factura | 1"});
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM serieaux WHERE FolioTabla='5'"_s), 0);
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM pedimentoaux WHERE FolioTabla='5'"_s), 0);
    }
}

// A deadlock rolls the conversion back halfway, and the validator has to repeat it without asking
// the user again. The test raises error 1213 with SQLSTATE 40001 from a trigger, as the server
// does for a real deadlock.
TEST_F(ValidarDocumentoTest, LaFacturaDeUnaSolaLineaSeEscribeTrasUnInterbloqueo)
{
    documento.TipoDocumento = u"factura"_s;
    opciones.maximoLineas = 1;
    documento.totales = {25, 0, 0, 4, 29, 3};
    // Both lines go in before the trigger exists. Inserted afterwards, the first of them would use
    // up the single failure and the conversion would never meet it.
    Linea(u"A"_s, 2, 10);
    Linea(u"B"_s, 1, 5);
    // The marker table survives the rollback, so the deadlock strikes only the first attempt.
    Sembrar(c,
            {u"CREATE TABLE interbloqueo_visto (n INT) ENGINE=Aria"_s,
             u"CREATE TRIGGER interbloqueo_una_vez BEFORE INSERT ON documentoaux "
             "FOR EACH ROW BEGIN IF (SELECT COUNT(*) FROM interbloqueo_visto)=0 THEN "
             "INSERT INTO interbloqueo_visto VALUES (1); SIGNAL SQLSTATE '40001' "
             "SET MYSQL_ERRNO=1213, MESSAGE_TEXT='interbloqueo'; END IF; END"_s});
    DialogosGuionados guion{Respuesta::Si};
    guion.ResponderEntrada(u"Servicios"_s);
    ValidadorDocumento validador(c, documento, opciones);
    EXPECT_TRUE(validador.Validar());
    EXPECT_TRUE(validador.UnaLinea());
    // The question and the concept, asked once; no failure shown.
    EXPECT_EQ(guion.Vistos().size(), 2u);
    // One marker row proves that the failure really happened. With 0 rows the test would have
    // passed without any retry.
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM interbloqueo_visto"_s), 1);
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo, Descripcion, Importe, Total FROM documentoaux "
                    "WHERE FolioTabla=5"_s),
              std::vector<std::string>{"/ | Servicios | 25.000000 | 29.000000"});
}

// The payment condition is required even for an unchanged document, whereas the cancelled and
// invoiced states stop only a changed one. The state has to match exactly, so `cancelado` in lower
// case does not block the save.
TEST_F(ValidarDocumentoTest, CondicionYEstadoDelDocumento)
{
    Linea(u"A"_s, 1);
    const struct
    {
        QString condicion, estado;
        bool modificado;
        QString texto, titulo;
    } casos[] = {
        {u""_s, u""_s, false, u"Debes elegir una condición de pago."_s, u"Aviso"_s},
        {u"CONTADO"_s, u"Cancelado"_s, true, u"No puedes modificar un documento Cancelado."_s,
         u"Problema de cancelación."_s},
        {u"CONTADO"_s, u"Facturado F0012"_s, true,
         u"No puedes modificar un documento Facturado, antes debes cancelar la factura"_s,
         u"Aviso."_s},
        {u"CONTADO"_s, u"Cancelado"_s, false, {}, {}},
        {u"CONTADO"_s, u"Facturado F0012"_s, false, {}, {}},
        {u"CONTADO"_s, u"cancelado"_s, true, {}, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estado.toStdString() + (caso.modificado ? " changed" : ""));
        documento.encabezado.condicion = caso.condicion;
        documento.encabezado.estadoDocumento = caso.estado;
        documento.DocumentoModificado = caso.modificado;
        DialogosGuionados guion;
        if (!caso.texto.isEmpty())
            guion.Responder(Respuesta::Aceptar);
        // FaltaCondicion has to be read from the same validator that ran. It must be true just for
        // the missing condition, so a refusal for the document state does not get mistaken for it.
        ValidadorDocumento validador(c, documento, opciones);
        EXPECT_EQ(validador.Validar(), caso.texto.isEmpty());
        EXPECT_EQ(validador.FaltaCondicion(), caso.condicion.isEmpty());
        if (!caso.texto.isEmpty())
            EsperarAviso(guion, caso.texto, caso.titulo);
    }
}

// A folio typed by hand must be free among documents of the same type. An empty folio passes
// without being compared.
TEST_F(ValidarDocumentoTest, ElFolioEscritoNoDebeExistirParaElTipo)
{
    Linea(u"A"_s, 1);
    // The note is stored for customer C1, while the cases below use customer OTRO. The refusals
    // show that a folio is taken whoever the customer is.
    Nota(u"A0107"_s, 0, u"X"_s, 0);
    const struct
    {
        const char16_t* folio;
        const char16_t* tipo;
        const char16_t* noDocumento;
        bool pasa;
        // The default text serves the cases with the taken folio; the last case replaces it with
        // its own.
        const char16_t* aviso = u"El Folio:  A0107  ya existe, indica otro.";
    } casos[] = {
        {u"A0107", u"venta", u"", false},
        {u"A0107", u"venta", u"3", false}, // also the saved document's own folio
        {u"A0108", u"venta", u"", true},
        {u"A0107", u"pedido", u"", true},
        {u"", u"venta", u"", true},
        {u"x' OR '1'='1", u"venta", u"", true},
        // Refused for what it is, never as a check that failed and might pass again.
        {u"A\U0001F600", u"venta", u"", false,
         u"El Folio:  A\U0001F600  tiene caracteres que no se pueden guardar (emojis u otros "
         "símbolos especiales), indica otro."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.folio));
        documento.encabezado.folioManual = QString::fromUtf16(caso.folio);
        documento.TipoDocumento = QString::fromUtf16(caso.tipo);
        documento.NoDocumento = QString::fromUtf16(caso.noDocumento);
        // Unchanged documents are used throughout, so the folio check is shown to run whether or
        // not the document was modified.
        documento.DocumentoModificado = false;
        documento.encabezado.CodigoEmpresa = u"OTRO"_s;
        DialogosGuionados guion;
        if (!caso.pasa)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), caso.pasa);
        if (!caso.pasa)
            EsperarAviso(guion, QString::fromUtf16(caso.aviso));
    }
}

// A product may have fewer numbers than units, but not more. Product A has quantity 2, so one or
// two numbers pass and three are refused, and the notice names A although B was entered first.
TEST_F(ValidarDocumentoTest, SeriesYPedimentosPorProductoDelConjunto)
{
    Linea(u"B"_s, 1);
    Linea(u"A"_s, 2);
    // Another set's numbers never count for this one.
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, Serie_Lote, FolioTabla) VALUES "
             "('A', 'Z1', '6'), ('A', 'Z2', '6'), ('A', 'Z3', '6')"_s,
             u"INSERT INTO pedimentoaux (Codigo, Pedimento, FolioTabla) VALUES "
             "('A', 'Z1', '6'), ('A', 'Z2', '6'), ('A', 'Z3', '6')"_s});
    const struct
    {
        QString tabla, columna;
        int numeros;
        bool pasa;
        QString texto;
    } casos[] = {
        {u"serieaux"_s, u"Serie_Lote"_s, 1, true, {}},
        {u"serieaux"_s, u"Serie_Lote"_s, 2, true, {}},
        {u"serieaux"_s, u"Serie_Lote"_s, 3, false,
         u"Debes revisar las Series o Lotes del Articulo ''A'' antes de continuar."_s},
        {u"pedimentoaux"_s, u"Pedimento"_s, 2, true, {}},
        {u"pedimentoaux"_s, u"Pedimento"_s, 3, false,
         u"Debes revisar los Pedimentos del Articulo ''A'' antes de continuar."_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tabla.toStdString() + " " + std::to_string(caso.numeros));
        // Only set 5 is cleared. The three numbers of set 6 stay through all the cases, and
        // counting them by mistake would refuse even the first one.
        c.Ejecutar(u"DELETE FROM serieaux WHERE FolioTabla='5'"_s);
        c.Ejecutar(u"DELETE FROM pedimentoaux WHERE FolioTabla='5'"_s);
        // Table and column names are placed in the text because SQL parameters cannot stand for
        // identifiers; the number itself is bound as a value.
        for (int i = 0; i < caso.numeros; ++i)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO `%1` (Codigo, `%2`, FolioTabla) "
                                   "VALUES ('A', ?, '5')"_s.arg(caso.tabla, caso.columna),
                                   {u"N%1"_s.arg(i)}));
        // An empty number is no number.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO `%1` (Codigo, `%2`, FolioTabla) "
                               "VALUES ('A', '', '5')"_s.arg(caso.tabla, caso.columna)));
        DialogosGuionados guion;
        if (!caso.pasa)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), caso.pasa);
        if (!caso.pasa)
            EsperarAviso(guion, caso.texto);
    }
}

// The price of a sale line must lie between P2 and P5 of its product, with both ends allowed. When
// desglose is 1 the taxes are added before comparing: IVA alone for a customer marked NA, IEPS and
// then IVA for one marked SI.
TEST_F(ValidarDocumentoTest, ElRangoDePrecios2a5)
{
    // Product R has P2 above P5. The bounds are not swapped, so its range is empty and no price
    // fits: 15 fails against both ends, and 20 equals P2 but is above P5.
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, P2_producto, P5_producto, Iva_producto, "
             "Ieps_producto) VALUES ('P', 10, 20, '16', '8'), ('R', 20, 10, '0', '0')"_s});
    const struct
    {
        const char* caso;
        const char16_t* codigo;
        double precio;
        bool desglosar;
        const char16_t* regIeps;
        bool pasa;
    } casos[] = {
        {"P2 exacto", u"P", 10, false, u"NA", true},
        {"P5 exacto", u"P", 20, false, u"NA", true},
        {"un centavo abajo", u"P", 9.99, false, u"NA", false},
        {"un centavo arriba", u"P", 20.01, false, u"NA", false},
        {"P2 sobre P5", u"R", 15, false, u"NA", false},
        {"P2 sobre P5 en P2", u"R", 20, false, u"NA", false},
        // 17.24 * 1.16 = 19.9984, 20.00 at two decimals.
        {"NA con IVA", u"P", 17.24, true, u"NA", true},
        {"NA con IVA fuera", u"P", 17.25, true, u"NA", false},
        // 15.96 * 1.08 * 1.16 = 19.9947; 15.97 gives 20.0072.
        {"IEPS e IVA", u"P", 15.96, true, u"SI", true},
        {"IEPS e IVA fuera", u"P", 15.97, true, u"SI", false},
        {"sin producto", u"/", 1000, true, u"SI", true},
    };
    documento.TipoDocumento = u"venta"_s;
    opciones.rango = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        Linea(QString::fromUtf16(caso.codigo), 1, caso.precio);
        documento.encabezado.desglose = caso.desglosar ? 1 : 0;
        documento.encabezado.RegIepsEmpresa = QString::fromUtf16(caso.regIeps);
        DialogosGuionados guion;
        if (!caso.pasa)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), caso.pasa);
        // The notice shows the price as entered on the line, not the one with taxes: the refused
        // 17.25 appears as 17.25 although 20.01 was compared.
        if (!caso.pasa)
            EsperarAviso(guion,
                         u"El precio: $ %1 para el producto : %2, esta fuera del rango "
                         "permitido, corrigelo."_s.arg(caso.precio)
                             .arg(QString::fromUtf16(caso.codigo)));
    }
    // The other two answers of the right.
    c.Ejecutar(u"DELETE FROM documentoaux"_s);
    Linea(u"P"_s, 1, 9.5);
    documento.encabezado.desglose = 0;
    // With 1 the user decides. This question has the question icon and No as its default answer,
    // so pressing Enter without reading does not accept the price.
    opciones.rango = 1;
    for (const Respuesta respuesta : {Respuesta::Si, Respuesta::No}) {
        DialogosGuionados guion{respuesta};
        EXPECT_EQ(Validar(), respuesta == Respuesta::Si);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"El precio: $ 9.5 para el producto : P, esta fuera "
                  "del rango permitido, ¿Deseas continuar con la venta?"_s);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    }
    opciones.rango = 2;
    DialogosGuionados guion;
    EXPECT_TRUE(Validar());
    // A combo left without a choice refuses.
    opciones.rango = -1;
    // The same script covers the silent pass with option 2 and this refusal. The count of one
    // dialog below therefore also proves that option 2 showed nothing.
    guion.Responder(Respuesta::Aceptar);
    EXPECT_FALSE(Validar());
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
    // Other types have no price range.
    documento.TipoDocumento = u"pedido"_s;
    opciones.rango = 0;
    EXPECT_TRUE(Validar());
}

TEST_F(ValidarDocumentoTest, ElPrecioFueraDeRangoSeLeeEntero)
{
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, P2_producto, P5_producto, Iva_producto, "
             "Ieps_producto) VALUES ('P', 10, 20, '0', '0')"_s});
    documento.TipoDocumento = u"venta"_s;
    const struct
    {
        double precio;
        int rango;
        QString texto;
    } casos[] = {
        {12345.67, 0,
         u"El precio: $ 12345.67 para el producto : P, esta fuera del rango permitido, "
         "corrigelo."_s},
        {1234567.89, 0,
         u"El precio: $ 1234567.89 para el producto : P, esta fuera del rango permitido, "
         "corrigelo."_s},
        {12345.67, 1,
         u"El precio: $ 12345.67 para el producto : P, esta fuera del rango permitido, "
         "¿Deseas continuar con la venta?"_s},
        {1234567.89, 1,
         u"El precio: $ 1234567.89 para el producto : P, esta fuera del rango permitido, "
         "¿Deseas continuar con la venta?"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        Linea(u"P"_s, 1, caso.precio);
        opciones.rango = caso.rango;
        // Option 0 shows a notice that can only be accepted and option 1 a question answered with
        // No, so both paths end in a refusal.
        DialogosGuionados guion{caso.rango == 0 ? Respuesta::Aceptar : Respuesta::No};
        EXPECT_FALSE(Validar());
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, caso.texto);
    }
}

// The line asks for 50 units with 1 in stock. It passes because actualizarInventario is false,
// even for `venta` and `salida`, whose stock goes out.
TEST_F(ValidarDocumentoTest, SinActualizarInventarioPasaEnElPaso9)
{
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, Existencias_producto, P2_producto, "
             "P5_producto) VALUES ('A', 1, 0, 100)"_s});
    Linea(u"A"_s, 50);
    for (const char16_t* tipo : {u"venta", u"salida", u"pedido"}) {
        SCOPED_TRACE(QString::fromUtf16(tipo));
        documento.TipoDocumento = QString::fromUtf16(tipo);
        documento.encabezado.actualizarInventario = false;
        DialogosGuionados guion;
        EXPECT_TRUE(Validar());
    }
}

// A check that cannot be carried out counts as a refusal, never as a pass. Renaming one table at a
// time makes the matching query fail, and the user gets the same general notice whichever table is
// missing.
TEST_F(ValidarDocumentoTest, UnaConsultaFallidaRechaza)
{
    Linea(u"A"_s, 1);
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, Serie_Lote, FolioTabla) VALUES ('A', 'S', '5')"_s,
             u"INSERT INTO producto (Codigo_producto, P2_producto, P5_producto) "
             "VALUES ('A', 0, 100)"_s});
    documento.TipoDocumento = u"venta"_s;
    // Without a typed folio the header table would not be searched for duplicates, and renaming
    // documentoventa would not exercise that check.
    documento.encabezado.folioManual = u"F1"_s;
    const struct
    {
        const char16_t* tabla;
    } casos[] = {
        {u"documentoventa"}, {u"serieaux"}, {u"pedimentoaux"}, {u"producto"}, {u"documentoaux"}};
    // The document must pass with all tables in place; otherwise the refusals in the loop could
    // have another cause.
    ASSERT_TRUE(Validar());
    for (const auto& caso : casos) {
        const QString tabla = QString::fromUtf16(caso.tabla);
        SCOPED_TRACE(tabla);
        ASSERT_TRUE(c.Ejecutar(u"RENAME TABLE `%1` TO `%1_x`"_s.arg(tabla)));
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_FALSE(Validar());
        EsperarAviso(guion, noSePudo);
        // The table is restored before the next case, so a single one is missing at a time. A
        // failed assertion inside EsperarAviso returns only from that helper, so this line is
        // still reached.
        ASSERT_TRUE(c.Ejecutar(u"RENAME TABLE `%1_x` TO `%1`"_s.arg(tabla)));
    }
    // The header table comes from the type table alone: a hostile type key names none, and
    // the folio check binds it.
    documento.TipoDocumento = u"venta` WHERE 1 --"_s;
    // An unknown type falls back to the common header table. The backtick in the key therefore
    // never becomes part of a table name, and validation completes without a dialog.
    EXPECT_EQ(documento.Tabla(), u"documento"_s);
    DialogosGuionados guion;
    EXPECT_TRUE(Validar());
    EXPECT_TRUE(guion.Vistos().empty());
}
