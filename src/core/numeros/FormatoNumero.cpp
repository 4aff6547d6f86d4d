#include "core/numeros/FormatoNumero.h"

#include <cmath>

#include <QLocale>
#include <QRegularExpression>

#include "core/modModulo.h"

using namespace Qt::StringLiterals;

QString FormatoNumero(double valor, int decimales)
{
    // Locale data can change between Qt versions; the separators are fixed here.
    QString texto = QLocale::c().toString(std::abs(valor), 'f', decimales);
    const qsizetype punto = texto.indexOf(u'.');
    const qsizetype fin = punto < 0 ? texto.size() : punto;
    for (qsizetype i = fin - 3; i > 0; i -= 3)
        texto.insert(i, u',');
    // "-0.00" never shows.
    const bool negativo = valor < 0 && std::abs(valor) >= 0.5 * std::pow(10.0, -decimales);
    return negativo ? u"-"_s + texto : texto;
}

QString FormatoMoneda(double valor)
{
    return FormatoNumero(valor, modModulo::DecMoneda);
}

QString FormatoDinero(double valor)
{
    const QString texto = FormatoNumero(valor, 2);
    return texto.startsWith(u'-') ? u"-$"_s + texto.mid(1) : u"$"_s + texto;
}

std::optional<double> LeerNumero(const QString& texto)
{
    static const QRegularExpression forma(
        uR"(^([+-]?)\$?\s*(\d{1,3}(?:,\d{3})+|\d+)?(?:\.(\d*))?$)"_s);
    const QString limpio = texto.trimmed();
    const QRegularExpressionMatch partes = forma.match(limpio);
    if (!partes.hasMatch() || (partes.captured(2).isEmpty() && partes.captured(3).isEmpty()))
        return std::nullopt;
    QString numero = partes.captured(2).remove(u',');
    if (numero.isEmpty())
        numero = u"0"_s;
    if (!partes.captured(3).isEmpty())
        numero += u'.' + partes.captured(3);
    bool ok = false;
    const double valor = QLocale::c().toDouble(numero, &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return partes.captured(1) == u"-"_s ? -valor : valor;
}

QString NumeroPlano(double valor)
{
    if (!std::isfinite(valor))
        return u"0"_s;
    // 15 significant digits first, so binary noise (49.699999999999989) goes.
    const double redondeado = QLocale::c().toDouble(QString::number(valor, 'g', 15));
    QString texto = QLocale::c().toString(redondeado, 'f', QLocale::FloatingPointShortest);
    if (texto == u"-0"_s)
        texto = u"0"_s;
    return texto;
}
