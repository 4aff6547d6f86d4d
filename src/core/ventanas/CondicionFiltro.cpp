/*
 * Turns the texts typed over a list's columns into structured conditions, then renders them as SQL
 * with bound values and as readable text. `Construir` settles each column's operator once, from
 * its SQL type and the window's rules; the renderers only switch on that operator and walk the
 * same list, so their order agrees. `CondicionFiltro::De` keeps both renderings together.
 */
#include "core/ventanas/CondicionFiltro.h"

#include <sql.h>
#include <sqlext.h>

#include <QRegularExpression>

#include "core/db/Like.h"

using namespace Qt::StringLiterals;

namespace {

// A backtick inside the name is doubled, so a`b becomes `a``b` and stays one identifier. The copy
// is needed because `replace` edits in place.
QString Citado(const QString& campo)
{
    QString nombre = campo;
    return u"`"_s + nombre.replace(u"`"_s, u"``"_s) + u"`"_s;
}

using Op = CondicionColumna::Operador;

} // namespace

// Numbers and date-only columns reach the default and are compared by equality; only types with a
// time part get the day comparison.
TipoFiltro TipoDeFiltro(int tipoSql, const ReglasFiltro& reglas)
{
    switch (tipoSql) {
    case SQL_VARCHAR:
    case SQL_WVARCHAR: return TipoFiltro::Texto;
    case SQL_CHAR:
    case SQL_WCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return reglas.todoTextoEsTexto ? TipoFiltro::Texto : TipoFiltro::Otro;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return TipoFiltro::FechaHora;
    default: return TipoFiltro::Otro;
    }
}

// The four-digit year's place decides the reading, so at most one pattern fits: "3/4/2024" is 3
// April, "2024-3-4" is 4 March.
std::optional<QDate> LeerFecha(const QString& texto)
{
    static const QRegularExpression diaPrimero(u"^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{4})$"_s);
    static const QRegularExpression anioPrimero(u"^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"_s);
    const QString t = texto.trimmed();
    QDate fecha;
    if (const auto m = diaPrimero.match(t); m.hasMatch())
        fecha = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m = anioPrimero.match(t); m.hasMatch())
        fecha = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Covers both a text of neither form, which leaves the date null, and one like 31/02/2024 that
    // has the form but names no real day.
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

bool EsFechaCompleta(const QString& texto)
{
    // The pattern demands both leading zeros, so "1/2/2024" fails here though `LeerFecha` accepts
    // it; the calendar check then rejects 31/02/2024.
    static const QRegularExpression completa(u"^\\d{2}/\\d{2}/\\d{4}$"_s);
    const QString t = texto.trimmed();
    return completa.match(t).hasMatch() && QDate::fromString(t, u"dd/MM/yyyy"_s).isValid();
}

FiltroLista FiltroLista::Construir(const QList<Columna>& columnas, const QStringList& textos,
                                   const ReglasFiltro& reglas, const QList<CondicionColumna>& fijas)
{
    FiltroLista filtro;
    // Stops at the shorter list, so columns without a filter text get no condition.
    for (int i = 0; i < columnas.size() && i < textos.size(); ++i) {
        const QString& t = textos.at(i);
        if (t.trimmed().isEmpty())
            continue;
        CondicionColumna c;
        c.columna = i;
        c.campo = columnas.at(i).nombre;
        c.tipo = TipoDeFiltro(columnas.at(i).tipoSql, reglas);
        c.texto = t;
        c.comodines = reglas.comodinesLike;
        switch (c.tipo) {
        case TipoFiltro::Texto:
            // The order matters when both date rules are on: "05/03/2024" is compared as text,
            // while "5/3/2024" fails this test and goes on to the day comparison. A text that is
            // no date leaves `dia` empty and becomes a contains search.
            if (reglas.fechaCompletaEnTexto && EsFechaCompleta(t)) {
                // Such a column holds the day as text, which the server cannot read back as
                // a date: the text itself is compared.
                c.operador = Op::Igual;
                // Equality would count blanks typed around the date, so they are removed here.
                c.texto = t.trimmed();
            } else if (reglas.fechaEnTexto && (c.dia = LeerFecha(t)))
                c.operador = Op::MismoDia;
            else
                c.operador = Op::Contiene;
            break;
        case TipoFiltro::FechaHora:
            c.operador = Op::MismoDia;
            // An unreadable date still yields a condition, with `dia` empty: the list then shows
            // no rows instead of ignoring the cell.
            c.dia = LeerFecha(t);
            break;
        case TipoFiltro::Otro: c.operador = Op::Igual; break;
        }
        filtro.m_condiciones.append(c);
    }
    filtro.m_condiciones.append(fijas);
    return filtro;
}

// Appends to `valores` without clearing it, so values already there stay in front, matching
// markers earlier in the caller's statement. Each case must add one part and one value, or the
// later values shift to the wrong markers.
QString FiltroLista::Sql(QVariantList& valores) const
{
    QStringList partes;
    for (const CondicionColumna& c : m_condiciones) {
        const QString campo = Citado(c.campo);
        switch (c.operador) {
        case Op::Contiene:
            partes.append(campo + FormaLike);
            valores.append(PatronContiene(c.texto, c.comodines));
            break;
        case Op::MismoDia:
            // Formatting drops the time: 2024-03-05 14:30:00 becomes '2024-03-05' and equals the
            // bound day.
            partes.append(u"DATE_FORMAT("_s + campo + u", '%Y-%m-%d') = ?"_s);
            // A text that is no date binds NULL, which equals nothing.
            valores.append(c.dia ? QVariant(c.dia->toString(u"yyyy-MM-dd"_s)) : QVariant());
            break;
        case Op::Igual:
            partes.append(campo + u" = ?"_s);
            valores.append(c.texto);
            break;
        case Op::MayorQue:
            partes.append(campo + u" > ?"_s);
            valores.append(c.texto);
            break;
        }
    }
    return partes.join(u" AND "_s);
}

QString FiltroLista::Having(QVariantList& valores) const
{
    const QString condiciones = Sql(valores);
    // In MySQL, HAVING may name an alias of the select list, which WHERE may not, so computed
    // columns can be filtered too. With no conditions the keyword is left out as well.
    return condiciones.isEmpty() ? QString() : u" HAVING "_s + condiciones;
}

// Texts go in as typed, with no quoting of names or escaping, so the result is for reading and
// cannot stand in for `Sql`.
QString FiltroLista::Legible() const
{
    QStringList partes;
    for (const CondicionColumna& c : m_condiciones) {
        switch (c.operador) {
        case Op::Contiene: partes.append(c.campo + u" LIKE '%"_s + c.texto + u"%'"_s); break;
        case Op::MismoDia:
            // A text that is no date is shown as typed, although `Sql` binds NULL for it.
            partes.append(u"DATE_FORMAT("_s + c.campo + u", '%Y-%m-%d') = '"_s
                          + (c.dia ? c.dia->toString(u"yyyy-MM-dd"_s) : c.texto) + u"'"_s);
            break;
        case Op::Igual: partes.append(c.campo + u" = "_s + c.texto); break;
        case Op::MayorQue: partes.append(c.campo + u" > "_s + c.texto); break;
        }
    }
    return partes.join(u" AND "_s);
}

CondicionFiltro CondicionFiltro::De(const FiltroLista& filtro)
{
    CondicionFiltro condicion;
    // One call fills the clause and its values, which keeps markers and values in step.
    condicion.clausula = filtro.Having(condicion.valores);
    condicion.legible = filtro.Legible();
    return condicion;
}
