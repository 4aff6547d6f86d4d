/*
 * Builds, in running order, the SQL that takes a database to schema version 44. It only returns
 * the list; the conditions attached to some statements query the database when they are called.
 * Users are rebuilt through a work table, documento is split into sale and purchase headers with
 * their balances, discount and tax flags are set, and the lines are then rebuilt and priced from
 * those flags. Later stages read columns and rows that earlier ones left, and some remove what
 * earlier ones needed, so the statements cannot be reordered freely.
 */
#include "core/actualizacion/Paso44.h"

#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

namespace {

// Table options shared by usuarioaux and the two line tables below. Those constants are joined
// with this one during static initialization, which follows the order of definition within a file,
// so this one must stay above them.
const QString tablaUsuario =
    u"ENGINE=InnoDB DEFAULT CHARSET=utf8 COMMENT='InnoDB free: 48128 kB'"_s;

// Makes one column for each name in ColumnasPermisos(), so the table follows that list. The INSERT
// that fills it names CompraCrear, VentaCrear and others by hand: renaming or dropping one of
// those in the list would break this step too.
QString CrearUsuarioAux()
{
    QString sql = u"CREATE TABLE `usuarioaux` (`Usuario` varchar(15) NOT NULL, "
                  "`Nombre` varchar(35) default NULL, `Contrasena` blob, "_s;
    // Each column brings its own trailing comma, so the PRIMARY KEY clause can follow directly,
    // even after an empty list.
    for (const QString& columna : clsPermisosUsuario::ColumnasPermisos())
        sql += u"`%1` smallint(6) default '0', "_s.arg(columna);
    return sql + u"PRIMARY KEY  (`Usuario`)) "_s + tablaUsuario;
}

// The column order is part of the contract: the copies from documento use SELECT * without a
// column list, so values land by position. It has to match documento as it stands after the ALTER
// statements of this step, with Abonado, Devolucion, Interes, Saldo and Credito following Total in
// that order. A column added here alone would make the copies fail or shift their values.
QString CrearEncabezados(const QString& tabla)
{
    // The '0000-00-00' defaults need a session whose SQL mode accepts zero dates; strict mode with
    // NO_ZERO_DATE refuses the CREATE.
    return u"CREATE TABLE `%1` ("
           "`No_Documento` mediumint(9) NOT NULL auto_increment, "
           "`Control_Documento` mediumint(9) default '0', "
           "`Folio_Documento` varchar(15) default '', "
           "`Nombre_Documento` varchar(15) default '', "
           "`Fecha_Documento` datetime default NULL, "
           "`Fecha_Interes` date default '0000-00-00', "
           "`No_cliente` varchar(20) default '', "
           "`NombreCliente` varchar(70) default '', "
           "`Condicion_Pago` varchar(15) default '', "
           "`Tipo_Moneda` varchar(10) default '', "
           "`Tipo_Cambio` double default '1', "
           "`Vendedor_documento` varchar(10) default '', "
           "`Ruta_Cliente` varchar(20) default '', "
           "`Domicilio_Entrega` varchar(70) default '', "
           "`Ciudad_Entrega` varchar(30) default '', "
           "`Estado_Entrega` varchar(20) default '', "
           "`Pais_Entrega` varchar(20) default '', "
           "`CP_Entrega` varchar(5) default '', "
           "`AlmacenDe_documento` varchar(50) default '', "
           "`AlmacenPara_documento` varchar(50) default '', "
           "`Usuario_Documento` varchar(15) default '', "
           "`Computadora_Documento` varchar(20) default '', "
           "`Estado_Documento` varchar(10) default '0', "
           "`Subtotal_Documento` double default '0', "
           "`Descuento_Documento` double default '0', "
           "`Ieps_Documento` double default '0', "
           "`Iva_Documento` double default '0', "
           "`Total_Documento` double default '0', "
           "`Abonado_Documento` double default '0', "
           "`Devolucion_Documento` double default '0', "
           "`Interes_Documento` double default '0', "
           "`Saldo_Documento` double default '0', "
           "`Credito_Documento` double default '0', "
           "`Puntos_Documento` double default '0', "
           "`Desglose_ieps` varchar(255) default '', "
           "`Desglose_iva` varchar(255) default '', "
           "`Observaciones_Documento` varchar(255) default '', "
           "PRIMARY KEY  (`No_Documento`)) "
           "ENGINE=InnoDB DEFAULT CHARSET=utf8 COMMENT='InnoDB free: 41984 kB'"_s.arg(tabla);
}

// This table is dropped and made again without copying its rows, so it comes out of the step
// empty. Its amounts are decimal(15,6), nine digits before the point and six after it, while the
// stored lines use double.
const QString crearDocumentoAux = u"CREATE TABLE `documentoaux` ("
                                  "`Numero` tinyint(4) NOT NULL auto_increment, "
                                  "`Codigo` varchar(70) NOT NULL, "
                                  "`Descripcion` varchar(70) NOT NULL default '', "
                                  "`Cantidad` decimal(15,6) default '1.000000', "
                                  "`Precio` decimal(15,6) default '0.000000', "
                                  "`Descuento` decimal(15,6) default '0.000000', "
                                  "`Importe` decimal(15,6) default '0.000000', "
                                  "`Descuentos` decimal(15,6) default '0.000000', "
                                  "`Ieps` decimal(15,6) default '0.000000', "
                                  "`Iva` decimal(15,6) default '0.000000', "
                                  "`Total` decimal(15,6) default '0.000000', "
                                  "`FechaEntrega` date default '0000-00-00', "
                                  "`Actualizados` decimal(15,6) default '0.000000', "
                                  "`Verificados` decimal(15,6) default '0.000000', "
                                  "PRIMARY KEY  (`Numero`)) "_s
    + tablaUsuario;

// The new form of documentodescripcion, built under a temporary name. Numero and Documento take
// over from No and Nombre. The copy does not fill Descuentos, Ieps and Iva, which start at 0 and
// are worked out by the UPDATE statements at the end of the step.
const QString crearLineasActual = u"CREATE TABLE `documentodescripcionactual` ("
                                  "`Numero` bigint(9) NOT NULL auto_increment, "
                                  "`Folio` varchar(15) default NULL, "
                                  "`Documento` varchar(15) default NULL, "
                                  "`Codigo` varchar(15) default NULL, "
                                  "`Descripcion` varchar(70) default '', "
                                  "`Cantidad` double default '0', "
                                  "`Precio` double default '0', "
                                  "`Descuento` double default '0', "
                                  "`Importe` double default '0', "
                                  "`Descuentos` double default '0', "
                                  "`Ieps` double default '0', "
                                  "`Iva` double default '0', "
                                  "`Total` double default '0', "
                                  "`FechaEntrega` date default '0000-00-00', "
                                  "`Actualizados` double default '0', "
                                  "`Verificados` double default '0', "
                                  "`Costo` double default '0', "
                                  "`Verificador` double default '0', "
                                  "PRIMARY KEY  (`Numero`)) "_s
    + tablaUsuario;

// Saved as text in `dato`, between single quotes, so it must not contain a single quote itself.
// The prefix c. has to be the alias of the header table in whatever query takes in these fields.
// FORMAT(...,2) yields text such as 1,234.50, not a number.
const QString camposCuentas =
    u"c.Fecha_Documento AS Fecha,c.NombreCliente AS Cliente,FORMAT(c.Total_documento,2) AS "
    "Total,FORMAT(c.Interes_Documento,2) AS Interes,FORMAT(c.Abonado_documento,2) AS "
    "Abonado,FORMAT(c.Devolucion_documento,2) AS Devolucion,FORMAT(c.Saldo_documento,2) AS "
    "Saldo"_s;

// Splits what remains of the total into a balance or a credit, never both. A total of 100 with 30
// paid and 20 returned leaves a balance of 50 and a credit of 0; with 80 paid and 40 returned the
// remainder is -20, so the balance is 0 and the credit 20. A NULL in one of the three amounts
// would make the balance NULL, which is why missing returns are set to 0 first.
const QString saldos =
    u"SET Credito_Documento=IF(Total_Documento-Abonado_Documento-Devolucion_Documento<0,"
    "-(Total_Documento-Abonado_Documento-Devolucion_Documento),0), Saldo_Documento="
    "IF(Total_Documento-Abonado_Documento-Devolucion_Documento<0,0,(Total_Documento-"
    "Abonado_Documento-Devolucion_Documento))"_s;

// An old table goes only when its copy holds as many rows: a copy given up, or one that
// found its source already changed on a second run, keeps the rows that exist nowhere else.
std::function<bool(Conexion&)> MismasFilas(const QString& original, const QString& copia)
{
    // The names are captured by value because the condition is called after this function has
    // returned.
    return [original, copia](Conexion& conexion) {
        const QVariant a = conexion.ValorEscalar(u"SELECT COUNT(*) FROM `%1`"_s.arg(original));
        const QVariant b = conexion.ValorEscalar(u"SELECT COUNT(*) FROM `%1`"_s.arg(copia));
        // COUNT(*) never yields NULL, so a null value means the count was not obtained; the answer
        // is then false and the old table stays.
        return !a.isNull() && !b.isNull() && a.toLongLong() == b.toLongLong();
    };
}

// True while `tabla` still has the baseline's `columna`: a rebuild that already replaced
// it must not create its work table again, which would stay behind empty.
std::function<bool(Conexion&)> ConColumna(const QString& tabla, const QString& columna)
{
    return [tabla, columna](Conexion& conexion) {
        // Here the names are compared as values, so they can be bound; in the COUNT statements of
        // the other conditions they are identifiers and have to be spliced in. A table has at most
        // one column of a given name, so the count is 0 or 1.
        return conexion
                   .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                 "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND "
                                 "COLUMN_NAME = ?"_s,
                                 {tabla, columna})
                   .toInt()
            == 1;
    };
}

