#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

/// Builds one line of a station file: items separated by commas, texts between double
/// quotes without escaping, numbers as bare digits, ended by CR LF. A text the reader would
/// not give back as written (a double quote, CR or LF in it, or a character Windows-1252
/// lacks) is noted with its field's name: the first such field is `CampoIlegible`, and the
/// caller must not write the line.
class EscritorLinea
{
public:
    /// A text, encoded to Windows-1252; `campo` names it in a refusal.
    EscritorLinea& Texto(const QString& texto, const QString& campo);
    /// A text given as its stored bytes, written as they are.
    EscritorLinea& Bytes(const QByteArray& bytes, const QString& campo);
    EscritorLinea& Numero(quint8 numero);

    QByteArray Linea() const;

    /// Empty when every item reads back as written.
    QString CampoIlegible() const { return m_campo; }
    /// Why `CampoIlegible` does not read back, in Spanish.
    QString Causa() const { return m_causa; }

    /// `causa` for `campo`, as the first refusal of this line (later ones are not kept).
    void Rechazar(const QString& campo, const QString& causa);

private:
    QByteArrayList m_items;
    QString m_campo;
    QString m_causa;
};

/// The message that refuses to write `archivo` because of the first unreadable item of
/// `linea`; empty when there is none.
QString MensajeIlegible(const EscritorLinea& linea, const QString& archivo);
