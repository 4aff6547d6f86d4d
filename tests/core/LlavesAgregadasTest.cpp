/*
 * Runs AgregarLlaves against a real test database and reads the resulting keys back from
 * information_schema. The tests cover three starting points: a database at VersionActual, one
 * holding two hand-made tables, and one whose keys were dropped while it held rows. Filas turns a
 * result row into text joined by " | ", so a whole schema is compared as one list with
 * indicesEsperados. The last test asks the server, through EXPLAIN in LlaveUsada, which key it
 * would pick for a set of look-ups.
 */
#include <gtest/gtest.h>

#include "core/actualizacion/LlavesAgregadas.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Every key besides the primary ones, with its columns in order.
const QString indices =
    u"SELECT TABLE_NAME, INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) "
    "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() AND INDEX_NAME<>'PRIMARY' "
    "GROUP BY TABLE_NAME, INDEX_NAME ORDER BY TABLE_NAME, INDEX_NAME"_s;

// Those of db/base.sql, then those start-up adds for the save, cancel, product-entry and
// numbering statements.
const std::vector<std::string> indicesEsperados{
    "cobro | CajaCobro | Caja_cobro,No",
    "cobro | Folio_cobro | Folio_cobro",
    "cobro | Nota_cobro | Nota_cobro",
    "cortecaja | CajaAbierta | NumeroCaja,CorteRealizado",
    "documento | Control_Documento | Control_Documento",
    "documento | NombreFolio | Nombre_Documento,Folio_Documento",
    "documento | SaldoCliente | No_cliente,Saldo_Documento",
    "documentoaux | FolioTabla | FolioTabla",
    "documentocompra | Control_Documento | Control_Documento",
    "documentocompra | NombreFolio | Nombre_Documento,Folio_Documento",
    "documentocompra | SaldoCliente | No_cliente,Saldo_Documento",
    "documentodescripcion | FolioDocumento | Folio,Documento",
    "documentoventa | Control_Documento | Control_Documento",
    "documentoventa | NombreFolio | Nombre_Documento,Folio_Documento",
    "documentoventa | SaldoCliente | No_cliente,Saldo_Documento",
    "fotocliente | codigo_fotocliente | codigo_fotocliente",
    "fotoproducto | Codigo_fotoproducto | Codigo_fotoproducto",
    "pago | Folio_pago | Folio_pago",
    "pago | Nota_pago | Nota_pago",
    "pedimento | Entrada | Folio_Entrada,Documento_Entrada",
    "pedimento | Salida | Folio_Salida,Documento_Salida",
    "pedimentoaux | FolioTabla | FolioTabla",
    "producto | C_barras_producto | C_barras_producto",
    "reporte_campo | Codigo_reporte | Codigo_reporte",
    "reporte_sumatoria | Codigo_reporte | Codigo_reporte",
    "serie | CodigoSerie | Codigo,Serie_Lote",
    "serie | Entrada | Folio_Entrada,Documento_Entrada",
    "serie | Salida | Folio_Salida,Documento_Salida",
    "serieaux | FolioTabla | FolioTabla",
};

// The key the server picks for `sql`'s first table (EXPLAIN's `key`), NULL for none.
std::string LlaveUsada(Conexion& c, const QString& sql)
{
    auto plan = c.Consultar(u"EXPLAIN "_s + sql);
    // Asking for the plan does not run the statement itself. ADD_FAILURE is used because the
    // ASSERT macros cannot return from a function that gives back a value; the empty string then
    // fails the caller's comparison as well.
    if (!plan || !plan->Siguiente()) {
        ADD_FAILURE() << sql << "\n" << c.UltimoError().Mensaje;
        return {};
    }
    // Columns count from 0: id, select_type, table, type, possible_keys, key. Just the first row
    // of the plan is read, which is enough for statements on one table.
    return Texto(plan->Valor(5));
}

} // namespace

