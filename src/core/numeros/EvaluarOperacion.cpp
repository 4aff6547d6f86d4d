/*
 * Evaluates a typed chain of operands in one pass, left to right: an operator, or the end of the
 * text, closes the operand before it, which is then applied with the operator seen earlier.
 */
#include "core/numeros/EvaluarOperacion.h"

#include <cmath>

#include <QLocale>
#include <QStringView>

namespace {

constexpr qsizetype largoMaximo = 254;

bool EsOperador(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

double Aplicar(double valor, QChar operador, double v)
{
    if (v == 0)
        return 0;
    if (operador == u'*')
        return valor == 0 ? v : valor * v;
    if (operador == u'/')
        return valor == 0 ? v : valor / v;
    if (operador == u'+')
        return valor + v;
    if (operador == u'-')
        return valor - v;
    return v;
}

} // namespace

QString EvaluarOperacion(const QString& entrada)
{
    if (entrada.size() > largoMaximo)
        return entrada;

    const QLocale regional;
    double valor = 0;
    QChar pendiente; // null until the first operator
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= entrada.size(); ++i) {
        const bool fin = i == entrada.size();
        if (!fin && !EsOperador(entrada[i]))
            continue;
        // A sign is an operator here too: "-5" or "2*-3" has an empty operand, which does not read
        // as a number, so the entry comes back as typed.
        const QStringView operando = QStringView(entrada).sliced(inicio, i - inicio).trimmed();
        bool ok = false;
        const double v = regional.toDouble(operando, &ok);
        if (!ok)
            return entrada;
        // Without precedence "100+50*2" runs 100, 150, 300; the null first operator just takes the
        // operand.
        valor = Aplicar(valor, pendiente, v);
        if (!fin)
            pendiente = entrada[i];
        inicio = i + 1;
    }
    if (valor == 0 || !std::isfinite(valor))
        return entrada;

    // The field's numeric check reads the result back, so it carries no group separators.
    QLocale salida = regional;
    salida.setNumberOptions(salida.numberOptions() | QLocale::OmitGroupSeparator);
    return salida.toString(valor, 'g', 15);
}
