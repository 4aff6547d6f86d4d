#include "core/db/ListaColumnas.h"

using namespace Qt::StringLiterals;

namespace {

bool EsDePalabra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Words that would make the list more than a select list: a subquery anywhere, and outside
// parentheses the clauses that follow a select list. Inside parentheses FROM and FOR belong
// to functions (EXTRACT(YEAR FROM x), SUBSTRING(x FROM 1 FOR 3)).
bool PalabraProhibida(QStringView palabra, int profundidad)
{
    if (palabra.compare(u"SELECT", Qt::CaseInsensitive) == 0)
        return true;
    if (profundidad > 0)
        return false;
    for (const char16_t* clausula :
         {u"FROM", u"INTO", u"UNION", u"WHERE", u"GROUP", u"HAVING", u"ORDER", u"LIMIT", u"OFFSET",
          u"FOR", u"LOCK", u"WINDOW", u"PROCEDURE", u"INTERSECT", u"EXCEPT", u"RETURNING"})
        if (palabra.compare(QStringView(clausula), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Where the quoted text opened at `i` closes (a doubled quote stands for itself); -1 when it
// stays open. In a string a backslash escapes the next character; in a quoted name it is
// refused (-1), since readers differ on it.
qsizetype Cierre(QStringView texto, qsizetype i)
{
    const QChar comilla = texto[i];
    const bool nombre = comilla == u'`';
    for (qsizetype j = i + 1; j < texto.size(); ++j) {
        if (texto[j] == u'\\') {
            if (nombre)
                return -1;
            ++j;
        } else if (texto[j] == comilla) {
            if (j + 1 >= texto.size() || texto[j + 1] != comilla)
                return j;
            ++j;
        }
    }
    return -1;
}

} // namespace

std::optional<QStringList> ElementosListaColumnas(QStringView texto)
{
    // Refused wherever they stand, even quoted: the connector splits statements and finds
    // markers with a reading of its own, which must never disagree with this one.
    if (texto.contains(u';') || texto.contains(u'?'))
        return std::nullopt;
    QStringList elementos;
    qsizetype inicio = 0;
    int profundidad = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        const QChar siguiente = i + 1 < n ? texto[i + 1] : QChar();
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = Cierre(texto, i);
            if (i < 0)
                return std::nullopt;
        } else if (c == u'#' || (c == u'-' && siguiente == u'-') || (c == u'/' && siguiente == u'*')
                   || (c == u'*' && siguiente == u'/') || c == u'{' || c == u'}') {
            return std::nullopt;
        } else if (c == u'(') {
            ++profundidad;
        } else if (c == u')') {
            if (--profundidad < 0)
                return std::nullopt;
        } else if (c == u',' && profundidad == 0) {
            elementos.append(texto.sliced(inicio, i - inicio).trimmed().toString());
            inicio = i + 1;
        } else if (EsDePalabra(c)) {
            qsizetype j = i;
            while (j < n && EsDePalabra(texto[j]))
                ++j;
            if (PalabraProhibida(texto.sliced(i, j - i), profundidad))
                return std::nullopt;
            i = j - 1;
        }
    }
    if (profundidad != 0)
        return std::nullopt;
    elementos.append(texto.sliced(inicio).trimmed().toString());
    return elementos;
}

bool EsListaColumnas(QStringView texto)
{
    const std::optional<QStringList> elementos = ElementosListaColumnas(texto);
    if (!elementos)
        return false;
    for (const QString& elemento : *elementos)
        if (elemento.isEmpty())
            return false;
    return true;
}

QString TextoAjusteSinListaColumnas(const QString& clave, const QString& deQue,
                                    const QString& consecuencia)
{
    return u"El valor de la configuración ''%1'' no es una lista de columnas de %2 separadas por "
           "coma; %3."_s.arg(clave, deQue, consecuencia);
}
