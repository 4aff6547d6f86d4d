#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "core/actualizacion/clsActualizarVersionBD.h"

class Conexion;
class FrmInicio;
class FrmPresentacion;

/// What the start-up takes from outside the program's own state, so a test can stand in.
struct OpcionesInicio
{
    /// Starts the new copy after an upgrade step (and, in the program, ends this one).
    clsActualizarVersionBD::Reiniciar reiniciar = clsActualizarVersionBD::ReiniciarPrograma;
    /// The upgrade's executor; empty: the upgrade's own.
    clsActualizarVersionBD::CrearEjecutor crearEjecutor;
    /// The station name that keys the station's leftover lists; empty: `NombreEquipo()`.
    std::function<QString()> equipo;
    /// Run once the login window waits for the user (a scripted login, a measurement).
    std::function<void(FrmInicio&)> alMostrarLogin;
};

/// The start-up sequence that loading the start-up window runs: station files, the choice
/// of connection, the splash, the company database, its settings, one upgrade step, the
/// numbering table, the cash-box period, the user list, interest on overdue documents and
/// the station's leftover invoicing lists. Failures go to the configuration-file or the
/// connection failure handling, which retry, repair or end the program.
class SecuenciaInicio
{
public:
    enum class Resultado
    {
        Lista,    // the start-up window may wait for the login
        Terminar, // the user chose to end the program
        Reinicio, // an upgrade step ran and a new copy started: this one ends
    };

    SecuenciaInicio(FrmInicio& ventana, OpcionesInicio opciones = {});
    ~SecuenciaInicio();

    Resultado Ejecutar();

    /// The label of the stage running (or that ran last).
    QString Etapa() const { return m_etapa; }
    /// The connection list shown at start-up chose another connection.
    bool ConexionCambiada() const { return m_conexionCambiada; }
    /// The splash window, shown from the choice of connection on; nullptr before.
    FrmPresentacion* Presentacion() const { return m_presentacion.get(); }
    /// Closes the splash window.
    void CerrarPresentacion();

private:
    // What the failure handling decides: run the failed action again, go back to the
    // building of the connection string (step 6), or end the program.
    enum class Decision
    {
        Repetir,
        Reconectar,
        Terminar,
    };

    /// The action of step `paso`; nothing when it went well, else the failure's description.
    std::optional<QString> Paso(int paso);
    Decision FalloArchivo(const QString& causa);
    Decision FalloConexion(const QString& causa, const QString& estadoSql);
    void PonerEtapa(int paso);

    void ElegirConexion();
    /// Builds `CadenaConexion` for record `ConexionActual`; the cause when it cannot.
    std::optional<QString> ConstruirCadena();
    std::optional<QString> AbrirConexion();
    std::optional<QString> Actualizar();
    void PeriodoCaja();

    FrmInicio& m_ventana;
    OpcionesInicio m_opciones;
    std::unique_ptr<FrmPresentacion> m_presentacion;
    QString m_etapa;
    QString m_driver;    // what the driver gets for `CadenaConexion`
    QString m_estadoSql; // SQLSTATE of the last failed opening
    qint16 m_version = 0;
    bool m_conexionCambiada = false;
    bool m_abierta = false; // step 7 has opened the connection
    bool m_reiniciado = false;
};

/// Interest on overdue sale notes, then purchases, as the settings `DatoIntervaloInteres`
/// (the unit) and `IntervaloInteres` (how many) of `RsDato` ask. Nothing when the unit is no
/// unit a date moves by, or the count is 0 (the date would never move, and every start would
/// charge again). The cause when a setting is missing or the count is no whole number 0..255.
std::optional<QString> AcumularIntereses();

/// Drops the leftover invoicing lists of station `equipo` on `conexion`. Gives the lists
/// that could not be dropped.
QStringList BorrarListasSobrantes(Conexion& conexion, const QString& equipo);

/// The start routine: the start-up window over the sequence, the login, then the main window
/// through the window registry ("FrmPrincipal"). True when the main window is open and the
/// caller should run the event loop; false when the program ends.
bool Main(OpcionesInicio opciones = {});
