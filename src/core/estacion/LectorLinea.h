#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

/// Reads the items of one line of a station file in order. The line ends at the first CR or
/// LF of the bytes given. Spaces before an item are skipped; a quoted text runs to the next
/// double quote (or the line end) and the rest up to the next comma is skipped; an unquoted
/// item runs to the next comma or the line end. An item past the line's last one reads as
/// empty (a number as 0), so a short line never takes items from the next one.
class LectorLinea
{
public:
    explicit LectorLinea(const QByteArray& linea);

    /// The next item's bytes, as stored.
    QByteArray Bytes();
    /// The next item as text, decoded from Windows-1252.
    QString Texto();
    /// The next item as an unsigned byte; 0 when it is no whole number from 0 to 255.
    quint8 Numero();

private:
    QByteArray m_linea;
    qsizetype m_posicion = 0;
};
