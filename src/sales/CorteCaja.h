#pragma once

#include <optional>

#include <QString>

#include "core/db/ErrorBd.h"
#include "core/formapago/DatosFormaPago.h"
#include "sales/CalculoCorte.h"

class Conexion;

/// The row of `cortecaja` a closing works on.
struct PeriodoCaja
{
    qint64 Id = 0;
    qint64 IdCobroInicial = 0;
    double TipoCambio = 0;
    double GastosEnCaja = 0;
    double AnteriorEnCaja = 0;
};

/// What a closing stores on its row besides the computed columns.
struct DatosCierre
{
    qint64 IdCorte = 0;
    QString NumeroCaja; // the till, whose next period gets the cash left
    QString FechaCorte; // "YYYY-MM-DD hh:mm:ss"
    QString UsuarioCorte;
    qint64 IdCobroFinal = 0;
    QString Observaciones;
    ColumnasCierre columnas;
    double tipoCambio = 0; // the shown rate, the next period's
};

/// The cash-box periods of one till (`NumeroCaja`): taking the open one for a closing, giving
/// it back, summing its collections and closing it. Each state change happens only from the
/// state it leaves, so two stations never both take or close one row.
class CorteCaja
{
public:
    explicit CorteCaja(Conexion& conexion);

    enum class Toma
    {
        Tomada,  // the till's open row is now in state 2 and ours
        EnCurso, // no open row (or another station took it first): see `EnCurso`
        Fallo,   // the statements failed (`UltimoError`)
    };

    /// In one unit of work: deletes the till's open rows but the lowest `Id` and moves that one
    /// from 0 to 2.
    Toma TomarAbierto(const QString& caja, PeriodoCaja& periodo);

    /// The first of the till's rows in state 2; nothing when there is none (or on a failure).
    std::optional<PeriodoCaja> EnCurso(const QString& caja);

    /// `CorteRealizado` of row `id` into `estado`, nothing when the row is gone. False when
    /// the read failed.
    bool Estado(qint64 id, std::optional<int>& estado);

    /// Row `id` from 2 back to 0. False when it was not in state 2 any more, or on a failure.
    bool Reabrir(qint64 id);

    /// Sums the till's collections from `idCobroInicial` on, dollars at `tipoCambio`: nothing
    /// when there is none. False when the statement failed.
    bool Ventas(const QString& caja, qint64 idCobroInicial, double tipoCambio,
                std::optional<VentasPeriodo>& ventas);

    /// The statement `Ventas` runs, with its parameters in order.
    static QString SentenciaVentas();

    /// Inside the caller's unit of work: closes row `datos.IdCorte` (only from state 2), opens
    /// the next period through the tender dialog's writes and gives it the closing's last
    /// collection, cash left and rate. False rolls back; `error` then holds the message for the
    /// user when the row was closed or reopened by someone else.
    bool Cerrar(const DatosCierre& datos, const DatosFormaPago& pago, ResultadoFormaPago& resultado,
                QString& error);

    const ErrorBd& UltimoError() const { return m_error; }

private:
    Conexion& m_conexion;
    ErrorBd m_error;
};

/// The message when a closing finds its row closed (or gone) by another user.
extern const QString CorteConcluidoPorOtro;
/// The message when a closing finds its row given back by another user's wizard.
extern const QString CorteReabiertoPorOtro;
