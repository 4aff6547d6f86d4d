/*
 * Builds the SQL that takes the database through schema steps 45 to 74, as ordered lists of
 * statements. SentenciasPasos45a74 picks the step by version number, and the helpers fill its
 * list: plain SQL goes through Paso, which closes the list with the version statement, while some
 * entries also carry bound values or a condition. Building a list sends nothing to the database;
 * the conditions are functions that receive the connection later and query what an earlier run
 * already did. Order inside a step matters, as later statements use tables, columns or values left
 * by earlier ones. The installation's settings enter through AjustesActualizacion and reach steps
 * 65 and 69 alone.
 */
#include "core/actualizacion/Pasos45a74.h"

#include <array>

#include <QStringList>

#include "core/Instalacion.h"
#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// Each step's statements run in the order written, then the version statement.
SentenciasPaso Paso(int version, const QStringList& sentencias)
{
    // Each string becomes an entry with just its SQL text, so values and condition keep their
    // defaults. An empty list is allowed and yields the version statement alone, which Paso49
    // relies on.
    SentenciasPaso paso;
    for (const QString& sql : sentencias)
        paso.append({sql});
    // Exactly one entry is added after the given ones. Callers depend on that: they reach
    // statements by their index in the list they passed, and Paso56 finds its removal by counting
    // back from the end.
    paso.append({SentenciaVersion(version)});
    return paso;
}

// A configuration row of a print format whose value is its `Columna`. The table has no key
// of its own: the row goes in only while the format lacks one equal to it in every column,
// so a second run of the step does not add it again.
SentenciaPaso FilaConfigurar(const QString& formulario, int forma, const QString& campo,
                             int columna, const QString& comentario)
{
    // The arguments are pasted between SQL quotes as they are, so none may contain a single quote.
    // The multi-argument arg() replaces all markers in one pass, so text that came in with one
    // argument is not searched for markers again.
    const QString sql =
        u"INSERT INTO `impresion` VALUES (NULL, '%1', %2, 'Configurar', '', 1, '%3', '', 0, 0, "
        "%4, 0, 0, 0, '%5')"_s.arg(formulario, QString::number(forma), campo,
                                   QString::number(columna), comentario);
    // Captures by copy, because the condition is called after this function has returned and its
    // reference parameters may be gone.
    auto falta = [=](Conexion& conexion) {
        // Compares the same column values that the INSERT writes; a change to one must be made in
        // the other, or the row would no longer be recognised and would be added again.
        const QVariant filas = conexion.ValorEscalar(
            u"SELECT COUNT(*) FROM impresion WHERE Formulario = ? AND Forma = ? AND "
            "Sector = 'Configurar' AND Tipo = '' AND Activado = 1 AND Campo = ? AND "
            "Alineacion = '' AND `Tamaño` = 0 AND Remarcado = 0 AND Columna = ? AND Fila = 0 "
            "AND Ancho = 0 AND Alto = 0 AND Comentarios = ?"_s,
            {formulario, forma, campo, columna, comentario});
        // A count of 0 lets the row in and a count of 1 or more holds it back. A null answer also
        // holds it back, so a query that gave no result never leads to a duplicate.
        return !filas.isNull() && filas.toLongLong() == 0;
    };
    // The fields are the text, the bound values (none here) and the condition.
    return {sql, {}, falta};
}

// Corrects existing print settings, adds the missing `NoArticulos` rows, then creates
// `foliosfactura` and reworks the document state column.
SentenciasPaso Paso45()
{
    // Pairs a print format with its form number, so that the list below can leave out
    // combinations.
    struct Formato
    {
        QString formulario;
        int forma;
    };
    const Formato formatos[] = {{u"credito"_s, 1},    {u"saldofavor"_s, 1}, {u"credito"_s, 2},
                                {u"saldofavor"_s, 2}, {u"credito"_s, 3},    {u"saldofavor"_s, 3}};

    // Rows still at 0 are changed, so a limit already set to another number stays. This comes
    // before the inserts: a `NoArticulos` row at 0 becomes 15 first and can then count as the row
    // FilaConfigurar looks for. The other way round, the format would end up with two rows at 15.
    SentenciasPaso paso = {
        {u"UPDATE impresion SET Columna = 15 WHERE Campo='NoArticulos' AND Columna=0"_s},
        {u"UPDATE impresion SET Columna = 70 WHERE Campo='AjustarDescripcion' AND Columna=0"_s},
    };
    for (const Formato& formato : formatos)
        paso.append(FilaConfigurar(
            formato.formulario, formato.forma, u"NoArticulos"_s, 15,
            u"(Columna) Numero maximo de Articulos que se podran imprimir en el documento."_s));
    // These need no condition entry, so they are gathered as plain text and handed to Paso
    // together.
    QStringList sentencias = {
        u"CREATE TABLE `foliosfactura` ("
        "`Numero` mediumint(9) NOT NULL default '0', "
        "`Folio` varchar(15) default NULL, "
        "PRIMARY KEY  (`Numero`)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
        u"UPDATE documentoventa SET Estado_documento = '' WHERE Estado_documento='Pagado'"_s,
    };
    // CHANGE with the same name on both sides keeps the column and its data while giving it a new
    // type, default and position. The 'Pagado' states of `documentoventa` have been emptied by the
    // statement before.
    for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s})
        sentencias.append(u"ALTER TABLE `%1` CHANGE `Estado_Documento` `Estado_Documento` "
                          "varchar(25) DEFAULT '' AFTER `Computadora_Documento`"_s.arg(tabla));
    // The conditional part goes in front, so the version statement that Paso adds is still the
    // last of the joined list.
    return paso + Paso(45, sentencias);
}

