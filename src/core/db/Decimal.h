#pragma once

#include <optional>

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

/// An exact decimal value bound as its digits, so no digit is lost through a double.
/// DECIMAL columns read back as Decimal; QVariant converts it to QString, double and integers.
struct Decimal
{
    QString digitos; // "-1234.5600"

    /// A plain decimal number: an optional sign, digits, and optionally a point and digits.
    /// Anything else ("12,50", "abc", "", "1e3", " 1") gives nothing.
    static std::optional<Decimal> DeTexto(QStringView texto);

    /// Whether `digitos` is a plain decimal number; an invalid one is never bound.
    bool Valido() const;

    /// `digitos` in a QVariant that converts to QString, double, int and qlonglong.
    static QVariant Variante(const QString& digitos);

    bool operator==(const Decimal&) const = default;
};

Q_DECLARE_METATYPE(Decimal)
