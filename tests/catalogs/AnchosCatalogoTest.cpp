/*
 * Runs against a test database prepared per test and checks how customer, supplier and product
 * writes treat text at and beyond a column's limit. One test takes the widths read from the schema
 * and writes at each limit to see what the server keeps; the second drives inserts from a table of
 * cases, one over the limit and then one within; the third does the same for changes to a row
 * already stored. The catalogues write through the program's connection, while seeding and the
 * reads that judge the outcome go through the fixture's own reference.
 */
#include <functional>

#include <gtest/gtest.h>

#include "catalogs/Clientes.h"
#include "catalogs/Productos.h"
#include "catalogs/Proveedores.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/AnchosColumnas.h"
#include "core/modModulo.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

// The catalogue writes refuse a text their column cannot hold, naming the field and its limit,
// where the session's non-strict mode would cut it and report success.

namespace {

const QString tresBytes = u"€"_s; // three bytes in utf8mb3

// The length counts UTF-16 units, which equals characters here because every filler passed is a
// single unit: Largo(20, "ñ") is 20 characters but 40 bytes in UTF-8.
QString Largo(int caracteres, const QString& relleno = u"x"_s)
{
    return relleno.repeated(caracteres);
}

// Each arg call fills the lowest-numbered marker still left, so the order must stay field, limit,
// length. Refusal("Código", 20, 38) reads "El campo Código admite a lo más 20 caracteres y tiene
// 38".
QString Refusal(const QString& campo, int maximo, int largo)
{
    return u"El campo %1 admite a lo más %2 caracteres y tiene %3. Acórtalo e inténtalo de "
           "nuevo; no se guardó nada."_s.arg(campo)
               .arg(maximo)
               .arg(largo);
}

class AnchosCatalogoTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, SesionDePrueba::UsuarioDePrueba()};
    // Members are built in declaration order, so this global pointer is dereferenced after the
    // session object exists; the three catalogues below then bind to the same connection. Keep
    // this order when adding members.
    Conexion& programa = *modModulo::Conexion;
    Clientes clientes{programa};
    Proveedores proveedores{programa};
    Productos productos{programa};

    // The tests read back with SELECTs that have no WHERE, so rows left in these tables would be
    // counted or read in place of the one just written.
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM cliente"_s, u"DELETE FROM proveedor"_s, u"DELETE FROM producto"_s});
    }

    // A null value becomes an empty string here, so a comparison with QString() passes for NULL as
    // well as for empty text.
    QString Valor(const QString& sql, const QVariantList& valores = {})
    {
        return c.ValorEscalar(sql, valores).toString();
    }
    // A table name cannot be a bound parameter, so it is joined into the statement; pass fixed
    // names.
    int Cuantos(const QString& tabla)
    {
        return c.ValorEscalar(u"SELECT COUNT(*) FROM "_s + tabla).toInt();
    }
};

// The barcode repeats the code, which is why a product P1 that was left untouched reads back as
// "P1|P1".
DatosProducto Producto(const QString& codigo)
{
    DatosProducto datos;
    datos.Poner(u"Codigo_producto", codigo);
    datos.Poner(u"Nombre_producto", u"Producto "_s + codigo);
    datos.Poner(u"C_barras_producto", codigo);
    return datos;
}

} // namespace

