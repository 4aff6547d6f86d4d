#pragma once

#include <QByteArray>
#include <QString>

/// The scrambler of the database password stored in the connection list. Works on
/// Windows-1252 codes (0..255): mode 1 scrambles, mode 2 unscrambles, any other mode gives
/// an empty result. The result has as many bytes as `texto`; an empty `clave` gives an
/// empty result.
QByteArray Encriptar(const QByteArray& texto, int modo, const QByteArray& clave);

/// The same under the installation's password key (`Instalacion::ClaveContrasenas`).
QByteArray Encriptar(const QByteArray& texto, int modo);

/// The mode as callers write it, the text "1" or "2"; a text that is no number gives empty.
QByteArray Encriptar(const QByteArray& texto, const QString& modo);
