/*
 * Checks text against a strict decimal grammar and wraps digits in a type that QVariant can carry.
 * Both factories register the converters before handing out a value, since QVariant converts a
 * custom type only through them.
 */
#include "core/db/Decimal.h"

namespace {

bool EsDecimal(QStringView texto)
{
    qsizetype i = 0;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        ++i;
    const qsizetype enteros = i;
    while (i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9')
        ++i;
    if (i == enteros)
        return false;
    if (i == texto.size())
        return true;
    if (texto[i] != u'.')
        return false;
    const qsizetype decimales = ++i;
    while (i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9')
        ++i;
    // `decimales` is where the fraction starts, so "5." fails for having no digit after the point
    // and "1.5x" for what is left over.
    return i > decimales && i == texto.size();
}

// QVariant reads a Decimal as text and numbers, as callers read the other columns.
bool RegistrarConvertidores()
{
    QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.digitos; });
    QMetaType::registerConverter<Decimal, double>(
        [](const Decimal& d) { return d.digitos.toDouble(); });
    // Drops the fraction without rounding: "-12.90" gives -12. With no point `indexOf` gives -1,
    // and `left(-1)` keeps the whole text.
    QMetaType::registerConverter<Decimal, qlonglong>([](const Decimal& d) {
        return qlonglong(d.digitos.left(d.digitos.indexOf(u'.')).toLongLong());
    });
    QMetaType::registerConverter<Decimal, int>(
        [](const Decimal& d) { return int(d.digitos.left(d.digitos.indexOf(u'.')).toInt()); });
    return true;
}

void Registrar()
{
    // The static local makes the registration run once, even with several threads calling.
    static const bool hecho = RegistrarConvertidores();
    (void)hecho;
}

} // namespace

std::optional<Decimal> Decimal::DeTexto(QStringView texto)
{
    if (!EsDecimal(texto))
        return std::nullopt;
    Registrar();
    return Decimal{texto.toString()};
}

bool Decimal::Valido() const
{
    return EsDecimal(digitos);
}

QVariant Decimal::Variante(const QString& digitos)
{
    Registrar();
    return QVariant::fromValue(Decimal{digitos});
}