// The copy into a header table the step created runs once: after the removals, a second
// run would find other first rows of the same control numbers and copy those too.
std::function<bool(Conexion&)> Vacia(const QString& tabla)
{
    return [tabla](Conexion& conexion) {
        const QVariant filas = conexion.ValorEscalar(u"SELECT COUNT(*) FROM `%1`"_s.arg(tabla));
        // A count that could not be read answers false: in doubt, nothing is copied.
        return !filas.isNull() && filas.toLongLong() == 0;
    };
}

} // namespace

SentenciasPaso SentenciasPaso44()
{
    // Both rebuilds, of users here and of lines further down, go in four moves: create the work
    // table, fill it, drop the original, rename the work table. The rename needs the old name to
    // be free, so when the row counts differ and the DROP is held back, the rename cannot succeed
    // and both tables remain with their rows.
    SentenciasPaso s;
    // Users.
    s << SentenciaPaso{CrearUsuarioAux(), {}, ConColumna(u"usuario"_s, u"Compras"_s)}
      << SentenciaPaso{u"INSERT INTO usuarioaux (Usuario,Nombre,Contrasena,CompraCrear,VentaCrear,"
                       "FacturaCrear,PagoCrear,CobroCrear,Configuraciones,CorteCajaCrear,"
                       "Existencias,SaldoExcedente,RangoPrecios,Costos,Reportes,CambiarPrecio,"
                       "NotaPendiente,ModificarDescuentos,NotaVencida,ModificarPermisos,"
                       "AdministrarFolios,DevolucionVencida)SELECT Usuario,Nombre,Contrasena,"
                       "Compras,Ventas,Facturacion,Pagos,Cobros,Configuraciones,Cajas,"
                       "Existencias,SaldoExcedente,RangoPrecios,Costos,Reportes,CambiarPrecio,"
                       "NotaPendiente,ModificarDescuentos,NotaVencida,ModificarPermisos,"
                       "AdministrarFolios,DevolucionVencida FROM usuario"_s}
      << SentenciaPaso{u"DROP TABLE IF EXISTS usuario"_s,
                       {},
                       MismasFilas(u"usuario"_s, u"usuarioaux"_s)}
      << SentenciaPaso{u"RENAME TABLE usuarioaux TO usuario"_s};

    // Document headers.
    s << SentenciaPaso{u"ALTER TABLE `documento` ADD `Abonado_Documento` double default '0' "
                       "AFTER `Total_Documento`"_s}
      << SentenciaPaso{u"ALTER TABLE `documento` ADD `Devolucion_Documento` double default '0' "
                       "AFTER `Abonado_Documento`"_s}
      << SentenciaPaso{u"ALTER TABLE `documento` CHANGE `Interes_Documento` `Interes_Documento` "
                       "double default '0' AFTER `Devolucion_Documento`"_s}
      << SentenciaPaso{u"ALTER TABLE `documento` ADD `Saldo_Documento` double default '0' "
                       "AFTER `Interes_Documento`"_s}
      << SentenciaPaso{u"ALTER TABLE `documento` ADD `Credito_Documento` double default '0' "
                       "AFTER `Saldo_Documento`"_s}
      << SentenciaPaso{CrearEncabezados(u"documentoventa"_s)}
      << SentenciaPaso{CrearEncabezados(u"documentocompra"_s)};
    // Once: run again after the flags were added behind `Tipo_Cambio`, it would move the
    // column in front of them and leave another column order than one run does.
    for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s})
        s << SentenciaPaso{u"ALTER TABLE `%1` CHANGE `Vendedor_Documento` `Vendedor_Documento` "
                           "varchar(40) DEFAULT '' AFTER `Tipo_Cambio`"_s.arg(tabla),
                           {},
                           [tabla](Conexion& conexion) {
                               // Once the column is varchar(40) the count is 0 and the change is
                               // not repeated. The new tables spell it Vendedor_documento, which
                               // still matches because column names compare without regard to
                               // case.
                               return conexion
                                          .ValorEscalar(
                                              u"SELECT COUNT(*) FROM information_schema.COLUMNS "
                                              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                              "AND COLUMN_NAME = 'Vendedor_Documento' AND "
                                              "COLUMN_TYPE <> 'varchar(40)'"_s,
                                              {tabla})
                                          .toInt()
                                   == 1;
                           }};
    // The first row of each control number, by lowest No_Documento: a GROUP BY alone leaves
    // the row to the server's choice.
    s << SentenciaPaso{u"INSERT INTO documentoventa SELECT d.* FROM documento AS d, "
                       "(SELECT Control_Documento, MIN(No_Documento) AS Primero FROM documento "
                       "GROUP BY Control_Documento) AS g WHERE d.No_Documento=g.Primero AND "
                       "(d.nombre_documento='venta' OR d.nombre_documento='factura')"_s,
                       {},
                       Vacia(u"documentoventa"_s)}
      << SentenciaPaso{u"INSERT INTO documentocompra SELECT * FROM documento WHERE "
                       "Nombre_Documento='compra'"_s}
      << SentenciaPaso{u"UPDATE documentoventa SET Folio_Documento=CONCAT(Folio_Documento,'.'),"
                       "Nombre_documento='venta' WHERE Nombre_Documento='factura'"_s}
      << SentenciaPaso{u"INSERT INTO `dato` VALUES ('FilasFinanzas', '100', 'Numero - Numero "
                       "maximo de filas que muestra en la lista de elementos de los cobros y "
                       "pagos.')"_s}
      << SentenciaPaso{u"INSERT INTO `dato` SELECT 'ControlDocumento', Control_Documento, "
                       "'Numero - No de control que se usará para el registro de cada "
                       "documento.' FROM documento ORDER BY Control_Documento DESC LIMIT 1"_s}
      << SentenciaPaso{u"UPDATE dato SET valor = '"_s + camposCuentas
                       + u"' WHERE dato='CamposCuentascobrar'"_s}
      << SentenciaPaso{u"UPDATE dato SET valor = '"_s + camposCuentas
                       + u"' WHERE dato='CamposCuentaspagar'"_s};

    // Balances of sale notes, then of purchases. A receivable or payable row goes only when
    // its amount reached a header of the new table, a note or purchase only when copied.
    const struct
    {
        // Header table that receives the balances.
        QString tabla;
        // Name of the account rows in documento, whose Descuento_Documento supplies the amount
        // paid.
        QString cuenta;
        // Name of the returns, whose totals are added up unless cancelled.
        QString devolucion;
        // Name of the notes themselves, which leave documento once copied.
        QString documento;
    } ciclos[] = {{u"documentoventa"_s, u"cobrar"_s, u"devolucion"_s, u"venta"_s},
                  {u"documentocompra"_s, u"pagar"_s, u"rechazo"_s, u"compra"_s}};
    // The order inside a pass matters: the paid and returned amounts are read from documento, the
    // balance is computed from both, and only then are the source rows deleted. The
    // ControlDocumento setting is inserted before these loops for the same reason, as it takes the
    // highest control number from documento while all its rows are there.
    for (const auto& c : ciclos) {
        // Control_Documento ties a note to its account row and its returns. A sale of 500 whose
        // account row carries 200, with returns of 50 and 30, gets Abonado 200, Devolucion 80 and
        // Saldo 220. Without returns the subquery gives NULL, which the third statement turns into
        // 0.
        s << SentenciaPaso{u"UPDATE %1 AS v,documento AS d SET v.Abonado_Documento="
                           "d.Descuento_Documento WHERE v.Control_Documento=d.Control_Documento "
                           "AND d.Nombre_Documento='%2'"_s.arg(c.tabla, c.cuenta)}
          << SentenciaPaso{u"UPDATE %1 AS v SET v.Devolucion_Documento=(SELECT "
                           "SUM(d.Total_Documento) FROM documento AS d WHERE v.Control_Documento="
                           "d.Control_Documento AND d.Nombre_Documento='%2' AND "
                           "d.Estado_Documento<>'Cancelado' GROUP BY d.Control_Documento)"_s.arg(
                               c.tabla, c.devolucion)}
          << SentenciaPaso{u"UPDATE %1 SET Devolucion_Documento=0 WHERE Devolucion_Documento "
                           "IS NULL"_s.arg(c.tabla)}
          << SentenciaPaso{u"UPDATE %1 "_s.arg(c.tabla) + saldos}
          << SentenciaPaso{u"DELETE FROM documento WHERE (Nombre_Documento='%1' AND No_Documento "
                           "IN (SELECT No_Documento FROM %3)) OR (Nombre_Documento='%2' AND "
                           "Control_Documento IN (SELECT Control_Documento FROM %3))"_s.arg(
                               c.documento, c.cuenta, c.tabla)};
    }

    // Discount and tax flags.
    const QStringList encabezados{u"documento"_s, u"documentoventa"_s, u"documentocompra"_s};
    // Both columns are added right after Tipo_Cambio, so the second one lands in front of the
    // first: Tipo_Cambio, Descuento_Dinero, Desglosar_Precio. This comes after the header copies
    // and is done alike on the three tables, so they keep the same column order.
    for (const QString& tabla : encabezados)
        s << SentenciaPaso{u"ALTER TABLE `%1` ADD `Desglosar_Precio` tinyint default '0' AFTER "
                           "`Tipo_Cambio`"_s.arg(tabla)}
          << SentenciaPaso{u"ALTER TABLE `%1` ADD `Descuento_Dinero` tinyint default '0' AFTER "
                           "`Tipo_Cambio`"_s.arg(tabla)};
    // A header with either tax above 0 is marked here; the tax statement further down prices only
    // the lines of marked documents.
    for (const QString& tabla : encabezados)
        s << SentenciaPaso{u"UPDATE %1 SET Desglosar_Precio=1 WHERE Ieps_Documento > 0 OR "
                           "Iva_Documento > 0"_s.arg(tabla)};
    // Tells money discounts from percentages: if the line discounts add up to exactly the header's
    // discount, they are amounts. Lines of 10 and 5 under a header discount of 15 set the flag; 10
    // and 10 under a header discount of 30 leave it at 0, and they are later taken as percentages.
    // It must run before the lines are rebuilt, because it groups by Nombre, a column the new
    // table no longer has.
    for (const QString& tabla : encabezados)
        s << SentenciaPaso{u"UPDATE %1 AS v,(SELECT Nombre,Folio,SUM(Descuento) AS Descuento "
                           "FROM documentodescripcion GROUP BY Nombre,Folio) AS d SET "
                           "v.Descuento_Dinero=1 WHERE v.Folio_Documento=d.Folio AND "
                           "v.Nombre_Documento=d.Nombre AND d.Descuento=v.Descuento_Documento "
                           "AND d.Descuento>0"_s.arg(tabla)};

    // Work table and lines.
    s << SentenciaPaso{u"DROP TABLE IF EXISTS documentoaux"_s} << SentenciaPaso{crearDocumentoAux}
      << SentenciaPaso{crearLineasActual, {}, ConColumna(u"documentodescripcion"_s, u"No"_s)}
      << SentenciaPaso{u"INSERT INTO documentodescripcionactual (Numero,Folio,Documento,Codigo,"
                       "Descripcion,Cantidad,Precio,Descuento,Importe,Total,FechaEntrega,"
                       "Actualizados,Verificados,Costo,Verificador)SELECT No,Folio,Nombre,Codigo,"
                       "Descripcion,Cantidad,Precio,Descuento,(Cantidad+Verificador)*Precio,"
                       "(Cantidad+Verificador)*Precio,FechaEntrega,Actualizados,Verificados,"
                       "Costo,Verificador FROM documentodescripcion"_s}
      << SentenciaPaso{u"DROP TABLE IF EXISTS documentodescripcion"_s,
                       {},
                       MismasFilas(u"documentodescripcion"_s, u"documentodescripcionactual"_s)}
      << SentenciaPaso{u"RENAME TABLE documentodescripcionactual TO documentodescripcion"_s};
    // From here on the join uses the new column Documento, so the rename must have happened. With
    // the flag at 1, the line discount already is an amount and is copied as it stands.
    for (const QString& tabla : encabezados)
        s << SentenciaPaso{u"UPDATE %1 AS v,documentodescripcion AS d SET d.Descuentos="
                           "d.Descuento WHERE v.Folio_Documento=d.Folio AND v.Nombre_Documento="
                           "d.Documento AND v.Descuento_Dinero=1"_s.arg(tabla)};
    // With the flag at 0 the discount is a percentage of Importe, which the copy set to
    // (Cantidad+Verificador)*Precio. For Cantidad 3, Verificador 1 and Precio 50, Importe is 200,
    // and a discount of 10 gives Descuentos 20.
    for (const QString& tabla : encabezados)
        s << SentenciaPaso{u"UPDATE %1 AS v,documentodescripcion AS d SET d.Descuentos="
                           "(d.Importe*d.Descuento)/100 WHERE v.Folio_Documento=d.Folio AND "
                           "v.Nombre_Documento=d.Documento AND v.Descuento_Dinero=0"_s.arg(tabla)};
    // Both taxes are percentages of the discounted amount, and Iva is not charged on Ieps: 200
    // less 20 at an Iva of 16 gives 28.80. Descuentos must therefore be final by now. A line whose
    // code is not in producto matches nothing and keeps both taxes at 0.
    for (const QString& tabla : encabezados)
        s << SentenciaPaso{u"UPDATE %1 AS v,documentodescripcion AS d,producto AS p SET "
                           "d.Ieps=((d.Importe-d.Descuentos)*p.Ieps_producto)/100,"
                           "d.Iva=((d.Importe-d.Descuentos)*p.Iva_producto)/100 WHERE "
                           "v.Folio_Documento=d.Folio AND v.Nombre_Documento=d.Documento AND "
                           "v.Desglosar_Precio > 0 AND d.Codigo=p.Codigo_producto"_s.arg(tabla)};
    // Replaces the provisional Total of the copy, which equalled Importe, on all lines at once,
    // including those without tax or discount. The line of the example ends at 200 - 20 + 0 +
    // 28.80 = 208.80.
    s << SentenciaPaso{u"UPDATE documentodescripcion SET Total=Importe-Descuentos+Ieps+Iva"_s};

    // Settings and products.
    s << SentenciaPaso{u"ALTER TABLE `producto` ADD `Fecha_modificacion_producto` date default "
                       "'0000-00-00' AFTER `Fecha_ultima_entrada_producto`"_s}
      << SentenciaPaso{u"UPDATE dato SET valor = 'MONTH' WHERE dato='DatoIntervaloInteres'"_s}
      << SentenciaPaso{u"UPDATE dato SET dato = 'IntervaloFotos' WHERE dato='InteravaloFotos'"_s}
      << SentenciaPaso{SentenciaVersion(44)};
    // The version statement is the last one in the list, behind all the changes it stands for; a
    // statement added to this step belongs before it.
    return s;
}
