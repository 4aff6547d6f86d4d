#pragma once

#include <map>

#include <QString>

#include "documents/cluster/EstacionesVenta.h"

class Conexion;

/// What the floor run ended with.
struct ResultadoPiso
{
    int guardadas = 0;
    qint64 reintentos = 0; // transactions sent again after a deadlock, lock wait or conflict
    double segundos = 0;
    std::map<QString, double> vendidas; // per product, over the notes saved
    QString error; // the first failure that stopped a station; empty when all saved
};

/// The rows the floor numbers after: the `dato` control counter and the numbering table's
/// rows of the sale notes' and the collections' folios, as the program leaves them after its
/// first save. Run on the database before `GuardarNotasMinimas`.
bool PrepararPiso(Conexion& conexion);

/// The same notes as `GuardarNotasEnEstaciones` (the same products and, station by station,
/// the same quantities), each sent as the least a correct save needs: one transaction with
/// the control number, the note's folio, the header, its lines in one insert, the stock in
/// one update, the collection's folio and row, and the commit, sent again after a deadlock,
/// a lock wait given up or a cluster's conflict. With `conSavepoint` the transaction also
/// opens and releases a savepoint, which a cluster node needs to show a transaction it rolled
/// back unseen (one server always tells).
ResultadoPiso GuardarNotasMinimas(const CorridaVentas& corrida, bool conSavepoint);

/// The sale notes' rows of a database, counted to check a run against.
struct ConteoVentas
{
    qint64 notas = 0, folios = 0, controles = 0; // headers, distinct folios and numbers
    qint64 lineas = 0;
    qint64 cobros = 0, foliosCobro = 0;
    std::map<QString, double> existencias; // per product
    QString error;                         // the count failed
};
ConteoVentas ContarVentas(Conexion& conexion, const QStringList& productos);

/// Whether the run added exactly what it says it saved: per note one header, one collection
/// and `lineasPorNota` lines, no folio or control number twice, and each product's stock down
/// by the quantities sold. Empty when it did; what is wrong otherwise.
QString ComprobarPiso(const ConteoVentas& antes, const ConteoVentas& despues,
                      const ResultadoPiso& resultado, int lineasPorNota);
