#include "core/folios/TablaNumeracion.h"

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

QString SentenciaTablaNumeracion()
{
    // `Usos` changes on every use: a write that changes nothing would not conflict between
    // the nodes of a cluster, and the lock must.
    return u"CREATE TABLE IF NOT EXISTS numeracion ("
           "Clase varchar(80) NOT NULL, "
           "Usos bigint unsigned NOT NULL default '0', "
           "PRIMARY KEY (Clase)) ENGINE=InnoDB DEFAULT CHARSET=utf8"_s;
}

bool CrearTablaNumeracion(Conexion& conexion)
{
    return conexion.Ejecutar(SentenciaTablaNumeracion());
}

bool BloquearNumeracion(Conexion& conexion, const QString& clase)
{
    // When another station added the row meanwhile, nothing is inserted and the update
    // takes that row.
    for (int intento = 0; intento < 2; ++intento) {
        ConjuntoDatos rs;
        if (!EjecutarConsulta(conexion, rs, u"UPDATE numeracion SET Usos=Usos+1 WHERE Clase=?"_s,
                              {clase}))
            return false;
        if (rs.FilasAfectadas() == 1)
            return true;
        if (!EjecutarConsulta(conexion, rs,
                              u"INSERT IGNORE INTO numeracion (Clase, Usos) VALUES (?, 1)"_s,
                              {clase}))
            return false;
        if (rs.FilasAfectadas() == 1)
            return true;
    }
    return false;
}