// What the widths read say is what the server really keeps in utf8mb3: a VARCHAR(n) holds n
// characters of three bytes each, a TEXT 65 535 bytes; one more is cut without a word.
TEST_F(AnchosCatalogoTest, LosAnchosLeidosSonLoQueElServidorGuarda)
{
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente) VALUES ('A')"_s,
             u"INSERT INTO proveedor (Codigo_proveedor) VALUES ('A')"_s,
             u"INSERT INTO producto (Codigo_producto) VALUES ('A')"_s});
    // Each table is paired with its key column, which finds the seeded row 'A' again for every
    // update and read.
    const std::pair<QString, QString> tablas[] = {{u"cliente"_s, u"Codigo_cliente"_s},
                                                  {u"proveedor"_s, u"Codigo_proveedor"_s},
                                                  {u"producto"_s, u"Codigo_producto"_s}};
    for (const auto& [tabla, llave] : tablas) {
        const std::optional<AnchosTabla> anchos = AnchosDeColumnas(programa, tabla);
        ASSERT_TRUE(anchos) << tabla.toStdString();
        for (auto it = anchos->cbegin(); it != anchos->cend(); ++it) {
            // The map's keys are in lower case, hence toLower. The key column is skipped because
            // overwriting it would lose the row that the WHERE clause looks for.
            if (it.key() == llave.toLower())
                continue;
            SCOPED_TRACE((tabla + u'.' + it.key()).toStdString());
            // Whichever limit is reached first counts, with every character taking three bytes.
            // For the 65535 bytes of observaciones the byte limit allows 65535 / 3 = 21845
            // characters.
            const qint64 cabe = std::min(it->caracteres, it->bytes / 3);
            ASSERT_GT(cabe, 0);
            const QString entero = Largo(int(cabe), tresBytes);
            const QString sql =
                u"UPDATE "_s + tabla + u" SET "_s + it.key() + u"=? WHERE "_s + llave + u"='A'"_s;
            const QString leer =
                u"SELECT "_s + it.key() + u" FROM "_s + tabla + u" WHERE "_s + llave + u"='A'"_s;
            // At exactly the limit the check must give no message and the server must return the
            // text whole, so a width read too large or a check that is too strict fails here.
            EXPECT_TRUE(TextoQueNoCabe(u"X"_s, entero, *it).isEmpty());
            ASSERT_TRUE(programa.Ejecutar(sql, {entero}));
            EXPECT_EQ(Valor(leer), entero);
            // One character past the limit: in observaciones 21846 × 3 = 65538 bytes, three too
            // many. The extra character is the last one, so a cut value equals entero again.
            const QString demas = entero + tresBytes;
            EXPECT_FALSE(TextoQueNoCabe(u"X"_s, demas, *it).isEmpty());
            // The session's own mode: cut, and success.
            ASSERT_TRUE(programa.Ejecutar(sql, {demas}));
            EXPECT_EQ(Valor(leer), entero);
        }
    }
    // The loop takes its lengths from the widths under test, so these two fixed numbers tie the
    // reading to known column sizes.
    const std::optional<AnchosTabla> cliente = AnchosDeColumnas(programa, u"cliente"_s);
    ASSERT_TRUE(cliente);
    EXPECT_EQ(cliente->value(u"observaciones"_s).bytes, 65535);
    EXPECT_EQ(cliente->value(u"codigo_cliente"_s).caracteres, 20);
}

