#pragma once

#include <QString>
#include <QStringView>

/// True when every character of `texto` fits the company tables' character set (MariaDB's
/// utf8mb3: one to three bytes, so no emoji and no other character above U+FFFF). Such a
/// character would be stored as "?" without an error, and bound to a kept statement it has
/// brought the server down; so a value that holds one is refused before it is bound.
bool TextoAlmacenable(QStringView texto);

/// The message that refuses a value of `campo` holding such characters.
QString TextoNoAlmacenable(const QString& campo);

/// The message that refuses a value of `campo` longer than the `maximo` characters its column
/// holds.
QString TextoMuyLargo(const QString& campo, int maximo, int largo);

/// The message that refuses a value of `campo` longer than the `maximo` bytes its column holds
/// (a TEXT column: accented letters take two, other symbols up to three).
QString TextoMuyLargoEnBytes(const QString& campo, qint64 maximo, qint64 largo);

/// The message that refuses a number of `campo` its column cannot hold.
QString NumeroFueraDeRango(const QString& campo, const QString& maximo);
