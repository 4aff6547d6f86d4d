/*
 * Tests Productos against a test database: inserting, loading, looking up, renaming, deleting and
 * editing products. Ejemplo builds products whose values tell the columns apart, and Rastro counts
 * the rows a code has in producto, almacen and fotoproducto, which shows whether an operation
 * touched all of them or none. Failures are provoked with duplicate keys, a constraint, a foreign
 * key and a connection cut at COMMIT. They are then judged by the ResultadoTransaccion returned
 * and by what is left in the tables.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "catalogs/Productos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/Transaccion.h"
#include "support/BaseDePrueba.h"
#include "support/Esquema.h"
#include "support/ProxyQueCorta.h"

using namespace Qt::StringLiterals;

namespace {

// bd is declared first because the connection and productos are built on it, and it has to outlive
// them.
class ProductosTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& conexion = bd.ConexionPrueba();
    Productos productos{conexion};

    // A product with every column of its own, so a value written to the wrong position shows.
    static DatosProducto Ejemplo(const QString& codigo, const QString& barras)
    {
        DatosProducto datos;
        // Each numeric column gets 100 plus its position, so the one at position 12 would hold
        // 112. The type check relies on a new DatosProducto already holding values of the right
        // type.
        for (int i = 0; i < NumeroColumnasProducto; ++i)
            if (datos[i].typeId() == QMetaType::Double)
                datos[i] = 100.0 + i;
        // Accents and guillemets come back altered if the character set is wrong anywhere on the
        // way. The 500 letters é take 1000 bytes in UTF-8, so a shortened text would show too.
        const QString textos[][2] = {
            {u"Codigo_producto"_s, codigo},
            {u"Nombre_producto"_s, u"Café molido Añejo «Núñez»"_s},
            {u"Grupo_producto"_s, u"Abarrotes"_s},
            {u"Tipo_producto"_s, u"Granos"_s},
            {u"Clase_producto"_s, u"Café"_s},
            {u"Ubicacion_producto"_s, u"Pasillo 3"_s},
            {u"Oferta_producto"_s, u"Si"_s},
            {u"Iva_producto"_s, u"16"_s},
            {u"Ieps_producto"_s, u"Exento"_s},
            {u"C_barras_producto"_s, barras},
            {u"T_unidad_producto"_s, u"BOLSA"_s},
            {u"SubTipo_producto"_s, u"Tostado"_s},
            {u"SubClase_producto"_s, u"Oscuro"_s},
            {u"Categoria_producto"_s, u"Insumo"_s},
            {u"DescripcionAvanzada"_s, QString(500, u'é')},
        };
        for (const auto& [columna, texto] : textos)
            datos.Poner(columna, texto);
        // Set after the loop, so that 1 replaces any number the loop may have put here.
        datos.Poner(u"VenderFracciones", 1);
        return datos;
    }

    int Filas(const QString& sql, const QVariantList& valores)
    {
        return conexion.ValorEscalar(sql, valores).toInt();
    }

    // The three rows that follow a product's code.
    std::array<int, 3> Rastro(const QString& codigo)
    {
        // The order is producto, almacen, fotoproducto: {0, 0, 1} means that only the picture is
        // left.
        return {
            Filas(u"SELECT COUNT(*) FROM producto WHERE Codigo_producto=?"_s, {codigo}),
            Filas(u"SELECT COUNT(*) FROM almacen WHERE Codigo=?"_s, {codigo}),
            Filas(u"SELECT COUNT(*) FROM fotoproducto WHERE Codigo_fotoproducto=?"_s, {codigo})};
    }

    // Insertar leaves the stock row to InsertarAlmacen, so both are called. The picture goes in by
    // plain SQL, as neither of them writes it.
    void CrearConFoto(const QString& codigo, const QString& barras)
    {
        ASSERT_TRUE(productos.Insertar(Ejemplo(codigo, barras)));
        ASSERT_TRUE(productos.InsertarAlmacen(codigo));
        ASSERT_TRUE(conexion.Ejecutar(
            u"INSERT INTO fotoproducto (Codigo_fotoproducto, Imagen1) VALUES (?, ?)"_s,
            {codigo, QByteArray("\xFF\xD8jpeg", 6)}));
    }
};

TEST_F(ProductosTest, LasCuarentaYCuatroColumnasVuelvenEnSuOrden)
{
    DatosProducto datos = Ejemplo(u"CAF-01"_s, u"7501000000017"_s);
    // These two values must not reach the table: a new product gets an empty text and 0 in their
    // place, as esperado states below.
    datos.Poner(u"Verifiador_producto", u"no se guarda"_s);
    datos.Poner(u"Agrupacion_producto", 2);
    ASSERT_TRUE(productos.Insertar(datos));

    ConjuntoDatos fila;
    ASSERT_TRUE(
        fila.Abrir(conexion, u"SELECT * FROM producto WHERE Codigo_producto=?"_s, {u"CAF-01"_s}));
    ASSERT_FALSE(fila.Eof());
    ASSERT_EQ(fila.Columnas().size(), NumeroColumnasProducto);
    // The loop below compares by position, which means something only while the table has the same
    // columns in the same order as ColumnasProducto().
    EXPECT_EQ(NombresColumnas(conexion, u"producto"_s),
              QStringList(ColumnasProducto().begin(), ColumnasProducto().end()));

    // What a new product takes whatever the caller gave.
    DatosProducto esperado = datos;
    // Both costs of a new product start at its P1_producto, not at the numbers Ejemplo gave them.
    esperado.Poner(u"Ultimo_costo_producto", datos.Valor(u"P1_producto"));
    esperado.Poner(u"Costo_promedio_producto", datos.Valor(u"P1_producto"));
    esperado.Poner(u"Verifiador_producto", QString());
    esperado.Poner(u"Agrupacion_producto", 0);
    const QDate hoy = QDate::currentDate();
    for (int i = 0; i < NumeroColumnasProducto; ++i) {
        const QString& columna = ColumnasProducto()[i];
        SCOPED_TRACE(columna.toStdString());
        const QVariant leido = fila.Campo(i);
        // Dates come first because a new product takes today's date whatever it was given. The
        // rest is compared as text or as number, by the type held in esperado.
        if (columna.startsWith(u"Fecha_"_s))
            EXPECT_EQ(leido.toDate(), hoy);
        else if (esperado.Valores()[i].typeId() == QMetaType::QString)
            EXPECT_EQ(leido.toString(), esperado.Valores()[i].toString());
        else
            EXPECT_EQ(leido.toDouble(), esperado.Valores()[i].toDouble());
    }

    const std::optional<DatosProducto> cargado = productos.Cargar(u"CAF-01"_s);
    ASSERT_TRUE(cargado);
    EXPECT_EQ(cargado->Valor(u"DescripcionAvanzada").toString(), QString(500, u'é'));
    EXPECT_EQ(cargado->Valor(u"Nombre_producto").toString(), u"Café molido Añejo «Núñez»"_s);
    EXPECT_FALSE(productos.Cargar(u"NO-EXISTE"_s));
}

TEST_F(ProductosTest, UnCodigoRepetidoSeDiceLlaveDuplicada)
{
    ASSERT_TRUE(productos.Insertar(Ejemplo(u"P-001"_s, u"111"_s)));
    // The barcode differs, so it is the code alone that clashes.
    const ResultadoTransaccion otra = productos.Insertar(Ejemplo(u"P-001"_s, u"222"_s));
    EXPECT_FALSE(otra);
    // A refusal by the server is a known outcome, unlike a commit that got no answer.
    EXPECT_FALSE(otra.Desconocida());
    EXPECT_TRUE(otra.error.EsLlaveDuplicada());
    EXPECT_EQ(productos.Cargar(u"P-001"_s)->Valor(u"C_barras_producto").toString(), u"111"_s);

    // Joined to the caller's unit, the failure dooms it.
    {
        // Both inserts join this open transaction instead of committing on their own. Once the
        // second has failed, Confirmar must refuse, and P-002 is lost with it although its own
        // insert succeeded.
        Transaccion transaccion(conexion);
        EXPECT_TRUE(productos.Insertar(Ejemplo(u"P-002"_s, u"333"_s)));
        EXPECT_FALSE(productos.Insertar(Ejemplo(u"P-001"_s, u"444"_s)));
        EXPECT_FALSE(transaccion.Confirmar());
    }
    EXPECT_FALSE(productos.Cargar(u"P-002"_s));
}

TEST_F(ProductosTest, UnaConfirmacionSinRespuestaNoSeTomaPorFallaNiPorExito)
{
    ProxyQueCorta proxy;
    Conexion cortada;
    // A second connection to the same database, routed through the proxy, so the cut does not
    // touch the one bd uses.
    ASSERT_TRUE(cortada.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())));
    Productos porProxy(cortada);
    // With the link cut at COMMIT, the client cannot know whether the server applied it. The
    // result is therefore false, yet marked as unknown and not as a duplicate key.
    proxy.Cortar("COMMIT");
    const ResultadoTransaccion resultado = porProxy.Insertar(Ejemplo(u"P-001"_s, u"111"_s));
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(resultado.Desconocida());
    EXPECT_FALSE(resultado.error.EsLlaveDuplicada());
    // There must be no second attempt: had the first commit gone through, repeating the insert
    // would collide with its own row.
    EXPECT_EQ(resultado.intentos, 1);
}

TEST_F(ProductosTest, ElAlmacenNuevoEmpiezaEnCeroEnCadaAlmacen)
{
    // Two more warehouse columns, so the new row is checked beyond those the schema starts with.
    for (const QString& columna : {u"Almacen01"_s, u"Almacen02"_s})
        ASSERT_TRUE(
            conexion.Ejecutar(u"ALTER TABLE almacen ADD "_s + columna + u" double default 0"_s));
    ASSERT_TRUE(productos.InsertarAlmacen(u"A0001"_s));
    ConjuntoDatos fila;
    ASSERT_TRUE(fila.Abrir(conexion, u"SELECT * FROM almacen WHERE Codigo=?"_s, {u"A0001"_s}));
    ASSERT_FALSE(fila.Eof());
    ASSERT_GE(fila.Columnas().size(), 3);
    // Starts at 1 because column 0 holds the code.
    for (int i = 1; i < fila.Columnas().size(); ++i)
        EXPECT_EQ(fila.Campo(i).toDouble(), 0) << fila.Columnas()[i].nombre.toStdString();
    EXPECT_TRUE(productos.InsertarAlmacen(u"A0001"_s).error.EsLlaveDuplicada());
}

TEST_F(ProductosTest, CodigoOBarrasEnUsoLoDecideLaPrimeraFila)
{
    ASSERT_TRUE(productos.Insertar(Ejemplo(u"A0001"_s, u"750111"_s)));
    // A0002 has no barcode, and the case with an empty QString() below depends on that.
    ASSERT_TRUE(productos.Insertar(Ejemplo(u"A0002"_s, QString())));
    const struct
    {
        QString codigo;
        QString barras;
        UsoCodigo uso;
    } casos[] = {
        {u"A0003"_s, u"750333"_s, UsoCodigo::Libre},
        {u"A0001"_s, u"750999"_s, UsoCodigo::Codigo},
        {u"a0001"_s, u"750999"_s, UsoCodigo::Codigo}, // the key ignores letter case
        {u"A0003"_s, u"750111"_s, UsoCodigo::Barras},
        {u"A0003"_s, QString(), UsoCodigo::Barras}, // another product has no barcode either
        {u"A0001"_s, u"750111"_s, UsoCodigo::Codigo},
        {u"O'Brien"_s, u"' OR '1'='1"_s, UsoCodigo::Libre},
    };
    // When code and barcode both match, as with A0001 and 750111, the answer is Codigo. The quotes
    // in the last case are compared as plain characters, so it matches no row; read as SQL, its OR
    // would match them all.
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.codigo + u" / "_s + caso.barras).toStdString());
        EXPECT_EQ(productos.EnUso(caso.codigo, caso.barras), caso.uso);
    }
}

TEST_F(ProductosTest, RenombrarMueveLasTresFilasONinguna)
{
    CrearConFoto(u"A0001"_s, u"111"_s);
    CrearConFoto(u"A0002"_s, u"222"_s);

    ASSERT_TRUE(productos.Renombrar(u"A0001"_s, u"B0001"_s));
    EXPECT_EQ(Rastro(u"A0001"_s), (std::array{0, 0, 0}));
    EXPECT_EQ(Rastro(u"B0001"_s), (std::array{1, 1, 1}));

    // The target code is taken, so the rename is refused, and both products must keep their three
    // rows.
    const ResultadoTransaccion ocupado = productos.Renombrar(u"B0001"_s, u"A0002"_s);
    EXPECT_FALSE(ocupado);
    EXPECT_TRUE(ocupado.error.EsLlaveDuplicada());
    EXPECT_EQ(Rastro(u"B0001"_s), (std::array{1, 1, 1}));
    EXPECT_EQ(Rastro(u"A0002"_s), (std::array{1, 1, 1}));

    // The picture row is the last to move: when it cannot, the first two come back.
    ASSERT_TRUE(conexion.Ejecutar(u"ALTER TABLE fotoproducto ADD CONSTRAINT sin_foto "
                                  "CHECK (Codigo_fotoproducto <> 'C0001')"_s));
    // The constraint rules out C0001 alone, so the existing rows satisfy it and the product and
    // stock rows can move before the picture row is refused.
    EXPECT_FALSE(productos.Renombrar(u"B0001"_s, u"C0001"_s));
    EXPECT_EQ(Rastro(u"B0001"_s), (std::array{1, 1, 1}));
    EXPECT_EQ(Rastro(u"C0001"_s), (std::array{0, 0, 0}));
}

TEST_F(ProductosTest, EliminarQuitaProductoYAlmacenYDejaLaFoto)
{
    CrearConFoto(u"A0001"_s, u"111"_s);
    // The picture row stays behind, so a caller that wants it gone has to remove it separately.
    ASSERT_TRUE(productos.Eliminar(u"A0001"_s));
    EXPECT_EQ(Rastro(u"A0001"_s), (std::array{0, 0, 1}));

    // The stock row cannot go: the product stays too.
    CrearConFoto(u"A0002"_s, u"222"_s);
    ASSERT_TRUE(conexion.Ejecutar(u"CREATE TABLE traba (Codigo varchar(15), "
                                  "FOREIGN KEY (Codigo) REFERENCES almacen (Codigo)) "
                                  "ENGINE=InnoDB"_s));
    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO traba VALUES ('A0002')"_s));
    // InnoDB refuses to delete a stock row that traba still refers to. A count of {1, 1, 1} shows
    // that the product row did not go without it.
    EXPECT_FALSE(productos.Eliminar(u"A0002"_s));
    EXPECT_EQ(Rastro(u"A0002"_s), (std::array{1, 1, 1}));
}

TEST_F(ProductosTest, ElDetalleSeEscribeSinTocarExistenciasNiCosto)
{
    ASSERT_TRUE(productos.Insertar(Ejemplo(u"A0001"_s, u"111"_s)));
    // These values differ from those in cambio, so each check below can tell a column that was
    // left alone from one that was overwritten.
    ASSERT_TRUE(conexion.Ejecutar(
        u"UPDATE producto SET Existencias_producto=7, Verificador_producto=3, "
        "Ultimo_costo_producto=55, Agrupacion_producto=1, "
        "Fecha_modificacion_producto='2020-01-02' WHERE Codigo_producto='A0001'"_s));
    // The code in cambio differs from the one passed to EscribirDetalle. The row is found by the
    // argument and keeps its code, while the barcode 999 is written.
    DatosProducto cambio = Ejemplo(u"OTRO"_s, u"999"_s);
    cambio.Poner(u"Nombre_producto", u"Té verde"_s);
    cambio.Poner(u"P5_producto", 42.5);
    // If the stock and cost were written with the detail, these zeros would replace the 7 and the
    // 55.
    cambio.Poner(u"Existencias_producto", 0.0);
    cambio.Poner(u"Ultimo_costo_producto", 0.0);
    ASSERT_TRUE(productos.EscribirDetalle(u"A0001"_s, cambio));

    const std::optional<DatosProducto> leido = productos.Cargar(u"A0001"_s);
    ASSERT_TRUE(leido);
    EXPECT_FALSE(productos.Cargar(u"OTRO"_s));
    EXPECT_EQ(leido->Valor(u"Nombre_producto").toString(), u"Té verde"_s);
    EXPECT_EQ(leido->Valor(u"C_barras_producto").toString(), u"999"_s);
    EXPECT_EQ(leido->Valor(u"P5_producto").toDouble(), 42.5);
    EXPECT_EQ(leido->Valor(u"Existencias_producto").toDouble(), 7);
    EXPECT_EQ(leido->Valor(u"Verificador_producto").toDouble(), 3);
    EXPECT_EQ(leido->Valor(u"Ultimo_costo_producto").toDouble(), 55);
    EXPECT_EQ(leido->Valor(u"Agrupacion_producto").toInt(), 1);
    EXPECT_EQ(leido->Valor(u"Fecha_modificacion_producto").toDate(), QDate(2020, 1, 2));

    // EscribirDetalle left the date at 2020-01-02; it takes this separate call to set it to today.
    ASSERT_TRUE(productos.MarcarModificado(u"A0001"_s));
    EXPECT_EQ(productos.Cargar(u"A0001"_s)->Valor(u"Fecha_modificacion_producto").toDate(),
              QDate::currentDate());
}

} // namespace
