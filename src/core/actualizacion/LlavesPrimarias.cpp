/*
 * Finds the base tables of the current database that have no primary key, keeps those on a fixed
 * list and alters them one by one. Since the query looks at the present state, a table that
 * already got its key is not found again, and a run that stopped halfway can be repeated.
 */
#include "core/actualizacion/LlavesPrimarias.h"

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"

using namespace Qt::StringLiterals;

const QStringList& TablasSinLlave()
{
    static const QStringList tablas{u"agrupacion"_s,       u"fotocliente"_s,  u"fotoproducto"_s,
                                    u"instruccion"_s,      u"lista_compra"_s, u"pago"_s,
                                    u"registroactividad"_s};
    return tablas;
}

QString SentenciaLlavePrimaria(const QString& tabla)
{
    return u"ALTER TABLE `%1` ADD COLUMN `IdFila` bigint unsigned NOT NULL AUTO_INCREMENT "
           "INVISIBLE, ADD PRIMARY KEY (`IdFila`)"_s.arg(tabla);
}

bool AgregarLlavesPrimarias(Conexion& conexion)
{
    auto faltan = conexion.Consultar(
        u"SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE "
        "t.TABLE_SCHEMA=DATABASE() AND t.TABLE_TYPE='BASE TABLE' AND NOT EXISTS (SELECT 1 FROM "
        "information_schema.TABLE_CONSTRAINTS k WHERE k.TABLE_SCHEMA=t.TABLE_SCHEMA AND "
        "k.TABLE_NAME=t.TABLE_NAME AND k.CONSTRAINT_TYPE='PRIMARY KEY')"_s);
    if (!faltan)
        return false;
    QStringList tablas;
    while (faltan->Siguiente()) {
        // Names come back in the server's letter case; only the known ones are touched.
        const QString tabla = faltan->Valor(0).toString().toLower();
        // The list is in lower case, hence the toLower() above.
        if (TablasSinLlave().contains(tabla))
            tablas.append(tabla);
    }
    // The result is released before the ALTER statements use the same connection.
    faltan.reset();
    for (const QString& tabla : tablas)
        if (!conexion.Ejecutar(SentenciaLlavePrimaria(tabla)))
            return false;
    return true;
}
