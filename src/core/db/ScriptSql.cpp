/*
 * Splits an SQL script into statements and runs them one after another on a connection.
 * DividirScript walks the text once, holding the open quote character in `comilla` and the
 * statement so far in `actual`. EjecutarScript feeds it the whole file and stops at the first
 * failure; what ran before that is not undone here.
 */
#include "core/db/ScriptSql.h"

#include <QFile>

#include "core/db/Conexion.h"

using namespace Qt::StringLiterals;

QStringList DividirScript(const QString& texto)
{
    QStringList sentencias;
    QString actual;
    QChar comilla;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        const QChar siguiente = i + 1 < n ? texto[i + 1] : QChar();
        if (!comilla.isNull()) {
            actual += c;
            // A backslash takes the next character with it, so the quote in 'it\'s' does not close
            // the text. Between backticks it is an ordinary character.
            if (c == u'\\' && comilla != u'`' && i + 1 < n)
                actual += texto[++i];
            else if (c == comilla)
                comilla = QChar();
            continue;
        }
        // "--" opens a comment only before a space or the end of the text, so 5--3 stays an
        // expression.
        if (c == u'\'' || c == u'"' || c == u'`') {
            comilla = c;
            actual += c;
        } else if ((c == u'-' && siguiente == u'-' && (i + 2 >= n || texto[i + 2].isSpace()))
                   || c == u'#') {
            while (i < n && texto[i] != u'\n')
                ++i;
            actual += u'\n';
        } else if (c == u'/' && siguiente == u'*') {
            const qsizetype fin = texto.indexOf(u"*/"_s, i + 2);
            // Lands on the closing slash, which the loop then steps over; an unclosed comment
            // swallows the rest.
            i = fin < 0 ? n : fin + 1;
            actual += u' ';
        } else if (c == u';') {
            if (!actual.trimmed().isEmpty())
                sentencias.append(actual.trimmed());
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (!actual.trimmed().isEmpty())
        sentencias.append(actual.trimmed());
    return sentencias;
}

bool EjecutarScript(Conexion& conexion, const QString& archivo, ErrorBd* error)
{
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {u"HY000"_s, 0, u"No se puede leer "_s + archivo};
        return false;
    }
    for (const QString& sql : DividirScript(QString::fromUtf8(entrada.readAll()))) {
        // This connector chooses the character set itself and refuses SET NAMES.
        if (sql.startsWith(u"SET NAMES"_s, Qt::CaseInsensitive))
            continue;
        if (!conexion.Ejecutar(sql)) {
            if (error) {
                *error = conexion.UltimoError();
                error->Mensaje += u"\n"_s + sql.left(200);
            }
            return false;
        }
    }
    return true;
}
