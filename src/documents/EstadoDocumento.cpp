/*
 * Writes and reads the state text of a document, keeping each wording in one place so that the
 * code storing a state and the code testing it agree. Comparisons are exact, including case.
 */
#include "documents/EstadoDocumento.h"

#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {
// The trailing space belongs to the prefix: "Facturado" alone is not an invoiced state.
const QString prefijoFacturado = u"Facturado "_s;
}

namespace EstadoDocumento {

QString Cancelado()
{
    return u"Cancelado"_s;
}

QString Pagado()
{
    return u"Pagado"_s;
}

QString Timbrado()
{
    return u"Timbrado"_s;
}

QString Facturado(const QString& folioFactura)
{
    return prefijoFacturado + folioFactura;
}

bool EsFacturadoPor(const QString& estado, const QString& folioFactura)
{
    return estado == Facturado(folioFactura);
}

bool EsFacturado(const QString& estado)
{
    return estado.startsWith(prefijoFacturado);
}

// "Facturado A15" gives "A15"; other states give an empty text.
QString FolioFactura(const QString& estado)
{
    return EsFacturado(estado) ? estado.mid(prefijoFacturado.size()) : QString();
}

bool EsCancelado(const QString& estado)
{
    return estado == Cancelado();
}

bool EsPagado(const QString& estado)
{
    return estado == Pagado();
}

// Here the state is itself a type key, and only types with `enCaja` set count.
bool EsConvertido(const QString& estado)
{
    const TipoDocumento* tipo = BuscarTipoDocumento(estado);
    return tipo != nullptr && tipo->enCaja;
}

} // namespace EstadoDocumento

// The caller binds the type first and the folio second.
QString SentenciaLineasGuardadas()
{
    return u"SELECT * FROM documentodescripcion WHERE Documento=? AND Folio=?"_s;
}
