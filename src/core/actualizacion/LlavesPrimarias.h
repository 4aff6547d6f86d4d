#pragma once

#include <QStringList>

class Conexion;

/// The tables of the company database that were made without a primary key. A cluster node
/// certifies and applies a row change by its key: without one it guesses from the whole row,
/// and a delete on another node scans the table for every row.
const QStringList& TablasSinLlave();

/// The statement that gives `tabla` a key of its own: an invisible counter column, so that
/// `SELECT *` and `INSERT ... VALUES` without a column list see the table as before.
QString SentenciaLlavePrimaria(const QString& tabla);

/// Gives each of those tables that exists and still lacks a primary key its key. Statements
/// that commit by themselves, so this runs at start-up after the schema steps, never inside a
/// unit of work. False when a statement failed.
bool AgregarLlavesPrimarias(Conexion& conexion);
