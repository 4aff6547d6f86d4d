/*
 * Walks one line with a cursor. Bytes cuts out an item and moves m_posicion past the comma after
 * it; Texto and Numero both go through Bytes, so a call to any of the three uses up one item and
 * callers must ask in stored order.
 */
#include "core/estacion/LectorLinea.h"

#include "core/Windows1252.h"

namespace {

qsizetype FinDeLinea(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
            return i;
    return bytes.size();
}

} // namespace

LectorLinea::LectorLinea(const QByteArray& linea)
    : m_linea(linea.left(FinDeLinea(linea)))
{ }

QByteArray LectorLinea::Bytes()
{
    const qsizetype largo = m_linea.size();
    while (m_posicion < largo && m_linea[m_posicion] == ' ')
        ++m_posicion;
    if (m_posicion >= largo)
        return {};

    QByteArray item;
    qsizetype finItem;
    if (m_linea[m_posicion] == '"') {
        const qsizetype inicio = m_posicion + 1;
        finItem = m_linea.indexOf('"', inicio);
        if (finItem < 0)
            finItem = largo;
        item = m_linea.mid(inicio, finItem - inicio);
    } else {
        finItem = m_linea.indexOf(',', m_posicion);
        if (finItem < 0)
            finItem = largo;
        item = m_linea.mid(m_posicion, finItem - m_posicion);
    }
    // Searching from the item's end keeps commas inside quotes from splitting it: in "a,b",7 the
    // closing quote is at 4, the comma at 5, and the next item starts at 6.
    const qsizetype coma = m_linea.indexOf(',', finItem);
    m_posicion = coma < 0 ? largo : coma + 1;
    return item;
}

QString LectorLinea::Texto()
{
    return Windows1252::Decodificar(Bytes());
}

quint8 LectorLinea::Numero()
{
    // Anything but a whole number that fits the byte reads as 0, like a missing item.
    bool esNumero = false;
    const uint numero = Bytes().trimmed().toUInt(&esNumero, 10);
    return esNumero && numero <= 255 ? quint8(numero) : quint8(0);
}
