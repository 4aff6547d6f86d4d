// The checks of a sale on credit: the counter's customer, the fingerprint, overdue notes and
// the credit limit.
#include "documents/ValidarDocumentoPrueba.h"

#include "core/Registro.h"
#include "core/ventanas/RegistroVentanas.h"
#include "support/Ayudas.h"

// Customer 000 may not buy on credit while CreditoEnMostrador is "0". With immediate payment the
// same customer passes, and an ordinary customer such as C1 passes on credit.
TEST_F(ValidarDocumentoTest, ElClienteDeMostradorPagaDeContado)
{
    Linea(u"A"_s, 1);
    Dato(u"CreditoEnMostrador"_s, u"0"_s);
    documento.TipoDocumento = u"venta"_s;
    const struct
    {
        const char16_t* cliente;
        bool pago;
        bool pasa;
    } casos[] = {
        {u"000", false, false},
        {u"000", true, true},
        {u"C1", false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.cliente));
        documento.encabezado.CodigoEmpresa = QString::fromUtf16(caso.cliente);
        documento.encabezado.pagoInmediato = caso.pago;
        DialogosGuionados guion;
        if (!caso.pasa)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), caso.pasa);
        if (!caso.pasa)
            EsperarAviso(guion,
                         u"El cliente VENTAS DE MOSTRADOR debe pagar sus notas de contado."_s);
    }
    // The type's own counter-sale customer.
    Registro().SaveSetting(u"venta"_s, u"ClientePredeterminado"_s, u"C1"_s);
    // C1 passed on credit in the last case above. Nothing but the stored default customer has
    // changed since, so the refusal comes from that setting. Turning CreditoEnMostrador to "1"
    // then lifts it for the same document.
    documento.encabezado.pagoInmediato = false;
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_FALSE(Validar());
    Dato(u"CreditoEnMostrador"_s, u"1"_s);
    EXPECT_TRUE(Validar());
}

// The reader window is replaced by a function that counts its calls, records the parameters it
// received and answers through the same globals. That shows both when the fingerprint is asked for
// and what the validator passes along.
TEST_F(ValidarDocumentoTest, LaHuellaApruebaLaVentaACredito)
{
    Linea(u"A"_s, 1);
    Dato(u"CreditoConHuella"_s, u"1"_s);
    int lecturas = 0;
    QString cliente, tabla;
    bool coincide = false;
    // The function captures local variables by reference, so it must not stay registered after
    // this test ends. The Quitar call further down removes it.
    RegistroVentanas::Registrar(u"FrmLeeHuella"_s, [&] {
        ++lecturas;
        cliente = modModulo::ParametroDialogo1;
        tabla = modModulo::ParametroDialogo2;
        modModulo::ParametroDialogo1 = coincide ? u"Verificado"_s : u"No"_s;
        // The second parameter is overwritten on purpose, to show that the validator puts back
        // both globals after the dialog.
        modModulo::ParametroDialogo2 = u"cambiado"_s;
    });
    const struct
    {
        const char16_t* tipo;
        const char16_t* notas;
        bool pago;
        bool coincide;
        int lecturas;
        bool pasa;
    } casos[] = {
        {u"venta", u"", false, true, 1, true},
        {u"venta", u"", false, false, 1, false},
        {u"factura", u"", false, true, 1, true},
        {u"factura", u"foliosfactura_x_001", false, false, 0, true},
        {u"venta", u"", true, false, 0, true},
        {u"pedido", u"", false, false, 0, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.tipo).toStdString() + (caso.pago ? " pago" : ""));
        documento.TipoDocumento = QString::fromUtf16(caso.tipo);
        documento.origen.TablaFoliosFactura = QString::fromUtf16(caso.notas);
        documento.encabezado.pagoInmediato = caso.pago;
        coincide = caso.coincide;
        lecturas = 0;
        // These markers stand for values that belong to some other dialog in progress. They have
        // to be intact after Validar, whether or not the reader was opened.
        modModulo::ParametroDialogo1 = u"uno"_s;
        modModulo::ParametroDialogo2 = u"dos"_s;
        DialogosGuionados guion;
        if (!caso.pasa)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), caso.pasa);
        EXPECT_EQ(lecturas, caso.lecturas);
        if (caso.lecturas) {
            EXPECT_EQ(cliente, u"C1"_s);
            EXPECT_EQ(tabla, u"cliente"_s);
        }
        EXPECT_EQ(modModulo::ParametroDialogo1, u"uno"_s);
        EXPECT_EQ(modModulo::ParametroDialogo2, u"dos"_s);
        if (!caso.pasa)
            EsperarAviso(guion,
                         u"Debes activar la casilla pago inmediato para la verificacion "
                         "por huella digital."_s);
    }
    // No fingerprint window: nothing is verified.
    RegistroVentanas::Quitar(u"FrmLeeHuella"_s);
    documento.TipoDocumento = u"venta"_s;
    documento.encabezado.pagoInmediato = false;
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_FALSE(Validar());
}

