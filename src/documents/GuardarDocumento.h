#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QDate>
#include <QString>

#include "core/Avance.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/formapago/DatosFormaPago.h"
#include "documents/ImpuestosDocumento.h"

class Conexion;

/// Everything the document window collected for one save; the save reads nothing else of it.
struct DatosGuardado
{
    QString tipo;
    QString tabla;        // the header table
    QString tablaEmpresa; // "cliente" or "proveedor"
    QString noDocumento;  // empty: a new document
    QString numeroControl;
    QString folioManual; // a typed or picked folio; empty: the next one
    QString documentoOrigen;
    QString folioOrigen;
    QString tablaOrigen;          // the source's header table
    QString tablaFoliosFactura;   // the station's list of picked sale notes of an invoice
    bool pedidoPendiente = false; // what an order's sale leaves undelivered stays on order
    quint8 modificado = 0;

    QString folioTabla;
    quint8 actualizarInventario = 0;
    bool preciosConImpuestos = false;
    QString almacen; // the two-digit warehouse of `salida` and `entrada`
    QString regIeps;
    quint8 existencias = 0;
    OpcionesImpuestos impuestos;

    QDate fecha;
    QString hora; // " hh:mm:ss" of the moment the save was asked for
    int posponer = 0;

    // Header values taken from the window.
    QString noCliente, nombreCliente, condicion, moneda;
    int desglosar = 0;
    double tipoCambio = 0;
    int descuentoDinero = 0;
    QString vendedor, ruta, domicilio, cp, ciudad, estado, pais, telefono, almacenNombre;
    QString usuario, computadora, observaciones, formaPago, numeroCuenta;

    /// The tender dialog's answers and the amount applied (at most the total).
    std::optional<DatosFormaPago> pago;
    double importePagado = 0;
    std::array<double, 10> importes{};
    QString cajaEstacion;

    /// The answer to the credit-note offer, asked before the save writes.
    bool crearNotaSaldo = false;
};

/// What a save ended with.
struct ResultadoGuardado
{
    ResultadoTransaccion::Estado estado = ResultadoTransaccion::Estado::Fallida;
    QString folio;
    QString control;
    QString mensaje;          // for the user, when it failed or is unknown
    double importePagado = 0; // the amount applied, at most the total stored
    ResultadoFormaPago formaPago;

    bool Guardado() const { return estado == ResultadoTransaccion::Estado::Confirmada; }
};

/// The due date plus the postponement: the document date plus `dias` of its condition (1
/// when the condition is unknown), plus `posponer`.
QDate FechaDeInteres(const QDate& fecha, std::optional<int> dias, int posponer);

/// Saves a collected document in one unit of work: numbering, header, lines and stock, the
/// immediate payment row and the tender's writes land together or not at all.
class GuardarDocumento
{
public:
    explicit GuardarDocumento(Conexion& conexion);

    ResultadoGuardado Guardar(const DatosGuardado& datos, const Avance& avance = {});

    /// After a save whose commit went unanswered: whether it was stored. The save deletes
    /// the working set with everything else, so a set that is gone was saved; a set still
    /// there was not, unless the header the save wrote is there (a line typed afterwards
    /// made the set again). Reopens the connection first when it was lost.
    enum class Comprobado
    {
        Guardado,
        NoGuardado,
        SinRespuesta, // the server cannot be reached: still unknown
    };
    Comprobado Comprobar(const DatosGuardado& datos, const ResultadoGuardado& resultado);

    /// Whether the save ends with a credit-balance check, the type of the note it may offer,
    /// and the credit balance it will find: the working set's total against the stored header.
    static bool RevisaSaldoAFavor(const DatosGuardado& datos);
    static QString TipoNotaSaldo(const QString& tipo);
    std::optional<double> SaldoAFavorPrevisto(const DatosGuardado& datos);

    /// The first value the user typed that the header table cannot hold as it is (too long,
    /// or with characters the tables cannot store), as the message that refuses the save;
    /// empty when every value fits, nothing when the limits could not be read.
    std::optional<QString> ValorQueNoCabe(const DatosGuardado& datos);

private:
    /// What a new header starts with: the amount paid at once and the balance left, and its
    /// state.
    struct SaldoInicial
    {
        double abonado = 0;
        double saldo = 0;
        QString estado;
    };

    bool Trabajo(const DatosGuardado& datos, const Avance& avance, ResultadoGuardado& resultado);
    bool Nuevo(const DatosGuardado& datos, const ResumenDocumento& resumen, const QDate& interes,
               bool capturas, const std::function<void(int)>& mover, ResultadoGuardado& resultado,
               QString& folio, QString& control);
    bool Modificado(DatosGuardado& datos, const ResumenDocumento& resumen, const QDate& interes,
                    const std::function<void(int)>& mover, ResultadoGuardado& resultado,
                    QString& folio, QString& control);
    bool Encabezado(const DatosGuardado& datos, const ResumenDocumento& resumen,
                    const QString& folio, const QString& control, const QDate& interes,
                    const SaldoInicial& saldo);
    bool Lineas(const DatosGuardado& datos, const QString& folio, quint8 conExistencias);
    bool Existencias(const DatosGuardado& datos, const QString& folio, quint8 conExistencias);
    bool LineasNuevas(const DatosGuardado& datos, const QString& folio, bool capturas);
    /// The party's used credit (its open balances, `saldoNuevo` of this document among them)
    /// and its last purchase.
    bool Empresa(const DatosGuardado& datos, double saldoNuevo);
    /// The tender's writes that need no number; `AsentarPago` writes the rest once the
    /// document has its control number: the `cobro` or `pago` row and a sale's cheque.
    bool FormaPagoAntes(const DatosGuardado& datos, ResultadoGuardado& resultado);
    bool AsentarPago(const DatosGuardado& datos, const QString& control,
                     ResultadoGuardado& resultado);
    bool SaldoSinEmpresa(const DatosGuardado& datos, double total, ResultadoGuardado& resultado);
    bool DescartarConjunto(const DatosGuardado& datos, bool capturas);
    bool SaldoAFavor(const DatosGuardado& datos, const QString& folio, const QString& control);
    bool PedidoPendiente(const DatosGuardado& datos, const QDate& interes,
                         ResultadoGuardado& resultado);
    bool MarcarOrigen(const DatosGuardado& datos);
    bool BloquearOrigen(const DatosGuardado& datos);
    bool MarcarFacturado(const DatosGuardado& datos, const QString& folio);
    bool FolioLibre(const DatosGuardado& datos, const QString& folio, bool& libre);

    Conexion& m_conexion;
};
