#include "core/numeros/ImporteConLetra.h"

#include <cmath>

#include <QStringView>

using namespace Qt::StringLiterals;

namespace {

constexpr double limite = 999999999999999.0;

// Index = digit. "uno " only in the units place of the whole amount; other groups say "un ".
constexpr QStringView unidades[10] = {u"",       u"uno ",  u"dos ",   u"tres ", u"cuatro ",
                                      u"cinco ", u"seis ", u"siete ", u"ocho ", u"nueve "};
// Tens digit with units digit 0, and with units 1 to 9 (the units word follows directly).
constexpr QStringView decenas[10] = {u"",          u"diez ",      u"veinte ",  u"treinta ",
                                     u"cuarenta ", u"cincuenta ", u"sesenta ", u"setenta ",
                                     u"ochenta ",  u"noventa "};
constexpr QStringView decenasY[10] = {
    u"",           u"dieci",      u"veinti",     u"treinta y ", u"cuarenta y ", u"cincuenta y ",
    u"sesenta y ", u"setenta y ", u"ochenta y ", u"noventa y "};
// 11 to 15, whose units digit is not spelled.
constexpr QStringView onceAQuince[6] = {u"",       u"once ",    u"doce ",
                                        u"trece ", u"catorce ", u"quince "};
constexpr QStringView centenas[10] = {u"",
                                      u"ciento ",
                                      u"doscientos ",
                                      u"trescientos ",
                                      u"cuatrocientos ",
                                      u"quinientos ",
                                      u"seiscientos ",
                                      u"setecientos ",
                                      u"ochocientos ",
                                      u"novecientos "};
// Index = group: units, thousands, millions, thousands of millions, billions.
constexpr QStringView grupoUno[5] = {u"", u"mil ", u"millón ", u"millardo ", u"billón "};
constexpr QStringView grupoVarios[5] = {u"", u"mil ", u"millones ", u"millardos ", u"billones "};

bool SoloDigitos(QStringView texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// `digitos`: at most 15 digits, no leading zero; empty for an amount below one peso.
QString Palabras(QStringView digitos)
{
    const auto digito = [&](qsizetype i) { return digitos[i].unicode() - u'0'; };
    const qsizetype n = digitos.size();
    QString palabras;
    for (qsizetype i = 0; i < n; ++i) {
        const int lugar = int(n - i); // counted from the right, units place 1
        const int d = digito(i);
        if (lugar % 3 == 0) {
            palabras += d == 1 && digito(i + 1) == 0 && digito(i + 2) == 0 ? u"cien " : centenas[d];
        } else if (lugar % 3 == 2) {
            const int u = digito(i + 1);
            if (d == 1 && u >= 1 && u <= 5)
                palabras += onceAQuince[u];
            else
                palabras += u == 0 ? decenas[d] : decenasY[d];
        } else {
            const int decena = i > 0 ? digito(i - 1) : 0;
            if (decena != 1 || d > 5)
                palabras += d == 1 && lugar > 1 ? u"un " : unidades[d];
            if (lugar > 1) {
                int grupo = 0;
                for (qsizetype j = qMax<qsizetype>(0, i - 2); j <= i; ++j)
                    grupo = grupo * 10 + digito(j);
                if (grupo != 0)
                    palabras += grupo == 1 ? grupoUno[lugar / 3] : grupoVarios[lugar / 3];
            }
        }
    }
    return palabras;
}

} // namespace

QString ImporteConLetra(const QString& importe)
{
    const QString cero = u"Monto es igual a cero."_s.toUpper();
    const QString error = u"Error en el dato introducido"_s.toUpper();

    QStringView texto(importe);
    bool negativo = false;
    if (texto.startsWith(u'-')) {
        negativo = true;
        texto = texto.sliced(1);
    } else if (texto.startsWith(u'(')) {
        negativo = true;
        texto = texto.sliced(1);
        if (texto.endsWith(u')'))
            texto.chop(1);
    }

    qsizetype corte = -1;
    for (qsizetype i = 0; i < texto.size() && corte < 0; ++i)
        if (texto[i] == u'.' || texto[i] == u',')
            corte = i;
    QStringView entero = corte < 0 ? texto : texto.first(corte);
    QString decimales;
    if (corte >= 0)
        for (const QChar c : texto.sliced(corte + 1))
            if (c != u'.' && c != u',')
                decimales += c;

    if (!SoloDigitos(entero) || !SoloDigitos(decimales)) {
        // Not an amount callers pass. An exponent form is still held to the range; anything
        // else reads as no amount, never as words made from stray characters.
        bool ok = false;
        const QString numero =
            decimales.isEmpty() ? entero.toString() : entero.toString() + u'.' + decimales;
        const double valor = numero.toDouble(&ok);
        return ok && std::abs(valor) > limite ? error : cero;
    }

    while (entero.startsWith(u'0'))
        entero = entero.sliced(1);
    // Sixteen digits are past the limit already, and might not read as a double.
    if (entero.size() > 15)
        return error;
    const QString numero = (entero.isEmpty() ? u"0"_s : entero.toString())
        + (decimales.isEmpty() ? QString() : u'.' + decimales);
    const double valor = numero.toDouble();
    if (valor > limite)
        return error;
    if (valor == 0)
        return cero;

    QString centavos = decimales;
    if (centavos.isEmpty())
        centavos = u"00"_s;
    else if (centavos.size() == 1)
        centavos += u'0';
    const QString resultado = (negativo ? u"Menos "_s : QString()) + Palabras(entero) + u"pesos "_s
        + centavos + u"/100"_s + u" m.n."_s;
    return resultado.toUpper();
}
