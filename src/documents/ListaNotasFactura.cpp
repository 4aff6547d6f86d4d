/*
 * Creates a station's table of sale notes, then fills and reads it. `Crear` lists the station's
 * tables, lets `SiguienteNumero` choose a number and issues the CREATE; an object built on the
 * resulting name then adds, removes and counts notes in that table. No row is held in memory: each
 * change or count is a statement on the server, built around `m_tabla`.
 */
#include "documents/ListaNotasFactura.h"

#include <QSet>

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/ListasFactura.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int ultimoNumero = 999;
// The server's native code for a table that already exists, the one failure that `Crear` answers
// with another try.
constexpr int tablaExistente = 1050;
// Enough for every copy of the program a station runs to take its turn.
constexpr int intentosCrear = 20;

// Eight characters, padding included; `Agregar` cuts off exactly this length.
const QString prefijoVenta = u"venta   "_s;

// An empty result means the query failed, which callers must keep apart from a count of 0.
std::optional<qlonglong> Contar(Conexion& conexion, const QString& sql, const QVariantList& valores)
{
    const Escalar leido = conexion.ConsultarEscalar(sql, valores);
    if (!leido.Leido())
        return std::nullopt;
    return leido.valor.toLongLong();
}

} // namespace

// Gaps are left alone until 999 is in use: 001, 002 and 005 give 6, while 001, 002 and 999 give 3.
int ListaNotasFactura::SiguienteNumero(const QStringList& existentes, const QString& equipo)
{
    QSet<int> tomados;
    int mayor = 0;
    for (const QString& nombre : existentes) {
        if (!EsListaFacturaDeEstacion(nombre, equipo))
            continue;
        const int numero = nombre.right(3).toInt();
        tomados.insert(numero);
        mayor = std::max(mayor, numero);
    }
    if (mayor < ultimoNumero)
        return mayor + 1;
    for (int numero = 1; numero <= ultimoNumero; ++numero)
        if (!tomados.contains(numero))
            return numero;
    return 0;
}

QString ListaNotasFactura::Crear(Conexion& conexion, const QString& equipo)
{
    // Each pass lists the tables again, so a number lost to another copy counts as taken the next
    // time.
    for (int intento = 0; intento < intentosCrear; ++intento) {
        QString error;
        const QStringList existentes = ListasFacturaDeEstacion(conexion, equipo, &error);
        if (!error.isEmpty())
            return {};
        const int numero = SiguienteNumero(existentes, equipo);
        if (numero == 0)
            return {};
        // Padded to three digits, 7 becoming "007", because `SiguienteNumero` reads the number
        // back from the last three characters.
        const QString nombre =
            PrefijoListasFactura(equipo) + u"%1"_s.arg(numero, 3, 10, QChar(u'0'));
        // A table name cannot be a bound value, so the finished name must pass the station's
        // pattern before it is joined to the statement.
        if (!EsListaFacturaDeEstacion(nombre, equipo))
            return {};
        // No IF NOT EXISTS: a table another copy made a moment ago must fail here, or both
        // copies would pick notes into one list.
        if (conexion.Ejecutar(u"CREATE TABLE "_s + nombre + u" LIKE foliosfactura"_s))
            return nombre;
        // Another error would most likely come back with the next number too, so only a name
        // collision goes round again.
        if (conexion.UltimoError().CodigoNativo != tablaExistente)
            return {};
    }
    return {};
}

ListaNotasFactura::ListaNotasFactura(Conexion& conexion, const QString& tabla)
    : m_conexion(conexion)
    , m_tabla(tabla)
{ }

QString ListaNotasFactura::Consulta() const
{
    return u"SELECT * FROM "_s + m_tabla + u" ORDER BY Numero DESC"_s;
}

// The prefix marks a row as a sale note and is not stored: "venta   1120" is saved as folio
// "1120", the form `Lineas` compares.
bool ListaNotasFactura::Agregar(qlonglong numero, const QString& folioLista)
{
    if (!folioLista.startsWith(prefijoVenta))
        return false;
    ConjuntoDatos rs;
    // A listed note is refused by the key, silently.
    return EjecutarConsulta(m_conexion, rs,
                            u"INSERT INTO "_s + m_tabla + u" (Numero, Folio) VALUES (?, ?)"_s,
                            {numero, folioLista.mid(prefijoVenta.size())});
}

ListaNotasFactura::Intervalo ListaNotasFactura::AgregarIntervalo(const QString& texto,
                                                                 QString* ambiguo)
{
    const QString t = texto.trimmed();
    const qsizetype primerGuion = t.indexOf(u'-');
    const QString primero = primerGuion < 0 ? t : t.left(primerGuion);
    // A single folio serves as both bounds. With several hyphens only the outer pieces count:
    // "1120-1130-1140" runs from 1120 to 1140.
    const QString ultimo = primerGuion < 0 ? t : t.mid(t.lastIndexOf(u'-') + 1);
    // A folio of several notes would make the bounds' subqueries fail; it is named instead.
    for (const QString& folio : {primero, ultimo}) {
        const std::optional<qlonglong> notas = Contar(
            m_conexion, u"SELECT COUNT(*) FROM documentoventa WHERE Folio_Documento=?"_s, {folio});
        if (!notas)
            return Intervalo::Fallo;
        // A count of 0 passes: the subquery then yields NULL, BETWEEN matches no row, and the
        // result is `Hecho` with nothing added.
        if (*notas > 1) {
            if (ambiguo)
                *ambiguo = folio;
            return Intervalo::Ambiguo;
        }
    }
    ConjuntoDatos rs;
    // The bounds are the keys of the two notes, not their folios, so a first note with the higher
    // key selects nothing. The state condition applies to the notes added; the subqueries find a
    // bound whatever its state.
    const bool bien = EjecutarConsulta(
        m_conexion, rs,
        u"INSERT INTO "_s + m_tabla
            + u" (Numero, Folio) SELECT No_Documento, Folio_Documento FROM documentoventa "
              "WHERE Estado_Documento='' AND No_Documento BETWEEN (SELECT No_Documento FROM "
              "documentoventa WHERE Folio_Documento=?) AND (SELECT No_Documento FROM "
              "documentoventa WHERE Folio_Documento=?)"_s,
        {primero, ultimo});
    return bien ? Intervalo::Hecho : Intervalo::Fallo;
}

bool ListaNotasFactura::Quitar(qlonglong numero)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(m_conexion, rs, u"DELETE FROM "_s + m_tabla + u" WHERE Numero=?"_s,
                            {numero});
}

// Lines are matched by folio, not by `Numero`; an empty list counts 0, and a failed query gives no
// value.
std::optional<qlonglong> ListaNotasFactura::Lineas()
{
    return Contar(m_conexion,
                  u"SELECT COUNT(*) FROM documentodescripcion WHERE Documento='venta' AND Folio "
                  "IN (SELECT Folio FROM "_s
                      + m_tabla + u')',
                  {});
}
