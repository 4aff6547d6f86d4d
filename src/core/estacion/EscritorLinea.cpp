/*
 * Collects the items of one line and remembers the first that could not be read back. Adding never
 * stops on a refusal, so the caller asks for it, usually through MensajeIlegible, before writing
 * the line.
 */
#include "core/estacion/EscritorLinea.h"

#include "core/Windows1252.h"

using namespace Qt::StringLiterals;

namespace {

bool CortaElItem(const QByteArray& bytes)
{
    return bytes.contains('"') || bytes.contains('\r') || bytes.contains('\n');
}

} // namespace

EscritorLinea& EscritorLinea::Texto(const QString& texto, const QString& campo)
{
    const QByteArray bytes = Windows1252::Codificar(texto);
    // Encoding and decoding again shows a lost character, whatever the encoder put in its place.
    if (Windows1252::Decodificar(bytes) != texto)
        Rechazar(campo, u"tiene caracteres que el archivo no puede guardar"_s);
    return Bytes(bytes, campo);
}

EscritorLinea& EscritorLinea::Bytes(const QByteArray& bytes, const QString& campo)
{
    if (CortaElItem(bytes))
        Rechazar(campo,
                 u"tiene comillas dobles o saltos de línea, que el archivo no puede "
                 "guardar"_s);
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

void EscritorLinea::Rechazar(const QString& campo, const QString& causa)
{
    // An empty m_campo means no refusal, so campo must not be empty. Texto can refuse twice for
    // one value, and its encoding cause is the one kept.
    if (!m_campo.isEmpty())
        return;
    m_campo = campo;
    m_causa = causa;
}

QString MensajeIlegible(const EscritorLinea& linea, const QString& archivo)
{
    if (linea.CampoIlegible().isEmpty())
        return {};
    return u"No se puede guardar el archivo %1: el valor de «%2» %3."_s.arg(
        archivo, linea.CampoIlegible(), linea.Causa());
}
