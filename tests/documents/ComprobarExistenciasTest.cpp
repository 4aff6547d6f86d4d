/*
 * Checks how a document's lines are compared with stock, how they are cut down to it, and how
 * stock already moved by a source document is carried over. The fixture puts articles into
 * producto, unsaved lines into documentoaux under one fixed set number, and saved documents into a
 * header table plus documentodescripcion. Revision builds the document, Comprobar runs the check
 * on it, and a DialogosGuionados holds the scripted answers and records what was shown. That
 * script has to exist before the call that may open a dialog. The tests that loop over cases empty
 * the tables they use first, because their rows share one database and one set number.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "documents/ComprobarExistencias.h"
#include "documents/modDocumentoProductos.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

/// A document about to be saved, and the user's stock mode and `ComprobarExistencias` value.
struct PorRevisar
{
    Documento documento;
    // Chooses the figure a line is measured against: 0 takes Existencias_producto, 1 takes
    // Verificador_producto, 2 takes the sum of both.
    quint8 modo = 0;
    // "1" refuses a shortage outright, "0" leaves it to the user in mode 0, and other values, the
    // empty text included, let the document pass.
    QString comprobar;
};

// Follows the shortage text only when the user may decide. A strict refusal shows the shortage
// text alone, so the two dialogs differ in text as well as in buttons.
const QString preguntaContinuar =
    u"\r\n¿Deseas continuar con la venta aunque no tengas existencias suficientes?"_s;

class ExistenciasTest : public ::testing::Test
{
protected:
    // Declared first because members are built in order of declaration: the connection and the
    // session below both come from this database.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    // The set number that ties the lines in documentoaux to the document under test. The document
    // holds it as text, while the column is written as a number.
    const QString set = u"40"_s;

    // The code also serves as the name, so a message ending in X matches whichever of the two it
    // prints. A failed ASSERT inside a helper leaves only the helper, and the calling test goes
    // on.
    void Producto(const QString& codigo, double existencias, double verificador = 0,
                  const QString& categoria = u"Producto"_s)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                               "Existencias_producto,Verificador_producto,Categoria_producto,"
                               "Iva_producto,Ieps_producto) VALUES (?,?,?,?,?,'16','0')"_s,
                               {codigo, codigo, existencias, verificador, categoria}))
            << c.UltimoError().Mensaje;
    }

    // `actualizados` is the part of the quantity that stock already reflects. A line with cantidad
    // 6 and actualizados 5 stands for one saved with 5 and then edited to 6, so just 1 more unit
    // is needed.
    void Linea(const QString& codigo, double cantidad, double actualizados = 0, double precio = 10,
               double importe = 0)
    {
        ASSERT_TRUE(
            c.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                       "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                       "VALUES (?,?,?,?,?,?,?,'venta','caja1')"_s,
                       {codigo, codigo, cantidad, precio, importe, actualizados, set.toLongLong()}))
            << c.UltimoError().Mensaje;
    }

    /// A saved header in `tabla` with its one line of `codigo`.
    void Guardado(const QString& tabla, const QString& tipo, const QString& folio,
                  const QString& control, const QString& codigo, double cantidad,
                  double verificador = 0, const QString& estado = QString())
    {
        // A table name can't be bound as a parameter, so it goes into the text with arg, while the
        // values stay bound.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO `%1` (Folio_Documento,Nombre_Documento,"
                               "Control_Documento,Estado_Documento) VALUES (?,?,?,?)"_s.arg(tabla),
                               {folio, tipo, control, estado}))
            << c.UltimoError().Mensaje;
        // Actualizados is stored as the sum of both parts. A sale of 10 kept wholly as Verificador
        // has Cantidad 0, Verificador 10 and Actualizados 10.
        ASSERT_TRUE(
            c.Ejecutar(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,"
                       "Cantidad,Actualizados,Verificador) VALUES (?,?,?,?,?,?)"_s,
                       {folio, tipo, codigo, cantidad, cantidad + verificador, verificador}))
            << c.UltimoError().Mensaje;
    }

    // Builds a document with no origin and no number of its own; tests about returns add those
    // afterwards.
    PorRevisar Revision(const QString& tipo, quint8 modo, const QString& comprobar)
    {
        PorRevisar revision;
        revision.documento.TipoDocumento = tipo;
        revision.documento.FolioTabla = set;
        // Marked as changed because a return in mode 0 is only measured against its sale when the
        // document was modified.
        revision.documento.DocumentoModificado = true;
        revision.modo = modo;
        revision.comprobar = comprobar;
        return revision;
    }

    bool Comprobar(const PorRevisar& revision)
    {
        return ComprobarExistencias(c, revision.documento, revision.modo, revision.comprobar);
    }

    // Reads the set back as text, one string per line. Adding 0e0 turns the columns into
    // floating-point values, so 7.5 compares as "7.5" whatever number of decimals the column
    // stores. Ordering by Numero keeps the lines in the order the tests inserted them.
    std::vector<std::string> Lineas()
    {
        return Filas(c,
                     u"SELECT Codigo,Cantidad+0e0,Importe+0e0,Actualizados+0e0 FROM documentoaux "
                     "WHERE FolioTabla=%1 ORDER BY Numero"_s.arg(set));
    }
};

} // namespace

// Each case has one article X and one line of it. The line may reach the stock of its mode plus
// what it has already applied: with stock 0 and 5 applied, a quantity of 5 passes and 6 is refused
// with "Solo hay 5".
TEST_F(ExistenciasTest, ElFaltanteSeRechazaOSePreguntaSegunElModoYElAjuste)
{
    struct Caso
    {
        const char* nombre;
        quint8 modo;
        const char* comprobar;
        double cantidad;
        // Added to the stock before comparing, since these units left it when the document was
        // first saved.
        double actualizados;
        double existencias;
        double verificador;
        // A "Servicio" has no stock to run out of, so a quantity of 5 passes with stock 0 even
        // under the strict setting.
        const char* categoria;
        // Not empty where a Yes/No question is expected. A case with a text but no answers here
        // expects a plain notice instead.
        std::vector<Respuesta> respuestas;
        bool pasa;
        const char* texto; // nullptr: nothing shown
    };
    // The mode 2 rows show the limit from both sides: 2 in stock plus 2 in Verificador make 4, so
    // a quantity of 4 passes silently and 5 is refused with "Solo hay 4".
    const std::vector<Caso> casos = {
        {"modo 0, pregunta, si",
         0,
         "0",
         5,
         0,
         3,
         0,
         "Producto",
         {Respuesta::Si},
         true,
         "Solo hay 3 existencias suficientes para el producto : X"},
        {"modo 0, pregunta, no",
         0,
         "0",
         5,
         0,
         3,
         0,
         "Producto",
         {Respuesta::No},
         false,
         "Solo hay 3 existencias suficientes para el producto : X"},
        {"modo 1 no pregunta", 1, "0", 5, 0, 3, 0, "Producto", {}, true, nullptr},
        {"modo 2 no pregunta", 2, "0", 5, 0, 3, 3, "Producto", {}, true, nullptr},
        {"guardada de 5 a 6 sin existencias",
         0,
         "1",
         6,
         5,
         0,
         0,
         "Producto",
         {},
         false,
         "Solo hay 5 existencias suficientes para el producto : X"},
        {"guardada sin cambio", 0, "1", 5, 5, 0, 0, "Producto", {}, true, nullptr},
        {"verificador",
         1,
         "1",
         3,
         0,
         50,
         2,
         "Producto",
         {},
         false,
         "Solo hay 2 existencias suficientes para el producto : X"},
        {"ambos suma", 2, "1", 4, 0, 2, 2, "Producto", {}, true, nullptr},
        {"ambos corto",
         2,
         "1",
         5,
         0,
         2,
         2,
         "Producto",
         {},
         false,
         "Solo hay 4 existencias suficientes para el producto : X"},
        {"servicio nunca falta", 0, "1", 5, 0, 0, 0, "Servicio", {}, true, nullptr},
        {"otro valor pasa", 0, "2", 5, 0, 0, 0, "Producto", {}, true, nullptr},
        {"clave ausente pasa", 0, "", 5, 0, 0, 0, "Producto", {}, true, nullptr},
        {"dentro de existencias", 0, "1", 3, 0, 3, 0, "Producto", {}, true, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // X is inserted again in each case, so what the previous case left must go first, or its
        // line would be added to this one's.
        Sembrar(c, {u"DELETE FROM producto"_s, u"DELETE FROM documentoaux"_s});
        Producto(u"X"_s, caso.existencias, caso.verificador, QString::fromLatin1(caso.categoria));
        Linea(u"X"_s, caso.cantidad, caso.actualizados);
        // A new script for each case, so Vistos holds only the dialogs of this case.
        DialogosGuionados guion;
        for (Respuesta respuesta : caso.respuestas)
            guion.Responder(respuesta);
        // The one-button notice is a dialog too and needs its answer scripted, although that
        // answer has no influence on the result.
        if (caso.texto && caso.respuestas.empty())
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Comprobar(Revision(u"venta"_s, caso.modo, QString::fromLatin1(caso.comprobar))),
                  caso.pasa);
        if (!caso.texto) {
            EXPECT_TRUE(guion.Vistos().empty());
            continue;
        }
        // Fatal on purpose: front() on an empty list is undefined, so the checks below may run
        // only when exactly one dialog was recorded.
        ASSERT_EQ(guion.Vistos().size(), 1u);
        const auto& visto = guion.Vistos().front();
        EXPECT_EQ(visto.titulo, u"Aviso"_s);
        const QString texto = QString::fromUtf8(caso.texto);
        if (caso.respuestas.empty()) {
            EXPECT_EQ(visto.texto, texto);
            EXPECT_EQ(visto.botones, Botones::Aceptar);
            EXPECT_EQ(visto.icono, Icono::Informacion);
        } else {
            EXPECT_EQ(visto.texto, texto + preguntaContinuar);
            EXPECT_EQ(visto.botones, Botones::SiNo);
            EXPECT_EQ(visto.icono, Icono::Pregunta);
            // The default button is No, so confirming the question without choosing refuses the
            // sale.
            EXPECT_EQ(visto.porDefecto, Respuesta::No);
        }
    }
}

// Stock is compared per product and not per line. Each line of 3 would fit in B's 4 units, but
// together they ask for 6. One notice appears for the product, giving its whole stock of 4, and A
// with 2 of 10 is not mentioned.
TEST_F(ExistenciasTest, LasLineasDeUnProductoCompartenSusExistencias)
{
    Producto(u"A"_s, 10);
    Producto(u"B"_s, 4);
    Linea(u"A"_s, 2);
    Linea(u"B"_s, 3);
    Linea(u"B"_s, 3);
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_FALSE(Comprobar(Revision(u"venta"_s, 0, u"1"_s)));
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos().front().texto,
              u"Solo hay 4 existencias suficientes para el producto : B"_s);
}

// Stock is 0 and the line asks for 5 under the strict setting, so the outcome depends on the
// document type alone.
TEST_F(ExistenciasTest, SoloLosTiposQueSacanExistenciasSeComprueban)
{
    Producto(u"X"_s, 0);
    Linea(u"X"_s, 5);
    // These pass without a dialog. A return is in this list because it has no origin here; with
    // one it is measured against the sale.
    for (const char* tipo :
         {"entrada", "compra", "cotizacion", "requisicion", "pedido", "devolucion"}) {
        SCOPED_TRACE(tipo);
        DialogosGuionados guion;
        EXPECT_TRUE(Comprobar(Revision(QString::fromLatin1(tipo), 0, u"1"_s)));
        EXPECT_TRUE(guion.Vistos().empty());
    }
    // These take units out, so each is refused with a single notice.
    for (const char* tipo :
         {"venta", "factura", "salida", "credito", "fechaentrega", "rechazo", "saldofavor"}) {
        SCOPED_TRACE(tipo);
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_FALSE(Comprobar(Revision(QString::fromLatin1(tipo), 0, u"1"_s)));
        EXPECT_EQ(guion.Vistos().size(), 1u);
    }
}

// The limit is what the sale delivered less what earlier returns took back. The sale has 10 and D1
// has returned 7, which leaves 3: returning 3 fits, and returning 4 is refused as one unit too
// many.
TEST_F(ExistenciasTest, UnaDevolucionNoDevuelveMasDeLoVendido)
{
    struct Caso
    {
        const char* nombre;
        quint8 modo;
        // Matters in mode 0 only, where an unchanged return isn't checked. Modes 1 and 2 refuse
        // the excess of one unit either way.
        bool modificado;
        double devuelve;
        // A cancelled D1 gives its 7 units back to the allowance, so 4 out of 10 fits.
        bool canceladaAnterior;
        double verificadorVenta; // the sale saved under "Verificador"
        // The table the origin names. One that holds no sales, such as usuario, refuses even a
        // single unit and shows nothing.
        const char* tabla;
        bool pasa;
    };
    const std::vector<Caso> casos = {
        {"excede por uno", 0, true, 4, false, 0, "documentoventa", false},
        {"cabe", 0, true, 3, false, 0, "documentoventa", true},
        {"modo 0 sin cambios", 0, false, 4, false, 0, "documentoventa", true},
        {"modo 1 sin cambios", 1, false, 4, false, 0, "documentoventa", false},
        {"modo 2 sin cambios", 2, false, 4, false, 0, "documentoventa", false},
        {"la anterior cancelada no cuenta", 0, true, 4, true, 0, "documentoventa", true},
        {"venta guardada como verificador", 1, true, 3, false, 10, "documentoventa", true},
        {"tabla de origen desconocida", 0, true, 1, false, 0, "usuario", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Sembrar(c,
                {u"DELETE FROM documentoaux"_s, u"DELETE FROM documentodescripcion"_s,
                 u"DELETE FROM documentoventa"_s, u"DELETE FROM documento"_s});
        // The sold units go in either as Cantidad or as Verificador, never both. In the
        // verificador case 0 + 10 - 7 leaves 3, so that return of 3 passes only if the Verificador
        // part counts as sold.
        const double vendidos = caso.verificadorVenta > 0 ? 0 : 10;
        Guardado(u"documentoventa"_s, u"venta"_s, u"V1"_s, u"77"_s, u"X"_s, vendidos,
                 caso.verificadorVenta);
        // A sale note of the same folio under another control number is no source.
        Guardado(u"documentoventa"_s, u"venta"_s, u"V2"_s, u"78"_s, u"X"_s, 50);
        // Control number 77 is what links this earlier return to sale V1.
        Guardado(u"documento"_s, u"devolucion"_s, u"D1"_s, u"77"_s, u"X"_s, 7, 0,
                 caso.canceladaAnterior ? u"Cancelado"_s : QString());
        Linea(u"X"_s, caso.devuelve);
        // A code the sale never had takes no part.
        Linea(u"Z"_s, 100);
        PorRevisar documento = Revision(u"devolucion"_s, caso.modo, u"1"_s);
        documento.documento.DocumentoModificado = caso.modificado;
        // These three fields lead to the sale: its type, the table of its header, and the control
        // number it shares with its returns.
        documento.documento.origen.DocumentoOrigen = u"venta"_s;
        documento.documento.origen.TablaOrigen = QString::fromLatin1(caso.tabla);
        documento.documento.origen.NumeroControl = u"77"_s;
        DialogosGuionados guion;
        // Separates the two kinds of refusal: an excess is explained in a notice, an unknown
        // origin table is refused silently.
        const bool refusesWithMessage =
            !caso.pasa && QString::fromLatin1(caso.tabla) == u"documentoventa"_s;
        if (refusesWithMessage)
            guion.Responder(Respuesta::Aceptar);
        EXPECT_EQ(Comprobar(documento), caso.pasa);
        if (!refusesWithMessage) {
            EXPECT_TRUE(guion.Vistos().empty());
            continue;
        }
        ASSERT_EQ(guion.Vistos().size(), 1u);
        // Both the article and the excess are in the text: 4 returned against 3 left gives 1.
        EXPECT_EQ(guion.Vistos().front().texto,
                  u"La Devolución del Articulo: X es mayor a la cantidad vendida por: 1 "
                  "unidades."_s);
        EXPECT_EQ(guion.Vistos().front().titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos().front().icono, Icono::Informacion);
    }
}

// With no sale named there is no quantity to compare with, so even 1000 units of a code absent
// from producto pass.
TEST_F(ExistenciasTest, UnaDevolucionSinOrigenNoSeComprueba)
{
    Linea(u"X"_s, 1000);
    DialogosGuionados guion;
    EXPECT_TRUE(Comprobar(Revision(u"devolucion"_s, 1, u"1"_s)));
    EXPECT_TRUE(guion.Vistos().empty());
}

// Stock of 100 would easily cover the single unit, so a refusal here can only come from the failed
// query. An error must not be taken for enough stock.
TEST_F(ExistenciasTest, UnaConsultaFallidaRechaza)
{
    Producto(u"X"_s, 100);
    Linea(u"X"_s, 1);
    // Mode 2 adds Verificador_producto to the stock, so dropping that column makes its query fail.
    Sembrar(c, {u"ALTER TABLE producto DROP COLUMN Verificador_producto"_s});
    // The executor asks whether to try again; no gives the statement up.
    DialogosGuionados guion{Respuesta::No};
    EXPECT_FALSE(Comprobar(Revision(u"venta"_s, 2, u"1"_s)));
    EXPECT_EQ(guion.Vistos().size(), 1u);
}

// The cut uses the same limit as the check, stock by mode plus what the line has applied, and then
// works the amount out again. With a limit of 4 and a price of 2.5, a line of 10 becomes 4 with an
// amount of 10. A line whose limit is zero or less is deleted.
TEST_F(ExistenciasTest, AjustarCortaALoQueLaComprobacionPermite)
{
    struct Caso
    {
        const char* nombre;
        quint8 modo;
        double existencias;
        double verificador;
        const char* categoria;
        double cantidad;
        // Raises the limit as it does in the check: stock 0 with 5 applied cuts a line of 6 to 5,
        // not to nothing.
        double actualizados;
        std::vector<std::string> lineas; // Codigo | Cantidad | Importe | Actualizados
    };
    const std::vector<Caso> casos = {
        {"cortada", 0, 4, 0, "Producto", 10, 0, {"X | 4 | 10 | 0"}},
        {"sin existencias se borra", 0, 0, 0, "Producto", 10, 0, {}},
        {"negativas se borra", 0, -2, 0, "Producto", 10, 0, {}},
        {"dentro conserva y recalcula", 0, 9, 0, "Producto", 3, 0, {"X | 3 | 7.5 | 0"}},
        {"verificador", 1, 100, 2, "Producto", 10, 0, {"X | 2 | 5 | 0"}},
        {"ambos", 2, 2, 3, "Producto", 10, 0, {"X | 5 | 12.5 | 0"}},
        {"servicio se queda", 0, 0, 0, "Servicio", 10, 0, {"X | 10 | 25 | 0"}},
        {"guardada conserva lo que tiene", 0, 0, 0, "Producto", 6, 5, {"X | 5 | 12.5 | 5"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Sembrar(c, {u"DELETE FROM producto"_s, u"DELETE FROM documentoaux"_s});
        Producto(u"X"_s, caso.existencias, caso.verificador, QString::fromLatin1(caso.categoria));
        // The amount 999 fits no quantity at a price of 2.5, so the expected figures appear only
        // if the amount is recalculated, also on lines that aren't cut.
        Linea(u"X"_s, caso.cantidad, caso.actualizados, 2.5, 999);
        // A line that is no product keeps its quantity.
        Linea(u"LIBRE"_s, 2, 0, 1, 0);
        // No answer is scripted, and the empty list checked at the end covers the adjustment as
        // well as the check after it.
        DialogosGuionados guion;
        bool cambiado = false;
        ASSERT_TRUE(AjustarAExistencias(c, set, caso.modo, cambiado));
        EXPECT_TRUE(cambiado);
        // The case is const, so its lines are copied before the free line is added. That one was
        // inserted last and therefore comes last in Numero order, its amount recalculated from 0
        // to 2 x 1.
        std::vector<std::string> esperadas = caso.lineas;
        esperadas.push_back("LIBRE | 2 | 2 | 0");
        EXPECT_EQ(Lineas(), esperadas);
        // What is left passes the strict check without a word.
        EXPECT_TRUE(Comprobar(Revision(u"venta"_s, caso.modo, u"1"_s)));
        EXPECT_TRUE(guion.Vistos().empty());
    }
}

// Stock is handed out in line order. Of B's 4 units the first line keeps 3, the second gets the 1
// left, and the third gets nothing and is deleted.
TEST_F(ExistenciasTest, AjustarRepartePorProductoEnOrdenDeLineas)
{
    Producto(u"B"_s, 4);
    Linea(u"B"_s, 3);
    Linea(u"B"_s, 3);
    Linea(u"B"_s, 2);
    bool cambiado = false;
    ASSERT_TRUE(AjustarAExistencias(c, set, 0, cambiado));
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"B | 3 | 30 | 0", "B | 1 | 10 | 0"}));
    EXPECT_TRUE(cambiado);
}

// Amounts already equal to quantity times price, 3 x 3.333333 = 9.999999, leave nothing to write,
// so no change is reported.
TEST_F(ExistenciasTest, AjustarSinNadaQueCortarNoCambiaNada)
{
    Producto(u"B"_s, 4);
    Linea(u"B"_s, 3, 0, 3.333333, 9.999999);
    Linea(u"SERVICIO"_s, 1, 0, 2, 2);
    // Starts as true so that the false expected below has to be written by the call.
    bool cambiado = true;
    ASSERT_TRUE(AjustarAExistencias(c, set, 0, cambiado));
    EXPECT_FALSE(cambiado);
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"B | 3 | 9.999999 | 0", "SERVICIO | 1 | 2 | 0"}));
}

// A new document may inherit the applied units only if it and its source move stock in the same
// direction; otherwise they become 0 and the new document moves its whole quantity. What is
// inherited is capped at the line's quantity: 12 with 10 applied keeps 10, and 0 with 10 applied
// keeps 0.
TEST_F(ExistenciasTest, LoAplicadoQueSeHeredaDelOrigen)
{
    struct Caso
    {
        const char* origen;
        const char* tipo;
        double cantidad;
        double actualizados;
        double esperado;
    };
    const std::vector<Caso> casos = {
        {"venta", "devolucion", 4, 10, 0}, // opposite ways
        {"compra", "rechazo", 4, 10, 0},
        {"venta", "factura", 10, 10, 10}, // same way: moved once, by the note
        {"compra", "entrada", 10, 10, 10},
        {"venta", "factura", 12, 10, 10},
        {"venta", "factura", 0, 10, 0},   // never more than the line holds
        {"cotizacion", "venta", 5, 5, 0}, // the source moved nothing
        {"venta", "credito", 5, 5, 0},    // the new one moves nothing
        {"cotizacion", "pedido", 5, 5, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.origen) + " -> " + caso.tipo);
        Sembrar(c, {u"DELETE FROM documentoaux"_s});
        Linea(u"X"_s, caso.cantidad, caso.actualizados);
        ASSERT_TRUE(TomarAplicadosDeOrigen(c, set, QString::fromLatin1(caso.origen),
                                           QString::fromLatin1(caso.tipo)));
        EXPECT_DOUBLE_EQ(c.ValorEscalar(u"SELECT Actualizados FROM documentoaux"_s).toDouble(),
                         caso.esperado);
    }
}

// Follows the carry-over through to the stock itself. If the sale's 10 stayed on the line, a
// return of 10 would look as though it had been applied already; once they are cleared, stock goes
// from 20 to 24 for 4 units and to 30 for 10.
TEST_F(ExistenciasTest, UnaDevolucionHechaDeUnaVentaRegresaLasExistencias)
{
    // A sale of 10 took its stock: 20 left. The return of 4 loads the sale's applied 10.
    for (const double devueltos : {4.0, 10.0}) {
        SCOPED_TRACE(devueltos);
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM documentoaux"_s,
                 u"DELETE FROM documentodescripcion"_s});
        Producto(u"X"_s, 20);
        Linea(u"X"_s, devueltos, 10);
        // Has to run before the lines are applied, since applying them works from the Actualizados
        // value on each line.
        ASSERT_TRUE(TomarAplicadosDeOrigen(c, set, u"venta"_s, u"devolucion"_s));
        modDocumentoProductos lineas(c, 0, 2);
        // The lambda's result decides the transaction: true keeps the stock change, false undoes
        // it.
        ASSERT_TRUE(EjecutarEnTransaccion(c, [&] {
            return lineas.AplicarLineasDocumento(u"D9"_s, u"devolucion"_s, 1, true, set, QString(),
                                                 u"NA"_s);
        }));
        EXPECT_DOUBLE_EQ(c.ValorEscalar(u"SELECT Existencias_producto FROM producto"_s).toDouble(),
                         20 + devueltos);
    }
}

// Counting D1's stored 7 against its own new quantity would leave room for only 3. With D1 left
// out, 8 of the 10 sold fits.
TEST_F(ExistenciasTest, UnaDevolucionGuardadaNoSeCuentaComoAnterior)
{
    Guardado(u"documentoventa"_s, u"venta"_s, u"V1"_s, u"77"_s, u"X"_s, 10);
    Guardado(u"documento"_s, u"devolucion"_s, u"D1"_s, u"77"_s, u"X"_s, 7);
    Linea(u"X"_s, 8);
    PorRevisar documento = Revision(u"devolucion"_s, 1, u"1"_s);
    documento.documento.origen.DocumentoOrigen = u"venta"_s;
    documento.documento.origen.TablaOrigen = u"documentoventa"_s;
    documento.documento.origen.NumeroControl = u"77"_s;
    // Re-saving D1 itself, now with 8 of the 10 sold.
    documento.documento.NoDocumento = u"1"_s;
    // Together with NoDocumento this marks the document as the stored D1. The test of excessive
    // returns leaves both unset, and there D1 does count as an earlier return.
    documento.documento.encabezado.folio = u"D1"_s;
    DialogosGuionados guion;
    EXPECT_TRUE(Comprobar(documento));
    EXPECT_TRUE(guion.Vistos().empty());
}
