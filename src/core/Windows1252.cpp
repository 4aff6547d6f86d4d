/*
 * Converts text one character to one byte and back, using a table only for 0x80 to 0x9F, where the
 * code page departs from Latin-1.
 */
#include "core/Windows1252.h"

namespace {

// Unicode of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t altos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ByteDe(char16_t c)
{
    // U+0080 to U+009F are left to the table: U+0081 is there and gives 0x81, while U+0080 is not
    // and gives '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (altos[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

namespace Windows1252 {

QString Decodificar(const QByteArray& bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *destino++ = QChar(u >= 0x80 && u < 0xA0 ? altos[u - 0x80] : char16_t(u));
    }
    return texto;
}

QByteArray Codificar(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Goes by UTF-16 unit, so a character outside the BMP becomes two '?'.
    for (const QChar c : texto)
        bytes.append(ByteDe(c.unicode()));
    return bytes;
}

} // namespace Windows1252
