#include "core/folios/TablaNumeracion.h"

#include "core/db/Conexion.h"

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
