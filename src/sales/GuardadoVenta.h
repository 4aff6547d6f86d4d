#pragma once

#include <QString>

#include "documents/Documento.h"
#include "documents/GuardarDocumento.h"

class Conexion;

/// How a counter sale's save ended.
struct ResultadoVenta
{
    bool guardada = false;
    ResultadoGuardado resultado;
    QString mensaje; // for the cashier, when it was not saved or ended unknown
};

/// Saves a counter sale in one unit of work through the document save: the folio taken
/// again, the header with its points and tender discount, the payment, the customer, the
/// stock of `Existencias_producto` alone, the lines with their serial and customs numbers,
/// the tender's writes and the working set, together or not at all.
class GuardadoVenta
{
public:
    explicit GuardadoVenta(Conexion& conexion);

    /// `venta` is the counter sale's document model; `respuestas` the tender's answers.
    ResultadoVenta Guardar(const Documento& venta, RespuestasGuardado respuestas);
    /// `No_Documento` of the sale a save stored (empty when it cannot be read); read only
    /// for printing, so a save without it sends nothing more.
    QString NoDocumento(const ResultadoGuardado& resultado);

private:
    Conexion& m_conexion;
};