TEST_F(AnchosCatalogoTest, LoQueNoCabeSeRechazaNombrandoElCampoYLoQueCabeSeGuardaTalCual)
{
    // One write tried on both sides of a limit. Here exceso is a switch, not a count: 1 builds the
    // text that is too long, 0 the longest one expected to fit, and valor(0) is what must be read
    // back.
    struct Caso
    {
        const char* nombre;
        std::function<ResultadoTransaccion(int exceso)> escribir; // 0: within the width
        QString tabla;
        QString leer; // the stored value, of the row the write made
        QString columna;
        std::function<QString(int exceso)> valor;
        QString mensaje;
    };
    // This column is limited in bytes, so the message gives bytes: 23334 characters of three bytes
    // make 70002.
    const QString mensajeBytes = u"El campo Observaciones admite a lo más 65535 bytes y tiene "
                                 "70002 (las letras con acento o ñ ocupan dos y otros símbolos "
                                 "hasta tres). Acórtalo e inténtalo de nuevo; no se guardó nada."_s;
    const auto codigo = [](int exceso) { return exceso ? Largo(38) : Largo(20); };
    // Accented letters take two bytes, so 500 of them are 1000 bytes and must still be accepted:
    // this limit is counted in characters.
    const auto descripcion = [](int exceso) { return Largo(exceso ? 501 : 500, u"é"_s); };
    const auto rfc = [](int exceso) { return Largo(exceso ? 16 : 15, u"R"_s); };
    const auto nombre = [](int exceso) { return Largo(exceso ? 300 : 70, u"ñ"_s); };
    // 70 002 bytes of 3-byte characters; within: 65 535 bytes.
    const auto remarks = [](int exceso) { return Largo(exceso ? 23334 : 21845, tresBytes); };
    // Builds a customer insert that varies in one field. The inner lambda copies poner because the
    // parameter is gone once this call returns; poner runs after the defaults, so it can replace
    // the name as well. The excess is already inside poner, which leaves exceso unused.
    const auto cliente = [&](const std::function<void(DatosCliente&)>& poner) {
        return [&, poner](int exceso) {
            DatosCliente d;
            d.Codigo_cliente = u"C1"_s;
            d.Nombre_cliente = u"Uno"_s;
            poner(d);
            (void)exceso;
            return clientes.Insertar(d);
        };
    };
    const Caso casos[] = {
        {"customer code of 38",
         [&](int e) {
             DatosCliente d;
             d.Codigo_cliente = codigo(e);
             d.Nombre_cliente = u"Uno"_s;
             return clientes.Insertar(d);
         },
         u"cliente"_s, u"SELECT Codigo_cliente FROM cliente"_s, u"Codigo_cliente"_s, codigo,
         Refusal(u"Código"_s, 20, 38)},
        {"advanced description of 501",
         [&](int e) {
             DatosProducto d = Producto(u"P1"_s);
             d.Poner(u"DescripcionAvanzada", descripcion(e));
             return productos.Insertar(d);
         },
         u"producto"_s, u"SELECT DescripcionAvanzada FROM producto"_s, u"DescripcionAvanzada"_s,
         descripcion, Refusal(u"Descripcion Avanzada"_s, 500, 501)},
        {"customer RFC of 16",
         [&](int e) { return cliente([&](DatosCliente& d) { d.Rfc = rfc(e); })(e); }, u"cliente"_s,
         u"SELECT Rfc FROM cliente"_s, u"Rfc"_s, rfc, Refusal(u"R. F. C."_s, 15, 16)},
        {"supplier RFC of 16",
         [&](int e) {
             DatosProveedor d;
             d.Codigo_proveedor = u"S1"_s;
             d.Nombre_proveedor = u"Uno"_s;
             d.Rfc_proveedor = rfc(e);
             return proveedores.Insertar(d);
         },
         u"proveedor"_s, u"SELECT Rfc_proveedor FROM proveedor"_s, u"Rfc_proveedor"_s, rfc,
         Refusal(u"R. F. C."_s, 15, 16)},
        {"name of 300 ñ",
         [&](int e) { return cliente([&](DatosCliente& d) { d.Nombre_cliente = nombre(e); })(e); },
         u"cliente"_s, u"SELECT Nombre_cliente FROM cliente"_s, u"Nombre_cliente"_s, nombre,
         Refusal(u"Nombre"_s, 70, 300)},
        {"remarks of 70 002 bytes",
         [&](int e) { return cliente([&](DatosCliente& d) { d.Observaciones = remarks(e); })(e); },
         u"cliente"_s, u"SELECT Observaciones FROM cliente"_s, u"Observaciones"_s, remarks,
         mensajeBytes},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Emptying the table for each case lets a count of 0 show that the refused insert left no
        // row, and lets the accepted insert reuse the same code.
        Sembrar(c, {u"DELETE FROM "_s + caso.tabla});
        const ResultadoTransaccion refused = caso.escribir(1);
        EXPECT_FALSE(refused);
        EXPECT_TRUE(refused.error.EsValorRechazado());
        EXPECT_EQ(refused.error.Mensaje, caso.mensaje);
        EXPECT_EQ(Cuantos(caso.tabla), 0);
        // The same write within the limit must succeed right after the refusal, so a refused
        // insert may not leave anything behind that blocks the next one.
        const ResultadoTransaccion stored = caso.escribir(0);
        ASSERT_TRUE(stored) << stored.error.Mensaje.toStdString();
        EXPECT_EQ(Valor(caso.leer), caso.valor(0));
    }
    EXPECT_EQ(clientes.ColumnaRechazada(), QString()); // the last write was stored
}

