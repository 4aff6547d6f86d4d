/*
 * Drives product entry in the document window along its two paths: a code or barcode typed into
 * the grid, and a product chosen in the pick list. A test opens a window with Abrir, enters
 * products with Teclear or Elegir, and then compares the rows of documentoaux, the cursor position
 * and the dialogs shown. Rules that hold for both paths, such as accumulation, price level and
 * line limit, are tested by running both in one window. Settings and products must be in the
 * database before the window opens, and dialog answers must be queued before the action that
 * raises the dialog.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "core/CargarDatos.h"
#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/Twips.h"
#include "documents/EntradaProductos.h"
#include "documents/FrmDocumentos.h"
#include "documents/ListaProductos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/FotoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

using Filas_ = std::vector<std::string>;

// Holds one database, one session and one dialog recorder for the whole test. Tests that loop over
// cases therefore share rows and recorded dialogs between cases, and clear them themselves where
// the next case would be disturbed.
class EntradaProductosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::DecPorc = 2;
        // The tables are emptied first, so these six products are all that a list can show. Their
        // modification dates fix the order of the list, newest first: P2, X9, M1, C51, C50, and
        // `/` last. M1 has different prices in P1, P2 and P5, so the price in a line tells which
        // level was used. Removing the NoArticulos rows leaves the line limit to Abrir.
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM fotoproducto"_s,
                 u"DELETE FROM impresion WHERE Campo='NoArticulos'"_s,
                 u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
                 "Iva_producto, Ieps_producto, P1_producto, P2_producto, P5_producto, "
                 "Descuento_producto, Costo_promedio_producto, Fecha_modificacion_producto) "
                 "VALUES "
                 "('M1', '7501000000011', 'Martillo de uña', '16', '0', 116, 58, 120, 5, 70.456,"
                 " '2026-01-03'), "
                 "('P2', '7501000000028', 'Pinza de presión', '16', '0', 50, 40, 60, 0, 20,"
                 " '2026-01-05'), "
                 "('C50', '', 'Cinta 50% algodón', '0', '0', 10, 10, 10, 0, 5, '2026-01-01'), "
                 "('C51', '', 'Cinta 50 nylon', '0', '0', 10, 10, 10, 0, 5, '2026-01-02'), "
                 "('X9', 'PIN-50', 'Tornillo', '0', '0', 1, 1, 1, 0, 1, '2026-01-04'), "
                 "('/', '', 'Artículo libre', '0', '0', 0, 0, 0, 0, 0, '2025-01-01')"_s,
                 u"UPDATE dato SET valor='Nombre_producto AS Descripcion,P1_producto AS Precio' "
                 "WHERE dato='CamposFiltroDocumentos'"_s,
                 u"UPDATE dato SET valor='3' WHERE dato='FilasFiltroDocumentos'"_s});
        // The filter columns and the row limit of 3 have just been changed in the table, so they
        // are loaded only now.
        CargarDatos();
    }

    /// A sale note with a generous line limit, unless `limite` says otherwise (-1: no row).
    std::unique_ptr<FrmDocumentos> Abrir(int limite = 500)
    {
        // The limit is written before the window is made. With -1 nothing is inserted, which the
        // limit test uses to see what applies when there is no row.
        if (limite >= 0)
            Sembrar(c,
                    {u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) "
                     "VALUES ('venta', 1, 'Configurar', 'NoArticulos', %1)"_s.arg(limite)});
        return VentanaDocumentoDePrueba{
            .tipo = u"venta"_s, .mostrar = MostrarVentana::Activa, .tamano = {1000, 700}}
            .Abrir();
    }

    /// Types `texto` into the code cell of line `fila` (-1: the new row) and leaves it.
    static void Teclear(FrmDocumentos& v, const QString& texto, int fila = -1)
    {
        TeclearCodigo(v, texto, fila);
    }

    /// Chooses the product `codigo` in the pick list, as a double-click on its row does.
    static void Elegir(FrmDocumentos& v, const QString& codigo)
    {
        // Opens the new row and makes its code cell current before choosing, so that the product
        // goes into a new line and does not replace that of an existing one.
        v.DataProductos->AbrirFilaNueva();
        v.Grilla->setCurrentIndex(v.DataProductos->index(v.DataProductos->rowCount() - 1, 1));
        v.ConsultaProductos(codigo);
        for (int fila = 0; fila < v.DataProducto->rowCount(); ++fila)
            if (v.DataProducto->Valor(fila, u"Codigo_producto"_s).toString() == codigo) {
                // The list has been filled by the query above. Return on the row then does what a
                // double-click would.
                v.AbrirListaProductos(true);
                v.Grilla2->setCurrentIndex(v.DataProducto->index(fila, 2));
                QTest::keyClick(v.Grilla2, Qt::Key_Return);
                return;
            }
        // Reached only when the query did not return the product; the test fails here, not later
        // with a puzzling line count.
        ADD_FAILURE() << "not listed: " << codigo;
    }

    // Reads the lines from the database and not from the grid, in the order they were added, so a
    // line that is only displayed does not count.
    std::vector<std::string> Lineas(const FrmDocumentos& v)
    {
        return Filas(
            c,
            u"SELECT Codigo, Descripcion, Cantidad, Precio, Importe, DocumentoTabla "
            "FROM documentoaux WHERE FolioTabla=%1 ORDER BY Numero"_s.arg(v.Modelo().FolioTabla));
    }

    // Codes in the order the list shows them, so comparisons check the sorting as well as the
    // content.
    std::vector<std::string> Lista(const FrmDocumentos& v)
    {
        std::vector<std::string> codigos;
        for (int fila = 0; fila < v.DataProducto->rowCount(); ++fila)
            codigos.push_back(
                v.DataProducto->Valor(fila, u"Codigo_producto"_s).toString().toStdString());
        return codigos;
    }

    // Declared first because the connection and the session depend on it; members are destroyed in
    // reverse order.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    DialogosGuionados dialogos;
};

} // namespace

TEST_F(EntradaProductosTest, UnCodigoDeBarrasDaLaLineaDelProductoYLoMismoNoCambiaNada)
{
    const auto v = Abrir();
    Teclear(*v, u"7501000000028"_s);
    ASSERT_NE(v->Modelo().FolioTabla, u"0"_s);
    // The price is P5, 60, and not P1, 50, because no price level has been chosen. The barcode
    // typed is replaced by the product code in the line.
    EXPECT_EQ(Lineas(*v),
              (Filas_{"P2 | Pinza de presión | 1.000000 | 60.000000 | 60.000000 | venta"}));
    EXPECT_EQ(v->Grilla->currentIndex().row(), 0);
    EXPECT_EQ(v->Grilla->currentIndex().column(), 3);
    EXPECT_EQ(v->TxtTotales[4]->text(), u"60.00"_s);
    EXPECT_EQ(v->Modelo().DocumentoModificado, 1);

    // The text it held when entered, or nothing: no check, no change.
    for (const QString& texto : {u"P2"_s, QString()}) {
        SCOPED_TRACE(texto);
        // The cursor was left in column 3 by the entry, so it is put back on the code cell to
        // enter it afresh.
        v->Grilla->setCurrentIndex(v->DataProductos->index(0, 1));
        Teclear(*v, texto, 0);
        // A search would have left `Buscar` here; empty means that the text was not looked up.
        EXPECT_EQ(v->AccionCodigo, QString());
        EXPECT_EQ(Lineas(*v).size(), 1u);
    }
    EXPECT_TRUE(dialogos.Vistos().empty());
}

TEST_F(EntradaProductosTest, LaGrillaEnfocadaOfreceLaFilaNuevaTrasCadaLinea)
{
    const auto v = Abrir();
    v->Grilla->setFocus();
    // Lets the focus event be handled, since it is focus that makes the grid offer its new row.
    QApplication::processEvents();
    ASSERT_TRUE(v->Grilla->hasFocus());
    ASSERT_EQ(v->DataProductos->rowCount(), 1);
    EXPECT_TRUE(v->DataProductos->EsFilaNueva(0));
    EXPECT_EQ(v->Grilla->currentIndex(), v->DataProductos->index(0, 1));
    // The row is given explicitly instead of -1, so this works only if the grid has really offered
    // a new row at 0, and then at 1.
    Teclear(*v, u"P2"_s, 0);
    Teclear(*v, u"X9"_s, 1); // the new row again, under the line just added
    EXPECT_EQ(Lineas(*v).size(), 2u);
    EXPECT_TRUE(v->DataProductos->EsFilaNueva(2));
}

TEST_F(EntradaProductosTest, CambiarElProductoDeUnaLineaConservaCantidadYAnulaAplicados)
{
    const auto v = Abrir();
    Teclear(*v, u"P2"_s);
    // Gives the line values that entry alone would not produce, straight in the table. The reload
    // that follows is needed for the grid to know them before the product is changed.
    Sembrar(c,
            {u"UPDATE documentoaux SET Cantidad=4, Actualizados=3, Verificados=2, "
             "FechaEntrega='2026-02-01' WHERE FolioTabla=%1"_s.arg(v->Modelo().FolioTabla)});
    v->ActualizarDataProductos();
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 1));
    Teclear(*v, u"7501000000011"_s, 0);
    // Quantity and delivery date survive, while applied and verified amounts return to 0. Price
    // and cost come from the new product: 4 at 120 make 480, and the cost of 70.456 is kept as
    // 70.46.
    EXPECT_EQ(
        Filas(c,
              u"SELECT Codigo, Cantidad, Precio, Importe, Actualizados, Verificados, "
              "FechaEntrega, Costo, DocumentoTabla FROM documentoaux WHERE FolioTabla=%1"_s.arg(
                  v->Modelo().FolioTabla)),
        (Filas_{"M1 | 4.000000 | 120.000000 | 480.000000 | 0.000000 | 0.000000 | 2026-02-01 "
                "| 70.46 | venta"}));
}

TEST_F(EntradaProductosTest, ProductosAcumuladosEnAmbosCaminos)
{
    const struct
    {
        bool acumulado;
        int previas; // lines of the product already there
    } casos[] = {{true, 1}, {true, 2}, {false, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.acumulado << " " << caso.previas);
        const auto v = Abrir();
        // Accumulation is off while the earlier lines are typed, as otherwise the second M1 would
        // be refused and the case with two lines could not be set up.
        v->ChkAcumulado->setChecked(false);
        for (int i = 0; i < caso.previas; ++i)
            Teclear(*v, u"M1"_s);
        v->ChkAcumulado->setChecked(caso.acumulado);
        dialogos.Limpiar();

        // Typed, by code and by barcode.
        for (const QString& texto : {u"M1"_s, u"7501000000011"_s}) {
            // The answer is queued first because the dialog opens, and has to be closed, inside
            // Teclear.
            if (caso.acumulado)
                dialogos.Responder(Respuesta::Aceptar);
            Teclear(*v, texto);
        }
        if (caso.acumulado) {
            ASSERT_EQ(dialogos.Vistos().size(), 2u);
            for (const auto& visto : dialogos.Vistos()) {
                EXPECT_EQ(visto.texto, TextoProductoAgregado);
                EXPECT_EQ(visto.titulo, u"Korvatel - ¡Aviso!"_s);
                EXPECT_EQ(visto.icono, Icono::Advertencia);
            }
            // With accumulation on, typing a product already present only warns: no line is added.
            // With it off, each of the two entries adds one, so 1 earlier line becomes 3.
            EXPECT_EQ(Lineas(*v).size(), size_t(caso.previas));
        } else {
            EXPECT_EQ(Lineas(*v).size(), size_t(caso.previas + 2));
        }

        // Picked: one more on the first line, no second line, no half-filled row.
        const size_t antes = Lineas(*v).size();
        Elegir(*v, u"M1"_s);
        const auto lineas = Lineas(*v);
        if (caso.acumulado) {
            ASSERT_EQ(lineas.size(), antes);
            // A quantity of 2 shows two things: choosing from the list adds one to the first line,
            // and the two typed attempts before it added nothing. 2 at 120 make 240.
            EXPECT_EQ(lineas.front(),
                      "M1 | Martillo de uña | 2.000000 | 120.000000 | 240.000000 | venta");
        } else {
            ASSERT_EQ(lineas.size(), antes + 1);
            EXPECT_EQ(lineas.back(),
                      "M1 | Martillo de uña | 1.000000 | 120.000000 | 120.000000 | venta");
        }
        EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=%1 AND "
                                 "(Descripcion='' OR Precio=0)"_s.arg(v->Modelo().FolioTabla))
                      .toInt(),
                  0);
        v->LimpiarDocumento();
    }
}

TEST_F(EntradaProductosTest, CodigoInexistenteAbreLaListaOAvisaEnModoLector)
{
    const auto v = Abrir();
    // No product has this code, so the text becomes a search by words. Both tapes contain `cinta`
    // and `50`, and C51 comes first because it was modified a day later.
    Teclear(*v, u"cinta 50"_s);
    EXPECT_EQ(v->AccionCodigo, u"Buscar"_s);
    EXPECT_TRUE(v->Grilla2->isVisible());
    EXPECT_EQ(Lista(*v), (Filas_{"C51", "C50"}));
    EXPECT_EQ(v->Grilla->currentIndex().column(), 1);
    EXPECT_TRUE(v->DataProductos->EsFilaNueva(v->Grilla->currentIndex().row()));
    // Still `0`: a failed lookup does not create a line set.
    EXPECT_EQ(v->Modelo().FolioTabla, u"0"_s);

    // In reader mode an unknown code is answered with a warning, and the cursor stays on the code
    // column for the next reading.
    v->ChkModoLector->setChecked(true);
    dialogos.Responder(Respuesta::Aceptar);
    Teclear(*v, u"NOEXISTE"_s);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].texto,
              u"Este código de producto no existe en tu Catálogo de Productos."_s);
    EXPECT_EQ(dialogos.Vistos()[0].titulo, u"Korvatel - ¡Aviso!"_s);
    EXPECT_EQ(v->Grilla->currentIndex().column(), 1);
    EXPECT_EQ(v->Modelo().FolioTabla, u"0"_s);
}

TEST_F(EntradaProductosTest, ColumnaDespuesDeAgregar)
{
    // An ordinary product leads to column 3, or back to the code column in reader mode so that the
    // next code can follow. The product `/` goes to column 2 in both modes.
    const struct
    {
        QString codigo;
        bool lector;
        int columna;
    } casos[] = {{u"P2"_s, false, 3}, {u"P2"_s, true, 1}, {u"/"_s, false, 2}, {u"/"_s, true, 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.codigo << " " << caso.lector);
        const auto v = Abrir();
        v->ChkModoLector->setChecked(caso.lector);
        Teclear(*v, caso.codigo);
        EXPECT_EQ(v->Grilla->currentIndex().column(), caso.columna) << "typed";
        Elegir(*v, caso.codigo);
        EXPECT_EQ(v->Grilla->currentIndex().column(), caso.columna) << "picked";
        // The highest number belongs to the line just added, so the cursor must be on that line
        // and not merely in the right column.
        EXPECT_EQ(v->DataProductos->NumeroDe(v->Grilla->currentIndex().row()),
                  c.ValorEscalar(u"SELECT MAX(Numero) FROM documentoaux"_s).toLongLong());
        v->LimpiarDocumento();
    }
}

TEST_F(EntradaProductosTest, PrecioPorNivelYDesglose)
{
    // M1 carries 16% tax, so P1 of 116 becomes 116 / 1.16 = 100 with breakdown option 1 and stays
    // 116 with option 0. Neither the blank entry nor an empty selection names a level, and both
    // give P5, 120.
    const struct
    {
        int nivel; // entry of the price-level selector
        int desglose;
        const char* precio;
    } casos[] = {{1, 1, "100.000000"},
                 {1, 0, "116.000000"},
                 {0, 0, "120.000000"},
                 {-1, 2, "120.000000"},
                 {2, 0, "58.000000"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.nivel << " " << caso.desglose);
        const auto v = Abrir();
        v->CmbPrecio->clear();
        // The blank first entry makes the index equal to the level number: 1 is P1, 2 is P2.
        v->CmbPrecio->addItems({QString(), u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s});
        v->CmbPrecio->setCurrentIndex(caso.nivel);
        v->OptDesglose[caso.desglose]->setChecked(true);
        Teclear(*v, u"M1"_s);
        // With accumulation off the chosen product makes a second line. One distinct price over
        // both lines then proves that typing and choosing price alike.
        v->ChkAcumulado->setChecked(false);
        Elegir(*v, u"M1"_s);
        EXPECT_EQ(Filas(c,
                        u"SELECT DISTINCT Precio FROM documentoaux WHERE FolioTabla=%1"_s.arg(
                            v->Modelo().FolioTabla)),
                  (Filas_{caso.precio}));
        v->LimpiarDocumento();
    }
}

TEST_F(EntradaProductosTest, ListaPorPalabrasYRecientes)
{
    const auto v = Abrir();
    // Words are matched separately and all must appear in the name, so `de pres` finds `Pinza de
    // presión`. If % were a wildcard, `50%` would find C51 as well.
    const struct
    {
        QString texto;
        Filas_ codigos;
    } casos[] = {
        {u"cinta 50"_s, {"C51", "C50"}},
        {u"50%"_s, {"C50"}},   // the % is a character, not a wildcard
        {u"PIN-50"_s, {"X9"}}, // the whole text in the barcode
        {u"cinta_"_s, {}},     // nor is the _
        {u"de pres"_s, {"P2"}},
        {u"  "_s, {"P2", "X9", "M1"}}, // blanks only: the newest, FilasFiltroDocumentos of them
        {QString(), {"P2", "X9", "M1"}},
        {u"cinta  50"_s, {"C51", "C50"}}, // two blanks: the empty word between matches every name
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        v->ConsultaProductos(caso.texto);
        EXPECT_EQ(Lista(*v), caso.codigos);
    }
    // Only the columns of the setting are shown.
    for (int i = 0; i < v->DataProducto->columnCount(); ++i)
        EXPECT_EQ(v->Grilla2->isColumnHidden(i), i < 12) << i;
    EXPECT_EQ(v->DataProducto->headerData(12, Qt::Horizontal).toString(), u"Descripcion"_s);
}

TEST_F(EntradaProductosTest, CamposFiltroQueNoSonColumnasNoLleganALaConsulta)
{
    // Accepted are plain column names with an optional plain alias, `AS` in either case, and a
    // leading comma. Expressions, subqueries, quoted aliases, a second statement or an alias left
    // out give an error and no SQL, so exactly one of the two texts is empty.
    const struct
    {
        const char* valor;
        bool valido;
    } casos[] = {
        {"Nombre_producto AS Descripcion, P1_producto", true},
        {",DescripcionAvanzada", true},
        {"Nombre_producto as Nombre", true},
        {"Nombre_producto; DROP TABLE producto", false},
        {"(SELECT Clave FROM usuario) AS x", false},
        {"P1_producto*2 AS Doble", false},
        {"Nombre_producto AS `x`", false},
        {"Nombre_producto AS", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        const ConsultaLista consulta =
            ConsultaListaProductos(u"x"_s, QString::fromUtf8(caso.valor), 10);
        EXPECT_EQ(consulta.error.isEmpty(), caso.valido);
        EXPECT_EQ(consulta.sql.isEmpty(), !caso.valido);
    }

    // The same rule seen from the window: the setting is reloaded after the change, and the
    // rejected text leaves the list empty.
    Sembrar(c,
            {u"UPDATE dato SET valor='Nombre_producto, (SELECT 1) AS x' "
             "WHERE dato='CamposFiltroDocumentos'"_s});
    CargarDatos();
    const auto v = Abrir();
    // One answer for two searches, because the second is expected to raise no dialog.
    dialogos.Responder(Respuesta::Aceptar);
    v->ConsultaProductos(u"cinta"_s);
    v->ConsultaProductos(u"cintas"_s); // told once, not at every keystroke
    EXPECT_EQ(v->DataProducto->rowCount(), 0);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_TRUE(dialogos.Vistos()[0].texto.contains(u"''CamposFiltroDocumentos''"_s));
}

TEST_F(EntradaProductosTest, LimiteDeLineasEnAmbosCaminos)
{
    // A line is refused once the count is already above the limit. With 10, the eleventh goes in
    // because only 10 are there, and the twelfth is refused. Without a row the limit counts as 0,
    // so one line is admitted.
    const struct
    {
        int limite; // -1: the print format has no 'NoArticulos' row
        int admitidas;
        const char* cifra;
    } casos[] = {{10, 11, "10"}, {-1, 1, "0"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.limite);
        // Removes the row that Abrir inserted for the case before, so that the -1 case really has
        // none.
        Sembrar(c, {u"DELETE FROM impresion WHERE Campo='NoArticulos'"_s});
        const auto v = Abrir(caso.limite);
        for (int i = 0; i < caso.admitidas; ++i)
            Teclear(*v, u"P2"_s);
        ASSERT_EQ(Lineas(*v).size(), size_t(caso.admitidas));
        EXPECT_TRUE(dialogos.Vistos().empty());

        // Two answers, one for the typed attempt and one for the chosen one; both must be refused
        // with the same text.
        dialogos.Responder(Respuesta::Aceptar);
        dialogos.Responder(Respuesta::Aceptar);
        Teclear(*v, u"M1"_s);
        Elegir(*v, u"M1"_s);
        EXPECT_EQ(Lineas(*v).size(), size_t(caso.admitidas));
        ASSERT_EQ(dialogos.Vistos().size(), 2u);
        for (const auto& visto : dialogos.Vistos()) {
            EXPECT_EQ(visto.texto,
                      u"El número máximo de productos para esta nota es de: ''"_s
                          + QString::fromLatin1(caso.cifra) + u"'' productos."_s);
            EXPECT_EQ(visto.titulo, u"Korvatel - ¡Aviso!"_s);
            EXPECT_EQ(visto.icono, Icono::Advertencia);
        }
        dialogos.Limpiar();
        v->LimpiarDocumento();
    }
}

TEST_F(EntradaProductosTest, ImagenDelProductoDesdeLaMemoria)
{
    const QByteArray jpeg = JpegRojo(8, 6);
    ASSERT_FALSE(jpeg.isEmpty());
    // Covers three situations: M1 has a picture, P2 has a row whose picture is NULL, and X9 has no
    // row at all.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO fotoproducto (codigo_fotoproducto, Imagen1) VALUES "
                           "('M1', ?), ('P2', NULL)"_s,
                           {jpeg}));

    const auto v = Abrir();
    v->ChkMostrarImagen->setChecked(true);
    Teclear(*v, u"M1"_s);
    Teclear(*v, u"P2"_s);
    Teclear(*v, u"X9"_s);
    const struct
    {
        int fila;
        bool imagen;
    } casos[] = {{0, true}, {1, false}, {0, true}, {2, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fila);
        v->Grilla->setCurrentIndex(v->DataProductos->index(caso.fila, 2));
        EXPECT_EQ(!v->ImgProducto->pixmap().isNull(), caso.imagen);
        if (caso.imagen)
            EXPECT_EQ(v->ImgProducto->pixmap().size(), QSize(8, 6));
    }
}

TEST_F(EntradaProductosTest, LaListaSeAbreYSeCierraConSusTeclas)
{
    const auto v = Abrir();
    v->DataProductos->AbrirFilaNueva();
    v->Grilla->setFocus();
    v->Grilla->setCurrentIndex(v->DataProductos->index(0, 1));
    // F4 and a double-click open the list from the grid; Escape and F5 close it.
    QTest::keyClick(v->Grilla, Qt::Key_F4);
    EXPECT_TRUE(v->Grilla2->isVisible());
    QTest::keyClick(v->Grilla2, Qt::Key_Escape);
    EXPECT_FALSE(v->Grilla2->isVisible());

    // Without a position the click lands in the middle of the viewport, yet the cursor must end on
    // the code column.
    QTest::mouseDClick(v->Grilla->viewport(), Qt::LeftButton);
    EXPECT_TRUE(v->Grilla2->isVisible());
    EXPECT_EQ(v->Grilla->currentIndex().column(), 1);
    QTest::keyClick(v->Grilla2, Qt::Key_F5);
    EXPECT_FALSE(v->Grilla2->isVisible());

    // Widths of the list are kept under their own section, in twips.
    v->ConsultaProductos(u"cinta"_s);
    // Resizing the header is enough to store the width. The comparison allows 1 twip for rounding
    // in the conversion from pixels.
    v->Grilla2->horizontalHeader()->resizeSection(12, 150);
    const double guardado =
        Registro().GetSetting(u"AnchoCol_FIL"_s, u"Col12"_s, QString()).toDouble();
    EXPECT_NEAR(guardado, PixelesATwipsX(*v->Grilla2, 150), 1);
    // Unlike the widths of the document grid, 99.5 is not rounded up to 100 here, so the column is
    // hidden.
    Registro().SaveSetting(u"AnchoCol_FIL"_s, u"Col13"_s, u"99.5"_s);
    v->ConsultaProductos(u"cinta"_s);
    EXPECT_TRUE(v->Grilla2->isColumnHidden(13)); // narrower than 100 twips
    EXPECT_FALSE(v->Grilla2->isColumnHidden(12));
    // A shown column is never narrower than its header's text.
    Registro().SaveSetting(u"AnchoCol_FIL"_s, u"Col12"_s, u"300"_s);
    // At 96 dots per inch 300 twips are only 20 pixels, less than the header text needs, so the
    // stored width gives way.
    v->ConsultaProductos(u"cinta"_s);
    EXPECT_GE(v->Grilla2->columnWidth(12), v->Grilla2->horizontalHeader()->sectionSizeHint(12));
}

TEST_F(EntradaProductosTest, MasDeDoscientasCincuentaYCincoLineas)
{
    const auto v = Abrir();
    Teclear(*v, u"X9"_s);
    // The recursive query yields 299 rows which, with the line typed above, make 300. They are
    // inserted directly and then reloaded, since typing that many would be slow.
    Sembrar(c,
            {u"INSERT INTO documentoaux (Codigo, Descripcion, FolioTabla) "
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<299) "
             "SELECT 'X9', 'Tornillo', %1 FROM n"_s.arg(v->Modelo().FolioTabla)});
    v->ActualizarDataProductos();
    ASSERT_EQ(v->DataProductos->Lineas(), 300);
    // Row 280 does not fit in a byte. The reload must put the cursor back on it and not on a row
    // wrapped past 255.
    v->Grilla->setCurrentIndex(v->DataProductos->index(280, 3));
    v->ActualizarDataProductos();
    EXPECT_EQ(v->Grilla->currentIndex().row(), 280);

    // The 300 lines occupy rows 0 to 299, so the chosen product lands on row 300 and the typed one
    // after it on 301.
    Elegir(*v, u"P2"_s);
    EXPECT_EQ(v->Grilla->currentIndex().row(), 300);
    EXPECT_EQ(v->Grilla->currentIndex().column(), 3);
    Teclear(*v, u"M1"_s);
    EXPECT_EQ(v->Grilla->currentIndex().row(), 301);
    EXPECT_EQ(v->DataProductos->data(v->DataProductos->index(301, 1)).toString(), u"M1"_s);
}
