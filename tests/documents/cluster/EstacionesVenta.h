#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/db/EjecutarEnTransaccion.h"
#include "documents/GuardarDocumento.h"

/// One save a station attempted.
struct NotaDeEstacion
{
    int estacion = 0;
    QString folioTabla; // the station's working set of the note's lines
    QString folio;
    QString control;
    ResultadoTransaccion::Estado estado = ResultadoTransaccion::Estado::Fallida;
    QString mensaje;
    bool alTeclear = false; // a line of it could not be written: it never reached the save
    std::map<QString, double> cantidades; // per product
};

/// Stations saving sale notes paid in cash, with stock applied, all at once: each station on
/// its own connection string, the notes sharing the same products.
struct CorridaVentas
{
    QStringList cadenas;   // one per station
    QStringList productos; // every note sells each of them
    int notasPorEstacion = 20;
    /// Called by a station before each save (its number, the note's): may stop a server.
    std::function<void(int estacion, int nota)> antesDeGuardar;
};

struct ResultadoVentas
{
    std::vector<NotaDeEstacion> notas;  // every save attempted, in no order
    std::vector<QString> fallosAlAbrir; // stations that could not even connect
    qint64 reintentos = 0;              // units of work run again during the run
    double segundos = 0;

    int Guardadas() const;
};

/// A document to save and the answers collected for it.
struct DocumentoEnCaja
{
    Documento documento;
    RespuestasGuardado respuestas;
};

/// A new document of type `tipo` of user "PRUEBA" at station "caja1" (cash box 1), its lines
/// in working set `set`, prices with taxes, stock applied, no party yet and nothing paid.
DocumentoEnCaja DocumentoDeCaja1(const QString& tipo, const QString& set, const QDate& fecha);

/// A sale note of the station "caja1" for the customer "C1", its lines in working set `set`,
/// paid `total` in cash in full, with stock applied.
DocumentoEnCaja NotaPagada(const QString& set, double total);

/// Runs `estacion(n)` for each of `estaciones` stations at once, each on its own thread; the
/// seconds from the first start to the last end.
double SegundosEnEstaciones(int estaciones, const std::function<void(int)>& estacion);

/// Runs the stations until each has saved its notes or met its first failure (typing a line
/// or saving), after which a station stops as a cashier would. The customer "C1", the cash-box period and the
/// products must exist.
ResultadoVentas GuardarNotasEnEstaciones(const CorridaVentas& corrida);