TEST_F(AnchosCatalogoTest, LosCambiosTambienRechazanSinTocarLaFila)
{
    DatosCliente cliente;
    cliente.Codigo_cliente = u"C1"_s;
    cliente.Nombre_cliente = u"Uno"_s;
    ASSERT_TRUE(clientes.Insertar(cliente));
    DatosCliente largo = cliente;
    // One character over the limit of 20; the second argument still names the stored row, C1.
    largo.Codigo_cliente = Largo(21);
    ResultadoTransaccion hecho = clientes.Modificar(largo, u"C1"_s, {});
    EXPECT_TRUE(hecho.error.EsValorRechazado());
    EXPECT_EQ(hecho.error.Mensaje, Refusal(u"Código"_s, 20, 21));
    EXPECT_EQ(clientes.ColumnaRechazada(), u"Codigo_cliente"_s);
    // Starts again from the valid record so that the e-mail is the sole cause of the next refusal.
    largo = cliente;
    // The emoji needs four bytes in UTF-8 and utf8mb3 holds at most three per character, so this
    // is refused for its content although the text is short.
    largo.Email = u"correo😀@x.mx"_s;
    hecho = clientes.Modificar(largo, u"C1"_s, {});
    EXPECT_TRUE(hecho.error.EsValorRechazado());
    // The field by its caption, not by the statement's position.
    EXPECT_EQ(hecho.error.Mensaje,
              u"El campo Correo E. tiene caracteres que no se pueden guardar (emojis u otros "
              "símbolos especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s);
    // CONCAT gives NULL if any argument is NULL, so "C1|" shows that the code is unchanged and the
    // e-mail is still an empty text.
    EXPECT_EQ(Valor(u"SELECT CONCAT(Codigo_cliente, '|', Email) FROM cliente"_s), u"C1|"_s);

    DatosProveedor proveedor;
    proveedor.Codigo_proveedor = u"S1"_s;
    proveedor.Nombre_proveedor = u"Uno"_s;
    ASSERT_TRUE(proveedores.Insertar(proveedor));
    DatosProveedor agente = proveedor;
    // 41 letters are 82 bytes, yet the message must say 41, the count in characters.
    agente.Agente_proveedor = Largo(41, u"á"_s);
    hecho = proveedores.Modificar(agente, u"S1"_s, {});
    EXPECT_EQ(hecho.error.Mensaje, Refusal(u"Agente"_s, 40, 41));
    EXPECT_EQ(proveedores.ColumnaRechazada(), u"Agente_proveedor"_s);
    EXPECT_EQ(Valor(u"SELECT Agente_proveedor FROM proveedor"_s), QString());

    ASSERT_TRUE(productos.Insertar(Producto(u"P1"_s)));
    DatosProducto detalle = Producto(u"P1"_s);
    // Replaces the barcode "P1" that Producto set with 19 digits, one over the limit.
    detalle.Poner(u"C_barras_producto", Largo(19, u"7"_s));
    hecho = productos.EscribirDetalle(u"P1"_s, detalle);
    EXPECT_EQ(hecho.error.Mensaje, Refusal(u"Cod. de Barras"_s, 18, 19));
    EXPECT_EQ(productos.ColumnaRechazada(), u"C_barras_producto"_s);
    hecho = productos.Renombrar(u"P1"_s, Largo(16, u"P"_s));
    EXPECT_EQ(hecho.error.Mensaje, Refusal(u"Código"_s, 15, 16));
    // A single read after both refusals covers the detail write and the rename: neither the
    // barcode nor the code may have changed.
    EXPECT_EQ(Valor(u"SELECT CONCAT(Codigo_producto, '|', C_barras_producto) FROM producto"_s),
              u"P1|P1"_s);
}
