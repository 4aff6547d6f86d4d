// The party's condition, offers and price level, and what they do to the lines.
#include "documents/FrmDocumentosPartesPrueba.h"

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/permisos/VerificarPermiso.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/TotalesDocumento.h"
#include "support/DialogosGuionados.h"

TEST_F(PartesTest, OfertasPorTipo)
{
    // Sale 11 is inserted before 9 and is cancelled, yet it is the one a return must offer. The
    // last sale therefore goes by its number, not by insertion order or state, and not by text
    // order, where 9 would follow 11.
    Sembrar(c,
            {u"INSERT INTO documento (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Estado_documento) VALUES "
             "(3, 30, 'Q3', 'cotizacion', 'C003', '')"_s,
             u"INSERT INTO documentoventa (No_Documento, Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Estado_documento) VALUES "
             "(11, 110, 'V11', 'venta', 'C003', 'Cancelado'), "
             "(9, 90, 'V9', 'venta', 'C003', '')"_s,
             u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Cantidad) VALUES "
             "('Q3', 'cotizacion', 'L3', 1), ('V11', 'venta', 'L11', 1), "
             "('V9', 'venta', 'L9', 1)"_s});
    struct Caso
    {
        QString tipo;
        QString codigo;
        QString pregunta; // empty: no offer
        QString noDocumento;
        QString tabla;
        std::string linea; // the offered document's own line
        QString folioOrigen;
        QString control;
    };
    // The last two cases give no offer for different reasons: C002 has no sale to return, while an
    // invoice offers nothing even though C003 has a quotation and sales.
    const Caso casos[] = {
        {u"cotizacion"_s, u"C003"_s,
         u"Esta Persona o Empresa tiene cotizacion pendiente, ¿Deseas abrirlo y actualizarlo?"_s,
         u"3"_s, u"documento"_s, "L3", QString(), QString()},
        {u"devolucion"_s, u"C003"_s,
         u"¿Deseas abrir el último documento de venta que el cliente tiene registrado, para "
         "realizar la Devolución?"_s,
         u"11"_s, u"documentoventa"_s, "L11", u"V11"_s, u"110"_s},
        {u"devolucion"_s, u"C002"_s, QString(), {}, {}, {}, {}, {}},
        {u"factura"_s, u"C003"_s, QString(), {}, {}, {}, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo + u" "_s + caso.codigo);
        // The previous case's window left its set behind, which would be offered back.
        Sembrar(c, {u"DELETE FROM documentoaux"_s});
        DialogosGuionados guion;
        // An answer is queued only where a question is expected.
        if (!caso.pregunta.isEmpty())
            guion.Responder(Respuesta::Si);
        const auto ventana = Abrir(caso.tipo);
        ventana->ChkPrecios->setCheckState(Qt::Checked);
        Buscar(*ventana, caso.codigo);
        if (caso.pregunta.isEmpty()) {
            EXPECT_TRUE(guion.Vistos().empty());
            EXPECT_TRUE(Cargadas(*ventana).empty());
            continue;
        }
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, caso.pregunta);
        EXPECT_EQ(Cargadas(*ventana), std::vector<std::string>{caso.linea});
        // An accepted quotation is reopened as itself, so it keeps number 3 and has no origin. A
        // return is a new document that copies the sale's lines, so its number is empty and its
        // origin names V11, documentoventa and control 110.
        const bool guardado = caso.tipo == u"cotizacion"_s;
        EXPECT_EQ(ventana->Modelo().NoDocumento, guardado ? caso.noDocumento : QString());
        EXPECT_EQ(ventana->Modelo().origen.FolioOrigen, caso.folioOrigen);
        EXPECT_EQ(ventana->Modelo().origen.TablaOrigen, guardado ? QString() : caso.tabla);
        if (!guardado) {
            EXPECT_EQ(ventana->Modelo().origen.NumeroControl, caso.control);
        }
    }
}

