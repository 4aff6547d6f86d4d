/*
 * Supplies the records that can replace one being deleted and moves the references from the old
 * code to the new. Both jobs are driven by the mode number: Lista() picks a query by it, and
 * MoverReferencias() runs one update per table and column that Referencias() gives for it.
 */
#include "options/Sustitucion.h"

#include <QHash>

#include "core/ejecutor/EjecutarConsulta.h"

using namespace Qt::StringLiterals;

namespace Sustitucion {

namespace {

// The list of a replacing mode: its code column, with the record being deleted left out.
QString ConsultaLista(int modo)
{
    switch (modo) {
    case Productos: return u"SELECT Codigo_producto FROM producto WHERE Codigo_producto<>?"_s;
    case Condiciones: return u"SELECT Codigo_cond FROM condpago WHERE Codigo_cond<>?"_s;
    case Vendedores: return u"SELECT Codigo_Vendedor FROM vendedor WHERE Codigo_Vendedor<>?"_s;
    case Rutas: return u"SELECT Nombre_ruta FROM ruta WHERE Nombre_ruta<>?"_s;
    case Usuarios: return u"SELECT Usuario FROM usuario WHERE Usuario<>?"_s;
    default: return QString();
    }
}

} // namespace

QList<EntradaSustituto> Lista(int modo, const QString& excluido)
{
    QList<EntradaSustituto> entradas;
    ConjuntoDatos filas;
    // Warehouses are rows of `dato` and ignore `excluido`. "Almacen" has 7 characters, so the text
    // from position 8 is the number: "Almacen03" gives "03".
    if (modo == Almacenes)
        filas = ConsultarDatos(
            u"SELECT Valor, SUBSTRING(Dato, 8, 17) FROM dato WHERE Dato LIKE 'Almacen%'"_s);
    else if (const QString sql = ConsultaLista(modo); !sql.isEmpty())
        filas = ConsultarDatos(sql, {excluido});
    for (; filas.Abierto() && !filas.Eof(); filas.MoverSiguiente())
        entradas.append(
            {filas.Campo(0).toString(), modo == Almacenes ? filas.Campo(1).toString() : QString()});
    return entradas;
}

// Modes without an entry, such as Productos and Almacenes, get the empty list.
const QList<ReferenciaSustituida>& Referencias(int modo)
{
    static const QHash<int, QList<ReferenciaSustituida>> referencias{
        {Condiciones,
         {{u"cliente"_s, u"CondPago"_s},
          {u"proveedor"_s, u"Cond_pago_proveedor"_s},
          {u"documento"_s, u"Condicion_Pago"_s},
          {u"documentoventa"_s, u"Condicion_Pago"_s},
          {u"documentocompra"_s, u"Condicion_Pago"_s}}},
        {Vendedores,
         {{u"cliente"_s, u"Vendedor"_s},
          {u"documento"_s, u"Vendedor_documento"_s},
          {u"documentoventa"_s, u"Vendedor_documento"_s},
          {u"documentocompra"_s, u"Vendedor_documento"_s}}},
        {Rutas, {{u"cliente"_s, u"Ruta"_s}, {u"documento"_s, u"Ruta_cliente"_s}}},
        {Usuarios,
         {{u"cortecaja"_s, u"UsuarioCorte"_s},
          {u"cobro"_s, u"Usuario_cobro"_s},
          {u"pago"_s, u"Usuario_pago"_s},
          {u"documento"_s, u"Usuario_documento"_s},
          {u"documentoventa"_s, u"Usuario_documento"_s},
          {u"documentocompra"_s, u"Usuario_documento"_s}}},
    };
    // Static because the function returns a reference, which must stay valid after the return.
    static const QList<ReferenciaSustituida> ninguna;
    const auto encontrada = referencias.constFind(modo);
    return encontrada == referencias.constEnd() ? ninguna : *encontrada;
}

// Stops at the first failure and leaves the earlier updates for the caller's transaction to undo.
// A mode with no references succeeds without running anything.
bool MoverReferencias(int modo, const QString& sustituto, const QString& viejo)
{
    for (const ReferenciaSustituida& r : Referencias(modo)) {
        // Names from the fixed table above only.
        if (!EjecutarConsulta(u"UPDATE %1 SET %2=? WHERE %2=?"_s.arg(r.tabla, r.columna),
                              {sustituto, viejo}))
            return false;
    }
    return true;
}

} // namespace Sustitucion
