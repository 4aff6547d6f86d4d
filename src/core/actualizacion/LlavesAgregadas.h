#pragma once

#include <vector>

#include <QString>
#include <QStringList>

class Conexion;

/// A key the schema steps leave out and start-up adds. A cluster node certifies and applies a
/// row change by its primary key: without one it guesses from the whole row, and a delete on
/// another node scans the table for every row. The indexes let a station's lookup of its own
/// lines lock only those lines, not every station's it scans past, and keep the look-ups of a
/// save, a cancellation, a typed code and a folio search from reading a year's history.
struct LlaveAgregada
{
    QString tabla;
    QString indice;            // "PRIMARY" for a primary key
    QString sentencia;         // what adds it
    QStringList columnas = {}; // those of a plain key, which the table must hold
};

/// Every key added, in order. A primary key is an invisible counter column, so that
/// `SELECT *` and `INSERT ... VALUES` without a column list see the table as before.
const std::vector<LlaveAgregada>& LlavesAgregadas();

/// Adds each of those keys whose table exists with its columns and lacks it (a table with any
/// primary key keeps its own). Statements that commit by themselves, so this runs at start-up after the
/// schema steps, never inside a unit of work. False when a statement failed.
bool AgregarLlaves(Conexion& conexion);