// Removes the columns `Imagen2` to `Imagen5` from both photo tables, together with what they hold.
SentenciasPaso Paso46()
{
    QStringList sentencias;
    // Two tables by four numbers give eight statements. The first arg() fills %1 with the table
    // and the second fills %2, so `fotoproducto` with 2 gives DROP COLUMN `Imagen2`. A column
    // numbered 1 is not touched.
    for (const QString& tabla : {u"fotoproducto"_s, u"fotocliente"_s})
        for (int imagen = 2; imagen <= 5; ++imagen)
            sentencias.append(u"ALTER TABLE `%1` DROP COLUMN `Imagen%2`"_s.arg(tabla).arg(imagen));
    return Paso(46, sentencias);
}

// Gives 13 print formats, in forms 1 to 3, a `ModoTexto` row with the value 0: 39 conditional
// inserts in all.
SentenciasPaso Paso49()
{
    const QString formularios[] = {
        u"cotizacion"_s, u"pedido"_s,     u"venta"_s,       u"factura"_s,      u"salida"_s,
        u"cobro"_s,      u"devolucion"_s, u"requisicion"_s, u"fechaentrega"_s, u"entrada"_s,
        u"compra"_s,     u"pagar"_s,      u"rechazo"_s,
    };
    // Every insert has its own condition, so after a stop halfway, a new run adds just the rows
    // still missing.
    SentenciasPaso paso;
    for (int forma = 1; forma <= 3; ++forma)
        for (const QString& formulario : formularios)
            paso.append(
                FilaConfigurar(formulario, forma, u"ModoTexto"_s, 0,
                               u"(Columna) Indica si la impresora imprime en modo texto.."_s));
    // There is no unconditional SQL in this step; the empty list is passed to obtain the version
    // statement.
    return paso + Paso(49, {});
}

SentenciasPaso Paso51()
{
    // The two tables differ only in their first column.
    const QString columnas = u"`Codigo` varchar(15) default NULL, "
                             "`Descripcion` varchar(70) default NULL, "
                             "`Pedimento` varchar(70) default NULL, "
                             "`Folio_Entrada` varchar(15) default NULL, "
                             "`Documento_Entrada` varchar(15) default NULL, "
                             "`Folio_Salida` varchar(15) default NULL, "
                             "`Documento_Salida` varchar(15) default NULL, "_s;
    // The shared text ends in a comma and a space, so it fits between the key column and the
    // PRIMARY KEY clause. Without that ending both statements would be invalid SQL. Step 54 later
    // widens the `Numero` key of `pedimentoaux`.
    return Paso(51,
                {
                    u"CREATE TABLE `pedimentoaux` (`Numero` int(4) NOT NULL auto_increment, "_s
                        + columnas
                        + u"PRIMARY KEY  (`Numero`)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
                    u"CREATE TABLE `pedimento` (`No` int(9) NOT NULL auto_increment, "_s + columnas
                        + u"PRIMARY KEY  (`No`)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
                });
}

// Adds two payment columns to four tables, eight statements in all. The `FormaPago` created here
// on `cliente` is the column that steps 61 and 71 rewrite.
SentenciasPaso Paso53()
{
    QStringList sentencias;
    for (const QString& tabla :
         {u"documentoventa"_s, u"documentocompra"_s, u"documento"_s, u"cliente"_s}) {
        sentencias.append(u"ALTER TABLE `%1` ADD `FormaPago` varchar(50) default ''"_s.arg(tabla));
        sentencias.append(
            u"ALTER TABLE `%1` ADD `NumeroCuenta` varchar(50) default ''"_s.arg(tabla));
    }
    return Paso(53, sentencias);
}

