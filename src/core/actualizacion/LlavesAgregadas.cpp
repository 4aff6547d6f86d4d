#include "core/actualizacion/LlavesAgregadas.h"

#include <QSet>

#include "core/db/Conexion.h"
#include "core/db/Sentencia.h"

using namespace Qt::StringLiterals;

namespace {

LlaveAgregada Primaria(const QString& tabla)
{
    return {tabla, u"PRIMARY"_s,
            u"ALTER TABLE `%1` ADD COLUMN `IdFila` bigint unsigned NOT NULL AUTO_INCREMENT "
            "INVISIBLE, ADD PRIMARY KEY (`IdFila`)"_s.arg(tabla)};
}

} // namespace

const std::vector<LlaveAgregada>& LlavesAgregadas()
{
    static const std::vector<LlaveAgregada> llaves{
        Primaria(u"agrupacion"_s),
        Primaria(u"fotocliente"_s),
        Primaria(u"fotoproducto"_s),
        Primaria(u"instruccion"_s),
        Primaria(u"lista_compra"_s),
        Primaria(u"pago"_s),
        Primaria(u"registroactividad"_s),
        {u"documentoaux"_s, u"FolioTabla"_s,
         u"ALTER TABLE `documentoaux` ADD KEY `FolioTabla` (`FolioTabla`)"_s},
        {u"documentodescripcion"_s, u"FolioDocumento"_s,
         u"ALTER TABLE `documentodescripcion` ADD KEY `FolioDocumento` (`Folio`, `Documento`)"_s},
    };
    return llaves;
}

bool AgregarLlaves(Conexion& conexion)
{
    auto tablas = conexion.Consultar(u"SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_TYPE='BASE TABLE'"_s);
    if (!tablas)
        return false;
    QSet<QString> existen;
    while (tablas->Siguiente())
        existen.insert(tablas->Valor(0).toString());
    tablas.reset();
    auto indices = conexion.Consultar(
        u"SELECT DISTINCT LOWER(TABLE_NAME), INDEX_NAME FROM information_schema.STATISTICS "
        "WHERE TABLE_SCHEMA=DATABASE()"_s);
    if (!indices)
        return false;
    QSet<QString> hechos;
    while (indices->Siguiente())
        hechos.insert(indices->Valor(0).toString() + u'.' + indices->Valor(1).toString());
    indices.reset();
    for (const LlaveAgregada& llave : LlavesAgregadas())
        if (existen.contains(llave.tabla) && !hechos.contains(llave.tabla + u'.' + llave.indice)
            && !conexion.Ejecutar(llave.sentencia))
            return false;
    return true;
}
