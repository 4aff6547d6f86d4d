#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QDate>
#include <QString>

#include "core/Avance.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/formapago/DatosFormaPago.h"
#include "documents/Documento.h"
#include "documents/ImpuestosDocumento.h"

class Conexion;

/// Who saves: the user and station stored with the document and its payment rows.
struct EstacionGuardado
{
    QString usuario;
    QString computadora;
    quint8 existencias = 0; // the user's stock mode
    QString cajaEstacion;

    /// The session's user and station.
    static EstacionGuardado Actual();
};

/// The answers a save needs besides the document, all collected before it writes.
struct RespuestasGuardado
{
    QString hora; // " hh:mm:ss" of the moment the save was asked for
    /// The tender dialog's answers and the amount applied (at most the total).
    std::optional<DatosFormaPago> pago;
    double importePagado = 0;
    std::array<double, 10> importes{};
    /// The answer to the credit-note offer.
    bool crearNotaSaldo = false;
    EstacionGuardado estacion;
    // The counter sale's: the points the sale earns (stored, and added to its customer less
    // `puntosUsados`), the tender's discount added to the stored one, and the walk-in
    // customer, whose row a sale never touches.
    bool conPuntos = false;
    double puntos = 0;
    double puntosUsados = 0;
    double descuentoPago = 0;
    QString empresaIntacta;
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

/// Saves a document in one unit of work: numbering, header, lines and stock, the immediate
/// payment row and the tender's writes land together or not at all.
class GuardarDocumento
{
public:
    explicit GuardarDocumento(Conexion& conexion);

    ResultadoGuardado Guardar(const Documento& documento, const RespuestasGuardado& respuestas,
                              const Avance& avance = {});

    /// After a save whose commit went unanswered: whether it was stored, told by the header
    /// that save wrote (its control number and folio, or the saved document's key, with the
    /// station and the moment it was written at), never by its working set, which another
    /// window may have saved or a line typed since may have made again. Reopens the
    /// connection first when it was lost.
    enum class Comprobado
    {
        Guardado,
        NoGuardado,
        SinRespuesta, // the server cannot be reached: still unknown
    };
    Comprobado Comprobar(const Documento& documento, const RespuestasGuardado& respuestas,
                         const ResultadoGuardado& resultado);
    /// What the user is told once `Comprobar` settled a save whose answer was lost.
    static QString TextoGuardadoSinRespuesta()
    {
        return QStringLiteral("Se perdió la conexión al guardar, pero el documento sí quedó "
                              "guardado.");
    }
    static QString TextoNoGuardadoSinRespuesta()
    {
        return QStringLiteral("Se perdió la conexión al guardar y el documento no se guardó; "
                              "no se cambió nada. Guárdalo otra vez.");
    }

    /// Whether the save ends with a credit-balance check, the type of the note it may offer,
    /// and the credit balance it will find: the working set's total against the stored header.
    static bool RevisaSaldoAFavor(const Documento& documento);
    static QString TipoNotaSaldo(const QString& tipo);
    std::optional<double> SaldoAFavorPrevisto(const Documento& documento);

    /// The first value the user typed that the header table cannot hold as it is (too long,
    /// or with characters the tables cannot store), as the message that refuses the save;
    /// empty when every value fits, nothing when the limits could not be read.
    std::optional<QString> ValorQueNoCabe(const Documento& documento);

private:
    /// One run of the unit of work: what its steps read, and the numbers it took.
    struct Corrida
    {
        Corrida(const Documento& d, const RespuestasGuardado& r, ResultadoGuardado& hecho,
                std::function<void(int)> avance)
            : documento(d)
            , respuestas(r)
            , resultado(hecho)
            , mover(std::move(avance))
        { }

        Documento documento; // a saved warehouse document takes its stored warehouse
        RespuestasGuardado respuestas;
        ResultadoGuardado& resultado;
        std::function<void(int)> mover;
        ResumenDocumento resumen;
        QDate interes;
        bool capturas = true; // the set may hold serial or customs capture rows
        QString folio;
        QString control;
    };
    /// What a new header starts with: the amount paid at once and the balance left, and its
    /// state.
    struct SaldoInicial
    {
        double abonado = 0;
        double saldo = 0;
        QString estado;
    };

    bool Trabajo(Corrida& c);
    // The three cases of a save.
    bool ConOrigen(Corrida& c);
    bool SinOrigen(Corrida& c);
    bool Modificado(Corrida& c);
    /// The writes of a new document up to its numbers, the numbers, and its header: the
    /// stock, the party and the tender of `cobrado` (none: nothing is paid at once).
    bool AsentarNuevo(Corrida& c, const Documento* cobrado);
    bool Encabezado(const Corrida& c, const Documento& d, const ResumenDocumento& resumen,
                    const QString& folio, const QString& control, const SaldoInicial& saldo);
    bool Lineas(const Corrida& c, const QString& folio, quint8 conExistencias);
    bool Existencias(const Corrida& c, quint8 conExistencias);
    bool LineasNuevas(const Corrida& c, const Documento& d, const QString& folio);
    /// The party's used credit (its open balances, `saldoNuevo` of this document among them)
    /// and its last purchase.
    bool Empresa(const Corrida& c, const Documento& d, double saldoNuevo);
    /// The tender's writes that need no number; `AsentarPago` writes the rest once the
    /// document has its control number: the `cobro` or `pago` row and a sale's cheque.
    bool FormaPagoAntes(Corrida& c, const Documento& d);
    bool AsentarPago(Corrida& c, const Documento& d);
    bool SaldoSinEmpresa(Corrida& c);
    /// The working set locked and counted again: one with no lines is refused.
    bool ConjuntoConLineas(Corrida& c);
    bool DescartarConjunto(const Corrida& c);
    bool SaldoAFavor(const Corrida& c);
    bool PedidoPendiente(Corrida& c);
    bool MarcarOrigen(const Documento& d);
    bool BloquearOrigen(const Documento& d);
    bool MarcarFacturado(const Documento& d, const QString& folio);
    bool FolioLibre(const Documento& d, const QString& folio, bool& libre);
    /// The typed folio, refused when another document has it.
    bool FolioEscrito(Corrida& c, const QString& actual);

    Conexion& m_conexion;
};