TEST_F(PartesTest, CondicionTecleadaSoloAplicaUnCodigoCompleto)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    // Three conditions are seeded, and the entry that opens the catalogue follows them at index 3.
    ASSERT_EQ(ventana->CmbCond->count(), 4);
    EXPECT_EQ(ventana->CmbCond->itemText(3), u"Mostrar Condiciones de Pago"_s);
    EXPECT_TRUE(ventana->CmbCond->currentText().isEmpty());
    ventana->CmbCond->setFocus();
    // The letters go in one by one because C, CR and CR3 are only beginnings of a code and must
    // leave the level at 0. The last key completes CR30, whose PrecioVenta is 3.
    const struct
    {
        char tecla;
        int nivel;
    } pasos[] = {{'C', 0}, {'R', 0}, {'3', 0}, {'0', 3}};
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.tecla);
        QTest::keyClick(ventana->CmbCond->lineEdit(), paso.tecla);
        EXPECT_EQ(ventana->CmbPrecio->currentIndex(), paso.nivel);
        EXPECT_EQ(ventana->NivelPrecio, paso.nivel);
    }
    EXPECT_EQ(ventana->CmbCond->currentText(), u"CR30"_s);
    // A level of 0 is no level: the first one is taken.
    ventana->CmbCond->setCurrentIndex(ventana->CmbCond->findText(u"CONT"_s));
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 1);
    EXPECT_EQ(ventana->NivelPrecio, 1);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PartesTest, CatalogoDeCondiciones)
{
    DialogosGuionados guion;
    int aperturas = 0;
    bool aceptar = false;
    // The opener plays the catalogue dialog and reports through EstadoDialogo: 1 when a condition
    // was accepted, 0 when it was left. It finds 42 there on entry and has to replace it.
    RegistroVentanas::Registrar(u"FrmCondPago"_s, [&] {
        ++aperturas;
        EXPECT_EQ(modModulo::EstadoDialogo, 42);
        if (aceptar) {
            EXPECT_TRUE(c.Ejecutar(u"INSERT INTO condpago (Codigo_cond, PrecioVenta) "
                                   "VALUES ('NUEVA', 2)"_s));
        }
        modModulo::EstadoDialogo = aceptar ? 1 : 0;
    });
    const auto ventana = Abrir(u"factura"_s);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    QComboBox* cond = ventana->CmbCond;
    cond->setCurrentIndex(cond->count() - 1);
    // Changing the index already opens the catalogue, as the second half of the test shows without
    // this signal. A user's pick sends both, and the dialog must still open only once.
    Q_EMIT cond->activated(cond->count() - 1);
    EXPECT_EQ(aperturas, 1);
    // When the catalogue is left without accepting, the combo moves to entry 1 and does not rest
    // on the catalogue entry.
    EXPECT_EQ(cond->currentIndex(), 1);
    EXPECT_EQ(cond->currentText(), cond->itemText(1));

    aceptar = true;
    cond->setCurrentIndex(cond->count() - 1);
    EXPECT_EQ(aperturas, 2);
    // The list is read again after an accepted dialog: NUEVA makes four conditions, and the
    // catalogue entry moves from index 3 to 4.
    ASSERT_EQ(cond->count(), 5);
    // The window puts the result back to 0 after using it, so the 1 left by the dialog does not
    // linger.
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    // The selection lands on the last condition, just before the catalogue entry.
    EXPECT_EQ(cond->currentIndex(), 3);
    EXPECT_EQ(cond->currentText(), cond->itemText(3));
    EXPECT_EQ(cond->itemText(4), u"Mostrar Condiciones de Pago"_s);
    EXPECT_EQ(ventana->CondicionAnterior, cond->currentText());
}

TEST_F(PartesTest, SinDerechoDePreciosElPrimerNivelQuedaFijo)
{
    DialogosGuionados guion;
    const auto ventana = Abrir(u"factura"_s);
    Mostrar(*ventana);
    ASSERT_FALSE(HasFatalFailure());
    ventana->ChkPrecios->setCheckState(Qt::Unchecked);
    // C002 carries MAY, whose PrecioVenta is 2. With the box unchecked, this first condition and
    // level are the ones that hold for the rest of the test.
    Buscar(*ventana, u"C002"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    EXPECT_EQ(ventana->NivelPrecio, 2);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 2);

    // Index and signal are both sent, as in a user's pick, and the combo must return to 2 without
    // any message.
    ventana->CmbPrecio->setCurrentIndex(4);
    Q_EMIT ventana->CmbPrecio->activated(4);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 2);
    EXPECT_EQ(ventana->NivelPrecio, 2);

    ventana->CmbCond->setFocus();
    ventana->CmbCond->setCurrentIndex(ventana->CmbCond->findText(u"CR30"_s));
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    // Another party's condition snaps back as well.
    Buscar(*ventana, u"C001"_s);
    EXPECT_EQ(ventana->CmbCond->currentText(), u"MAY"_s);
    EXPECT_EQ(ventana->CmbPrecio->currentIndex(), 2);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PartesTest, NivelConLineasPreguntaYNoConservaLosPrecios)
{
    const auto ventana = Abrir(u"factura"_s);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    ConLineas(*ventana);
    const std::vector<std::string> antes = Lineas();
    {
        DialogosGuionados guion{Respuesta::No};
        // Answering No still changes the level to 2, which then applies to later work, but the
        // lines keep their prices and the document does not count as modified.
        ventana->CmbPrecio->setCurrentIndex(2);
        Q_EMIT ventana->CmbPrecio->activated(2);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"¿Deseas establecer los productos listados al precio que acabas de elegir?"_s);
        // No is the default answer, so a hurried Enter leaves the prices alone.
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(Lineas(), antes);
        EXPECT_EQ(ventana->NivelPrecio, 2);
        EXPECT_EQ(ventana->Modelo().DocumentoModificado, 0);
    }
    {
        DialogosGuionados guion{Respuesta::Si};
        ventana->CmbPrecio->setCurrentIndex(3);
        Q_EMIT ventana->CmbPrecio->activated(3);
        // Product A takes its third price, 30, and its amount becomes 2 x 30 = 60. ZZ has no
        // product row to take a price from, so it keeps 7.
        EXPECT_EQ(Lineas(),
                  (std::vector<std::string>{"A | 30.000000 | 60.000000 | 1.000000",
                                            "ZZ | 7.000000 | 7.000000 | 1.000000"}));
        EXPECT_EQ(ventana->Modelo().DocumentoModificado, 1);
    }
    {
        // The condition's discount goes into every line on Yes.
        DialogosGuionados guion{Respuesta::Si};
        ventana->ChkDescuento->setChecked(true);
        // CR30 brings a 5 % discount and level 3, which is already the current level, so only the
        // discount question appears. Both lines go from 1 to 5, including ZZ, which no price
        // change reached.
        ventana->CmbCond->setCurrentIndex(ventana->CmbCond->findText(u"CR30"_s));
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"¿Desea cambiar los valores de descuento actuales?"_s);
        EXPECT_EQ(Filas(c, u"SELECT Descuento FROM documentoaux WHERE FolioTabla=4"_s),
                  (std::vector<std::string>{"5.000000", "5.000000"}));
    }
}