// A note is overdue when its age in days is greater than the days of its condition, not equal to
// them. With C30, 31 days is overdue and 30 is not; with C0, a note of today is fine and one of
// yesterday is overdue. Paid notes, cancelled notes and notes whose condition has no row in
// condpago do not count.
TEST_F(ValidarDocumentoTest, NotasVencidasPorLosDiasDeLaCondicion)
{
    Linea(u"A"_s, 1);
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('C30', 30), ('C0', 0)"_s});
    documento.TipoDocumento = u"venta"_s;
    opciones.vencida = 0;
    const struct
    {
        const char* caso;
        int dias;
        const char16_t* condicion;
        double saldo;
        const char16_t* estado;
        bool vencida;
    } casos[] = {
        {"31 de 30", 31, u"C30", 5, u"Pendiente", true},
        {"30 de 30", 30, u"C30", 5, u"Pendiente", false},
        {"hoy de 0", 0, u"C0", 5, u"Pendiente", false},
        {"ayer de 0", 1, u"C0", 5, u"Pendiente", true},
        {"pagada", 31, u"C30", 0, u"Pendiente", false},
        {"cancelada", 31, u"C30", 5, u"Cancelado", false},
        {"sin condicion", 31, u"NADA", 5, u"Pendiente", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Each case needs its note to be the only one, otherwise an overdue note from an earlier
        // case would refuse the later ones. The pending option stays at 2 from the fixture, so an
        // unpaid note alone raises no dialog.
        c.Ejecutar(u"DELETE FROM documentoventa"_s);
        Nota(u"N1"_s, caso.dias, QString::fromUtf16(caso.condicion), caso.saldo, QString(),
             QString::fromUtf16(caso.estado));
        DialogosGuionados guion;
        if (caso.vencida)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Validar(), !caso.vencida);
        if (caso.vencida)
            EsperarAviso(guion, u"Este cliente tiene una cuenta vencida."_s);
    }
}

// Three notes of 40 days are both unpaid and overdue, yet each question appears once and not once
// per note. The unpaid question comes before the overdue one.
TEST_F(ValidarDocumentoTest, CadaPreguntaDeNotasUnaVezPorRevision)
{
    Linea(u"A"_s, 1);
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('C30', 30)"_s});
    for (const char16_t* folio : {u"N1", u"N2", u"N3"})
        Nota(QString::fromUtf16(folio), 40, u"C30"_s, 5);
    documento.TipoDocumento = u"venta"_s;
    opciones.pendiente = 1;
    opciones.vencida = 1;
    DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
    EXPECT_TRUE(Validar());
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EsperarPregunta(guion.Vistos()[0],
                    u"Este cliente tiene cuenta por pagar, ¿deseas generar otra?"_s);
    EsperarPregunta(guion.Vistos()[1],
                    u"Este cliente tiene una cuenta vencida, ¿deseas generar otra?"_s);

    // Answering No to the first question ends the check, so the overdue question is never reached
    // and a single dialog is seen.
    DialogosGuionados no{Respuesta::No};
    EXPECT_FALSE(Validar());
    EXPECT_EQ(no.Vistos().size(), 1u);

    // With 0 the unpaid check refuses with a plain notice instead of a question. The overdue
    // check, still set to ask, is not reached.
    opciones.pendiente = 0;
    DialogosGuionados rechazo{Respuesta::Aceptar};
    EXPECT_FALSE(Validar());
    EsperarAviso(rechazo, u"Este cliente tiene cuenta por pagar."_s);

    // A saved document, or an invoice made from a sale note, is not asked.
    documento.NoDocumento = u"9"_s;
    // The three notes and the refusing option are still in place, so passing here shows that the
    // check was skipped and not that it found nothing.
    documento.DocumentoModificado = false;
    EXPECT_TRUE(Validar());
    documento.NoDocumento.clear();
    documento.TipoDocumento = u"factura"_s;
    documento.origen.DocumentoOrigen = u"venta"_s;
    documento.DocumentoModificado = false;
    EXPECT_TRUE(Validar());
}