// Checks a database at VersionActual: no table without a primary key, the exact list of other
// keys, and statements without a column list that work as they did.
TEST(LlavesAgregadasTest, CadaTablaTieneLlaveYLasSentenciasSinColumnasLaVenComoAntes)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    const QString sinLlave =
        u"SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA=DATABASE() "
        "AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS k WHERE "
        "k.TABLE_SCHEMA=t.TABLE_SCHEMA AND k.TABLE_NAME=t.TABLE_NAME AND "
        "k.CONSTRAINT_TYPE='PRIMARY KEY')"_s;
    // The query returns names of tables, so a failure prints which ones lack a primary key.
    EXPECT_EQ(Filas(c, sinLlave), std::vector<std::string>{});
    EXPECT_EQ(Filas(c, indices), indicesEsperados);

    // Positional statements still fill the table's own columns.
    Sembrar(c,
            {u"INSERT INTO lista_compra VALUES ('Harina')"_s,
             u"INSERT INTO lista_compra VALUES ('Sal')"_s,
             u"INSERT INTO agrupacion VALUES ('KIT','A',2,1)"_s});
    // The added key column must not show in SELECT *, or a row would carry one more value than was
    // inserted. The INSERTs above depend on the same thing, since they give values by position.
    EXPECT_EQ(Filas(c, u"SELECT * FROM lista_compra ORDER BY 1"_s),
              (std::vector<std::string>{"Harina", "Sal"}));
    EXPECT_EQ(Filas(c, u"SELECT * FROM agrupacion"_s), std::vector<std::string>{"KIT | A | 2 | 1"});

    // Once there, nothing is added again.
    EXPECT_TRUE(AgregarLlaves(c)) << c.UltimoError().Mensaje;
    // Counts the tables that carry the added column. It stays at 7 after one more call to
    // AgregarLlaves, so the call passed over the tables that had it.
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                             "TABLE_SCHEMA=DATABASE() AND COLUMN_NAME='IdFila'"_s)
                  .toInt(),
              7);
}

// A table gets IdFila just when it has no primary key: pago keeps Folio_pago, while instruccion,
// made here without one, gains the column.
TEST(LlavesAgregadasTest, UnaTablaQueYaTieneLlaveLaConserva)
{
    // Built without a version, the database lets the test create these tables itself, in a form of
    // its own choosing.
    BaseDePrueba bd;
    Conexion& c = bd.ConexionPrueba();
    Sembrar(c,
            {u"CREATE TABLE pago (Folio_pago varchar(15) NOT NULL, PRIMARY KEY (Folio_pago)) "
             "ENGINE=InnoDB"_s,
             u"CREATE TABLE instruccion (InstruccionSQL text, Descripcion text) ENGINE=InnoDB"_s});
    // This pago has no Nota_pago column, although a full database has a key on it, and
    // AgregarLlaves still has to return true.
    ASSERT_TRUE(AgregarLlaves(c)) << c.UltimoError().Mensaje;
    EXPECT_EQ(Filas(c,
                    u"SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                    "WHERE TABLE_SCHEMA=DATABASE() AND CONSTRAINT_NAME='PRIMARY' "
                    "ORDER BY TABLE_NAME"_s),
              (std::vector<std::string>{"instruccion | IdFila", "pago | Folio_pago"}));
}

