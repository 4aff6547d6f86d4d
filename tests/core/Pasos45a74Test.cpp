/*
 * Compares the table layouts that the upgrade steps leave behind with layouts written out by hand,
 * and times an upgrade that starts at version 44. Expected columns are built as structs and turned
 * into the same one-line text that DescripcionColumnas gives for the real table, so one string
 * comparison covers the whole definition. Some expectations include keys and columns that start-up
 * adds after the steps, so a change in start-up can break these tests too.
 */
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/db/Sentencia.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/Esquema.h"

using namespace Qt::StringLiterals;

namespace {

// A column as information_schema describes it; `defecto` is COLUMN_DEFAULT, "-" for none.
struct ColumnaEsperada
{
    std::string nombre;
    std::string tipo;
    std::string nulo;
    // Written as the server prints it, so text keeps its SQL quotes: "''" is an empty string, "0"
    // a number, and "NULL" a default of NULL, which is not the same as "-".
    std::string defecto;
    // Empty unless given, like the next field, so a plain column can be listed with four values.
    std::string llave = {};
    std::string extra = {};
};

// Empty parts keep their separators: Doble("Costo") gives "Costo | double | YES | 0 |  | ". The
// name comes first and is followed by " |", which the position search further down relies on.
std::string Describir(const ColumnaEsperada& c)
{
    return c.nombre + " | " + c.tipo + " | " + c.nulo + " | " + c.defecto + " | " + c.llave + " | "
        + c.extra;
}

// Keeps the order of the list, so comparing the result with a real table also checks column order
// and count.
std::vector<std::string> Describir(const std::vector<ColumnaEsperada>& columnas)
{
    std::vector<std::string> filas;
    for (const ColumnaEsperada& c : columnas)
        filas.push_back(Describir(c));
    return filas;
}

// Fits numbered keys only. The key of foliosfactura is spelled out instead, because it has a
// default of 0 and no auto_increment.
ColumnaEsperada Clave(const std::string& nombre, const std::string& tipo)
{
    return {nombre, tipo, "NO", "-", "PRI", "auto_increment"};
}

ColumnaEsperada Doble(const std::string& nombre)
{
    return {nombre, "double", "YES", "0"};
}

// The default goes into the text unchanged, so the caller passes it already quoted: 15 and "''"
// expect a varchar(15) whose default is the empty string.
ColumnaEsperada Texto(const std::string& nombre, int largo, const std::string& defecto)
{
    return {nombre, "varchar(" + std::to_string(largo) + ")", "YES", defecto};
}

// The default needs all six decimals, since the server prints it at the scale of the column: 1 is
// expected as "1.000000".
ColumnaEsperada Decimal(const std::string& nombre, const std::string& defecto)
{
    return {nombre, "decimal(15,6)", "YES", defecto};
}

struct TablaEsperada
{
    QString nombre;
    std::vector<ColumnaEsperada> columnas;
    // False skips the check of engine, collation and comment, but not the one of the columns.
    bool opcionesDeLosPasos = true; // ENGINE=InnoDB DEFAULT CHARSET=utf8, no comment
};

std::vector<TablaEsperada> TablasDeLosPasos()
{
    // These eight columns stand before the 32 amounts added by the loop, which gives the 40 that
    // the first test counts.
    std::vector<ColumnaEsperada> cortecaja = {
        Clave("Id", "int(9)"),
        {"FechaCorte", "datetime", "YES", "NULL"},
        Texto("UsuarioCorte", 15, "''"),
        {"NumeroCaja", "smallint(6)", "YES", "1", "MUL"}, // start-up's key for the open period
        {"CorteRealizado", "int(9)", "YES", "0"},
        {"IdCobroInicial", "int(9)", "YES", "0"},
        {"IdCobroFinal", "int(9)", "YES", "0"},
        Texto("Observaciones", 100, "''"),
    };
    // The names follow the order of the columns in the table, so moving one within the list fails
    // the comparison.
    for (const char* nombre :
         {"AnteriorEnCaja",    "VentaEfectivo",    "VentaVale",        "VentaTarjeta",
          "VentaCheque",       "VentaDeposito",    "VentaDineroDolar", "VentaDolar",
          "VentaTotal",        "GastosEnCaja",     "DineroDeVenta",    "EfectivoEnCaja",
          "ValeEnCaja",        "TarjetaEnCaja",    "ChequeEnCaja",     "DepositoEnCaja",
          "DineroDolarEnCaja", "DolarEnCaja",      "TotalEnCaja",      "ActualEnCaja",
          "TipoCambio",        "Denominacion1000", "Denominacion500",  "Denominacion200",
          "Denominacion100",   "Denominacion50",   "Denominacion20",   "Denominacion10",
          "Denominacion5",     "Denominacion2",    "Denominacion1",    "Denominacion_50"})
        cortecaja.push_back(Doble(nombre));

    // The middle part shared by pedimentoaux and pedimento, which differ in the key before it and
    // in what start-up adds.
    const std::vector<ColumnaEsperada> restoPedimento = {
        Texto("Codigo", 15, "NULL"),
        Texto("Descripcion", 70, "NULL"),
        Texto("Pedimento", 70, "NULL"),
        Texto("Folio_Entrada", 15, "NULL"),
        Texto("Documento_Entrada", 15, "NULL"),
        Texto("Folio_Salida", 15, "NULL"),
        Texto("Documento_Salida", 15, "NULL"),
    };
    std::vector<ColumnaEsperada> pedimentoaux = {Clave("Numero", "bigint(20)")};
    pedimentoaux.insert(pedimentoaux.end(), restoPedimento.begin(), restoPedimento.end());
    // Keys added by start-up, after the steps.
    pedimentoaux.push_back({"FolioTabla", "varchar(5)", "YES", "''", "MUL"});
    pedimentoaux.push_back(Texto("DocumentoTabla", 15, "''"));
    pedimentoaux.push_back(Texto("ComputadoraTabla", 50, "''"));
    // The shared columns are copied in, so marking the keys below changes this table alone; in
    // pedimentoaux Folio_Entrada and Folio_Salida stay without an index.
    std::vector<ColumnaEsperada> pedimento = {Clave("No", "int(9)")};
    pedimento.insert(pedimento.end(), restoPedimento.begin(), restoPedimento.end());
    for (ColumnaEsperada& columna : pedimento)
        if (columna.nombre == "Folio_Entrada" || columna.nombre == "Folio_Salida")
            columna.llave = "MUL";

    return {
        {u"foliosfactura"_s,
         {{"Numero", "mediumint(9)", "NO", "0", "PRI"}, Texto("Folio", 15, "NULL")}},
        {u"pedimentoaux"_s, pedimentoaux},
        {u"pedimento"_s, pedimento},
        {u"importacionaux"_s,
         {Clave("Id", "int(9)"), Texto("Campo", 50, "''"), Texto("ValorImportado", 500, "''"),
          Texto("ValorDefault", 500, "''")}},
        {u"cortecaja"_s, cortecaja},
        {u"documentocfdi"_s,
         {Clave("Id", "int(9)"),
          Texto("Folio", 15, "''"),
          Texto("Documento", 15, "''"),
          Texto("Estado", 15, "''"),
          {"ArchivoZIP", "longtext", "YES", "NULL"},
          {"AcuseCancelacion", "longtext", "YES", "NULL"}}},
        {u"huelladigital"_s,
         {Clave("Id", "mediumint(9)"),
          {"CodigoPersona", "varchar(15)", "NO", "'0'"},
          Texto("TipoPersona", 15, "'cliente'"),
          {"HuellaDigital", "mediumblob", "YES", "NULL"},
          {"NumeroHuella", "smallint(6)", "YES", "0"},
          {"Mascara", "smallint(6)", "YES", "0"}}},
        // Made by the first step with a table comment of its own; the later steps reshape it.
        {u"documentoaux"_s,
         {Clave("Numero", "bigint(20)"),
          {"Codigo", "varchar(70)", "NO", "-"},
          {"Descripcion", "varchar(70)", "NO", "''"},
          Decimal("Cantidad", "1.000000"),
          Decimal("Precio", "0.000000"),
          Decimal("Descuento", "0.000000"),
          Decimal("Importe", "0.000000"),
          Decimal("Descuentos", "0.000000"),
          Decimal("Ieps", "0.000000"),
          Decimal("Iva", "0.000000"),
          Decimal("Total", "0.000000"),
          {"FechaEntrega", "date", "YES", "'0000-00-00'"},
          Decimal("Actualizados", "0.000000"),
          Decimal("Verificados", "0.000000"),
          Doble("Costo"),
          Doble("Punto"),
          Doble("Puntos"),
          // Indexed by start-up, after the steps.
          {"FolioTabla", "bigint(20)", "YES", "0", "MUL"},
          Texto("DocumentoTabla", 15, "''"),
          Texto("ComputadoraTabla", 50, "''")},
         false},
    };
}

// Tables are compared in full, so an extra column fails as much as a missing one. A column
// mismatch is not fatal, which lets one run report several tables.
TEST(Pasos45a74Test, LasTablasCreadasTienenSuDiseno)
{
    BaseDePrueba bd(VersionActual);
    Conexion& conexion = bd.ConexionPrueba();
    for (const TablaEsperada& tabla : TablasDeLosPasos()) {
        SCOPED_TRACE(tabla.nombre);
        EXPECT_EQ(DescripcionColumnas(conexion, tabla.nombre), Describir(tabla.columnas));
        if (!tabla.opcionesDeLosPasos)
            continue;
        // DATABASE() limits the lookup to the test's own schema, because information_schema lists
        // the tables of other schemas as well.
        auto opciones = conexion.Consultar(
            u"SELECT ENGINE, TABLE_COLLATION, TABLE_COMMENT FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"_s,
            {tabla.nombre});
        // Has to be fatal: the values below can only be read from a result that exists and stands
        // on a row.
        ASSERT_TRUE(opciones && opciones->Siguiente());
        EXPECT_EQ(opciones->Valor(0).toString().toStdString(), "InnoDB");
        // The server reports the charset utf8 under its longer name, utf8mb3.
        EXPECT_EQ(opciones->Valor(1).toString().toStdString(), "utf8mb3_general_ci");
        EXPECT_EQ(opciones->Valor(2).toString().toStdString(), "");
    }
    // 8 + 32 columns. The literal also catches a name that has gone from both the expected list
    // and the table.
    EXPECT_EQ(DescripcionColumnas(conexion, u"cortecaja"_s).size(), 40u);
}

// Columns the steps add to or change in the tables of the base: where each stands after all
// steps (the column right before it) and how it is defined.
TEST(Pasos45a74Test, LasColumnasCambiadasQuedanEnSuLugar)
{
    struct Cambio
    {
        QString tabla;
        // Empty means that the column must be the first of its table.
        QString anterior;
        ColumnaEsperada columna;
    };
    std::vector<Cambio> cambios;
    // The last three entries form a chain, each naming the one before it as its neighbour:
    // FormaPago, then NumeroCuenta, then Telefono_entrega. Together they fix the order of the
    // added columns.
    for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s}) {
        cambios.push_back(
            {tabla, u"Computadora_Documento"_s, {"Estado_Documento", "varchar(25)", "YES", "''"}});
        cambios.push_back({tabla, u"Observaciones_Documento"_s, Texto("FormaPago", 50, "''")});
        cambios.push_back({tabla, u"FormaPago"_s, Texto("NumeroCuenta", 50, "''")});
        cambios.push_back({tabla, u"NumeroCuenta"_s, Texto("Telefono_entrega", 50, "''")});
    }
    cambios.push_back({u"cliente"_s, u"Ventas"_s, Texto("FormaPago", 50, "''")});
    cambios.push_back({u"cliente"_s, u"FormaPago"_s, Texto("NumeroCuenta", 50, "''")});
    cambios.push_back({u"reporte"_s,
                       u"Tabla_reporte"_s,
                       {"Instruccion_inicio_reporte", "varchar(500)", "YES", "''"}});
    cambios.push_back({u"reporte"_s,
                       u"Instruccion_inicio_reporte"_s,
                       {"Instruccion_fin_reporte", "varchar(500)", "YES", "''"}});
    cambios.push_back(
        {u"reporte"_s, u"Orden_reporte"_s, {"Detalle_reporte", "varchar(500)", "YES", "''"}});
    cambios.push_back({u"serieaux"_s, QString(), Clave("Numero", "bigint(20)")});
    cambios.push_back(
        {u"serieaux"_s, u"Documento_Salida"_s, {"FolioTabla", "varchar(5)", "YES", "''", "MUL"}});
    cambios.push_back({u"serieaux"_s, u"FolioTabla"_s, Texto("DocumentoTabla", 15, "''")});
    cambios.push_back({u"serieaux"_s, u"DocumentoTabla"_s, Texto("ComputadoraTabla", 50, "''")});
    cambios.push_back({u"producto"_s, u"Min_Compra_producto"_s, Doble("OtorgarP2")});
    cambios.push_back({u"producto"_s, u"OtorgarP2"_s, Doble("OtorgarP3")});
    cambios.push_back({u"producto"_s, u"OtorgarP3"_s, Doble("OtorgarP4")});
    cambios.push_back({u"producto"_s, u"OtorgarP4"_s, Texto("DescripcionAvanzada", 500, "''")});
    cambios.push_back(
        {u"producto"_s, u"DescripcionAvanzada"_s, {"VenderFracciones", "tinyint(4)", "YES", "0"}});
    cambios.push_back({u"pago"_s, u"Caja_pago"_s, {"IdCorteCaja", "int(9)", "YES", "0"}});
    cambios.push_back({u"cheque"_s, u"No_cheque"_s, Texto("Cobro_cheque", 15, "''")});
    cambios.push_back(
        {u"fotoproducto"_s, u"Codigo_fotoproducto"_s, {"Imagen1", "mediumblob", "YES", "NULL"}});
    cambios.push_back(
        {u"fotocliente"_s, u"codigo_fotocliente"_s, {"Imagen1", "mediumblob", "YES", "NULL"}});

    BaseDePrueba bd(VersionActual);
    Conexion& conexion = bd.ConexionPrueba();
    for (const Cambio& cambio : cambios) {
        SCOPED_TRACE((cambio.tabla + u"."_s).toStdString() + cambio.columna.nombre);
        const std::vector<std::string> columnas = DescripcionColumnas(conexion, cambio.tabla);
        size_t lugar = 0;
        if (!cambio.anterior.isEmpty()) {
            // With " |" added, the whole name has to match: "Numero |" does not accept a
            // description that starts with "NumeroCuenta |".
            const std::string anterior = cambio.anterior.toStdString() + " |";
            // rfind with position 0 tests only the start of the string, so a name found later in a
            // description does not count. Without a match, lugar ends at size().
            while (lugar < columnas.size() && columnas[lugar].rfind(anterior, 0) != 0)
                ++lugar;
            ASSERT_LT(lugar, columnas.size()) << "no column " << anterior;
            // Moves from the neighbour to the column under test. If the neighbour was the last
            // column, the next assertion stops the test before the index runs past the end.
            ++lugar;
        }
        ASSERT_LT(lugar, columnas.size());
        EXPECT_EQ(columnas[lugar], Describir(cambio.columna));
    }
    // The pictures keep one column each, beside the invisible row key start-up adds.
    for (const QString& tabla : {u"fotoproducto"_s, u"fotocliente"_s}) {
        QStringList columnas = NombresColumnas(conexion, tabla);
        // removeOne returns true only if it found the name, so this both requires IdFila and takes
        // it out before the remaining two columns are counted.
        EXPECT_TRUE(columnas.removeOne(u"IdFila"_s)) << tabla;
        EXPECT_EQ(columnas.size(), 2) << tabla;
    }
}

TEST(Pasos45a74Test, DeLaVersion44ALa75SinPreguntas)
{
    BaseDePrueba bd(44);
    ASSERT_EQ(bd.Version(), 44);
    // Created before the upgrade so that it is in place while the steps run; what it recorded is
    // read afterwards.
    DialogosGuionados dialogos;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(bd.ActualizarHasta(VersionActual));
    const qint64 milisegundos = reloj.elapsed();
    std::cout << "[          ] steps 44 to 74 took " << milisegundos << " ms\n";
    // Stored with the test result. The time is only reported, so a slow machine cannot fail the
    // test.
    RecordProperty("milisegundos", int(milisegundos));

    EXPECT_EQ(bd.Version(), VersionActual);
    // ADD_FAILURE does not stop the test, so each dialog is reported with its own text.
    for (const DialogosGuionados::Visto& visto : dialogos.Vistos())
        ADD_FAILURE() << "shown: " << visto.texto;
    // The old cash-box table went once its periods were copied.
    EXPECT_FALSE(ExisteTabla(bd.ConexionPrueba(), u"caja"_s));
}

} // namespace
