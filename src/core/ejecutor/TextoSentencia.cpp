/*
 * Writes a statement as readable text by putting its values where the question marks stand. One
 * left-to-right scan in TextoConValoresHasta copies the SQL in runs and asks Literal for each
 * value in turn, skipping marks inside quotes. TextoConValores sets no limit, while
 * TextoConValoresCortado stops the scan early and marks the cut.
 */
#include "core/ejecutor/TextoSentencia.h"

#include <limits>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "core/db/Decimal.h"
#include "core/db/Secreto.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype binarioVisible = 64;

QString Literal(const QVariant& valor, qsizetype maximo)
{
    // Tested before null, so a null secret also shows as '***' and not as NULL.
    if (valor.typeId() == qMetaTypeId<Secreto>())
        return u"'***'"_s;
    if (!valor.isValid() || valor.isNull())
        return u"NULL"_s;
    switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool() ? u"1"_s : u"0"_s;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::SChar: return valor.toString();
    case QMetaType::Double:
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3.
    case QMetaType::Float: return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDate: return u"'"_s + valor.toDate().toString(u"yyyy-MM-dd"_s) + u"'"_s;
    case QMetaType::QTime: return u"'"_s + valor.toTime().toString(u"HH:mm:ss"_s) + u"'"_s;
    case QMetaType::QDateTime:
        return u"'"_s + valor.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"'"_s;
    case QMetaType::QByteArray: {
        const QByteArray datos = valor.toByteArray();
        // 64 bytes still appear as 128 hex digits; 65 become "<65 bytes>".
        if (datos.size() > binarioVisible)
            return u"<%1 bytes>"_s.arg(datos.size());
        return u"0x"_s + QString::fromLatin1(datos.toHex());
    }
    default: break;
    }
    if (valor.typeId() == qMetaTypeId<Decimal>())
        return valor.value<Decimal>().digitos;
    // Cut before escaping, so the literal can come out longer than `maximo`;
    // TextoConValoresCortado makes the final cut. Backslashes go first, or those added before
    // quotes would be doubled: O'N gives O\'N.
    QString texto = valor.toString().left(maximo);
    texto.replace(u'\\', u"\\\\"_s);
    texto.replace(u'\'', u"\\'"_s);
    return u"'"_s + texto + u"'"_s;
}

// `sql` with its values written in, stopping once `maximo` characters are written.
QString TextoConValoresHasta(const QString& sql, const QVariantList& valores, qsizetype maximo)
{
    if (valores.isEmpty())
        return sql.left(maximo);
    QString texto;
    texto.reserve(qMin(maximo, sql.size() + valores.size() * 8));
    const QStringView todo(sql);
    QChar comilla; // inside a quoted text or identifier: the quote that ends it
    qsizetype siguiente = 0;
    qsizetype desde = 0; // start of the run not copied yet
    for (qsizetype i = 0; i < sql.size() && texto.size() < maximo; ++i) {
        const QChar c = sql[i];
        if (!comilla.isNull()) {
            // A backslash hides the next character, so \' does not end the text; inside backticks
            // it is an ordinary character. A doubled quote closes and reopens at once, which comes
            // to the same.
            if (c == u'\\' && comilla != u'`')
                ++i;
            else if (c == comilla)
                comilla = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            // A question mark from here to the closing quote is text and takes no value.
            comilla = c;
        } else if (c == u'?' && siguiente < valores.size()) {
            texto += todo.mid(desde, i - desde);
            texto += Literal(valores[siguiente++], maximo - texto.size());
            desde = i + 1;
        }
    }
    if (texto.size() < maximo)
        texto += todo.mid(desde);
    return texto;
}

} // namespace

QString TextoConValores(const QString& sql, const QVariantList& valores)
{
    return TextoConValoresHasta(sql, valores, std::numeric_limits<qsizetype>::max());
}

QString TextoConValoresCortado(const QString& sql, const QVariantList& valores, qsizetype maximo)
{
    // One character more than allowed tells a text that just fits from one that was cut: with 400,
    // a result of 401 or more gets the mark.
    const QString texto = TextoConValoresHasta(sql, valores, maximo + 1);
    if (texto.size() <= maximo)
        return texto;
    return texto.left(maximo) + u"… [cortado]"_s;
}
