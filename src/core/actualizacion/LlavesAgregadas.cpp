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

// A plain key named `indice` over `columnas`, given in order between commas.
LlaveAgregada Llave(const QString& tabla, const QString& indice, const QString& columnas)
{
    const QStringList lista = columnas.split(u',');
    return {tabla, indice,
            u"ALTER TABLE `%1` ADD KEY `%2` (`%3`)"_s.arg(tabla, indice, lista.join(u"`, `"_s)),
            lista};
}

} // namespace

const std::vector<LlaveAgregada>& LlavesAgregadas()
{
    static const std::vector<LlaveAgregada> llaves = [] {
        std::vector<LlaveAgregada> lista{
            Primaria(u"agrupacion"_s),
            Primaria(u"fotocliente"_s),
            Primaria(u"fotoproducto"_s),
            Primaria(u"instruccion"_s),
            Primaria(u"lista_compra"_s),
            Primaria(u"pago"_s),
            Primaria(u"registroactividad"_s),
            Llave(u"documentoaux"_s, u"FolioTabla"_s, u"FolioTabla"_s),
            Llave(u"documentodescripcion"_s, u"FolioDocumento"_s, u"Folio,Documento"_s),
            // A typed barcode finds its product.
            Llave(u"producto"_s, u"C_barras_producto"_s, u"C_barras_producto"_s),
        };
        // A document by its type and folio (and the last of a type that is seldom or never
        // saved), by its control number, and a party's open ones.
        for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s}) {
            lista.push_back(Llave(tabla, u"NombreFolio"_s, u"Nombre_Documento,Folio_Documento"_s));
            lista.push_back(Llave(tabla, u"Control_Documento"_s, u"Control_Documento"_s));
            lista.push_back(Llave(tabla, u"SaldoCliente"_s, u"No_cliente,Saldo_Documento"_s));
        }
        // Folios searched when numbering, and a document's collections and payments.
        lista.push_back(Llave(u"cobro"_s, u"Folio_cobro"_s, u"Folio_cobro"_s));
        lista.push_back(Llave(u"cobro"_s, u"Nota_cobro"_s, u"Nota_cobro"_s));
        // A till's collections from a period's first one on: a range, not every earlier period.
        lista.push_back(Llave(u"cobro"_s, u"CajaCobro"_s, u"Caja_cobro,No"_s));
        lista.push_back(Llave(u"pago"_s, u"Folio_pago"_s, u"Folio_pago"_s));
        lista.push_back(Llave(u"pago"_s, u"Nota_pago"_s, u"Nota_pago"_s));
        // Units a document took out or brought in, a unit a sale takes by its number, and a
        // working set's units.
        for (const QString& tabla : {u"serie"_s, u"pedimento"_s}) {
            lista.push_back(Llave(tabla, u"Salida"_s, u"Folio_Salida,Documento_Salida"_s));
            lista.push_back(Llave(tabla, u"Entrada"_s, u"Folio_Entrada,Documento_Entrada"_s));
        }
        lista.push_back(Llave(u"serie"_s, u"CodigoSerie"_s, u"Codigo,Serie_Lote"_s));
        for (const QString& tabla : {u"serieaux"_s, u"pedimentoaux"_s})
            lista.push_back(Llave(tabla, u"FolioTabla"_s, u"FolioTabla"_s));
        // A till's open period.
        lista.push_back(Llave(u"cortecaja"_s, u"CajaAbierta"_s, u"NumeroCaja,CorteRealizado"_s));
        return lista;
    }();
    return llaves;
}

bool AgregarLlaves(Conexion& conexion)
{
    auto columnas = conexion.Consultar(
        u"SELECT LOWER(c.TABLE_NAME), LOWER(c.COLUMN_NAME) FROM information_schema.COLUMNS c "
        "JOIN information_schema.TABLES t ON t.TABLE_SCHEMA=c.TABLE_SCHEMA AND "
        "t.TABLE_NAME=c.TABLE_NAME WHERE c.TABLE_SCHEMA=DATABASE() AND "
        "t.TABLE_TYPE='BASE TABLE'"_s);
    if (!columnas)
        return false;
    QSet<QString> existen; // each table, and each of its columns as "table.column"
    while (columnas->Siguiente()) {
        const QString tabla = columnas->Valor(0).toString();
        existen.insert(tabla);
        existen.insert(tabla + u'.' + columnas->Valor(1).toString());
    }
    columnas.reset();
    auto indices = conexion.Consultar(
        u"SELECT DISTINCT LOWER(TABLE_NAME), INDEX_NAME FROM information_schema.STATISTICS "
        "WHERE TABLE_SCHEMA=DATABASE()"_s);
    if (!indices)
        return false;
    QSet<QString> hechos;
    while (indices->Siguiente())
        hechos.insert(indices->Valor(0).toString() + u'.' + indices->Valor(1).toString());
    indices.reset();
    for (const LlaveAgregada& llave : LlavesAgregadas()) {
        bool completa = existen.contains(llave.tabla);
        for (const QString& columna : llave.columnas)
            completa = completa && existen.contains(llave.tabla + u'.' + columna.toLower());
        if (completa && !hechos.contains(llave.tabla + u'.' + llave.indice)
            && !conexion.Ejecutar(llave.sentencia))
            return false;
    }
    return true;
}
