#pragma once

#include <QString>

/// The values of `Estado_Documento` the program writes and tests.
namespace EstadoDocumento {

QString Cancelado();
QString Pagado();
QString Timbrado();
/// "Facturado " followed by the invoice folio.
QString Facturado(const QString& folioFactura);

/// Invoiced by exactly that folio: compared whole, so "Facturado A1" is not "Facturado A10".
bool EsFacturadoPor(const QString& estado, const QString& folioFactura);
/// Invoiced by any folio.
bool EsFacturado(const QString& estado);
/// The invoice folio of an invoiced state; empty otherwise.
QString FolioFactura(const QString& estado);
bool EsCancelado(const QString& estado);
bool EsPagado(const QString& estado);
/// Converted into a document of another type: the state is a type key.
bool EsConvertido(const QString& estado);

} // namespace EstadoDocumento

/// The statement that reads the saved lines of one header: `Documento` then `Folio` bound.
QString SentenciaLineasGuardadas();