// The limit compares the customer's unpaid balance plus the new total with the Credito column, and
// refuses only when the sum is greater.
TEST_F(ValidarDocumentoTest, ElLimiteDeCreditoSinElSaldoPropio)
{
    Linea(u"A"_s, 1);
    Sembrar(c,
            {u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('C30', 30)"_s,
             u"INSERT INTO cliente (Codigo_cliente, Credito) VALUES ('C1', 100), ('C2', 0), "
             "('C3', 2000)"_s});
    documento.TipoDocumento = u"venta"_s;
    opciones.excedente = 0;
    documento.totales.Total = 30;
    const QString excede = u"Este cliente excede su límite de crédito."_s;

    // No unpaid note yet: the first sale on credit meets the limit all the same.
    struct Primera
    {
        const char* cliente;
        double total;
        bool pasa;
    };
    // C3 has a limit of 2000, so 3000 is refused and exactly 2000 passes. C2 has a limit of 0,
    // which is a real limit and not "unlimited". SIN has no customer row, so there is no limit to
    // apply.
    for (const Primera& primera : {Primera{"C3", 3000, false}, Primera{"C3", 2000, true},
                                   Primera{"C2", 1000, false}, Primera{"SIN", 1000, true}}) {
        SCOPED_TRACE(std::string(primera.cliente) + " " + std::to_string(primera.total));
        documento.encabezado.CodigoEmpresa = QString::fromLatin1(primera.cliente);
        documento.totales.Total = primera.total;
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_EQ(Validar(), primera.pasa);
        if (!primera.pasa)
            EsperarAviso(guion, excede);
    }

    documento.encabezado.CodigoEmpresa = u"C1"_s;
    // Nota stores the customer set in the document at that moment, so CodigoEmpresa has to be
    // changed to C1 before this call. The control number 41 identifies the note again further
    // down.
    Nota(u"N1"_s, 1, u"C30"_s, 80, u"41"_s);
    documento.totales.Total = 20;
    EXPECT_TRUE(Validar()); // 80 + 20 is not above 100
    // 80 + 20.01 = 100.01, one cent above the limit of 100.
    documento.totales.Total = 20.01;
    {
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_FALSE(Validar());
        EsperarAviso(guion, excede);
    }
    // Re-saving the changed note itself leaves its own balance out.
    documento.NoDocumento = u"4"_s;
    // The control number matches the stored note, so its 80 is not counted and 20.01 alone is
    // within 100. Without this exclusion, saving a changed note would count it twice.
    documento.origen.NumeroControl = u"41"_s;
    EXPECT_TRUE(Validar());
    // Unchanged: not tested.
    documento.origen.NumeroControl = u"49"_s;
    // Control number 49 matches no note, so the 80 counts again and the sum would exceed the
    // limit. The document passes only because it is marked as unchanged.
    documento.DocumentoModificado = false;
    EXPECT_TRUE(Validar());
    documento.DocumentoModificado = true;
    opciones.excedente = 1;
    for (const Respuesta respuesta : {Respuesta::Si, Respuesta::No}) {
        DialogosGuionados guion{respuesta};
        EXPECT_EQ(Validar(), respuesta == Respuesta::Si);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EsperarPregunta(guion.Vistos()[0],
                        u"El cliente excede su límite de crédito, ¿Deseas Continuar?"_s);
    }
    // A limit of 0 with any unpaid note is exceeded.
    documento.encabezado.CodigoEmpresa = u"C2"_s;
    documento.NoDocumento.clear();
    documento.totales.Total = 0.01;
    Nota(u"N2"_s, 1, u"C30"_s, 0.5);
    opciones.excedente = 0;
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_FALSE(Validar());
    EsperarAviso(guion, excede);
}
