#include "core/estacion/EscritorLinea.h"

#include "core/Windows1252.h"

EscritorLinea& EscritorLinea::Texto(const QString& texto)
{
    return Bytes(Windows1252::Codificar(texto));
}

EscritorLinea& EscritorLinea::Bytes(const QByteArray& bytes)
{
    m_items.append('"' + bytes + '"');
    return *this;
}

EscritorLinea& EscritorLinea::Numero(quint8 numero)
{
    m_items.append(QByteArray::number(numero));
    return *this;
}

QByteArray EscritorLinea::Linea() const
{
    return m_items.join(',') + "\r\n";
}
