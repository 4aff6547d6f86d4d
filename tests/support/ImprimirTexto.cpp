/*
 * Gives googletest readable text for Qt strings and variants. A variant's text goes through the
 * QString printer, so it is quoted and escaped alike, while `operator<<` writes text raw.
 */
#include "support/ImprimirTexto.h"

#include <cstdio>
#include <ostream>
#include <string>

#include <QString>
#include <QVariant>

void PrintTo(const QString& texto, std::ostream* salida)
{
    std::string escrito = "\"";
    for (const char c : texto.toStdString()) {
        switch (c) {
        case '"': escrito += "\\\""; break;
        case '\\': escrito += "\\\\"; break;
        case '\n': escrito += "\\n"; break;
        case '\r': escrito += "\\r"; break;
        case '\t': escrito += "\\t"; break;
        default:
            // Bytes of letters past ASCII stay as they are: they are the UTF-8 being shown.
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
                // Five chars hold the backslash, the x, two hex digits and the closing zero: byte
                // 27 becomes \x1B.
                char codigo[5];
                std::snprintf(codigo, sizeof codigo, "\\x%02X", static_cast<unsigned char>(c));
                escrito += codigo;
            } else {
                escrito += c;
            }
        }
    }
    *salida << escrito << '"';
}

void PrintTo(const QVariant& valor, std::ostream* salida)
{
    if (!valor.isValid()) {
        *salida << "QVariant()";
        return;
    }
    *salida << "QVariant(" << valor.typeName() << ", ";
    // Tested before the conversion, which would show a null as an empty string.
    if (valor.isNull())
        *salida << "null";
    else
        PrintTo(valor.toString(), salida);
    *salida << ')';
}

std::ostream& operator<<(std::ostream& salida, const QString& texto)
{
    return salida << texto.toStdString();
}
