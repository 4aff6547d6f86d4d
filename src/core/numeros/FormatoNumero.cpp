/*
 * Writes numbers as text and reads them back with a fixed point and comma. Rounding works on
 * decimal digits held as text, not on the binary double: `Redondeado` returns unsigned digits, and
 * its callers add the sign, the groups or the trimming. `Redondear` goes through text and back, so
 * it depends on `LeerNumero` accepting what `FormatoNumero` writes.
 */
#include "core/numeros/FormatoNumero.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QRegularExpression>

#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// `valor` rounded to `decimales` places as written in decimal, in its shortest form, so 1.005
// rounds as the 1.005 the user typed rather than as the 1.00499999999999989 stored. Gives the
// digits of the absolute value ("1234.50"), no sign, no groups.
QString Redondeado(double valor, int decimales, bool mitadAlPar)
{
    const QString corto =
        QLocale::c().toString(std::abs(valor), 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = corto.indexOf(u'.');
    const QString entero = punto < 0 ? corto : corto.left(punto);
    const QString fraccion = punto < 0 ? QString() : corto.mid(punto + 1);
    // No digit is dropped in this case, so nothing rounds: 1234.5 with 2 places only gains a zero.
    if (fraccion.size() <= decimales) {
        const QString ceros(decimales - fraccion.size(), u'0');
        return decimales == 0 ? entero : entero + u'.' + fraccion + ceros;
    }
    // The kept digits lose their point so that a carry can cross it: 9.996 with 2 places becomes
    // "999", carries to "1000" and gets its point back as "10.00".
    QString digitos = entero + fraccion.left(decimales);
    const QStringView resto = QStringView(fraccion).sliced(decimales);
    bool subir = resto[0] > u'5';
    if (resto[0] == u'5') {
        const QStringView despues = resto.sliced(1);
        const bool masQueMitad =
            std::any_of(despues.begin(), despues.end(), [](QChar c) { return c != u'0'; });
        const bool ultimoImpar = (digitos.back().unicode() - u'0') % 2 == 1;
        // On an exact half under half to even, the last kept digit decides: 1.125 stays at 1.12,
        // while 1.135 goes to 1.14. A nonzero digit further on, as in 1.1251, rounds up in either
        // mode.
        subir = !mitadAlPar || masQueMitad || ultimoImpar;
    }
    if (subir) {
        qsizetype i = digitos.size() - 1;
        for (; i >= 0 && digitos[i] == u'9'; --i)
            digitos[i] = u'0';
        if (i < 0)
            digitos.prepend(u'1');
        else
            digitos[i] = QChar(digitos[i].unicode() + 1);
    }
    if (decimales == 0)
        return digitos;
    return digitos.left(digitos.size() - decimales) + u'.' + digitos.right(decimales);
}

bool SoloCeros(const QString& digitos)
{
    for (QChar c : digitos)
        if (c != u'0' && c != u'.')
            return false;
    return true;
}

} // namespace

QString FormatoNumero(double valor, int decimales)
{
    if (!std::isfinite(valor))
        return QLocale::c().toString(valor, 'f', decimales);
    QString texto = Redondeado(valor, decimales, false);
    // "-0.00" never shows.
    const bool negativo = valor < 0 && !SoloCeros(texto);
    // Locale data can change between Qt versions; the separators are fixed here.
    const qsizetype punto = texto.indexOf(u'.');
    const qsizetype fin = punto < 0 ? texto.size() : punto;
    // Working from the right keeps the positions still to come valid, and stopping above 0 keeps a
    // comma from leading "123".
    for (qsizetype i = fin - 3; i > 0; i -= 3)
        texto.insert(i, u',');
    return negativo ? u"-"_s + texto : texto;
}

double Redondear(double valor, int decimales)
{
    // An infinity or NaN formats to letters, which `LeerNumero` refuses, so it gives 0.
    return LeerNumero(FormatoNumero(valor, decimales)).value_or(0);
}

QString FormatoDerivado(double valor, int decimales)
{
    if (!std::isfinite(valor))
        return u"0"_s;
    QString texto = Redondeado(valor, decimales, true);
    // Zeros are trimmed only behind a point: "50.00" shrinks to "50", but a "50" made with no
    // decimals keeps its zero.
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    return valor < 0 && !SoloCeros(texto) ? u"-"_s + texto : texto;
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
    // Both digit groups are optional in the pattern, so a bare "-", "$" or "." matches it and is
    // turned away here; ".5" and "5." pass.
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