// Widens the keys of the three working tables, adds three columns to each, and creates
// `importacionaux`. It needs `pedimentoaux`, which step 51 creates.
SentenciasPaso Paso54()
{
    const QString tablas[] = {u"documentoaux"_s, u"pedimentoaux"_s, u"serieaux"_s};
    QStringList sentencias;
    // CHANGE replaces the whole column definition, so NOT NULL and auto_increment have to be
    // repeated; left out, the key would stop numbering new rows. The primary key itself is a
    // separate index and stays.
    for (const QString& tabla : tablas)
        sentencias.append(
            u"ALTER TABLE `%1` CHANGE `Numero` `Numero` bigint NOT NULL auto_increment"_s.arg(
                tabla));
    for (const QString& tabla : tablas) {
        // `FolioTabla` starts as text with '' as default. For `documentoaux`, step 57 turns it
        // into a number.
        sentencias.append(u"ALTER TABLE `%1` ADD `FolioTabla` varchar(5) default ''"_s.arg(tabla));
        sentencias.append(
            u"ALTER TABLE `%1` ADD `DocumentoTabla` varchar(15) default ''"_s.arg(tabla));
        sentencias.append(
            u"ALTER TABLE `%1` ADD `ComputadoraTabla` varchar(50) default ''"_s.arg(tabla));
    }
    sentencias.append(u"CREATE TABLE `importacionaux` ("
                      "`Id` int(9) NOT NULL auto_increment, "
                      "`Campo` varchar(50) default '', "
                      "`ValorImportado` varchar(500) default '', "
                      "`ValorDefault` varchar(500) default '', "
                      "PRIMARY KEY  (`Id`)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s);
    return Paso(54, sentencias);
}

// Every column of `caja` and the `cortecaja` column that receives it unchanged.
struct CopiaCaja
{
    // Literal pointers instead of QString let the table be constexpr; CajasQue converts them when
    // it builds its query.
    const char16_t* caja;
    const char16_t* cortecaja;
};
// Must agree with the INSERT in Paso56. A pair that the copy does not write unchanged would make
// the comparison fail, and `caja` would then be kept. The five columns the copy calculates, such
// as `VentaTotal`, are left out because `caja` has no single column to compare them with. The size
// is fixed at 19: removing a pair without lowering it leaves an entry of null pointers.
constexpr std::array<CopiaCaja, 19> copiasCaja = {{
    {u"Fecha_caja", u"FechaCorte"},
    {u"Usuario_Caja", u"UsuarioCorte"},
    {u"Numero_caja", u"NumeroCaja"},
    {u"Efectivo_Caja", u"VentaEfectivo"},
    {u"Tarjeta_Caja", u"VentaTarjeta"},
    {u"Cheque_Caja", u"VentaCheque"},
    {u"Deposito_Caja", u"VentaDeposito"},
    {u"Vale_Caja", u"VentaVale"},
    {u"Dolar_Caja", u"VentaDineroDolar"},
    {u"Cambio_Dolar_Caja", u"TipoCambio"},
    {u"Saldo_Caja", u"AnteriorEnCaja"},
    {u"Gastos_Caja", u"GastosEnCaja"},
    {u"Efectivo_Real_Caja", u"EfectivoEnCaja"},
    {u"Tarjeta_Real_Caja", u"TarjetaEnCaja"},
    {u"Cheque_Real_Caja", u"ChequeEnCaja"},
    {u"Deposito_Real_Caja", u"DepositoEnCaja"},
    {u"Vale_Real_Caja", u"ValeEnCaja"},
    {u"Dolar_Real_Caja", u"DineroDolarEnCaja"},
    {u"Corte_Realizado_Caja", u"CorteRealizado"},
}};

// Looks in the current schema alone, so a `caja` in another database on the server does not count.
// A null answer converts to 0 and reads as no table. The other conditions ask this first, since a
// query that names `caja` fails once the table is gone.
bool ExisteCaja(Conexion& conexion)
{
    return conexion
               .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES "
                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'caja'"_s)
               .toInt()
        == 1;
}

// For each distinct row of `caja`, how often `caja` holds it (c.Filas) against how often
// `cortecaja` holds it as the copy writes it (the subquery); `condicion` picks the rows
// counted. Null when it cannot be asked.
QVariant CajasQue(Conexion& conexion, const QString& condicion)
{
    // One pass over the pairs fills two lists: the `caja` columns to select and group by, and the
    // comparisons that tie a `cortecaja` row to a group.
    QStringList columnas;
    QStringList iguales;
    for (const CopiaCaja& copia : copiasCaja) {
        const QString columna = QString::fromUtf16(copia.caja);
        columnas.append(columna);
        // <=> treats two NULLs as equal. With a plain = a period with a NULL in any of these
        // columns would match nothing, and would look as if it had not been copied.
        iguales.append(u"k.%1 <=> c.%2"_s.arg(QString::fromUtf16(copia.cortecaja), columna));
    }
    const QString lista = columnas.join(u", "_s);
    // `condicion` is the left side of a comparison and must end in its operator, because the
    // subquery's count follows it directly. Say `caja` holds a row twice, so c.Filas is 2. With
    // "c.Filas <>", one copy gives 2 <> 2 and the group is not counted; a copy made twice gives 2
    // <> 4 and it is.
    return conexion.ValorEscalar(
        u"SELECT COUNT(*) FROM (SELECT %1, COUNT(*) AS Filas FROM caja GROUP BY %1) AS c "
        "WHERE %3 (SELECT COUNT(*) FROM cortecaja AS k WHERE %2)"_s.arg(
            lista, iguales.join(u" AND "_s), condicion));
}

// `caja` may go only when it exists and each of its rows is in `cortecaja` as the copy
// writes it, exactly as many times as `caja` holds it. Periods that were in `cortecaja`
// before, copied rows changed since, or a copy made twice do not pass. Any doubt keeps it.
bool CajaCopiadaEntera(Conexion& conexion)
{
    if (!ExisteCaja(conexion))
        return false;
    // Counts the groups whose number of rows differs between the tables, so 0 means that all
    // agree. An empty `caja` has no groups, gives 0 and may be removed, as it holds nothing to
    // lose.
    const QVariant distintas = CajasQue(conexion, u"c.Filas <>"_s);
    return !distintas.isNull() && distintas.toLongLong() == 0;
}

// The copy runs only while no period of `caja` is in `cortecaja` yet: a second run of the
// step after the copy must not add the periods again.
bool CajaSinCopiar(Conexion& conexion)
{
    // Without the table there is nothing to copy, and the INSERT, which selects from `caja`, would
    // fail.
    if (!ExisteCaja(conexion))
        return false;
    // Counts the groups found at least once in `cortecaja`. A single match is enough to hold back
    // the whole copy. That fits how it is written: one INSERT ... SELECT into an InnoDB table goes
    // in completely or not at all. An empty `caja` gives 0, and the copy then adds no rows.
    const QVariant copiadas = CajasQue(conexion, u"0 <"_s);
    return !copiadas.isNull() && copiadas.toLongLong() == 0;
}

// Replaces `caja` by `cortecaja`: creates the new table, copies the periods, sets their collection
// limits and removes the old table. The limits come from the highest `No` in `cobro`. If that is
// 120, a period with `CorteRealizado` 0 gets 121 as `IdCobroInicial`, the next collection to come,
// and one with another value gets 120 as `IdCobroFinal`. With no collections MAX is NULL, and the
// statement after them turns a NULL `IdCobroInicial` into 0.
SentenciasPaso Paso56()
{
    // Columns with a type or default of their own are written out; the amounts below share one
    // definition. Columns the copy does not fill, such as `Observaciones`, take these defaults.
    QStringList creacion = {
        u"`Id` int(9) NOT NULL auto_increment"_s,   u"`FechaCorte` datetime default NULL"_s,
        u"`UsuarioCorte` varchar(15) default ''"_s, u"`NumeroCaja` smallint(6) default '1'"_s,
        u"`CorteRealizado` int(9) default '0'"_s,   u"`IdCobroInicial` int(9) default '0'"_s,
        u"`IdCobroFinal` int(9) default '0'"_s,     u"`Observaciones` varchar(100) default ''"_s,
    };
    for (const QString& columna :
         {u"AnteriorEnCaja"_s,   u"VentaEfectivo"_s,     u"VentaVale"_s,
          u"VentaTarjeta"_s,     u"VentaCheque"_s,       u"VentaDeposito"_s,
          u"VentaDineroDolar"_s, u"VentaDolar"_s,        u"VentaTotal"_s,
          u"GastosEnCaja"_s,     u"DineroDeVenta"_s,     u"EfectivoEnCaja"_s,
          u"ValeEnCaja"_s,       u"TarjetaEnCaja"_s,     u"ChequeEnCaja"_s,
          u"DepositoEnCaja"_s,   u"DineroDolarEnCaja"_s, u"DolarEnCaja"_s,
          u"TotalEnCaja"_s,      u"ActualEnCaja"_s,      u"TipoCambio"_s,
          u"Denominacion1000"_s, u"Denominacion500"_s,   u"Denominacion200"_s,
          u"Denominacion100"_s,  u"Denominacion50"_s,    u"Denominacion20"_s,
          u"Denominacion10"_s,   u"Denominacion5"_s,     u"Denominacion2"_s,
          u"Denominacion1"_s,    u"Denominacion_50"_s})
        creacion.append(u"`%1` double default '0'"_s.arg(columna));
    // The key is one more element of the list, so join() puts the commas between all parts and
    // none after the last.
    creacion.append(u"PRIMARY KEY  (`Id`)"_s);

    // The copy also works out totals. With 500 in cash, 100 by card, 10 dollars at a rate of 20,
    // 50 of expenses and the rest 0, `VentaDolar` is 200, `VentaTotal` 800 and `DineroDeVenta`
    // 750. `DolarEnCaja` and `TotalEnCaja` follow the same pattern from the counted amounts. In
    // SQL a NULL in any term makes the whole sum NULL.
    SentenciasPaso paso = Paso(
        56,
        {
            u"INSERT INTO `dato` VALUES ('FilasCorteCaja', '100', 'Numero - Numero maximo de filas "
            "que se muestra en la lista de Cortes de Caja de la ventana Consulta de Cortes de "
            "Caja.')"_s,
            u"CREATE TABLE `cortecaja` ("_s + creacion.join(u", "_s)
                + u") ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
            u"INSERT INTO cortecaja (FechaCorte, UsuarioCorte, NumeroCaja, "
            "VentaEfectivo, VentaTarjeta, VentaCheque, VentaDeposito, VentaVale, "
            "VentaDineroDolar, VentaDolar, VentaTotal, AnteriorEnCaja, GastosEnCaja, "
            "DineroDeVenta, "
            "EfectivoEnCaja, TarjetaEnCaja, ChequeEnCaja, DepositoEnCaja, ValeEnCaja, "
            "DineroDolarEnCaja, DolarEnCaja, TotalEnCaja, TipoCambio, CorteRealizado) "
            "SELECT Fecha_caja, Usuario_Caja, Numero_caja, "
            "Efectivo_Caja, Tarjeta_Caja, Cheque_Caja, Deposito_Caja, Vale_Caja, "
            "Dolar_Caja, Dolar_Caja*Cambio_Dolar_Caja, "
            "Efectivo_Caja+Tarjeta_Caja+Cheque_Caja+Deposito_Caja+Dolar_Caja*Cambio_Dolar_Caja"
            "+Vale_Caja, "
            "Saldo_Caja, Gastos_Caja, "
            "Efectivo_Caja+Tarjeta_Caja+Cheque_Caja+Deposito_Caja+Dolar_Caja*Cambio_Dolar_Caja"
            "+Vale_Caja-Gastos_Caja, "
            "Efectivo_Real_Caja, Tarjeta_Real_Caja, Cheque_Real_Caja, Deposito_Real_Caja, "
            "Vale_Real_Caja, Dolar_Real_Caja, Dolar_Real_Caja*Cambio_Dolar_Caja, "
            "Efectivo_Real_Caja+Tarjeta_Real_Caja+Cheque_Real_Caja+Deposito_Real_Caja"
            "+Dolar_Real_Caja*Cambio_Dolar_Caja+Vale_Real_Caja, "
            "Cambio_Dolar_Caja, Corte_Realizado_Caja FROM caja"_s,
            // Only periods the copy left at the default: a run again after a stop keeps
            // the limits already set, though collections came in since.
            u"UPDATE cortecaja SET IdCobroInicial = (SELECT MAX(No)+1 FROM cobro) "
            "WHERE CorteRealizado=0 AND IdCobroInicial=0"_s,
            u"UPDATE cortecaja SET IdCobroFinal = (SELECT MAX(No) FROM cobro) "
            "WHERE CorteRealizado<>0 AND IdCobroFinal=0"_s,
            u"UPDATE cortecaja SET IdCobroInicial = 0 WHERE ISNULL(IdCobroInicial)"_s,
            u"DROP TABLE IF EXISTS caja"_s,
        });
    // The numbers are positions in the list above: 0 the setting, 1 the table, 2 the copy, 3 and 4
    // the limits, 5 the NULL cleanup, 6 the removal, 7 the version. Inserting or moving a
    // statement means adjusting them, or a condition would guard the wrong one and `caja` could be
    // dropped unchecked.
    paso[2].condicion = CajaSinCopiar;
    // Once `caja` is gone the limits were set: a run again after that leaves them.
    for (int limite : {3, 4})
        paso[limite].condicion = ExisteCaja;
    // The removal is the statement before the version statement.
    paso[paso.size() - 2].condicion = CajaCopiadaEntera;
    return paso;
}

// Adds one setting and rewrites the description of another, whose value stays as it is. The
// doubled backslashes reach MySQL as \r\n inside the string, which it stores as real line breaks.
SentenciasPaso Paso59()
{
    return Paso(
        59,
        {
            u"INSERT INTO `dato` VALUES ('CreditoEnMostrador', '1', 'Numerico (0 a 1) - Indica si "
            "el cliente VENTAS DE MOSTRADOR tendrá crédito, \\r\\n\\r\\n0 impide la venta si no se "
            "cobra el total de la nota de venta.\\r\\n1 permite la venta aun cuando no se cobra el "
            "total de la nota de venta.')"_s,
            u"UPDATE dato SET Descripcion = 'Numerico (0 a 2) - Indica si al vender se comprueban "
            "las existencias, \\r\\n\\r\\n0 permite las ventas aunque no haya existencias "
            "suficientes enviando un mensaje.\\r\\n1 comprueba las existencias actuales y "
            "restringe "
            "las ventas si no hay existencias suficientes.\\r\\n2 permite las ventas aunque no "
            "haya "
            "existencias suficientes sin aviso alguno.' WHERE dato='ComprobarExistencias'"_s,
        });
}

// Both arguments are pasted between quotes, so they must not contain a single quote. A null
// QString gives '', an empty value. Steps 60 and 62 share this, so their rows carry the same
// description.
QString DatoEmisor(const QString& dato, const QString& valor)
{
    return u"INSERT INTO `dato` VALUES ('%1', '%2', 'Texto - Dato de la empresa que expide el "
           "CFDI.')"_s.arg(dato, valor);
}

SentenciasPaso Paso60()
{
    // The two updates fill in values that are empty strings; rows with NULL do not satisfy = ''
    // and stay as they are.
    QStringList sentencias = {
        u"UPDATE producto SET T_unidad_producto = 'PIEZA' WHERE T_unidad_producto=''"_s,
        u"UPDATE producto SET Ieps_producto = '0' WHERE Ieps_producto=''"_s,
        u"CREATE TABLE `documentocfdi` ("
        "`Id` int(9) NOT NULL auto_increment, "
        "`Folio` varchar(15) default '', "
        "`Documento` varchar(15) default '', "
        "`Estado` varchar(15) default '', "
        "`ArchivoZIP` longtext, "
        "`AcuseCancelacion` longtext, "
        "PRIMARY KEY  (`Id`)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
    };
    // `PaisEmisor` starts with a value, while the other seven settings start empty.
    for (const QString& dato :
         {u"NoExteriorEmisor"_s, u"NoInteriorEmisor"_s, u"ColoniaEmisor"_s, u"LocalidadEmisor"_s,
          u"ReferenciaEmisor"_s, u"PaisEmisor"_s, u"CodigoPostalEmisor"_s, u"RegimenFiscal"_s})
        sentencias.append(DatoEmisor(dato, dato == u"PaisEmisor" ? u"Mexico"_s : QString()));
    return Paso(60, sentencias);
}

SentenciasPaso Paso63()
{
    // Positions 0 to 4 are the new columns and 5 is the change to the setting, the one statement
    // here that needs a condition.
    SentenciasPaso paso =
        Paso(63,
             {
                 u"ALTER TABLE `producto` ADD `OtorgarP2` double default '0'"_s,
                 u"ALTER TABLE `producto` ADD `OtorgarP3` double default '0'"_s,
                 u"ALTER TABLE `producto` ADD `OtorgarP4` double default '0'"_s,
                 u"ALTER TABLE `producto` ADD `DescripcionAvanzada` varchar(500) default ''"_s,
                 u"ALTER TABLE `producto` ADD `VenderFracciones` tinyint default '0'"_s,
                 u"UPDATE dato SET valor = CONCAT(valor,',DescripcionAvanzada') "
                 "WHERE dato='CamposFiltroDocumentos'"_s,
             });
    // Once: a second run of the step would list the field twice.
    paso[5].condicion = [](Conexion& conexion) {
        // FIND_IN_SET compares whole elements of a comma-separated list and returns the position,
        // or 0. A value 'A,DescripcionAvanzada' gives 2 and counts as listed, while a longer name
        // that merely begins the same way gives 0. A LIKE search would confuse the two.
        const QVariant listado = conexion.ValorEscalar(
            u"SELECT COUNT(*) FROM dato WHERE dato='CamposFiltroDocumentos' AND "
            "FIND_IN_SET('DescripcionAvanzada', valor) > 0"_s);
        // When the setting does not exist the count is also 0; the UPDATE then runs and changes no
        // row. A null answer holds the statement back.
        return !listado.isNull() && listado.toLongLong() == 0;
    };
    return paso;
}

// The stamping hosts are the installation's, so they travel as values, never in the text.
const QString descripcionServidorTimbrado =
    u"CONCAT('Texto(', ?, ') - Indica a cual servidor se conecta la computadora para consumir "
    "el timbrado.')"_s;

SentenciasPaso Paso65(const AjustesActualizacion& ajustes)
{
    // The statement has two ? marks: the setting's value, then the one inside CONCAT that becomes
    // part of the description.
    SentenciasPaso paso = Paso(65,
                               {
                                   u"INSERT INTO `dato` VALUES ('ServidorTimbrado', ?, "_s
                                       + descripcionServidorTimbrado + u")"_s,
                               });
    // Bound by position, so the order must follow the marks: the server in use, then the list of
    // servers. A list 'a,b' gives a description starting with "Texto(a,b) - ".
    paso[0].valores = {ajustes.servidorTimbrado, ajustes.servidoresTimbrado};
    return paso;
}

// Updates the row that step 65 inserted, replacing both its value and its description. If the row
// does not exist, nothing is changed.
SentenciasPaso Paso69(const AjustesActualizacion& ajustes)
{
    SentenciasPaso paso =
        Paso(69,
             {
                 u"UPDATE dato SET Valor = ?, Descripcion = "_s + descripcionServidorTimbrado
                     + u" WHERE dato='ServidorTimbrado'"_s,
             });
    // Same order as in step 65, as the mark for `Valor` stands before the one inside the
    // description.
    paso[0].valores = {ajustes.servidorTimbradoCompleto, ajustes.servidoresTimbradoCompletos};
    return paso;
}

SentenciasPaso Paso70()
{
    // Stores an SQL query as text, divided over numbered settings. Within the SQL string, ''
    // stands for one quote, so ''TRUE'' is stored as 'TRUE'. The pieces read as one query when put
    // end to end: 01 ends in a comma, 02 goes on with the columns and ends in a space, 03 starts
    // with FROM. Dropping that comma or space would break the query. The aliases ASS and BYY avoid
    // the reserved words AS and BY. The marks in square brackets are stored literally and are not
    // SQL.
    return Paso(
        70,
        {
            u"INSERT INTO `dato` VALUES ('ecommerceSQLexportacion01', 'SELECT 5 A,0 B,''TRUE'' C,"
            "Nombre_producto D,DescripcionAvanzada E,'''' F,0 G,1 H,''FALSE'' I,'''' J,'''' K,"
            "'''' L,'''' M,''TRUE'' N,''TRUE'' O,Codigo_producto P,'''' Q,C_barras_producto R,"
            "''FALSE'' S,0 T,''FALSE'' U,'''' V,''FALSE'' W,''FALSE'' X,0 Y,''TRUE'' Z,10 AA,1 AB,"
            "''FALSE'' AC,0 AD,''FALSE'' AE,'''' AF,''FALSE'' AG,100 AH,0 AI,10 AJ,''FALSE'' AK,"
            "1 AL,0 AM,''TRUE'' AN,''FALSE'' A0,''FALSE'' AP,0 AQ,0 AR,''FALSE'' ASS,0 AT,"
            "''FALSE'' AU,1 AV,''FALSE'' AW,0 AX,', 'Texto - Instruccion SQL que indica los datos "
            "a exportar para el ecommerce')"_s,
            u"INSERT INTO `dato` VALUES ('ecommerceSQLexportacion02', 'Existencias_producto AY,"
            "''FALSE'' AZ,''FALSE'' BA,Min_seguridad_producto BB,0 BC,1 BD,0 BE,''FALSE'' BF,1 BG,"
            "10000 BH,'''' BI,''FALSE'' BJ,''FALSE'' BK,''FALSE'' BL,''FALSE'' BM,'''' BN,"
            "''FALSE'' BO,P5_producto BP,P5_producto*1.20 BQ,P1_producto BR,'''' BS,'''' BT,"
            "'''' BU,''FALSE'' BV,0 BW,1000 BX,0 BYY,0 BZ,0 CA,0 CB,'''' CC,SubClase_producto CD,"
            "'''' CE,'''' CF,'''' CG,'''' CH ', 'Texto - Instruccion SQL que indica los datos a "
            "exportar para el ecommerce')"_s,
            u"INSERT INTO `dato` VALUES ('ecommerceSQLexportacion03', 'FROM producto WHERE "
            "[ConsultaFechaModificacion] AND [ConsultaSoloProductos]', 'Texto - Instruccion SQL "
            "que indica los datos a exportar para el ecommerce')"_s,
            u"INSERT INTO `dato` VALUES ('ecommerceSQLexportacion04', '', 'Texto - Instruccion SQL "
            "que indica los datos a exportar para el ecommerce')"_s,
            u"INSERT INTO `dato` VALUES ('ecommerceSQLcampos', '', 'Texto - Nombre de los campos "
            "personalizados que seran sustituidos en la instruccion SQL')"_s,
        });
}

// Rewrites the free-text payment form of the customers as a code with its name. A written value
// matches its own pattern or none, so a second run leaves it the same. Text that fits no pattern
// and is not empty stays as it was.
SentenciasPaso Paso71()
{
    // In this order: each update sees the values the ones before it wrote.
    const std::pair<QString, QString> formas[] = {
        {u"%Efectivo%"_s, u"01 Efectivo"_s},
        {u"%Cheque%"_s, u"02 Cheque Nominativo"_s},
        {u"%transfer%"_s, u"03 Transferencia Electronica de Fondos"_s},
        {u"%tarjet%"_s, u"04 Tarjeta de Credito"_s},
        {u"%monede%"_s, u"05 Monedero Electronico"_s},
        {u"%dinero%"_s, u"06 Dinero Electronico"_s},
        {u"%tarjetas digitales%"_s, u"08 Tarjetas Digitales"_s},
        {u"%vale%"_s, u"28 Vales de Despensa"_s},
        {u"%servici%"_s, u"29 Tarjeta de Servicio"_s},
        {u"%identificado%"_s, u"99 Otros"_s},
    };
    // Where the collation ignores case, 'Tarjeta' becomes '04 Tarjeta de Credito' at the fourth
    // pattern and matches none after it. 'Tarjeta de servicio' is passed over there and becomes
    // '29 Tarjeta de Servicio' at the ninth.
    QStringList sentencias;
    for (const auto& [patron, forma] : formas) {
        // The pair holds the pattern first, but the new value fills %1 and the pattern %2.
        QString sql =
            u"UPDATE cliente SET FormaPago = '%1' WHERE FormaPago LIKE '%2'"_s.arg(forma, patron);
        // Digital and service cards have codes of their own, given further on.
        if (patron == u"%tarjet%")
            sql += u" AND FormaPago NOT LIKE '%tarjetas digitales%' "
                   "AND FormaPago NOT LIKE '%servici%'"_s;
        sentencias.append(sql);
    }
    // The LIKE patterns above all require some text, so empty values need a statement of their
    // own. NULL values are not matched by = '' and stay NULL.
    sentencias.append(u"UPDATE cliente SET FormaPago = '99 Otros' WHERE FormaPago = ''"_s);
    return Paso(71, sentencias);
}

// Adds a setting that starts at 0, so credit sales need no fingerprint by its own description, and
// the table for the fingerprints. There a person is given by code and type together, with
// 'cliente' as the default type, and the print is kept as binary data in a mediumblob.
SentenciasPaso Paso72()
{
    return Paso(
        72,
        {
            u"INSERT INTO `dato` VALUES ('CreditoConHuella', '0', 'Numerico (0 a 1) - Indica si al "
            "guardar la venta a credito se necesita aprobacion mediante huella digital del "
            "cliente, \\r\\n\\r\\n0 permite la venta sin aprobacion.\\r\\n1 solicita la lectura de "
            "huella digital para permitir la venta a credito.')"_s,
            u"CREATE TABLE `huelladigital` ("
            "`Id` mediumint(9) NOT NULL auto_increment, "
            "`CodigoPersona` varchar(15) NOT NULL default '0', "
            "`TipoPersona` varchar(15) default 'cliente', "
            "`HuellaDigital` mediumblob, "
            "`NumeroHuella` smallint(6) default '0', "
            "`Mascara` smallint(6) default '0', "
            "PRIMARY KEY  (`Id`)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s,
        });
}

// Adds the setting that tells how a quantity is read from a barcode, and three character counts.
// All four start at 0, and for the first that means, in its own description, reading the code
// without looking for a quantity.
SentenciasPaso Paso73()
{
    return Paso(
        73,
        {
            u"INSERT INTO `dato` VALUES ('CantidadEnCodigoBarras', '0', 'Numerico (0 a 4) - Indica "
            "si el codigo de barras contiene cantidad o peso, \\r\\n\\r\\n0 Lee el codigo de "
            "barras "
            "sin verificar que tenga cantidad en el valor de lectura.\\r\\n1 Lee el codigo de "
            "barras "
            "y verifica que los primeros N caracteres correspondan al codigo de un "
            "articulo.\\r\\n2 "
            "Lee el codigo de barras y verifica que los ultimos N caracteres correspondan al "
            "codigo "
            "de un articulo.\\r\\n3 Lee el codigo de barras y verifica que los primeros X+Y "
            "caracteres correspondan a la cantidad.\\r\\n4 Lee el codigo de barras y verifica que "
            "los ultimos X+Y caracteres correspondan a la cantidad.\\r\\nN = "
            "NoCaracteresCodigoBarras.\\r\\nX = NoCaracteresCantidadEnteros.\\r\\nY = "
            "NoCaracteresCantidadDecimales.')"_s,
            u"INSERT INTO `dato` VALUES ('NoCaracteresCodigoBarras', '0', 'Numerico - No "
            u"caracteres "
            "fijo que establece el tamaño del valor codigo de barras de un articulo al realizar "
            "una "
            "lectura.')"_s,
            u"INSERT INTO `dato` VALUES ('NoCaracteresEnteros', '0', 'Numerico - No caracteres "
            u"fijo "
            "que establece el tamaño del valor cantidad entera de un articulo al realizar una "
            "lectura.')"_s,
            u"INSERT INTO `dato` VALUES ('NoCaracteresDecimales', '0', 'Numerico - No caracteres "
            "fijo que establece el tamaño del valor cantidad decimal de un articulo al realizar "
            "una "
            "lectura.')"_s,
        });
}

} // namespace

