#pragma once

#include <memory>

#include <QString>

#include "documents/Documento.h"
#include "documents/GuardarDocumento.h"

class Conexion;
class Sentencia;

/// How a counter sale's save ended.
struct ResultadoVenta
{
    bool guardada = false;
    /// The commit went unanswered and the server could not be asked since: the window keeps
    /// the save (`VentaSinResolver`) and settles it before saving again.
    bool sinResolver = false;
    ResultadoGuardado resultado;
    QString mensaje; // for the cashier, when it was not saved or ended unknown
};

/// A save whose outcome is not known yet: what was sent and what it ended with.
struct VentaSinResolver
{
    Documento venta;
    RespuestasGuardado respuestas;
    ResultadoGuardado resultado;
};

/// What looking up an unsettled save found.
struct VentaResuelta
{
    GuardarDocumento::Comprobado estado = GuardarDocumento::Comprobado::SinRespuesta;
    QString noDocumento; // the stored sale's, when it was saved
    double total = 0;    // as stored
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
    /// Looks up an unsettled save by the header it wrote, through the document save's own
    /// look-up.
    VentaResuelta Resolver(const VentaSinResolver& pendiente);
    /// `No_Documento` of the sale a save stored (empty when it cannot be read); read only
    /// for printing, so a save without it sends nothing more.
    QString NoDocumento(const ResultadoGuardado& resultado);

private:
    /// `No_Documento` and `Total_Documento` of the sale a save stored.
    std::unique_ptr<Sentencia> Guardada(const ResultadoGuardado& resultado);

    Conexion& m_conexion;
};
