#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

/// Builds one line of a station file: items separated by commas, texts between double
/// quotes without escaping, numbers as bare digits, ended by CR LF.
class EscritorLinea
{
public:
    /// A text, encoded to Windows-1252.
    EscritorLinea& Texto(const QString& texto);
    /// A text given as its stored bytes, written as they are.
    EscritorLinea& Bytes(const QByteArray& bytes);
    EscritorLinea& Numero(quint8 numero);

    QByteArray Linea() const;

private:
    QByteArrayList m_items;
};
