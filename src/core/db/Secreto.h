#pragma once

#include <QMetaType>
#include <QVariant>

/// A parameter whose value must never be shown: bound like `valor`, written as '***' in
/// audit rows, retry questions and logs. Passwords and the installation key travel so.
struct Secreto
{
    QVariant valor;
};

Q_DECLARE_METATYPE(Secreto)

inline QVariant ValorSecreto(const QVariant& valor)
{
    return QVariant::fromValue(Secreto{valor});
}
