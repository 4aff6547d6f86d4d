#pragma once

#include <QString>

#include "documents/Documento.h"

class Conexion;

/// Why a cancellation's unit of work refused, read after it ended.
enum class RechazoCancelacion
{
    Ninguno,
    YaCancelado,   // stored as "Cancelado" by then, or deleted
    FacturaActiva, // a sale note whose invoice is not cancelled
};

/// The record changes of cancelling a saved document. Each member runs inside the caller's
/// unit of work (`EjecutarEnTransaccion`): it asks and shows nothing, may run again from the
/// start, and gives false on the first statement that failed. `Cancelar`,
/// `MarcarFacturaCancelada` and `EliminarFactura` first lock the stored header and give false,
/// changing nothing, when it is no longer there to cancel (`Rechazo` says why), then discard
/// the window's working set with the rest.
class CancelarDocumento
{
public:
    /// `documento` is the saved one shown (its number, control number, folio, warehouse and
    /// working set); `existencias` the user's stock mode.
    CancelarDocumento(Conexion& conexion, const Documento& documento, quint8 existencias);

    /// Whether a sale note shares its control number with an invoice not cancelled; read
    /// before asking. False when the query failed.
    bool FacturaActiva(bool& activa);

    /// Marks the document "Cancelado" and undoes what it did, by type. An invoice here is the
    /// plain one (no stamping service): `MarcarFacturaCancelada`. A sale note is refused
    /// while an invoice of its control number is not cancelled.
    bool Cancelar();

    /// Why the last run of `Cancelar`, `MarcarFacturaCancelada` or `EliminarFactura` refused.
    RechazoCancelacion Rechazo() const { return m_rechazo; }

    /// Takes back the stock the saved lines applied, with `signo` ("+" or "-"), then
    /// releases the serial and customs numbers the document received or issued.
    bool RevertirInventario(const QString& signo);

    /// The invoice's sale notes get the empty state, its rows of the control number become
    /// "Cancelado"; an invoice carrying its own stock takes it back and loses its collections.
    bool MarcarFacturaCancelada();

    /// An invoice the service never stamped: its lines, header and stamping records are
    /// deleted and its sale notes released, so that no document uses the folio any more.
    bool EliminarFactura();

private:
    bool Correr(const QString& sql, const QVariantList& valores);
    bool BuscarFacturaActiva(bool& activa, bool bloquear);
    /// Locks the stored header (an invoice's rows of its control number with it) and tells
    /// whether it is still there and not cancelled; false also when a statement failed.
    bool Vigente();
    /// `Vigente`, then the window's working set goes.
    bool Empezar();
    bool MarcarFactura();
    bool MarcarEncabezado(const QString& tabla);
    bool LiberarNotas();
    /// An invoice made without sale notes (from an order or quotation) moved stock itself.
    bool DeshacerFacturaPropia();
    /// The warehouse of a saved warehouse document: the one saved with it, else the window's.
    bool AlmacenGuardado(QString& almacen);

    Conexion& m_conexion;
    Documento m_documento;
    quint8 m_existencias = 0;
    RechazoCancelacion m_rechazo = RechazoCancelacion::Ninguno;
};