// Returns the statements of one step and not of those before it, so reaching version 50 from 47
// takes the lists of 48, 49 and 50 in that order. `ajustes` matters for versions 65 and 69 alone;
// the other steps ignore it.
SentenciasPaso SentenciasPasos45a74(int version, const AjustesActualizacion& ajustes)
{
    switch (version) {
    case 45: return Paso45();
    case 46: return Paso46();
    case 47:
        return Paso(47,
                    {
                        u"ALTER TABLE `documentoaux` ADD `Punto` double default '0'"_s,
                        u"ALTER TABLE `documentoaux` ADD `Puntos` double default '0'"_s,
                    });
    case 48:
        // The order counts: the first statement places `Instruccion_inicio_reporte`, and the
        // second places `Instruccion_fin_reporte` right after it.
        return Paso(
            48,
            {
                u"ALTER TABLE `reporte` CHANGE `Instruccion_inicio_reporte` "
                "`Instruccion_inicio_reporte` varchar(500) DEFAULT '' AFTER `Tabla_reporte`"_s,
                u"ALTER TABLE `reporte` CHANGE `Instruccion_fin_reporte` `Instruccion_fin_reporte` "
                "varchar(500) DEFAULT '' AFTER `Instruccion_inicio_reporte`"_s,
                u"ALTER TABLE `reporte` CHANGE `Detalle_reporte` `Detalle_reporte` varchar(500) "
                "DEFAULT '' AFTER `Orden_reporte`"_s,
            });
    case 49: return Paso49();
    case 50:
        return Paso(
            50,
            {
                u"INSERT INTO `dato` VALUES ('ImpresoraCajon', '', 'Texto - Nombre o puerto de "
                "impresora especifico para abrir el cajon (LPT1,LPT2,COM1).')"_s,
            });
    case 51: return Paso51();
    case 52:
        // AFTER sets the place of the new column; `Verificados` must already exist in the table or
        // the statement fails.
        return Paso(
            52,
            {
                u"ALTER TABLE `documentoaux` ADD `Costo` double default '0' AFTER `Verificados`"_s,
            });
    case 53: return Paso53();
    case 54: return Paso54();
    case 55:
        return Paso(
            55,
            {
                u"ALTER TABLE `documentoventa` ADD `Telefono_entrega` varchar(50) default ''"_s,
                u"ALTER TABLE `documentocompra` ADD `Telefono_entrega` varchar(50) default ''"_s,
                u"ALTER TABLE `documento` ADD `Telefono_entrega` varchar(50) default ''"_s,
            });
    case 56: return Paso56();
    case 57:
        // Empty texts become '0' first, because '' is not a number and MySQL in strict mode
        // refuses to convert it to bigint. `FolioTabla` had '' as its default since step 54, so
        // such rows are to be expected.
        return Paso(
            57,
            {
                u"UPDATE documentoaux SET FolioTabla = '0' WHERE FolioTabla = ''"_s,
                u"ALTER TABLE `documentoaux` CHANGE `FolioTabla` `FolioTabla` bigint DEFAULT '0'"_s,
            });
    case 58:
        // Wraps calculated fields in a CAST: IF(a,b,c) becomes CAST(IF(a,b,c) AS CHAR) in
        // `reporte_campo`, and AS DECIMAL in `reporte_sumatoria`. The result starts with CAST, so
        // it no longer fits LIKE 'IF%' or 'DATE_FORMAT%', and a second run does not wrap it twice.
        return Paso(
            58,
            {
                u"UPDATE reporte_campo SET Nombre_campo = CONCAT('CAST(',Nombre_campo,' AS CHAR)') "
                "WHERE Nombre_campo LIKE 'IF%' OR Nombre_campo LIKE 'DATE_FORMAT%'"_s,
                u"UPDATE reporte_sumatoria SET Nombre_campo = "
                "CONCAT('CAST(',Nombre_campo,' AS DECIMAL)') "
                "WHERE Nombre_campo LIKE 'IF%' OR Nombre_campo LIKE 'DATE_FORMAT%'"_s,
            });
    case 59: return Paso59();
    case 60: return Paso60();
    case 61:
        // The two texts differ in one capital letter. Where the collation ignores case, rows
        // already in the new form match too and are written again unchanged.
        return Paso(61,
                    {
                        u"UPDATE cliente SET FormaPago = 'No identificado' "
                        "WHERE FormaPago='No Identificado'"_s,
                    });
    // One more row of the kind step 60 adds, starting empty.
    case 62: return Paso(62, {DatoEmisor(u"LugarExpedicionEmisor"_s, QString())});
    case 63: return Paso63();
    case 64: return Paso(64, {u"ALTER TABLE `pago` ADD `IdCorteCaja` int(9) default '0'"_s});
    case 65: return Paso65(ajustes);
    case 66:
        return Paso(
            66,
            {
                u"INSERT INTO `dato` VALUES ('FormaTimbrado', '', 'Texto(vacio, Prueba) - Indica "
                u"si "
                "el timbrado será de prueba, dejalo en blanco para que timbre normalmente.')"_s,
            });
    case 67:
        // Gives products without an average cost their `P1_producto` value; a cost already
        // present, even 0, is kept because the test is for NULL.
        return Paso(
            67,
            {
                u"UPDATE producto SET Costo_Promedio_producto=P1_producto "
                "WHERE Costo_Promedio_producto IS NULL"_s,
                u"INSERT INTO `dato` VALUES ('FormaEnvio', 'Automatico', 'Texto(Automatico, "
                u"Manual) "
                "- Indica si el envio de correo electrònico al timbrar la factura será Automatico, "
                "dejalo Manual para enviar la factura posteriormente.')"_s,
            });
    case 68:
        // The setting starts at 0, which by its own description updates all five prices.
        return Paso(
            68,
            {
                u"INSERT INTO `dato` VALUES ('ActualizarSoloPrecio1', '0', 'Numerico (0 a 1) - "
                "Indica si al guardar la compra se actualiza el Precio1 o los 5 precios del "
                "articulo, \\r\\n\\r\\n0 actualiza los 5 precios del producto.\\r\\n1 actualiza "
                "solo "
                "el Precio1 y los costos promedio.')"_s,
            });
    case 69: return Paso69(ajustes);
    case 70: return Paso70();
    case 71: return Paso71();
    case 72: return Paso72();
    case 73: return Paso73();
    case 74:
        // Redefines the column as text of up to 15 characters with an empty default and moves it
        // behind `No_cheque`; the name does not change.
        return Paso(
            74,
            {
                u"ALTER TABLE `cheque` CHANGE `Cobro_cheque` `Cobro_cheque` varchar(15) DEFAULT '' "
                "AFTER `No_cheque`"_s,
            });
    // A version outside 45 to 74 gets an empty list, without even a version statement. A known
    // step always has at least that one, so an empty result means that the step is not handled
    // here.
    default: return {};
    }
}

// Collects the four stamping settings that steps 65 and 69 bind as values. The result can be
// passed unchanged for any version.
AjustesActualizacion AjustesActualizacion::DeLaInstalacion()
{
    const Instalacion instalacion;
    AjustesActualizacion ajustes;
    // These two go to step 65, the setting as first inserted.
    ajustes.servidorTimbrado = instalacion.Valor(u"ServidorTimbrado"_s);
    ajustes.servidoresTimbrado = instalacion.Valor(u"ServidoresTimbrado"_s);
    // These two go to step 69, which writes them over the values from step 65.
    ajustes.servidorTimbradoCompleto = instalacion.Valor(u"ServidorTimbradoCompleto"_s);
    ajustes.servidoresTimbradoCompletos = instalacion.Valor(u"ServidoresTimbradoCompletos"_s);
    return ajustes;
}