TEST_F(PartesTest, NivelNuevoConImpuestosDesglosadosRecalculaElIva)
{
    // Level 1 gives 21.03 / 1.16 = 18.13 before IVA (2.90); level 2 gives 22.00 / 1.16 = 18.97
    // (IVA 3.04, total 22.01).
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
             "P2_producto, Ieps_producto, Iva_producto) VALUES ('A', 'A', 21.03, 22, '0', "
             "'16')"_s});
    // The line has no discount, so whether discounts include IVA must make no difference to the
    // figures.
    for (const quint8 descuentoConIva : {0, 1}) {
        SCOPED_TRACE(int(descuentoConIva));
        modModulo::DescuentoConIva = descuentoConIva;
        // The previous pass left its line in set 4; without this delete the totals would add up
        // two lines.
        c.Ejecutar(u"DELETE FROM documentoaux"_s);
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, Iva, Total, "
                 "FolioTabla) VALUES ('A', 1, 18.13, 18.13, 2.90, 21.03, 4)"_s});
        // The breakdown setting is read when the window opens, so it has to be saved before Abrir.
        Registro().SaveSetting(AjusteMostrarDesglose(u"factura"_s), u"1"_s);
        const auto ventana = Abrir(u"factura"_s);
        ASSERT_TRUE(ventana->OptDesglose[1]->isChecked());
        ventana->Modelo().FolioTabla = u"4"_s;
        ventana->DataProductos->Leer(u"4"_s);
        // The totals boxes are filled from the lines here, giving the 2.90 that the new level must
        // replace.
        ventana->ActualizarDataProductos();
        ASSERT_EQ(ventana->TxtTotales[3]->text(), u"2.90"_s);

        DialogosGuionados guion{Respuesta::Si};
        ventana->CmbPrecio->setCurrentIndex(2);
        Q_EMIT ventana->CmbPrecio->activated(2);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        // The price is rounded before the tax is worked out: 18.97 x 0.16 = 3.0352, and the sum is
        // 22.0052. That is why the total shows 22.01 and not the 22.00 of the price list.
        EXPECT_EQ(Filas(c,
                        u"SELECT Precio, Importe, ROUND(Iva, 2), ROUND(Total, 2) "
                        "FROM documentoaux WHERE FolioTabla=4"_s),
                  std::vector<std::string>{"18.970000 | 18.970000 | 3.04 | 22.01"});
        EXPECT_EQ(ventana->TxtTotales[0]->text(), u"18.97"_s);
        EXPECT_EQ(ventana->TxtTotales[3]->text(), u"3.04"_s);
        EXPECT_EQ(ventana->TxtTotales[4]->text(), u"22.01"_s);
        // What the save stores comes from the same lines.
        const std::optional<TotalesDocumento> totales = LeerTotalesDocumento(c, u"4"_s);
        ASSERT_TRUE(totales);
        // The tolerance accepts the tax both rounded and unrounded, since 3.0352 is 0.0048 away
        // from 3.04.
        EXPECT_NEAR(totales->Iva, 3.04, 0.005);
        EXPECT_NEAR(totales->Total, 22.01, 0.005);
    }
}