// A database made before these keys, holding documents, gets them at its next start, and
// the start after that changes nothing.
TEST(LlavesAgregadasTest, UnaBaseExistenteLasRecibeYOtroInicioNoCambiaNada)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    Sembrar(c,
            {u"INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente, Saldo_Documento) VALUES (1, '1', 'venta', 'C1', 0), "
             "(2, '1', 'factura', 'C1', 50)"_s,
             u"INSERT INTO producto (Codigo_producto, C_barras_producto) VALUES "
             "('P1', '750001'), ('P2', '')"_s,
             u"INSERT INTO cobro (Folio_cobro, Nota_cobro) VALUES ('1', '1')"_s});
    // As such a database is: only the keys of the steps and of earlier starts.
    QStringList quitar;
    // The list is read in full before anything is dropped, so the ALTER statements do not change
    // what the loop walks over.
    for (const std::string& fila : Filas(c, indices)) {
        // The row "cobro | CajaCobro | Caja_cobro,No" gives partes[0] = cobro and partes[1] =
        // CajaCobro, hence ALTER TABLE `cobro` DROP KEY `CajaCobro`. The columns in partes[2] are
        // not needed.
        const QStringList partes = QString::fromStdString(fila).split(u" | "_s);
        if (partes[0] != u"documentoaux"_s && partes[0] != u"documentodescripcion"_s
            && !partes[0].startsWith(u"foto"_s) && !partes[0].startsWith(u"reporte"_s))
            quitar.append(u"ALTER TABLE `%1` DROP KEY `%2`"_s.arg(partes[0], partes[1]));
    }
    Sembrar(c, quitar);
    // Of the 29 expected keys six stay: one each on documentoaux and documentodescripcion, two on
    // the foto tables and two on the reporte tables. A new entry in indicesEsperados changes this
    // number unless its table is among the exceptions.
    ASSERT_EQ(quitar.size(), 23);

    // Taken after the drop and before the first start, so it shows whether adding keys alters the
    // stored documents. The ORDER BY keeps the comparison independent of the key the server reads
    // by.
    const std::vector<std::string> filas =
        Filas(c, u"SELECT * FROM documentoventa ORDER BY No_Documento"_s);
    // The first round puts back the 23 dropped keys; the second finds them in place and must still
    // succeed, with the same keys and the same rows.
    for (int inicio = 1; inicio <= 2; ++inicio) {
        SCOPED_TRACE(inicio);
        ASSERT_TRUE(AgregarLlaves(c)) << c.UltimoError().Mensaje;
        EXPECT_EQ(Filas(c, indices), indicesEsperados);
        EXPECT_EQ(Filas(c, u"SELECT * FROM documentoventa ORDER BY No_Documento"_s), filas);
    }
    // A key that is listed could still go unused, so the plan of a bar code look-up is checked
    // too.
    EXPECT_EQ(LlaveUsada(c,
                         u"SELECT Codigo_producto FROM producto WHERE "
                         "C_barras_producto='750001' LIMIT 1"_s),
              "C_barras_producto");
}

// With a year of notes, the numbering's look-up of a folio and the save's look-up of its
// header go by the key, never over every note.
TEST(LlavesAgregadasTest, ElEncabezadoSeBuscaPorSuFolio)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    // Folio 3000 is a 'venta', because 3000 % 3 = 0 and ELT(1, ...) takes the first name. The
    // table has to be large for the plan to mean something: on a few rows the server may well
    // prefer to read them all. ANALYZE brings its statistics up to date after the bulk insert.
    Sembrar(c,
            {u"INSERT INTO documentoventa (Control_Documento, Folio_Documento, "
             "Nombre_Documento, No_cliente) SELECT seq, seq, ELT(1 + seq % 3, 'venta', "
             "'factura', 'devolucion'), CONCAT('C', seq % 50) FROM seq_1_to_6000"_s,
             u"ANALYZE TABLE documentoventa"_s});
    struct Caso
    {
        QString sql;
        std::string llave;
    };
    // The first two cases ask for the same two columns in opposite order and must both use
    // NombreFolio. The others cover a MAX over a prefix, a look-up by control number and a
    // customer's open balance.
    const Caso casos[] = {
        {u"SELECT 1 FROM documentoventa WHERE Nombre_Documento='venta' AND "
         "Folio_Documento='3000' LIMIT 1"_s,
         "NombreFolio"},
        {u"SELECT No_Documento FROM documentoventa WHERE Folio_Documento='3000' AND "
         "Nombre_Documento='venta'"_s,
         "NombreFolio"},
        {u"SELECT MAX(Folio_Documento) FROM documentoventa WHERE Nombre_Documento='factura' AND "
         "Folio_Documento LIKE 'A%'"_s,
         "NombreFolio"},
        {u"SELECT No_Documento FROM documentoventa WHERE Control_Documento=3000"_s,
         "Control_Documento"},
        {u"SELECT No_Documento FROM documentoventa WHERE No_cliente='C7' AND "
         "Saldo_Documento>0"_s,
         "SaldoCliente"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.sql);
        EXPECT_EQ(LlaveUsada(c, caso.sql), caso.llave);
    }
}
