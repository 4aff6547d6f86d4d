/*
 * Checks what single upgrade steps do to stored rows. Most tests open a database at the version a
 * step starts from, seed rows that cover its cases, upgrade by one version and read the rows back
 * as text joined with " | ". Step N is therefore tested with a base at N and a call to
 * ActualizarHasta(N + 1). The time-stamping hosts that two steps write come from installation
 * settings, so those steps are run through an updater built with known settings, and the reading
 * of the settings is tested apart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Instalacion.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/db/Sentencia.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"

using namespace Qt::StringLiterals;

namespace {

// Gives text so that expectations can be plain strings. The step 63 test counts on a missing row
// coming out as "(null)", distinct from an empty value.
std::string Escalar(Conexion& conexion, const QString& sql, const QVariantList& valores = {})
{
    return Texto(conexion.ValorEscalar(sql, valores));
}

// The column name is placed with arg because SQL cannot bind an identifier; the key is bound as a
// value. Callers pass Descripcion to read the help text instead of the value.
std::string Dato(Conexion& conexion, const QString& dato, const QString& columna = u"Valor"_s)
{
    return Escalar(conexion, u"SELECT %1 FROM dato WHERE Dato = ?"_s.arg(columna), {dato});
}

// The seeded rows pair a limit of 0 with one already set, for both fields. Only the zeros may
// change: NoArticulos becomes 15 and AjustarDescripcion 70, while 8 and 40 stay.
TEST(PasosDatosTest, Paso45AjustaLosFormatosDeImpresion)
{
    BaseDePrueba bd(45);
    Conexion& conexion = bd.ConexionPrueba();
    // These rows alone, without the limits the base comes with.
    Sembrar(conexion,
            {
                u"DELETE FROM impresion"_s,
                u"INSERT INTO impresion (Formulario, Forma, Sector, Campo, Columna) VALUES "
                "('venta', 1, 'Configurar', 'NoArticulos', 8), "
                "('venta', 2, 'Configurar', 'NoArticulos', 0), "
                "('venta', 1, 'Configurar', 'AjustarDescripcion', 0), "
                "('venta', 2, 'Configurar', 'AjustarDescripcion', 40), "
                "('credito', 1, 'Configurar', 'NoArticulos', 20)"_s,
            });
    ASSERT_TRUE(bd.ActualizarHasta(46));

    // Ordering by No returns the rows in the order they were inserted, which the expected list
    // follows.
    EXPECT_EQ(Filas(conexion,
                    u"SELECT Formulario, Forma, Campo, Columna FROM impresion "
                    "WHERE Formulario = 'venta' ORDER BY No"_s),
              (std::vector<std::string>{
                  "venta | 1 | NoArticulos | 8", "venta | 2 | NoArticulos | 15",
                  "venta | 1 | AjustarDescripcion | 70", "venta | 2 | AjustarDescripcion | 40"}));
    // One more row in each of the three formats of both printouts; the old one is kept.
    EXPECT_EQ(Filas(conexion,
                    u"SELECT Formulario, Forma, GROUP_CONCAT(Columna ORDER BY No) "
                    "FROM impresion WHERE Campo = 'NoArticulos' "
                    "AND Formulario IN ('credito', 'saldofavor') "
                    "GROUP BY Formulario, Forma ORDER BY Formulario, Forma"_s),
              (std::vector<std::string>{"credito | 1 | 20,15", "credito | 2 | 15",
                                        "credito | 3 | 15", "saldofavor | 1 | 15",
                                        "saldofavor | 2 | 15", "saldofavor | 3 | 15"}));
    // Looks at the remaining columns of one added row. Empty text shows as nothing between two
    // separators, so Tipo and Alineacion are expected to be empty and the sizes to be 0.
    EXPECT_EQ(Filas(conexion,
                    u"SELECT Sector, Tipo, Activado, Alineacion, `Tamaño`, "
                    "Remarcado, Fila, Ancho, Alto, Comentarios FROM impresion "
                    "WHERE Formulario = 'saldofavor' AND Forma = 2"_s),
              (std::vector<std::string>{
                  "Configurar |  | 1 |  | 0 | 0 | 0 | 0 | 0 | (Columna) Numero maximo de "
                  "Articulos que se podran imprimir en el documento."}));
}

// The row with '0' shows that the step matches the text 'Pagado' itself and does not clear other
// states, even one that looks like an empty value.
TEST(PasosDatosTest, Paso45VaciaSoloElEstadoPagado)
{
    BaseDePrueba bd(45);
    Conexion& conexion = bd.ConexionPrueba();
    Sembrar(conexion,
            {
                u"INSERT INTO documentoventa (Folio_Documento, Nombre_Documento, Estado_Documento) "
                "VALUES ('V1', 'venta', 'Pagado'), ('V2', 'venta', 'Cancelado'), "
                "('V3', 'venta', '0')"_s,
            });
    ASSERT_TRUE(bd.ActualizarHasta(46));
    EXPECT_EQ(Filas(conexion,
                    u"SELECT Folio_Documento, Estado_Documento FROM documentoventa "
                    "ORDER BY Folio_Documento"_s),
              (std::vector<std::string>{"V1 | ", "V2 | Cancelado", "V3 | 0"}));
}

TEST(PasosDatosTest, Paso49DaModoTextoACadaFormato)
{
    BaseDePrueba bd(49);
    Conexion& conexion = bd.ConexionPrueba();
    ASSERT_TRUE(bd.ActualizarHasta(50));
    // 13 forms in each of 3 formats make 39 rows. Equal total and distinct counts mean that no
    // form is repeated within a format, which a plain count would not show.
    EXPECT_EQ(Filas(conexion,
                    u"SELECT Forma, COUNT(*), COUNT(DISTINCT Formulario), "
                    "SUM(Columna), MIN(Comentarios) FROM impresion "
                    "WHERE Campo = 'ModoTexto' GROUP BY Forma ORDER BY Forma"_s),
              (std::vector<std::string>{
                  "1 | 13 | 13 | 0 | (Columna) Indica si la impresora imprime en modo texto..",
                  "2 | 13 | 13 | 0 | (Columna) Indica si la impresora imprime en modo texto..",
                  "3 | 13 | 13 | 0 | (Columna) Indica si la impresora imprime en modo texto.."}));
    // Also fixes which 13 forms are meant and the order in which the step inserts them, read from
    // one format only.
    EXPECT_EQ(Escalar(conexion,
                      u"SELECT GROUP_CONCAT(Formulario ORDER BY No) FROM impresion "
                      "WHERE Campo = 'ModoTexto' AND Forma = 3"_s),
              "cotizacion,pedido,venta,factura,salida,cobro,devolucion,requisicion,"
              "fechaentrega,entrada,compra,pagar,rechazo");
}

// FolioTabla still accepts an empty text at version 57. After the step that row must read 0, and
// the rows that already held a number must keep it.
TEST(PasosDatosTest, Paso57VuelveNumeroElFolioVacio)
{
    BaseDePrueba bd(57);
    Conexion& conexion = bd.ConexionPrueba();
    Sembrar(conexion,
            {u"INSERT INTO documentoaux (Codigo, FolioTabla) VALUES "
             "('A', ''), ('B', '12'), ('C', '0')"_s});
    ASSERT_TRUE(bd.ActualizarHasta(58));
    EXPECT_EQ(Filas(conexion, u"SELECT Codigo, FolioTabla FROM documentoaux ORDER BY Codigo"_s),
              (std::vector<std::string>{"A | 0", "B | 12", "C | 0"}));
}

// A row is wrapped when its expression starts with IF or DATE_FORMAT. A plain column name stays as
// it is, and so does SUM(IF(a>0,1,0)), where the IF is inside another function.
TEST(PasosDatosTest, Paso58EnvuelveLasExpresionesUnaSolaVez)
{
    BaseDePrueba bd(58);
    Conexion& conexion = bd.ConexionPrueba();
    // Both tables get the same rows, so that only the cast differs later. The doubled quotes
    // become single ones in SQL, and arg replaces %1 alone, since %d, %m and %Y carry no digit.
    for (const QString& tabla : {u"reporte_campo"_s, u"reporte_sumatoria"_s})
        Sembrar(
            conexion,
            {
                u"INSERT INTO %1 (Llave_reporte, Codigo_reporte, Nombre_campo, Alias_campo) VALUES "
                "(1, 'R1', 'IF(a>0,1,0)', 'Signo'), "
                "(2, 'R1', 'DATE_FORMAT(Fecha,''%d/%m/%Y'')', 'Fecha'), "
                "(3, 'R1', 'Nombre_producto', 'Nombre'), "
                "(4, 'R1', 'SUM(IF(a>0,1,0))', 'Cuenta')"_s.arg(tabla),
            });
    const std::vector<std::string> campo = {
        "1 | R1 | CAST(IF(a>0,1,0) AS CHAR) | Signo",
        "2 | R1 | CAST(DATE_FORMAT(Fecha,'%d/%m/%Y') AS CHAR) | Fecha",
        "3 | R1 | Nombre_producto | Nombre",
        "4 | R1 | SUM(IF(a>0,1,0)) | Cuenta",
    };
    // Same rows as above, but totals are cast to DECIMAL where report fields are cast to CHAR.
    const std::vector<std::string> sumatoria = {
        "1 | R1 | CAST(IF(a>0,1,0) AS DECIMAL) | Signo",
        "2 | R1 | CAST(DATE_FORMAT(Fecha,'%d/%m/%Y') AS DECIMAL) | Fecha",
        "3 | R1 | Nombre_producto | Nombre",
        "4 | R1 | SUM(IF(a>0,1,0)) | Cuenta",
    };
    // The second pass starts from rows that are already wrapped and expects the same text. A step
    // that wrapped without looking would give CAST(CAST(IF(a>0,1,0) AS CHAR) AS CHAR).
    for (int vuelta = 1; vuelta <= 2; ++vuelta) {
        SCOPED_TRACE("run " + std::to_string(vuelta));
        if (vuelta == 2) // stopped before its version statement, the step runs again
            Sembrar(conexion, {u"UPDATE dato SET Valor = '58' WHERE Dato = 'Actualizacion'"_s});
        ASSERT_TRUE(bd.ActualizarHasta(59));
        const QString columnas = u"Llave_reporte, Codigo_reporte, Nombre_campo, Alias_campo"_s;
        EXPECT_EQ(
            Filas(conexion, u"SELECT %1 FROM reporte_campo ORDER BY Llave_reporte"_s.arg(columnas)),
            campo);
        EXPECT_EQ(Filas(conexion,
                        u"SELECT %1 FROM reporte_sumatoria ORDER BY Llave_reporte"_s.arg(columnas)),
                  sumatoria);
    }
}

// Follows the same clients through two steps. Step 61 only unifies the spelling of "No
// identificado", whatever its case; step 71 then replaces the payment forms it recognises with a
// code and a name.
TEST(PasosDatosTest, Pasos61Y71DanLaFormaDePagoDelCfdi)
{
    struct Caso
    {
        QString antes;
        QString despues61;
        QString despues71;
    };
    // The cases mix upper and lower case because matching must ignore it: both "Efectivo" and
    // "EFECTIVO" end as "01 Efectivo". An empty form becomes "99 Otros", while an unknown one such
    // as "Pago en especie" is left alone.
    const Caso casos[] = {
        {u"No Identificado"_s, u"No identificado"_s, u"99 Otros"_s},
        {u"NO IDENTIFICADO"_s, u"No identificado"_s, u"99 Otros"_s},
        {u"no identificado"_s, u"No identificado"_s, u"99 Otros"_s},
        {u"Efectivo"_s, u"Efectivo"_s, u"01 Efectivo"_s},
        {u"EFECTIVO"_s, u"EFECTIVO"_s, u"01 Efectivo"_s},
        {u"Cheque"_s, u"Cheque"_s, u"02 Cheque Nominativo"_s},
        {u"Transferencia Electronica"_s, u"Transferencia Electronica"_s,
         u"03 Transferencia Electronica de Fondos"_s},
        {u"Tarjeta de Debito"_s, u"Tarjeta de Debito"_s, u"04 Tarjeta de Credito"_s},
        {u"Tarjeta de Servicio"_s, u"Tarjeta de Servicio"_s, u"29 Tarjeta de Servicio"_s},
        {u"Tarjetas Digitales"_s, u"Tarjetas Digitales"_s, u"08 Tarjetas Digitales"_s},
        {u"Monedero"_s, u"Monedero"_s, u"05 Monedero Electronico"_s},
        {u"Dinero electronico"_s, u"Dinero electronico"_s, u"06 Dinero Electronico"_s},
        {u"Vales"_s, u"Vales"_s, u"28 Vales de Despensa"_s},
        // The first pattern that matches wins.
        {u"Vale o efectivo"_s, u"Vale o efectivo"_s, u"01 Efectivo"_s},
        {u""_s, u""_s, u"99 Otros"_s},
        {u"Pago en especie"_s, u"Pago en especie"_s, u"Pago en especie"_s},
    };

    BaseDePrueba bd(61);
    Conexion& conexion = bd.ConexionPrueba();
    // Numbers the clients C1, C2 and so on in the order of the cases. The check below counts the
    // same way, so the order of the array is what links a client to its expectation.
    int n = 0;
    for (const Caso& caso : casos)
        ASSERT_TRUE(
            conexion.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, FormaPago) VALUES (?, ?)"_s,
                              {u"C%1"_s.arg(++n), caso.antes}));

    // The member pointer picks which expected field to compare, so one lambda serves both
    // versions. A failed ASSERT inside it leaves the lambda only, not the whole test.
    const auto comprobar = [&](int version, QString Caso::*esperado) {
        SCOPED_TRACE("version " + std::to_string(version));
        ASSERT_TRUE(bd.ActualizarHasta(version));
        int i = 0;
        for (const Caso& caso : casos) {
            // The quotes keep the case with an empty form visible in a failure message.
            SCOPED_TRACE("'" + caso.antes.toStdString() + "'");
            EXPECT_EQ(Escalar(conexion, u"SELECT FormaPago FROM cliente WHERE Codigo_cliente = ?"_s,
                              {u"C%1"_s.arg(++i)}),
                      (caso.*esperado).toStdString());
        }
    };
    // The order matters: both calls upgrade the same database, so the second goes on from version
    // 62 and step 71 works on the values step 61 left.
    comprobar(62, &Caso::despues61);
    comprobar(72, &Caso::despues71);
}

// The step extends a list that is there but must not create the row when it is missing. Each case
// opens its own database, because the step has to run from version 63 both times.
TEST(PasosDatosTest, Paso63ExtiendeElFiltroDeDocumentosSiExiste)
{
    struct Caso
    {
        const char* nombre;
        bool conFila;
    };
    for (const Caso& caso : {Caso{"with the row", true}, Caso{"without the row", false}}) {
        SCOPED_TRACE(caso.nombre);
        BaseDePrueba bd(63);
        Conexion& conexion = bd.ConexionPrueba();
        // The update expects the base to bring this row already; the other case removes it.
        Sembrar(conexion,
                {caso.conFila ? u"UPDATE dato SET Valor = 'Codigo,Descripcion' "
                                "WHERE Dato = 'CamposFiltroDocumentos'"_s
                              : u"DELETE FROM dato WHERE Dato = 'CamposFiltroDocumentos'"_s});
        ASSERT_TRUE(bd.ActualizarHasta(64));
        EXPECT_EQ(Dato(conexion, u"CamposFiltroDocumentos"_s),
                  caso.conFila ? "Codigo,Descripcion,DescripcionAvanzada" : "(null)");
    }
}

// The hosts come from the installation and reach the database as they are, quotes included.
TEST(PasosDatosTest, Pasos65Y69EscribenLosServidoresDeLaInstalacion)
{
    // The four values differ, so a step that used the wrong one would be noticed. The apostrophe
    // in d'Or would end a quoted SQL text early if it were pasted in unescaped.
    AjustesActualizacion ajustes;
    ajustes.servidorTimbrado = u"timbra.d'Or.mx"_s;
    ajustes.servidoresTimbrado = u"timbra.d'Or.mx, respaldo.mx"_s;
    ajustes.servidorTimbradoCompleto = u"ws.timbra.d'Or.mx"_s;
    ajustes.servidoresTimbradoCompletos = u"ws.timbra.d'Or.mx, ws2.mx, ws3.mx"_s;

    BaseDePrueba bd(65);
    Conexion& conexion = bd.ConexionPrueba();
    const QString cadena = bd.Cadena();
    // Built by hand instead of through ActualizarHasta, so that these settings reach the steps.
    // The second argument is a factory for the SQL object; the connection string is captured by
    // value and does not depend on a local reference.
    clsActualizarVersionBD actualizar(
        [] { return true; },
        [cadena] { return std::make_unique<clsEjecutarSQL>([cadena] { return cadena; }); },
        ajustes);
    // Common end of both descriptions; only the list of hosts in the parentheses changes between
    // steps 65 and 69.
    const std::string fin =
        ") - Indica a cual servidor se conecta la computadora para consumir el timbrado.";

    // One call runs the step for the version given and, on success, asks for a restart by
    // returning Reinicio. The version therefore has to be passed on by hand from call to call.
    ASSERT_EQ(actualizar.Actualizar(65), clsActualizarVersionBD::Resultado::Reinicio);
    EXPECT_EQ(Dato(conexion, u"ServidorTimbrado"_s), "timbra.d'Or.mx");
    EXPECT_EQ(Dato(conexion, u"ServidorTimbrado"_s, u"Descripcion"_s),
              "Texto(timbra.d'Or.mx, respaldo.mx" + fin);

    // Steps 66 to 68 are run just to reach 69, which replaces the short host names with the full
    // ones.
    for (qint16 version = 66; version <= 69; ++version)
        ASSERT_EQ(actualizar.Actualizar(version), clsActualizarVersionBD::Resultado::Reinicio);
    EXPECT_EQ(Dato(conexion, u"ServidorTimbrado"_s), "ws.timbra.d'Or.mx");
    EXPECT_EQ(Dato(conexion, u"ServidorTimbrado"_s, u"Descripcion"_s),
              "Texto(ws.timbra.d'Or.mx, ws2.mx, ws3.mx" + fin);
    // Step 69 leaves the version it leads to, 69 + 1.
    EXPECT_EQ(Dato(conexion, u"Actualizacion"_s), "70");
}

TEST(PasosDatosTest, LosServidoresSeLeenDeLaInstalacion)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // Set before the Instalacion below is created, so that the values are saved in the temporary
    // folder and not in a real installation.
    qputenv("KORVATEL_HOME", carpeta.path().toUtf8());
    {
        Instalacion instalacion;
        ASSERT_TRUE(instalacion.GuardarValor(u"ServidorTimbrado"_s, u"a.mx"_s));
        ASSERT_TRUE(instalacion.GuardarValor(u"ServidoresTimbrado"_s, u"a.mx, b.mx"_s));
        ASSERT_TRUE(instalacion.GuardarValor(u"ServidorTimbradoCompleto"_s, u"ws.a.mx"_s));
        ASSERT_TRUE(instalacion.GuardarValor(u"ServidoresTimbradoCompletos"_s,
                                             u"ws.a.mx, ws.b.mx, ws.c.mx"_s));
    }
    const AjustesActualizacion ajustes = AjustesActualizacion::DeLaInstalacion();
    EXPECT_EQ(ajustes.servidorTimbrado.toStdString(), "a.mx");
    EXPECT_EQ(ajustes.servidoresTimbrado.toStdString(), "a.mx, b.mx");
    EXPECT_EQ(ajustes.servidorTimbradoCompleto.toStdString(), "ws.a.mx");
    EXPECT_EQ(ajustes.servidoresTimbradoCompletos.toStdString(), "ws.a.mx, ws.b.mx, ws.c.mx");

    // A second, empty folder stands for an installation without these settings, which must give
    // empty texts and no failure.
    QTemporaryDir vacia;
    qputenv("KORVATEL_HOME", vacia.path().toUtf8());
    const AjustesActualizacion sinAjustes = AjustesActualizacion::DeLaInstalacion();
    // Removed once both readings are done, so that later tests in the same process do not see the
    // temporary folder.
    qunsetenv("KORVATEL_HOME");
    EXPECT_TRUE(sinAjustes.servidorTimbrado.isEmpty());
    EXPECT_TRUE(sinAjustes.servidoresTimbradoCompletos.isEmpty());
}

// The four stored parts, joined, are the export's one SELECT.
TEST(PasosDatosTest, Paso70GuardaLaConsultaDeExportacion)
{
    BaseDePrueba bd(70);
    Conexion& conexion = bd.ConexionPrueba();
    ASSERT_TRUE(bd.ActualizarHasta(71));

    QString partes[4];
    // The parts are stored under names ending in 01 to 04, so index 0 reads 01.
    for (int i = 0; i < 4; ++i)
        partes[i] = conexion
                        .ValorEscalar(u"SELECT Valor FROM dato WHERE Dato = ?"_s,
                                      {u"ecommerceSQLexportacion0%1"_s.arg(i + 1)})
                        .toString();
    // These checks cover the joints: part one ends in a comma so that part two can go on with the
    // column list, and part two ends in a space so that FROM does not stick to the alias CH.
    EXPECT_TRUE(partes[0].startsWith(u"SELECT 5 A,0 B,'TRUE' C,Nombre_producto D,"_s));
    EXPECT_TRUE(partes[0].endsWith(u","_s));
    EXPECT_TRUE(partes[1].endsWith(u"'' CH "_s));
    // The two bracketed marks are not SQL; they have to be replaced before the query can run. The
    // fourth part is stored empty and adds nothing when joined.
    EXPECT_EQ(partes[2].toStdString(),
              "FROM producto WHERE [ConsultaFechaModificacion] AND [ConsultaSoloProductos]");
    EXPECT_EQ(partes[3].toStdString(), "");
    EXPECT_EQ(Dato(conexion, u"ecommerceSQLcampos"_s), "");
    EXPECT_EQ(Dato(conexion, u"ecommerceSQLcampos"_s, u"Descripcion"_s),
              "Texto - Nombre de los campos personalizados que seran sustituidos en la "
              "instruccion SQL");
    EXPECT_EQ(Dato(conexion, u"ecommerceSQLexportacion03"_s, u"Descripcion"_s),
              "Texto - Instruccion SQL que indica los datos a exportar para el ecommerce");

    // Builds the expected column names like those of a spreadsheet: A to Z, AA to AZ and BA to BZ
    // give 78, and CA to CH add 8, for a total of 86.
    QStringList nombres;
    for (const QString& primera : {u""_s, u"A"_s, u"B"_s, u"C"_s})
        for (char16_t letra = u'A'; letra <= (primera == u"C" ? u'H' : u'Z'); ++letra)
            nombres.append(primera + QChar(letra));
    // Three names of the export break the pattern. Index 40 is 26 + 14, which the loop filled with
    // AO; 44 held AS and 76 held BY.
    nombres[40] = u"A0"_s;  // 41st, with a zero
    nombres[44] = u"ASS"_s; // 45th
    nombres[76] = u"BYY"_s; // 77th
    ASSERT_EQ(nombres.size(), 86);

    ASSERT_TRUE(conexion.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                                  "P5_producto) VALUES ('P1', 'Martillo', 100)"_s));
    QString consulta = partes[0] + partes[1] + partes[2] + partes[3];
    // A condition that is true for any row takes the place of each mark, which makes the statement
    // valid without filtering out the product.
    consulta.replace(u"[ConsultaFechaModificacion]"_s, u"1=1"_s);
    consulta.replace(u"[ConsultaSoloProductos]"_s, u"1=1"_s);
    auto fila = conexion.Consultar(consulta);
    ASSERT_TRUE(fila) << conexion.UltimoError().Mensaje;
    QStringList columnas;
    for (const Columna& columna : fila->Columnas())
        columnas.append(columna.nombre);
    // Joined into one text, so that a missing, extra or misplaced column shows up in a single
    // comparison.
    EXPECT_EQ(columnas.join(u","_s), nombres.join(u","_s));
    ASSERT_TRUE(fila->Siguiente());
    // One value from each kind of column: C is a constant in the query, D and P come from the
    // inserted product, F is empty, and BP returns the 100 stored in P5_producto.
    EXPECT_EQ(Texto(fila->Valor(u"C"_s)), "TRUE");
    EXPECT_EQ(Texto(fila->Valor(u"D"_s)), "Martillo");
    EXPECT_EQ(Texto(fila->Valor(u"F"_s)), "");
    EXPECT_EQ(Texto(fila->Valor(u"P"_s)), "P1");
    EXPECT_EQ(Texto(fila->Valor(u"BP"_s)), "100");
}

// Descriptions must hold real carriage returns and line feeds, not the escape sequences spelled
// out. It reads them at the current version, after all the steps have run.
TEST(PasosDatosTest, LasDescripcionesGuardanSusSaltosDeLinea)
{
    BaseDePrueba bd(VersionActual);
    Conexion& conexion = bd.ConexionPrueba();
    EXPECT_EQ(Dato(conexion, u"CreditoConHuella"_s, u"Descripcion"_s),
              "Numerico (0 a 1) - Indica si al guardar la venta a credito se necesita "
              "aprobacion mediante huella digital del cliente, \r\n\r\n0 permite la venta sin "
              "aprobacion.\r\n1 solicita la lectura de huella digital para permitir la venta a "
              "credito.");
    const std::string existencias = Dato(conexion, u"ComprobarExistencias"_s, u"Descripcion"_s);
    EXPECT_NE(existencias.find("existencias, \r\n\r\n0 permite"), std::string::npos);
    // A backslash left in the text would mean that an escape was stored as written.
    EXPECT_EQ(existencias.find('\\'), std::string::npos);
    // Covers a text with an accented letter, which must come back from the database unchanged.
    EXPECT_EQ(Dato(conexion, u"NoCaracteresDecimales"_s, u"Descripcion"_s),
              "Numerico - No caracteres fijo que establece el tamaño del valor cantidad decimal "
              "de un articulo al realizar una lectura.");
}

} // namespace
