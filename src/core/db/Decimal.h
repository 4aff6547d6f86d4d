#pragma once

#include <QMetaType>
#include <QString>

/// An exact decimal value bound as its digits, so no digit is lost through a double.
/// DECIMAL columns are read back as QString with all their digits.
struct Decimal
{
    QString digitos;    // "-1234.5600"
};

Q_DECLARE_METATYPE(Decimal)
