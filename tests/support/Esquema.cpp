/*
 * Reads table layouts from information_schema so that tests can compare them. Both column
 * functions walk the one query of `ConsultarColumnas`, picking values by their position in its
 * SELECT list, so a change to that list must be matched in both.
 */
#include "support/Esquema.h"

#include <gtest/gtest.h>

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"

using namespace Qt::StringLiterals;

namespace {

// A failed query fails the test and gives null, which the callers' loops take as no columns.
std::unique_ptr<Sentencia> ConsultarColumnas(Conexion& conexion, const QString& tabla)
{
    auto consulta = conexion.Consultar(
        u"SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, COLUMN_KEY, EXTRA "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
        "ORDER BY ORDINAL_POSITION"_s,
        {tabla});
    if (!consulta)
        ADD_FAILURE() << "columns of " << tabla << ": " << conexion.UltimoError().Mensaje;
    return consulta;
}

} // namespace

QStringList NombresColumnas(Conexion& conexion, const QString& tabla)
{
    QStringList nombres;
    auto consulta = ConsultarColumnas(conexion, tabla);
    while (consulta && consulta->Siguiente())
        nombres.append(consulta->Valor(0).toString());
    return nombres;
}

std::vector<std::string> DescripcionColumnas(Conexion& conexion, const QString& tabla)
{
    std::vector<std::string> filas;
    auto consulta = ConsultarColumnas(conexion, tabla);
    while (consulta && consulta->Siguiente()) {
        // A null default would turn into empty text and look like an empty default. A key column
        // may read "id | int | NO | - | PRI | auto_increment".
        const QVariant defecto = consulta->Valor(3);
        const QString fila =
            QStringList{
                consulta->Valor(0).toString(), consulta->Valor(1).toString(),
                consulta->Valor(2).toString(), defecto.isNull() ? u"-"_s : defecto.toString(),
                consulta->Valor(4).toString(), consulta->Valor(5).toString()}
                .join(u" | "_s);
        filas.push_back(fila.toStdString());
    }
    return filas;
}

// Only the database in use is searched, so a table of the same name in another one does not count.
bool ExisteTabla(Conexion& conexion, const QString& tabla)
{
    return conexion
               .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                             "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"_s,
                             {tabla})
               .toInt()
        == 1;
}
